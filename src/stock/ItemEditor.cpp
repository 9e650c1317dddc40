/*
 * Runs the window that adds a stock item, edits one, or views its picture. The constructor builds
 * the tabs and connects the signals; formShow() then reads the context, fills the boxes and hides
 * what the mode does not use, so the context must be set first. m_item holds the loaded record
 * that the picture, prompt and package steps work from, while m_showing silences change handlers
 * during filling. entry() gathers the boxes for SaveBtnClick(), which closes the form on success.
 * Picture and extras prompt changes are written at once, apart from that save.
 */
#include "ItemEditor.h"

#include "ExtrasPrompt.h"
#include "ItemFiles.h"
#include "ItemPickers.h"
#include "ItemPicture.h"
#include "StockGroupPicker.h"
#include "StockLinePicker.h"
#include "StockLineRecords.h"

#include "company/GetImageFile.h"
#include "creditors/CreditorRecords.h"
#include "creditors/SupplierView.h"

#include "data/CompanyName.h"
#include "data/StockKeys.h"

#include "platform/ui/Colours.h"
#include "platform/ui/Edits.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QPixmap>

namespace {

const QString kAmountMask = QStringLiteral("0.00");

// A row of an entry box with the controls beside it, as one field of a form.
QWidget *besideRow(std::initializer_list<QWidget *> widgets)
{
    // The row widget starts without a parent; adding it to a form layout gives it one, and adding
    // the controls to its own layout makes them its children. The form therefore sees this
    // container as the field, not the edit box inside it, which is why setRowVisible() has to
    // search deeper.
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget *w : widgets)
        layout->addWidget(w);
    layout->addStretch();
    return row;
}

QString plainNumber(double value) { return ui::numberText(value); }

}  // namespace

// The position in this list is the button position in PosRadio, so the two must keep the same
// order: "KITCH" at 1 belongs to "Kitchen item", "NO" at 4 to "Do not print on order". showItem()
// turns a code into a position and entry() turns it back.
QStringList TStockMainForm::posCodes()
{
    return {QStringLiteral("SC"), QStringLiteral("KITCH"), QString(), QStringLiteral("HX"), QStringLiteral("NO")};
}

