#pragma once

// The detail-item prompt: which size or style piece of an item (its STKITEMS rows of the kind
// "CLSH") is invoiced, ordered, sold or returned, and how many. Opened by the invoice line
// editor ("INV"), the invoice window's line deletion ("RETURN"), and later the supplier order
// line editor ("ORDER") and client orders ("SALE").
//
//   in   iCoyCode, sMatCode (the item's code), sDesc (its description), sAction; for "RETURN"
//        the caller fills the quantity box edQty, for the others it starts at "1"
//   out  dNoItems (the quantity actioned; 0 when nothing was), dSalesValue (quantity x the
//        piece's ITEMPRICE) and sItemDesc (the piece's ITEMDESC)
//
// The action button changes the chosen piece at once: "ORDER", "INV" and "SALE" take the
// quantity off its ITEMSTKD, mark it sold and date it today (ITEMOUT); "RETURN" and any other
// action add the quantity back and mark it in stock. A quantity of 0 changes nothing, so a piece
// is never marked sold while its caller takes nothing. A quantity that is no number, or a write
// that fails: "Update failed. Try again", and the prompt stays open with its results at 0.

#include "data/Outcome.h"

#include "platform/db/Query.h"
#include "platform/ui/Form.h"

#include <QDate>
#include <QLabel>
#include <QPushButton>

namespace ui {
class Grid;
class Navigator;
class NumberEdit;
}  // namespace ui

namespace stock {

// Whether the action takes the piece out of stock ("ORDER", "INV", "SALE").
bool actionTakesPiece(const QString &action);
// Applies the action's change to one detail row, as one unit; a quantity of 0 writes nothing.
data::Outcome actionDetailPiece(const db::Database &db, qint64 recNo, const QString &action, double quantity,
                                const QDate &today);
QString updateFailedText();

}  // namespace stock

class TItemsPromptForm : public ui::Form {
    Q_OBJECT
public:
    explicit TItemsPromptForm(QWidget *parent = nullptr);

    int iCoyCode = 0;
    QString sMatCode;
    QString sDesc;
    QString sAction;
    // Results.
    double dNoItems = 0.0;
    double dSalesValue = 0.0;
    QString sItemDesc;

    QLabel *QtyLabel;         // "Quantity :"
    ui::NumberEdit *edQty;
    ui::Grid *DBGrid1;
    ui::Navigator *DBNavigator1;
    QPushButton *ActionBtn;   // "Order item", "Invoice item", "Sell selected item", "Return item", "Item fullfilled"
    QPushButton *CloseBtn;    // "Close"

    db::Query ItemsQuery;

    // The caption and the action button's caption for an action.
    static QString captionFor(const QString &action, const QString &matCode, const QString &desc);
    static QString buttonFor(const QString &action);

protected:
    void formShow() override;

private:
    void ActionBtnClick();
};
