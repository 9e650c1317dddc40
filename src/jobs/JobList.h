#pragma once

// The activity picker "Select from employee activities": the company's activity codes
// (JOBCODE). The opener sets iCoyCode and enables SelectButton when a choice is wanted;
// "&Select" sets bSelected and puts the row's JOBCODE in CodeHolder and closes with OK; "E&xit"
// closes. Without the activity table the list is empty. The window keeps its place.

#include "platform/db/Table.h"
#include "platform/ui/Form.h"

namespace ui {
class Grid;
class Navigator;
}  // namespace ui

class TJobListForm : public ui::Form {
    Q_OBJECT
public:
    explicit TJobListForm(QWidget *parent = nullptr);

    int iCoyCode = 0;
    // Results.
    bool bSelected = false;
    QString CodeHolder;

    ui::Grid *DBGrid1;
    ui::Navigator *DBNavigator1;
    QPushButton *SelectButton;  // "&Select"
    QPushButton *ExitBtn;       // "E&xit"

    db::Table ActivityTable;

protected:
    void formActivate(bool first) override;
    void formClose() override;

private:
    void SelectButtonClick();
};
