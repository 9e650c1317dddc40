/*
 * Maintains one supplier's charges and their account lines in a single window. The charge cursor
 * drives the line cursor through a master link, and in Browsing a scroll copies the current row
 * into the edits. The mode ties the rest together: setMode derives from it which controls are
 * usable, the scroll handlers and the tax proposal consult it, and SaveClick picks the posting
 * routine by it. An entry lives only in the widgets until SaveClick passes it on; after a
 * successful write reopenAt rereads both tables and returns to Browsing.
 */
#include "SuppCharges.h"

#include "ChargePosting.h"
#include "ScreenSupport.h"
#include "SuppCrDr.h"

#include "company/AcctsList.h"
#include "data/CreditorKeys.h"
#include "platform/money/Money.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Format.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Navigator.h"
#include "platform/ui/StatusBar.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>

using creditors::Outcome;

namespace {

// The caption takes `column` and the value the column after it, so a second group of amounts
// starts at column 2. The layout gives both labels their parent widget, which then owns them.
QLabel *amountLabel(QGridLayout *grid, int row, int column, const QString &caption, const QString &name)
{
    grid->addWidget(new QLabel(caption), row, column);
    auto *value = new QLabel;
    value->setObjectName(name);
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    value->setMinimumWidth(80);
    grid->addWidget(value, row, column + 1);
    return value;
}

}  // namespace

