/*
 * Keeps the individual pieces of a stock item as STKITEMS rows and lets the user add, edit, return
 * and delete them; a separate window lists an item's order batches. The stock functions do the
 * reading and writing and report through Outcome, while TStockItemsForm shows the rows and passes
 * on what TEditItemsForm collected. That form holds the pieces twice, as the list m_pieces and as
 * the grid's query, and readPieces() refreshes both after each successful change. The company,
 * item code and context must be set before a window is first activated, because that is when the
 * rows are read.
 */
#include "StockStyles.h"

#include "StockRecords.h"

#include "data/UnitOfWork.h"
#include "labels/LabelOpeners.h"

#include "platform/db/RowAccess.h"
#include "platform/ui/Colours.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Grid.h"

#include <algorithm>

namespace stock {

using data::Outcome;

namespace {

// Marks the STKITEMS rows that belong here. The reads filter on it and saveStylePiece() writes it,
// so rows of the same table kept for other uses, such as package components, stay out of the list
// and the total.
const QString kClsh = QStringLiteral("CLSH");

// The filter and the ROWID order must stay the same as in the grid's query in readPieces(),
// because a grid row is matched to its piece by position.
QString piecesSql()
{
    return QStringLiteral("SELECT ROWID AS RECNO, ITEMCODE, ITEMDESC, BARCODE, ITEMPRICE, ITEMBUY, ITEMSTKD, ITEMIN, SOLD "
                          "FROM STKITEMS WHERE COYCODE = :iCoyCode AND STKCODE = :sMatCode AND EDITION = :sCLSH ORDER BY ROWID");
}

QVariantMap piecesParams(int coyCode, const QString &matCode)
{
    return {{QStringLiteral("iCoyCode"), coyCode}, {QStringLiteral("sMatCode"), matCode}, {QStringLiteral("sCLSH"), kClsh}};
}

// The number after the item's code and "-" in a piece's ITEMCODE; 0 when it has none.
int pieceNumber(const QString &itemCode, const QString &matCode)
{
    // The dash is part of the prefix, so a longer code that merely begins alike does not match.
    // For item SHIRT, "SHIRT-12" gives 12, while "SHIRT2-3" fails the prefix test and "SHIRT-12A"
    // fails the conversion, and both give 0.
    const QString prefix = matCode + QLatin1Char('-');
    if (!itemCode.startsWith(prefix))
        return 0;
    bool ok = false;
    const int n = itemCode.mid(prefix.size()).toInt(&ok);
    return ok ? n : 0;
}

}  // namespace

// Returns the pieces in ROWID order, which callers rely on for matching rows by position. An item
// without pieces gives an empty list.
QList<StylePiece> stylePieces(const db::Database &db, int coyCode, const QString &matCode)
{
    QList<QVariantMap> rows;
    db::selectRows(db, piecesSql(), piecesParams(coyCode, matCode), rows);
    QList<StylePiece> out;
    for (const QVariantMap &r : rows) {
        StylePiece p;
        p.recNo = r.value(QStringLiteral("RECNO")).toLongLong();
        p.itemCode = r.value(QStringLiteral("ITEMCODE")).toString().trimmed();
        p.desc = r.value(QStringLiteral("ITEMDESC")).toString();
        p.barCode = r.value(QStringLiteral("BARCODE")).toString().trimmed();
        p.price = r.value(QStringLiteral("ITEMPRICE")).toDouble();
        p.buy = r.value(QStringLiteral("ITEMBUY")).toDouble();
        p.stock = r.value(QStringLiteral("ITEMSTKD")).toDouble();
        p.purchased = r.value(QStringLiteral("ITEMIN")).toDate();
        // Only the value 1 counts as sold; a null or any other number reads as not sold.
        p.sold = r.value(QStringLiteral("SOLD")).toInt() == 1;
        out.append(p);
    }
    return out;
}

// Adds up the stock figures, not the number of rows, and includes pieces marked sold. Pieces with
// 2, 0 and 1.5 in stock give 3.5; an empty list gives 0.
double styleTotal(const QList<StylePiece> &pieces)
{
    double total = 0.0;
    for (const StylePiece &p : pieces)
        total += p.stock;
    return total;
}

QString styleNotSavedText() { return QStringLiteral("Save failed.  Try again."); }

// The piece's recNo decides between the two paths: non-zero updates that row, 0 inserts a new one.
// On success the Outcome carries the row's record number, which the window uses to find the piece
// again.
Outcome saveStylePiece(const db::Database &db, int coyCode, const HubItem &item, const StylePiece &piece)
{
    return data::postTogether(db, [&]() -> Outcome {
        QVariantMap values{{QStringLiteral("COYCODE"), coyCode},        {QStringLiteral("STKCODE"), item.matCode},
                           {QStringLiteral("MATCODECOY"), item.matCodeCoy}, {QStringLiteral("ITEMDESC"), piece.desc},
                           {QStringLiteral("ITEMPRICE"), piece.price},  {QStringLiteral("BARCODE"), piece.barCode},
                           {QStringLiteral("ITEMBUY"), piece.buy},      {QStringLiteral("ITEMIN"), piece.purchased},
                           {QStringLiteral("ITEMSTKD"), piece.stock},   {QStringLiteral("EDITION"), kClsh}};
        // An update leaves ITEMCODE and SOLD out of the values, so editing a piece changes neither
        // its code nor its sold mark.
        if (piece.recNo != 0) {
            if (!db::updateRow(db, QStringLiteral("STKITEMS"), piece.recNo, values))
                return Outcome::failed(db.lastError(), styleNotSavedText());
            return Outcome::done(piece.recNo);
        }
        // A new piece is numbered one above the highest number in use, not by counting rows, so
        // gaps do not lead to a duplicate. With SHIRT-1 and SHIRT-4 on file the next is SHIRT-5;
        // with no numbered piece it is SHIRT-1.
        int top = 0;
        for (const StylePiece &p : stylePieces(db, coyCode, item.matCode))
            top = std::max(top, pieceNumber(p.itemCode, item.matCode));
        values.insert(QStringLiteral("ITEMCODE"), item.matCode + QLatin1Char('-') + QString::number(top + 1));
        values.insert(QStringLiteral("SOLD"), 0);
        qint64 recNo = 0;
        if (!db::insertRow(db, QStringLiteral("STKITEMS"), values, &recNo))
            return Outcome::failed(db.lastError(), styleNotSavedText());
        return Outcome::done(recNo);
    });
}

// Puts a sold piece back by clearing SOLD and dating it as purchased today. ITEMSTKD is not
// touched, so the item's total stays the same.
Outcome returnStylePiece(const db::Database &db, qint64 recNo, const QDate &today)
{
    if (!db::updateRow(db, QStringLiteral("STKITEMS"), recNo, {{QStringLiteral("ITEMIN"), today}, {QStringLiteral("SOLD"), 0}}))
        return Outcome::failed(db.lastError(), QStringLiteral("Update failed. Try again"));
    return Outcome::done(recNo);
}

Outcome deleteStylePiece(const db::Database &db, int coyCode, const HubItem &item, qint64 recNo)
{
    return data::postTogether(db, [&]() -> Outcome {
        if (!db::deleteRow(db, QStringLiteral("STKITEMS"), recNo))
            return Outcome::failed(db.lastError());
        // The list is read after the delete, so it is empty exactly when the last piece has gone,
        // and only then is the item's HASITEMS cleared. With two pieces on file the first delete
        // leaves the flag alone. An item with recNo 0 was not loaded and has no row to update.
        if (stylePieces(db, coyCode, item.matCode).isEmpty() && item.recNo != 0
            && !db::updateRow(db, QStringLiteral("MATERIALS"), item.recNo, {{QStringLiteral("HASITEMS"), 0}}))
            return Outcome::failed(db.lastError());
        return Outcome::done();
    });
}

}  // namespace stock

