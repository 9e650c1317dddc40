#pragma once

// The aged creditors dialog ("Aged Creditors Analysis Report"): the user chooses the date by
// which charges are due and prints or previews what is owed to each supplier, aged by month.
// Each print or preview builds a run of its own in the ageing work table and empties the table
// afterwards. The opener sets iCoyCode; nothing is returned.

#include "platform/db/Database.h"
#include "platform/ui/Form.h"

#include <QPushButton>

namespace ui {
class DateEdit;
}

class TAgedCreditorsForm : public ui::Form {
    Q_OBJECT
public:
    explicit TAgedCreditorsForm(QWidget *parent = nullptr);

    int iCoyCode = 0;

    ui::DateEdit *DateTimePicker1;
    QPushButton *BitBtn1;  // Print
    QPushButton *BitBtn2;  // Preview
    QPushButton *BitBtn3;  // Exit

protected:
    void formActivate(bool first) override;

private:
    void PrintClick();
    void PreviewClick();
    bool previewBusy();

    db::Database m_db;
};