// Reads nothing from the context, because the mode is applied later by formShow(). Creation order
// matters in places: the tab order fixes the page numbers and the form layouts go into
// m_fieldLayouts in a set order.
TStockMainForm::TStockMainForm(QWidget *parent) : ui::Form(parent)
{
    setWindowTitle(QStringLiteral("Stock item"));
    setBackground(ui::colours::wheat());
    resize(860, 480);

    // Pages are numbered in the order they are added: details 0, sales 1, restocking 2, picture 3.
    // formShow() and SaveBtnClick() use these numbers directly, so a page inserted here shifts
    // them.
    PageControl1 = addTabs(body(), QStringLiteral("PageControl1"));
    DetailsTab = addPage(PageControl1, QStringLiteral("Stock item details"), QStringLiteral("DetailsTab"));
    SalesTab = addPage(PageControl1, QStringLiteral("Item sales details"), QStringLiteral("SalesTab"));
    RestockTab = addPage(PageControl1, QStringLiteral("Item restocking"), QStringLiteral("RestockTab"));
    PictureTab = addPage(PageControl1, QStringLiteral("Item picture"), QStringLiteral("PictureTab"));

    // ---- "Stock item details"
    auto *columns = addRow(boxOf(DetailsTab));
    QFormLayout *left = addFields(columns);
    QFormLayout *right = addFields(columns);
    // formShow() takes the left column as entry 0 when it changes captions, so it must stay first.
    // The restocking layout is not put in this list, so setRowVisible() could hide a box there but
    // not its caption.
    m_fieldLayouts = {left, right};

    MatCodeEdit = new QLineEdit;
    MatCodeEdit->setObjectName(QStringLiteral("MatCodeEdit"));
    MatCodeEdit->setMaxLength(25);
    CopyBarBtn = new QPushButton(QStringLiteral("<"));
    CopyBarBtn->setObjectName(QStringLiteral("CopyBarBtn"));
    CopyBarBtn->setFixedWidth(32);
    CopyBarBtn->setToolTip(QStringLiteral("Make Code/PLU the same as the bar code"));
    left->addRow(QStringLiteral("Code/PLU :"), besideRow({MatCodeEdit, CopyBarBtn}));
    DescEdit = addEdit(left, QStringLiteral("Description :"), QStringLiteral("DescEdit"));
    DescEdit->setMaxLength(245);
    DescEdit->setMinimumWidth(300);
    // Kept so that formShow() can change the caption to "Title :". This lookup works because
    // DescEdit is itself the field of its row; a box inside besideRow() would give no label.
    DescLabel = qobject_cast<QLabel *>(left->labelForField(DescEdit));

    SuppEdit = new QLineEdit;
    SuppEdit->setObjectName(QStringLiteral("SuppEdit"));
    SuppEdit->setMaxLength(25);
    SuppBtn = new QPushButton(QStringLiteral("..."));
    SuppBtn->setObjectName(QStringLiteral("SuppBtn"));
    SuppBtn->setFixedWidth(32);
    SuppBtn->setToolTip(QStringLiteral("Select a supplier"));
    SuppNameLabel = new QLabel;
    SuppNameLabel->setObjectName(QStringLiteral("SuppNameLabel"));
    // Reserves room for the longest fixed message, plus 6 pixels, so the row does not change width
    // when the supplier is not found. The line and group labels below do the same.
    SuppNameLabel->setMinimumWidth(SuppNameLabel->fontMetrics().horizontalAdvance(stock::supplierNotFoundText()) + 6);
    left->addRow(QStringLiteral("Supplier :"), besideRow({SuppEdit, SuppBtn, SuppNameLabel}));
    BusCodeEdit = addEdit(left, QStringLiteral("Supplier's stock code :"), QStringLiteral("BusCodeEdit"));
    BusCodeEdit->setMaxLength(10);

    BarCodeEdit = new QLineEdit;
    BarCodeEdit->setObjectName(QStringLiteral("BarCodeEdit"));
    BarCodeEdit->setMaxLength(25);
    CheckDigitBtn = new QPushButton(QStringLiteral("Barcode check digit"));
    CheckDigitBtn->setObjectName(QStringLiteral("CheckDigitBtn"));
    CheckDigitBtn->setToolTip(QStringLiteral("Generate the EAN13/ISBN/UPC check digit for barcode labels"));
    // Stays hidden until the bar code has exactly 12 characters, the length of an EAN-13 code
    // before its check digit.
    CheckDigitBtn->setVisible(false);
    left->addRow(QStringLiteral("Bar Code :"), besideRow({BarCodeEdit, CheckDigitBtn}));

    LineEdit = new QLineEdit;
    LineEdit->setObjectName(QStringLiteral("LineEdit"));
    LineEdit->setMaxLength(20);
    LineBtn = new QPushButton(QStringLiteral("..."));
    LineBtn->setObjectName(QStringLiteral("LineBtn"));
    LineBtn->setFixedWidth(32);
    LineBtn->setToolTip(QStringLiteral("Select a stock line"));
    LineDescLabel = new QLabel;
    LineDescLabel->setObjectName(QStringLiteral("LineDescLabel"));
    LineDescLabel->setMinimumWidth(LineDescLabel->fontMetrics().horizontalAdvance(QStringLiteral("Could not find this stock line.")) + 6);
    // Created by hand and kept in a member, since the row's field is the besideRow() container and
    // labelForField(LineEdit) would find nothing. showItem() changes its text for lay-by items;
    // PublisherLabel is kept for the same reason.
    LineLabel = new QLabel(QStringLiteral("Line :"));
    LineLabel->setObjectName(QStringLiteral("LineLabel"));
    left->addRow(LineLabel, besideRow({LineEdit, LineBtn, LineDescLabel}));
    GroupEdit = new QLineEdit;
    GroupEdit->setObjectName(QStringLiteral("GroupEdit"));
    GroupEdit->setMaxLength(20);
    GroupBtn = new QPushButton(QStringLiteral("..."));
    GroupBtn->setObjectName(QStringLiteral("GroupBtn"));
    GroupBtn->setFixedWidth(32);
    GroupBtn->setToolTip(QStringLiteral("Select a stock group"));
    GroupDescLabel = new QLabel;
    GroupDescLabel->setObjectName(QStringLiteral("GroupDescLabel"));
    GroupDescLabel->setMinimumWidth(GroupDescLabel->fontMetrics().horizontalAdvance(QStringLiteral("Could not find this stock group.")) + 6);
    left->addRow(QStringLiteral("Group :"), besideRow({GroupEdit, GroupBtn, GroupDescLabel}));

    UnitsEdit = addEdit(left, QStringLiteral("Unit :"), QStringLiteral("UnitsEdit"));
    UnitsEdit->setMaxLength(10);
    SrchNameEdit = new QLineEdit;
    SrchNameEdit->setObjectName(QStringLiteral("SrchNameEdit"));
    SrchNameEdit->setMaxLength(30);
    SrchNameBtn = new QPushButton(QStringLiteral("..."));
    SrchNameBtn->setObjectName(QStringLiteral("SrchNameBtn"));
    SrchNameBtn->setFixedWidth(32);
    SrchNameBtn->setToolTip(QStringLiteral("Copy the alternate search code of another item"));
    left->addRow(QStringLiteral("Alternate search code :"), besideRow({SrchNameEdit, SrchNameBtn}));
    AuthorEdit = addEdit(left, QStringLiteral("Author :"), QStringLiteral("AuthorEdit"));
    AuthorEdit->setMaxLength(100);
    PublisherCombo = new QComboBox;
    PublisherCombo->setObjectName(QStringLiteral("PublisherCombo"));
    // This has to come before lineEdit() is used below, because a combo box has no line edit until
    // it is editable.
    PublisherCombo->setEditable(true);
    // Pressing Enter on a new name does not add it to the drop-down; a new name reaches the
    // publishers' list through addPublisher() after a successful save.
    PublisherCombo->setInsertPolicy(QComboBox::NoInsert);
    PublisherCombo->setMinimumWidth(260);
    PublisherCombo->lineEdit()->setMaxLength(200);
    PublisherBtn = new QPushButton(QStringLiteral("..."));
    PublisherBtn->setObjectName(QStringLiteral("PublisherBtn"));
    PublisherBtn->setFixedWidth(32);
    PublisherBtn->setToolTip(QStringLiteral("Take the name of a supplier"));
    PublisherLabel = new QLabel(QStringLiteral("Publisher :"));
    PublisherLabel->setObjectName(QStringLiteral("PublisherLabel"));
    left->addRow(PublisherLabel, besideRow({PublisherCombo, PublisherBtn}));
    EditionEdit = addEdit(left, QStringLiteral("Edition : "), QStringLiteral("EditionEdit"));
    EditionEdit->setMaxLength(10);

    InStockEdit = addNumberEdit(right, QStringLiteral("In stock :"), QStringLiteral("InStockEdit"));
    NewStockEdit = addNumberEdit(right, QStringLiteral("New stock :"), QStringLiteral("NewStockEdit"));
    OnOrderEdit = addNumberEdit(right, QStringLiteral("On Order :"), QStringLiteral("OnOrderEdit"));
    TradeEdit = addNumberEdit(right, QStringLiteral("Trade : "), QStringLiteral("TradeEdit"));
    RetailEdit = addNumberEdit(right, QStringLiteral("Retail :"), QStringLiteral("RetailEdit"));
    BuyEdit = addNumberEdit(right, QStringLiteral("Buy Price :"), QStringLiteral("BuyEdit"));
    DistEdit = addNumberEdit(right, QStringLiteral("Distributor price :"), QStringLiteral("DistEdit"));
    // The amount limits go on the four prices; the in-stock, new stock and on-order quantities
    // above are left without them.
    for (ui::NumberEdit *e : {TradeEdit, RetailEdit, BuyEdit, DistEdit})
        e->limitToAmounts();
    DiscontinuedCheck = addCheck(right, QStringLiteral("Has been discontinued."), QStringLiteral("DiscontinuedCheck"));
    PackageCheck = addCheck(right, QStringLiteral("Is a package"), QStringLiteral("PackageCheck"));
    NonStockCheck = addCheck(right, QStringLiteral("Non-stock item"), QStringLiteral("NonStockCheck"));
    NoPackUpdateCheck = addCheck(right, QStringLiteral("Do not update package price"), QStringLiteral("NoPackUpdateCheck"));

    // ---- "Item sales details"
    auto *salesColumns = addRow(boxOf(SalesTab));
    QFormLayout *sales = addFields(salesColumns);
    QFormLayout *flags = addFields(salesColumns);
    m_fieldLayouts << sales << flags;
    SpecialCheck = addCheck(sales, QStringLiteral("On special"), QStringLiteral("SpecialCheck"));
    SpecialStartPicker = addDateEdit(sales, QStringLiteral("Special starts"), QStringLiteral("SpecialStartPicker"));
    SpecialEndPicker = addDateEdit(sales, QStringLiteral("Finishes :"), QStringLiteral("SpecialEndPicker"));
    PercentOffEdit = addNumberEdit(sales, QStringLiteral("Percent decrease:"), QStringLiteral("PercentOffEdit"));
    DollarOffEdit = addNumberEdit(sales, QStringLiteral("Dollar decrease :"), QStringLiteral("DollarOffEdit"));
    ExpiresPicker = addDateEdit(sales, QStringLiteral("Expires by :"), QStringLiteral("ExpiresPicker"));
    DiscLimitEdit = addNumberEdit(sales, QStringLiteral("Discount limit (0 is none):"), QStringLiteral("DiscLimitEdit"));
    DollarOffEdit->limitToAmounts();
    DiscLimitEdit->limitToAmounts();
    ExtrasCheck = addCheck(flags, QStringLiteral("Extras prompt"), QStringLiteral("ExtrasCheck"));
    WarnDiscCheck = addCheck(flags, QStringLiteral("Warn on discount."), QStringLiteral("WarnDiscCheck"));
    OptPricesCheck = addCheck(flags, QStringLiteral("Turn on optional prices display"), QStringLiteral("OptPricesCheck"));
    NoLoyaltyCheck = addCheck(flags, QStringLiteral("Do not apply loyalty points to this item"),
                              QStringLiteral("NoLoyaltyCheck"));
    // The captions follow the order of posCodes(); moving one without the other would save the
    // wrong code for the chosen button.
    PosRadio = addRadioGroup(flags, QStringLiteral("  POS response"), QStringLiteral("PosRadio"),
                             {QStringLiteral("Weigh item"), QStringLiteral("Kitchen item"), QStringLiteral("Normal"),
                              QStringLiteral("Print to receipt printer"), QStringLiteral("Do not print on order")});
    boxOf(SalesTab)->addStretch();

    // ---- "Item restocking"
    QFormLayout *restock = addFields(boxOf(RestockTab));
    MinLevelEdit = addNumberEdit(restock, QStringLiteral("Minimum stock level :"), QStringLiteral("MinLevelEdit"));
    MaxOrderEdit = addNumberEdit(restock, QStringLiteral("Maximum order level :"), QStringLiteral("MaxOrderEdit"));
    AutoLoadCheck = addCheck(restock, QStringLiteral("Generate replenishment orders"), QStringLiteral("AutoLoadCheck"));
    boxOf(RestockTab)->addStretch();

    // ---- "Item picture"
    Image1 = new QLabel;
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ImageArea = add(boxOf(PictureTab), {}, QStringLiteral("ImageArea"), new QScrollArea);
    // The scroll area takes ownership of the label. With resizing off, the label keeps the size
    // showPicture() gives it, so a picture larger than the area can be scrolled rather than
    // squeezed.
    ImageArea->setWidget(Image1);
    ImageArea->setWidgetResizable(false);
    auto *pictureButtons = addRow(boxOf(PictureTab));
    LoadPicBtn = addButton(pictureButtons, QStringLiteral("Load"), QStringLiteral("LoadPicBtn"), [this] { LoadPicBtnClick(); });
    ClearPicBtn = addButton(pictureButtons, QStringLiteral("Clear"), QStringLiteral("ClearPicBtn"),
                            [this] { ClearPicBtnClick(); });
    pictureButtons->addStretch();

    // ---- buttons
    auto *buttons = addRow();
    ClearBtn = addButton(buttons, QStringLiteral("Clear fields"), QStringLiteral("ClearBtn"), [this] { ClearBtnClick(); });
    buttons->addStretch();
    SaveBtn = addButton(buttons, QStringLiteral("Save"), QStringLiteral("SaveBtn"), [this] { SaveBtnClick(); });
    // Close and Cancel do the same thing; formShow() shows Cancel when viewing and Close
    // otherwise, so one of them is on screen at a time.
    CloseBtn = addButton(buttons, QStringLiteral("Close"), QStringLiteral("CloseBtn"), [this] { close(); });
    CancelBtn = addButton(buttons, QStringLiteral("Cancel"), QStringLiteral("CancelBtn"), [this] { close(); });

    highlightOnFocus({MatCodeEdit, DescEdit, SuppEdit, BusCodeEdit, BarCodeEdit, LineEdit, GroupEdit, UnitsEdit,
                      SrchNameEdit, AuthorEdit, EditionEdit, InStockEdit, NewStockEdit, OnOrderEdit, TradeEdit,
                      RetailEdit, BuyEdit, DistEdit, SpecialStartPicker, SpecialEndPicker, PercentOffEdit,
                      DollarOffEdit, ExpiresPicker, DiscLimitEdit, MinLevelEdit, MaxOrderEdit});

    // The choice of signal matters. editingFinished waits until the box is left or Enter is
    // pressed, so a half-typed code is not judged. textEdited reports typing but not setText().
    // textChanged reports both, which lets the pickers simply set a code and have its description
    // follow.
    connect(MatCodeEdit, &QLineEdit::editingFinished, this, [this] { codeLeft(); });
    connect(BarCodeEdit, &QLineEdit::textEdited, this, [this] { barCodeChanged(); });
    connect(SuppEdit, &QLineEdit::textChanged, this, [this] { supplierChanged(); });
    connect(LineEdit, &QLineEdit::textChanged, this, [this] { lineChanged(); });
    connect(GroupEdit, &QLineEdit::textChanged, this, [this] { groupChanged(); });
    connect(PublisherCombo, &QComboBox::currentTextChanged, this, [this] { publisherEdited(); });
    // clicked comes from the user and not from setChecked(), so filling the boxes in showItem()
    // neither resets the special dates nor opens the extras prompt.
    connect(SpecialCheck, &QCheckBox::clicked, this, [this](bool ticked) { SpecialClick(ticked); });
    connect(ExtrasCheck, &QCheckBox::clicked, this, [this](bool ticked) { ExtrasClick(ticked); });
    connect(CopyBarBtn, &QPushButton::clicked, this, [this] { CopyBarBtnClick(); });
    connect(CheckDigitBtn, &QPushButton::clicked, this, [this] { CheckDigitBtnClick(); });
    connect(SuppBtn, &QPushButton::clicked, this, [this] { SuppBtnClick(); });
    connect(LineBtn, &QPushButton::clicked, this, [this] { LineBtnClick(); });
    connect(GroupBtn, &QPushButton::clicked, this, [this] { GroupBtnClick(); });
    connect(SrchNameBtn, &QPushButton::clicked, this, [this] { SrchNameBtnClick(); });
    connect(PublisherBtn, &QPushButton::clicked, this, [this] { PublisherBtnClick(); });
}

