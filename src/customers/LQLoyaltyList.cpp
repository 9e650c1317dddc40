/*
 * Lists the loyalty cards of one company in a read-only pass: the constructor ties the grid to
 * LoyaltyQuery, the first activation sets the statement and opens it, and closing the window
 * closes it again. The opener must set iCoyCode before the window is shown, since the value is
 * bound at that first activation.
 */
#include "LQLoyaltyList.h"

TLoyaltyListForm::TLoyaltyListForm(QWidget *parent)
    : ui::Form(parent), LoyaltyQuery(db::Database::forAlias(QStringLiteral("KDW")))
{
    setWindowTitle(QStringLiteral("Loyalty cards list.  All current cards."));
    setPlacementSection(QStringLiteral("LoyaltyListForm"));
    resize(720, 380);
    DBGrid1 = addGrid(body(), QStringLiteral("DBGrid1"));
    // The spare width goes to the customer's name.
    DBGrid1->addColumn(QStringLiteral("Customer"), QStringLiteral("FULLNAME")).width(200).minWidth(100).widening();
    DBGrid1->addColumn(QStringLiteral("Type"), QStringLiteral("HOLDNAME")).width(120);
    DBGrid1->addColumn(QStringLiteral("Card Number"), QStringLiteral("CARDNUM")).mask(QStringLiteral("0")).width(90);
    DBGrid1->addColumn(QStringLiteral("Points"), QStringLiteral("POINTS")).mask(QStringLiteral("0.00")).width(70);
    DBGrid1->addColumn(QStringLiteral("From"), QStringLiteral("STARTDATE")).mask(QStringLiteral("d mmmm yyyy")).width(120);
    DBGrid1->addColumn(QStringLiteral("To"), QStringLiteral("STOPDATE")).mask(QStringLiteral("d mmmm yyyy")).width(120);
    DBGrid1->setQuery(&LoyaltyQuery);
    auto *buttons = addRow();
    buttons->addStretch();
    ExitBtn = addButton(buttons, QStringLiteral("Exit"), QStringLiteral("ExitBtn"), [this] { close(); });
}

void TLoyaltyListForm::formActivate(bool first)
{
    // The cards are read once; a later activation keeps the rows already on show.
    if (!first)
        return;
    // The left join keeps a card whose customer record is missing, with no name. A card number of
    // 0 is left out, and so is a NULL one, because NULL <> 0 holds for no row.
    LoyaltyQuery.setSql(QStringLiteral("SELECT L.*, C.FULLNAME FROM LQLOYALTY L "
                                       "LEFT JOIN CLIENTS C ON C.CLIENTCOY = L.CLIENTCOY "
                                       "WHERE L.COYCODE = :iCoyCode AND L.CARDNUM <> :iValue ORDER BY L.CLICODE"));
    LoyaltyQuery.bind(QStringLiteral("iCoyCode"), iCoyCode);
    LoyaltyQuery.bind(QStringLiteral("iValue"), 0.0);
    if (!LoyaltyQuery.open())
        ui::error(QStringLiteral("The loyalty cards could not be read.\n") + LoyaltyQuery.lastError().cause());
}

void TLoyaltyListForm::formClose() { LoyaltyQuery.close(); }
