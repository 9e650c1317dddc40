#pragma once

// The mailing label of one customer: the printer (see LabelPrinterChoice), the label type
// (Brother QL 90 x 29 or Dymo 400 89 x 36), printed at once ("Print F7") or previewed first
// ("Preview F8", in a window titled "Label"). While that preview is open no second label is
// made and the window is not left. The opener sets iCoyCode and sCliCode and replaces the
// title with "Select mailing labels for: " and the customer's name.

#include "labels/LabelPrinterChoice.h"

#include "platform/ui/Form.h"

class TMailChangePrinterForm : public ui::Form {
    Q_OBJECT
public:
    explicit TMailChangePrinterForm(QWidget *parent = nullptr);

    int iCoyCode = 0;
    QString sCliCode;

    QLabel *Label1;            // the printer text
    QComboBox *ComboBox1;      // "Select printer"
    QPushButton *SelectBtn;    // "Select F2"
    QPushButton *PrintBtn;     // "Print F7"
    QPushButton *PreviewBtn;   // "Preview F8"
    QPushButton *ExitBtn;      // "E&xit"
    ui::RadioGroup *RadioGroup1;  // "  Label type and size  "

    const labels::LabelPrinterChoice &printerChoice() const { return m_printer; }

    static QString alreadyActiveText() { return QStringLiteral("The label is already active.  Reselect it."); }
    static QString stillActiveText() { return QStringLiteral("The label is still active.  Close it."); }

protected:
    void formActivate(bool first) override;

private:
    void makeLabel(bool preview);
    void ExitBtnClick();

    labels::LabelPrinterChoice m_printer;
};
