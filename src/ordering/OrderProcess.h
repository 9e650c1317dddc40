#pragma once

// Consolidation of client orders: for the supplier in "Supplier code :", every open line of that
// supplier on the company's client orders not yet placed is copied into one new supplier order
// ("Consolidated supplier order."), lines of one item merged; the copied lines are marked placed
// and a client order left with no open line is placed (ordering::consolidateClientOrders).
// "Run" is enabled only while the supplier has such lines.
//
// The stock items window ("Process orders") sets iCoyCode.

#include "platform/ui/Form.h"

class TOrderProcessForm : public ui::Form {
    Q_OBJECT
public:
    explicit TOrderProcessForm(QWidget *parent = nullptr);

    int iCoyCode = 0;
    double dRunTotal = 0.0;     // the value of the lines the last run copied
    QString sLastOrder;         // the order the last run made

    QLineEdit *SuppCodeEdit;    // "Supplier code :"
    QPushButton *SuppBtn;       // the supplier picker
    QLabel *SuppLabel;          // the supplier's name and the state of its client-order lines
    QLabel *StatusLabel;        // the foot
    QPushButton *RunBtn;        // "Run"
    QPushButton *ExitBtn;       // "Exit"

protected:
    void formActivate(bool first) override;

private:
    void CheckForOrders();
    void RunClick();
    void SuppBtnClick();

    bool m_setUp = false;
};
