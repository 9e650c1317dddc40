/*
 * Builds the banking window and moves between its transaction list and the windows opened from it.
 * Choosing an account, at first show or through the picker, goes through openAccount, which stores
 * the bank link and calls readList. That method looks the account up again, gives its balances to
 * m_balances and reopens the table on that link, so the link is the one piece of state the list is
 * rebuilt from. The buttons mostly run another form modally with the company and account filled
 * in. Reactivation then calls readList again, which brings in whatever that form changed.
 */
#include "LQBankTransView.h"

#include "data/CompanyName.h"

#include "AccountChoice.h"
#include "AcctSel.h"
#include "BankStatementDia.h"
#include "BankingScreens.h"
#include "ImportText.h"
#include "LQBankRec.h"
#include "LQBankTran.h"
#include "PaymentWindow.h"

#include "customers/ClientList.h"

#include "platform/ui/Format.h"
#include "platform/ui/Grid.h"

#include <QHBoxLayout>

// m_balances is constructed from BankTranTable, so the header must keep declaring the table first:
// members are initialised in declaration order, whatever the order written here.
TLQBankTransViewForm::TLQBankTransViewForm(QWidget *parent)
    : ui::Form(parent), BankTranTable(db::Database::forAlias(QStringLiteral("KDW")), QStringLiteral("LQBNKTR")),
      m_balances(BankTranTable)
{
    setWindowTitle(QStringLiteral("Banking"));
    resize(820, 560);

    const banking::AccountRow accountRow = banking::addAccountRow(*this, [this] { AcctSelBtnClick(); });
    BankCodeEdit = accountRow.BankCodeEdit;
    AcctNoEdit = accountRow.AcctNoEdit;
    AcctSelBtn = accountRow.AcctSelBtn;
    BankAcctLabel = accountRow.BankAcctLabel;

    DBGrid1 = addGrid(body(), QStringLiteral("DBGrid1"));
    DBGrid1->addColumn(QStringLiteral("Date"), QStringLiteral("TRANDATE")).mask(QStringLiteral("dd mmm yyyy")).width(90);
    DBGrid1->addColumn(QStringLiteral("Number"), QStringLiteral("TRANNUM")).width(70);
    DBGrid1->addColumn(QStringLiteral("Type"), QStringLiteral("TRANTYPE")).width(50);
    DBGrid1->addColumn(QStringLiteral("Narrative"), QStringLiteral("REASON")).width(250).minWidth(250).widening();
    DBGrid1->addColumn(QStringLiteral("Amount"), QStringLiteral("AMOUNT")).mask(QStringLiteral("#,##0.00")).width(90);
    DBGrid1->addComputed(QStringLiteral("Balance"), [this](const ui::RowView &r) { return balanceText(r); })
        .align(Qt::AlignRight | Qt::AlignVCenter)
        .width(100);
    DBGrid1->addComputed(QStringLiteral("Reconciled"), [](const ui::RowView &r) {
        return r.integer(QStringLiteral("RECONCILED")) != 0 ? QStringLiteral("Yes") : QString();
    }).width(70);
    DBGrid1->setTable(&BankTranTable);
    // The payment button depends on the current row, so it is worked out again at each move
    // through the table.
    connect(&BankTranTable, &db::Table::afterScroll, this, [this] { updateButtons(); });
    // A double click takes the same path as the button, so on a row that is not a payment it does
    // nothing.
    connect(DBGrid1, &ui::Grid::rowDoubleClicked, this, [this] { OpenPaymentClick(); });

    auto *buttons = addRow();
    TransBtn = addButton(buttons, QStringLiteral("Transactions"), QStringLiteral("TransBtn"), [this] { TransBtnClick(); });
    ReconcileBtn = addButton(buttons, QStringLiteral("Reconcile"), QStringLiteral("ReconcileBtn"),
                             [this] { ReconcileBtnClick(); });
    ImportBtn = addButton(buttons, QStringLiteral("Import statement"), QStringLiteral("ImportBtn"),
                          [this] { ImportBtnClick(); });
    StatementBtn = addButton(buttons, QStringLiteral("Statement"), QStringLiteral("StatementBtn"),
                             [this] { StatementBtnClick(); });
    auto *more = addRow();
    PaySuppliersBtn = addButton(more, QStringLiteral("Pay your suppliers"), QStringLiteral("PaySuppliersBtn"),
                                [this] { banking::enterPayments(this, iCoyCode); });
    OpenPaymentBtn = addButton(more, QStringLiteral("Open payment"), QStringLiteral("OpenPaymentBtn"),
                               [this] { OpenPaymentClick(); });
    CustomersBtn = addButton(more, QStringLiteral("Customers"), QStringLiteral("CustomersBtn"),
                             [this] { CustomersBtnClick(); });
    more->addStretch();
    ExitBtn = addButton(more, QStringLiteral("Exit"), QStringLiteral("ExitBtn"), [this] { close(); });
}

