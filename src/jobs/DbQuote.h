#pragma once

// The materials line editor of the active estimate: a stock item, its prices, the price basis
// (Retail, Buy, Trade or Manual), the unit price, units, discount and markup, and the charge
// without GST that they make (jobs::materialsAmounts). Typing the item looks it up (a
// discontinued item is warned of and may be used); the basis, the units and the markup work the
// charge out again. "&Save" checks the entry, each failing check in its own box, and writes it
// through the estimate routines; after a save the entry is closed until "&Another".

#include "EstimateLineForm.h"

namespace ui {
class NumberEdit;
class RadioGroup;
}  // namespace ui

class TDisQuoteForm : public EstimateLineForm {
    Q_OBJECT
public:
    explicit TDisQuoteForm(QWidget *parent = nullptr);

    bool bValidCode = false;
    double dMatCost = 0.0;   // the line cost
    bool bGSTEnabled = false;
    double dGSTPercent = 0.0;

    QGroupBox *EntryPanel;
    QLineEdit *MatCodeEdit;      // "Stock code :"
    QPushButton *MatSrchBtn;
    QLabel *MatDescLabel;
    ui::NumberEdit *RetailEdit;  // "Retail price :"
    ui::NumberEdit *TradeEdit;   // "Trade price :"
    ui::NumberEdit *BuyEdit;     // "Buy price :"
    ui::RadioGroup *CalcGroup;   // " Charge calculation (incl G.S.T.)   "
    ui::NumberEdit *UnitPriceEdit;  // "Unit price :"
    ui::NumberEdit *UnitsEdit;      // "No of units  :"
    ui::NumberEdit *DiscountEdit;   // "Discount (%) :"
    ui::NumberEdit *MarkupEdit;     // "Markup (%) :"
    ui::NumberEdit *ChargeEdit;     // "Total (minus G.S.T.) :"

    static QString discontinuedText() { return QStringLiteral("This item has been discontinued!"); }
    static QString saveFailedText() { return QStringLiteral("Save did not succeed.  Try again."); }

protected:
    void formActivate(bool first) override;
    bool codesValid() const override { return bValidCode; }
    void clearEntry() override;
    bool saveEntry() override;

private:
    void FindItem();
    void DisplayCalcFields();
    void CalcCharge();
    QString calcType() const;

    QString m_suppCode;
    double m_retail = 0.0, m_trade = 0.0, m_buy = 0.0;
    bool m_showing = false;
};