// Builds the controls and connects them, but opens no table: the opener sets iCoyCode and
// sSuppCode after construction, so the opening waits for formShow.
TSuppChargesForm::TSuppChargesForm(QWidget *parent)
    : ui::Form(parent),
      ChargeTable(db::Database::forAlias(QStringLiteral("KDW")), QStringLiteral("CREDITORS")),
      LineTable(db::Database::forAlias(QStringLiteral("KDW")), QStringLiteral("LQCRDET"))
{
    setWindowTitle(QStringLiteral("Supplier charges"));
    resize(820, 600);

    auto *header = addRow();
    auto *fields = addFields(header);
    InvoiceEdit = addEdit(fields, QStringLiteral("Invoice no :"), QStringLiteral("InvoiceEdit"));
    InvoiceEdit->setMaxLength(15);
    EntryDatePicker = addDateEdit(fields, QStringLiteral("Date received :"), QStringLiteral("EntryDatePicker"));
    EntryDatePicker->setMask(QStringLiteral("dd mmm yyyy"));
    DueDatePicker = addDateEdit(fields, QStringLiteral("Due date :"), QStringLiteral("DueDatePicker"));
    DueDatePicker->setMask(QStringLiteral("dd mmm yyyy"));
    DescEdit = addEdit(fields, QStringLiteral("Description :"), QStringLiteral("DescEdit"));
    DescEdit->setMaxLength(250);
    auto *totals = new QGridLayout;
    header->addLayout(totals);
    TotalLabel = amountLabel(totals, 0, 0, QStringLiteral("Total :"), QStringLiteral("TotalLabel"));
    GSTAmtLabel = amountLabel(totals, 1, 0, QStringLiteral("G.S.T. :"), QStringLiteral("GSTAmtLabel"));
    BusAmtLabel = amountLabel(totals, 2, 0, QStringLiteral("Business :"), QStringLiteral("BusAmtLabel"));
    CreditLabel = amountLabel(totals, 0, 2, QStringLiteral("Credits :"), QStringLiteral("CreditLabel"));
    DebitLabel = amountLabel(totals, 1, 2, QStringLiteral("Debits :"), QStringLiteral("DebitLabel"));
    PaidLabel = amountLabel(totals, 2, 2, QStringLiteral("Paid :"), QStringLiteral("PaidLabel"));
    DueLabel = amountLabel(totals, 3, 2, QStringLiteral("Due :"), QStringLiteral("DueLabel"));
    GSTStateLabel = new QLabel;
    GSTStateLabel->setObjectName(QStringLiteral("GSTStateLabel"));
    totals->addWidget(GSTStateLabel, 3, 0, 1, 2);

    DBNavigator1 = addNavigator(body(), QStringLiteral("DBNavigator1"));
    DBNavigator1->setTable(&ChargeTable);
    auto *chargeButtons = addRow();
    BitBtn1 = addButton(chargeButtons, QStringLiteral("Add F2"), QStringLiteral("BitBtn1"), [this] { AddClick(); });
    BitBtn2 = addButton(chargeButtons, QStringLiteral("Edit F3"), QStringLiteral("BitBtn2"), [this] { EditClick(); });
    BitBtn3 = addButton(chargeButtons, QStringLiteral("Save F4"), QStringLiteral("BitBtn3"), [this] { SaveClick(); });
    BitBtn4 = addButton(chargeButtons, QStringLiteral("Cancel F5"), QStringLiteral("BitBtn4"), [this] { CancelClick(); });
    BitBtn5 = addButton(chargeButtons, QStringLiteral("Delete F6"), QStringLiteral("BitBtn5"), [this] { DeleteClick(); });
    NotesBtn = addButton(chargeButtons, QStringLiteral("Notes"), QStringLiteral("NotesBtn"), [this] { NotesClick(); });

    DBGrid1 = addGrid(body(), QStringLiteral("DBGrid1"));
    DBGrid1->addColumn(QStringLiteral("Line"), QStringLiteral("LINENO")).width(40);
    DBGrid1->addColumn(QStringLiteral("Account"), QStringLiteral("ACCTNO")).width(80);
    DBGrid1->addColumn(QStringLiteral("Narrative"), QStringLiteral("NARRATIVE")).width(260).minWidth(200).widening();
    DBGrid1->addColumn(QStringLiteral("Amount"), QStringLiteral("TOT_AMT")).mask(QStringLiteral("0.00")).width(80);
    DBGrid1->addColumn(QStringLiteral("Tax"), QStringLiteral("GSTAMT")).mask(QStringLiteral("0.00")).width(70);
    DBGrid1->addColumn(QStringLiteral("Business"), QStringLiteral("BUS_AMT")).mask(QStringLiteral("0.00")).width(80);
    // A line's status in words: "U" open for payment, "B" paid by a payment line.
    DBGrid1->addComputed(QStringLiteral("Status"), [](const ui::RowView &row) {
               // Blanks around the code are trimmed before comparing, so "U " also reads as
               // Unpaid. A code other than U or B is shown as it stands.
               const QString status = row.value(QStringLiteral("STATUS")).toString().trimmed();
               return status == QLatin1String("U")   ? QStringLiteral("Unpaid")
                      : status == QLatin1String("B") ? QStringLiteral("Paid")
                                                     : status;
           })
        .width(60);
    DBGrid1->setTable(&LineTable);

    auto *lineFields = addFields();
    auto *acctRow = new QHBoxLayout;
    AcctEdit = add(acctRow, {}, QStringLiteral("AcctEdit"), new QLineEdit);
    AcctEdit->setMaxLength(20);
    SpeedButton1 = addButton(acctRow, QStringLiteral("..."), QStringLiteral("SpeedButton1"), [this] { PickAccountClick(); });
    AcctLabel = addLabel(acctRow, {}, QStringLiteral("AcctLabel"));
    acctRow->addStretch();
    lineFields->addRow(QStringLiteral("Account :"), acctRow);
    NarrEdit = addEdit(lineFields, QStringLiteral("Narrative :"), QStringLiteral("NarrEdit"));
    NarrEdit->setMaxLength(250);
    AmountEdit = addNumberEdit(lineFields, QStringLiteral("Amount :"), QStringLiteral("AmountEdit"));
    AmountEdit->limitToAmounts();
    TaxEdit = addNumberEdit(lineFields, QStringLiteral("Tax :"), QStringLiteral("TaxEdit"));
    TaxEdit->limitToAmounts();

    auto *lineButtons = addRow();
    BitBtn7 = addButton(lineButtons, QStringLiteral("Add line F10"), QStringLiteral("BitBtn7"), [this] { AddLineClick(); });
    BitBtn8 = addButton(lineButtons, QStringLiteral("Edit line F11"), QStringLiteral("BitBtn8"), [this] { EditLineClick(); });
    BitBtn9 = addButton(lineButtons, QStringLiteral("Delete line F12"), QStringLiteral("BitBtn9"),
                        [this] { DeleteLineClick(); });
    lineButtons->addStretch();
    BitBtn6 = addButton(lineButtons, QStringLiteral("Exit"), QStringLiteral("BitBtn6"), [this] { close(); });

    statusBar()->addPanel(200);
    statusBar()->addPanel();
    statusBar()->showClock(1, QStringLiteral("d mmmm yyyy"));
    highlightOnFocus({InvoiceEdit, EntryDatePicker, DueDatePicker, DescEdit, AcctEdit, NarrEdit, AmountEdit, TaxEdit});
    // The condition reads m_mode when it is asked, not now, so it follows the form from browsing
    // into an entry and back.
    refuseCloseWhile([this] { return m_mode != Mode::Browsing; }, QStringLiteral("Must save or cancel before exiting!"));

    // The lines follow the current charge by the INVSUPCOY value they share, so moving the charge
    // cursor changes which rows LineTable offers.
    LineTable.setIndexName(QStringLiteral("INVSUPCOY"));
    LineTable.setMasterLink(&ChargeTable, QStringLiteral("INVSUPCOY"));
    // Both scroll handlers act only in Browsing; during an entry a reload would overwrite what the
    // user has typed.
    connect(&ChargeTable, &db::Table::afterScroll, this, [this] {
        if (m_mode == Mode::Browsing)
            showCharge();
    });
    connect(&LineTable, &db::Table::afterScroll, this, [this] {
        if (m_mode == Mode::Browsing)
            showLine();
    });
    // textChanged also fires for setText, so a code set by the picker or by showLine is looked up
    // like a typed one. The lookup comes first because proposeTax uses the m_account it stores.
    connect(AcctEdit, &QLineEdit::textChanged, this, [this] {
        lookUpAccount();
        proposeTax();
    });
    // textEdited fires for the user's typing but not for setText, so filling the box from code
    // starts no proposal here.
    connect(AmountEdit, &QLineEdit::textEdited, this, [this] { proposeTax(); });
    setMode(Mode::Browsing);
}