// ---- the entry dialog

TEditItemsForm::TEditItemsForm(QWidget *parent) : ui::Form(parent)
{
    setWindowTitle(QStringLiteral("Item details"));
    setBackground(ui::colours::wheat());
    DetailsGroup = addGroup(QStringLiteral("  Item details   "), QStringLiteral("DetailsGroup"));
    QFormLayout *fields = addFields(boxOf(DetailsGroup));
    DescEdit = addEdit(fields, QStringLiteral("Description :"), QStringLiteral("DescEdit"));
    DescEdit->setMaxLength(200);
    PriceEdit = addNumberEdit(fields, QStringLiteral("Retail Price : "), QStringLiteral("PriceEdit"));
    BuyEdit = addNumberEdit(fields, QStringLiteral("Buy Price :"), QStringLiteral("BuyEdit"));
    BarCodeEdit = addEdit(fields, QStringLiteral("Bar code  :"), QStringLiteral("BarCodeEdit"));
    BarCodeEdit->setMaxLength(50);
    PurchasedPicker = addDateEdit(fields, QStringLiteral("Purchased :"), QStringLiteral("PurchasedPicker"));
    PurchasedPicker->setMask(ui::longDateMask());
    StockEdit = addNumberEdit(fields, QStringLiteral("Stock level :"), QStringLiteral("StockEdit"));
    highlightOnFocus({DescEdit, PriceEdit, BuyEdit, BarCodeEdit, PurchasedPicker, StockEdit});
    auto *buttons = addRow();
    buttons->addStretch();
    // The dialog writes nothing itself. Save only closes it with mrOk, and editPiece() then reads
    // the fields from the dialog object, which still exists.
    SaveBtn = addButton(buttons, QStringLiteral("Save"), QStringLiteral("SaveBtn"), [this] { closeWith(ui::mrOk); });
    CancelBtn = addButton(buttons, QStringLiteral("Cancel "), QStringLiteral("CancelBtn"), [this] { closeWith(ui::mrCancel); });
    resize(520, 300);
}

