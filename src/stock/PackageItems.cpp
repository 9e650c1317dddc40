/*
 * Keeps the component rows of one stock item as a package, a combo deal or a set of option
 * buttons. A shared base class holds the grid, the boxes and a mode (browsing, adding or editing),
 * while three small subclasses supply the texts, the checks before saving and, for options, a
 * preview. The first activation reads the rows and either shows the first or starts adding. Typing
 * or picking a code runs a lookup that decides whether Save is open; a save or delete then reads
 * the rows again. The row list and the grid's query are matched by position, so both must keep the
 * same order.
 */
#include "PackageItems.h"

#include "ItemPickers.h"
#include "OutcomeMessage.h"
#include "StockRecords.h"

#include "platform/ui/Colours.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Grid.h"

#include <QFont>

namespace stock {

// Builds one layout for the three kinds. Options get no units or trade box, so UnitsEdit and
// TradeEdit stay null there and must be tested before use. The query starts on the KDW alias and
// may be replaced in formActivate.
CompositeItemsForm::CompositeItemsForm(QWidget *parent, CompositeKind kind)
    : ui::Form(parent), m_kind(kind), RowsQuery(std::make_unique<db::Query>(db::Database::forAlias(QStringLiteral("KDW"))))
{
    setBackground(ui::colours::wheat());
    // Without the title bar's close button the user leaves by Exit, which setMode enables only
    // while browsing.
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    const bool options = kind == CompositeKind::Options;

    DBGrid1 = addGrid(body(), QStringLiteral("DBGrid1"));
    DBGrid1->setQuery(RowsQuery.get());
    if (options) {
        DBGrid1->addColumn(QStringLiteral("Code"), QStringLiteral("ITEMCODE")).width(153);
        DBGrid1->addColumn(QStringLiteral("Button caption"), QStringLiteral("ITEMDESC")).width(350);
    } else {
        DBGrid1->addColumn(QStringLiteral("Code"), QStringLiteral("ITEMCODE")).width(120);
        DBGrid1->addColumn(QStringLiteral("Description"), QStringLiteral("ITEMDESC")).width(300);
        DBGrid1->addColumn(QStringLiteral("No. of items"), QStringLiteral("ITEMSTKD")).width(80);
    }
    watchRows();

    ComponentGroup = addGroup(QStringLiteral(" Component "), QStringLiteral("ComponentGroup"));
    QFormLayout *fields = addFields(boxOf(ComponentGroup));
    auto *codeRow = new QHBoxLayout;
    CodeEdit = addEdit(codeRow, {}, QStringLiteral("CodeEdit"));
    CodeEdit->setMaxLength(25);
    PickBtn = addButton(codeRow, QStringLiteral("..."), QStringLiteral("PickBtn"), [this] { PickBtnClick(); });
    fields->addRow(QStringLiteral("Code : "), codeRow);
    DescEdit = addEdit(fields, options ? QStringLiteral("Button caption") : QStringLiteral("Description :"),
                       QStringLiteral("DescEdit"));
    DescEdit->setMaxLength(options ? 40 : 200);
    if (!options)
        UnitsEdit = addNumberEdit(fields, QStringLiteral("Number of units :"), QStringLiteral("UnitsEdit"));
    PriceEdit = addNumberEdit(fields, options ? QStringLiteral("Price :") : QStringLiteral("Retail price:"),
                              QStringLiteral("PriceEdit"));
    // A combo keeps its special price in the same box, and so the same trade field, that a package
    // uses for the trade price.
    if (!options)
        TradeEdit = addNumberEdit(fields, kind == CompositeKind::Combo ? QStringLiteral("Combo price:") : QStringLiteral("Trade price:"),
                                  QStringLiteral("TradeEdit"));
    highlightOnFocus({CodeEdit, DescEdit, PriceEdit});
    // textChanged also fires when code sets the text, so a picked item and a row being shown are
    // looked up just like typing.
    connect(CodeEdit, &QLineEdit::textChanged, this, [this] { lookUp(); });
    // textEdited fires for the user's typing alone, so filling the boxes from a saved row does not
    // recompute that row's prices.
    if (UnitsEdit && kind == CompositeKind::Package)
        connect(UnitsEdit, &QLineEdit::textEdited, this, [this] { unitsChanged(); });

    auto *buttons = addRow();
    const QString addCaption = kind == CompositeKind::Package ? QStringLiteral("Add to package")
                               : kind == CompositeKind::Combo ? QStringLiteral("Add to combo")
                                                               : QStringLiteral("New button");
    AddBtn = addButton(buttons, addCaption, QStringLiteral("AddBtn"), [this] { AddBtnClick(); });
    EditBtn = addButton(buttons, QStringLiteral("Edit"), QStringLiteral("EditBtn"), [this] { EditBtnClick(); });
    SaveBtn = addButton(buttons, QStringLiteral("Save"), QStringLiteral("SaveBtn"), [this] { SaveBtnClick(); });
    CancelBtn = addButton(buttons, QStringLiteral("Cancel "), QStringLiteral("CancelBtn"), [this] { CancelBtnClick(); });
    DeleteBtn = addButton(buttons, QStringLiteral("Delete"), QStringLiteral("DeleteBtn"), [this] { DeleteBtnClick(); });
    ExitBtn = addButton(buttons, QStringLiteral("Exit"), QStringLiteral("ExitBtn"), [this] { close(); });
    buttons->addStretch();
    setMode(Mode::Browsing);
}

CompositeItemsForm::~CompositeItemsForm() = default;

// Makes the boxes follow the grid. The connection belongs to the query object, so it has to be
// made again whenever RowsQuery is replaced.
void CompositeItemsForm::watchRows()
{
    connect(RowsQuery.get(), &db::Query::afterScroll, this, [this] {
        // m_showing marks moves made by the code itself; without it showRow and readRows would set
        // off a second showRow from within.
        if (!m_showing && m_mode == Mode::Browsing)
            showRow(RowsQuery->position());
    });
}

// A box this kind of window does not have counts as 0.
double CompositeItemsForm::box(ui::NumberEdit *edit) const { return edit ? edit->value() : 0.0; }

// Settles connection, item and rows, in that order, since each step uses the one before. Later
// activations are passed over, so an edit under way is not overwritten.
void CompositeItemsForm::formActivate(bool first)
{
    if (!first)
        return;
    if (!context.database.isOpen())
        context.database = RowsQuery->database();
    if (!(context.database == RowsQuery->database())) {
        // The grid must let go of the old query before it is destroyed, and the new query needs
        // its own scroll connection.
        DBGrid1->setQuery(nullptr);
        RowsQuery = std::make_unique<db::Query>(context.database);
        DBGrid1->setQuery(RowsQuery.get());
        watchRows();
    }
    // The opener's item is kept when it matches sMatCode; otherwise it is read again by code. If
    // the code is not found, the context stays as it was.
    if (context.item.matCode != sMatCode || context.item.isEmpty()) {
        if (const auto item = findItemByCode(context.database, iCoyCode, sMatCode))
            context.item = readHubItem(context.database, item->recNo).value_or(HubItem{});
    }
    readRows();
    if (m_rows.isEmpty()) {
        bHasComponents = false;
        // A virtual call, so the options window also fetches its next button number here.
        startAdding();
    } else {
        bHasComponents = true;
        setMode(Mode::Browsing);
        showRow(0);
    }
    afterRowsChanged();
}

// Reads the rows twice, as m_rows for the boxes and as RowsQuery for the grid, then makes the row
// with record number current the current one. When no row has that number, as with the default 0,
// the first row is taken; with no rows m_current is -1.
void CompositeItemsForm::readRows(qint64 current)
{
    m_rows = compositeRows(context.database, iCoyCode, sMatCode, m_kind);
    QString sql = QStringLiteral("SELECT ROWID AS RECNO, ITEMCODE, ITEMDESC, ITEMSTKD FROM STKITEMS WHERE COYCODE = :iCoyCode "
                                 "AND STKCODE = :sMatCode AND ITEMCOY = :sPackage");
    // Packages and options both use ITEMCOY 'PACKAGE'. EDITION narrows packages to 'PACK' and
    // combos to 'COMBO'; the options query goes without that test.
    if (m_kind != CompositeKind::Options)
        sql += QStringLiteral(" AND EDITION = :sPack");
    // Opening and moving the query scrolls it, and the boxes must not follow until m_rows and
    // m_current agree with it.
    m_showing = true;
    RowsQuery->setSql(sql + QStringLiteral(" ORDER BY ROWID"));
    RowsQuery->clearBindings();
    RowsQuery->bind(QStringLiteral("iCoyCode"), iCoyCode);
    RowsQuery->bind(QStringLiteral("sMatCode"), sMatCode);
    RowsQuery->bind(QStringLiteral("sPackage"), m_kind == CompositeKind::Combo ? QStringLiteral("COMBO") : QStringLiteral("PACKAGE"));
    if (m_kind != CompositeKind::Options)
        RowsQuery->bind(QStringLiteral("sPack"), m_kind == CompositeKind::Combo ? QStringLiteral("COMBO") : QStringLiteral("PACK"));
    RowsQuery->open();
    int index = 0;
    for (int i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].recNo == current)
            index = i;
    m_current = m_rows.isEmpty() ? -1 : index;
    if (m_current >= 0)
        RowsQuery->moveTo(m_current);
    m_showing = false;
}

