/*
 * Edits two independent things in one window: the company's single configuration row, and a
 * scrolling set of customer numbers held in NumbersTable. A single state value decides which boxes
 * and buttons act, so at most one of the two is being edited at a time. Each edit follows the same
 * path: a click handler sets the state, the save handler passes the box texts to a stock::
 * function, and success returns to Browsing and reads the stored data again. Saves and deletes
 * report through data::Outcome, whose text is shown when they are refused or fail.
 */
#include "StockConfig.h"

#include "StockLineRecords.h"

#include "creditors/CreditorRecords.h"
#include "creditors/SupplierView.h"

#include "data/CompanyName.h"

#include "platform/ui/Colours.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Navigator.h"

#include <QFormLayout>
#include <QHBoxLayout>

// Only names the table and builds the widgets. The company is not known yet, because iCoyCode is
// set after construction, so indexing, ranging and opening NumbersTable wait for formShow.
TStockConfigForm::TStockConfigForm(QWidget *parent)
    : ui::Form(parent), NumbersTable(db::Database::forAlias(QStringLiteral("KDW")), QStringLiteral("STKCUST"))
{
    setWindowTitle(QStringLiteral("Maintain stock configuration"));
    setBackground(ui::colours::wheat());
    setHelpContext(370, help::Book::Stock);
    resize(580, 420);

    ConfigGroup = addGroup(QStringLiteral(" Stock Configuration  "), QStringLiteral("ConfigGroup"));
    QVBoxLayout *configBox = boxOf(ConfigGroup);
    auto *fields = addFields(configBox);
    KeyEdit = addEdit(fields, QStringLiteral("Unique code :"), QStringLiteral("KeyEdit"));
    KeyEdit->setMaxLength(10);
    DescEdit = addEdit(fields, QStringLiteral("Description :"), QStringLiteral("DescEdit"));
    DescEdit->setMaxLength(100);
    DescEdit->setMinimumWidth(360);
    LastBarcEdit = addEdit(fields, QStringLiteral("Last bar code: "), QStringLiteral("LastBarcEdit"));
    LastBarcEdit->setMaxLength(25);
    LastOrderEdit = addEdit(fields, QStringLiteral("Last Stock Order :"), QStringLiteral("LastOrderEdit"));
    LastOrderEdit->setMaxLength(10);
    SlipNoEdit = addNumberEdit(fields, QStringLiteral("Last Sales Slip No. :"), QStringLiteral("SlipNoEdit"));
    BookCheck = addCheck(fields, QStringLiteral("Use book labels"), QStringLiteral("BookCheck"));
    auto *configButtons = addRow(configBox);
    EditBtn = addButton(configButtons, QStringLiteral("Edit"), QStringLiteral("EditBtn"), [this] { EditClick(); });
    SaveBtn = addButton(configButtons, QStringLiteral("Save"), QStringLiteral("SaveBtn"), [this] { SaveClick(); });
    CancelBtn = addButton(configButtons, QStringLiteral("Cancel"), QStringLiteral("CancelBtn"), [this] { CancelClick(); });
    DeleteBtn = addButton(configButtons, QStringLiteral("Delete"), QStringLiteral("DeleteBtn"), [this] { DeleteClick(); });
    configButtons->addStretch();
    ExitBtn = addButton(configButtons, QStringLiteral("Exit"), QStringLiteral("ExitBtn"), [this] { close(); });

    NumbersGroup = addGroup(QStringLiteral("  Your customer number(s) - print on supplier orders  "),
                            QStringLiteral("NumbersGroup"));
    QVBoxLayout *numbersBox = boxOf(NumbersGroup);
    auto *numberFields = addFields(numbersBox);
    auto *supplierRow = new QHBoxLayout;
    SuppEdit = addEdit(supplierRow, {}, QStringLiteral("SuppEdit"));
    SuppEdit->setMaxLength(25);
    SuppBtn = addButton(supplierRow, QStringLiteral("..."), QStringLiteral("SuppBtn"), [this] { SuppBtnClick(); });
    SuppBtn->setFixedWidth(32);
    SuppBtn->setToolTip(QStringLiteral("Select a supplier"));
    SuppLabel = addLabel(supplierRow, {}, QStringLiteral("SuppLabel"));
    SuppLabel->setMinimumWidth(200);
    supplierRow->addStretch();
    auto *supplierCaption = new QLabel(QStringLiteral("For Supplier :"));
    supplierCaption->setBuddy(SuppEdit);
    numberFields->addRow(supplierCaption, supplierRow);
    CustNumEdit = addEdit(numberFields, QStringLiteral("Number :"), QStringLiteral("CustNumEdit"));
    CustNumEdit->setMaxLength(20);
    auto *numberButtons = addRow(numbersBox);
    NumberNavigator = addNavigator(numberButtons, QStringLiteral("NumberNavigator"));
    NumberNavigator->setTable(&NumbersTable);
    CustEditBtn = addButton(numberButtons, QStringLiteral("Edit"), QStringLiteral("CustEditBtn"), [this] { CustEditClick(); });
    CustAddBtn = addButton(numberButtons, QStringLiteral("Add"), QStringLiteral("CustAddBtn"), [this] { CustAddClick(); });
    CustSaveBtn = addButton(numberButtons, QStringLiteral("Save"), QStringLiteral("CustSaveBtn"), [this] { CustSaveClick(); });
    CustCancelBtn = addButton(numberButtons, QStringLiteral("Cancel"), QStringLiteral("CustCancelBtn"),
                              [this] { CustCancelClick(); });
    CustDeleteBtn = addButton(numberButtons, QStringLiteral("Delete"), QStringLiteral("CustDeleteBtn"),
                              [this] { CustDeleteClick(); });
    numberButtons->addStretch();
    body()->addStretch();

    highlightOnFocus({KeyEdit, DescEdit, LastBarcEdit, LastOrderEdit, SlipNoEdit, SuppEdit, CustNumEdit});
    // textChanged also fires when the code sets the text, so showNumber, CustAddClick and the
    // picker all update the supplier's name through this one connection and need not touch
    // SuppLabel themselves.
    connect(SuppEdit, &QLineEdit::textChanged, this, [this] { supplierChanged(); });
    // Moving through the table refills the number boxes only while browsing. Without the state
    // test, a scroll event during an add or edit would overwrite what the user has typed.
    connect(&NumbersTable, &db::Table::afterScroll, this, [this] {
        if (m_state == State::Browsing)
            showNumber();
    });
}