// ---- the pieces of an item

TStockItemsForm::TStockItemsForm(QWidget *parent)
    : ui::Form(parent), PiecesQuery(db::Database::forAlias(QStringLiteral("KDW")))
{
    setWindowTitle(QStringLiteral("Item styles"));
    setBackground(ui::colours::wheat());
    resize(680, 420);
    DBGrid1 = addGrid(body(), QStringLiteral("DBGrid1"));
    DBGrid1->setQuery(&PiecesQuery);
    // The column titled "Item Code" shows the piece's BARCODE; the generated ITEMCODE is not
    // displayed.
    DBGrid1->addColumn(QStringLiteral("Item Code"), QStringLiteral("BARCODE")).width(100);
    DBGrid1->addColumn(QStringLiteral("Description"), QStringLiteral("ITEMDESC")).width(340).widening();
    DBGrid1->addColumn(QStringLiteral("Price"), QStringLiteral("ITEMPRICE")).mask(QStringLiteral("0.00")).width(50);
    DBGrid1->addColumn(QStringLiteral("In stock"), QStringLiteral("ITEMSTKD")).mask(QStringLiteral("0.00")).width(64);
    TotalLabel = addLabel(body(), QStringLiteral("Total items: 0.00"), QStringLiteral("TotalLabel"));
    auto *buttons = addRow();
    AddBtn = addButton(buttons, QStringLiteral("Add"), QStringLiteral("AddBtn"), [this] { AddBtnClick(); });
    EditBtn = addButton(buttons, QStringLiteral("Edit"), QStringLiteral("EditBtn"), [this] { EditBtnClick(); });
    DeleteBtn = addButton(buttons, QStringLiteral("Delete"), QStringLiteral("DeleteBtn"), [this] { DeleteBtnClick(); });
    ReturnBtn = addButton(buttons, QStringLiteral("Return"), QStringLiteral("ReturnBtn"), [this] { ReturnBtnClick(); });
    // The piece is looked up at the moment of the click, so the labels follow the grid's current
    // row.
    PrintBtn = addButton(buttons, QStringLiteral("Print labels - no bar codes"), QStringLiteral("PrintBtn"),
                         [this] { labels::openDetailItemLabels(this, iCoyCode, currentPiece().barCode); });
    buttons->addStretch();
    ExitBtn = addButton(buttons, QStringLiteral("Exit"), QStringLiteral("ExitBtn"), [this] { close(); });
    // The Return button depends on the current row, so the buttons are set again whenever the
    // cursor moves.
    connect(&PiecesQuery, &db::Query::afterScroll, this, [this] { showState(); });
}

void TStockItemsForm::formActivate(bool first)
{
    // Loading happens once; later activations, for instance after a dialog closes, keep the list
    // and the cursor as they are.
    if (!first)
        return;
    // The window works on its own connection to the books.
    context.database = PiecesQuery.database();
    // The context may already hold this item. If its code differs from sMatCode the item is read
    // afresh, since saving and deleting take the code and record number from context.item.
    if (context.item.matCode != sMatCode)
        if (const auto item = stock::findItemByCode(context.database, iCoyCode, sMatCode))
            context.item = stock::readHubItem(context.database, item->recNo).value_or(stock::HubItem{});
    setWindowTitle(QStringLiteral("Operating on details of:  ") + sMatCode + QLatin1Char(' ') + sDesc);
    readPieces();
    dNoOfItems = stock::styleTotal(m_pieces);
}

