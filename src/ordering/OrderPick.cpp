/*
 * Lists the sales of the items of an order's supplier and copies the chosen ones into the order.
 * SalesQuery is the shared state: activation and "Refresh" open it, the grid and navigator show
 * it, and the two select buttons read their rows from it. The writing itself is left to
 * ordering::addSalesLines. The context has to be set before the first activation, as the company,
 * supplier and order come from it.
 */
#include "OrderPick.h"

#include "OrderPosting.h"

#include "stock/PointOfSale.h"

#include "platform/db/RowAccess.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Navigator.h"

bool TOrderPickForm::hasSales(const db::Database &db, int coyCode, const QString &suppCode)
{
    return stock::supplierHasSales(db, coyCode, suppCode);
}

TOrderPickForm::TOrderPickForm(QWidget *parent)
    : ui::Form(parent), SalesQuery(db::Database::forAlias(QStringLiteral("KDW")))
{
    setWindowTitle(QStringLiteral("Order pick list for : "));
    resize(700, 480);
    DBGrid1 = addGrid(body(), QStringLiteral("DBGrid1"));
    DBGrid1->addColumn(QStringLiteral("Code"), QStringLiteral("MATCODE")).width(120);
    DBGrid1->addColumn(QStringLiteral("Description"), QStringLiteral("MATDESC")).width(280).minWidth(200).widening();
    DBGrid1->addColumn(QStringLiteral("Price"), QStringLiteral("MATPRICE")).mask(QStringLiteral("0.00")).width(80);
    DBGrid1->addColumn(QStringLiteral("Sale date"), QStringLiteral("SALEDATE")).mask(QStringLiteral("dd mmm yyyy")).width(100);
    // The grid and the navigator share this query, and its current position is what "Select
    // Current" takes.
    DBGrid1->setQuery(&SalesQuery);
    DBNavigator1 = addNavigator(body(), QStringLiteral("DBNavigator1"));
    DBNavigator1->setQuery(&SalesQuery);
    auto *dates = addRow();
    StartDatePicker = addDateEdit(dates, QStringLiteral("Between :"), QStringLiteral("StartDatePicker"));
    EndDatePicker = addDateEdit(dates, QStringLiteral("and : "), QStringLiteral("EndDatePicker"));
    RefreshBtn = addButton(dates, QStringLiteral("Refresh"), QStringLiteral("RefreshBtn"), [this] { readSales(true); });
    dates->addStretch();
    auto *buttons = addRow();
    SelectAllBtn = addButton(buttons, QStringLiteral("Select all"), QStringLiteral("SelectAllBtn"), [this] { addSales(true); });
    SelectBtn = addButton(buttons, QStringLiteral("Select Current"), QStringLiteral("SelectBtn"), [this] { addSales(false); });
    buttons->addStretch();
    ExitBtn = addButton(buttons, QStringLiteral("Exit"), QStringLiteral("ExitBtn"), [this] { close(); });
}

void TOrderPickForm::formActivate(bool first)
{
    // Later activations keep the list and the dates the user has chosen.
    if (!first || !context)
        return;
    // The dates proposed: the month up to today, which "Refresh" then narrows the list to.
    const QDate today = QDate::currentDate();
    // Qt falls back to the month's last day where needed: 31 March proposes the end of February.
    StartDatePicker->setDate(today.addMonths(-1));
    EndDatePicker->setDate(today);
    // Opens without the dates, so older sales are listed too until "Refresh" is pressed.
    readSales(false);
}

void TOrderPickForm::readSales(bool betweenDates)
{
    if (!context)
        return;
    if (betweenDates)
        stock::openSupplierSales(SalesQuery, context->iCoyCode, context->suppCode, StartDatePicker->date(),
                                 EndDatePicker->date());
    else
        stock::openSupplierSales(SalesQuery, context->iCoyCode, context->suppCode);
}

void TOrderPickForm::addSales(bool all)
{
    // With no order to add to, or an empty list, the buttons do nothing and show no message.
    if (!context || !context->order || SalesQuery.isEmpty())
        return;
    QList<ordering::PickedSale> sales;
    auto take = [&](int position) {
        sales.append({SalesQuery.valueAt(position, QStringLiteral("MATCODE")).toString(),
                      SalesQuery.valueAt(position, QStringLiteral("MATDESC")).toString(),
                      SalesQuery.valueAt(position, QStringLiteral("MATPRICE")).toDouble()});
    };
    if (all) {
        // Walks by position until no row is left, so it covers the whole list and not just the
        // rows on screen.
        for (int position = 0; SalesQuery.hasRow(position); ++position)
            take(position);
    } else {
        take(SalesQuery.position());
    }
    // All the sales go in one call, so they are posted in one unit and the order value is set
    // once.
    const data::Outcome added = ordering::addSalesLines(context->db, context->iCoyCode, context->order->recNo, sales);
    if (!added) {
        ui::showMessage(added.text(), added.beeps);
        return;
    }
    // Stays set once lines have gone in, even if a later selection is refused.
    bUpDated = true;
}