// Needs iCoyCode set beforehand. The table is limited to the company's rows before it is opened,
// and the state is set before the boxes are filled, so the window starts read-only whatever it
// showed earlier.
void TStockConfigForm::formShow()
{
    // The name is also kept in m_busName, because EditClick builds the proposed description from
    // it. If the company has no name to read, the plain title stays.
    if (const auto name = data::companyName(NumbersTable.database(), iCoyCode)) {
        m_busName = *name;
        setWindowTitle(QStringLiteral("Maintain stock configuration for :  ") + *name);
    }
    NumbersTable.setIndexName(QStringLiteral("COYCODE"));
    NumbersTable.setRange(iCoyCode);
    NumbersTable.open();
    NumbersTable.first();
    setState(State::Browsing);
    showConfig();
    showNumber();
}

// An add or edit has to be saved or cancelled before the window can close, so typed text is not
// lost by closing it.
bool TStockConfigForm::formCanClose() { return m_state == State::Browsing; }

// The one place where m_state changes after construction. Every control is derived from the new
// state on each call, so handlers need only name the state and never enable or disable anything
// themselves. It does not touch the contents of the boxes; the caller fills or clears them.
void TStockConfigForm::setState(State state)
{
    m_state = state;
    const bool browsing = state == State::Browsing;
    const bool config = state == State::AddingConfig || state == State::EditingConfig;
    const bool number = state == State::AddingNumber || state == State::EditingNumber;
    for (QPushButton *b : {ExitBtn, EditBtn, DeleteBtn, CustEditBtn, CustAddBtn, CustDeleteBtn})
        b->setEnabled(browsing);
    NumberNavigator->setEnabled(browsing);
    SaveBtn->setEnabled(config);
    CancelBtn->setEnabled(config);
    CustSaveBtn->setEnabled(number);
    CustCancelBtn->setEnabled(number);
    // The cast gives the list a single element type: SlipNoEdit is a ui::NumberEdit pointer, and
    // the braces could not be deduced from mixed pointer types.
    for (QLineEdit *box : {KeyEdit, DescEdit, LastBarcEdit, LastOrderEdit, static_cast<QLineEdit *>(SlipNoEdit)}) {
        box->setReadOnly(!config);
        showBoxLook(box);
    }
    BookCheck->setEnabled(config);
    for (QLineEdit *box : {SuppEdit, CustNumEdit}) {
        box->setReadOnly(!number);
        showBoxLook(box);
    }
    SuppBtn->setEnabled(true);  // the picker is a look-up while browsing; Select only while editing
}