void TStockItemsForm::readPieces(qint64 current)
{
    // The list is refreshed before the query opens, because a scroll signal from the query runs
    // showState(), which reads m_pieces.
    m_pieces = stock::stylePieces(context.database, iCoyCode, sMatCode);
    PiecesQuery.setSql(QStringLiteral("SELECT ROWID AS RECNO, BARCODE, ITEMDESC, ITEMPRICE, ITEMSTKD, SOLD FROM STKITEMS "
                                      "WHERE COYCODE = :iCoyCode AND STKCODE = :sMatCode AND EDITION = :sCLSH ORDER BY ROWID"));
    PiecesQuery.bind(QStringLiteral("iCoyCode"), iCoyCode);
    PiecesQuery.bind(QStringLiteral("sMatCode"), sMatCode);
    PiecesQuery.bind(QStringLiteral("sCLSH"), QStringLiteral("CLSH"));
    PiecesQuery.open();
    // Both reads return the same rows in the same order, so index i in the list is row i in the
    // grid. When no piece has the wanted record number, the cursor stays where opening the query
    // left it.
    for (int i = 0; i < m_pieces.size(); ++i)
        if (m_pieces[i].recNo == current)
            PiecesQuery.moveTo(i);
    TotalLabel->setText(QStringLiteral("Total items: ") + ui::formatNumber(stock::styleTotal(m_pieces), QStringLiteral("0.00")));
    showState();
}

void TStockItemsForm::showState()
{
    const bool any = !m_pieces.isEmpty();
    EditBtn->setEnabled(any);
    DeleteBtn->setEnabled(any);
    PrintBtn->setEnabled(any);
    // Only a sold piece can be returned. With no valid current row, currentPiece() gives a default
    // piece.
    ReturnBtn->setEnabled(any && currentPiece().sold);
}

stock::StylePiece TStockItemsForm::currentPiece() const
{
    // A closed query or a position outside the list gives a default StylePiece instead of an
    // out-of-range access. The delete and return handlers recognise it by its recNo of 0.
    const int at = PiecesQuery.isOpen() ? PiecesQuery.position() : -1;
    return at >= 0 && at < m_pieces.size() ? m_pieces[at] : stock::StylePiece{};
}

void TStockItemsForm::fillFromPiece(TEditItemsForm &dialog, const stock::StylePiece *piece)
{
    // A null piece means adding: the fields start from the parent item, with its code as the bar
    // code, today as the purchase date and a stock level of 1.
    if (!piece) {
        dialog.setWindowTitle(QStringLiteral("Adding details/styles for stock item : ") + context.item.desc);
        dialog.DescEdit->setText(context.item.desc);
        dialog.PriceEdit->setValue(context.item.price);
        dialog.BuyEdit->setValue(context.item.cost);
        dialog.BarCodeEdit->setText(context.item.matCode);
        dialog.PurchasedPicker->setDate(QDate::currentDate());
        dialog.StockEdit->setText(QStringLiteral("1"));
        return;
    }
    dialog.setWindowTitle(QStringLiteral("Editing item details/styles in stock :") + context.item.desc);
    dialog.DescEdit->setText(piece->desc);
    dialog.PriceEdit->setValue(piece->price);
    dialog.BuyEdit->setValue(piece->buy);
    dialog.BarCodeEdit->setText(piece->barCode);
    dialog.PurchasedPicker->setDate(piece->purchased);
    dialog.StockEdit->setValue(piece->stock);
}

void TStockItemsForm::AddBtnClick() { editPiece(true); }

void TStockItemsForm::EditBtnClick()
{
    if (!m_pieces.isEmpty())
        editPiece(false);
}

