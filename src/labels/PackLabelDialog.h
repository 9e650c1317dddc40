#pragma once

// The set-up dialogs of the quantity and weight labels, laid out for a touch screen: large
// buttons and an on-screen keyboard that types into the focused box. One design; the quantity
// and weight dialogs (HXPrntQtyLabels.h, HXPrntWeighLabels.h) differ only by their row of
// PackDialogMember.
//
// - The first activation only: the company's name and address line, its first item, packed on
//   today and best before in a week, the window's colour. Returning from a picker or a preview
//   keeps the item, the amount and the dates.
// - The item: a typed code (the company's item with exactly that MATCODE) or a picker (the flat
//   list when the company has no stock configuration row, else the list by line and group).
//   Showing it shows its unit price and "is on special." while it is on special by its flag and
//   dates; an item without a bar code cannot be printed, one whose bar code is not 13 characters
//   long is warned about.
// - The total is the amount times the special price while the item is on special, else times
//   its price (packTotal), recomputed whenever the amount or the item changes. Print and
//   Preview refuse an amount that is empty, zero, negative or not a number with the dialog's
//   message.
// - Labels print on the printer the dialog names: the default until "Use printer"
//   (LabelPrinterChoice). A preview is captioned "Labels"; while one is open a second label and
//   Back are refused.

#include "labels/LabelPrinterChoice.h"
#include "labels/PackLabelLayout.h"

#include "stock/StockRecords.h"

#include "platform/ui/Form.h"

#include <optional>

namespace ui {
class TouchKeyboard;
}

namespace labels {

// What the quantity and weight dialogs differ in.
struct PackDialogMember {
    PackKind kind = PackKind::Quantity;
    QString title;
    QString printersHeading;  // "Available printers" or "Select printer"
    QString amountCaption;    // "Total units :" or "Total weight :"
    bool datesOptional = true;  // the "Include packed and best before dates" box
    QString noAmountText;     // "Please enter the number of units."
    QString backBusyText;     // "The preview is still active.  Close it."
};

// The prices of the displayed item.
struct PackPrices {
    double dPrice = 0.0;      // MATPRICE
    double dSpecPrice = 0.0;  // the special price while bOnSpecial
    bool bOnSpecial = false;  // on special today, by its flag and dates
};
PackPrices packPrices(const stock::StockItem &item, const QDate &today);

// The total of an amount, "0.00".
QString packTotal(const PackPrices &prices, double amount);

// The amount typed: nothing when it is empty, not a number, zero or negative.
std::optional<double> packAmount(const QString &typed);

// The company's address line: ADDRESS1, ", ", ADDRESS2, ", PH ", PHONENO.
QString packAddressLine(const QString &address1, const QString &address2, const QString &phone);

class PackLabelDialog : public ui::Form {
    Q_OBJECT
public:
    PackLabelDialog(const PackDialogMember &member, QWidget *parent = nullptr);

    int iCoyCode = 0;
    QString sMatCode;  // the displayed item's BARCODE
    QString sBusName;
    QString sBusAddr;
    double dPrice = 0.0;
    double dSpecPrice = 0.0;
    bool bOnSpecial = false;
    QString sCharge;
    QString sPackedOn, sUseBy;
    QString sNewPrinter;
    int iCurrPrntIndx = 0;
    bool bTablesOpen = false;

    QLabel *Label2;               // the heading of the printer list
    QComboBox *ComboBox1;         // the installed printers
    QLabel *Label1;               // the status line
    QPushButton *Button1;         // "Use printer"
    QPushButton *Button2;         // "Print"
    QPushButton *Button3;         // "Preview"
    QPushButton *BitBtn1;         // "Back"
    ui::RadioGroup *RadioGroup1;  // "  Label type "
    QLineEdit *edMatCode;
    QPushButton *SpeedButton1;    // the picker
    QLabel *DescLabel;            // the description and "is on special."
    QLabel *PriceLabel;           // "Unit price:  " and the price
    QCheckBox *CheckBox1;         // "Include packed and best before dates" (quantity dialog only)
    QCheckBox *CheckBox2;         // "Do not include price on labels"
    QLabel *PackedLabel;          // "Packed on :"
    ui::DateEdit *DateTimePicker1;
    QLabel *BestBeforeLabel;      // "Best before : "
    ui::DateEdit *DateTimePicker2;
    ui::NumberEdit *edWeight;     // the amount
    QLabel *TotalLabel;           // the total
    ui::TouchKeyboard *TouchKeyboard1;

    const PackDialogMember &member() const { return m_member; }
    const LabelPrinterChoice &printerChoice() const { return m_printer; }
    // The displayed item (none when the company has no items).
    const std::optional<stock::StockItem> &item() const { return m_item; }

    void PrintInvoice();
    void PreviewInvoice();

    static QString noBarcodeText() { return QStringLiteral("There is no barcode for this stock item.  Cannot print a label."); }
    static QString shortBarcodeText() { return QStringLiteral("The barcode may not be valid. It does not have 13 characters."); }
    static QString busyText() { return QStringLiteral("The preview is already active.  Reselect it."); }

protected:
    void formActivate(bool first) override;
    void formClose() override;

private:
    void openTables();
    void DisplayMaterials(const stock::StockItem &item);
    void CalcChargeAmount();
    void SetDatesDisplay();
    void SpeedButton1Click();
    void edMatCodeChange();
    void edWeightChange();
    void SetDefaultPrinter1();
    bool readyToPrint();
    std::unique_ptr<PackLabelLayout> newLayout() const;
    void amountAgain();
    void BitBtn1Click();

    PackDialogMember m_member;
    LabelPrinterChoice m_printer;
    std::optional<stock::StockItem> m_item;
    db::Database m_db;
    bool m_showing = false;
};

}  // namespace labels
