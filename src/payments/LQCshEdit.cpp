/*
 * Shows one stored line of a bank transaction and, once Edit is pressed, sends the changed fields
 * back through payments::saveDepositLine(). showLine() fills the widgets from the database on
 * first activation, after a save and after Cancel, and its callers must clear m_editing first.
 * m_editing, m_accountFound and m_locks decide together which controls are open, so applyState()
 * has to follow a change to them. m_displaying is raised while showLine() writes to the widgets,
 * which keeps the change handlers from taking stored values for typing.
 */
#include "LQCshEdit.h"

#include "company/AcctsList.h"
#include "data/BankingKeys.h"
#include "data/CashJournal.h"

#include "platform/money/Money.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Format.h"

#include <QFormLayout>
#include <QHBoxLayout>

#include <cmath>

namespace {

db::Database kdw() { return db::Database::forAlias(QStringLiteral("KDW")); }

}  // namespace

// Asked for at each call instead of being set up in the constructor, because the opener fills
// iCoyCode only after the form is built.
QString TLQCshEditForm::gstBasis() const { return data::readCompanyGst(kdw(), iCoyCode).basis; }

TLQCshEditForm::TLQCshEditForm(QWidget *parent) : ui::Form(parent)
{
    setHelpContext(480);
    resize(620, 300);
    auto *fields = addFields();
    auto *acct = new QHBoxLayout;
    AcctEdit = add(acct, {}, QStringLiteral("AcctEdit"), new QLineEdit);
    AcctEdit->setMaxLength(15);
    AcctBtn = addButton(acct, QStringLiteral("..."), QStringLiteral("AcctBtn"), [this] { AcctBtnClick(); });
    AcctBtn->setToolTip(QStringLiteral("View/select from account list"));
    AcctLabel = addLabel(acct, {}, QStringLiteral("AcctLabel"));
    acct->setStretchFactor(AcctLabel, 1);
    fields->addRow(QStringLiteral("Purpose :"), acct);

    auto *numberRow = new QHBoxLayout;
    LineNoEdit = add(numberRow, {}, QStringLiteral("LineNoEdit"), new QLineEdit);
    LineNoEdit->setReadOnly(true);
    LineNoEdit->setMaxLength(5);
    addLabel(numberRow, QStringLiteral("Date :"));
    DateTimePicker1 = add(numberRow, {}, QStringLiteral("DateTimePicker1"), new ui::DateEdit);
    DateTimePicker1->setMask(ui::longDateMask());
    numberRow->addStretch();
    fields->addRow(QStringLiteral("Line No. : "), numberRow);

    auto *money = new QHBoxLayout;
    AmountEdit = add(money, {}, QStringLiteral("AmountEdit"), new ui::NumberEdit);
    AmountEdit->limitToAmounts();
    TaxEdit = add(money, QStringLiteral("Tax: "), QStringLiteral("TaxEdit"), new ui::NumberEdit);
    TaxEdit->limitToAmounts();
    ZeroRatedCheck = addCheck(money, QStringLiteral("Zero rated"), QStringLiteral("ZeroRatedCheck"));
    money->addStretch();
    fields->addRow(QStringLiteral("Amount : "), money);
    NarrativeEdit = new QLineEdit;
    NarrativeEdit->setObjectName(QStringLiteral("NarrativeEdit"));
    NarrativeEdit->setMaxLength(250);
    fields->addRow(QStringLiteral("Narrative :"), NarrativeEdit);
    GSTStateLabel = new QLabel;
    GSTStateLabel->setObjectName(QStringLiteral("GSTStateLabel"));
    fields->addRow(QString(), GSTStateLabel);

    auto *buttons = addRow();
    EditBtn = addButton(buttons, QStringLiteral("Edit F2"), QStringLiteral("EditBtn"), [this] { EditClick(); });
    SaveBtn = addButton(buttons, QStringLiteral("Save F4"), QStringLiteral("SaveBtn"), [this] { SaveClick(); });
    CancelBtn = addButton(buttons, QStringLiteral("Cancel F5"), QStringLiteral("CancelBtn"), [this] { CancelClick(); });
    buttons->addStretch();
    ExitBtn = addButton(buttons, QStringLiteral("Exit"), QStringLiteral("ExitBtn"), [this] { ExitClick(); });

    highlightOnFocus({AcctEdit, DateTimePicker1, AmountEdit, TaxEdit, NarrativeEdit});
    // textChanged also fires for setText(), so a code chosen in the account list is looked up just
    // like a typed one.
    connect(AcctEdit, &QLineEdit::textChanged, this, [this] { lookUpAccount(); });
    connect(AmountEdit, &QLineEdit::textChanged, this, [this] {
        // Without this test, showing a stored line would compute a new tax from its amount instead
        // of leaving the stored figures alone.
        if (m_displaying || !m_editing)
            return;
        if (bGSTEnabled)
            computeTax();
    });
    // Only a tick made while editing clears the tax. showLine() sets this box after it has filled
    // TaxEdit, so an unguarded handler would replace the stored tax on display.
    connect(ZeroRatedCheck, &QCheckBox::toggled, this, [this](bool ticked) {
        if (!m_displaying && m_editing && ticked)
            TaxEdit->setText(QStringLiteral("00.00"));
    });
}