// Reads the row afresh from the database on each call, which is what undoes unsaved typing after a
// cancel. A record number of 0 stands for a company without a configuration row; the boxes are
// then blank and the check is off.
void TStockConfigForm::showConfig()
{
    const auto config = stock::readStockConfig(NumbersTable.database(), iCoyCode);
    m_configRecNo = config ? config->recNo : 0;
    KeyEdit->setText(config ? config->key : QString());
    DescEdit->setText(config ? config->desc : QString());
    LastBarcEdit->setText(config ? config->lastBarCode : QString());
    LastOrderEdit->setText(config ? QString::number(config->lastStockOrder) : QString());
    SlipNoEdit->setText(config ? ui::numberText(config->lastSlipNo) : QString());
    BookCheck->setChecked(config && config->bookList);
}

// Shows the row NumbersTable stands on, or blanks when the company has no numbers. The table's
// position is the only record of which number is current, so saving and deleting work on that same
// row.
void TStockConfigForm::showNumber()
{
    const bool any = !NumbersTable.isEmpty();
    SuppEdit->setText(any ? NumbersTable.str(QStringLiteral("SUPPCODE")).trimmed() : QString());
    CustNumEdit->setText(any ? NumbersTable.str(QStringLiteral("CUSTNUM")).trimmed() : QString());
}

// Runs for each change of the supplier box, typed or set by code. An empty code clears the name
// without a look-up, so a blank box does not show the not-found text.
void TStockConfigForm::supplierChanged()
{
    const QString code = SuppEdit->text().trimmed();
    if (code.isEmpty()) {
        SuppLabel->clear();
        return;
    }
    const creditors::Supplier supplier = creditors::findSupplier(NumbersTable.database(), iCoyCode, code);
    SuppLabel->setText(supplier.found ? supplier.busName : stock::supplierNotFoundText());
}

// ---- the configuration

void TStockConfigForm::EditClick()
{
    // No stored row means this edit is an add, so defaults are proposed. KeyEdit needs no clearing
    // here, since showConfig left it blank when it found no row.
    if (m_configRecNo == 0) {
        setState(State::AddingConfig);
        DescEdit->setText(stock::defaultConfigDesc(m_busName));
        LastBarcEdit->clear();
        LastOrderEdit->clear();
        SlipNoEdit->setText(QStringLiteral("00"));
        BookCheck->setChecked(false);
    } else {
        setState(State::EditingConfig);
    }
    KeyEdit->setFocus();
}

void TStockConfigForm::SaveClick()
{
    stock::ConfigEntry entry;
    entry.key = KeyEdit->text();
    entry.desc = DescEdit->text();
    entry.lastBarCode = LastBarcEdit->text();
    entry.lastStockOrder = LastOrderEdit->text();
    entry.lastSlipNo = SlipNoEdit->text();
    entry.bookList = BookCheck->isChecked();
    // Record number 0 asks for a new row; an edit passes the number remembered by showConfig.
    const data::Outcome saved = stock::saveStockConfig(NumbersTable.database(), iCoyCode,
                                                       m_state == State::EditingConfig ? m_configRecNo : 0, entry);
    // On refusal the state is left alone, so the boxes stay editable with the user's text and the
    // entry can be corrected and saved again.
    if (!saved) {
        ui::showMessage(saved.text(), saved.beeps);
        return;
    }
    setState(State::Browsing);
    // Reading back also picks up the record number of a newly added row. Without it m_configRecNo
    // would stay 0 and the next Edit would start another add.
    showConfig();
}

