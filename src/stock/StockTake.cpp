/*
 * Shows one company's STKTAKE rows through TakeTable and lets the user count them, leaving the
 * database writes to routines in the stock namespace. Activation leads to setUp, which opens or
 * re-reads the table; after that, each scroll of TakeTable leads to showRow, which copies the
 * current row into the labels. m_editing is the state the handlers share: while it is set,
 * scrolls, searches and activation leave the count being typed alone, and the window stays open.
 * The opener has to set iCoyCode before the first activation, because the table's range is set
 * from it.
 */
#include "StockTake.h"

#include "ItemPickers.h"
#include "OutcomeMessage.h"
#include "StkTakeAudit.h"
#include "StockTakeRecords.h"
#include "StockTakeSelection.h"
#include "StockValue.h"

#include "data/CompanyName.h"

#include "platform/db/RowAccess.h"
#include "platform/report/Preview.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Navigator.h"

#include <QApplication>
#include <QGuiApplication>

namespace {

// Fifteen significant digits hide binary rounding, so 0.1 + 0.2 shows as 0.3, and the g format
// drops trailing zeros: 12.0 shows as 12.
QString numberText(double value) { return QString::number(value, 'g', 15); }

// The hourglass while a routine of the window runs.
struct BusyCursor {
    // Qt keeps override cursors on a stack, so each set needs one restore; tying the pair to an
    // object's life keeps the balance on an early return too.
    BusyCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QGuiApplication::restoreOverrideCursor(); }
};

}  // namespace

