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
    : ui::Form(parent), RecQuery(db::Database::forAlias(QStringLiteral("KDW")))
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
    DBGrid1->setQuery(&RecQuery);
    connect(DBGrid1, &ui::Grid::rowDoubleClicked, this, [this] { TickBtnClick(); });
    connect(&RecQuery, &db::Query::afterScroll, this, [this] { updateButtons(); });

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

    connect(StatementDateEdit, &ui::DateEdit::dateChanged, this, [this] { readList(); });
    connect(StatementBalEdit, &QLineEdit::textChanged, this, [this] { showTotals(); });
}

void TLQBankRecForm::formShow()
{
    const auto account = banking::startingAccount(RecQuery.database(), iCoyCode, sAcctNo);
    openAccount(account ? account->bankLink : QString());
    if (!account)
        ui::error(TAcctSelForm::noAccountsText(), 1);
}

void TLQBankRecForm::openAccount(const QString &bankLink)
{
    m_bankLink = bankLink.trimmed();
    const auto account = banking::findBankAccountByLink(RecQuery.database(), m_bankLink);
    banking::AccountRow{BankCodeEdit, AcctNoEdit, AcctSelBtn, BankAcctLabel}.show(account);
    TickBtn->setEnabled(account.has_value());
    readList();
}

void TLQBankRecForm::readList()
{
    const int row = DBGrid1->currentRow();
    RecQuery.setSql(QStringLiteral("SELECT rowid AS RECNO, RECONCILED, TRANDATE, TRANNUM, TRANTYPE, REASON, AMOUNT "
                                   "FROM LQBNKTR WHERE BANKLINK = :sBankLink AND TRANDATE <= :dStatement "
                                   "ORDER BY TRANDATE, TRANNUM, rowid"));
    RecQuery.bind(QStringLiteral("sBankLink"), m_bankLink);
    RecQuery.bind(QStringLiteral("dStatement"), StatementDateEdit->date());
    RecQuery.open();
    if (row > 0)
        RecQuery.moveTo(qMin(row, RecQuery.recordCount() - 1));
    showTotals();
    updateButtons();
}

void TLQBankRecForm::updateButtons()
{
    OpenPaymentBtn->setEnabled(!RecQuery.isEmpty()
                               && RecQuery.str(QStringLiteral("TRANTYPE")).trimmed() == QLatin1String("CHQ"));
}

void TLQBankRecForm::OpenPaymentClick()
{
    if (!OpenPaymentBtn->isEnabled())
        return;
    banking::openPayment(this, iCoyCode, RecQuery.integer(QStringLiteral("TRANNUM")), BankCodeEdit->text(),
                         AcctNoEdit->text());
    readList();
}

void TLQBankRecForm::showTotals()
{
    const double reconciled = banking::reconciledBalance(RecQuery.database(), m_bankLink);
    ReconciledLabel->setText(QStringLiteral("Reconciled balance : ")
                             + ui::formatNumber(reconciled, QStringLiteral("#,##0.00")));
    DifferenceLabel->setText(QStringLiteral("Difference : ")
                             + ui::formatNumber(money::roundCents(StatementBalEdit->value() - reconciled),
                                                QStringLiteral("#,##0.00")));
}

void TLQBankRecForm::TickBtnClick()
{
    if (RecQuery.isEmpty())
        return;
    const qint64 recNo = RecQuery.integer(QStringLiteral("RECNO"));
    const bool ticked = RecQuery.integer(QStringLiteral("RECONCILED")) != 0;
    const banking::PostResult result = banking::setReconciled(RecQuery.database(), recNo, !ticked);
    if (!result.ok)
        ui::error(result.message, 1);
    readList();
}

void TLQBankRecForm::AcctSelBtnClick()
{
    if (const QString link = banking::pickBankAccount(this, iCoyCode, true); !link.isEmpty())
        openAccount(link);
}
