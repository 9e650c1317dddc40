#pragma once

// The replenishment window "Replenishing stock for :  " + the company's name: a supplier (typed
// or picked; the company's first supplier to begin with) with its name and its open orders
// (order, description, value, date), and "Replenish" (ordering::replenish: a new order, or the
// last open order after the question), "Review order" (the supplier order window on the order
// selected), "Report" (TStkReplenishReport), "Set supplier rules" (TSupplierReplenishForm) and
// "Exit". The stock items window opens it with iCoyCode and reads nothing back. While a run
// writes, the window cannot be closed and its buttons are disabled; a failed run leaves it
// usable.

#include "platform/db/Query.h"
#include "platform/ui/Form.h"

namespace ui {
class Grid;
}

class TReplenishStockForm : public ui::Form {
    Q_OBJECT
public:
    explicit TReplenishStockForm(QWidget *parent = nullptr);

    int iCoyCode = 0;

    bool busy() const { return m_busy; }
    double runTotal() const { return m_runTotal; }

    QLineEdit *SuppEdit;         // "Supplier :"
    QPushButton *SuppBtn;        // the supplier picker
    QLabel *SuppNameLabel;       // BUSNAME or "Cannot find this supplier code."
    QLabel *StatusLabel;         // "Current open orders"
    ui::Grid *OrdersGrid;
    QPushButton *ReplenishBtn;
    QPushButton *ReviewBtn;      // "Review order"
    QPushButton *ReportBtn;
    QPushButton *RulesBtn;       // "Set supplier rules"
    QPushButton *ExitBtn;

    db::Query OrdersQuery;

protected:
    void formActivate(bool first) override;
    bool formCanClose() override;

private:
    bool companyHasSuppliers() const;
    void supplierChanged();
    void readOrders();
    void setRunning(bool running);
    void SuppBtnClick();
    void ReplenishBtnClick();
    void ReviewBtnClick();
    void ReportBtnClick();
    void RulesBtnClick();

    bool m_busy = false;
    double m_runTotal = 0.0;
    QString m_orderNo;
};
