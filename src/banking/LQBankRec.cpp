/*
 * Lets the user tick an account's bank transactions against a statement and shows how far the
 * ticked total is from the statement balance. openAccount sets the account link and the reconciled
 * balance, then readList fills the grid for that link and the statement date. Both labels are
 * drawn by showTotals from m_reconciled and the typed statement balance, so code that changes
 * m_reconciled has to call it afterwards. A tick adjusts m_reconciled by the amount posted, while
 * a return from the payment window reads it afresh.
 */
#include "LQBankRec.h"

#include "AccountChoice.h"
#include "AcctSel.h"
#include "BankingScreens.h"
#include "PaymentWindow.h"
#include "Reconciliation.h"

#include "platform/money/Money.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Format.h"
#include "platform/ui/Grid.h"

#include <QFormLayout>
#include <QHBoxLayout>

TLQBankRecForm::TLQBankRecForm(QWidget *parent)
    : ui::Form(parent), RecTable(db::Database::forAlias(QStringLiteral("KDW")), QStringLiteral("LQBNKTR"))
{
    setWindowTitle(QStringLiteral("Bank reconciliation"));
    resize(760, 560);

    const banking::AccountRow accountRow = banking::addAccountRow(*this, [this] { AcctSelBtnClick(); });
    BankCodeEdit = accountRow.BankCodeEdit;
    AcctNoEdit = accountRow.AcctNoEdit;
    AcctSelBtn = accountRow.AcctSelBtn;
    BankAcctLabel = accountRow.BankAcctLabel;

    auto *fields = addFields();
    StatementDateEdit = addDateEdit(fields, QStringLiteral("Statement date :"), QStringLiteral("StatementDateEdit"));
    StatementDateEdit->setMask(QStringLiteral("dd mmm yyyy"));
    StatementBalEdit = addNumberEdit(fields, QStringLiteral("Statement balance :"), QStringLiteral("StatementBalEdit"));
    StatementBalEdit->limitToAmounts();
    StatementBalEdit->setValue(0);

    DBGrid1 = addGrid(body(), QStringLiteral("DBGrid1"));
    DBGrid1->addComputed(QStringLiteral("Ticked"), [](const ui::RowView &r) {
        return r.integer(QStringLiteral("RECONCILED")) != 0 ? QStringLiteral("Yes") : QString();
    }).width(60);
    DBGrid1->addColumn(QStringLiteral("Date"), QStringLiteral("TRANDATE")).mask(QStringLiteral("dd mmm yyyy")).width(90);
    DBGrid1->addColumn(QStringLiteral("Number"), QStringLiteral("TRANNUM")).width(70);
    DBGrid1->addColumn(QStringLiteral("Type"), QStringLiteral("TRANTYPE")).width(50);
    DBGrid1->addColumn(QStringLiteral("Narrative"), QStringLiteral("REASON")).width(250).minWidth(250).widening();
    DBGrid1->addColumn(QStringLiteral("Amount"), QStringLiteral("AMOUNT")).mask(QStringLiteral("#,##0.00")).width(90);
    DBGrid1->setTable(&RecTable);
    connect(DBGrid1, &ui::Grid::rowDoubleClicked, this, [this] { TickBtnClick(); });
    connect(&RecTable, &db::Table::afterScroll, this, [this] { updateButtons(); });

    auto *totals = addRow();
    ReconciledLabel = addLabel(totals, {}, QStringLiteral("ReconciledLabel"));
    totals->addSpacing(30);
    DifferenceLabel = addLabel(totals, {}, QStringLiteral("DifferenceLabel"));
    totals->addStretch();

    auto *buttons = addRow();
    TickBtn = addButton(buttons, QStringLiteral("Tick / untick"), QStringLiteral("TickBtn"), [this] { TickBtnClick(); });
    DBGrid1->pressOnSpace(TickBtn);
    OpenPaymentBtn = addButton(buttons, QStringLiteral("Open payment"), QStringLiteral("OpenPaymentBtn"),
                               [this] { OpenPaymentClick(); });
    buttons->addStretch();
    ExitBtn = addButton(buttons, QStringLiteral("Exit"), QStringLiteral("ExitBtn"), [this] { close(); });

    // These two are connected at the end because setValue(0) above changes the statement balance
    // before the total labels exist, and showTotals writes to those labels.
    connect(StatementDateEdit, &ui::DateEdit::dateChanged, this, [this] { readList(); });
    connect(StatementBalEdit, &QLineEdit::textChanged, this, [this] { showTotals(); });
}