// Reads the GST settings and the supplier once per showing; proposeTax and NotesClick work from
// these copies. iCoyCode and sSuppCode must be set by then.
void TSuppChargesForm::formShow()
{
    const db::Database db = ChargeTable.database();
    m_gst = data::readCompanyGst(db, iCoyCode);
    m_supplier = creditors::findSupplier(db, iCoyCode, sSuppCode);
    setWindowTitle(QStringLiteral("Supplier charges for : ") + sSuppCode.trimmed() + QLatin1Char(' ') + m_supplier.busName);
    // Index and range belong together: the range value is built from company and supplier code,
    // the key that SUPPCOY orders by.
    ChargeTable.setIndexName(QStringLiteral("SUPPCOY"));
    ChargeTable.setRange(data::suppCoyKey(iCoyCode, sSuppCode));
    ChargeTable.open();
    LineTable.open();
    setMode(Mode::Browsing);
    // Called outright, so the fields are right even if opening the tables raised no scroll, and
    // are cleared when the supplier has no charges.
    showCharge();
}

// The INVSUPCOY value by which the posting routines and the notes window identify the current
// charge; empty text when there is no charge.
QString TSuppChargesForm::currentKey() const
{
    return ChargeTable.isEmpty() ? QString() : ChargeTable.str(QStringLiteral("INVSUPCOY"));
}

