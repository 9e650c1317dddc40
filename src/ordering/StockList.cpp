/*
 * Shows a company's stock orders in a paged grid and hands the chosen order number back to the
 * caller. The grid and the navigator share one query object, OrdersList, so reading it again
 * through the ordering functions changes what both show. The caller sets iCoyCode and sListType
 * before the form is first activated, since the first list, the title and the background depend on
 * them. After a selection the number is in CodeHolder and the form closes with mrOk.
 */
#include "StockList.h"

#include "OrderLists.h"

#include "data/CompanyName.h"
#include "platform/ui/Colours.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Navigator.h"

using ordering::OrderListSort;
using ordering::OrderSearch;

TStockListForm::TStockListForm(QWidget *parent)
    : ui::Form(parent), OrdersList(db::Database::forAlias(QStringLiteral("KDW")))
{
    setWindowTitle(QStringLiteral("View/select stock order"));
    resize(820, 520);

    DBGrid1 = addGrid(body(), QStringLiteral("DBGrid1"));
    DBGrid1->addColumn(QStringLiteral("Order No."), QStringLiteral("ORDERNO")).width(80);
    DBGrid1->addColumn(QStringLiteral("Description"), QStringLiteral("DESC")).width(260).minWidth(200).widening();
    DBGrid1->addColumn(QStringLiteral("Date"), QStringLiteral("ORDDATE")).mask(QStringLiteral("DD MM YYYY")).width(90);
    DBGrid1->addColumn(QStringLiteral("Order Value"), QStringLiteral("ORDAMOUNT")).mask(QStringLiteral("0.00")).width(90);
    DBGrid1->addColumn(QStringLiteral("Supplier"), QStringLiteral("SUPPCODE")).width(90);
    DBGrid1->addColumn(QStringLiteral("Customer code"), QStringLiteral("CLICODE")).width(110);
    DBGrid1->setPagedQuery(&OrdersList);
    // Rows of an odd record number on sky blue.
    DBGrid1->setRowBackground([](const ui::RowView &row) {
        return row.integer(QStringLiteral("RECNO")) % 2 == 1 ? ui::colours::skyBlue() : QColor();
    });
    DBNavigator1 = addNavigator(body(), QStringLiteral("DBNavigator1"));
    DBNavigator1->setPagedQuery(&OrdersList);

    auto *controls = addRow();
    RadioGroup1 = addRadioGroup(controls, {}, QStringLiteral("RadioGroup1"),
                                {QStringLiteral("By supplier"), QStringLiteral("By date"), QStringLiteral("By customer")});
    RadioGroup1->setTitle(QStringLiteral(" Set order "));
    // Set before the signal is connected below, so choosing the first entry does not read the list
    // while the company is still unset.
    RadioGroup1->setItemIndex(0);
    auto *searches = addFields(controls);
    SuppSrchEdit = addEdit(searches, QStringLiteral("Search by supplier code :"), QStringLiteral("SuppSrchEdit"));
    SuppSrchEdit->setMaxLength(10);
    CliSrchEdit = addEdit(searches, QStringLiteral("Search by client code : "), QStringLiteral("CliSrchEdit"));
    CliSrchEdit->setMaxLength(20);
    highlightOnFocus({SuppSrchEdit, CliSrchEdit});

    auto *buttons = addRow();
    buttons->addStretch();
    SelectBtn = addButton(buttons, QStringLiteral("Select"), QStringLiteral("SelectBtn"), [this] { SelectBtnClick(); });
    ExitBtn = addButton(buttons, QStringLiteral("Exit"), QStringLiteral("ExitBtn"), [this] { close(); });
    // Double-clicking a row presses Select, so both ways of choosing run the same code.
    DBGrid1->pressOnDoubleClick(SelectBtn);

    connect(RadioGroup1, &ui::RadioGroup::itemIndexChanged, this, [this] { relist(); });
    // Runs at each change of the text, so the list narrows while the user types. Text of spaces
    // only counts as empty and brings back the list by supplier.
    connect(SuppSrchEdit, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (text.trimmed().isEmpty())
            ordering::readOrderList(OrdersList, iCoyCode, OrderListSort::BySupplier);
        else
            ordering::searchOrderList(OrdersList, iCoyCode, OrderSearch::SupplierCode, text);
    });
    // Works like the supplier box, but searches on the customer code.
    connect(CliSrchEdit, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (text.trimmed().isEmpty())
            ordering::readOrderList(OrdersList, iCoyCode, OrderListSort::BySupplier);
        else
            ordering::searchOrderList(OrdersList, iCoyCode, OrderSearch::CustomerCode, text);
    });
}

// Only the first activation sets the form up. Coming back from another window skips this, so the
// list is not read again and the user's search stays in place.
void TStockListForm::formActivate(bool first)
{
    if (!first)
        return;
    setBackground(sListType == QLatin1String("SUPP") ? QColor(216, 191, 216) : ui::colours::wheat());
    // Without a company name the title set in the constructor stays.
    if (const auto name = data::companyName(OrdersList.database(), iCoyCode))
        setWindowTitle(QStringLiteral("View/select stock order for : ") + *name);
    ordering::readOrderList(OrdersList, iCoyCode, OrderListSort::BySupplier);
}

// The text in the matching search box goes along with the sort by customer or by supplier; the
// sort by date takes none. The default branch covers index 0 and also the case where no button is
// chosen.
void TStockListForm::relist()
{
    switch (RadioGroup1->itemIndex()) {
    case 1:
        ordering::readOrderList(OrdersList, iCoyCode, OrderListSort::ByDate);
        break;
    case 2:
        ordering::readOrderList(OrdersList, iCoyCode, OrderListSort::ByCustomer, CliSrchEdit->text());
        break;
    default:
        ordering::readOrderList(OrdersList, iCoyCode, OrderListSort::BySupplier, SuppSrchEdit->text());
        break;
    }
}

void TStockListForm::SelectBtnClick()
{
    // With no order to pick, the form stays open and CodeHolder is left as it was.
    if (OrdersList.isEmpty())
        return;
    // The number is stored before the form closes, so it is ready when the caller sees mrOk.
    CodeHolder = OrdersList.str(QStringLiteral("ORDERNO")).trimmed();
    closeWith(ui::mrOk);
}
