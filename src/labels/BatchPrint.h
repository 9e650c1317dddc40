#pragma once

// The batch selection dialog: a range of expiry dates for the stock item expiry report of
// received batches (ExpiryReportOpener.h), previewed captioned "Batch report" or printed.
//
// - Whenever the dialog becomes active, also when a preview it opened closes, the range is
//   today to today plus 30 days again.
// - While a window captioned "Batch report" is open, Preview and Print are refused with two
//   beeps and "The preview is already active.  Reselect it.", and Exit with "The preview is
//   still active.  Close it.".

#include "platform/ui/Form.h"

class TBatchPrintForm : public ui::Form {
    Q_OBJECT
public:
    explicit TBatchPrintForm(QWidget *parent = nullptr);

    int iCoyCode = 0;

    ui::DateEdit *DateTimePicker1;  // "Expires between : "
    ui::DateEdit *DateTimePicker2;  // "and :"
    QPushButton *Button1;           // "Exit"
    QPushButton *Button2;           // "Preview"
    QPushButton *Button3;           // "Print"

    static QString previewCaption() { return QStringLiteral("Batch report"); }

protected:
    void formActivate(bool first) override;

private:
    bool refusedAsBusy();
    void Button1Click();
    void Button2Click();
    void Button3Click();
};
