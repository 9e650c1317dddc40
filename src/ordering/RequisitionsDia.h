#pragma once

// The requisitions report dialog "Requisitions report for : " + the company's name: two dates
// (30 days ago and today to begin with), "Print", "Pre&View" (TRequisitionReport) and "E&xit",
// one preview titled "Requisition" at a time. A range without a requisition line is refused.

#include "platform/ui/Form.h"

namespace ui {
class DateEdit;
}

class TRequisitionsDiaForm : public ui::Form {
    Q_OBJECT
public:
    explicit TRequisitionsDiaForm(QWidget *parent = nullptr);

    int iCoyCode = 0;

    ui::DateEdit *BegDatePicker;  // "Requisitions between"
    ui::DateEdit *EndDatePicker;  // "and :"
    QPushButton *PrintBtn;
    QPushButton *PreviewBtn;      // "Pre&View"
    QPushButton *ExitBtn;         // "E&xit"

protected:
    void formShow() override;
    bool formCanClose() override;

private:
    void run(bool preview);
};