// Fills the boxes from a row and brings the grid to it. An index out of range leaves the boxes
// alone and sets m_current to -1, which Edit and Delete take as no row.
void CompositeItemsForm::showRow(int index)
{
    if (index < 0 || index >= m_rows.size()) {
        m_current = -1;
        return;
    }
    m_current = index;
    const ComponentRow &row = m_rows[index];
    m_showing = true;
    if (RowsQuery->position() != index)
        RowsQuery->moveTo(index);
    // Cleared before the code is set, so that lookUp runs for this row and leaves its item's
    // record number and unit prices ready for Edit and Delete.
    m_showing = false;
    CodeEdit->setText(row.itemCode);
    DescEdit->setText(row.itemDesc);
    if (UnitsEdit)
        UnitsEdit->setValue(row.units);
    PriceEdit->setValue(row.price);
    if (TradeEdit)
        TradeEdit->setValue(row.trade);
}

// The one place that switches the controls between modes. The code can be changed only while
// adding; an edit keeps the row's item.
void CompositeItemsForm::setMode(Mode mode)
{
    m_mode = mode;
    const bool browsing = mode == Mode::Browsing;
    ComponentGroup->setEnabled(!browsing);
    CodeEdit->setReadOnly(mode != Mode::Adding);
    PickBtn->setEnabled(mode == Mode::Adding);
    AddBtn->setEnabled(browsing);
    EditBtn->setEnabled(browsing);
    // Adding starts with Save closed; lookUp opens it once a usable item is found.
    SaveBtn->setEnabled(mode == Mode::Editing);
    CancelBtn->setEnabled(!browsing || m_kind != CompositeKind::Combo);
    DeleteBtn->setEnabled(browsing);
    ExitBtn->setEnabled(browsing);
    DBGrid1->setEnabled(browsing);
    showBoxLook(CodeEdit);
}