// TakeTable is only named here, not opened: its range needs iCoyCode, which the opener sets after
// construction.
TStockTakeForm::TStockTakeForm(QWidget *parent)
    : ui::Form(parent), TakeTable(db::Database::forAlias(QStringLiteral("KDW")), QStringLiteral("STKTAKE"))
{
    setWindowTitle(QStringLiteral("Carrying out stock take for:  "));
    resize(760, 560);

    auto *top = addRow();
    auto *left = new QVBoxLayout;
    top->addLayout(left, 1);
    DBGrid1 = addGrid(left, QStringLiteral("DBGrid1"));
    DBGrid1->addColumn(QStringLiteral("Code"), QStringLiteral("MATCODE")).width(100);
    DBGrid1->addColumn(QStringLiteral("Description"), QStringLiteral("MATDESC")).width(235).widening();
    DBGrid1->addColumn(QStringLiteral("In stock"), QStringLiteral("STKAMOUNT"));
    DBGrid1->setTable(&TakeTable);
    DBNavigator1 = addNavigator(left, QStringLiteral("DBNavigator1"));
    DBNavigator1->setTable(&TakeTable);
    DBNavigator1->setButtons(ui::Navigator::moves());

    auto *right = new QVBoxLayout;
    top->addLayout(right);
    ItemGroup = addGroup(QStringLiteral(" Stock Item  "), QStringLiteral("ItemGroup"), right);
    auto *fields = addFields(boxOf(ItemGroup));
    CodeLabel = addLabel(fields, QString(), QStringLiteral("CodeLabel"));
    fields->addRow(QStringLiteral("Code :"), CodeLabel);
    DescCaption = new QLabel(QStringLiteral("Description :"), this);
    DescLabel = addLabel(fields, QString(), QStringLiteral("DescLabel"));
    DescLabel->setWordWrap(true);
    fields->addRow(DescCaption, DescLabel);
    BarCodeLabel = addLabel(fields, QString(), QStringLiteral("BarCodeLabel"));
    fields->addRow(QStringLiteral("Bar Code :"), BarCodeLabel);
    AuthorLabel = addLabel(fields, QString(), QStringLiteral("AuthorLabel"));
    fields->addRow(QStringLiteral("Author :"), AuthorLabel);
    CountCaption = new QLabel(QStringLiteral("Number in stock :"), this);
    CountEdit = new ui::NumberEdit(this);
    CountEdit->setObjectName(QStringLiteral("CountEdit"));
    CountEdit->setPlaceholderText(QStringLiteral("00"));
    fields->addRow(CountCaption, CountEdit);
    highlightOnFocus({CountEdit});

    auto *searches = addFields(right);
    CodeSrchEdit = addEdit(searches, QStringLiteral("Search by code:"), QStringLiteral("CodeSrchEdit"));
    DescSrchCaption = new QLabel(QStringLiteral("Search by description :"), this);
    DescSrchEdit = new QLineEdit(this);
    DescSrchEdit->setObjectName(QStringLiteral("DescSrchEdit"));
    searches->addRow(DescSrchCaption, DescSrchEdit);
    NameSrchEdit = addEdit(searches, QStringLiteral("Search by name:"), QStringLiteral("NameSrchEdit"));
    highlightOnFocus({CodeSrchEdit, DescSrchEdit, NameSrchEdit});
    // textChanged fires at each keystroke, so the grid moves while the user types. CODE is not a
    // column: search takes it to mean the bar code first, then the item code. The other two are
    // column names, which search uses in its SQL as they stand.
    connect(CodeSrchEdit, &QLineEdit::textChanged, this, [this](const QString &t) { search(QStringLiteral("CODE"), t); });
    connect(DescSrchEdit, &QLineEdit::textChanged, this, [this](const QString &t) { search(QStringLiteral("MATDESC"), t); });
    connect(NameSrchEdit, &QLineEdit::textChanged, this, [this](const QString &t) { search(QStringLiteral("SRCHNAME"), t); });

    auto *edits = addRow(right);
    EditBtn = addButton(edits, QStringLiteral("Edit"), QStringLiteral("EditBtn"), [this] { EditBtnClick(); });
    SaveBtn = addButton(edits, QStringLiteral("Save"), QStringLiteral("SaveBtn"), [this] { SaveBtnClick(); });
    CancelBtn = addButton(edits, QStringLiteral("Cancel"), QStringLiteral("CancelBtn"), [this] { CancelBtnClick(); });
    ListBtn = addButton(edits, QStringLiteral("List / Select"), QStringLiteral("ListBtn"), [this] { ListBtnClick(); });
    right->addStretch();

    auto *steps = addRow();
    LoadBtn = addButton(steps, QStringLiteral("Load from inventory"), QStringLiteral("LoadBtn"), [this] { LoadBtnClick(); });
    LoadBtn->setToolTip(QStringLiteral("Load stock take table from inventory"));
    AuditBtn = addButton(steps, QStringLiteral("Audit report"), QStringLiteral("AuditBtn"), [this] { AuditBtnClick(); });
    AuditBtn->setToolTip(QStringLiteral("Report to check actual stock level against items in inventory"));
    UpdateBtn = addButton(steps, QStringLiteral("Update stock"), QStringLiteral("UpdateBtn"), [this] { UpdateBtnClick(); });
    UpdateBtn->setToolTip(QStringLiteral("Updates the stock levels in the inventory table and clears the stock take table"));
    ValueBtn = addButton(steps, QStringLiteral("Stock value"), QStringLiteral("ValueBtn"), [this] { ValueBtnClick(); });
    ValueBtn->setToolTip(
        QStringLiteral("Run report to provide the value of stock on hand. Run immediately after updating stock"));
    ClearBtn = addButton(steps, QStringLiteral("Clear stock take"), QStringLiteral("ClearBtn"), [this] { ClearBtnClick(); });
    ClearBtn->setToolTip(QStringLiteral("Clears the stock take records and allows you to create a new set."));
    steps->addStretch();
    ExitBtn = addButton(steps, QStringLiteral("Exit"), QStringLiteral("ExitBtn"), [this] { close(); });

    // During an edit a scroll must not reach showRow, which would overwrite the count being typed
    // with the stored one.
    connect(&TakeTable, &db::Table::afterScroll, this, [this] {
        if (!m_editing)
            showRow();
    });
}

// First and later activations are treated alike. This is also how rows added by the load dialog
// reach the grid, as LoadBtnClick does no refresh itself.
void TStockTakeForm::formActivate(bool first)
{
    Q_UNUSED(first)
    // A count being typed stays: the message that interrupted it is answered.
    if (m_editing)
        return;
    setUp();
}

