/*
 * Edits one payment line, from loading it to handing it over for posting. formShow() works out the
 * settled state, the GST switch and the tie, then fills the fields; the change signals of the
 * account and amount fields do the rest. AcctChange() looks the account up and sets the flags from
 * which arrangeAmounts() and AmountChange() offer and propose tax, so the account has to be in
 * place before the amount. The pickers write into the same fields and so pass through the same
 * handlers. SaveBtnClick() gathers the fields into one entry, and savePaymentLine() decides
 * whether it is posted.
 */
#include "LQChqDetails.h"

#include "company/AcctsList.h"
#include "creditors/SelectSuppCharges.h"
#include "invoicing/CliInvLst.h"

#include "data/CashJournal.h"
#include "data/CompanyKeys.h"
#include "data/CreditorKeys.h"
#include "data/CustomerKeys.h"
#include "data/InvoiceKeys.h"

#include "platform/db/Query.h"
#include "platform/money/Money.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Format.h"

namespace {

// Parses to zero cents, so with GST on, AmountChange() returns early on it and leaves the tax
// field alone; formShow() therefore sets the tax field separately.
const QString kZero = QStringLiteral("00.00");

db::Database kdw() { return db::Database::forAlias(QStringLiteral("KDW")); }

}  // namespace

TChqDetailsForm::TChqDetailsForm(QWidget *parent) : ui::Form(parent)
{
    resize(620, 300);
    auto *fields = addFields();
    auto *acctRow = new QHBoxLayout;
    AcctEdit = add(acctRow, {}, QStringLiteral("AcctEdit"), new QLineEdit);
    SpeedButton1 = addButton(acctRow, QStringLiteral("..."), QStringLiteral("SpeedButton1"), [this] { AccountPickClick(); });
    SpeedButton1->setToolTip(QStringLiteral("View/select from account list"));
    AcctLabel = addLabel(acctRow, QString(), QStringLiteral("AcctLabel"));
    acctRow->addStretch();
    fields->addRow(QStringLiteral("Account code :"), acctRow);
    DeptLabel = new QLabel;
    DeptLabel->setObjectName(QStringLiteral("DeptLabel"));
    fields->addRow(QString(), DeptLabel);

    auto *amountRow = new QHBoxLayout;
    AmountEdit = add(amountRow, {}, QStringLiteral("AmountEdit"), new ui::NumberEdit);
    AmountEdit->limitToAmounts();
    TaxTitle = addLabel(amountRow, QStringLiteral("Tax :"), QStringLiteral("TaxTitle"));
    TaxEdit = add(amountRow, {}, QStringLiteral("TaxEdit"), new ui::NumberEdit);
    TaxEdit->limitToAmounts();
    AddTaxCheck = addCheck(amountRow, QStringLiteral("Add tax"), QStringLiteral("AddTaxCheck"));
    amountRow->addStretch();
    fields->addRow(QStringLiteral("Amount : "), amountRow);
    // Set before the change signals are connected below, so no handler runs while the form is
    // still being built.
    AmountEdit->setText(QStringLiteral("0.00"));

    NarrativeEdit = new QLineEdit;
    NarrativeEdit->setObjectName(QStringLiteral("NarrativeEdit"));
    fields->addRow(QStringLiteral("Narrative :"), NarrativeEdit);

    auto *invoiceRow = new QHBoxLayout;
    InvoiceEdit = add(invoiceRow, {}, QStringLiteral("InvoiceEdit"), new QLineEdit);
    SpeedButton2 = addButton(invoiceRow, QStringLiteral("..."), QStringLiteral("SpeedButton2"), [this] { ChargePickClick(); });
    SpeedButton2->setToolTip(QStringLiteral("Select charges for payment"));
    InvoiceLabel = addLabel(invoiceRow, QString(), QStringLiteral("InvoiceLabel"));
    invoiceRow->addStretch();
    fields->addRow(QStringLiteral("Invoice Ref :"), invoiceRow);

    auto *buttons = addRow();
    buttons->addStretch();
    SaveBtn = addButton(buttons, QStringLiteral("Save F2"), QStringLiteral("SaveBtn"), [this] { SaveBtnClick(); });
    // bSaved is cleared before closing because the opener reads it as the result.
    CancelBtn = addButton(buttons, QStringLiteral("Cancel F5"), QStringLiteral("CancelBtn"), [this] {
        bSaved = false;
        closeWith(ui::mrCancel);
    });

    // Connected last, once every widget the handlers touch exists. textChanged also fires when
    // code calls setText() with a different text, which is how the pickers and formShow() set off
    // the account look-up and the tax proposal.
    connect(AcctEdit, &QLineEdit::textChanged, this, [this] { AcctChange(); });
    connect(AmountEdit, &QLineEdit::textChanged, this, [this] { AmountChange(); });
}