// Refuses to close during adding or editing, so unsaved input has to be saved or cancelled first.
bool CompositeItemsForm::formCanClose() { return m_mode == Mode::Browsing; }

void CompositeItemsForm::startAdding()
{
    setMode(Mode::Adding);
    m_showing = true;
    CodeEdit->clear();
    m_showing = false;
    DescEdit->clear();
    if (UnitsEdit)
        UnitsEdit->setText(QStringLiteral("1"));
    PriceEdit->setText(QStringLiteral("0.00"));
    if (TradeEdit)
        TradeEdit->setText(QStringLiteral("0.00"));
    // Forgets the previous item, so a save cannot carry its record number over to the new row.
    m_lookedUp = 0;
    CodeEdit->setFocus();
}

void CompositeItemsForm::AddBtnClick() { startAdding(); }

// Runs at each change of the code box and decides whether the code may be saved. m_lookedUp is set
// only when the item passes every test; a refused or unknown code leaves it 0.
void CompositeItemsForm::lookUp()
{
    if (m_showing)
        return;
    const QString code = CodeEdit->text().trimmed();
    if (code.isEmpty())
        return;
    const auto item = lookUpComponent(context.database, iCoyCode, code);
    m_lookedUp = 0;
    if (!item) {
        // The options window leaves Save as it is for an unknown code.
        if (m_kind != CompositeKind::Options)
            SaveBtn->setEnabled(false);
        return;
    }
    // The refusals speak to what is typed; while browsing the box only follows the row shown.
    const bool typing = m_mode != Mode::Browsing;
    if (code == sMatCode) {
        if (typing)
            ui::information(selfText(), selfBeeps());
        if (m_kind != CompositeKind::Options)
            SaveBtn->setEnabled(false);
        return;
    }
    if (m_kind == CompositeKind::Combo && item->subGroup == QLatin1String("PACKAGE")) {
        if (typing)
            ui::information(QStringLiteral("This item is already part of a package or options selection."), 2);
        SaveBtn->setEnabled(false);
        return;
    }
    m_lookedUp = item->recNo;
    // A combo item is accepted as a component, but the boxes and the unit prices stay as they are.
    const bool comboItem = m_kind == CompositeKind::Combo && item->subGroup == QLatin1String("COMBO");
    if (!comboItem) {
        // The unit prices are kept in every mode because unitsChanged multiplies them; the boxes
        // are filled only while adding, so an edited row keeps its own prices.
        dMatPrice = item->price;
        dTradeprice = item->cost;
        if (m_mode == Mode::Adding) {
            DescEdit->setText(item->desc);
            PriceEdit->setValue(item->price);
            if (TradeEdit)
                TradeEdit->setValue(item->cost);
        }
    }
    SaveBtn->setEnabled(m_mode != Mode::Browsing);
}

