#pragma once

// The style pieces of a stock item (a clothing shop keeps each size or garment as a STKITEMS row
// with EDITION "CLSH": its own description, prices, bar code, purchase date, stock level and
// sold flag), kept by TStockItemsForm with its entry dialog TEditItemsForm; and the read-only
// list of an item's received batches, TBatchDetailsForm. The stock items window opens them on
// its current item.
//
// - A new piece's ITEMCODE is the item's MATCODE "-" one more than the highest number among its
//   pieces, so no two pieces share one; an edit keeps the piece's ITEMCODE and SOLD.
// - "Return" marks the current piece unsold, bought again today; it is offered for a sold piece.
// - dNoOfItems, read by the opener after the window closes, is the total stock level of the
//   pieces (sold or not) when it opened, or after a change; the opener sets the item's NOITEMS
//   and HASITEMS from it. Deleting the last piece clears HASITEMS at once.

#include "StockHub.h"

#include "data/Outcome.h"

#include "platform/db/Query.h"
#include "platform/ui/Form.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace ui {
class DateEdit;
class Grid;
class NumberEdit;
}  // namespace ui

namespace stock {

struct StylePiece {
    qint64 recNo = 0;
    QString itemCode;
    QString desc;       // ITEMDESC
    QString barCode;    // BARCODE
    double price = 0.0; // ITEMPRICE
    double buy = 0.0;   // ITEMBUY
    double stock = 0.0; // ITEMSTKD
    QDate purchased;    // ITEMIN
    bool sold = false;  // SOLD 1
};
QList<StylePiece> stylePieces(const db::Database &db, int coyCode, const QString &matCode);
double styleTotal(const QList<StylePiece> &pieces);

QString styleNotSavedText();
// Adds (recNo 0) or changes a piece of the item.
data::Outcome saveStylePiece(const db::Database &db, int coyCode, const HubItem &item, const StylePiece &piece);
data::Outcome returnStylePiece(const db::Database &db, qint64 recNo, const QDate &today);
// Deletes a piece; the item's last piece gone clears its HASITEMS in the same unit.
data::Outcome deleteStylePiece(const db::Database &db, int coyCode, const HubItem &item, qint64 recNo);

}  // namespace stock

class TEditItemsForm : public ui::Form {
    Q_OBJECT
public:
    explicit TEditItemsForm(QWidget *parent = nullptr);

    QGroupBox *DetailsGroup;       // "  Item details   "
    QLineEdit *DescEdit;           // "Description :"
    ui::NumberEdit *PriceEdit;     // "Retail Price : "
    ui::NumberEdit *BuyEdit;       // "Buy Price :"
    QLineEdit *BarCodeEdit;        // "Bar code  :"
    ui::DateEdit *PurchasedPicker; // "Purchased :"
    ui::NumberEdit *StockEdit;     // "Stock level :"
    QPushButton *SaveBtn;          // "Save"
    QPushButton *CancelBtn;        // "Cancel "
};

class TStockItemsForm : public ui::Form {
    Q_OBJECT
public:
    explicit TStockItemsForm(QWidget *parent = nullptr);

    stock::HubContext context;
    int iCoyCode = 0;
    QString sMatCode;
    QString sDesc;
    // Result.
    double dNoOfItems = 0.0;
    // Set by every successful save or return.
    bool bItemsChanged = false;

    ui::Grid *DBGrid1;
    QLabel *TotalLabel;          // "Total items: "
    QPushButton *AddBtn;         // "Add"
    QPushButton *EditBtn;        // "Edit"
    QPushButton *DeleteBtn;      // "Delete"
    QPushButton *ReturnBtn;      // "Return"
    QPushButton *PrintBtn;       // "Print labels - no bar codes"
    QPushButton *ExitBtn;        // "Exit"

    db::Query PiecesQuery;

protected:
    void formActivate(bool first) override;
    bool formCanClose() override;

private:
    void readPieces(qint64 current = 0);
    void showState();
    void fillFromPiece(TEditItemsForm &dialog, const stock::StylePiece *piece);
    stock::StylePiece currentPiece() const;
    void AddBtnClick();
    void EditBtnClick();
    void editPiece(bool adding);
    void DeleteBtnClick();
    void ReturnBtnClick();

    QList<stock::StylePiece> m_pieces;
};

class TBatchDetailsForm : public ui::Form {
    Q_OBJECT
public:
    explicit TBatchDetailsForm(QWidget *parent = nullptr);

    // The opener's context: its current item's batches are listed.
    stock::HubContext context;

    ui::Grid *DBGrid1;
    QPushButton *CloseBtn;  // "Close"
    db::Query BatchQuery;

protected:
    void formActivate(bool first) override;
};