// Shows or hides a field together with its caption and the controls beside it. It first looks for
// the field as a row of its own, then for a row whose container holds it. PublisherCombo, for
// example, sits inside a besideRow() widget, so the second search finds it and its label and
// button go with it.
void TStockMainForm::setRowVisible(QWidget *field, bool visible)
{
    for (QFormLayout *form : std::as_const(m_fieldLayouts)) {
        if (form->indexOf(field) >= 0) {
            form->setRowVisible(field, visible);
            return;
        }
        // A field that stands in a row with the controls beside it.
        for (int row = 0; row < form->rowCount(); ++row) {
            QLayoutItem *item = form->itemAt(row, QFormLayout::FieldRole);
            // A row may have no field item, or one that holds a layout instead of a widget, so
            // both are tested before the ancestor check.
            if (item && item->widget() && item->widget()->isAncestorOf(field)) {
                form->setRowVisible(row, visible);
                return;
            }
        }
    }
    // Reached when no listed layout holds the field; then the widget alone is changed and a
    // caption would stay as it was.
    field->setVisible(visible);
}

// ---- opening

void TStockMainForm::formShow()
{
    // Clears what an earlier showing may have left: the saved flag the caller can read, the
    // package found and the mark that the publisher was changed. Setting the mode's visibility
    // comes next, then either the add defaults or the load of the item.
    bUpDated = false;
    m_package.reset();
    m_publisherChanged = false;
    PageControl1->setCurrentIndex(0);
    NoPackUpdateCheck->setChecked(false);
    setRowVisible(NoPackUpdateCheck, false);

    // The clothing shop's captions.
    if (context.clothing && !context.bookShop) {
        auto *left = m_fieldLayouts.at(0);
        if (auto *label = qobject_cast<QLabel *>(left->labelForField(AuthorEdit)))
            label->setText(QStringLiteral("Style :"));
        PublisherLabel->setText(QStringLiteral("Distributor :"));
        if (auto *label = qobject_cast<QLabel *>(left->labelForField(EditionEdit)))
            label->setText(QStringLiteral("Colour"));
    }
    for (QWidget *w : std::initializer_list<QWidget *>{AuthorEdit, PublisherCombo, EditionEdit})
        setRowVisible(w, bookOrClothing());

    if (context.bookShop) {
        // Filling the list changes the combo's text and would otherwise reach publisherEdited(),
        // marking an untouched publisher as changed.
        m_showing = true;
        PublisherCombo->clear();
        PublisherCombo->addItems(stock::readPublishers(context.dataFolder()));
        // Adding entries to an emptied combo selects the first one, so the selection is taken away
        // again; without this the first publisher would appear as this item's own.
        PublisherCombo->setCurrentIndex(-1);
        PublisherCombo->setEditText(QString());
        m_showing = false;
    }

    CancelBtn->setVisible(viewing());
    CloseBtn->setVisible(!viewing());
    SaveBtn->setVisible(!viewing());
    ClearBtn->setVisible(adding());
    ClearBtn->setEnabled(adding());

    if (adding()) {
        setAddDefaults();
        // A new item has no record yet to attach a picture to, so the picture page (3) is closed
        // and its controls hidden.
        PageControl1->setTabEnabled(3, false);
        for (QWidget *w : std::initializer_list<QWidget *>{ImageArea, LoadPicBtn, ClearPicBtn})
            w->setVisible(false);
        MatCodeEdit->setFocus();
        return;
    }

    db::Error error;
    // An empty result with an error set means the read failed; without one the record has gone.
    // Either way Save is disabled and m_item stays empty, which the prompt and picture methods
    // test before doing anything.
    m_item = stock::readStockItem(database(), context.itemRecNo, &error);
    if (!m_item) {
        ui::error(error.isSet() ? error.cause() : QStringLiteral("The stock item is no longer on file."));
        SaveBtn->setEnabled(false);
        return;
    }
    showItem(*m_item);
    if (viewing()) {
        if (context.bookShop)
            DescLabel->setText(QStringLiteral("Title :"));
        // Viewing leaves just the picture page open, so the other three are disabled and page 3 is
        // brought to the front.
        PageControl1->setTabEnabled(0, false);
        PageControl1->setTabEnabled(1, false);
        PageControl1->setTabEnabled(2, false);
        PageControl1->setCurrentIndex(3);
    } else {
        // The row is for users whose iAccess is 1. For others the box is hidden but still holds
        // "00", and entry() sends that text along with the rest.
        setRowVisible(NewStockEdit, context.iAccess == 1);
        NewStockEdit->setText(QStringLiteral("00"));
        // The code is fixed once the item exists, because its package, extras prompt and picture
        // are looked up by m_item->matCode. The bar code copy button is disabled with it, since it
        // writes into the same box.
        MatCodeEdit->setEnabled(false);
        InStockEdit->setEnabled(false);
        CopyBarBtn->setEnabled(false);
        PackageCheck->setEnabled(true);
        if (context.packageMode) {
            // Looked up with the stored retail price, before the user can change it. The result is
            // kept for SaveBtnClick(), and the check box that holds back the package update
            // appears only when a package was found.
            m_package = stock::findPackageOf(database(), context.iCoyCode, m_item->matCode, m_item->retailPrice);
            setRowVisible(NoPackUpdateCheck, m_package.has_value());
        }
        DescEdit->setFocus();
    }
    showPicture(false);
    // An item with an extras prompt shows its text for editing as it opens.
    if (editing() && m_item->hasItems)
        openExtrasPrompt();
}

