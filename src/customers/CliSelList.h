#pragma once

// The job cards of one customer ("Jobs list for a selected client.") or, without a customer key,
// of every customer of the company ("List Client Jobs"), read each time the window becomes
// active. A closed card stands white on red. "Edit job" opens the job card window on the card
// chosen and returns to it afterwards. The opener (the actions centre, with the job features) sets iCoyCode and sClientCoy.

#include "platform/db/Query.h"
#include "platform/ui/Form.h"

#include <QLabel>
#include <QPushButton>

namespace ui {
class Grid;
}

class TSelectedJobsForm : public ui::Form {
    Q_OBJECT
public:
    explicit TSelectedJobsForm(QWidget *parent = nullptr);

    int iCoyCode = 0;
    QString sClientCoy;  // a customer key; empty: every customer of the company

    QLabel *ClosedLabel;     // "Job card is closed"
    ui::Grid *DBGrid1;
    QPushButton *EditJobBtn; // "Edit job"
    QPushButton *ExitBtn;    // "Exit"

    db::Query JobsQuery;

    // The statement of the list for a customer key or for the whole company.
    static QString jobsSql(bool oneCustomer);

protected:
    void formActivate(bool first) override;

private:
    void readJobs();
    void EditJobBtnClick();
};