// Stores the mode and works out from it, and from whether rows exist, which controls are enabled.
// It must run again when rows come or go, not only when the mode changes. Example: browsing a
// supplier with one charge and no lines enables Edit, Delete, Notes and Add line, while Edit line
// and Delete line stay off.
void TSuppChargesForm::setMode(Mode mode)
{
    m_mode = mode;
    const bool browsing = mode == Mode::Browsing;
    const bool charge = mode == Mode::AddingCharge || mode == Mode::EditingCharge;
    const bool line = mode == Mode::AddingLine || mode == Mode::EditingLine;
    // isOpen() is tested first because the constructor calls this method before formShow has
    // opened the tables.
    const bool any = ChargeTable.isOpen() && !ChargeTable.isEmpty();
    const bool anyLine = any && LineTable.isOpen() && !LineTable.isEmpty();
    BitBtn1->setEnabled(browsing);
    BitBtn2->setEnabled(browsing && any);
    BitBtn5->setEnabled(browsing && any);
    NotesBtn->setEnabled(browsing && any);
    BitBtn7->setEnabled(browsing && any);
    BitBtn8->setEnabled(browsing && anyLine);
    BitBtn9->setEnabled(browsing && anyLine);
    // Save and Cancel are the two ways out of an entry, so they are enabled exactly when the
    // browsing buttons are not.
    BitBtn3->setEnabled(!browsing);
    BitBtn4->setEnabled(!browsing);
    BitBtn6->setEnabled(browsing);
    // The navigator and the grid are locked during an entry because SaveClick takes the charge key
    // and the line's row number from the cursors; moving them would direct the save at another
    // row.
    DBNavigator1->setEnabled(browsing);
    DBGrid1->setEnabled(browsing);
    InvoiceEdit->setEnabled(mode == Mode::AddingCharge);  // the number other tables refer to stays
    for (QWidget *w : std::initializer_list<QWidget *>{EntryDatePicker, DueDatePicker, DescEdit})
        w->setEnabled(charge);
    for (QWidget *w : std::initializer_list<QWidget *>{AcctEdit, SpeedButton1, NarrEdit, AmountEdit, TaxEdit})
        w->setEnabled(line);
    // A line a payment has paid keeps its amount.
    if (mode == Mode::EditingLine && LineTable.str(QStringLiteral("STATUS")) == QLatin1String("B"))
        AmountEdit->setEnabled(false);
    // The texts stand in the order of Mode's enumerators, because int(mode) is the index:
    // EditingCharge is 2 and gives "Editing charge". A new enumerator needs its text at the same
    // place.
    static const QStringList states{QStringLiteral("Browsing"), QStringLiteral("Adding charge"),
                                    QStringLiteral("Editing charge"), QStringLiteral("Adding line"),
                                    QStringLiteral("Editing line")};
    statusBar()->setText(0, states.value(int(mode)));
}

// The blank header, used both for a new charge and for a supplier without charges. Both dates
// start at today, so if the user leaves them alone, addCharge receives today as date received and
// as due date.
void TSuppChargesForm::clearCharge()
{
    InvoiceEdit->clear();
    EntryDatePicker->setDate(QDate::currentDate());
    DueDatePicker->setDate(QDate::currentDate());
    DescEdit->clear();
    for (QLabel *l : {TotalLabel, GSTAmtLabel, BusAmtLabel, CreditLabel, DebitLabel, PaidLabel, DueLabel})
        l->setText(ui::amountText(0.0));
    GSTStateLabel->clear();
}