// Prices the whole component from one unit: with dMatPrice 2.50 and dTradeprice 1.20, typing 3
// gives 7.50 and 3.60. An empty or zero count leaves the prices alone. Connected for packages
// only, where both boxes exist.
void CompositeItemsForm::unitsChanged()
{
    if (m_mode == Mode::Browsing || UnitsEdit->text().isEmpty() || UnitsEdit->value() == 0)
        return;
    PriceEdit->setValue(UnitsEdit->value() * dMatPrice);
    TradeEdit->setValue(UnitsEdit->value() * dTradeprice);
}

void CompositeItemsForm::EditBtnClick()
{
    if (m_rows.isEmpty() || m_current < 0) {
        ui::information(noRowsText());
        return;
    }
    setMode(Mode::Editing);
    // The values before the edit, taken before the user can change them; SaveBtnClick passes them
    // along with the new ones.
    dOldPrice = box(PriceEdit);
    dOldUnits = box(UnitsEdit);
    dOldTradePrice = box(TradeEdit);
}

void CompositeItemsForm::SaveBtnClick()
{
    // checkSave belongs to the subclass and has already told the user why when it returns false.
    if (m_mode == Mode::Browsing || !checkSave())
        return;
    ComponentSave save;
    save.adding = m_mode == Mode::Adding;
    // Only an edit names an existing row; while adding, m_current may still point at the row shown
    // before.
    if (!save.adding && m_current >= 0)
        save.rowRecNo = m_rows[m_current].recNo;
    save.soldBefore = m_current >= 0 ? m_rows[m_current].sold : 0;
    save.itemCode = CodeEdit->text();
    save.itemDesc = DescEdit->text();
    save.units = box(UnitsEdit);
    save.price = box(PriceEdit);
    save.trade = box(TradeEdit);
    save.oldUnits = dOldUnits;
    save.oldPrice = dOldPrice;
    save.oldTrade = dOldTradePrice;
    save.componentRecNo = m_lookedUp;
    if (auto *options = qobject_cast<TOptionItemsForm *>(this))
        save.optionButton = options->iID;
    const data::Outcome out = saveComponent(context.database, iCoyCode, context.item, m_kind, save);
    // After a refusal or failure the mode and the boxes stay, so the user can correct the input
    // and save again.
    if (!stock::told(out))
        return;
    bHasComponents = true;
    bModified = true;
    // Browsing must come first: the lookup set off by showRow then stays silent and fills nothing
    // in.
    setMode(Mode::Browsing);
    readRows(out.recNo);
    showRow(m_current);
    afterRowsChanged();
}