void TLQCshEditForm::formActivate(bool first)
{
    // The window is activated again whenever the user comes back to it. Reloading then would drop
    // out of editing and lose what was typed.
    if (!first)
        return;
    m_editing = false;
    showLine();
    EditBtn->setFocus();
}

bool TLQCshEditForm::formCanClose()
{
    if (m_editing) {
        ui::error(QStringLiteral("Must save or cancel before exiting!"), 1);
        return false;
    }
    return true;
}

void TLQCshEditForm::showLine()
{
    // When no line is found, the fields and locks stay as they were; the account lookup and
    // applyState() below still run.
    const auto line = payments::readDepositLine(kdw(), iCoyCode, iLineRecNo, sBnkTrnLnk);
    m_displaying = true;
    if (line) {
        const auto value = [&](const char *field) { return line->value(QLatin1String(field)); };
        AcctEdit->setText(value("ACCTCODE").toString());
        LineNoEdit->setText(data::keyNumber(qint64(std::llround(value("LINENO").toDouble()))));
        DateTimePicker1->setDate(value("TRANDATE").toDate());
        NarrativeEdit->setText(value("DESC").toString());
        AmountEdit->setValue(value("AMOUNT").toDouble());
        TaxEdit->setValue(value("GSTAMT").toDouble());
        ZeroRatedCheck->setChecked(value("ZERORATED").toLongLong() == 1);
        const bool settled = payments::lineInGstReturn(*line, gstBasis());
        GSTStateLabel->setText(settled ? QStringLiteral("G.S.T. calculated.") : QStringLiteral("G.S.T. not calculated."));
        // The locks are worked out here for display and again in EditClick(), because a line found
        // in a GST return may turn on m_treatReconciled there.
        m_locks = payments::depositLineLocks(*line, bReconciled || m_treatReconciled, gstBasis());
    }
    m_displaying = false;
    // Called outright because setText() sends no signal when the code is unchanged, as after most
    // cancelled edits. With m_editing already false, the stored narrative is not replaced by the
    // account's description.
    lookUpAccount();
    // Still needed after the lookup, which returns early on an empty code without setting the
    // controls.
    applyState();
}

void TLQCshEditForm::lookUpAccount()
{
    const QString code = AcctEdit->text().trimmed();
    if (code.isEmpty())
        return;
    const auto account = data::findLedgerAccount(kdw(), iCoyCode, code);
    m_accountFound = account.has_value();
    m_accountGst = account && account->gstApplies;
    if (!account) {
        AcctLabel->setText(payments::accountMissingText());
    } else {
        // Finding an account while editing overwrites the narrative with the account's
        // description, so a narrative of one's own has to be typed after the account is chosen.
        if (m_editing && !m_displaying)
            NarrativeEdit->setText(account->descr);
        AcctLabel->setText(account->descr);
    }
    applyState();
}

// The account is tested first: one without GST puts the tax at 0.00 whatever the amount says.
// Otherwise an unreadable, zero or negative amount, or a rate of 0, leaves the tax as it stands,
// so a half-typed amount does not wipe it.
void TLQCshEditForm::computeTax()
{
    if (!m_accountGst) {
        TaxEdit->setText(QStringLiteral("0.00"));
        return;
    }
    const auto amount = ui::parseNumber(AmountEdit->text());
    if (!amount || money::cents(*amount) <= 0 || dGSTPercent == 0.0)
        return;
    TaxEdit->setValue(money::gstContent(*amount, dGSTPercent));
}