// Fills the header from the current charge, the line fields through showLine, and then renews the
// enabled states. It leaves the mode as it is, so a caller that ends an entry must set Browsing
// first.
void TSuppChargesForm::showCharge()
{
    if (!ChargeTable.isOpen() || ChargeTable.isEmpty()) {
        clearCharge();
        clearLine();
        // Passing the present mode changes nothing but the enabled states, which depend on the row
        // counts.
        setMode(m_mode);
        return;
    }
    const auto num = [this](const char *field) { return ChargeTable.num(QString::fromLatin1(field)); };
    InvoiceEdit->setText(ChargeTable.str(QStringLiteral("INVOICENO")));
    EntryDatePicker->setDate(ChargeTable.date(QStringLiteral("ENTRYDATE")));
    DueDatePicker->setDate(ChargeTable.date(QStringLiteral("DUEDATE")));
    DescEdit->setText(ChargeTable.str(QStringLiteral("DESC")));
    TotalLabel->setText(ui::amountText(num("AMOUNT")));
    GSTAmtLabel->setText(ui::amountText(num("GSTAMOUNT")));
    BusAmtLabel->setText(ui::amountText(num("BUSAMT")));
    CreditLabel->setText(ui::amountText(num("TOTCREDIT")));
    DebitLabel->setText(ui::amountText(num("TOTDEBIT")));
    PaidLabel->setText(ui::amountText(num("AMTPAID")));
    // The amount due is worked out here, not read from a field: an amount of 110.00 with credits
    // of 10.00, debits of 5.00 and 50.00 paid gives 110 - 10 + 5 - 50 = 55.00.
    DueLabel->setText(ui::amountText(
        creditors::chargeAmountDue(num("AMOUNT"), num("TOTCREDIT"), num("TOTDEBIT"), num("AMTPAID"))));
    // Only the value 1 counts as calculated; any other value shows the second text.
    GSTStateLabel->setText(ChargeTable.integer(QStringLiteral("GSTCALC")) == 1 ? QStringLiteral("G.S.T. calculated.")
                                                                               : QStringLiteral("G.S.T. not calculated."));
    showLine();
    setMode(m_mode);
}

// The order matters during a line entry: clearing AcctEdit can run proposeTax, which writes
// TaxEdit, so the tax is reset after it.
void TSuppChargesForm::clearLine()
{
    AcctEdit->clear();
    NarrEdit->clear();
    AmountEdit->setText(QStringLiteral("0.00"));
    TaxEdit->setText(QStringLiteral("0.00"));
}

// Shows the stored line, or blank fields when the charge has none. AcctLabel is not set here:
// changing AcctEdit starts the lookup that fills it.
void TSuppChargesForm::showLine()
{
    if (!LineTable.isOpen() || LineTable.isEmpty()) {
        clearLine();
        return;
    }
    AcctEdit->setText(LineTable.str(QStringLiteral("ACCTNO")));
    NarrEdit->setText(LineTable.str(QStringLiteral("NARRATIVE")));
    AmountEdit->setValue(LineTable.num(QStringLiteral("TOT_AMT")));
    TaxEdit->setValue(LineTable.num(QStringLiteral("GSTAMT")));
}

// Keeps the account matching the typed code in m_account, which tests false when there is none. It
// runs on every change of the text, so a half-typed code can show the not-found message until it
// is complete.
void TSuppChargesForm::lookUpAccount()
{
    m_account = data::findLedgerAccount(ChargeTable.database(), iCoyCode, AcctEdit->text());
    // An empty box is not reported as an unknown account; its label is simply blank.
    if (AcctEdit->text().trimmed().isEmpty())
        AcctLabel->clear();
    else
        AcctLabel->setText(m_account ? creditors::accountShareText(*m_account) : QStringLiteral("Can not find this account!"));
}

// Proposes the line's tax from the amount, the company's GST settings, the supplier's registration
// and the account. It overwrites what TaxEdit holds, so a tax typed by hand lasts only until the
// amount or the account changes again.
void TSuppChargesForm::proposeTax()
{
    // Outside a line entry the box shows the stored tax, which must not be replaced; showLine
    // reaches this method by changing AcctEdit.
    if (m_mode != Mode::AddingLine && m_mode != Mode::EditingLine)
        return;
    // Without a known account the proposal is 0.00.
    const double tax = m_account ? creditors::proposedLineGst(AmountEdit->value(), m_gst, m_supplier.gstReg, *m_account) : 0.0;
    TaxEdit->setValue(tax);
}

