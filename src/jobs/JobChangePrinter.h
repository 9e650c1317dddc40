#pragma once

// The job label of one job: the printer (labels::LabelPrinterChoice: the default printer,
// or the one "Select F2" makes the labels' printer), the printer family and its label size,
// printed at once ("Print F7") or previewed ("Preview F8", in a window titled "Label"). While
// that preview is open no second label is made and the window is not left; leaving returns the
// labels to the default printer. The opener sets iCoyCode and sJobNo.

#include "JobLabelLayout.h"

#include "labels/LabelPrinterChoice.h"
#include "customers/LabelStockChoice.h"

#include "platform/labels/LabelSizes.h"
#include "platform/ui/Form.h"

class TJobChangePrinterForm : public ui::Form {
    Q_OBJECT
public:
    explicit TJobChangePrinterForm(QWidget *parent = nullptr);

    int iCoyCode = 0;
    QString sJobNo;

    ui::RadioGroup *PrinterGroup;  // "  Printer  "
    ui::RadioGroup *BrotherGroup;  // "  Label size  " of each family
    ui::RadioGroup *ZebraGroup;
    ui::RadioGroup *DymoGroup;
    QComboBox *ComboBox1;          // "Select printer"
    QPushButton *SelectBtn;        // "Select F2"
    QPushButton *PrintBtn;         // "Print F7"
    QPushButton *PreviewBtn;       // "Preview F8"
    QPushButton *ExitBtn;          // "E&xit"
    QLabel *Label1;                // the printer text

    const labels::LabelPrinterChoice &printerChoice() const { return m_printer; }
    // The family chosen and the size selected in its group.
    labels::LabelSize chosenSize() const;
    // The layout of a label stock; null for a stock no job label is laid out on.
    static std::unique_ptr<jobs::JobLabelLayout> layoutFor(labels::LabelSize size);

    static QString alreadyActiveText() { return QStringLiteral("The preview is already active.  Reselect it."); }
    static QString stillActiveText() { return QStringLiteral("The preview is still active.  Close it."); }

protected:
    void formActivate(bool first) override;

private:
    void makeLabel(bool preview);
    void ExitBtnClick();

    labels::LabelPrinterChoice m_printer;
    customers::LabelStockChoice m_stock;
};