void TLQCshEditForm::applyState()
{
    EditBtn->setEnabled(!m_editing);
    ExitBtn->setEnabled(!m_editing);
    // SaveClick() tests this button's state too, so an unknown account code blocks saving by
    // whichever way it is called.
    SaveBtn->setEnabled(m_editing && m_accountFound);
    CancelBtn->setEnabled(m_editing);
    AcctEdit->setEnabled(m_editing && !m_locks.account);
    AcctBtn->setEnabled(m_editing && !m_locks.account);
    // The narrative is the one entry that no lock closes, which EditClick() relies on when it
    // places the focus.
    NarrativeEdit->setEnabled(m_editing);
    DateTimePicker1->setEnabled(m_editing && !m_locks.date);
    AmountEdit->setEnabled(m_editing && !m_locks.amounts);
    TaxEdit->setEnabled(m_editing && !m_locks.amounts);
    ZeroRatedCheck->setEnabled(m_editing && !m_locks.amounts);
}

void TLQCshEditForm::EditClick()
{
    if (m_editing)
        return;
    // Read again so that the locks follow the line as it is stored now. If it is gone, the form
    // quietly stays out of editing.
    const auto line = payments::readDepositLine(kdw(), iCoyCode, iLineRecNo, sBnkTrnLnk);
    if (!line)
        return;
    // A line in a GST return counts as reconciled from now on.
    if (payments::lineInGstReturn(*line, gstBasis()))
        m_treatReconciled = true;
    // Must come after m_treatReconciled is settled, as that flag widens what gets locked.
    m_locks = payments::depositLineLocks(*line, bReconciled || m_treatReconciled, gstBasis());
    m_editing = true;
    // Save starts enabled even if the line's stored account cannot be found; typing another code
    // lets lookUpAccount() decide again.
    m_accountFound = true;
    applyState();
    if (AcctEdit->isEnabled())
        AcctEdit->setFocus();
    else
        NarrativeEdit->setFocus();
}

void TLQCshEditForm::SaveClick()
{
    if (!m_editing || !SaveBtn->isEnabled())
        return;
    const auto amount = ui::parseNumber(AmountEdit->text());
    // Amounts are compared in whole cents and must be above zero, so 0.00 is refused. Locked
    // amounts skip the test, since the user could not correct them.
    if (!m_locks.amounts && (!amount || money::cents(*amount) <= 0)) {
        ui::showMessage(payments::amountRequiredText(), 1);
        return;
    }
    double tax = 0.0;
    // An empty tax counts as 0. With locked amounts the field is not read and 0.0 is passed on;
    // saveDepositLine() gets the same reconciled flag and the line's key to judge by.
    if (const QString typed = TaxEdit->text().trimmed(); !m_locks.amounts && !typed.isEmpty()) {
        const auto parsed = ui::parseNumber(typed);
        if (!parsed) {
            ui::showMessage(payments::taxNotANumberText(typed), 1);
            return;
        }
        tax = *parsed;
    }
    payments::DepositLineInput in;
    in.acctCode = AcctEdit->text();
    in.date = DateTimePicker1->date();
    in.amount = amount.value_or(0.0);
    in.tax = tax;
    in.zeroRated = ZeroRatedCheck->isChecked();
    in.narrative = NarrativeEdit->text();
    bool changed = false;
    const payments::Outcome saved = payments::saveDepositLine(kdw(), iCoyCode, iLineRecNo, sBnkTrnLnk,
                                                              bReconciled || m_treatReconciled, bGSTEnabled, in, &changed);
    // A refused save leaves m_editing on and the fields untouched, so the user can correct the
    // entry and try again.
    if (!saved) {
        ui::showMessage(saved.text(), saved.beeps);
        return;
    }
    if (changed)
        bAmtChanged = true;
    m_editing = false;
    showLine();
}

void TLQCshEditForm::CancelClick()
{
    if (!m_editing)
        return;
    m_editing = false;
    showLine();
}

void TLQCshEditForm::ExitClick()
{
    if (m_editing) {
        ui::showMessage(QStringLiteral("Cannot exit, save or cancel first!"));
        return;
    }
    close();
}

void TLQCshEditForm::AcctBtnClick()
{
    TAcctsListForm picker(this);
    picker.iCoyCode = iCoyCode;
    picker.sTranType = QStringLiteral("BOTH");
    picker.BitBtn1->setEnabled(m_editing);
    // Setting the text runs lookUpAccount() through the signal, so the name, the GST flag, the
    // narrative and the Save button follow the choice.
    if (ui::runModal(&picker) == ui::mrOk && picker.bSelected)
        AcctEdit->setText(picker.CodeHolder);
}