bool TChqDetailsForm::refund() const { return payment && payment->payee.found && payment->payee.refund; }

// The payee as the pickers' captions name it: the supplier's or customer's name, else what the
// payment window shows beside the payee.
QString TChqDetailsForm::payeeShown() const
{
    if (!payment)
        return {};
    return payment->payee.found ? payment->payee.name : payment->payee.label;
}

// ---- opening

void TChqDetailsForm::formShow()
{
    // The state members are reset before any field is filled, since filling the fields runs
    // handlers that read m_gstEnabled and m_settled.
    bSaved = false;
    m_gstEnabled = payment && payment->bGSTEnabled;
    // A reconciled payment settles even a line being added. Otherwise only an existing line can be
    // settled, so isSettledLine() is not asked in add mode.
    m_settled = payment && (payment->bReconciled || (!adding() && payments::isSettledLine(kdw(), *payment)));
    m_tied = false;
    m_invSupLine.clear();
    const db::Table *line = payment ? payment->lines : nullptr;
    const bool hasLine = line && line->isOpen() && !line->isEmpty();

    if (adding()) {
        InvoiceLabel->clear();
        InvoiceEdit->clear();
        // A new line starts on the account of the line under the window's cursor.
        AcctEdit->setText(hasLine ? line->str(QStringLiteral("ACCTNO")) : QString());
        // Called directly as well, because setText() emits nothing when the text is unchanged, and
        // the flags must still be worked out for this opening. The labels it fills are cleared
        // again just below, while the narrative it proposes stays.
        AcctChange();
        AcctLabel->clear();
        DeptLabel->clear();
        AmountEdit->setText(kZero);
        TaxEdit->setText(kZero);
    } else if (hasLine) {
        InvoiceEdit->setText(line->str(QStringLiteral("INVOICENO")));
        AcctEdit->setText(line->str(QStringLiteral("ACCTNO")));
        AcctChange();
        NarrativeEdit->setText(line->str(QStringLiteral("NARRATIVE")));
        // Setting the amount makes AmountChange() propose a tax, so the stored GSTAMT has to be
        // written after it. In the other order the proposal would replace the tax saved with the
        // line.
        AmountEdit->setText(ui::amountText(line->num(QStringLiteral("TOT_AMT"))));
        TaxEdit->setText(ui::amountText(line->num(QStringLiteral("GSTAMT"))));
        // The tie is recognised by a charge line number alone; a blank INVSUPLINE means the line
        // pays no particular charge line.
        m_invSupLine = line->str(QStringLiteral("INVSUPLINE")).trimmed();
        m_tied = !m_invSupLine.isEmpty();
    }
    // A settled line keeps its account and money; its narrative and invoice reference may change.
    AmountEdit->setEnabled(!m_settled);
    // arrangeAmounts() has already decided whether this account takes tax; combining with the
    // present state keeps a field it disabled from being enabled here.
    TaxEdit->setEnabled(!m_settled && TaxEdit->isEnabled());
    AddTaxCheck->setEnabled(!m_settled);
    AcctEdit->setEnabled(!m_settled);
    SpeedButton1->setEnabled(!m_settled);
    InvoiceEdit->setEnabled(true);
    NarrativeEdit->setEnabled(true);
    if (m_settled)
        NarrativeEdit->setFocus();
    else
        AcctEdit->setFocus();
}

// ---- the account

