/*
 * Shows the pooled lines of one company in a grid and lets the user add, edit or delete them in an
 * editor panel, for two dialogs that differ in their texts and a few rules. PoolList is the shared
 * cursor: the grid and navigator move it, and showLine() copies its row into the editor while
 * browsing. m_mode decides what is open, and m_displaying silences the handlers while the code
 * itself fills the fields. Look-ups of account, supplier and charge run as the fields change and
 * leave flags that computeTax(), applyButtons() and SaveClick() read. Writes go through
 * savePoolLine() and deletePoolLine(), after which the pool is read again. setGst() supplies the
 * rate that the tax is worked with.
 */
#include "PoolLinesForm.h"

#include "MoneyRows.h"

#include "company/AcctsList.h"
#include "company/ChartOfAccounts.h"
#include "creditors/CreditorRecords.h"
#include "creditors/SelectSuppCharges.h"
#include "creditors/SupplierView.h"
#include "data/CompanyKeys.h"
#include "data/BankingKeys.h"
#include "data/CreditorKeys.h"

#include "platform/db/Query.h"
#include "platform/money/Money.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Format.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Navigator.h"

#include <QFormLayout>
#include <QHBoxLayout>

using ui::RecordMode;

namespace payments {

namespace {

const QString kZero = QStringLiteral("00.00");

// The texts in which the two dialogs differ.
struct DialogTexts {
    QString accountColumn;
    QString accountCaption;
    QString numberCaption;
    QString miscType;
    QString companyLevel;
    QString settled;
    QString notSettled;
    QString notRegistered;
    bool deptCode;        // the department's code shown before its name
    bool zeroRatedAlways; // "Zero rated" offered for every account, not only income accounts
    bool domesticText;    // the private share told beside the account
};

// The values are matched to the fields of DialogTexts by position, so a new field has to be added
// at the same place in both lists. Two neighbouring texts that are swapped would still compile.
DialogTexts textsOf(PoolDialog dialog)
{
    if (dialog == PoolDialog::CashTransactions)
        return {QStringLiteral("Ledger account"), QStringLiteral("Account :"), QStringLiteral("Number : "),
                QStringLiteral("Misc "), QStringLiteral("Company level account."), QStringLiteral("Sales tax calculated."),
                QStringLiteral("Sales tax not calculated."), QStringLiteral("is not registered for sales tax."), true, true,
                true};
    return {QStringLiteral("Purpose"), QStringLiteral("Purpose :"), QStringLiteral("Line No. : "),
            QStringLiteral("Miscellaneous"), QStringLiteral("Company level account"), QStringLiteral("G.S.T. calculated."),
            QStringLiteral("G.S.T. not calculated."), QStringLiteral("is not G.S.T. registered."), false, false, false};
}

// Wraps a layout in a widget because a layout cannot be hidden by itself; showSupplierRows() hides
// and shows the widgets made here. The margins are set to 0 so that the row lines up with the
// plain layouts in the same form.
QWidget *rowOf(QHBoxLayout *layout)
{
    auto *w = new QWidget;
    w->setLayout(layout);
    layout->setContentsMargins(0, 0, 0, 0);
    return w;
}

}  // namespace

PoolLinesForm::PoolLinesForm(PoolDialog dialog, QWidget *parent)
    : ui::Form(parent), PoolList(db::Database::forAlias(QStringLiteral("KDW"))), m_dialog(dialog)
{
    const DialogTexts t = textsOf(dialog);
    resize(820, 640);

    DBGrid1 = addGrid(body(), QStringLiteral("DBGrid1"));
    DBGrid1->addColumn(t.accountColumn, QStringLiteral("ACCTCODE")).width(90).minWidth(50).widening();
    DBGrid1->addColumn(QStringLiteral("Narrative"), QStringLiteral("DESC")).width(250).minWidth(250).widening();
    DBGrid1->addColumn(QStringLiteral("Amount"), QStringLiteral("AMOUNT")).mask(QStringLiteral("0.00")).width(90);
    DBGrid1->addColumn(QStringLiteral("Entry Date"), QStringLiteral("TRANDATE")).mask(QStringLiteral("dd mmmm yyyy")).width(130);
    // The grid and the navigator below are tied to the same query object, so a move in either one
    // scrolls PoolList and reaches showLine() through afterScroll.
    DBGrid1->setPagedQuery(&PoolList);
    if (dialog == PoolDialog::BankLines)
        paintMoneyRows(DBGrid1, 2);

    auto *under = addRow();
    m_totals = under;
    DBNavigator1 = addNavigator(under, QStringLiteral("DBNavigator1"));
    DBNavigator1->setPagedQuery(&PoolList);
    under->addStretch();
    addLabel(under, QStringLiteral("Total amount : "));
    TotalLabel = addLabel(under, {}, QStringLiteral("TotalLabel"));
    TotalLabel->setMinimumWidth(90);

    auto *buttons = addRow();
    m_commands = buttons;
    AddBtn = addButton(buttons, QStringLiteral("Add F2"), QStringLiteral("AddBtn"), [this] { AddClick(); });
    EditBtn = addButton(buttons, QStringLiteral("Edit F3"), QStringLiteral("EditBtn"), [this] { EditClick(); });
    DeleteBtn = addButton(buttons, QStringLiteral("Delete F6"), QStringLiteral("DeleteBtn"), [this] { DeleteClick(); });
    SaveBtn = addButton(buttons, QStringLiteral("Save F4"), QStringLiteral("SaveBtn"), [this] { SaveClick(); });
    CancelBtn = addButton(buttons, QStringLiteral("Cancel F5"), QStringLiteral("CancelBtn"), [this] { CancelClick(); });
    buttons->addStretch();
    ExitBtn = addButton(buttons, QStringLiteral("Exit"), QStringLiteral("ExitBtn"));

    // ---- the line editor
    EditPanel = addGroup(QStringLiteral("  Maintain cash transactions"), QStringLiteral("EditPanel"));
    DetailsGroup = addGroup(dialog == PoolDialog::CashTransactions ? QStringLiteral(" Transaction Details ") : QString(),
                            QStringLiteral("DetailsGroup"), boxOf(EditPanel));
    if (dialog == PoolDialog::BankLines)
        DetailsGroup->setFlat(true);
    auto *fields = addFields(boxOf(DetailsGroup));
    m_fields = fields;

    auto *acct = new QHBoxLayout;
    AcctEdit = add(acct, {}, QStringLiteral("AcctEdit"), new QLineEdit);
    AcctEdit->setMaxLength(15);
    AcctBtn = addButton(acct, QStringLiteral("..."), QStringLiteral("AcctBtn"), [this] { AcctBtnClick(); });
    AcctBtn->setToolTip(QStringLiteral("View/select from account list"));
    AcctLabel = addLabel(acct, {}, QStringLiteral("AcctLabel"));
    acct->addStretch();
    fields->addRow(t.accountCaption, acct);
    DeptLabel = new QLabel;
    DeptLabel->setObjectName(QStringLiteral("DeptLabel"));
    fields->addRow(QStringLiteral("Dept :"), DeptLabel);

    auto *numberRow = new QHBoxLayout;
    LineNoEdit = add(numberRow, {}, QStringLiteral("LineNoEdit"), new QLineEdit);
    LineNoEdit->setReadOnly(true);
    LineNoEdit->setMaxLength(11);
    addLabel(numberRow, QStringLiteral("Date :"));
    DateTimePicker1 = add(numberRow, {}, QStringLiteral("DateTimePicker1"), new ui::DateEdit);
    DateTimePicker1->setMask(ui::longDateMask());
    numberRow->addStretch();
    fields->addRow(t.numberCaption, numberRow);

    auto *money = new QHBoxLayout;
    AmountEdit = add(money, {}, QStringLiteral("AmountEdit"), new ui::NumberEdit);
    AmountEdit->limitToAmounts();
    TaxCaption = addLabel(money, QStringLiteral("Tax :"), QStringLiteral("TaxCaption"));
    TaxEdit = add(money, {}, QStringLiteral("TaxEdit"), new ui::NumberEdit);
    TaxEdit->limitToAmounts();
    ZeroRatedCheck = addCheck(money, QStringLiteral("Zero rated"), QStringLiteral("ZeroRatedCheck"));
    money->addStretch();
    fields->addRow(QStringLiteral("Amount : "), money);

    NarrativeEdit = new QLineEdit;
    NarrativeEdit->setObjectName(QStringLiteral("NarrativeEdit"));
    NarrativeEdit->setMaxLength(250);
    fields->addRow(QStringLiteral("Narrative :"), NarrativeEdit);

    // The order of these two items gives the index that the rest of the class compares with
    // Miscellaneous and SupplierPayment, so it must not change by itself.
    TypeGroup = addRadioGroup(nullptr, QStringLiteral("  Type"), QStringLiteral("TypeGroup"),
                              {t.miscType, QStringLiteral("Supplier payment")});
    TypeGroup->setColumns(2);
    fields->addRow(QString(), TypeGroup);

    auto *supplier = new QHBoxLayout;
    SupplierEdit = add(supplier, {}, QStringLiteral("SupplierEdit"), new QLineEdit);
    SupplierEdit->setMaxLength(10);
    SupplierBtn = addButton(supplier, QStringLiteral("..."), QStringLiteral("SupplierBtn"), [this] { SupplierBtnClick(); });
    SupplierLabel = addLabel(supplier, {}, QStringLiteral("SupplierLabel"));
    supplier->addStretch();
    SupplierRow = rowOf(supplier);
    fields->addRow(QStringLiteral("Supplier :"), SupplierRow);
    auto *invoice = new QHBoxLayout;
    InvoiceEdit = add(invoice, {}, QStringLiteral("InvoiceEdit"), new QLineEdit);
    InvoiceEdit->setMaxLength(20);
    InvoiceBtn = addButton(invoice, QStringLiteral("..."), QStringLiteral("InvoiceBtn"), [this] { InvoiceBtnClick(); });
    InvoiceLabel = addLabel(invoice, {}, QStringLiteral("InvoiceLabel"));
    invoice->addStretch();
    InvoiceRow = rowOf(invoice);
    fields->addRow(QStringLiteral("Invoice :"), InvoiceRow);
    GSTStateLabel = new QLabel;
    GSTStateLabel->setObjectName(QStringLiteral("GSTStateLabel"));
    fields->addRow(QString(), GSTStateLabel);

    highlightOnFocus({AcctEdit, DateTimePicker1, AmountEdit, TaxEdit, NarrativeEdit, SupplierEdit, InvoiceEdit});

    // Rows are shown on a scroll only while browsing; during an add or edit a move of the cursor
    // would otherwise overwrite what the user has typed.
    connect(&PoolList, &db::PagedQuery::afterScroll, this, [this] {
        if (m_mode == RecordMode::Browsing)
            showLine();
    });
    // textChanged also fires when code sets a different text, so a code chosen in the picker is
    // looked up just like a typed one. Setting the same text again fires nothing.
    connect(AcctEdit, &QLineEdit::textChanged, this, [this] { lookUpAccount(); });
    // The tax follows the amount only when the user, or a picked charge, changes it during entry.
    // Showing a stored line must keep the tax stored with it, even if the rate has changed since.
    connect(AmountEdit, &QLineEdit::textChanged, this, [this] {
        if (!m_displaying && m_mode != RecordMode::Browsing)
            computeTax();
    });
    // Ticking the box sets the tax to zero; removing the tick does not work it out again, which
    // happens at the next change of the amount.
    connect(ZeroRatedCheck, &QCheckBox::toggled, this, [this](bool ticked) {
        if (!m_displaying && ticked && m_mode != RecordMode::Browsing)
            TaxEdit->setText(kZero);
    });
    connect(TypeGroup, &ui::RadioGroup::itemIndexChanged, this, [this] { typeChanged(); });
    connect(SupplierEdit, &QLineEdit::textChanged, this, [this] { lookUpSupplier(); });
    // A charge line is kept only as picked: a typed invoice pays no particular line.
    connect(InvoiceEdit, &QLineEdit::textEdited, this, [this] { m_invSupLine.clear(); });
    // The charge is read for each change only while browsing, where the text comes from a stored
    // row. During entry chargePicked() fills the label instead, so typing an invoice number does
    // not read the database at every key.
    connect(InvoiceEdit, &QLineEdit::textChanged, this, [this] {
        if (m_mode == RecordMode::Browsing)
            showLineCharge();
    });
    EditPanel->setVisible(false);
}

// Returns 0 when the pool is closed or empty. The other methods use that as their test for "no
// line shown" before they read a field of PoolList.
qint64 PoolLinesForm::currentRecNo() const
{
    return PoolList.isOpen() && !PoolList.isEmpty() ? PoolList.integer(QStringLiteral("RECNO")) : 0;
}

// The rate is forced to 0 when GST is off, and computeTax() leaves the tax alone at a rate of 0. A
// percentage passed together with enabled = false therefore has no effect.
void PoolLinesForm::setGst(bool enabled, double percent)
{
    m_gstOn = enabled;
    m_gstRate = enabled ? percent : 0.0;
}

// ---- opening

void PoolLinesForm::formActivate(bool first)
{
    // Coming back from a picker or a message keeps the mode, the entries and the line shown.
    if (!first)
        return;
    prepare();
    // The GST basis is read here, on the first activation, and kept; shownInGstReturn() judges
    // each line by this copy and not by a fresh read.
    m_gstBasis = data::readCompanyGst(PoolList.database(), companyNumber()).basis;
    m_supplierPayment = false;
    m_supplierRegistered = true;
    readPool(PoolList, companyNumber());
    PoolList.last();
    setMode(RecordMode::Browsing);
    showLine();
    computeTotal();
}

bool PoolLinesForm::formCanClose()
{
    if (m_mode == RecordMode::Adding) {
        ui::error(QStringLiteral("Must save or cancel before exiting!"), 1);
        return false;
    }
    return true;
}

// Reads the pool again and chooses the line to show: a positive showRecNo means that record, a
// negative one the last line, and 0 the first. Callers return to browsing first, so that the moves
// made here may refill the editor.
void PoolLinesForm::readPoolAgain(qint64 showRecNo)
{
    // The place is noted before the read, as it is the fallback when the record is gone. Deleting
    // the line at place 4 of five leaves four lines, so qMin(4, 3) gives 3 and the new last line
    // is shown; deleting the line at place 1 shows the one that moved up into place 1.
    const int place = PoolList.position();
    readPool(PoolList, companyNumber());
    if (PoolList.isEmpty()) {
        // nothing to move to
    } else if (showRecNo > 0) {
        const int at = poolPlace(PoolList, showRecNo);
        PoolList.moveTo(at >= 0 ? at : qMin(qMax(place, 0), PoolList.recordCount() - 1));
    } else if (showRecNo < 0) {
        PoolList.last();
    } else if (!PoolList.isEmpty()) {
        PoolList.first();
    }
    computeTotal();
    showLine();
    poolChanged();
}

// The total is asked of the database for the whole company, not added up from the grid. An empty
// pool shows a blank, not a zero.
void PoolLinesForm::computeTotal()
{
    const bool empty = !PoolList.isOpen() || PoolList.isEmpty();
    TotalLabel->setText(empty ? QString() : ui::amountText(poolTotal(PoolList.database(), companyNumber())));
}

// ---- state

bool PoolLinesForm::shownInGstReturn() const
{
    // Only the two GST columns and the company's basis are passed on, so the answer rests on what
    // PoolList last read. Without a row the answer is false, which keeps Edit enabled on an empty
    // pool.
    return currentRecNo() != 0
           && lineInGstReturn({{QStringLiteral("GSTCALC"), PoolList.value(QStringLiteral("GSTCALC"))},
                               {QStringLiteral("GSTDATE"), PoolList.value(QStringLiteral("GSTDATE"))}},
                              m_gstBasis);
}

bool PoolLinesForm::splitSourceShown() const
{
    return currentRecNo() != 0 && !PoolList.str(QStringLiteral("SPLITSOURC")).trimmed().isEmpty();
}

// m_mode is stored first because applyButtons() reads it. modeChanged() comes last, when the panel
// and the buttons already match the new mode.
void PoolLinesForm::setMode(RecordMode mode)
{
    m_mode = mode;
    EditPanel->setVisible(mode != RecordMode::Browsing);
    applyButtons();
    modeChanged();
}

// Derives the state of the controls afresh from the mode, the row shown and the look-up flags, and
// changes none of these. Call it after any of them changes, as the look-ups do.
void PoolLinesForm::applyButtons()
{
    const bool browsing = m_mode == RecordMode::Browsing;
    const bool hasRow = currentRecNo() != 0;
    const bool settled = hasRow && shownInGstReturn();
    // A line taken up in a GST return is locked in both dialogs; a line with a SPLITSOURC is
    // locked in the cash dialog only.
    const bool locked = settled || (m_dialog == PoolDialog::CashTransactions && splitSourceShown());
    AddBtn->setEnabled(browsing);
    EditBtn->setVisible(true);
    // Edit needs no row, unlike Delete: on an empty pool it stays enabled, and EditClick() answers
    // with a message that points to Add.
    EditBtn->setEnabled(browsing && !locked);
    DeleteBtn->setEnabled(browsing && hasRow && !locked);
    // Save depends on the account look-up, so an unknown or blank account code closes it as soon
    // as the text changes.
    SaveBtn->setEnabled(!browsing && m_accountFound);
    CancelBtn->setEnabled(!browsing);
    ExitBtn->setEnabled(browsing);
    DBGrid1->setEnabled(browsing);
    DBNavigator1->setEnabled(browsing);

    const bool entering = !browsing;
    const bool moneyOpen = entering && !m_lineSettled;
    AcctEdit->setEnabled(entering);
    AcctBtn->setEnabled(entering);
    DateTimePicker1->setEnabled(entering);
    AmountEdit->setEnabled(moneyOpen);
    TaxEdit->setEnabled(moneyOpen);
    NarrativeEdit->setEnabled(entering);
    ZeroRatedCheck->setEnabled(entering);
    TypeGroup->setEnabled(entering);
    SupplierEdit->setEnabled(entering);
    SupplierBtn->setEnabled(entering);
    InvoiceEdit->setEnabled(entering);
    InvoiceBtn->setEnabled(entering);
    // The tax is worked and stored only where the line's GST is.
    TaxCaption->setVisible(m_lineGstWorked);
    TaxEdit->setVisible(m_lineGstWorked);
}

// ---- showing a line

void PoolLinesForm::clearEditor()
{
    // Without the flag, resetting the type and the amounts would run their handlers as if the user
    // had made the changes. It does not stop the account look-up: clearing AcctEdit still runs it
    // and leaves Save disabled.
    m_displaying = true;
    AcctEdit->clear();
    AcctLabel->clear();
    DeptLabel->clear();
    GSTStateLabel->clear();
    NarrativeEdit->clear();
    AmountEdit->setText(kZero);
    TaxEdit->setText(kZero);
    ZeroRatedCheck->setChecked(false);
    TypeGroup->setItemIndex(Miscellaneous);
    SupplierEdit->clear();
    SupplierLabel->clear();
    InvoiceEdit->clear();
    InvoiceLabel->clear();
    m_displaying = false;
    m_accountFound = false;
    m_lineSettled = false;
    m_supplierPayment = false;
    m_supplierRegistered = true;
    m_invSupLine.clear();
    showSupplierRows();
}

// Fills the editor from the current row. The order matters: the look-ups write into some of the
// same fields and flags, so the stored values are put in after the look-up that could overwrite
// them.
void PoolLinesForm::showLine()
{
    if (currentRecNo() == 0) {
        // On an empty pool the date already in the picker is kept, and today is used only if that
        // date is not valid. clearEditor() does not touch the date.
        const QDate keep = DateTimePicker1->date();
        clearEditor();
        DateTimePicker1->setDate(keep.isValid() ? keep : QDate::currentDate());
        if (m_dialog == PoolDialog::CashTransactions)
            LineNoEdit->setText(QStringLiteral("0"));
        applyButtons();
        return;
    }
    const auto value = [this](const char *field) { return PoolList.value(QLatin1String(field)); };
    const QVariantMap row{{QStringLiteral("LINENO"), value("LINENO")},
                          {QStringLiteral("TRANNUM"), value("TRANNUM")},
                          {QStringLiteral("BNKLINKNO"), value("BNKLINKNO")}};
    m_lineSettled = shownInGstReturn();
    const QString supplier = value("SUPPCODE").toString().trimmed();
    m_invSupLine = value("INVSUPLINE").toString().trimmed();
    m_displaying = true;
    // A line counts as a supplier payment when its SUPPCODE is filled. The type is set before
    // SupplierEdit because lookUpSupplier() reads it to decide m_supplierPayment; the flag keeps
    // typeChanged() from looking up the previous line's supplier.
    TypeGroup->setItemIndex(supplier.isEmpty() ? Miscellaneous : SupplierPayment);
    m_displaying = false;
    showSupplierRows();
    AcctEdit->setText(value("ACCTCODE").toString());
    // Called outright because setText() sends no signal when two lines in a row have the same
    // account, and the flags must still be worked out for this line.
    lookUpAccount();
    LineNoEdit->setText(data::keyNumber(poolLineNumber(row)));
    DateTimePicker1->setDate(value("TRANDATE").toDate());
    NarrativeEdit->setText(value("DESC").toString());
    // The tick comes after the account look-up, which clears it when the box is not shown, as is
    // the case while the editor panel is hidden. Set earlier, a stored ZERORATED of 1 would be
    // lost from the editor.
    m_displaying = true;
    ZeroRatedCheck->setChecked(value("ZERORATED").toLongLong() == 1);
    AmountEdit->setValue(value("AMOUNT").toDouble());
    TaxEdit->setValue(value("GSTAMT").toDouble());
    m_displaying = false;
    SupplierEdit->setText(supplier);
    if (supplier.isEmpty()) {
        m_supplierPayment = false;
        SupplierLabel->clear();
    }
    // The invoice comes from REF, but only for a supplier's line. setText() does not send
    // textEdited, so the charge line read from INVSUPLINE above is kept.
    InvoiceEdit->setText(supplier.isEmpty() ? QString() : value("REF").toString());
    showLineCharge();
    const DialogTexts t = textsOf(m_dialog);
    GSTStateLabel->setText(m_lineSettled ? t.settled : t.notSettled);
    applyButtons();
}

// ---- the account

void PoolLinesForm::lookUpAccount()
{
    const DialogTexts t = textsOf(m_dialog);
    m_accountFound = false;
    m_accountGst = false;
    const QString code = AcctEdit->text().trimmed();
    if (code.isEmpty()) {
        applyButtons();
        return;
    }
    const db::Database db = PoolList.database();
    const int coy = companyNumber();
    const auto account = data::findLedgerAccount(db, coy, code);
    if (!account) {
        AcctLabel->setText(accountMissingText());
        applyButtons();
        return;
    }
    bool deptGst = true;
    if (data::isCompanyLevelLink(account->linkCode, coy)) {
        DeptLabel->setText(t.companyLevel);
    } else {
        bool found = false;
        const company::DepartmentDetails dept = company::findDepartmentByLink(db, account->linkCode, &found);
        DeptLabel->setText(!found ? QString() : t.deptCode ? dept.deptCode + QLatin1Char(' ') + dept.busName : dept.busName);
        // A department that cannot be found does not switch GST off; the company's own setting
        // then decides alone. Only a department found with GST disabled takes the tax away.
        deptGst = !found || dept.gstEnabled;
    }
    m_lineGstWorked = m_gstOn && deptGst;
    ZeroRatedCheck->setVisible(t.zeroRatedAlways || account->isIncome());
    // A hidden box must not keep a tick from an account chosen before. isVisibleTo() also counts
    // the hidden editor panel, so while browsing the tick is cleared here and showLine() puts the
    // stored one back.
    if (!ZeroRatedCheck->isVisibleTo(this) && !m_displaying)
        ZeroRatedCheck->setChecked(false);
    m_accountGst = account->gstApplies;
    // While entering, a newly found account replaces the narrative with its description, including
    // one already typed. While browsing the stored narrative is left alone.
    if (m_mode != RecordMode::Browsing && !m_displaying)
        NarrativeEdit->setText(account->descr);
    m_accountFound = true;
    AcctLabel->setText(t.domesticText ? domesticAccountText(*account) : account->descr);
    applyButtons();
}

// Works out the tax held in the amount, in this order: nothing where the line's GST is not worked
// or the supplier is not registered, 0.00 for an account without GST, and otherwise the content at
// the company's rate. A blank or unreadable amount, or one not above zero, leaves the tax as it
// stands.
void PoolLinesForm::computeTax()
{
    if (!m_lineGstWorked)
        return;
    // A supplier that is not registered for GST keeps the tax as it is.
    if (m_supplierPayment && !m_supplierRegistered)
        return;
    if (!m_accountGst) {
        TaxEdit->setText(QStringLiteral("0.00"));
        return;
    }
    const auto amount = ui::parseNumber(AmountEdit->text());
    // The test is made in whole cents, the same way as in SaveClick(), so that an amount which
    // Save would refuse gets no tax either.
    if (!amount || money::cents(*amount) <= 0 || m_gstRate == 0.0)
        return;
    TaxEdit->setValue(money::gstContent(*amount, m_gstRate));
}

// ---- the supplier and its charge

void PoolLinesForm::showSupplierRows()
{
    const bool supplier = TypeGroup->itemIndex() == SupplierPayment;
    SupplierRow->setVisible(supplier);
    InvoiceRow->setVisible(supplier);
    // The form layout keeps the caption as a widget of its own, which would stay behind if only
    // the field were hidden.
    if (QWidget *l = m_fields->labelForField(SupplierRow))
        l->setVisible(supplier);
    if (QWidget *l = m_fields->labelForField(InvoiceRow))
        l->setVisible(supplier);
}

void PoolLinesForm::typeChanged()
{
    showSupplierRows();
    if (m_displaying)
        return;
    // Back on the first type the supplier is treated as registered again; otherwise an
    // unregistered one looked up before would still stop computeTax(). The supplier code stays in
    // its field, so choosing the supplier type again looks it up once more.
    if (TypeGroup->itemIndex() == Miscellaneous) {
        m_supplierRegistered = true;
        m_supplierPayment = false;
    } else {
        lookUpSupplier();
    }
}

void PoolLinesForm::lookUpSupplier()
{
    const QString code = SupplierEdit->text().trimmed();
    if (code.isEmpty()) {
        SupplierLabel->clear();
        m_supplierPayment = false;
        return;
    }
    const creditors::Supplier supplier = creditors::findSupplier(PoolList.database(), companyNumber(), code);
    if (!supplier.found) {
        SupplierLabel->setText(supplierMissingText());
        m_supplierPayment = false;
        return;
    }
    // The trimmed code and key of the supplier record are kept apart from the typed text: the
    // charge look-ups, the charge picker and the save use these.
    m_supplierRegistered = supplier.gstReg;
    SupplierLabel->setText(supplier.gstReg ? supplier.busName
                                           : supplier.busName + QLatin1Char(' ') + textsOf(m_dialog).notRegistered);
    m_suppCode = supplier.suppCode.trimmed();
    m_suppCoy = supplier.suppCoy.trimmed();
    m_supplierPayment = TypeGroup->itemIndex() == SupplierPayment;
}

// Shows the description of the charge and what is still due on it. The key joins the invoice, the
// supplier's code and the company, so the supplier has to be looked up first.
void PoolLinesForm::showLineCharge()
{
    const QString invoice = InvoiceEdit->text().trimmed();
    if (!m_supplierPayment || invoice.isEmpty()) {
        InvoiceLabel->clear();
        return;
    }
    const auto charge = creditors::readCharge(PoolList.database(), data::invSupCoyKey(invoice, m_suppCode, companyNumber()));
    if (!charge) {
        InvoiceLabel->setText(QStringLiteral("Could not find this invoice."));
        return;
    }
    const auto n = [&](const char *field) { return charge->value(QLatin1String(field)).toDouble(); };
    InvoiceLabel->setText(charge->value(QStringLiteral("DESC")).toString() + QStringLiteral("  Total due : ")
                          + ui::numberText(creditors::chargeAmountDue(n("AMOUNT"), n("TOTCREDIT"), n("TOTDEBIT"), n("AMTPAID"))));
}

void PoolLinesForm::AcctBtnClick()
{
    TAcctsListForm picker(this);
    picker.iCoyCode = companyNumber();
    picker.sTranType = QStringLiteral("BOTH");
    picker.BitBtn1->setEnabled(m_mode != RecordMode::Browsing);
    if (ui::runModal(&picker) == ui::mrOk && picker.bSelected)
        AcctEdit->setText(picker.CodeHolder);
}

void PoolLinesForm::SupplierBtnClick()
{
    TSupplierViewForm picker(this);
    picker.iCoyNo = companyNumber();
    picker.setWindowTitle(QStringLiteral("View/select Suppliers for : ") + m_busName);
    picker.allowSelect(true);
    if (ui::runModal(&picker) != ui::mrOk || picker.sSelCode.trimmed().isEmpty())
        return;
    // Cleared first, so that the look-up runs even for the same code.
    SupplierEdit->clear();
    SupplierEdit->setText(picker.sSelCode.trimmed());
}

void PoolLinesForm::InvoiceBtnClick()
{
    if (SupplierEdit->text().trimmed().isEmpty()) {
        ui::showMessage(QStringLiteral("Please select a supplier."));
        return;
    }
    TSelectSuppCharges picker(this);
    picker.sSuppCoy = m_suppCoy;
    picker.iCoyNo = companyNumber();
    picker.setWindowTitle(QStringLiteral("Select ") + SupplierLabel->text() + QStringLiteral(" charges for payment."));
    if (ui::runModal(&picker) != ui::mrOk)
        return;
    InvoiceEdit->setText(picker.sInvoiceNo);
    // The account goes in before chargePicked() sets the amount, because the amount's handler
    // works the tax from the GST flags that this look-up leaves behind.
    AcctEdit->setText(picker.sAcctNo);
    // Kept from the picker so that the line pays exactly this charge line. Typing in the invoice
    // field afterwards clears it.
    m_invSupLine = picker.sInvSupLine.trimmed();
    if (!m_suppCode.isEmpty())
        m_supplierPayment = true;
    chargePicked();
}

// Checks the picked charge and takes the amount from it. During entry both the charge and the
// picked line in LQCRDET must exist; if either is missing, the amount stays as it was.
void PoolLinesForm::chargePicked()
{
    const db::Database db = PoolList.database();
    const QString invoice = InvoiceEdit->text().trimmed();
    const QString key = data::invSupCoyKey(invoice, m_suppCode, companyNumber());
    const auto charge = creditors::readCharge(db, key);
    std::optional<QVariantMap> line;
    if (charge && m_mode != RecordMode::Browsing) {
        db::Query q(db, QStringLiteral("SELECT CHAR_AMT FROM LQCRDET WHERE INVSUPCOY = :sKey AND INVSUPLINE = :sLine "
                                       "ORDER BY ROWID LIMIT 1"));
        q.bind(QStringLiteral("sKey"), key);
        q.bind(QStringLiteral("sLine"), m_invSupLine);
        if (q.open() && !q.isEmpty())
            line = QVariantMap{{QStringLiteral("CHAR_AMT"), q.value(QStringLiteral("CHAR_AMT"))}};
    }
    if (!charge || (m_mode != RecordMode::Browsing && !line)) {
        InvoiceLabel->setText(QStringLiteral("Invoice not found."));
        ui::showMessage(QStringLiteral("Could not find ") + invoice, 1);
        return;
    }
    const auto n = [&](const char *field) { return charge->value(QLatin1String(field)).toDouble(); };
    InvoiceLabel->setText(charge->value(QStringLiteral("DESC")).toString() + QStringLiteral("  Total due : ")
                          + ui::numberText(creditors::chargeAmountDue(n("AMOUNT"), n("TOTCREDIT"), n("TOTDEBIT"), n("AMTPAID"))));
    // The amount is that of the single charge line, while the label tells what is due on the whole
    // charge. Setting it runs computeTax() through the field's signal.
    if (line)
        AmountEdit->setText(ui::numberText(line->value(QStringLiteral("CHAR_AMT")).toDouble()));
}

// ---- the commands

void PoolLinesForm::AddClick()
{
    if (m_mode != RecordMode::Browsing)
        return;
    // A new line starts with the date of the line shown, or with today when the pool is empty.
    const QDate keep = currentRecNo() != 0 ? DateTimePicker1->date() : QDate::currentDate();
    clearEditor();
    // Until an account is chosen only the company's setting tells whether the tax fields show;
    // lookUpAccount() then takes the department into account.
    m_lineGstWorked = m_gstOn;
    LineNoEdit->setText(data::keyNumber(nextPoolLineNo(PoolList.database(), companyNumber())));
    DateTimePicker1->setDate(keep.isValid() ? keep : QDate::currentDate());
    setMode(RecordMode::Adding);
    // The focus is set after setMode(), since the field is disabled while browsing and a disabled
    // widget cannot take it.
    AcctEdit->setFocus();
}

void PoolLinesForm::EditClick()
{
    if (m_mode != RecordMode::Browsing)
        return;
    if (currentRecNo() == 0) {
        ui::showMessage(QStringLiteral("No record to edit... click Add."), 1);
        return;
    }
    // Tested here as well as in applyButtons(), so the rule holds however this method is called,
    // and the user is told why.
    if (shownInGstReturn()) {
        ui::showMessage(editSettledText(m_dialog), 1);
        return;
    }
    if (m_dialog == PoolDialog::CashTransactions && splitSourceShown())
        return;
    setMode(RecordMode::Editing);
    // The editor already holds the line that showLine() put there. Save is opened at once, even if
    // the stored account was not found; changing the code hands the decision back to the look-up.
    m_accountFound = true;
    applyButtons();
    if (m_dialog == PoolDialog::CashTransactions)
        NarrativeEdit->setFocus();
    else
        AcctEdit->setFocus();
}

// Checks the amount and the tax, hands the entries to savePoolLine() and, on success, shows the
// saved line. After a refusal the mode and the entries stay, so the user can correct them and save
// again.
void PoolLinesForm::SaveClick()
{
    if (m_mode == RecordMode::Browsing || !SaveBtn->isEnabled())
        return;
    const auto amount = ui::parseNumber(AmountEdit->text());
    if (!amount || money::cents(*amount) <= 0) {
        ui::showMessage(amountRequiredText(), 1);
        return;
    }
    // The tax is saved as 0 where the line's GST is not worked, whatever text the hidden field
    // still holds. A blank field also means 0, but text that is not a number is refused.
    double tax = 0.0;
    if (const QString typed = TaxEdit->text().trimmed(); m_lineGstWorked && !typed.isEmpty()) {
        const auto parsed = ui::parseNumber(typed);
        if (!parsed) {
            ui::showMessage(taxNotANumberText(typed), 1);
            return;
        }
        tax = *parsed;
    }
    PoolLineInput in;
    in.dialog = m_dialog;
    // A recNo of 0 stands for a new line; an edit passes the record that PoolList is on, which is
    // still the one being edited because the grid and navigator are disabled meanwhile.
    in.recNo = m_mode == RecordMode::Editing ? currentRecNo() : 0;
    in.acctCode = AcctEdit->text();
    in.date = DateTimePicker1->date();
    in.amount = *amount;
    in.tax = tax;
    in.zeroRated = ZeroRatedCheck->isVisible() && ZeroRatedCheck->isChecked();
    in.narrative = NarrativeEdit->text();
    in.supplierPayment = TypeGroup->itemIndex() == SupplierPayment && m_supplierPayment;
    if (in.supplierPayment) {
        in.suppCode = m_suppCode;
        in.invoiceNo = InvoiceEdit->text();
        in.invSupLine = m_invSupLine;
    }
    const Outcome saved = savePoolLine(PoolList.database(), companyNumber(), in);
    if (!saved) {
        ui::showMessage(saved.text(), saved.beeps);
        return;
    }
    // Browsing has to come first: readPoolAgain() moves the cursor, and afterScroll shows a line
    // only in that mode.
    setMode(RecordMode::Browsing);
    readPoolAgain(saved.recNo);
}

void PoolLinesForm::CancelClick()
{
    if (m_mode == RecordMode::Browsing)
        return;
    // Entries live only in the fields until Save, so showing the current row again is enough to
    // undo them. This also holds for a cancelled add, as the cursor has stayed on its row.
    setMode(RecordMode::Browsing);
    showLine();
}

void PoolLinesForm::DeleteClick()
{
    if (m_mode != RecordMode::Browsing)
        return;
    // The record number is noted before the message and the deletion, because the read afterwards
    // needs it to find the place.
    const qint64 recNo = currentRecNo();
    if (recNo == 0)
        return;
    if (shownInGstReturn()) {
        ui::showMessage(deleteSettledText(), 1);
        return;
    }
    if (!ui::confirm(QStringLiteral("Confirm deletion of this entry?")))
        return;
    const Outcome deleted = deletePoolLine(PoolList.database(), companyNumber(), m_dialog, recNo);
    if (!deleted)
        ui::showMessage(deleted.text(), deleted.beeps);
    // Runs after a failure too, so the grid shows what the database now holds. If the record is
    // still there it stays the current one; if it is gone, the line that took its place is shown.
    readPoolAgain(recNo);
}

}  // namespace payments
