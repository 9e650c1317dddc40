/*
 * Lists the departments of one company in code order and returns the code and link code of the
 * chosen one. The query runs each time the form is shown, so iCoyCode must be set before that. The
 * results count only when bSelected is true, and the pickers in the account editor test it
 * together with the modal result.
 */
#include "DeptView.h"

#include "PickerLists.h"

#include "platform/ui/Grid.h"

TDeptViewForm::TDeptViewForm(QWidget *parent)
    : ui::Form(parent), DeptQuery(db::Database::forAlias(QStringLiteral("KDW")))
{
    setWindowTitle(QStringLiteral("View/Select Departments"));
    resize(480, 360);
    DBGrid1 = addGrid(body(), QStringLiteral("DBGrid1"));
    DBGrid1->addColumn(QStringLiteral("Code"), QStringLiteral("DEPTCODE")).width(90);
    DBGrid1->addColumn(QStringLiteral("Name"), QStringLiteral("BUSNAME")).width(220).minWidth(220).widening();
    DBGrid1->addColumn(QStringLiteral("Link"), QStringLiteral("LINKCODE")).width(80);
    DBGrid1->setQuery(&DeptQuery);

    auto *buttons = addRow();
    buttons->addStretch();
    BitBtn1 = addButton(buttons, QStringLiteral("Select"), QStringLiteral("BitBtn1"), [this] { BitBtn1Click(); });
    BitBtn2 = addButton(buttons, QStringLiteral("Close"), QStringLiteral("BitBtn2"), [this] { close(); });
    DBGrid1->pressOnDoubleClick(BitBtn1);
}

QString TDeptViewForm::noDepartmentsText() { return QStringLiteral("No departments set up for this company"); }

void TDeptViewForm::formShow()
{
    DeptQuery.setSql(QStringLiteral("SELECT DEPTCODE, BUSNAME, LINKCODE FROM LQCOY WHERE COYCODE = :iCoyCode"
                                    " ORDER BY DEPTCODE"));
    DeptQuery.bind(QStringLiteral("iCoyCode"), iCoyCode);
    DeptQuery.open();
    // With no rows Select is switched off before the message appears, whatever state the opener
    // gave it.
    if (DeptQuery.isEmpty()) {
        BitBtn1->setEnabled(false);
        ui::error(noDepartmentsText(), 1);
    }
}

void TDeptViewForm::BitBtn1Click()
{
    // Without a current row there is no code to return, so the form stays open.
    if (DeptQuery.isEmpty())
        return;
    CodeHolder = DeptQuery.str(QStringLiteral("DEPTCODE"));
    sLinkCode = DeptQuery.str(QStringLiteral("LINKCODE"));
    bSelected = true;
    closeWith(ui::mrOk);
}
