#include "RecurringRuns.h"

#include "BankAccounts.h"

#include "data/BankingKeys.h"
#include "data/CashJournal.h"

#include "platform/db/Table.h"
#include "platform/db/Transaction.h"
#include "platform/money/Money.h"

namespace banking {

namespace {

PostResult failed(const QString &message)
{
    PostResult r;
    r.message = message;
    return r;
}

bool post(db::Table &t, const QString &what, QString &error)
{
    if (t.post())
        return true;
    error = what + QStringLiteral(": ") + t.lastError().text;
    t.cancel();
    return false;
}

}  // namespace

const QStringList &recurringFrequencies()
{
    static const QStringList codes{QStringLiteral("W"), QStringLiteral("F"), QStringLiteral("M"), QStringLiteral("Q"),
                                   QStringLiteral("Y")};
    return codes;
}

QString frequencyName(const QString &code)
{
    const QString c = code.trimmed().toUpper();
    if (c == QLatin1String("W"))
        return QStringLiteral("Weekly");
    if (c == QLatin1String("F"))
        return QStringLiteral("Fortnightly");
    if (c == QLatin1String("M"))
        return QStringLiteral("Monthly");
    if (c == QLatin1String("Q"))
        return QStringLiteral("Quarterly");
    if (c == QLatin1String("Y"))
        return QStringLiteral("Yearly");
    return {};
}

QDate nextDueDate(const QDate &date, const QString &frequency)
{
    if (!date.isValid())
        return {};
    const QString c = frequency.trimmed().toUpper();
    if (c == QLatin1String("W"))
        return date.addDays(7);
    if (c == QLatin1String("F"))
        return date.addDays(14);
    if (c == QLatin1String("M"))
        return date.addMonths(1);
    if (c == QLatin1String("Q"))
        return date.addMonths(3);
    if (c == QLatin1String("Y"))
        return date.addYears(1);
    return {};
}

RecurringEntry readRecurringEntry(const db::Table &t)
{
    RecurringEntry e;
    e.recNo = t.recNo();
    e.coyNo = int(t.integer(QStringLiteral("COYNO")));
    e.tranCode = t.str(QStringLiteral("TRANCODE"));
    e.bank = t.str(QStringLiteral("BANK"));
    e.bankCode = t.str(QStringLiteral("BANKCODE"));
    e.bankAcct = t.str(QStringLiteral("BANKACCT"));
    e.acctCode = t.str(QStringLiteral("ACCTCODE"));
    e.desc = t.str(QStringLiteral("DESC"));
    e.amount = t.num(QStringLiteral("AMOUNT"));
    e.tranType = t.str(QStringLiteral("TRANTYPE"));
    e.suppCode = t.str(QStringLiteral("SUPPCODE"));
    e.clientCode = t.str(QStringLiteral("CLIENTCODE"));
    e.frequency = t.str(QStringLiteral("FREQUENCY"));
    e.nextDate = t.date(QStringLiteral("NEXTDATE"));
    e.active = t.integer(QStringLiteral("ACTIVE")) != 0;
    return e;
}

QList<RecurringEntry> companyRecurringEntries(const db::Database &db, int coyNo)
{
    QList<RecurringEntry> entries;
    db::Table t(db, QStringLiteral("LQRECTR"));
    t.setIndexName(QStringLiteral("TRANLINK"));
    t.setFilter(QStringLiteral("COYNO = ?"), {coyNo});
    if (!t.open())
        return entries;
    for (t.first(); !t.eof(); t.next())
        entries << readRecurringEntry(t);
    return entries;
}

QList<QDate> dueDates(const RecurringEntry &entry, const QDate &today)
{
    QList<QDate> dates;
    if (!entry.active)
        return dates;
    for (QDate d = entry.nextDate; d.isValid() && d <= today; d = nextDueDate(d, entry.frequency))
        dates << d;
    return dates;
}

QString recurringRunQuestion(const db::Database &db, const RecurringEntry &entry)
{
    if (entry.isDeposit())
        return {};
    const auto account = findBankAccountByLink(db, entry.bank);
    if (!account)
        return {};
    return overdraftQuestion(*account, account->currBal - money::roundCents(entry.amount));
}

PostResult postRecurringRun(const db::Database &db, const RecurringEntry &entry, const QDate &date)
{
    db::Transaction tx(db);
    if (!tx.isActive())
        return failed(tx.lastError().toString());
    const auto account = findBankAccountByLink(db, entry.bank);
    if (!account)
        return failed(QStringLiteral("Cannot find the bank account of ") + entry.tranCode.trimmed() + QLatin1Char('.'));
    const auto ledger = data::findLedgerAccount(db, entry.coyNo, entry.acctCode);
    if (!ledger)
        return failed(QStringLiteral("Cannot find the account of ") + entry.tranCode.trimmed() + QLatin1Char('.'));
    const QDate following = nextDueDate(date, entry.frequency);
    if (!following.isValid())
        return failed(QStringLiteral("The frequency of ") + entry.tranCode.trimmed() + QStringLiteral(" is not known."));
    const double amount = money::roundCents(entry.amount);
    if (money::cents(amount) <= 0)
        return failed(QStringLiteral("The amount of ") + entry.tranCode.trimmed() + QStringLiteral(" is not above 0."));
    const double signedAmt = entry.isDeposit() ? amount : -amount;
    const int coy = entry.coyNo;

    QString error;
    // The number is taken with the run, so a run that fails leaves the counter as it was.
    db::Table accounts(db, QStringLiteral("LQBNKACT"));
    if (!accounts.open() || !accounts.gotoRecNo(account->recNo) || !accounts.edit())
        return failed(QStringLiteral("Unable to number the transaction: ") + accounts.lastError().text);
    const qint64 n = accounts.integer(QStringLiteral("LASTREFNO")) + 1;
    accounts.setValue(QStringLiteral("LASTREFNO"), n);
    accounts.setValue(QStringLiteral("CURRBAL"), money::roundCents(accounts.num(QStringLiteral("CURRBAL")) + signedAmt));
    if (!post(accounts, QStringLiteral("Unable to save new bank balance"), error))
        return failed(error);

    const QString linkCode = data::journalLinkCode(*ledger, coy);
    const QString description = QStringLiteral("AP - ") + entry.desc.trimmed();
    db::Table bank(db, QStringLiteral("LQBNKTR"));
    if (!bank.open())
        return failed(bank.lastError().toString());
    bank.insert();
    bank.setValue(QStringLiteral("BANKLINK"), account->bankLink);
    bank.setValue(QStringLiteral("BANKCODE"), account->bankCode);
    bank.setValue(QStringLiteral("BANKACCT"), account->acctNo);
    bank.setValue(QStringLiteral("COYCODE"), coy);
    bank.setValue(QStringLiteral("LINKCODE"), linkCode);
    bank.setValue(QStringLiteral("BRANCH"), data::journalBranch(*ledger));
    bank.setValue(QStringLiteral("FULLLINK"), data::bankFullLink(account->bankCode, account->acctNo, linkCode));
    bank.setValue(QStringLiteral("FULLCODE"), data::joinKey({linkCode, ledger->acctCode}));
    bank.setValue(QStringLiteral("TRANDATE"), date);
    bank.setValue(QStringLiteral("TRANTYPE"), entry.isDeposit() ? QStringLiteral("DEP") : QStringLiteral("WD"));
    bank.setValue(QStringLiteral("AMOUNT"), signedAmt);
    bank.setValue(QStringLiteral("PURPOSE"), ledger->acctCode);
    bank.setValue(QStringLiteral("SOURCE"), QStringLiteral("AP"));
    bank.setValue(QStringLiteral("REASON"), description);
    bank.setValue(QStringLiteral("TRANNUM"), n);
    bank.setValue(QStringLiteral("BNKTRNLNK"), data::bankTranLink(account->bankCode, account->acctNo, n));
    bank.setValue(QStringLiteral("CONFIRMED"), 0);
    bank.setValue(QStringLiteral("RECONCILED"), 0);
    bank.setValue(QStringLiteral("CSHACCDET"), 0);
    if (!post(bank, QStringLiteral("Unable to save the bank transaction"), error))
        return failed(error);
    const qint64 bankRecNo = bank.recNo();

    db::Table journal(db, QStringLiteral("LQACTTR"));
    if (!journal.open())
        return failed(journal.lastError().toString());
    journal.insert();
    data::cashJournalValues(*ledger, coy, data::readCompanyGst(db, coy),
                            data::departmentChargesGst(db, ledger->linkCode), amount,
                            data::PrivateShareRule::BusinessPercent)
        .applyTo(journal);
    journal.setValue(QStringLiteral("REASON"), QStringLiteral("AP"));
    journal.setValue(QStringLiteral("DESC"), description);
    journal.setValue(QStringLiteral("SRCHCODE"), data::bankEntrySearchCode(linkCode, ledger->acctCode, n));
    journal.setValue(QStringLiteral("BNKLINKNO"), data::recurringBankLinkNo(account->bankCode, n));
    journal.setValue(QStringLiteral("BNKTRNLNK"), data::journalBankTranLink(account->bankCode, account->acctNo, n, coy));
    journal.setValue(QStringLiteral("HASBNKACCT"), 1);
    journal.setValue(QStringLiteral("BANKACCT"), account->acctNo);
    journal.setValue(QStringLiteral("REF"), data::keyNumber(n));
    journal.setValue(QStringLiteral("TRANNUM"), n);
    journal.setValue(QStringLiteral("TRANDATE"), date);
    journal.setValue(QStringLiteral("LINENO"), 0);
    if (entry.isDeposit())
        journal.setValue(QStringLiteral("CLIENTCODE"), entry.clientCode);
    else
        journal.setValue(QStringLiteral("SUPPCODE"), entry.suppCode);
    if (!post(journal, QStringLiteral("Unable to save the ledger line"), error))
        return failed(error);

    db::Table recurring(db, QStringLiteral("LQRECTR"));
    if (!recurring.open() || !recurring.gotoRecNo(entry.recNo) || !recurring.edit())
        return failed(QStringLiteral("Unable to change ") + entry.tranCode.trimmed() + QStringLiteral(": ")
                      + recurring.lastError().text);
    recurring.setValue(QStringLiteral("NEXTDATE"), following);
    if (!post(recurring, QStringLiteral("Unable to save ") + entry.tranCode.trimmed(), error))
        return failed(error);

    if (!tx.commit())
        return failed(tx.lastError().toString());
    PostResult r;
    r.ok = true;
    r.recNo = bankRecNo;
    return r;
}

RecurringRunSummary runDueRecurring(const db::Database &db, int coyNo, const QDate &today,
                                    const std::function<bool(const QString &)> &ask)
{
    RecurringRunSummary summary;
    for (RecurringEntry entry : companyRecurringEntries(db, coyNo)) {
        for (const QDate &date : dueDates(entry, today)) {
            const QString question = recurringRunQuestion(db, entry);
            if (!question.isEmpty() && !(ask && ask(question)))
                break;
            const PostResult r = postRecurringRun(db, entry, date);
            if (!r.ok) {
                summary.failures << entry.tranCode.trimmed() + QStringLiteral(": ") + r.message;
                break;
            }
            ++summary.posted;
            entry.nextDate = nextDueDate(date, entry.frequency);
        }
    }
    return summary;
}

}  // namespace banking
