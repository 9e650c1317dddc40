#pragma once

// The plant picker: the company's plant items (ZEMPLANT) in code order. The opener sets iCoyCode
// and enables SelectButton when a choice is wanted; "&Select" sets bSelected and puts the row's
// PLTCODE in CodeHolder and closes with OK; "E&xit" closes. Without the plant table the list is
// empty. The estimate plant lines and the job-costing invoice lines open it.

#include "platform/db/Query.h"
#include "platform/ui/Form.h"

namespace ui {
class Grid;
class Navigator;
}  // namespace ui

class TPlantListForm : public ui::Form {
    Q_OBJECT
public:
    explicit TPlantListForm(QWidget *parent = nullptr);

    int iCoyCode = 0;
    // Results.
    bool bSelected = false;
    QString CodeHolder;

    ui::Grid *DBGrid1;
    ui::Navigator *DBNavigator1;
    QPushButton *SelectButton;  // "&Select"
    QPushButton *ExitBtn;       // "E&xit"

    db::Query PlantQuery;

protected:
    void formActivate(bool first) override;
    void formClose() override;

private:
    void SelectButtonClick();
};