// Ends by leaving edit mode and showing the stored count, so it must not be called while a count
// is being typed.
void TStockTakeForm::setUp()
{
    const db::Database db = TakeTable.database();
    // Zero means there is no row to go back to. Then, or when refreshAt cannot return to the row,
    // for example because another desktop emptied the stocktake, a plain refresh is done instead.
    const qint64 at = TakeTable.isOpen() ? TakeTable.recNo() : 0;
    if (!TakeTable.isOpen()) {
        // The index leads with the company and then the code, which is why the range takes
        // iCoyCode alone and showCode passes both to findKey. Index and range are in place before
        // the table is opened.
        TakeTable.setIndexName(QStringLiteral("TAKECODES"));
        TakeTable.setRange(iCoyCode);
        if (!TakeTable.open()) {
            ui::error(QStringLiteral("Unable to open all tables...failed on ") + QStringLiteral("STKTAKE.DBF"));
            return;
        }
        TakeTable.first();
    } else if (at == 0 || !TakeTable.refreshAt(at)) {
        TakeTable.refresh();
    }
    setWindowTitle(QStringLiteral("Carrying out stock take for:  ") + data::companyName(db, iCoyCode).value_or(QString()));
    const auto config = db::selectRow(
        db, QStringLiteral("SELECT BOOKLIST FROM STKCNTRL WHERE COYCODE = :iCoyCode ORDER BY rowid LIMIT 1"),
        {{QStringLiteral("iCoyCode"), iCoyCode}});
    // If no control row comes back, the window works as for an ordinary shop. The flag has to be
    // set before showRow, which shows the author only when it is true.
    m_bookShop = config && config->value(QStringLiteral("BOOKLIST")).toLongLong() == 1;
    DescCaption->setText(m_bookShop ? QStringLiteral("Title :") : QStringLiteral("Description :"));
    DescSrchCaption->setText(m_bookShop ? QStringLiteral("Search by title ;") : QStringLiteral("Search by description :"));
    setEditing(false);
    showRow();
}

// While a count is being typed the window stays open without a message; Save or Cancel has to end
// the edit first. An open stock value preview, found by its caption, holds it open too.
bool TStockTakeForm::formCanClose()
{
    if (m_editing)
        return false;
    if (report::previewIsOpen(TStockValueForm::caption())) {
        ui::information(QStringLiteral("The stock take review is stll running.  Close it."), 2);
        return false;
    }
    return true;
}

// The one place that changes m_editing, so the flag and the buttons stay in step. The grid and
// navigator are disabled so that the user cannot leave the row being counted: SaveBtnClick stores
// the count on whichever row is current.
void TStockTakeForm::setEditing(bool editing)
{
    m_editing = editing;
    CountCaption->setVisible(editing);
    CountEdit->setVisible(editing);
    for (QWidget *w : std::initializer_list<QWidget *>{EditBtn, LoadBtn, UpdateBtn, CodeSrchEdit, DBGrid1, DBNavigator1})
        w->setEnabled(!editing);
    SaveBtn->setEnabled(editing);
    CancelBtn->setEnabled(editing);
}

void TStockTakeForm::showRow()
{
    if (!TakeTable.isOpen() || TakeTable.isEmpty()) {
        for (QLabel *label : {CodeLabel, DescLabel, BarCodeLabel, AuthorLabel})
            label->clear();
        CountEdit->setText(QStringLiteral("0"));
        return;
    }
    CodeLabel->setText(TakeTable.str(QStringLiteral("MATCODE")).trimmed());
    DescLabel->setText(TakeTable.str(QStringLiteral("MATDESC")).trimmed());
    BarCodeLabel->setText(TakeTable.str(QStringLiteral("BARCODE")).trimmed());
    AuthorLabel->setText(m_bookShop ? TakeTable.str(QStringLiteral("AUTHOR")).trimmed() : QString());
    CountEdit->setText(numberText(TakeTable.num(QStringLiteral("STKAMOUNT"))));
}