void TLQBankRecForm::formShow()
{
    const auto account = banking::startingAccount(RecTable.database(), iCoyCode, sAcctNo);
    // With no account the window is still opened on an empty link, which clears the account row
    // and disables ticking before the message appears.
    openAccount(account ? account->bankLink : QString());
    if (!account)
        ui::error(TAcctSelForm::noAccountsText(), 1);
}

void TLQBankRecForm::openAccount(const QString &bankLink)
{
    m_bankLink = bankLink.trimmed();
    const auto account = banking::findBankAccountByLink(RecTable.database(), m_bankLink);
    banking::AccountRow{BankCodeEdit, AcctNoEdit, AcctSelBtn, BankAcctLabel}.show(account);
    TickBtn->setEnabled(account.has_value());
    // The balance has to be read before readList, which ends in showTotals and draws m_reconciled.
    m_reconciled = banking::reconciledBalance(RecTable.database(), m_bankLink);
    // Closing the table here makes readList start with keep at 0, so it does not look for a record
    // number of the former account in the new list.
    RecTable.close();
    readList();
}

// The account's rows up to the statement date; the row the list was on stays current when it is
// still in the list.
void TLQBankRecForm::readList()
{
    // The record number is taken before the close, as the cursor is lost with it.
    const qint64 keep = RecTable.isOpen() ? RecTable.recNo() : 0;
    RecTable.close();
    RecTable.setIndexName(QStringLiteral("BANKDATE"));
    // Both bounds carry the same link, which holds the list to one account; the lower date is left
    // null so that the statement date is the one limit on dates.
    RecTable.setRange(QVariantList{m_bankLink, QVariant()}, QVariantList{m_bankLink, StatementDateEdit->date()});
    RecTable.open();
    if (keep > 0)
        RecTable.gotoRecNo(keep);
    showTotals();
    updateButtons();
}

void TLQBankRecForm::updateButtons()
{
    // The empty test comes first because the type is read from the current row. Payments are the
    // rows of type CHQ.
    OpenPaymentBtn->setEnabled(!RecTable.isEmpty()
                               && RecTable.str(QStringLiteral("TRANTYPE")).trimmed() == QLatin1String("CHQ"));
}

void TLQBankRecForm::OpenPaymentClick()
{
    if (!OpenPaymentBtn->isEnabled())
        return;
    banking::openPayment(this, iCoyCode, RecTable.integer(QStringLiteral("TRANNUM")), BankCodeEdit->text(),
                         AcctNoEdit->text());
    // The payment window may have changed the payment's amount or its tick.
    m_reconciled = banking::reconciledBalance(RecTable.database(), m_bankLink);
    readList();
}

void TLQBankRecForm::showTotals()
{
    ReconciledLabel->setText(QStringLiteral("Reconciled balance : ")
                             + ui::formatNumber(m_reconciled, QStringLiteral("#,##0.00")));
    // A statement balance of 1,250.00 against 1,200.50 reconciled shows 49.50. Rounding to cents
    // removes the tiny remainder that subtracting doubles can leave, which could otherwise show as
    // a negative zero.
    DifferenceLabel->setText(QStringLiteral("Difference : ")
                             + ui::formatNumber(money::roundCents(StatementBalEdit->value() - m_reconciled),
                                                QStringLiteral("#,##0.00")));
}

void TLQBankRecForm::TickBtnClick()
{
    // A double click on the grid calls this method directly and so does not depend on the button
    // being enabled.
    if (RecTable.isEmpty())
        return;
    const qint64 recNo = RecTable.recNo();
    const bool ticked = RecTable.integer(QStringLiteral("RECONCILED")) != 0;
    double moved = 0.0;
    // The new state is the opposite of the one in the list. moved starts at 0.0, so a call that
    // leaves it alone does not shift the balance; a moved of -50.25 takes 1,200.50 to 1,150.25.
    // After an error the steps below still run, and the row is reread from the table.
    const banking::PostResult result = banking::setReconciled(RecTable.database(), recNo, !ticked, &moved);
    if (!result.ok)
        ui::error(result.message, 1);
    m_reconciled = money::roundCents(m_reconciled + moved);
    RecTable.rereadCurrent();
    showTotals();
    updateButtons();
}

void TLQBankRecForm::AcctSelBtnClick()
{
    // An empty link means that no account was picked, and the present one stays open.
    if (const QString link = banking::pickBankAccount(this, iCoyCode, true); !link.isEmpty())
        openAccount(link);
}