// Puts the boxes into the state of a new item, both when the form opens for adding and when "Clear
// fields" is pressed. The change handlers are silenced meanwhile, so no lookup runs for boxes
// being emptied; the description labels those handlers would clear are therefore cleared by hand
// at the end.
void TStockMainForm::setAddDefaults()
{
    m_showing = true;
    for (QLineEdit *box : {MatCodeEdit, DescEdit, SuppEdit, BusCodeEdit, BarCodeEdit, LineEdit, GroupEdit, UnitsEdit,
                           SrchNameEdit, AuthorEdit, EditionEdit})
        box->clear();
    PublisherCombo->setEditText(QString());
    InStockEdit->setText(QStringLiteral("00"));
    for (ui::NumberEdit *e : {OnOrderEdit, TradeEdit, RetailEdit, BuyEdit, DistEdit, PercentOffEdit, DollarOffEdit,
                              MinLevelEdit, MaxOrderEdit})
        e->setValue(0.0);
    DiscLimitEdit->setValue(0.0);
    for (QCheckBox *c : {DiscontinuedCheck, PackageCheck, NonStockCheck, NoPackUpdateCheck, SpecialCheck, ExtrasCheck,
                         WarnDiscCheck, OptPricesCheck, NoLoyaltyCheck, AutoLoadCheck})
        c->setChecked(false);
    PackageCheck->setEnabled(true);
    setRowVisible(PackageCheck, true);
    setRowVisible(NewStockEdit, false);
    setRowVisible(DiscLimitEdit, false);
    const QDate today = QDate::currentDate();
    ExpiresPicker->setDate(today);
    SpecialStartPicker->setDate(today);
    // Only a starting value behind hidden rows: opened on 1 June it holds 11 June, but ticking "On
    // special" has SpecialClick() replace both dates.
    SpecialEndPicker->setDate(today.addDays(10));
    showSpecialFields(false);
    PosRadio->setItemIndex(4);  // "Do not print on order"
    CheckDigitBtn->setVisible(false);
    SuppNameLabel->clear();
    LineDescLabel->clear();
    GroupDescLabel->clear();
    m_showing = false;
}

