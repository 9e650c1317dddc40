#pragma once

// The aged debtors dialog ("Aged Debtors Analysis Report"): the user chooses the date to which
// invoices are due and prints or previews what each customer owes, aged by the month of the
// invoice's due date (AgedDebtReport.h). Each print or preview builds a run of its own in the
// ageing work table and empties it afterwards, never touching another desktop's run. The opener
// sets iCoyCode; nothing is returned.

#include "platform/db/Database.h"
#include "platform/ui/Form.h"

#include <QPushButton>

namespace ui {
class DateEdit;
}

class TClientAgedDebtorsForm : public ui::Form {
    Q_OBJECT
public:
    explicit TClientAgedDebtorsForm(QWidget *parent = nullptr);

    int iCoyCode = 0;

    ui::DateEdit *DateTimePicker1;
    QPushButton *PrintBtn;
    QPushButton *PreviewBtn;
    QPushButton *ExitBtn;

protected:
    void formActivate(bool first) override;

private:
    void PrintClick();
    void PreviewClick();
    bool previewBusy();
    bool buildRun(QString *key);

    db::Database m_db;
};