void TStockItemsForm::editPiece(bool adding)
{
    // Editing starts from a copy of the current piece, so recNo and the other values the dialog
    // does not show are carried through. Adding starts from a default piece, which
    // saveStylePiece() inserts.
    stock::StylePiece piece = adding ? stock::StylePiece{} : currentPiece();
    TEditItemsForm dialog(this);
    fillFromPiece(dialog, adding ? nullptr : &piece);
    if (ui::runModal(&dialog) != ui::mrOk)
        return;
    piece.desc = dialog.DescEdit->text();
    piece.price = dialog.PriceEdit->value();
    piece.buy = dialog.BuyEdit->value();
    piece.barCode = dialog.BarCodeEdit->text().trimmed();
    piece.purchased = dialog.PurchasedPicker->date();
    piece.stock = dialog.StockEdit->value();
    const data::Outcome out = stock::saveStylePiece(context.database, iCoyCode, context.item, piece);
    if (!out) {
        ui::information(stock::styleNotSavedText());
        return;
    }
    // Set only after a successful save; formCanClose() uses it to decide whether to work out the
    // total again. The reread then puts the cursor on the saved piece, using the number the save
    // returned.
    bItemsChanged = true;
    readPieces(out.recNo);
}

void TStockItemsForm::DeleteBtnClick()
{
    // Copied before the delete, because readPieces() replaces the list the piece came from.
    const stock::StylePiece piece = currentPiece();
    if (piece.recNo == 0)
        return;
    const data::Outcome out = stock::deleteStylePiece(context.database, iCoyCode, context.item, piece.recNo);
    if (!out) {
        ui::error(out.text());
        return;
    }
    readPieces();
}

void TStockItemsForm::ReturnBtnClick()
{
    const stock::StylePiece piece = currentPiece();
    if (piece.recNo == 0)
        return;
    const data::Outcome out = stock::returnStylePiece(context.database, piece.recNo, QDate::currentDate());
    if (!out) {
        ui::information(out.message);
        return;
    }
    bItemsChanged = true;
    // Passing the record number keeps the cursor on the returned piece, whose Return button is
    // then disabled because it no longer counts as sold.
    readPieces(piece.recNo);
}

bool TStockItemsForm::formCanClose()
{
    // Reads the pieces from the database again, so dNoOfItems holds the stored total at closing.
    // Without a recorded change it keeps the figure from the first activation. Closing is not
    // refused here.
    if (bItemsChanged)
        dNoOfItems = stock::styleTotal(stock::stylePieces(context.database, iCoyCode, sMatCode));
    return true;
}

// ---- batches

TBatchDetailsForm::TBatchDetailsForm(QWidget *parent)
    : ui::Form(parent), BatchQuery(db::Database::forAlias(QStringLiteral("KDW")))
{
    setWindowTitle(QStringLiteral("Batch details"));
    setBackground(ui::colours::wheat());
    // Removes the title bar's close button, leaving the Close button below the grid as the visible
    // way out.
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    resize(620, 320);
    DBGrid1 = addGrid(body(), QStringLiteral("DBGrid1"));
    DBGrid1->setQuery(&BatchQuery);
    DBGrid1->addColumn(QStringLiteral("Order #"), QStringLiteral("ORDNUM")).width(100);
    DBGrid1->addColumn(QStringLiteral("Batch id"), QStringLiteral("BATCHID")).width(120);
    DBGrid1->addColumn(QStringLiteral("Manufactured"), QStringLiteral("MANDATE")).mask(QStringLiteral("dddd dd mmmm yyyy")).width(150);
    DBGrid1->addColumn(QStringLiteral("Expiration"), QStringLiteral("EXPDATE")).mask(QStringLiteral("dddd dd mmmm yyyy")).width(150);
    DBGrid1->setRowBackground([](const ui::RowView &) { return ui::colours::moneyGreen(); });
    auto *buttons = addRow();
    buttons->addStretch();
    CloseBtn = addButton(buttons, QStringLiteral("Close"), QStringLiteral("CloseBtn"), [this] { close(); });
}

void TBatchDetailsForm::formActivate(bool first)
{
    if (!first)
        return;
    // A row whose BATCHID is null is left out as well, since an SQL comparison with null is not
    // true.
    BatchQuery.setSql(QStringLiteral("SELECT ORDNUM, BATCHID, EXPDATE, MANDATE FROM ORDDETAIL WHERE COYCODE = :iCoyCode "
                                     "AND STOCKNO = :sStockNo AND BATCHID <> :sId ORDER BY ORDNUM"));
    BatchQuery.bind(QStringLiteral("iCoyCode"), context.iCoyCode);
    BatchQuery.bind(QStringLiteral("sStockNo"), context.item.matCode);
    BatchQuery.bind(QStringLiteral("sId"), QStringLiteral(""));  // an empty text, not a null
    BatchQuery.open();
}