// Copies a stored item into the boxes. The handlers stay silent until the boxes are filled, so no
// lookup runs against a half-filled form; the descriptions are then fetched once at the end.
void TStockMainForm::showItem(const stock::StockItem &item)
{
    m_showing = true;
    MatCodeEdit->setText(item.matCode);
    DescEdit->setText(item.desc);
    SuppEdit->setText(item.suppCode);
    BusCodeEdit->setText(item.busCode);
    BarCodeEdit->setText(item.barCode);
    LineEdit->setText(item.stkLine);
    GroupEdit->setText(item.stkGroup);
    InStockEdit->setText(plainNumber(item.onHand));
    OnOrderEdit->setText(plainNumber(item.onOrder));
    TradeEdit->setValue(item.tradePrice);
    RetailEdit->setValue(item.retailPrice);
    BuyEdit->setValue(item.buyPrice);
    DistEdit->setValue(item.distPrice);
    UnitsEdit->setText(item.units);
    SrchNameEdit->setText(item.srchName);
    AuthorEdit->setText(item.author);
    PublisherCombo->setEditText(item.publisher);
    EditionEdit->setText(item.edition);
    // These two boxes show the opposite of the stored flag: active false ticks "Has been
    // discontinued." and keptInStock false ticks "Non-stock item".
    DiscontinuedCheck->setChecked(!item.active);
    NonStockCheck->setChecked(!item.keptInStock);
    ExtrasCheck->setChecked(item.hasItems);
    WarnDiscCheck->setChecked(item.warnOnDiscount);
    OptPricesCheck->setChecked(item.optionalPrices);
    NoLoyaltyCheck->setChecked(item.noLoyalty);
    AutoLoadCheck->setChecked(item.autoLoad);
    const qsizetype pos = posCodes().indexOf(item.linkCode);
    // A code that is not in the list selects position 2, "Normal". Saving then sends the code at
    // that position, not the unknown one that was loaded.
    PosRadio->setItemIndex(pos < 0 ? 2 : int(pos));
    const QDate today = QDate::currentDate();
    // An item without a valid expiry date shows one 30 days in the past, so on 31 March the box
    // reads 1 March.
    ExpiresPicker->setDate(item.expires.isValid() ? item.expires : today.addDays(-30));
    SpecialCheck->setChecked(item.onSpecialFlag);
    SpecialStartPicker->setDate(item.specialStarts.isValid() ? item.specialStarts : today);
    if (item.onSpecialFlag)
        SpecialEndPicker->setDate(item.specialEnds.isValid() ? item.specialEnds : today.addDays(5));
    else
        SpecialEndPicker->setDate(SpecialStartPicker->date().addDays(5));
    showSpecialFields(item.onSpecialFlag);
    PercentOffEdit->setValue(item.percentOff);
    DollarOffEdit->setValue(item.dollarsOff);
    DiscLimitEdit->setValue(item.discLimit);
    // The discount limit and the special are shown in turn: an item on special shows its dates and
    // decreases, and any other shows the limit.
    setRowVisible(DiscLimitEdit, !item.onSpecialFlag);
    MinLevelEdit->setValue(item.minLevel);
    MaxOrderEdit->setValue(item.maxOrder);

    // Both modes tick the box for a "PACKAGE" item, and lay-by mode also renames it and the line
    // caption. Outside these modes it is hidden and unticked, so entry() reads it as false.
    const bool isPackage = item.subGroup == QLatin1String("PACKAGE");
    if (context.packageMode) {
        setRowVisible(PackageCheck, true);
        PackageCheck->setChecked(isPackage);
    } else if (context.layByMode) {
        setRowVisible(PackageCheck, true);
        PackageCheck->setChecked(isPackage);
        if (isPackage) {
            PackageCheck->setText(QStringLiteral("Has options set"));
            LineLabel->setText(QStringLiteral("Line button:"));
        }
    } else {
        setRowVisible(PackageCheck, false);
        PackageCheck->setChecked(false);
    }
    m_showing = false;
    // Called by hand because the setText() calls above were ignored. The line goes before the
    // group, since the group search uses the line code that lineChanged() finds; the separate
    // group call covers an empty line, where lineChanged() returns early.
    supplierChanged();
    lineChanged();
    groupChanged();
    if (!viewing()) {
        CheckDigitBtn->setVisible(BarCodeEdit->text().size() == 12);
    }
}