// The mode is set first: it keeps the scroll handlers from refilling the cleared fields, and it
// enables InvoiceEdit, which could not take the focus while disabled.
void TSuppChargesForm::AddClick()
{
    setMode(Mode::AddingCharge);
    clearCharge();
    clearLine();
    InvoiceEdit->setFocus();
}

// The check comes before the change of mode, so a refused charge stays in Browsing with the reason
// shown. The fields need no reload, as browsing already shows the current charge.
void TSuppChargesForm::EditClick()
{
    const Outcome allowed = creditors::canEditCharge(ChargeTable.database(), currentKey());
    if (!allowed) {
        ui::warning(allowed.text(), 1);
        return;
    }
    setMode(Mode::EditingCharge);
    DescEdit->setFocus();
}

// Sends the contents of the widgets to the posting routine that fits the mode. On a refusal the
// mode and the fields stay as they are, so the user can correct the entry and save again.
void TSuppChargesForm::SaveClick()
{
    const db::Database db = ChargeTable.database();
    // These are the rows to return to after the save; adding a charge or a line replaces the one
    // concerned.
    qint64 chargeRecNo = ChargeTable.recNo();
    qint64 lineRecNo = LineTable.recNo();
    Outcome outcome;
    const creditors::ChargeHeaderInput header{InvoiceEdit->text(), EntryDatePicker->date(), DueDatePicker->date(),
                                              DescEdit->text()};
    const creditors::ChargeLineInput line{AcctEdit->text(), NarrEdit->text(), AmountEdit->value(), TaxEdit->value()};
    switch (m_mode) {
    case Mode::AddingCharge: {
        QString key;
        outcome = creditors::addCharge(db, iCoyCode, sSuppCode, header, &key);
        if (outcome) {
            // addCharge hands back the key of the new charge, so its row number has to be read. If
            // the charge is not found, 0 makes refreshAt fall back to the former position.
            const auto added = creditors::readCharge(db, key);
            chargeRecNo = added ? added->value(QStringLiteral("RECNO")).toLongLong() : 0;
        }
        break;
    }
    case Mode::EditingCharge:
        outcome = creditors::editCharge(db, currentKey(), header);
        break;
    case Mode::AddingLine:
        // The row number is passed by address, so that reopening can stand on the new line.
        outcome = creditors::addChargeLine(db, currentKey(), line, &lineRecNo);
        break;
    case Mode::EditingLine:
        outcome = creditors::editChargeLine(db, lineRecNo, line);
        break;
    // Nothing is being entered, so the method leaves before the unset outcome is tested.
    case Mode::Browsing:
        return;
    }
    if (!outcome) {
        ui::error(outcome.text(), 1);
        return;
    }
    // Set before the cursors move, so that the scroll handlers treat the moves in reopenAt as
    // ordinary browsing.
    m_mode = Mode::Browsing;
    reopenAt(chargeRecNo, lineRecNo);
}

// Nothing has been written yet, so showing the current rows again discards the entry. Browsing has
// to be set first, or refilling AcctEdit would run the tax proposal as if the line were still
// being entered.
void TSuppChargesForm::CancelClick()
{
    setMode(Mode::Browsing);
    showCharge();
}

// Asks canDeleteCharge before asking the user, so that nobody confirms a deletion already known to
// be refused. The deletion has an outcome of its own, which is checked as well.
void TSuppChargesForm::DeleteClick()
{
    const db::Database db = ChargeTable.database();
    const Outcome allowed = creditors::canDeleteCharge(db, currentKey());
    if (!allowed) {
        ui::warning(allowed.text(), 1);
        return;
    }
    if (!ui::confirm(QStringLiteral("Delete this charge and its lines?")))
        return;
    const Outcome outcome = creditors::deleteCharge(db, currentKey());
    if (!outcome) {
        ui::error(outcome.text(), 1);
        return;
    }
    // With 0 the cursor keeps its place: deleting the charge at position 1 of three leaves two,
    // and min(1, 1) = 1 is the charge that followed it.
    reopenAt(0, 0);
}

