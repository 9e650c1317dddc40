/*
 * Runs the payment window for one invoice, from filling it in to posting the receipt. The
 * constructor lays out the controls and connects the account and amount boxes to their handlers;
 * the first activation then calls fill(), which reads the database through the twin's overrides.
 * From there lookUpAccount() keeps bValidAcct and the Save button in step with the account box,
 * and amountChanged() keeps the tax in step with the amount. saveClick() checks the boxes again,
 * posts the receipt and remembers the account.
 */
#include "InvoicePayment.h"

#include "AmountEntry.h"
#include "ReceiptPosting.h"

#include "company/AcctsList.h"
#include "data/CashJournal.h"
#include "data/CustomerKeys.h"
#include "data/DebtorKeys.h"
#include "data/InvoiceKeys.h"
#include "platform/ini/IniFile.h"
#include "platform/money/Money.h"
#include "platform/ui/Colours.h"
#include "platform/ui/Edits.h"

#include <QDir>
#include <QFormLayout>

namespace debtors {

namespace {

const QString kSection = QStringLiteral("LQInvPay");
const QString kKey = QStringLiteral("Account");

// An amount box of the invoice window's twin: centred, taking only keys that keep a number.
QLineEdit *amountBox(bool numeric)
{
    if (!numeric)
        return new QLineEdit;
    auto *box = new ui::NumberEdit;
    box->limitToAmounts();
    box->setAlignment(Qt::AlignCenter);
    box->setText(QStringLiteral("0.00"));
    return box;
}

// A typed amount: nothing when the text is not a number.
std::optional<double> typedAmount(const QLineEdit *box) { return ui::parseNumber(box->text().trimmed()); }

}  // namespace

// Calls none of the twin's virtual methods, since a derived override cannot be reached while the
// base is being constructed; whatever depends on them or on the opener's inputs waits for fill().
InvoicePaymentForm::InvoicePaymentForm(Twin twin, QWidget *parent) : ui::Form(parent)
{
    setHelpContext(435);
    keepNoPlacement();
    // No title-bar buttons: the window closes through Cancel or a successful save.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    resize(560, 330);

    auto *fields = addFields();
    auto *due = new QHBoxLayout;
    AmountDueEdit = add(due, {}, QStringLiteral("AmountDueEdit"), new QLineEdit);
    AmountDueEdit->setReadOnly(true);
    AmountDueEdit->setAlignment(Qt::AlignRight);
    AmountDueEdit->setMaxLength(16);
    due->addStretch();
    fields->addRow(QStringLiteral("Amount Due :"), due);

    auto *money = new QHBoxLayout;
    AmountEdit = add(money, {}, QStringLiteral("AmountEdit"), amountBox(twin == Twin::Bill));
    AmountEdit->setMaxLength(16);
    TaxEdit = add(money, QStringLiteral("Tax :"), QStringLiteral("TaxEdit"), amountBox(twin == Twin::Bill));
    TaxEdit->setMaxLength(16);
    money->addStretch();
    fields->addRow(QStringLiteral("Amount  :"), money);

    DateTimePicker1 = addDateEdit(fields, QStringLiteral("Date :"), QStringLiteral("DateTimePicker1"));
    DateTimePicker1->setMask(ui::longDateMask());
    // The position in this list is later used as an index into receiptPayMethodCodes(), so names
    // and codes must keep the same order.
    PayMethodCombo = addCombo(fields, QStringLiteral("Pay Method :"), QStringLiteral("PayMethodCombo"),
                              data::receiptPayMethodNames().mid(0, 8));
    PayMethodCombo->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    NotesEdit = addEdit(fields, QStringLiteral("Notes : "), QStringLiteral("NotesEdit"));
    NotesEdit->setMaxLength(101);

    auto *acct = new QHBoxLayout;
    AcctEdit = add(acct, {}, QStringLiteral("AcctEdit"), new QLineEdit);
    AcctEdit->setMaxLength(25);
    AcctBtn = addButton(acct, QStringLiteral("..."), QStringLiteral("AcctBtn"), [this] { acctBtnClick(); });
    AcctBtn->setToolTip(QStringLiteral("Select a ledger account"));
    AcctDescLabel = addLabel(acct, {}, QStringLiteral("AcctDescLabel"));
    acct->addStretch();
    fields->addRow(QStringLiteral("Account :"), acct);

    ClientLabel = addLabel(body(), {}, QStringLiteral("ClientLabel"));
    QFont bold = ClientLabel->font();
    bold.setBold(true);
    ClientLabel->setFont(bold);

    auto *buttons = addRow();
    buttons->addStretch();
    SaveBtn = addButton(buttons, QStringLiteral("Save F2"), QStringLiteral("SaveBtn"), [this] { saveClick(); });
    CancelBtn = addButton(buttons, QStringLiteral("Cancel F5"), QStringLiteral("CancelBtn"), [this] { close(); });
    // F2 saves whatever the state of the button, so that a missing account is said.
    bindKey(Qt::Key_F2, [this] { saveClick(); });

    highlightOnFocus({AmountEdit, TaxEdit, DateTimePicker1, NotesEdit, AcctEdit});
    // textChanged also fires for setText(), so fill() and the account picker get the look-up
    // without calling it themselves.
    connect(AcctEdit, &QLineEdit::textChanged, this, [this] { lookUpAccount(); });
    connect(AmountEdit, &QLineEdit::textChanged, this, [this] { amountChanged(); });
    SaveBtn->setEnabled(false);
}

QString InvoicePaymentForm::lastAccountFile(const db::Database &db)
{
    return QDir(db.dataFolder()).filePath(QStringLiteral("LastAcct.ini"));
}

// The section and key hold no company, so an account saved under another company is offered here
// too and has to pass this company's look-up.
QString InvoicePaymentForm::rememberedAccount(const db::Database &db)
{
    return ini::IniFile(lastAccountFile(db)).readString(kSection, kKey);
}

// Needs bGSTEnabled, dGSTPercent and m_invoiceGst, so fill() sets these before its first call.
double InvoicePaymentForm::gstOf(double amount) const
{
    return bGSTEnabled ? invoiceGstOf(amount, m_invoiceGst, dGSTPercent) : 0.0;
}

// The fill runs once: values typed, and an account chosen in the picker, stay when the window
// becomes active again after the picker or a message.
void InvoicePaymentForm::formActivate(bool first)
{
    if (first)
        fill();
}

void InvoicePaymentForm::fill()
{
    const db::Database db = database();
    // Keeps amountChanged() quiet while the boxes are filled; the tax is worked out once, further
    // down.
    m_filling = true;
    bForJob = false;
    sJobNo.clear();
    setBackground(ui::colours::darkSeaGreen());
    setWindowTitle(captionStart() + sClientCode + QLatin1Char(' ') + QStringLiteral("invoice : ") + QLatin1Char(' ')
                   + sInvoiceNo);

    const data::CompanyGst gst = data::readCompanyGst(db, iCoyCode);
    bGSTEnabled = gst.enabled;
    dGSTPercent = gst.enabled ? gst.percent : 0.0;
    sGSTType = gst.basis;

    const auto debtor = findDebtorRow(db, data::invoiceKey(sInvoiceNo, sClientCode, iCoyCode));
    m_invoiceGst = findInvoiceGst(db, data::invoiceKey(sInvoiceNo, sClientCode, iCoyCode));
    // Without a debtor row the amount due is 0, and saveClick() refuses that amount until another
    // is typed.
    dAmountDue = debtor ? receiptAmountDue(*debtor) : 0.0;
    AmountDueEdit->setText(ui::amountText(dAmountDue));

    // A remembered account is looked up as if typed.
    const QString remembered = rememberedAccount(db);
    if (remembered.trimmed().isEmpty()) {
        AcctEdit->clear();
        AcctDescLabel->clear();
        bValidAcct = false;
    } else {
        // Fires lookUpAccount(), which sets bValidAcct, sLinkCode and the description before the
        // rest of the fill goes on.
        AcctEdit->setText(remembered);
    }

    NotesEdit->setText(QStringLiteral("Payment for  ") + invoiceDescription(db));

    const QString jobNo = jobNumber(debtor);
    const auto job = findJobCard(db, data::customerKey(sClientCode, iCoyCode), jobNo);
    // The job number is taken from the job card found, not from the invoice, so a number without a
    // card leaves bForJob false and the receipt carries no job.
    if (job) {
        bForJob = true;
        sJobNo = job->value(QStringLiteral("JOBNO")).toString();
        ClientLabel->setText(QStringLiteral("Invoice is for job : ") + sJobNo + QLatin1Char(' ')
                             + job->value(QStringLiteral("DESC")).toString());
    } else {
        ClientLabel->setText(labelWithoutJob());
    }

    AmountEdit->setText(ui::amountText(dAmountDue));
    TaxEdit->setText(ui::amountText(gstOf(dAmountDue)));
    DateTimePicker1->setDate(QDate::currentDate());
    PayMethodCombo->setCurrentIndex(0);
    m_filling = false;
    // Needed for a blank remembered account, where no look-up has set the button.
    SaveBtn->setEnabled(bValidAcct);
    AmountEdit->setFocus();
}

// Runs on every change of the account text, so a half-typed code counts as invalid until it
// matches. When nothing is found iBranch and sLinkCode keep the values of the last account found,
// so they may be used only while bValidAcct is true.
void InvoicePaymentForm::lookUpAccount()
{
    const QString code = AcctEdit->text().trimmed();
    if (code.isEmpty()) {
        AcctDescLabel->clear();
        bValidAcct = false;
    } else if (const auto account = data::findLedgerAccount(database(), iCoyCode, code)) {
        iBranch = data::journalBranch(*account, iCoyCode);
        sLinkCode = data::journalLinkCode(*account, iCoyCode);
        bValidAcct = true;
        AcctDescLabel->setText(account->descr);
    } else {
        AcctDescLabel->setText(QStringLiteral("Can not find this account!"));
        bValidAcct = false;
    }
    SaveBtn->setEnabled(bValidAcct);
}

void InvoicePaymentForm::amountChanged()
{
    if (m_filling)
        return;
    // Text that is not a number leaves the tax as it was. A valid amount replaces the tax, even
    // one typed by hand, so a tax correction has to come after the last change of the amount.
    if (const auto amount = typedAmount(AmountEdit))
        TaxEdit->setText(ui::amountText(gstOf(*amount)));
}

void InvoicePaymentForm::saveClick()
{
    // Every check says what it found; any of them stops the save.
    bool refused = false;
    // Has to be tested here as well as on the button, because F2 calls this method directly.
    if (!bValidAcct) {
        ui::warning(QStringLiteral("Must enter an valid ledger account code!"));
        refused = true;
    }
    const QString amountText = AmountEdit->text().trimmed();
    const auto amount = typedAmount(AmountEdit);
    if (amountText.isEmpty()) {
        ui::warning(QStringLiteral("Must enter a payment amount!"));
        refused = true;
    } else if (!amount) {
        ui::showMessage(notAnAmountText(amountText));
        // From here on a set refused flag is what keeps the empty amount from being read below.
        refused = true;
    } else if (money::cents(*amount) == 0) {
        // Compared in cents, so that a remainder too small to post counts as 0.
        ui::warning(QStringLiteral("Payment amount cannot be 0!"));
        refused = true;
    }
    // An emptied tax box is no tax.
    const QString taxText = TaxEdit->text().trimmed();
    // The box is checked even when the company has no GST, although its value is then replaced by
    // 0 below.
    const auto tax = taxText.isEmpty() ? std::optional<double>(0.0) : typedAmount(TaxEdit);
    if (!tax) {
        ui::showMessage(notAnAmountText(taxText));
        refused = true;
    }
    if (refused)
        return;

    ReceiptInput in;
    in.kind = ReceiptKind::CustomerPayment;
    in.payerCode = sClientCode;
    in.invoiceNo = sInvoiceNo;
    in.acctCode = AcctEdit->text();
    in.date = DateTimePicker1->date();
    in.amount = *amount;
    in.gst = bGSTEnabled ? *tax : 0.0;
    in.narrative = NotesEdit->text();
    // value() gives an empty code rather than failing when no entry is selected.
    in.payMethod = data::receiptPayMethodCodes().value(PayMethodCombo->currentIndex());
    if (bForJob) {
        in.jobNo = sJobNo;
        // Job number and account link joined by one backslash: job 1204 with link code X gives
        // 1204\X. The link code belongs to the account in the box, because the save has already
        // been refused without a valid one.
        in.jobLink = sJobNo.trimmed() + QLatin1Char('\\') + sLinkCode;
    }
    const db::Database db = database();
    const Outcome saved = saveReceipt(db, iCoyCode, 0, in, EditNumbering::KeepNumber);
    if (!saved) {
        // A set error is a failure and is shown as such; otherwise the receipt was refused and the
        // reason is a warning. Either way the window stays open with its values, and the account
        // is not remembered.
        if (saved.error.isSet())
            ui::error(saved.text(), 1);
        else
            ui::warning(saved.text(), saved.beeps);
        return;
    }
    // Written only after the receipt is saved, so a cancelled or refused payment leaves the
    // earlier account in place.
    ini::IniFile(lastAccountFile(db)).writeString(kSection, kKey, AcctEdit->text());
    closeWith(ui::mrOk);
}

void InvoicePaymentForm::acctBtnClick()
{
    TAcctsListForm picker(this);
    picker.iCoyCode = iCoyCode;
    picker.sTranType = QStringLiteral("INC");
    picker.BitBtn1->setEnabled(true);
    // Setting the text starts the look-up, so a picked account is checked like a typed one.
    // Leaving the picker any other way keeps the present account.
    if (ui::runModal(&picker) == ui::mrOk)
        AcctEdit->setText(picker.CodeHolder);
}

}  // namespace debtors
