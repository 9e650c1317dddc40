#pragma once

// The audit report dialog "Stock take audit report.": "Where stock does not equal inventory" or
// "All stock entries", previewed or printed (TStockTakeReportForm), one preview at a time. The
// stocktake window opens it with iCoyCode.

#include "platform/ui/Form.h"

namespace ui {
class RadioGroup;
}

class TStkTakeAuditForm : public ui::Form {
    Q_OBJECT
public:
    explicit TStkTakeAuditForm(QWidget *parent = nullptr);

    int iCoyCode = 0;

    ui::RadioGroup *RadioGroup1;  // "  Audit selections  "
    QPushButton *PrintBtn;
    QPushButton *PreviewBtn;
    QPushButton *ExitBtn;

protected:
    bool formCanClose() override;

private:
    void run(bool preview);
};
