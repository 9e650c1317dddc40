#pragma once

// The employee picker: every employee and vehicle of the company in the workshop's staff table
// (TIMCODE), active or not. The opener sets iCoyCode and enables SelectButton only while it
// adds or edits; "&Select" sets bSelected and puts the row's EMPCODE in CodeHolder and closes
// with OK. Without the staff table the list is empty.

#include "platform/db/Table.h"
#include "platform/ui/Form.h"

namespace ui {
class Grid;
class Navigator;
}  // namespace ui

class TEmpListForm : public ui::Form {
    Q_OBJECT
public:
    explicit TEmpListForm(QWidget *parent = nullptr);

    int iCoyCode = 0;
    // Results.
    bool bSelected = false;
    QString CodeHolder;

    ui::Grid *DBGrid1;
    ui::Navigator *DBNavigator1;
    QPushButton *SelectButton;  // "&Select"
    QPushButton *ExitBtn;       // "E&xit"

    db::Table EmpTable;

protected:
    void formActivate(bool first) override;

private:
    void SelectButtonClick();
};