void TStockMainForm::showSpecialFields(bool shown)
{
    for (QWidget *w : std::initializer_list<QWidget *>{SpecialStartPicker, SpecialEndPicker, PercentOffEdit, DollarOffEdit})
        setRowVisible(w, shown);
}

void TStockMainForm::showPicture(bool quietly)
{
    // The old picture is removed first, so each early return below leaves an empty page instead of
    // another picture.
    Image1->clear();
    Image1->hide();
    if (!m_item)
        return;
    QString path = m_item->imageLoc;
    // The location held in the item comes first; the one recorded under the stock item key is the
    // fallback, and with neither the page simply stays empty.
    if (path.isEmpty())
        path = stock::recordedPictureLocation(stock::imagesFolderOf(database()),
                                              data::stockItemKey(m_item->matCode, context.iCoyCode));
    if (path.isEmpty())
        return;
    const QImage picture = stock::readItemPicture(path);
    if (picture.isNull()) {
        if (!quietly)
            ui::showMessage(stock::pictureNotFoundText(path), 1);
        return;
    }
    Image1->setPixmap(QPixmap::fromImage(picture));
    // The scroll area does not size its widget, so the label must be given the picture's size or
    // it would show only part of it.
    Image1->resize(picture.size());
    Image1->show();
}

// ---- boxes

void TStockMainForm::codeLeft()
{
    const QString typed = MatCodeEdit->text();
    if (typed.isEmpty() || !adding())
        return;
    // isModified() is true after typing and false after setText(), so the length limit applies to
    // a typed code and not to one copied from the bar code. The length is measured without
    // surrounding spaces.
    if (typed.trimmed().size() > stock::kLongestTypedCode && MatCodeEdit->isModified()) {
        ui::showMessage(stock::codeTooLongText(), 2);
        MatCodeEdit->setFocus();
        return;
    }
    // The box is written only when the normalised code differs, which avoids moving the cursor and
    // resetting the modified mark for nothing.
    const QString code = stock::normaliseItemCode(typed);
    if (code != typed)
        MatCodeEdit->setText(code);
}

void TStockMainForm::barCodeChanged()
{
    if (m_showing || viewing())
        return;
    const QString code = BarCodeEdit->text();
    // Runs a database check at each change the user types, so the warning appears while the code
    // is still being entered.
    if (stock::isDuplicateBarCode(database(), context.iCoyCode, code, context.mode)) {
        ui::beep(1);
        ui::hint(BarCodeEdit, stock::duplicateBarCodeText());
        return;
    }
    CheckDigitBtn->setVisible(code.size() == 12);
}

// Looks up the supplier name on each change of the code, typed or set by a picker. An empty box
// clears the label instead of reporting a supplier that was not found.
void TStockMainForm::supplierChanged()
{
    if (m_showing)
        return;
    const QString code = SuppEdit->text().trimmed();
    if (code.isEmpty()) {
        SuppNameLabel->clear();
        return;
    }
    const creditors::Supplier supplier = creditors::findSupplier(database(), context.iCoyCode, code);
    SuppNameLabel->setText(supplier.found ? supplier.busName : stock::supplierNotFoundText());
}

void TStockMainForm::lineChanged()
{
    if (m_showing)
        return;
    const QString code = LineEdit->text().trimmed();
    if (code.isEmpty()) {
        LineDescLabel->clear();
        return;
    }
    const auto line = stock::findStockLine(database(), context.iCoyCode, code);
    if (line) {
        // Remembered for groupChanged(), which searches for the group within this line.
        m_lineFound = line->code;
        LineDescLabel->setText(line->desc);
    } else {
        LineDescLabel->setText(QStringLiteral("Could not find this stock line."));
    }
    // A group code is looked up under its line, so a new line can change the description of an
    // unchanged group code.
    groupChanged();
}

void TStockMainForm::groupChanged()
{
    if (m_showing)
        return;
    const QString code = GroupEdit->text().trimmed();
    if (code.isEmpty()) {
        GroupDescLabel->clear();
        return;
    }
    const auto group = stock::findStockGroup(database(), context.iCoyCode, m_lineFound, code);
    GroupDescLabel->setText(group ? group->desc : QStringLiteral("Could not find this stock group."));
}

// Marks the publisher as touched, whether typed, chosen or taken from a supplier, so that
// SaveBtnClick() knows to offer it to the book shop's list.
void TStockMainForm::publisherEdited()
{
    if (m_showing || viewing())
        return;
    m_publisherChanged = true;
}

void TStockMainForm::SpecialClick(bool ticked)
{
    if (viewing())
        return;
    if (ticked) {
        // Ticking sets a fresh period from tomorrow to five days from today, replacing the dates
        // in the boxes: on 1 June it becomes 2 to 6 June. Unticking hides the rows but keeps their
        // values.
        const QDate today = QDate::currentDate();
        SpecialStartPicker->setDate(today.addDays(1));
        SpecialEndPicker->setDate(today.addDays(5));
    }
    showSpecialFields(ticked);
}

