#pragma once

// The label chooser: the small window that prints or previews the price and bar-code labels of a
// stock item, of a detail item and of the lines of a supplier order. It picks the printer (see
// LabelPrinterChoice: the default until the set-printer button), the label printer model and
// the label size, and hands the layout of that family and size (LabelLayouts.h) the company,
// the code to look up and the printer. Six members share this one design and differ only by
// their row of ChooserMember (MatChngPrnt.h and the other five units).
//
// - Each model has its own size list; clicking a size sets iSelPntr, which is written back into
//   the lists whenever the window becomes active again (into the Brother list when Brother is
//   chosen, else into both the Zebra and the Dymo list; past a list's end its last size) and
//   into the shown list after the print or preview buttons.
// - Previews are captioned "Label"; while one is open the members with busy tests refuse to
//   start another label (two beeps and the member's message) and refuse to be left.
// - Leaving makes the default printer the labels' printer again.
// - The order-line members print one run per line of the order they are given, first to last,
//   each label as many times as the line's provided quantity says (labelCopies).

#include "labels/LabelLayouts.h"
#include "labels/LabelPrinterChoice.h"

#include "platform/ui/Form.h"

#include <QColor>
#include <QList>
#include <QVariant>

namespace labels {

// What the six members differ in.
struct ChooserMember {
    QString title;             // the design title (the stock items window replaces it)
    QString printersHeading;   // "Select printer" or "Available printers"
    QString setPrinterCaption;
    QString printCaption;
    QString previewCaption;    // empty: the member has no preview
    bool functionKeys = true;  // F2 set printer, F7 print, F8 preview
    LabelFamily family = LabelFamily::Price;
    bool orderLines = false;   // prints the lines of an order
    bool captionOnPrint = false;  // the layout is captioned "Label" for a print too
    QString printBusy;         // the busy messages; empty: no busy test
    QString previewBusy;
    QString exitBusy;
    QColor colour;             // the window's colour on activation; invalid: unchanged
};

// A line of a supplier order as the order-line members print it.
struct OrderLabelLine {
    QString stockNo;    // STOCKNO: the item to look up
    QVariant provided;  // ORDPROV; null when the line has none
};

// The lines of an order (ORDDETAIL rows whose ORDNOCOY is the order's key), in the order the
// order window lists them. `error` gets the engine's message when the reading failed.
QList<OrderLabelLine> orderLabelLines(const db::Database &db, const QString &ordNoCoy, QString *error = nullptr);

// How many labels a line's provided quantity gives: none given or 0, one; a fraction, rounded up;
// a negative quantity, none.
int labelCopies(const QVariant &provided);

class LabelChooser : public ui::Form {
    Q_OBJECT
public:
    LabelChooser(const ChooserMember &member, QWidget *parent = nullptr);

    int iCoyCode = 0;
    QString sMatCode;     // the code the layout looks up (not for the order-line members)
    int iSelPntr = 0;     // the size last clicked, one value for all three lists
    int iCurrPrntIndx = 0;  // the labels' printer's place in the printer list
    QString sNewPrinter;  // the printer last set; empty until then
    QList<OrderLabelLine> orderLines;  // the order-line members: the order's lines

    QComboBox *ComboBox1;          // the installed printers
    QLabel *Label1;                // the status line
    QLabel *Label2;                // the heading of the printer list
    ui::RadioGroup *RadioGroup2;   // "  Printer  "
    ui::RadioGroup *RadioGroup3;   // "  Label size  ", Brother QL
    ui::RadioGroup *RadioGroup1;   // " Label size ", Zebra LP
    ui::RadioGroup *RadioGroup4;   // "  Label size  ", Dymo
    QPushButton *Button1;          // set printer
    QPushButton *Button2;          // print
    QPushButton *Button3;          // preview (hidden in the order-line members)
    QPushButton *BitBtn1;          // "E&xit"

    const ChooserMember &member() const { return m_member; }
    const LabelPrinterChoice &printerChoice() const { return m_printer; }
    // The model and size the shown list selects now.
    LabelSize chosenSize() const;

    void PrintInvoice();
    void PreviewInvoice();

    static QString previewCaption() { return QStringLiteral("Label"); }
    // A detail row without a bar code has no label.
    static QString noBarcodeText() { return QStringLiteral("This item has no bar code, so it has no label to print."); }

protected:
    void formActivate(bool first) override;

private:
    ui::RadioGroup *shownSizes() const;
    void showModel();
    void writeBackSize(ui::RadioGroup *sizes);
    bool refusedAsBusy(const QString &message);
    std::unique_ptr<StockLabelLayout> newLayout(const QString &code) const;
    void printOrderLines();
    void ExitClick();

    ChooserMember m_member;
    LabelPrinterChoice m_printer;
};

}  // namespace labels
