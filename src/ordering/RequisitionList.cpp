/*
 * Lists a company's requisitions in a window and hands back the number of the one selected. The
 * grid and the navigator share ListQuery, which readList() sets up and opens again whenever the
 * search text changes; formShow() runs it first without a search. Select leaves the number in
 * CodeHolder and closes with OK, while Exit closes without touching it. iCoyCode must be set
 * before the window is shown.
 */
#include "RequisitionList.h"

#include "data/CompanyName.h"

#include "platform/ui/Grid.h"
#include "platform/ui/Navigator.h"

TRequisitionListForm::TRequisitionListForm(QWidget *parent)
    : ui::Form(parent), ListQuery(db::Database::forAlias(QStringLiteral("KDW")))
{
    setWindowTitle(QStringLiteral("View/select stock order for : "));
    setHelpContext(10);
    keepNoPlacement();
    resize(620, 420);
    DBGrid1 = addGrid(body(), QStringLiteral("DBGrid1"));
    DBGrid1->addColumn(QStringLiteral("Number."), QStringLiteral("REQNO")).width(90);
    DBGrid1->addColumn(QStringLiteral("Reason"), QStringLiteral("REASON")).width(240).widening();
    DBGrid1->addColumn(QStringLiteral("Date"), QStringLiteral("REQDATE")).width(80);
    DBGrid1->addColumn(QStringLiteral("Who for"), QStringLiteral("WHOFOR")).width(150);
    DBGrid1->setQuery(&ListQuery);
    auto *search = addFields();
    EmpSrchEdit = addEdit(search, QStringLiteral("Search by employee :"), QStringLiteral("EmpSrchEdit"));
    highlightOnFocus({EmpSrchEdit});
    auto *buttons = addRow();
    DBNavigator1 = addNavigator(buttons, QStringLiteral("DBNavigator1"));
    DBNavigator1->setQuery(&ListQuery);
    DBNavigator1->setButtons(ui::Navigator::moves());
    buttons->addStretch();
    SelectBtn = addButton(buttons, QStringLiteral("Select"), QStringLiteral("SelectBtn"), [this] { SelectBtnClick(); });
    ExitBtn = addButton(buttons, QStringLiteral("Exit"), QStringLiteral("ExitBtn"), [this] { close(); });
    // A double click presses Select, so both ways of choosing run through SelectBtnClick().
    DBGrid1->pressOnDoubleClick(SelectBtn);
    connect(EmpSrchEdit, &QLineEdit::textChanged, this, [this](const QString &typed) { readList(typed); });
}

void TRequisitionListForm::formShow()
{
    setWindowTitle(QStringLiteral("View/select stock order for : ")
                   + data::companyName(ListQuery.database(), iCoyCode).value_or(QString()));
    readList(QString());
}

void TRequisitionListForm::readList(const QString &typed)
{
    // A search of spaces alone counts as none and brings back the whole list.
    if (typed.trimmed().isEmpty()) {
        ListQuery.setSql(QStringLiteral("SELECT REQNO, REASON, REQDATE, WHOFOR FROM LQREQUISITION WHERE COYCODE = :iCoyCode "
                                        "ORDER BY REQDATE"));
    } else {
        ListQuery.setSql(QStringLiteral("SELECT REQNO, REASON, REQDATE, WHOFOR FROM LQREQUISITION WHERE COYCODE = :iCoyCode AND ")
                         + ui::search::condition(QStringLiteral("WHOFOR"), QStringLiteral(":sCliCode")));
        // The typed text is bound as a value and does not become part of the SQL. It is bound only
        // here, because the other statement has no such parameter.
        ListQuery.bind(QStringLiteral("sCliCode"), ui::search::pattern(typed));
    }
    // Both statements name the company, so it is bound once for either, after the SQL is set and
    // before the query is opened.
    ListQuery.bind(QStringLiteral("iCoyCode"), iCoyCode);
    ListQuery.open();
}

void TRequisitionListForm::SelectBtnClick()
{
    const int row = DBGrid1->currentRow();
    // With no current row, as when a search finds nothing, the window stays open and CodeHolder
    // keeps its value.
    if (row < 0)
        return;
    // Cell 0 is REQNO only because the constructor adds that column first; another column put
    // before it would be returned as the number.
    CodeHolder = DBGrid1->cellText(row, 0).trimmed();
    closeWith(ui::mrOk);
}