// Goes to the first match in code order, and stays put when there is none. m_editing is tested
// because the description and name boxes remain enabled during an edit.
void TStockTakeForm::search(const QString &field, const QString &typed)
{
    if (typed.trimmed().isEmpty() || m_editing)
        return;
    const db::Database db = TakeTable.database();
    const QVariantMap params{{QStringLiteral("iCoyCode"), iCoyCode}, {QStringLiteral("sText"), ui::search::pattern(typed)}};
    const auto first = [&](const QString &column) {
        return db::selectRow(db,
                             QStringLiteral("SELECT MATCODE FROM STKTAKE WHERE COYCODE = :iCoyCode AND ")
                                 + ui::search::condition(column, QStringLiteral(":sText"))
                                 + QStringLiteral(" ORDER BY MATCODE LIMIT 1"),
                             params);
    };
    std::optional<QVariantMap> found;
    if (field == QLatin1String("CODE")) {
        // A bar code match wins even if an item code matches as well; item codes are tried only
        // when no bar code does.
        found = first(QStringLiteral("BARCODE"));
        if (!found)
            found = first(QStringLiteral("MATCODE"));
    } else {
        found = first(field);
    }
    if (found)
        showCode(found->value(QStringLiteral("MATCODE")).toString().trimmed());
}

void TStockTakeForm::showCode(const QString &matCode)
{
    if (TakeTable.findKey(QVariantList{iCoyCode, matCode}))
        showRow();
}

void TStockTakeForm::EditBtnClick()
{
    if (TakeTable.isEmpty()) {
        ui::information(QStringLiteral("There are no records to edit."));
        return;
    }
    // The count box is made visible before it takes the focus. It is emptied because an empty box
    // is how SaveBtnClick knows that nothing was typed.
    setEditing(true);
    CountEdit->clear();
    CountEdit->setFocus();
}

void TStockTakeForm::SaveBtnClick()
{
    if (!m_editing)
        return;
    const qint64 recNo = TakeTable.recNo();
    // Unset and zero differ: with 7 stored, an empty box leaves count unset and the 7 stays, while
    // a typed 0 replaces it.
    std::optional<double> count;
    if (!CountEdit->text().trimmed().isEmpty())
        count = CountEdit->value();
    if (!stock::told(stock::saveStockCount(TakeTable.database(), recNo, count)))
        return;
    setEditing(false);
    TakeTable.refreshAt(recNo);
    showRow();
}

void TStockTakeForm::CancelBtnClick()
{
    setEditing(false);
    showRow();
}

// The button stays enabled during an edit, when a pick must not move off the row being counted;
// hence the second test.
void TStockTakeForm::ListBtnClick()
{
    const stock::PickedItem picked = stock::pickStockItem(this, iCoyCode, !m_editing);
    if (picked.bSelected && !m_editing)
        showCode(picked.CodeHolder);
}

void TStockTakeForm::LoadBtnClick()
{
    TStockTakeSelectionForm selection(this);
    selection.iCoyCode = iCoyCode;
    ui::runModal(&selection);
}

void TStockTakeForm::AuditBtnClick()
{
    TStkTakeAuditForm audit(this);
    audit.iCoyCode = iCoyCode;
    ui::runModal(&audit);
}

void TStockTakeForm::UpdateBtnClick()
{
    data::Outcome outcome;
    {
        // The inner block ends the life of busy before told reports the outcome, so the hourglass
        // is gone when a message appears.
        BusyCursor busy;
        outcome = stock::updateStockFromTake(TakeTable.database(), iCoyCode);
    }
    stock::told(outcome);
    // After a successful update the stocktake is empty, and this blanks the grid and the panel;
    // after a refusal the rows are still there.
    TakeTable.refresh();
    showRow();
}

void TStockTakeForm::ValueBtnClick()
{
    if (report::previewIsOpen(TStockValueForm::caption())) {
        ui::information(QStringLiteral("The stock value report is already running.  Reselect it."), 2);
        return;
    }
    TStockValueForm value;
    value.iCoyCode = iCoyCode;
    value.preview(this);
}

void TStockTakeForm::ClearBtnClick()
{
    if (!ui::confirm(stock::clearQuestionText()))
        return;
    stock::told(stock::clearStockTake(TakeTable.database(), iCoyCode));
    TakeTable.refresh();
    showRow();
}