void TChqDetailsForm::AcctChange()
{
    // The flags are cleared first, so each early return below leaves the account invalid and
    // without tax.
    m_accountValid = false;
    m_accountGst = false;
    m_accountAddsTax = false;
    const QString code = AcctEdit->text().trimmed();
    if (!payment || code.isEmpty()) {
        arrangeAmounts();
        return;
    }
    const db::Database db = kdw();
    const auto account = data::findLedgerAccount(db, payment->iCoyCode, code);
    if (!account) {
        AcctLabel->setText(payments::accountNotFoundText());
        return;
    }
    // With bBankAlloc set, an account of another branch is refused although it exists;
    // m_accountValid stays false.
    if (payment->bBankAlloc && account->branch != payment->iBranch) {
        AcctLabel->setText(payments::otherDepartmentText());
        return;
    }
    m_accountValid = true;
    m_accountGst = account->gstApplies;
    m_accountAddsTax = payments::addsTax(*account);
    // An allocPer of 100 or more reads as wholly domestic; with 40 the label shows the description
    // followed by "40 percent is domestic."
    if (account->domestic)
        AcctLabel->setText(account->allocPer >= 100
                               ? account->descr + QStringLiteral(" is a domestic account.")
                               : account->descr + QLatin1Char(' ') + QString::number(account->allocPer)
                                     + QStringLiteral(" percent is domestic."));
    else
        AcctLabel->setText(account->descr);
    // Each valid account chosen for a new line replaces the narrative with its description,
    // including one already typed. An edited line keeps its own narrative.
    if (adding())
        NarrativeEdit->setText(account->descr);

    // A company level account has no department to look up, so it cannot switch GST off.
    if (data::isCompanyLevelLink(account->linkCode, payment->iCoyCode)) {
        DeptLabel->setText(QStringLiteral("Company level account"));
    } else {
        // The first LQCOY row by rowid that carries the account's link code names the department
        // and says whether it has GST.
        db::Query dept(db, QStringLiteral("SELECT DEPTCODE, BUSNAME, GSTENABLED FROM LQCOY WHERE LINKCODE = :sLink "
                                          "ORDER BY rowid"));
        dept.bind(QStringLiteral("sLink"), account->linkCode.trimmed());
        if (dept.open() && !dept.isEmpty()) {
            DeptLabel->setText(QStringLiteral("Account belongs to : ") + dept.str(QStringLiteral("DEPTCODE"))
                               + QLatin1Char(' ') + dept.str(QStringLiteral("BUSNAME")));
            // Once a department without GST is met, GST stays off until the editor closes.
            if (m_gstEnabled && dept.integer(QStringLiteral("GSTENABLED")) == 0)
                m_gstEnabled = false;
        } else {
            DeptLabel->setText(payments::departmentMissingText());
        }
    }
    // Has to follow the department look-up, which may just have cleared m_gstEnabled.
    arrangeAmounts();
}

// Tax can be entered when three things hold together: the payee has GST, GST is still enabled for
// the editor, and the account takes GST. If one fails, the tax field stays in view but is
// disabled.
void TChqDetailsForm::arrangeAmounts()
{
    const bool taxed = payment && payment->payee.hasGst && m_gstEnabled && m_accountGst;
    TaxEdit->setEnabled(taxed && !m_settled);
    TaxEdit->setVisible(true);
    TaxTitle->setVisible(true);
    // "Add tax" is offered where it adds: on a partly private account the amount already holds
    // the tax, of which only the business share is claimed.
    AddTaxCheck->setVisible(taxed && m_accountAddsTax);
    // isVisibleTo() tells whether the box would show once the form does, whereas isVisible() is
    // false until the form is on screen. A hidden box is unticked because AmountChange() reads the
    // tick without asking whether it can be seen.
    if (!AddTaxCheck->isVisibleTo(this))
        AddTaxCheck->setChecked(false);
    AmountEdit->setEnabled(!m_settled);
}

// Proposes the tax for each new amount, so a tax typed by hand is overwritten when the amount
// changes afterwards.
void TChqDetailsForm::AmountChange()
{
    const QString text = AmountEdit->text().trimmed();
    // A lone minus sign is a number still being typed; the tax waits for the first digit.
    if (text == QLatin1String("-"))
        return;
    if (!m_gstEnabled) {
        TaxEdit->setText(kZero);
        return;
    }
    const double amount = ui::numberOrZero(text);
    // An empty or zero amount gives nothing to work a tax from, so the tax field is left as it
    // stands.
    if (text.isEmpty() || money::cents(amount) == 0)
        return;
    const bool taxed = payment && payment->payee.hasGst && m_accountGst;
    if (!taxed) {
        TaxEdit->setText(kZero);
        return;
    }
    // The rate comes from the open payment, and the tick tells the calculation whether tax is to
    // be added to the amount entered.
    TaxEdit->setText(ui::amountText(payments::proposedLineTax(amount, AddTaxCheck->isChecked(), true,
                                                              payment->dGSTPercent)));
}

// ---- the pickers

