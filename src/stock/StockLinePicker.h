#pragma once

// The stock line picker "View/Select Stock Lines for: " + the company's name: the company's
// lines in the order they were entered, ordered by a click on a column title (the first click
// descending), with "Select", "New" (the line maintenance, after which the list is read again)
// and "Exit". Opened by the item editor, the item picker by line and group, and later the
// stocktake selection and the price-list loaders. The opener sets iCoyCode and enables SelectBtn
// only while its own record is being added or edited; "Select" puts the line's CNTRLCODE into
// sCodeHolder and ends with OK. The picker keeps no window position.

#include "platform/db/Query.h"
#include "platform/ui/Form.h"

#include <QPushButton>

namespace ui {
class Grid;
class Navigator;
}  // namespace ui

class TStockLineForm : public ui::Form {
    Q_OBJECT
public:
    explicit TStockLineForm(QWidget *parent = nullptr);

    int iCoyCode = 0;
    // Result, read on OK.
    QString sCodeHolder;

    ui::Grid *DBGrid1;
    ui::Navigator *DBNavigator1;
    QPushButton *SelectBtn;  // "Select"
    QPushButton *NewBtn;     // "New"
    QPushButton *ExitBtn;    // "Exit"

    db::Query LineQuery;

protected:
    void formShow() override;

private:
    void readLines(const QString &order = {});
    void titleClick(int column, bool ascending);
    void SelectBtnClick();
    void NewBtnClick();

    QString m_order;
};