// A new line has to pass the same check as an edit of the charge itself. The mode comes before the
// focus because AcctEdit is disabled while browsing.
void TSuppChargesForm::AddLineClick()
{
    const Outcome allowed = creditors::canEditCharge(ChargeTable.database(), currentKey());
    if (!allowed) {
        ui::warning(allowed.text(), 1);
        return;
    }
    setMode(Mode::AddingLine);
    clearLine();
    AcctEdit->setFocus();
}

void TSuppChargesForm::EditLineClick()
{
    const Outcome allowed = creditors::canEditCharge(ChargeTable.database(), currentKey());
    if (!allowed) {
        ui::warning(allowed.text(), 1);
        return;
    }
    setMode(Mode::EditingLine);
    // The narrative can be edited on every line, whereas the amount is locked on one with status
    // "B".
    NarrEdit->setFocus();
}

// Here a refusal comes from deleteChargeLine itself, after the user has confirmed, and is shown as
// a warning.
void TSuppChargesForm::DeleteLineClick()
{
    if (LineTable.isEmpty())
        return;
    if (!ui::confirm(QStringLiteral("Delete this line?")))
        return;
    const Outcome outcome = creditors::deleteChargeLine(ChargeTable.database(), LineTable.recNo());
    if (!outcome) {
        ui::warning(outcome.text(), 1);
        return;
    }
    // The charge is reread along with its lines, so the totals on screen are those now stored.
    reopenAt(ChargeTable.recNo(), 0);
}

// Gives the notes window the charge's key and the settings for its tax proposal, then waits for it
// to close. Both tables are reread however it ends, because saved notes are not undone by closing
// the window.
void TSuppChargesForm::NotesClick()
{
    if (ChargeTable.isEmpty())
        return;
    TSuppCrDrForm notes(this);
    notes.iCoyCode = iCoyCode;
    notes.sInvSupCoy = currentKey();
    notes.sSuppCode = m_supplier.suppCode;
    notes.sInvoiceNo = ChargeTable.str(QStringLiteral("INVOICENO"));
    // Both conditions are needed: with GST enabled for the company but an unregistered supplier,
    // the notes window proposes no tax.
    notes.bGSTEnabled = m_gst.enabled && m_supplier.gstReg;
    notes.dGSTPercent = m_gst.percent;
    notes.setWindowTitle(QStringLiteral("Credit and Debit notes for invoice : ") + notes.sInvoiceNo + QStringLiteral(" from ")
                         + m_supplier.busName);
    ui::runModal(&notes);
    reopenAt(ChargeTable.recNo(), LineTable.recNo());
}

void TSuppChargesForm::PickAccountClick()
{
    TAcctsListForm picker(this);
    picker.iCoyCode = iCoyCode;
    picker.sTranType = QStringLiteral("EXP");
    // An account can be chosen only during a line entry, the same modes in which setMode enables
    // SpeedButton1.
    picker.BitBtn1->setEnabled(m_mode == Mode::AddingLine || m_mode == Mode::EditingLine);
    // Setting the text triggers the account lookup and the tax proposal, so neither is called
    // here. Any other result leaves the line as it was.
    if (ui::runModal(&picker) == ui::mrOk)
        AcctEdit->setText(picker.CodeHolder);
}

// The charge is placed first because LineTable is linked to it, so the line is then sought among
// that charge's lines. The closing showCharge covers the case where no cursor moved.
void TSuppChargesForm::reopenAt(qint64 chargeRecNo, qint64 lineRecNo)
{
    creditors::refreshAt(ChargeTable, chargeRecNo);
    creditors::refreshAt(LineTable, lineRecNo);
    setMode(Mode::Browsing);
    showCharge();
}