void CompositeItemsForm::CancelBtnClick()
{
    // Back to browsing before the row is shown, for the same reason as in Save. On an item without
    // rows this is also the way out, since the window cannot close while adding.
    setMode(Mode::Browsing);
    showRow(m_current);
}

void CompositeItemsForm::DeleteBtnClick()
{
    if (m_mode != Mode::Browsing || m_current < 0 || m_current >= m_rows.size())
        return;
    ComponentRow shown = m_rows[m_current];
    shown.price = box(PriceEdit);
    shown.trade = box(TradeEdit);
    bool lastGone = false;
    const data::Outcome out = deleteComponent(context.database, iCoyCode, context.item, m_kind, shown, m_lookedUp, &lastGone);
    if (!out) {
        ui::error(out.text());
        return;
    }
    readRows();
    if (!m_rows.isEmpty()) {
        showRow(qMin(m_current, int(m_rows.size()) - 1));
    } else {
        m_current = -1;
        // For options the flag is settled when the window closes.
        if (m_kind != CompositeKind::Options)
            bHasComponents = false;
    }
    afterRowsChanged();
}

void CompositeItemsForm::PickBtnClick()
{
    const PickedItem picked = pickStockItem(this, iCoyCode, true);
    // Setting the text sets off lookUp, so a picked code passes the same tests as a typed one.
    if (picked.bSelected)
        CodeEdit->setText(picked.CodeHolder);
}

}  // namespace stock

// ---- packages

TPackageItemsForm::TPackageItemsForm(QWidget *parent) : stock::CompositeItemsForm(parent, stock::CompositeKind::Package)
{
    setWindowTitle(QStringLiteral("Package items"));
    resize(640, 460);
}

bool TPackageItemsForm::checkSave()
{
    if (UnitsEdit->text().trimmed().isEmpty() || UnitsEdit->value() == 0) {
        ui::information(QStringLiteral("Please make sure there is at least one unit for this item."));
        return false;
    }
    // A price of 0 is accepted; only an empty box is refused.
    if (PriceEdit->text().trimmed().isEmpty()) {
        ui::information(QStringLiteral("Please enter at least a zero for the sale price."));
        return false;
    }
    return true;
}

// ---- combos

TComboItemsForm::TComboItemsForm(QWidget *parent) : stock::CompositeItemsForm(parent, stock::CompositeKind::Combo)
{
    setWindowTitle(QStringLiteral("Combo deal items"));
    resize(640, 460);
}