void TChqDetailsForm::AccountPickClick()
{
    if (!payment)
        return;
    // The chosen code goes into the account field, whose change signal then checks it exactly as
    // if it had been typed.
    TAcctsListForm picker(this);
    picker.iCoyCode = payment->iCoyCode;
    picker.sTranType = QStringLiteral("EXP");
    picker.BitBtn1->setEnabled(true);
    if (ui::runModal(&picker) == ui::mrOk)
        AcctEdit->setText(picker.CodeHolder);
}

void TChqDetailsForm::ChargePickClick()
{
    if (!payment)
        return;
    // A refund picks one of the customer's invoices, with the customer key built from payee.text.
    // Other payments pick a supplier charge, keyed by payee.code.
    if (payment->payee.refund) {
        TClientInvoiceSrchForm picker(this);
        picker.sClientCoy = data::customerKey(payment->payee.text, payment->iCoyCode);
        picker.setWindowTitle(QStringLiteral("Select invoice of  ") + payeeShown() + QLatin1Char(' ')
                              + QStringLiteral("for refund."));
        ui::runModal(&picker);
        // This picker reports a choice through bSelected, so the modal result is ignored. Leaving
        // without a choice keeps the present tie.
        if (picker.bSelected && !picker.sInvoiceNo.trimmed().isEmpty())
            tieToInvoice(picker.sInvoiceNo);
        return;
    }
    TSelectSuppCharges picker(this);
    picker.iCoyNo = payment->iCoyCode;
    picker.sSuppCoy = data::suppCoyKey(payment->iCoyCode, payment->payee.code);
    picker.setWindowTitle(QStringLiteral("Select charges by : ") + payeeShown() + QStringLiteral(" for payment."));
    if (ui::runModal(&picker) == ui::mrOk) {
        tieToCharge(picker.sAcctNo, picker.sInvoiceNo, picker.sInvSupLine);
    } else {
        // Leaving the charge picker without OK unties the line. The invoice reference stays in its
        // field, but the line is saved without a charge line number.
        m_tied = false;
        m_invSupLine.clear();
    }
}

// Fills the editor from a picked charge line. The account goes in first because its handler
// overwrites the narrative of a new line and sets the tax flags; the charge's narrative and
// amount, written at the end, then replace that text and get their tax on the right account.
void TChqDetailsForm::tieToCharge(const QString &acctNo, const QString &invoiceNo, const QString &invSupLine)
{
    if (!m_settled)
        AcctEdit->setText(acctNo);  // a settled line keeps its account
    InvoiceEdit->setText(invoiceNo);
    m_invSupLine = invSupLine.trimmed();
    m_tied = true;
    if (InvoiceEdit->text().trimmed().isEmpty())
        return;
    const db::Database db = kdw();
    const QString chargeKey = data::invSupCoyKey(InvoiceEdit->text(), payment->payee.code, payment->iCoyCode);
    db::Query charge(db, QStringLiteral("SELECT \"DESC\", AMOUNT, TOTCREDIT, TOTDEBIT, AMTPAID FROM CREDITORS "
                                        "WHERE INVSUPCOY = :sInvSupCoy ORDER BY rowid"));
    charge.bind(QStringLiteral("sInvSupCoy"), chargeKey);
    // A reference that matches no charge cannot be paid against, so the tie set above is taken
    // back.
    if (!charge.open() || charge.isEmpty()) {
        InvoiceLabel->setText(QStringLiteral("No matching invoice."));
        m_tied = false;
        m_invSupLine.clear();
        return;
    }
    // What is still owed is the charge less credits, plus debits, less payments: 500 with 50
    // credited, 20 debited and 100 paid leaves 370.
    const double due = charge.num(QStringLiteral("AMOUNT")) - charge.num(QStringLiteral("TOTCREDIT"))
                       + charge.num(QStringLiteral("TOTDEBIT")) - charge.num(QStringLiteral("AMTPAID"));
    InvoiceLabel->setText(charge.str(QStringLiteral("DESC")) + QStringLiteral("  Total due : ")
                          + ui::amountText(money::roundCents(due)));
    // A settled line takes the new reference and tie, but its amount and narrative are not
    // replaced from the charge.
    if (m_settled)
        return;
    db::Query line(db, QStringLiteral("SELECT CHAR_AMT, NARRATIVE FROM LQCRDET WHERE INVSUPCOY = :sInvSupCoy "
                                      "AND INVSUPLINE = :sInvSupLine ORDER BY rowid"));
    line.bind(QStringLiteral("sInvSupCoy"), chargeKey);
    line.bind(QStringLiteral("sInvSupLine"), m_invSupLine);
    // The amount comes from the picked charge line, not from the total due shown in the label.
    // Without a matching row, amount and narrative stay as they are.
    if (line.open() && !line.isEmpty()) {
        AmountEdit->setText(ui::amountText(line.num(QStringLiteral("CHAR_AMT"))));
        NarrativeEdit->setText(line.str(QStringLiteral("NARRATIVE")));
    }
}