// The prompt is stored against an existing item, so while adding, the tick is merely passed on
// through entry() and no dialog opens.
void TStockMainForm::ExtrasClick(bool ticked)
{
    if (ticked && editing())
        openExtrasPrompt();
}

// Finds the item's prompt, lets the user edit it and saves it straight away. That write does not
// wait for the form's own Save, so closing the editor afterwards does not undo it.
void TStockMainForm::openExtrasPrompt()
{
    if (!m_item)
        return;
    db::Error error;
    const std::optional<stock::ExtrasPrompt> found =
        stock::findExtrasPrompt(database(), m_item->matCode, context.iCoyCode, &error);
    // An error has to be told apart from an item without a prompt: both may come back empty, and
    // going on after a failed read would offer a new prompt where one may exist.
    if (error.isSet()) {
        ui::showMessage(stock::promptNotUpdatedText() + QLatin1Char('\n') + error.cause(), 2);
        return;
    }
    TExtrasForm extras(this);
    extras.setWindowTitle((found ? QStringLiteral("Editing extras prompt for : ") : QStringLiteral("New extras prompt for : "))
                          + m_item->desc);
    extras.TextEdit->setText(found ? found->text : QString());
    if (ui::runModal(&extras) != ui::mrOk)
        return;
    const QString text = extras.TextEdit->text();
    // An empty text with no stored prompt leaves nothing to write. With a stored prompt it goes
    // on, so the emptied text reaches saveExtrasPrompt().
    if (text.isEmpty() && !found)
        return;
    const data::Outcome saved =
        stock::saveExtrasPrompt(database(), context.iCoyCode, m_item->matCode, m_item->barCode, text);
    if (!saved)
        ui::showMessage(saved.text(), saved.beeps);
}

void TStockMainForm::CopyBarBtnClick()
{
    if (!adding())
        return;
    const QString barCode = BarCodeEdit->text().trimmed();
    if (barCode.isEmpty()) {
        ui::showMessage(stock::noBarCodeText(), 2);
        return;
    }
    MatCodeEdit->setText(stock::normaliseItemCode(barCode));
    // Keeps the copied code from counting as typed, so neither codeLeft() nor SaveBtnClick()
    // applies the typed length limit to it.
    MatCodeEdit->setModified(false);
}

void TStockMainForm::CheckDigitBtnClick()
{
    if (viewing())
        return;
    BarCodeEdit->setText(stock::withCheckDigit(BarCodeEdit->text()));
    // setText() does not raise textEdited, so barCodeChanged() will not run and the button has to
    // be hidden here; otherwise a second press could treat the finished code as one still lacking
    // its digit.
    CheckDigitBtn->setVisible(false);
}

// ---- pickers

void TStockMainForm::SuppBtnClick()
{
    TSupplierViewForm picker(this);
    picker.iCoyNo = context.iCoyCode;
    if (const auto name = data::companyName(database(), context.iCoyCode))
        picker.setWindowTitle(QStringLiteral("View/Select Suppliers for : ") + *name);
    // Setting the box is enough: its textChanged signal runs supplierChanged(), which fills in the
    // name. A closed picker or an empty choice leaves the present supplier alone.
    if (ui::runModal(&picker) == ui::mrOk && !viewing() && !picker.sSelCode.isEmpty())
        SuppEdit->setText(picker.sSelCode);
}

void TStockMainForm::LineBtnClick()
{
    TStockLineForm picker(this);
    picker.iCoyCode = context.iCoyCode;
    picker.SelectBtn->setEnabled(!viewing());
    // The new line code runs lineChanged(), which refreshes the line description and then the
    // group's.
    if (ui::runModal(&picker) == ui::mrOk && !viewing())
        LineEdit->setText(picker.sCodeHolder);
}

void TStockMainForm::GroupBtnClick()
{
    TStockGroupListForm picker(this);
    picker.iCoyCode = context.iCoyCode;
    // Hands the picker the line code as it stands in the box, so the group is chosen with that
    // line in view.
    picker.sLineCode = LineEdit->text().trimmed();
    picker.BitBtn2->setEnabled(!viewing());
    if (ui::runModal(&picker) == ui::mrOk && !viewing())
        GroupEdit->setText(picker.sCodeHolder);
}

void TStockMainForm::SrchNameBtnClick()
{
    const stock::PickedItem picked = stock::pickStockItem(this, context.iCoyCode, !viewing());
    // The alternate code is copied only when the picked item has one; an item without it leaves
    // the box unchanged.
    if (picked.bSelected && !viewing() && !picked.sAltCodeHolder.isEmpty())
        SrchNameEdit->setText(picked.sAltCodeHolder);
}

void TStockMainForm::PublisherBtnClick()
{
    TSupplierViewForm picker(this);
    picker.iCoyNo = context.iCoyCode;
    if (ui::runModal(&picker) != ui::mrOk || viewing() || picker.sSelCode.isEmpty())
        return;
    // The picker returns a supplier code, while the publisher is stored as a name, so the supplier
    // is read again for its business name. Setting the text also runs publisherEdited(), so a book
    // shop adds the name to its list on saving.
    const creditors::Supplier supplier = creditors::findSupplier(database(), context.iCoyCode, picker.sSelCode);
    if (supplier.found)
        PublisherCombo->setEditText(supplier.busName);
}

// ---- the picture

void TStockMainForm::LoadPicBtnClick()
{
    if (!m_item)
        return;
    TGetImageFile chooser(this);
    chooser.setWindowTitle(QStringLiteral("Load stock item picture."));
    ui::runModal(&chooser);
    // The choice is judged by what the chooser holds, not by its modal result; without a selected
    // file nothing is changed.
    if (!chooser.bFileSel || chooser.sFileLoc.trimmed().isEmpty())
        return;
    // A picture from the desktop's disk goes into the books' files, so every desktop shows it.
    QString message;
    int beeps = 1;
    const std::optional<QString> placed = stock::placeItemPicture(
        database(), data::stockItemKey(m_item->matCode, context.iCoyCode), chooser.sFileLoc, &message, &beeps);
    if (!placed) {
        ui::showMessage(message, beeps);
        return;
    }
    const QString path = *placed;
    // The order is file first, record second, memory last: the record is given a path only once
    // the file is placed, and m_item changes only once the record is written, so the form does not
    // show a picture the database did not accept.
    const data::Outcome set = stock::setItemPicture(database(), m_item->recNo, path);
    if (!set) {
        ui::showMessage(set.text(), set.beeps);
        return;
    }
    m_item->imageLoc = path;
    showPicture(false);
}

