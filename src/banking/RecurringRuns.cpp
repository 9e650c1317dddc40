/*
 * Stores recurring entries and turns those that are due into bank transactions. runDueRecurring
 * reads a company's entries, lists the missed dates of each with dueDates, and posts them oldest
 * first through postRecurringRun. Each run is a transaction of its own covering the reference
 * number, the balance, the bank row, the ledger line and the entry's next date, so earlier runs
 * stand when a later one fails. NEXTDATE in the stored entry is the shared state: it says which
 * run comes next and keeps two desktops from posting the same one.
 */
#include "RecurringRuns.h"

#include "BankAccounts.h"
#include "BankRows.h"

#include "data/BankingKeys.h"
#include "data/CashJournal.h"
#include "data/CompanyKeys.h"

#include "platform/db/Table.h"
#include "platform/db/Transaction.h"
#include "platform/money/Money.h"
#include "platform/ui/Format.h"

namespace banking {

// The one list of accepted codes, in the order the form offers them; its positions serve as combo
// indexes. A new code also needs a case in frequencyName and in nextDueDate.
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

// Gives the due date after `date`. An invalid result means a bad date or an unknown frequency, and
// callers rely on it as the test for both.
QDate nextDueDate(const QDate &date, const QString &frequency)
{
    if (!date.isValid())
        return {};
    const QString c = frequency.trimmed().toUpper();
    if (c == QLatin1String("W"))
        return date.addDays(7);
    if (c == QLatin1String("F"))
        return date.addDays(14);
    // QDate keeps to the end of a shorter month: 31 January 2023 gives 28 February 2023.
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

// Copies the entries into a list, so the runs can change LQRECTR without disturbing a table that
// is still being read. A table that cannot be opened gives an empty list.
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

// Returns the first problem found, or an empty string when the entry can be saved. `recNo` is the
// row being changed, 0 for a new entry.
QString recurringEntryProblem(const db::Database &db, const RecurringEntry &e, qint64 recNo)
{
    if (e.tranCode.trimmed().isEmpty())
        return QStringLiteral("Enter the code of the recurring transaction.");
    db::Table same(db, QStringLiteral("LQRECTR"));
    same.setIndexName(QStringLiteral("TRANLINK"));
    same.setRange(data::recurringTranLink(e.coyNo, e.tranCode));
    // Leaves out the entry's own row, so an edit that keeps its code does not clash with itself.
    same.setFilter(QStringLiteral("rowid <> ?"), {recNo});
    if (same.open() && !same.isEmpty())
        return QStringLiteral("This code is already used by another recurring transaction.");
    const auto account = findBankAccountByLink(db, e.bank);
    // The link alone is not enough: the account must also belong to the entry's company.
    if (!account || account->coy() != e.coyNo)
        return QStringLiteral("Cannot find this bank account!");
    const auto ledger = data::findLedgerAccount(db, e.coyNo, e.acctCode);
    if (!ledger)
        return QStringLiteral("Cannot find this cash account!");
    // A deposit needs an income account and a withdrawal an expense account.
    const QString expected = e.isDeposit() ? QStringLiteral("INC") : QStringLiteral("EXP");
    if (ledger->typeCode.trimmed().compare(expected, Qt::CaseInsensitive) != 0)
        return QStringLiteral("The purpose account's type does not match the transaction type.");
    // Compared in cents, so an amount such as 0.004 counts as nothing and is refused.
    if (money::cents(e.amount) <= 0)
        return QStringLiteral("Amount must be greater than 0!");
    if (!money::fitsTheBooks(e.amount))
        return money::tooLargeText();
    // The fixed date is just a probe: a valid date always has a successor unless the frequency is
    // unknown.
    if (!nextDueDate(QDate(2000, 1, 1), e.frequency).isValid())
        return QStringLiteral("Choose how often the transaction recurs.");
    if (!e.nextDate.isValid())
        return QStringLiteral("Enter the date the transaction is next due.");
    return {};
}

// Checks and writes an entry. `recNo` above 0 names the row to change; 0 or a null pointer adds
// one. On success it receives the row's number, on failure `message` receives the reason.
bool saveRecurringEntry(const db::Database &db, const RecurringEntry &e, qint64 *recNo, QString *message)
{
    auto refuse = [&](const QString &text) {
        if (message)
            *message = text;
        return false;
    };
    const qint64 row = recNo ? *recNo : 0;
    // The code is tested inside the transaction that saves it: two desktops adding one code
    // store it once.
    db::Transaction tx(db);
    if (!tx.isActive())
        return refuse(failureText(tx.lastError()));
    if (const QString problem = recurringEntryProblem(db, e, row); !problem.isEmpty())
        return refuse(problem);
    // Both results are used below without a test, because recurringEntryProblem has just found
    // them in the same transaction. Keep this after that check.
    const auto account = findBankAccountByLink(db, e.bank);
    const auto ledger = data::findLedgerAccount(db, e.coyNo, e.acctCode);
    const QString notSaved = QStringLiteral("Something went wrong. The record was not saved.");
    db::Table t(db, QStringLiteral("LQRECTR"));
    if (!t.open())
        return refuse(notSaved);
    if (row > 0) {
        if (!t.gotoRecNo(row) || !t.edit())
            return refuse(notSaved);
    } else {
        t.insert();
    }
    t.setValue(QStringLiteral("COYNO"), e.coyNo);
    t.setValue(QStringLiteral("TRANCODE"), e.tranCode.trimmed());
    t.setValue(QStringLiteral("TRANLINK"), data::recurringTranLink(e.coyNo, e.tranCode));
    // The bank and ledger details are copied from the records found, not from the caller's entry,
    // so the stored codes agree with the accounts.
    t.setValue(QStringLiteral("BANK"), account->bankLink);
    t.setValue(QStringLiteral("BANKCODE"), account->bankCode);
    t.setValue(QStringLiteral("BANKACCT"), account->acctNo);
    t.setValue(QStringLiteral("ACCTCODE"), ledger->acctCode);
    t.setValue(QStringLiteral("LINKCODE"), data::journalLinkCode(*ledger, e.coyNo));
    t.setValue(QStringLiteral("BRANCH"), data::journalBranch(*ledger, e.coyNo));
    t.setValue(QStringLiteral("DOMLINK"), ledger->domLink);
    t.setValue(QStringLiteral("DOMACCT"), ledger->domAcct);
    t.setValue(QStringLiteral("DOMDEPT"), ledger->domDept);
    t.setValue(QStringLiteral("DOMFULLCOD"), ledger->domFullCode);
    t.setValue(QStringLiteral("DESC"), e.desc.trimmed());
    t.setValue(QStringLiteral("AMOUNT"), money::roundCents(e.amount));
    t.setValue(QStringLiteral("TRANTYPE"), e.isDeposit() ? QStringLiteral("DEP") : QStringLiteral("WD"));
    // A withdrawal pays a supplier, a deposit comes from a customer.
    t.setValue(QStringLiteral("SUPPCODE"), e.isDeposit() ? QString() : e.suppCode.trimmed());
    t.setValue(QStringLiteral("CLIENTCODE"), e.isDeposit() ? e.clientCode.trimmed() : QString());
    // Stored trimmed and in upper case, the form in which recurringFrequencies() lists the codes.
    t.setValue(QStringLiteral("FREQUENCY"), e.frequency.trimmed().toUpper());
    t.setValue(QStringLiteral("NEXTDATE"), e.nextDate);
    t.setValue(QStringLiteral("ACTIVE"), e.active ? 1 : 0);
    if (!t.post()) {
        t.cancel();
        return refuse(notSaved);
    }
    if (!tx.commit())
        return refuse(failureText(tx.lastError()));
    // Handed back after the commit, so a failed save leaves the caller's number as it was.
    if (recNo)
        *recNo = t.recNo();
    return true;
}

bool deleteRecurringEntry(const db::Database &db, qint64 recNo, QString *message)
{
    db::Table t(db, QStringLiteral("LQRECTR"));
    if (!t.open() || !t.gotoRecNo(recNo) || !t.remove()) {
        if (message)
            *message = QStringLiteral("Unable to delete the recurring transaction.");
        return false;
    }
    return true;
}

// Lists the runs not yet posted, oldest first, with today included. A monthly entry next due 1
// January 2024 gives 1 January, 1 February and 1 March when today is 15 March 2024.
QList<QDate> dueDates(const RecurringEntry &entry, const QDate &today)
{
    QList<QDate> dates;
    if (!entry.active)
        return dates;
    // An unknown frequency ends the loop after its first date; postRecurringRun then refuses that
    // run and names the frequency as the cause.
    for (QDate d = entry.nextDate; d.isValid() && d <= today; d = nextDueDate(d, entry.frequency))
        dates << d;
    return dates;
}

// Gives the question to put before a withdrawal, or an empty string when none is needed. A deposit
// raises the balance, so it is not asked about, and a missing account is left for postRecurringRun
// to report.
QString recurringRunQuestion(const db::Database &db, const RecurringEntry &entry)
{
    if (entry.isDeposit())
        return {};
    const auto account = findBankAccountByLink(db, entry.bank);
    if (!account)
        return {};
    // The balance is read afresh for each run, so earlier ones count. With 300 in the account and
    // a withdrawal of 450, the balance tested is -150.
    return overdraftQuestion(*account, account->currBal - money::roundCents(entry.amount));
}

// Posts one run of an entry on `date` and moves the entry to its following date. The steps share
// one transaction: without the new NEXTDATE the run would be posted again, and without the bank
// row the balance would not match its transactions.
PostResult postRecurringRun(const db::Database &db, const RecurringEntry &entry, const QDate &date)
{
    db::Transaction tx(db);
    if (!tx.isActive())
        return postFailed(tx.lastError());
    const auto account = findBankAccountByLink(db, entry.bank);
    if (!account)
        return postFailed(QStringLiteral("Cannot find the bank account of ") + entry.tranCode.trimmed() + QLatin1Char('.'));
    const auto ledger = data::findLedgerAccount(db, entry.coyNo, entry.acctCode);
    if (!ledger)
        return postFailed(QStringLiteral("Cannot find the account of ") + entry.tranCode.trimmed() + QLatin1Char('.'));
    // The run is the entry's next one only while the entry still says so: another desktop may
    // have run it since this one read the entries.
    {
        db::Table stored(db, QStringLiteral("LQRECTR"));
        if (!stored.open() || !stored.gotoRecNo(entry.recNo))
            return postFailed(QStringLiteral("Cannot find the recurring transaction ") + entry.tranCode.trimmed() + QLatin1Char('.'));
        // If two desktops both read 1 March, the first to post moves the monthly entry to 1 April;
        // the second finds a later date than its own and stops.
        const QDate next = stored.date(QStringLiteral("NEXTDATE"));
        if (next.isValid() && next > date)
            return postFailed(entry.tranCode.trimmed() + QStringLiteral(" has been run for ")
                              + ui::formatDate(date, QStringLiteral("dd mmm yyyy")) + QStringLiteral(" on another desktop."));
    }
    // Worked out before anything is written, since a run without a following date could not move
    // the entry on.
    const QDate following = nextDueDate(date, entry.frequency);
    if (!following.isValid())
        return postFailed(QStringLiteral("The frequency of ") + entry.tranCode.trimmed() + QStringLiteral(" is not known."));
    const double amount = money::roundCents(entry.amount);
    // Tested again although saving checks it too, because the run relies on what the row holds now
    // being above 0.
    if (money::cents(amount) <= 0)
        return postFailed(QStringLiteral("The amount of ") + entry.tranCode.trimmed() + QStringLiteral(" is not above 0."));
    if (!money::fitsTheBooks(amount))
        return postFailed(entry.tranCode.trimmed() + QStringLiteral(": ") + money::tooLargeText());
    // The bank row and the balance take the sign: a withdrawal of 80 is -80. The ledger line below
    // is built from the unsigned 80.
    const double signedAmt = entry.isDeposit() ? amount : -amount;
    const int coy = entry.coyNo;

    QString error;
    // The number is taken with the run, so a run that fails leaves the counter as it was.
    const auto refNo = takeNextRefNo(db, account->bankLink, &error);
    if (!refNo)
        return postFailed(error);
    const qint64 n = *refNo;
    // Moves the balance by the same signed amount that goes into the bank row, so the two stay in
    // step.
    if (!moveBalance(db, account->bankLink, signedAmt, &error))
        return postFailed(error);

    const QString linkCode = data::journalLinkCode(*ledger, coy);
    const QString description = QStringLiteral("AP - ") + entry.desc.trimmed();
    db::Table bank(db, QStringLiteral("LQBNKTR"));
    if (!bank.open())
        return postFailed(bank.lastError());
    insertBankRow(bank, *account, coy, linkCode, data::journalBranch(*ledger, coy), n);
    bank.setValue(QStringLiteral("FULLCODE"), data::accountFullCode(linkCode, ledger->acctCode));
    // The run carries its due date, not the day it is posted, so a missed run is dated when it was
    // due.
    bank.setValue(QStringLiteral("TRANDATE"), date);
    bank.setValue(QStringLiteral("TRANTYPE"), entry.isDeposit() ? QStringLiteral("DEP") : QStringLiteral("WD"));
    bank.setValue(QStringLiteral("AMOUNT"), signedAmt);
    bank.setValue(QStringLiteral("PURPOSE"), ledger->acctCode);
    bank.setValue(QStringLiteral("SOURCE"), QStringLiteral("AP"));
    bank.setValue(QStringLiteral("REASON"), description);
    if (!postOrCancel(bank, QStringLiteral("Unable to save the bank transaction"), error))
        return postFailed(error);
    const qint64 bankRecNo = bank.recNo();

    db::Table journal(db, QStringLiteral("LQACTTR"));
    if (!journal.open())
        return postFailed(journal.lastError());
    journal.insert();
    // Fills the ledger line from the account, the company's GST settings and the department's GST
    // rule. The fields set afterwards belong to this run and come on top of these values.
    data::cashJournalValues(*ledger, coy, data::readCompanyGst(db, coy),
                            data::departmentChargesGst(db, ledger->linkCode), amount,
                            data::PrivateShareRule::BusinessPercent)
        .applyTo(journal);
    journal.setValue(QStringLiteral("REASON"), QStringLiteral("AP"));
    journal.setValue(QStringLiteral("DESC"), description);
    journal.setValue(QStringLiteral("SRCHCODE"), data::bankEntrySearchCode(linkCode, ledger->acctCode, n));
    // Comes before BNKLINKNO is set, so that the recurring form of the link stands whatever this
    // call writes.
    setBankedIn(journal, *account, n, coy);
    // A recurring row's bank link is the entry's bank code and the number alone.
    journal.setValue(QStringLiteral("BNKLINKNO"), data::recurringBankLinkNo(account->bankCode, n));
    journal.setValue(QStringLiteral("TRANNUM"), n);
    journal.setValue(QStringLiteral("TRANDATE"), date);
    journal.setValue(QStringLiteral("LINENO"), 0);
    // The line names the other party: the customer of a deposit or the supplier of a withdrawal.
    if (entry.isDeposit())
        journal.setValue(QStringLiteral("CLIENTCODE"), entry.clientCode);
    else
        journal.setValue(QStringLiteral("SUPPCODE"), entry.suppCode);
    if (!postOrCancel(journal, QStringLiteral("Unable to save the ledger line"), error))
        return postFailed(error);

    db::Table recurring(db, QStringLiteral("LQRECTR"));
    if (!recurring.open() || !recurring.gotoRecNo(entry.recNo) || !recurring.edit())
        return postFailed(failureText(QStringLiteral("Unable to change ") + entry.tranCode.trimmed() + QLatin1Char('.'),
                                      recurring.lastError()));
    // Moves on by one step from the date just posted, so an entry that is three months behind
    // needs three runs to catch up.
    recurring.setValue(QStringLiteral("NEXTDATE"), following);
    if (!postOrCancel(recurring, QStringLiteral("Unable to save ") + entry.tranCode.trimmed(), error))
        return postFailed(error);

    if (!tx.commit())
        return postFailed(tx.lastError());
    return postDone(bankRecNo);
}

// Posts what is due for the company and returns the number posted with a message for each entry
// that failed. `ask` receives the overdraft question; true lets the run go ahead.
RecurringRunSummary runDueRecurring(const db::Database &db, int coyNo, const QDate &today,
                                    const std::function<bool(const QString &)> &ask)
{
    RecurringRunSummary summary;
    for (RecurringEntry entry : companyRecurringEntries(db, coyNo)) {
        // The dates are fixed before the first run of the entry and are taken in order, which the
        // check against the stored NEXTDATE depends on.
        for (const QDate &date : dueDates(entry, today)) {
            const QString question = recurringRunQuestion(db, entry);
            // A refusal, or a question with no `ask` to put it to, ends this entry without
            // counting as a failure. Its later dates must not be posted, as they would move
            // NEXTDATE past the skipped one; other entries still run.
            if (!question.isEmpty() && !(ask && ask(question)))
                break;
            const PostResult r = postRecurringRun(db, entry, date);
            if (!r.ok) {
                // The failed date stays due and is tried again the next time, as NEXTDATE was not
                // moved.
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
