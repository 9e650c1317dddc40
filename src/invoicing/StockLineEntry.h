#pragma once

// The entry of a stock or free invoice line, shared by the invoice line editor
// (TLQInvoiceDetailsForm) and the general tab of the job-costing line editor
// (TLQJCInvoiceDetailsForm): the group "  Details  " with its boxes, and what they do.
//
// Both editors derive from this class beside ui::Form, so that the controls and working values
// are members of each editor under their own names (MatCodeEdit, bPenrocks, ...). The editor
// builds the group with buildDetails(), runs the opening steps, and calls saveLine() on F2.
//
// - The item look-up runs on every edit of the code box: the company's item whose MATCODE, else
//   BARCODE, is the typed text in upper case (two look-ups by index; no list of the company's
//   items is read). A found item makes the line a stock line, shows its prices, proposes its
//   retail price and one unit, and warns of a discontinued item or a package without
//   components; a code that finds nothing makes it a free line ("Non-stock item!").
// - The line stores the found item's MATCODE, so a code typed in lower case or a bar code finds
//   the same item again for its stock; a free line stores no stock code.
// - A stored stock line opened for editing looks its item up without changing what is shown, so
//   its stock, its package components, its discount limit and its price breaks are those of the
//   item.
// - Price-list items (PENROCKSPL rows of the company) take quantity break rates unless "Over
//   ride" is ticked; a price-list item without a bar code asks for one (TPenrocksBarCodeForm).
// - The charge and its GST follow the company's GST mode (LineTax); a zero-rated invoice works
//   out no GST.
// - The invoice line editor also guards the item's discount limit (Save disabled while the unit
//   price is below it) and, in a clothing shop, asks which size or colour item of a styled item
//   is sold (the item prompt).

#include "InvoiceContext.h"
#include "InvoiceLineSave.h"
#include "StockMovement.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QString>

#include <functional>
#include <optional>

class QBoxLayout;
class QFormLayout;

namespace ui {
class Form;
class NumberEdit;
}  // namespace ui

namespace invoicing {

// The item prompt of a clothing shop: which size or colour item of a styled item is sold.
struct ItemPromptRequest {
    int iCoyCode = 0;
    QString sMatCode;   // the item's MATCODE (found from the code as typed)
    QString sAction = QStringLiteral("INV");
    QString sDesc;      // the item's MATDESC
};
struct ItemPromptAnswer {
    double dNoItems = 0.0;   // 0 when nothing was chosen
    double dSalesValue = 0.0;
    QString sItemDesc;
};
using ItemPrompt = std::function<ItemPromptAnswer(QWidget *owner, const ItemPromptRequest &request)>;

class StockLineEntry {
public:
    enum class Flavour { Invoice, JobCosting };

    virtual ~StockLineEntry();

    // ---- set by the invoice window
    InvoiceContext context;
    QString sCliCode;
    QString sActType;       // "ADD" a new line, "ED" the current line
    bool bBilled = false;   // a line of an invoice with payments: only its description changes
    QString CodeHolder;     // the code a stock item picker returns

    // The clothing shop's item prompt: the detail-item prompt TItemsPromptForm ("INV") unless
    // replaced (tests).
    ItemPrompt itemPrompt;

    // ---- working values
    bool bGSTEnabled = false;
    bool bGSTInclusive = false;
    double dGSTPercent = 0.0;
    bool bPenrocksInst = false;  // the company has price-list rows
    bool bPenrocks = false;      // the item found is on the price list
    bool bFrmStock = false;      // a stock line
    bool bIsStock = true;        // its item is kept in stock
    bool bHasPackage = false;    // its item is a package with components
    double Price1 = 0.0, Price2 = 0.0, Price3 = 0.0;
    int iBreak2 = 0, iBreak3 = 0;
    double dPKRRP = 0.0;         // the break rate for the units
    double dDiscLimit = 0.0;
    int iLastLineNo = 0;
    double dOldNetLineAmt = 0.0, dOldGSTLineAmt = 0.0, dOldItemCnt = 0.0;
    bool bDisplaying = true;     // a stored line is being shown