void TStockMainForm::ClearPicBtnClick()
{
    if (!m_item)
        return;
    const data::Outcome set = stock::setItemPicture(database(), m_item->recNo, QString());
    if (!set) {
        ui::showMessage(set.text(), set.beeps);
        return;
    }
    m_item->imageLoc.clear();
    Image1->clear();
    // Hidden here and not through showPicture(), which would take the empty location as a reason
    // to look up the recorded one.
    Image1->hide();
}

// ---- saving

stock::ItemEntry TStockMainForm::entry() const
{
    // Collects the boxes as they stand. Numbers go as text, without being converted here, and
    // boxes in hidden rows are read like the others.
    stock::ItemEntry e;
    e.code = MatCodeEdit->text();
    e.desc = DescEdit->text().left(240);
    e.suppCode = SuppEdit->text();
    e.busCode = BusCodeEdit->text();
    e.barCode = BarCodeEdit->text();
    e.stkLine = LineEdit->text();
    e.stkGroup = GroupEdit->text();
    e.inStock = InStockEdit->text();
    // Only an existing item can receive new stock; for a new one the in-stock box carries the
    // opening quantity.
    e.newStock = editing() ? NewStockEdit->text() : QString();
    e.onOrder = OnOrderEdit->text();
    e.trade = TradeEdit->text();
    e.retail = RetailEdit->text();
    e.buy = BuyEdit->text();
    e.dist = DistEdit->text();
    e.units = UnitsEdit->text();
    e.srchName = SrchNameEdit->text();
    e.author = AuthorEdit->text();
    e.publisher = PublisherCombo->currentText();
    e.edition = EditionEdit->text();
    e.discontinued = DiscontinuedCheck->isChecked();
    e.isPackage = PackageCheck->isChecked();
    e.nonStock = NonStockCheck->isChecked();
    e.onSpecial = SpecialCheck->isChecked();
    e.specialStarts = SpecialStartPicker->date();
    e.specialEnds = SpecialEndPicker->date();
    e.percentOff = PercentOffEdit->text();
    e.dollarsOff = DollarOffEdit->text();
    e.expires = ExpiresPicker->date();
    // setAddDefaults() hides the limit for a new item, so an empty text is sent in place of a
    // figure the user could not see.
    e.discLimit = adding() ? QString() : DiscLimitEdit->text();
    e.extrasPrompt = ExtrasCheck->isChecked();
    e.warnOnDiscount = WarnDiscCheck->isChecked();
    e.optionalPrices = OptPricesCheck->isChecked();
    e.noLoyalty = NoLoyaltyCheck->isChecked();
    // value() returns an empty string for a position outside the list, so having no button chosen
    // cannot read past its end.
    e.linkCode = posCodes().value(PosRadio->itemIndex());
    e.minLevel = MinLevelEdit->text();
    e.maxOrder = MaxOrderEdit->text();
    e.autoLoad = AutoLoadCheck->isChecked();
    return e;
}

// Checks the dates and the code, builds the request, saves, and closes only on success. A failure
// at any of these steps leaves the form open with the user's entries in place.
void TStockMainForm::SaveBtnClick()
{
    if (viewing())
        return;
    // The date boxes are committed before entry() reads them; if one refuses, the save ends with
    // nothing written.
    for (ui::DateEdit *picker : {SpecialStartPicker, SpecialEndPicker, ExpiresPicker})
        if (!picker->commit())
            return;
    // The code box is left for the button, as a click on it leaves it: a typed code too long is
    // refused, another made upper case.
    if (adding() && !MatCodeEdit->text().isEmpty()) {
        if (MatCodeEdit->isModified() && MatCodeEdit->text().trimmed().size() > stock::kLongestTypedCode) {
            ui::showMessage(stock::codeTooLongText(), 2);
            PageControl1->setCurrentIndex(0);
            MatCodeEdit->setFocus();
            return;
        }
        const QString code = stock::normaliseItemCode(MatCodeEdit->text());
        if (code != MatCodeEdit->text())
            MatCodeEdit->setText(code);
    }
    stock::ItemSaveRequest request;
    request.coyCode = context.iCoyCode;
    request.mode = context.mode;
    // A new item has no record, so it goes with record number 0 and an on-order figure of 0. For
    // an existing one the figure is the one loaded, sent beside whatever the box now holds.
    request.recNo = m_item ? m_item->recNo : 0;
    request.onOrderShown = m_item ? m_item->onOrder : 0.0;
    request.bookOrClothing = bookOrClothing();
    // The package goes along only when one was found on opening and the user has not ticked "Do
    // not update package price".
    if (editing() && m_package && !NoPackUpdateCheck->isChecked())
        request.package = m_package;
    request.today = QDate::currentDate();
    const stock::ItemSave saved = stock::saveStockItem(database(), request, entry());
    if (!saved) {
        if (saved.outcome.message == stock::needCodeText())
            ui::warning(saved.outcome.text(), saved.outcome.beeps);
        else
            ui::showMessage(saved.outcome.text(), saved.outcome.beeps);
        PageControl1->setCurrentIndex(0);
        // The first page is shown for any refusal, but the cursor moves only when the code is the
        // field at fault.
        if (saved.field == QLatin1String("code"))
            MatCodeEdit->setFocus();
        return;
    }
    // Set only after the item is stored, so closing the form by another button leaves it false.
    bUpDated = true;
    if (context.bookShop && m_publisherChanged) {
        QString error;
        // The item is already saved at this point, so a failure here brings a message and the form
        // still closes.
        if (!stock::addPublisher(context.dataFolder(), PublisherCombo->currentText(), &error))
            ui::showMessage(QStringLiteral("The publisher was not added to the list.\n") + error, 1);
    }
    close();
}

void TStockMainForm::ClearBtnClick()
{
    if (adding())
        setAddDefaults();
}