void TLQBankTransViewForm::formShow()
{
    const db::Database db = BankTranTable.database();
    if (const auto name = data::companyName(db, iCoyCode))
        setWindowTitle(QStringLiteral("Banking for : ") + *name);
    const auto account = banking::startingAccount(db, iCoyCode, QString());
    // With no account this still runs with an empty link, so the account buttons are already
    // disabled when the message below appears.
    openAccount(account ? account->bankLink : QString());
    if (!account)
        ui::error(TAcctSelForm::noAccountsText(), 1);
}

void TLQBankTransViewForm::formActivate(bool first)
{
    // The first activation is skipped because formShow already reads the list through openAccount.
    if (!first)
        readList();
}

void TLQBankTransViewForm::openAccount(const QString &bankLink)
{
    m_bankLink = bankLink.trimmed();
    const bool hasAccount = !m_bankLink.isEmpty();
    // These four work on the account shown. Paying suppliers and the customer list need only the
    // company, so they stay usable without one.
    for (QPushButton *b : {TransBtn, ReconcileBtn, ImportBtn, StatementBtn})
        b->setEnabled(hasAccount);
    readList();
}

// Looks the account up afresh instead of keeping a copy, since its current balance may have been
// changed by a window opened from here.
void TLQBankTransViewForm::readList()
{
    const auto account = banking::findBankAccountByLink(BankTranTable.database(), m_bankLink);
    // The temporary AccountRow wraps the form's existing controls, so show fills those and creates
    // none.
    banking::AccountRow{BankCodeEdit, AcctNoEdit, AcctSelBtn, BankAcctLabel}.show(account);
    m_balances.setAccount(account ? account->openBal : 0.0, account ? account->currBal : 0.0);
    BankTranTable.close();
    // The index is chosen before the range, because the link is matched against the key of the
    // active index.
    BankTranTable.setIndexName(QStringLiteral("BANKDATE"));
    BankTranTable.setRange(m_bankLink);
    BankTranTable.open(db::Table::Direction::Backward);
    updateButtons();
}

// Turns the row into an index among the rows the table holds, which is what m_balances expects.
// For example, if the current record is at position 500 and at held index 20, the held rows start
// at 480, so a row at position 485 has index 5. Where m_balances has no figure the cell stays
// blank.
QString TLQBankTransViewForm::balanceText(const ui::RowView &row) const
{
    // A row of the whole list (an export) is found among the rows held by its position.
    const int index = row.isShownIndex() ? row.position()
                                         : row.position() - (BankTranTable.position() - BankTranTable.loadedIndex());
    const auto balance = m_balances.at(index);
    return balance ? ui::formatNumber(*balance, QStringLiteral("#,##0.00")) : QString();
}

void TLQBankTransViewForm::updateButtons()
{
    // The empty check comes first so that no field is read without a current row. Only a type of
    // CHQ, ignoring surrounding spaces, counts as a payment.
    OpenPaymentBtn->setEnabled(!BankTranTable.isEmpty()
                               && BankTranTable.str(QStringLiteral("TRANTYPE")).trimmed() == QLatin1String("CHQ"));
}

void TLQBankTransViewForm::OpenPaymentClick()
{
    // Needed for the double click, which arrives here even while the button is disabled.
    if (!OpenPaymentBtn->isEnabled())
        return;
    banking::openPayment(this, iCoyCode, BankTranTable.integer(QStringLiteral("TRANNUM")), BankCodeEdit->text(),
                         AcctNoEdit->text());
}

void TLQBankTransViewForm::CustomersBtnClick()
{
    // The window only browses, so the list is for looking.
    TClientListForm picker(this);
    picker.iCoyCode = iCoyCode;
    picker.SelectButton->setEnabled(false);
    ui::runModal(&picker);
}

void TLQBankTransViewForm::AcctSelBtnClick()
{
    // An empty link means nothing was picked, and the account shown stays as it is.
    if (const QString link = banking::pickBankAccount(this, iCoyCode, true); !link.isEmpty())
        openAccount(link);
}

void TLQBankTransViewForm::TransBtnClick()
{
    TLQBankTranForm transactions(this);
    transactions.iCoyCode = iCoyCode;
    // Without the bank code and account number the transaction window would start on the company's
    // default account instead of the one shown here.
    transactions.sBankCode = BankCodeEdit->text();
    transactions.sAcctNo = AcctNoEdit->text();
    ui::runModal(&transactions);
}

void TLQBankTransViewForm::ReconcileBtnClick()
{
    TLQBankRecForm reconciliation(this);
    reconciliation.iCoyCode = iCoyCode;
    reconciliation.sAcctNo = AcctNoEdit->text();
    ui::runModal(&reconciliation);
}

void TLQBankTransViewForm::ImportBtnClick()
{
    TImportTextForm import(this);
    import.iCoyCode = iCoyCode;
    import.sAcctNo = AcctNoEdit->text();
    ui::runModal(&import);
}

void TLQBankTransViewForm::StatementBtnClick()
{
    TBankStatementDiaForm statement(this);
    // This form takes the company code as text, unlike the others opened here.
    statement.iCoyCode = QString::number(iCoyCode);
    statement.sAcctNo = AcctNoEdit->text();
    ui::runModal(&statement);
}
