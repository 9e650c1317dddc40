#pragma once

// The work-type picker: the company's work types (JOBTYPE), striped sky blue. The opener sets
// iCoyCode and enables SelectButton only while it adds or edits; "Select" sets bSelected and
// puts the row's TYPECODE in CodeHolder and closes with OK; "Exit" closes with Cancel. Without
// the work-type table the list is empty.

#include "platform/db/Table.h"
#include "platform/ui/Form.h"

namespace ui {
class Grid;
class Navigator;
}  // namespace ui

class TWorkTypeForm : public ui::Form {
    Q_OBJECT
public:
    explicit TWorkTypeForm(QWidget *parent = nullptr);

    int iCoyCode = 0;
    // Results.
    bool bSelected = false;
    QString CodeHolder;

    ui::Grid *DBGrid1;
    ui::Navigator *DBNavigator1;
    QPushButton *SelectButton;  // "Select"
    QPushButton *ExitBtn;       // "Exit"

    db::Table WorkTypeTable;

protected:
    void formActivate(bool first) override;

private:
    void SelectButtonClick();
};