    // ---- the group "  Details  "
    QGroupBox *DetailsGroup = nullptr;
    QLineEdit *DetDescEdit = nullptr;      // "Description :"
    QGroupBox *ContentGroup = nullptr;     // everything but the description; locked on a billed line
    QLineEdit *MatCodeEdit = nullptr;      // "Stock code :"
    QPushButton *SpeedButton5 = nullptr;   // the stock item picker
    ui::NumberEdit *UnitPriceEdit = nullptr;
    ui::NumberEdit *MatDiscEdit = nullptr;
    ui::NumberEdit *NoUnitsEdit = nullptr;
    ui::NumberEdit *ChargeEdit = nullptr;
    ui::NumberEdit *MatGSTEdit = nullptr;  // "Tax :", hidden with GST off
    QLineEdit *UnitsEdit = nullptr;        // "Units : ", the unit of measure
    QLabel *RetailLabel = nullptr;         // the values of "Retail price :", "Buy price :",
    QLabel *BuyLabel = nullptr;            // "Trade price :" and "Dist. price :"
    QLabel *TradeLabel = nullptr;
    QLabel *DistLabel = nullptr;
    QGroupBox *VolumeGroup = nullptr;      // "  Volume discounts  "
    QLabel *Break1Label = nullptr;
    QLabel *Break2Label = nullptr;
    QLabel *Break3Label = nullptr;
    QCheckBox *OverRideCheck = nullptr;    // "Over ride"
    QCheckBox *CheckBox1 = nullptr;        // "Include "on back order"."
    QLabel *StatusLabel = nullptr;         // "Non-stock item!"

    // The break rate for n units of a price-list item.
    double GetPKUnitRate(double units) const;

    // Texts.
    static QString nonStockText() { return QStringLiteral("Non-stock item!"); }
    static QString discontinuedText() { return QStringLiteral("This item has been discontinued!"); }
    static QString discountLimitText(double limit);
    static QString discountTooHighText() { return QStringLiteral("Discount cannot exceed 100 percent!"); }
    static QString backOrderText() { return QStringLiteral("On back order"); }

protected:
    explicit StockLineEntry(Flavour flavour);

    // Builds the group into `into`; `save` is the editor's save button (the discount limit
    // disables it).
    void buildDetails(ui::Form *form, QBoxLayout *into, QPushButton *save);

    // Opening: reads the company's GST mode and price list and returns the editor's caption.
    QString readCompany();
    // Clears what the look-up learnt, the back-order box and the status, and shows the prices of
    // an ordinary item.
    void resetItem();
    // A new line: every box empty or "0.00", the price breaks cleared.
    void startAdding();
    // The stored line of context.lineRecNo shown in the boxes (cleared when the invoice has no
    // line), its item looked up, and the old values taken.
    void showStoredLine();

    // Saves the line; false (after its message) when the editor stays open.
    bool saveLine();

    // The look-up of a picked code (CodeHolder).
    void codePicked();
    // SpeedButton5: the stock item picker (by line and group when the company has stock lines),
    // whose choice goes into the code box and is looked up.
    void pickItem();

    bool adding() const { return sActType == QLatin1String("ADD"); }
    LineTax lineTax() const { return m_tax; }
    const InvoiceCompany &company() const { return m_company; }

private:
    void ItemLookup(const QString &typed);
    void learnItem(const StockItem &item, bool quietly);
    void showPrices();
    void showBreaks();
    void clearBreaks();
    void unitPriceChanged();
    void unitsChanged();
    void discountChanged();
    void chargeChanged();
    void CalcCharge();
    void CalcPenrocksCharge();
    void askBarCode(const StockItem &item);
    bool hasComponents(const StockItem &item) const;
    void setBox(QLineEdit *box, const QString &text, void (StockLineEntry::*rule)());
    void setAmount(QLineEdit *box, double value, void (StockLineEntry::*rule)());
    double units() const;
    double unitPrice() const;

    Flavour m_flavour;
    ui::Form *m_form = nullptr;
    QPushButton *m_save = nullptr;
    QFormLayout *m_fields = nullptr;
    QFormLayout *m_prices = nullptr;
    bool m_chargeFollows = false;  // the units are set next and work the charge out
    int m_pricesShown = -1;  // bPenrocks as the price labels show it; -1 before the first show
    InvoiceCompany m_company;
    LineTax m_tax;
    std::optional<StockItem> m_item;  // the item of a stock line
};

}  // namespace invoicing
