/*
 * Lets the user pick one detail piece of a stock item and applies a quantity to its stock. The
 * caller sets the company, item and action before showing the form; showing it clears the results
 * and loads the grid. The action button then reads the quantity, writes it through
 * actionDetailPiece to the grid's current row, and closes with mrOk. The results are filled only
 * after a successful write of a quantity other than 0, so closing the prompt in another way leaves
 * them at 0. The action string decides both the direction of the stock change and the wording.
 */
#include "DetailItemPrompt.h"

#include "data/UnitOfWork.h"

#include "platform/money/Money.h"
#include "platform/ui/Colours.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Navigator.h"

#include <QHBoxLayout>

namespace stock {

// The comparison is exact and minds upper and lower case. Any other string, an empty one included,
// makes actionDetailPiece add to the stock.
bool actionTakesPiece(const QString &action)
{
    return action == QLatin1String("ORDER") || action == QLatin1String("INV") || action == QLatin1String("SALE");
}

QString updateFailedText() { return QStringLiteral("Update failed. Try again"); }

data::Outcome actionDetailPiece(const db::Database &db, qint64 recNo, const QString &action, double quantity,
                                const QDate &today)
{
    // Reports success just as a real write does, so a caller that must tell the two apart has to
    // test the quantity itself, as ActionBtnClick does.
    if (quantity == 0.0)
        return data::Outcome::done(recNo);
    // With 3 in ITEMSTKD, an ORDER of 2 leaves 1, sets SOLD to 1 and dates ITEMOUT. A RETURN of 2
    // brings it back to 3 with SOLD 0, and ITEMOUT keeps the earlier date.
    return data::postTogether(db, [&]() -> data::Outcome {
        // The change is added to what the row holds when it is written, so two desktops taking
        // pieces of one row lose neither.
        const bool ok = actionTakesPiece(action)
                            ? db.write(QStringLiteral("UPDATE STKITEMS SET ITEMSTKD = COALESCE(ITEMSTKD, 0) - ?, "
                                                      "SOLD = 1, ITEMOUT = ? WHERE rowid = ?"),
                                       {quantity, today.toString(Qt::ISODate), recNo})
                            : db.write(QStringLiteral("UPDATE STKITEMS SET ITEMSTKD = COALESCE(ITEMSTKD, 0) + ?, "
                                                      "SOLD = 0 WHERE rowid = ?"),
                                       {quantity, recNo});
        if (!ok)
            return data::Outcome::failed(db.lastError(), updateFailedText());
        return data::Outcome::done(recNo);
    });
}

}  // namespace stock

// Builds the controls only. The SQL, the window title and the button's final caption depend on
// fields the caller sets afterwards, so they wait for formShow.
TItemsPromptForm::TItemsPromptForm(QWidget *parent)
    : ui::Form(parent), ItemsQuery(db::Database::forAlias(QStringLiteral("KDW")))
{
    // No border icons: the prompt ends by its two buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setHelpContext(10, help::Book::Stock);
    keepNoPlacement();
    resize(560, 360);

    auto *quantity = addRow();
    QtyLabel = addLabel(quantity, QStringLiteral("Quantity :"), QStringLiteral("QtyLabel"));
    edQty = add(quantity, {}, QStringLiteral("edQty"), new ui::NumberEdit);
    QtyLabel->setBuddy(edQty);
    quantity->addStretch();
    highlightOnFocus({edQty});

    DBGrid1 = addGrid(body(), QStringLiteral("DBGrid1"));
    DBGrid1->addColumn(QStringLiteral("Item Code"), QStringLiteral("BARCODE")).width(120);
    DBGrid1->addColumn(QStringLiteral("Description"), QStringLiteral("ITEMDESC")).width(240).minWidth(200).widening();
    DBGrid1->addColumn(QStringLiteral("Price"), QStringLiteral("ITEMPRICE")).mask(QStringLiteral("0.00")).width(80);
    DBGrid1->addColumn(QStringLiteral("In stock"), QStringLiteral("ITEMSTKD")).mask(QStringLiteral("0.00")).width(80);
    DBGrid1->setQuery(&ItemsQuery);
    // The stripes follow the row's position in the grid, not its data.
    DBGrid1->setRowBackground([](const ui::RowView &row) {
        return row.position() % 2 == 0 ? ui::colours::skyBlue() : QColor();
    });

    auto *buttons = addRow();
    DBNavigator1 = addNavigator(buttons, QStringLiteral("DBNavigator1"));
    // The grid and the navigator share one query, so moving in either one changes the row the
    // action button works on.
    DBNavigator1->setQuery(&ItemsQuery);
    buttons->addStretch();
    // The action is not known yet, so the button starts with the wording for an unnamed action
    // until formShow replaces it.
    ActionBtn = addButton(buttons, buttonFor({}), QStringLiteral("ActionBtn"), [this] { ActionBtnClick(); });
    CloseBtn = addButton(buttons, QStringLiteral("Close"), QStringLiteral("CloseBtn"), [this] { close(); });
}

