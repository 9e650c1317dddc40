/*
 * Lets the user choose a bank account and a range of dates, and previews or prints the statement
 * for them. The constructor only builds the controls; formShow fills in the dates and the first
 * account, and openAccount handles every later change of account. Preview and print compute the
 * statement anew from the fields at each click, and both are held back while a preview of this
 * report is open.
 */
#include "BankStatementDia.h"

#include "AccountChoice.h"
#include "AcctSel.h"
#include "BankStatement.h"
#include "BankingScreens.h"

#include "data/CashSummary.h"
#include "platform/report/ReportOutput.h"

#include "platform/report/Preview.h"
#include "platform/report/Report.h"
#include "platform/ui/Edits.h"

#include <QFormLayout>
#include <QHBoxLayout>

TBankStatementDiaForm::TBankStatementDiaForm(QWidget *parent) : ui::Form(parent)
{
    setWindowTitle(QStringLiteral("Bank statement"));
    resize(520, 200);
    // An empty link means that nothing was picked, and the account shown stays.
    const banking::AccountRow accountRow = banking::addAccountRow(*this, [this] {
        if (const QString link = banking::pickBankAccount(this, coy(), true); !link.isEmpty())
            openAccount(link);
    });
    BankCodeEdit = accountRow.BankCodeEdit;
    AcctNoEdit = accountRow.AcctNoEdit;
    AcctSelBtn = accountRow.AcctSelBtn;
    BankAcctLabel = accountRow.BankAcctLabel;

    auto *fields = addFields();
    FromDateEdit = addDateEdit(fields, QStringLiteral("From :"), QStringLiteral("FromDateEdit"));
    FromDateEdit->setMask(QStringLiteral("dd mmm yyyy"));
    ToDateEdit = addDateEdit(fields, QStringLiteral("To :"), QStringLiteral("ToDateEdit"));
    ToDateEdit->setMask(QStringLiteral("dd mmm yyyy"));

    auto *buttons = addRow();
    PreviewBtn = addButton(buttons, QStringLiteral("Preview"), QStringLiteral("PreviewBtn"), [this] { PreviewClick(); });
    PrintBtn = addButton(buttons, QStringLiteral("Print"), QStringLiteral("PrintBtn"), [this] { PrintClick(); });
    bindKey(Qt::Key_F8, PreviewBtn);
    bindKey(Qt::Key_F7, PrintBtn);
    buttons->addStretch();
    ExitBtn = addButton(buttons, QStringLiteral("Exit"), QStringLiteral("ExitBtn"), [this] { close(); });
    // The preview is recognised by its title. The report is created with the same
    // bankStatementTitle(), so the two always match.
    refuseCloseWhile([] { return report::previewIsOpen(banking::bankStatementTitle()); },
                     QStringLiteral("The preview is still active.  Close it."), ui::MsgKind::Warning);
}

// Starts with the range from the beginning of the financial year to today.
void TBankStatementDiaForm::formShow()
{
    FromDateEdit->setDate(data::financialYearStart(QDate::currentDate()));
    ToDateEdit->setDate(QDate::currentDate());
    const auto account = banking::startingAccount(db::Database::forAlias(QStringLiteral("KDW")), coy(), sAcctNo);
    // Called even without an account: the empty link disables both buttons before the error is
    // shown.
    openAccount(account ? account->bankLink : QString());
    if (!account)
        ui::error(TAcctSelForm::noAccountsText(), 1);
}

// The one place that changes the account on show, so the fields and the two buttons stay in step.
// A link that matches no account leaves Preview and Print disabled.
void TBankStatementDiaForm::openAccount(const QString &bankLink)
{
    const auto account = banking::findBankAccountByLink(db::Database::forAlias(QStringLiteral("KDW")), bankLink);
    banking::AccountRow{BankCodeEdit, AcctNoEdit, AcctSelBtn, BankAcctLabel}.show(account, false);
    PreviewBtn->setEnabled(account.has_value());
    PrintBtn->setEnabled(account.has_value());
}

// Warns the user itself when it returns true, so the callers just leave.
bool TBankStatementDiaForm::previewBusy()
{
    if (!report::previewIsOpen(banking::bankStatementTitle()))
        return false;
    ui::warning(QStringLiteral("The preview is already active.  Reselect it."), 2);
    return true;
}

void TBankStatementDiaForm::PreviewClick()
{
    if (previewBusy())
        return;
    const banking::BankStatement statement = banking::computeBankStatement(
        db::Database::forAlias(QStringLiteral("KDW")), coy(), AcctNoEdit->text(), FromDateEdit->date(), ToDateEdit->date());
    // The report object lasts only for this statement; what goes to the preview is the result of
    // render().
    report::openPreview(banking::bankStatementReport(statement)->render(), this);
}

// Follows the same steps as PreviewClick, but sends the rendered pages to the printer without
// showing them first.
void TBankStatementDiaForm::PrintClick()
{
    if (previewBusy())
        return;
    const banking::BankStatement statement = banking::computeBankStatement(
        db::Database::forAlias(QStringLiteral("KDW")), coy(), AcctNoEdit->text(), FromDateEdit->date(), ToDateEdit->date());
    report::printStraight(banking::bankStatementReport(statement)->render(), this);
}
