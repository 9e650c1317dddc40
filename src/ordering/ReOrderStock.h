#pragma once

// The reorder dialog "Stock reorder selection.": the format ("Receipt printer", the default, or
// "A4 Printer") and "No discontinued items." (ticked: discontinued items are left out), previewed
// or printed (TStockReorderReportForm, TStockReorderReceiptRptForm), one preview at a time. The
// stock items window opens it with iCoyCode.

#include "platform/ui/Form.h"

namespace ui {
class RadioGroup;
}

class TReOrderStockForm : public ui::Form {
    Q_OBJECT
public:
    explicit TReOrderStockForm(QWidget *parent = nullptr);

    int iCoyCode = 0;
    bool bHasBooks = false;
    bool bHasclothing = false;

    ui::RadioGroup *FormatGroup;    // "  Define Format  "
    QCheckBox *NoDiscontinuedCheck; // "No discontinued items."
    QPushButton *PreviewBtn;
    QPushButton *PrintBtn;
    QPushButton *ExitBtn;

protected:
    bool formCanClose() override;

private:
    void run(bool preview);
};