bool TComboItemsForm::checkSave()
{
    if (UnitsEdit->text().trimmed().isEmpty() || UnitsEdit->value() == 0) {
        ui::information(QStringLiteral("Please make sure there is at least one unit for this item."), 2);
        return false;
    }
    if (TradeEdit->text().trimmed().isEmpty()) {
        ui::information(QStringLiteral("Please enter a combo (special) price."), 2);
        return false;
    }
    // Unlike a package's sale price, the combo price may not be zero.
    if (TradeEdit->value() == 0) {
        ui::information(QStringLiteral("Please enter a nonzero value into the Combo price field."), 2);
        return false;
    }
    return true;
}

// ---- options

TOptionItemsForm::TOptionItemsForm(QWidget *parent) : stock::CompositeItemsForm(parent, stock::CompositeKind::Options)
{
    setWindowTitle(QStringLiteral("Option buttons"));
    resize(760, 560);
    PreviewPanel = new QWidget(this);
    PreviewPanel->setObjectName(QStringLiteral("PreviewPanel"));
    // Room for six columns and four rows of buttons: 734 by 211 pixels.
    PreviewPanel->setMinimumSize(6 * 122 + 2, 4 * 52 + 3);
    body()->insertWidget(body()->count() - 1, PreviewPanel);
}

TOptionItemsForm::~TOptionItemsForm() = default;

void TOptionItemsForm::startAdding()
{
    CompositeItemsForm::startAdding();
    // Fetched after the base has cleared the boxes; SaveBtnClick hands it over as the row's button
    // number.
    iID = stock::nextOptionButton(context.database, iCoyCode, sMatCode);
}

bool TOptionItemsForm::checkSave()
{
    if (CodeEdit->text().trimmed().isEmpty()) {
        ui::information(QStringLiteral("Please make sure a code/PLU has been selected."));
        return false;
    }
    return true;
}

void TOptionItemsForm::afterRowsChanged() { refreshButtons(); }

// Rebuilds the preview from freshly read rows, one button to a row. The old buttons are deleted
// and the list emptied together, so previewButtons() never holds a dead pointer.
void TOptionItemsForm::refreshButtons()
{
    for (QPushButton *b : m_buttons)
        delete b;
    m_buttons.clear();
    const QList<stock::ComponentRow> rows = stock::compositeRows(context.database, iCoyCode, sMatCode, stock::CompositeKind::Options);
    static const int tops[] = {3, 55, 107, 159};
    for (int i = 0; i < rows.size(); ++i) {
        auto *button = new QPushButton(rows[i].itemDesc, PreviewPanel);
        // The row's sold value names and tags the button, so a button can be traced to its row
        // whatever its place.
        button->setObjectName(QStringLiteral("OptionBtn") + QString::number(rows[i].sold));
        button->setProperty("tag", rows[i].sold);
        QFont font = button->font();
        font.setPointSize(10);
        button->setFont(font);
        button->setStyleSheet(QStringLiteral("background-color: %1; border: 2px outset green;").arg(ui::colours::moneyGreen().name()));
        // Six to a row; rows past the fourth go on down at the same spacing.
        const int row = i / 6;
        // For i = 8 the row is 1 and the column 2, giving left 246 and top 55; i = 24 starts a
        // fifth row at top 211.
        const int top = row < 4 ? tops[row] : 3 + 52 * row;
        button->setGeometry(2 + 122 * (i % 6), top, 120, 50);
        button->show();
        m_buttons.push_back(button);
    }
    // Rounds up to whole rows, never below four: 24 options need 211 pixels, 25 need 263.
    PreviewPanel->setMinimumHeight(qMax(4, int(rows.size() + 5) / 6) * 52 + 3);
}

// Once the base allows closing, settleOptions gives the final bHasComponents, replacing what Save
// or the activation left there. The opener should read it only after the window has closed.
bool TOptionItemsForm::formCanClose()
{
    if (!CompositeItemsForm::formCanClose())
        return false;
    bHasComponents = stock::settleOptions(context.database, iCoyCode, context.item);
    for (QPushButton *b : m_buttons)
        delete b;
    m_buttons.clear();
    return true;
}