// SALE has no wording of its own here and takes the last one, as unknown actions do, while
// buttonFor does tell it apart.
QString TItemsPromptForm::captionFor(const QString &action, const QString &matCode, const QString &desc)
{
    const QString item = matCode + QLatin1Char(' ') + desc;
    if (action == QLatin1String("ORDER"))
        return QStringLiteral("Ordering detail items of:  ") + item;
    if (action == QLatin1String("INV"))
        return QStringLiteral("Invoicing detail items of:  ") + item;
    if (action == QLatin1String("RETURN"))
        return QStringLiteral("Returning item ") + item + QStringLiteral(" ") + QStringLiteral("to stock.");
    return QStringLiteral("Fullfilling detail items of:  ") + item;
}

QString TItemsPromptForm::buttonFor(const QString &action)
{
    if (action == QLatin1String("ORDER"))
        return QStringLiteral("Order item");
    if (action == QLatin1String("INV"))
        return QStringLiteral("Invoice item");
    if (action == QLatin1String("SALE"))
        return QStringLiteral("Sell selected item");
    if (action == QLatin1String("RETURN"))
        return QStringLiteral("Return item");
    return QStringLiteral("Item fullfilled");
}

void TItemsPromptForm::formShow()
{
    // Results are cleared at each showing, so a form used again cannot hand back the previous
    // piece.
    dNoItems = 0.0;
    dSalesValue = 0.0;
    sItemDesc.clear();
    // For a return the caller's quantity must survive, so it has to be in the box before the form
    // is shown.
    if (sAction != QLatin1String("RETURN"))
        edQty->setText(QStringLiteral("1"));
    ItemsQuery.setSql(QStringLiteral("SELECT rowid AS RECNO, BARCODE, ITEMDESC, ITEMPRICE, ITEMSTKD, SOLD FROM STKITEMS "
                                     "WHERE COYCODE = :iCoyCode AND STKCODE = :sMatCode AND EDITION = :sCLSH "
                                     "ORDER BY rowid"));
    ItemsQuery.bind(QStringLiteral("iCoyCode"), iCoyCode);
    // Trimmed because STKCODE is compared for equality, where stray spaces could make the match
    // fail.
    ItemsQuery.bind(QStringLiteral("sMatCode"), sMatCode.trimmed());
    ItemsQuery.bind(QStringLiteral("sCLSH"), QStringLiteral("CLSH"));
    // A failed read is reported but does not stop the prompt from showing; the button is then
    // disabled below.
    if (!ItemsQuery.open())
        ui::error(ItemsQuery.lastError().cause());
    setWindowTitle(captionFor(sAction, sMatCode, sDesc));
    const bool any = ItemsQuery.isOpen() && !ItemsQuery.isEmpty();
    ActionBtn->setEnabled(any);
    ActionBtn->setText(buttonFor(sAction));
}

void TItemsPromptForm::ActionBtnClick()
{
    // The same test as in formShow, repeated so that no row number is read from a query without a
    // current row.
    if (!ItemsQuery.isOpen() || ItemsQuery.isEmpty())
        return;
    const std::optional<double> quantity = ui::parseNumber(edQty->text());
    if (!quantity) {
        ui::showMessage(stock::updateFailedText());
        return;
    }
    const qint64 recNo = ItemsQuery.integer(QStringLiteral("RECNO"));
    const data::Outcome done =
        stock::actionDetailPiece(ItemsQuery.database(), recNo, sAction, *quantity, QDate::currentDate());
    // Returning here keeps the prompt open with the results untouched, so the user can try again.
    if (!done) {
        ui::showMessage(done.text(), done.beeps);
        return;
    }
    // A quantity of 0 still closes with mrOk, so the caller must look at dNoItems, not only at the
    // closing result, to know whether a piece was taken.
    if (*quantity != 0.0) {
        // Uses the price of the row as the grid loaded it, rounded to cents: 0.333 of a piece
        // priced 10.00 gives 3.33.
        dSalesValue = money::roundCents(*quantity * ItemsQuery.num(QStringLiteral("ITEMPRICE")));
        sItemDesc = ItemsQuery.str(QStringLiteral("ITEMDESC"));
        dNoItems = *quantity;
    }
    closeWith(ui::mrOk);
}
