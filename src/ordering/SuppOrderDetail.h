#pragma once

// The supplier order line editor: a line of the order shown in the order window, added
// (sStatus "ADD") or edited ("ED"). The typed code finds the company's item by its code, bar
// code or the supplier's own code (a new code creates the item on save); the totals follow the
// number ordered and the buy price, with GST added to the buy price when "Add tax to buy price"
// is ticked and the supplier is GST registered. Saving writes the line with the order value and
// the item in one unit (ordering::saveOrderLine).

#include "StockOrderContext.h"

#include "platform/ui/Form.h"

#include <optional>

namespace stock {
struct StockItem;
}

class TSuppOrderDetailForm : public ui::Form {
    Q_OBJECT
public:
    explicit TSuppOrderDetailForm(QWidget *parent = nullptr);

    QString sStatus = QStringLiteral("ADD");  // "ADD" or "ED"
    int iCoyCode = 0;
    StockOrderContext *context = nullptr;
    // Result.
    bool bAdded = false;
    // The line written by the last save (0: none).
    qint64 savedLine() const { return m_savedLine; }

    QLineEdit *StockCodeEdit;     // "Stock Code :"
    QPushButton *PickBtn;         // the item picker
    QLineEdit *DescEdit;          // "Description :"
    QLineEdit *BusCodeEdit;       // "Supplier stock Code : "
    QLabel *StockLevelLabel;      // "Current stock level :"
    ui::NumberEdit *OrderedEdit;  // "Number Ordered :"
    ui::NumberEdit *ProvidedEdit; // "Number Provided :"
    QLineEdit *TotalProvEdit;     // "Total provided :"
    ui::NumberEdit *BuyEdit;      // "Buy price per unit :"
    QLineEdit *TotalEdit;         // "Total :"
    QLineEdit *CurrentAmtEdit;    // "Current amount :"
    QLabel *RetailLabel;          // "Retail price per unit : "
    ui::NumberEdit *RetailEdit;
    QCheckBox *AddTaxCheck;       // "Add tax to buy price"
    QCheckBox *ZeroNegCheck;      // "Zero negative stock level and add balance (if any)"
    QPushButton *SaveBtn;         // "Save F2"
    QPushButton *CancelBtn;       // "Cancel F5"

protected:
    void formActivate(bool first) override;

private:
    bool adding() const { return sStatus != QLatin1String("ED"); }
    void lookUpItem();
    void orderedChanged();
    void buyChanged();
    void providedChanged();
    void showTotal(double units, double buy);
    void PickBtnClick();
    void SaveBtnClick();

    bool m_loading = false;
    double m_oldAmount = 0.0;
    double m_oldProvided = 0.0;
    double m_oldOrdered = 0.0;
    double m_onHand = 0.0;
    qint64 m_savedLine = 0;
};
