#pragma once

// The quote line editor "Quote details maintenance for : ": adds a line to the quote shown in the
// quick-quote window ("ADD") or edits its selected line ("ED"). A line is a stock item found by
// its code or bar code, or free text with a unit price. The boxes price the line as they change
// (the pricing routines of jobs/QuickQuotes.h): units, unit price and discount give the charge,
// the charge its tax; items of the price-break supplier take their unit rate from the breaks
// unless "Over ride" is ticked; a unit price further below the retail price than the item's
// discount limit disables "Save F2". "Save F2" writes the line with the quote's total
// (jobs::saveQuoteLine) and closes.
//
// Opened by the quick-quote window with sActType, sCliCode, iLevel and its quote context.

#include "QuickQuoteContext.h"
#include "QuickQuotes.h"

#include "platform/ui/Form.h"

#include <optional>

namespace ui {
class NumberEdit;
}

class TLQQuoteDetailsForm : public ui::Form {
    Q_OBJECT
public:
    explicit TLQQuoteDetailsForm(QWidget *parent = nullptr);

    QString sActType;  // "ADD" or "ED"
    QString sCliCode;
    int iLevel = 1;
    QuickQuoteContext *context = nullptr;

    // Editor state.
    bool bGSTEnabled = false, bGSTInclusive = false;
    double dGSTPercent = 0.0;
    bool bIsStock = false;
    bool bPriceBreakMode = false;
    double dDiscLimit = 0.0;
    double dOldNetLineAmt = 0.0, dOldGSTLineAmt = 0.0;

    QGroupBox *DetailsGroup;  // " Adding " / " Editing "
    QLineEdit *DescEdit;      // "Description :"
    QLineEdit *StockCodeEdit; // "Stock code :"
    QPushButton *StockPickBtn;
    QLabel *RetailLabel, *BuyLabel, *TradeLabel;  // the item's prices
    QLabel *RetailCaption, *BuyCaption, *TradeCaption;
    ui::NumberEdit *UnitPriceEdit;  // "Unit price :"
    ui::NumberEdit *DiscountEdit;   // "Discount (%) :"
    ui::NumberEdit *UnitsEdit;      // "No of units  :"
    ui::NumberEdit *ChargeEdit;     // "Charge : "
    ui::NumberEdit *TaxEdit;        // "Tax :"
    QLabel *TaxCaption;
    QLineEdit *MeasureEdit;         // "Units : "
    QLabel *NoticeLabel;
    QGroupBox *BreaksGroup;         // "  Volume discounts  "
    QLabel *Break1Label, *Break2Label, *Break3Label;
    QCheckBox *OverRideCheck;       // "Over ride"
    QPushButton *SaveBtn;           // "Save F2"
    QPushButton *CancelBtn;         // "Cancel F5"

    // The line the save wrote (0 until one was saved).
    qint64 savedLine() const { return m_savedLine; }

    static QString captionText(const QString &busCode, const QString &busName);
    static QString nonStockText() { return QStringLiteral("Non-stock item!"); }
    static QString discontinuedText() { return QStringLiteral("This item has been discontinued!"); }
    static QString noProductCodeText() { return QStringLiteral("Something wrong.  Could not find that product code."); }

    // "Save F2": false when the editor stays open.
    bool SaveDetailLine();

protected:
    void formActivate(bool first) override;

private:
    void Getmaterials();
    void showBreaks(const QString &code);
    void showPriceLabels();
    void unitsChanged();
    void discountChanged();
    void unitPriceChanged();
    void chargeChanged();
    void reprice();
    void CalcCharge();
    void priceBreakCharge();
    void loadLine();
    jobs::QuoteTax tax() const;
    void StockPickBtnClick();

    jobs::PriceBreaks m_breaks;
    double m_retailPrice = 0.0;
    qint64 m_savedLine = 0;
};