void TStockConfigForm::CancelClick()
{
    setState(State::Browsing);
    showConfig();
}

void TStockConfigForm::DeleteClick()
{
    const data::Outcome deleted = stock::deleteStockConfig(NumbersTable.database(), iCoyCode);
    if (!deleted)
        ui::showMessage(deleted.text(), deleted.beeps);
    // The numbers are read again along with the configuration because they are deleted with it.
    // Both halves are redrawn even after a failure, so the window shows what is stored.
    NumbersTable.refresh();
    showConfig();
    showNumber();
}

// ---- customer numbers

void TStockConfigForm::CustEditClick()
{
    // With no row to edit, Edit turns into Add, so the first number can be entered with either
    // button.
    if (NumbersTable.isEmpty()) {
        CustAddClick();
        return;
    }
    setState(State::EditingNumber);
    SuppEdit->setFocus();
}

void TStockConfigForm::CustAddClick()
{
    // The state leaves Browsing before the boxes are cleared, so a table scroll can no longer
    // refill them. Clearing SuppEdit empties the supplier's name as well, through supplierChanged.
    setState(State::AddingNumber);
    SuppEdit->clear();
    CustNumEdit->clear();
    SuppEdit->setFocus();
}

void TStockConfigForm::CustSaveClick()
{
    // Taken from the state before the save, since an add must pass 0 rather than the row the table
    // still stands on. Otherwise adding while row 7 is current would name row 7 as the one to
    // change.
    const bool adding = m_state == State::AddingNumber;
    const data::Outcome saved = stock::saveCustomerNumber(NumbersTable.database(), iCoyCode,
                                                          adding ? 0 : NumbersTable.recNo(), SuppEdit->text(),
                                                          CustNumEdit->text());
    if (!saved) {
        ui::showMessage(saved.text(), saved.beeps);
        return;
    }
    setState(State::Browsing);
    // Moves the table to the record the save reported, so a newly added number becomes the current
    // one and is what showNumber, Edit and Delete then refer to.
    NumbersTable.refreshAt(saved.recNo);
    showNumber();
}

void TStockConfigForm::CustCancelClick()
{
    // Adding does not move NumbersTable, so showing its current row brings back the number that
    // was displayed before the add or edit began.
    setState(State::Browsing);
    showNumber();
}

void TStockConfigForm::CustDeleteClick()
{
    if (NumbersTable.isEmpty())
        return;
    const data::Outcome deleted = stock::deleteCustomerNumber(NumbersTable.database(), NumbersTable.recNo());
    if (!deleted)
        ui::showMessage(deleted.text(), deleted.beeps);
    NumbersTable.refresh();
    showNumber();
}

void TStockConfigForm::SuppBtnClick()
{
    // Decided once, before the picker opens, and used for its Select button, its title and the
    // handling of its result, so the three agree.
    const bool choosing = m_state == State::AddingNumber || m_state == State::EditingNumber;
    TSupplierViewForm picker(this);
    picker.iCoyNo = iCoyCode;
    picker.allowSelect(choosing);
    if (const auto name = data::companyName(NumbersTable.database(), iCoyCode))
        picker.setWindowTitle((choosing ? QStringLiteral("View/Select Suppliers for : ")
                                        : QStringLiteral("View Suppliers for : "))
                              + *name);
    // While browsing the result is ignored, so looking up a supplier leaves the displayed number
    // untouched. Setting the text makes supplierChanged fetch the name.
    if (ui::runModal(&picker) == ui::mrOk && choosing)
        SuppEdit->setText(picker.sSelCode);
}