void TChqDetailsForm::tieToInvoice(const QString &invoiceNo)
{
    InvoiceLabel->clear();
    InvoiceEdit->setText(invoiceNo);
    const db::Database db = kdw();
    const QString key = data::invoiceKey(invoiceNo, payment->payee.text, payment->iCoyCode);
    // An invoice can be refunded only once DEBTORS holds it for this customer.
    db::Query debtor(db, QStringLiteral("SELECT 1 FROM DEBTORS WHERE CLIENTCOY = :sClientCoy AND INVCLILNK = :sKey"));
    debtor.bind(QStringLiteral("sClientCoy"), data::customerKey(payment->payee.text, payment->iCoyCode));
    debtor.bind(QStringLiteral("sKey"), key);
    if (!debtor.open() || debtor.isEmpty()) {
        InvoiceLabel->setText(QStringLiteral("Has not been billed."));
        // The reference stays in its field, but Save is blocked until an invoice that has been
        // billed is picked.
        SaveBtn->setEnabled(false);
        return;
    }
    // A billed invoice without an LQINVOICE row can still be saved; it just sets no tie and shows
    // no total.
    db::Query invoice(db, QStringLiteral("SELECT INVAMOUNT FROM LQINVOICE WHERE CLIENTCOY = :sClientCoy "
                                         "AND INVCLICOY = :sKey ORDER BY rowid"));
    invoice.bind(QStringLiteral("sClientCoy"), data::customerKey(payment->payee.text, payment->iCoyCode));
    invoice.bind(QStringLiteral("sKey"), key);
    if (invoice.open() && !invoice.isEmpty()) {
        m_tied = true;
        InvoiceLabel->setText(QStringLiteral("Total amount of invoice is  ")
                              + ui::amountText(invoice.num(QStringLiteral("INVAMOUNT"))));
    }
    SaveBtn->setEnabled(true);
}

// ---- saving

void TChqDetailsForm::SaveBtnClick()
{
    // The button's state is tested here too, so an unbilled invoice blocks saving however this
    // method is reached.
    if (!payment || !SaveBtn->isEnabled())
        return;
    const QString amountText = AmountEdit->text().trimmed();
    const double amount = ui::numberOrZero(amountText);
    // The test is on whole cents, so an amount that comes to zero cents counts as zero. A zero or
    // negative amount closes the editor with Cancel, and the entry is not kept.
    if (amountText.isEmpty() || money::cents(amount) <= 0) {
        if (money::cents(amount) < 0)
            ui::showMessage(payments::amountNotPositiveText(), 1);
        ui::showMessage(payments::amountZeroText(), 1);
        bSaved = false;
        closeWith(ui::mrCancel);
        return;
    }

    payments::LineEntry entry;
    entry.mode = adding() ? payments::LineEntry::Mode::Add : payments::LineEntry::Mode::Edit;
    entry.acctCode = AcctEdit->text();
    entry.amount = amount;
    entry.tax = ui::numberOrZero(TaxEdit->text());
    // Only a tick the user can see counts towards the posting.
    entry.addTax = AddTaxCheck->isVisible() && AddTaxCheck->isChecked();
    entry.narrative = NarrativeEdit->text();
    entry.invoiceRef = InvoiceEdit->text();
    // An untied line passes an empty charge line number, even if an invoice reference was typed.
    entry.invSupLine = m_tied ? m_invSupLine : QString();

    // The posting may ask questions through the callback, and sets closeEditor when a refusal
    // should end the editing. Otherwise the editor stays open with its fields intact, so the user
    // can correct them and save again.
    bool closeEditor = false;
    const payments::Outcome saved = payments::savePaymentLine(
        kdw(), *payment, entry, [](const QString &question, int beeps) { return ui::confirm(question, beeps); },
        &closeEditor);
    if (!saved) {
        // A refusal may come without a message; then nothing is shown.
        if (!saved.message.isEmpty())
            ui::showMessage(saved.text(), saved.beeps);
        if (closeEditor)
            closeWith(ui::mrCancel);
        return;
    }
    bSaved = true;
    closeWith(ui::mrOk);
}
