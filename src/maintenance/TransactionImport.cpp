/*
 * Posts a journal text and a bank text into one company's ledger, payment and bank tables and
 * returns the counts and log of the run. Both texts are parsed before anything is written. Journal
 * lines are grouped by reference and bank account and go first; bank lines follow, and one is
 * posted only where the journal neither made nor failed its transaction, which two sets of keys
 * record. Each group or bank line is written under its own savepoint, inside a database
 * transaction that is committed in short batches. Counts made inside a batch are provisional until
 * its commit succeeds.
 */
#include "TransactionImport.h"

#include "data/BankingKeys.h"
#include "data/CashJournal.h"
#include "data/PaymentKeys.h"
#include "platform/db/RowAccess.h"
#include "platform/db/Transaction.h"
#include "platform/money/Money.h"
#include "platform/ui/Format.h"

#include <QElapsedTimer>
#include <QHash>
#include <QSet>

#include <cmath>
#include <vector>

namespace maintenance {

namespace {

const QString kChq = QStringLiteral("CHQ");

// A failure of one transaction: what to log for each of its lines.
struct Failure {
    QString why;
    bool header = false;  // the payment header could not be written
};

// One line of the journal file as read: the line, or why it could not be read.
struct ReadJournalLine {
    int lineNo = 0;
    QString ref;
    QString bankAcct;
    // Empty when the record could not be turned into a journal line; why then says what was wrong.
    // The ref and bankAcct beside it are still filled from the raw fields, so that an unreadable
    // line finds its transaction and keeps it from being posted in part.
    std::optional<PairJournalLine> line;
    QString why;
};

// The lines of one transaction of the journal file, in file order.
struct JournalTransaction {
    QString ref;
    QString bankAcct;
    // Points into the vector that readJournal filled, so that vector must stay alive and unchanged
    // while the transactions are being posted.
    std::vector<const ReadJournalLine *> lines;
    // One line that cannot be read is enough to set this, and the transaction then fails with its
    // readable lines too.
    bool unreadable = false;
};

// The unit separator between the two parts keeps pairs apart that would run together without it:
// reference 12 with account 3 and reference 1 with account 23 would both give 123. Keys are
// compared as text, so 0123 and 123 are different here; bankKey is the form that treats them as
// one number.
QString groupKey(const QString &ref, const QString &bankAcct)
{
    return ref.trimmed() + QChar(0x1f) + bankAcct.trimmed();
}

// A bank transaction by its number and account, as the journal file's reference names it.
QString bankKey(const QString &ref, const QString &bankAcct);

bool isCheque(const PairJournalLine &l) { return l.reason.trimmed().toUpper() == kChq; }
bool isExpense(const QString &tranType) { return tranType.trimmed() == QLatin1String("E"); }

// Reads the text as a plain integer first and only then through ui::parseNumber, whose result
// counts if it has no fraction: 1234.0 gives 1234, 12.5 gives nothing. The limit of 9.0e15 lies
// just below 2 to the power 53, up to which a double holds whole numbers exactly, so the
// conversion back to an integer loses nothing.
std::optional<qint64> wholeNumber(const QString &text)
{
    bool ok = false;
    const qint64 n = text.trimmed().toLongLong(&ok);
    if (ok)
        return n;
    const auto d = ui::parseNumber(text);
    if (d && *d == std::floor(*d) && std::fabs(*d) < 9.0e15)
        return qint64(*d);
    return std::nullopt;
}

// Writes a numeric reference in its shortest form, so that 00123 in the journal gives the same key
// as transaction number 123 in the bank file. postBank builds its keys from the number and relies
// on this match. A reference that is not a whole number keeps its text.
QString bankKey(const QString &ref, const QString &bankAcct)
{
    const auto n = wholeNumber(ref);
    return groupKey(n ? QString::number(*n) : ref, bankAcct);
}

// A SAVEPOINT around one transaction of the file inside the run's write transaction: a failure
// takes back what that transaction wrote and nothing else.
class Savepoint {
public:
    // When the SAVEPOINT statement fails, m_active stays false and the destructor does nothing.
    // Callers must therefore ask isActive before they write, since their rows could not be taken
    // back on their own.
    explicit Savepoint(const db::Database &db) : m_db(db)
    {
        m_active = m_db.write(QStringLiteral("SAVEPOINT IMPORTED_TRANSACTION"), {});
    }
    // Runs on every way out of the caller's loop body that did not release, the early continues
    // included. Rolling back to a savepoint leaves the savepoint itself in place, so it also has
    // to be released, or it would still be open for the next one of the same name.
    ~Savepoint()
    {
        if (m_active && !m_released) {
            m_db.write(QStringLiteral("ROLLBACK TO SAVEPOINT IMPORTED_TRANSACTION"), {});
            m_db.write(QStringLiteral("RELEASE SAVEPOINT IMPORTED_TRANSACTION"), {});
        }
    }
    bool isActive() const { return m_active; }
    bool release()
    {
        // If the release fails, m_released stays false and the destructor rolls the rows back. The
        // caller can then report the transaction as failed and be right about it.
        m_released = m_db.write(QStringLiteral("RELEASE SAVEPOINT IMPORTED_TRANSACTION"), {});
        return m_released;
    }

private:
    const db::Database &m_db;
    bool m_active = false;
    bool m_released = false;
};

// Holds the state of a single run: caches of look-ups, keys of what was made or failed, the open
// batch and the outcome. The counts are not reset by run, so one object serves one import. The
// database and the progress callbacks are kept by reference and must outlive it.
class Importer {
public:
    Importer(const db::Database &db, int coyCode, const ImportProgress &progress)
        : m_db(db), m_coy(coyCode), m_coyText(QString::number(coyCode)), m_progress(progress)
    {
    }

    ImportOutcome run(const std::optional<QString> &journalText, const std::optional<QString> &bankText)
    {
        // Both files are read whole before anything posts.
        std::vector<ReadJournalLine> journal;
        bool journalRead = false;
        if (journalText)
            journalRead = readJournal(*journalText, journal);
        QList<std::pair<PairRecord, std::optional<PairBankLine>>> bank;
        QStringList bankWhy;
        bool bankRead = false;
        if (bankText)
            bankRead = readBank(*bankText, bank, bankWhy);

        // The journal has to be posted before the bank file: postBank reads m_bankTransMade and
        // m_bankTransFailed, which postJournal fills. With the order reversed, a bank transaction
        // would be made from the bank file first and its ledger lines would then look as if they
        // had been imported before.
        if (journalRead)
            postJournal(journal);
        if (bankRead)
            postBank(bank, bankWhy);
        // Commits whatever the last batch still holds. This has to come before m_out is returned,
        // because a failed commit moves counts from posted to failed and adds to the log.
        finishBatch();
        return m_out;
    }

private:
    // ---- reading
    bool fileUnreadable(const QString &name, int unclosedLine, bool empty)
    {
        // An unclosed quote is tested before emptiness, so that it is reported as such even when
        // no record came out of the text. Either case adds one error but no failed transaction,
        // since no transaction is known at that point.
        if (unclosedLine > 0) {
            logError(name + QStringLiteral(": the quoted field that starts on line ") + QString::number(unclosedLine)
                     + QStringLiteral(" has no closing quote; nothing of the file was imported."));
            return true;
        }
        if (empty) {
            logError(name + QStringLiteral(" holds no transactions."));
            return true;
        }
        return false;
    }

    bool readJournal(const QString &text, std::vector<ReadJournalLine> &lines)
    {
        int unclosed = 0;
        const QList<PairRecord> records = readPairRecords(text, &unclosed);
        if (fileUnreadable(kJournalPairName, unclosed, records.isEmpty()))
            return false;
        lines.reserve(size_t(records.size()));
        for (const PairRecord &r : records) {
            ReadJournalLine l;
            l.lineNo = r.lineNo;
            // Reference and account are taken from the raw fields, apart from the parsed line,
            // because journalLineFrom may give no line at all. A record too short for these
            // positions yields empty texts.
            l.ref = r.fields.value(1).trimmed();
            l.bankAcct = r.fields.value(6).trimmed();
            l.line = journalLineFrom(r.fields, &l.why);
            lines.push_back(std::move(l));
        }
        return true;
    }

    bool readBank(const QString &text, QList<std::pair<PairRecord, std::optional<PairBankLine>>> &lines,
                  QStringList &why)
    {
        int unclosed = 0;
        const QList<PairRecord> records = readPairRecords(text, &unclosed);
        if (fileUnreadable(kBankPairName, unclosed, records.isEmpty()))
            return false;
        // Keeps lines and why in step, one entry in both for each record, since postBank looks up
        // the reason of an unreadable line by the same index.
        for (const PairRecord &r : records) {
            QString reason;
            lines << std::pair{r, bankLineFrom(r.fields, &reason)};
            why << reason;
        }
        return true;
    }

    // ---- the log
    void logError(const QString &line)
    {
        // Errors count log lines, not transactions: a journal transaction of three lines that
        // fails adds three errors and one to failed.
        m_out.log << line;
        ++m_out.errors;
    }

    // ---- the run's write transaction, committed in batches so that other desktops are never
    // kept waiting long; each transaction of the file is a savepoint inside it.
    bool inBatch()
    {
        // The clock is looked at only between transactions of the file, so one that takes longer
        // than 250 ms still stays within a single batch. As this call may commit, it has to come
        // before the Savepoint is made, and the Savepoint of the previous transaction must be gone
        // by then.
        if (m_tx && m_batchClock.elapsed() > 250)
            finishBatch();
        if (!m_tx) {
            m_tx = std::make_unique<db::Transaction>(m_db);
            m_batchClock.start();
            // The counts belong to the batch being opened. Left over from the batch before, they
            // would be taken off a second time if this one failed to commit.
            m_batchCounted = {};
            if (!m_tx->isActive()) {
                // The cause is copied out before the transaction object is destroyed; the callers
                // put m_batchError in the log for the transaction they could not post. With m_tx
                // empty again, the next call tries to begin anew.
                m_batchError = m_tx->lastError().cause();
                m_tx.reset();
                return false;
            }
        }
        return true;
    }

    // Commits the open batch, if there is one, and corrects the outcome when that fails. With 10
    // posted so far, 4 of them in this batch, a failed commit leaves 6 posted, adds 4 to failed
    // and logs one line for each of the 4 numbers.
    void finishBatch()
    {
        if (!m_tx)
            return;
        if (!m_tx->commit()) {
            // Nothing of the batch stands: its transactions count as failed.
            const QString cause = m_tx->lastError().cause();
            m_out.posted -= m_batchCounted.posted;
            m_out.failed += m_batchCounted.posted;
            for (const QString &number : m_batchCounted.numbers)
                logError(lineFailedText(number, cause));
            // The payments and bank transactions of the lost batch are no longer in the database,
            // so their keys must not go on marking them as made in this run.
            for (const QString &key : m_batchCounted.headers)
                m_headersMade.remove(key);
            for (const QString &key : m_batchCounted.bankTrans)
                m_bankTransMade.remove(key);
        }
        m_tx.reset();
    }

    // To be called once the savepoint has been released, when the rows stand within the batch. The
    // total goes up at once, and the same facts are noted for the batch so that finishBatch can
    // undo them.
    void counted(const QString &number, const QStringList &headers, const QStringList &bankTrans)
    {
        ++m_out.posted;
        ++m_batchCounted.posted;
        m_batchCounted.numbers << number;
        m_batchCounted.headers << headers;
        m_batchCounted.bankTrans << bankTrans;
    }

    // ---- look-ups, the company's rows only
    std::optional<QVariantMap> row(const QString &sql, const QVariantMap &params)
    {
        return db::selectRow(m_db, sql, params);
    }

    // The company's first account of the code (the cash journal's own look-up).
    const data::LedgerAccount *account(const QString &acctCode)
    {
        // A code without an account is cached as well, so it is looked up once in a run. The
        // pointer returned leads into the hash, and adding another code may move its entries: hold
        // it only while the codes asked for next are already cached, as postTransaction does.
        auto found = m_accounts.find(acctCode);
        if (found == m_accounts.end())
            found = m_accounts.insert(acctCode, data::findLedgerAccount(m_db, m_coy, acctCode));
        return found->has_value() ? &**found : nullptr;
    }

    // Gives an empty text for an account the company has no row for and remembers that answer too.
    // The bank code is part of the link columns and of the key bankTransaction searches by, so
    // reading and writing must both take it from here.
    QString bankCodeOf(const QString &acctNo)
    {
        const auto cached = m_bankCodes.constFind(acctNo);
        if (cached != m_bankCodes.constEnd())
            return *cached;
        const auto r = row(QStringLiteral("SELECT BANKCODE FROM LQBNKACT WHERE COYCODE = :c AND ACCTNO = :a"),
                           {{QStringLiteral("c"), m_coyText}, {QStringLiteral("a"), acctNo}});
        const QString code = r ? r->value(QStringLiteral("BANKCODE")).toString() : QString();
        m_bankCodes.insert(acctNo, code);
        return code;
    }

    // One row's columns by a cached statement, positional values.
    std::optional<QVariantList> first(const QString &sql, const QVariantList &params)
    {
        QVariantList row;
        bool found = false;
        // A query that fails and one that finds no row both come back as nothing. The values are
        // positional, so a change to the column list of a SELECT has to be followed in the indexes
        // its callers use.
        if (!m_db.selectRow(sql, params, row, found) || !found)
            return std::nullopt;
        return row;
    }

    // The company's bank transaction of an account by its number (RECNO, AMOUNT), found by the
    // account's tag.
    std::optional<QVariantList> bankTransaction(const QString &acctNo, qint64 number)
    {
        // The company is bound as a number for this table and for LQCHQDET, but as text for
        // LQACTTR, LQCHHDR and LQBNKACT. The inserts below keep to the same forms.
        return first(QStringLiteral("SELECT ROWID, AMOUNT FROM LQBNKTR WHERE BANKLINK = ? AND TRANNUM = ? AND "
                                    "COYCODE = ? AND BANKACCT = ?"),
                     {data::bankLink(m_coy, bankCodeOf(acctNo), acctNo), number, m_coy, acctNo});
    }

    // The company's payment of a number (RECNO, AMOUNT, GSTAMT, BUSAMT).
    std::optional<QVariantList> paymentHeader(const QString &chequeNo)
    {
        // The number of the payment is an extra condition when the reference has one; the text
        // must match in both cases. Payment 0123 and payment 123 are therefore two payments here,
        // although they share one transaction number in the bank.
        const auto number = wholeNumber(chequeNo);
        if (!number)
            return first(QStringLiteral("SELECT ROWID, AMOUNT, GSTAMT, BUSAMT FROM LQCHHDR WHERE COYCODE = ? AND "
                                        "CHEQUENO = ?"),
                         {m_coyText, chequeNo});
        return first(QStringLiteral("SELECT ROWID, AMOUNT, GSTAMT, BUSAMT FROM LQCHHDR WHERE COYCODE = ? AND TRANNUM = ? "
                                    "AND CHEQUENO = ?"),
                     {m_coyText, *number, chequeNo});
    }

    // Recognises a ledger row by account, date, reference and line number. The amount is not
    // compared, so a line whose amount was changed in the file after its import still counts as
    // present.
    bool hasLedgerRow(const PairJournalLine &l)
    {
        return first(QStringLiteral("SELECT 1 FROM LQACTTR WHERE COYCODE = ? AND ACCTCODE = ? AND TRANDATE = ? AND "
                                    "REF = ? AND LINENO = ?"),
                     {m_coyText, l.acctCode.trimmed(), l.tranDate, l.ref.trimmed(), l.lineNo})
            .has_value();
    }

    // ---- posting
    // Moves the balance of the company's account by the amount of a posted line and keeps the
    // highest number in its counter. No account of that number: nothing to move.
    std::optional<Failure> moveBalance(const QString &acctNo, const QString &reason, const QString &type, qint64 number,
                                       double amount)
    {
        const auto account = first(QStringLiteral("SELECT ROWID, CURRBAL, LASTCHQ, LASTREFNO FROM LQBNKACT WHERE "
                                                  "COYCODE = ? AND ACCTNO = ?"),
                                   {m_coyText, acctNo});
        if (!account)
            return std::nullopt;
        const QString t = type.trimmed();
        // The amount is expected without a sign for an expense: E with 50.00 takes a balance of
        // 200.00 to 150.00, and another type takes it to 250.00. TR leaves the balance alone but
        // still goes on to the counter. The comparison is case-sensitive.
        const double increment = t == QLatin1String("TR") ? 0.0 : t == QLatin1String("E") ? -amount : amount;
        const bool cheque = reason.trimmed().toUpper() == kChq;
        const QString counter = cheque ? QStringLiteral("LASTCHQ") : QStringLiteral("LASTREFNO");
        const qint64 held = account->value(cheque ? 2 : 3).toLongLong();
        QVariantMap values{{QStringLiteral("CURRBAL"), money::roundCents(account->value(1).toDouble() + increment)}};
        // The counter only goes up. With LASTCHQ at 103, cheque 105 sets it to 105, while cheque
        // 101 leaves it, so importing old numbers does not set the numbering back.
        if (number > held)
            values.insert(counter, number);
        if (!db::updateRow(m_db, QStringLiteral("LQBNKACT"), account->value(0).toLongLong(), values))
            return Failure{QStringLiteral("the balance of bank account ") + acctNo + QStringLiteral(" could not be moved (")
                           + m_db.lastError().cause() + QLatin1Char(')')};
        return std::nullopt;
    }

    // Makes the payment with the first line of a cheque and adds the later lines to it: lines of
    // 60.00 and 40.00 leave an AMOUNT of 100.00. A payment found here was made earlier in this
    // run, because postJournal leaves out a cheque whose payment the company already had. Failures
    // carry the header flag, so they are logged in the words for a cheque.
    std::optional<Failure> postPaymentHeader(const PairJournalLine &l, qint64 number, const QString &bankCode,
                                             QStringList &headersMade)
    {
        const QString ref = l.ref.trimmed();
        if (const auto header = paymentHeader(ref)) {
            const QVariantMap sums{
                {QStringLiteral("AMOUNT"), money::roundCents(header->value(1).toDouble() + l.amount)},
                {QStringLiteral("GSTAMT"), money::roundCents(header->value(2).toDouble() + l.gstAmt)},
                {QStringLiteral("BUSAMT"), money::roundCents(header->value(3).toDouble() + l.busAmt)}};
            if (!db::updateRow(m_db, QStringLiteral("LQCHHDR"), header->value(0).toLongLong(), sums))
                return Failure{m_db.lastError().cause(), true};
            return std::nullopt;
        }
        const QString acct = l.bankAcct.trimmed();
        const QString supp = l.suppCode.trimmed();
        // Without a supplier the key columns use the miscellaneous payee and SUPPTYPE is MISC,
        // while the SUPPLIER column itself stays empty.
        const QString payee = supp.isEmpty() ? data::kMiscPayee : supp;
        const QVariantMap header{
            {QStringLiteral("COYCODE"), m_coyText},
            {QStringLiteral("CHEQUENO"), ref},
            {QStringLiteral("TRANNUM"), number},
            {QStringLiteral("CHQDATE"), l.tranDate},
            {QStringLiteral("FULLCODE"), data::joinKey({m_coyText, acct})},
            {QStringLiteral("ACCTCODE"), acct},
            {QStringLiteral("BANKCODE"), bankCode},
            {QStringLiteral("CHQBNKCOY"), data::joinKey({ref, acct, m_coyText})},
            {QStringLiteral("SUPPCOY"), data::joinKey({m_coyText, payee})},
            {QStringLiteral("SUPPTYPE"), supp.isEmpty() ? QStringLiteral("MISC") : QStringLiteral("REG")},
            {QStringLiteral("CHQSUPLNK"), data::joinKey({ref, payee, m_coyText})},
            {QStringLiteral("SUPPLIER"), supp},
            {QStringLiteral("CLIREFUND"), l.clientCode.trimmed().isEmpty() ? 0 : 1},
            {QStringLiteral("CLICODE"), l.clientCode.trimmed()},
            {QStringLiteral("AMOUNT"), l.amount},
            {QStringLiteral("GSTAMT"), l.gstAmt},
            {QStringLiteral("BUSAMT"), l.busAmt},
            {QStringLiteral("GSTCALC"), 0},
            {QStringLiteral("CONFIRMED"), 0},
            {QStringLiteral("NUMLINES"), 0},
            {QStringLiteral("TRANTYPE"), kChq},
            {QStringLiteral("PAYTYPE"), kChq}};
        if (!db::insertRow(m_db, QStringLiteral("LQCHHDR"), header))
            return Failure{m_db.lastError().cause(), true};
        // Noted in the caller's list and not yet in m_headersMade, because the savepoint may still
        // be rolled back by a later line.
        headersMade << ref;
        return std::nullopt;
    }

    // Writes the detail row of one cheque line. CHQBNKCOY is joined from the same three parts as
    // in the payment header, and that shared value ties the two rows together, so both places must
    // change together.
    std::optional<Failure> postPaymentLine(const PairJournalLine &l, const QString &link)
    {
        const QString ref = l.ref.trimmed();
        const QString acct = l.bankAcct.trimmed();
        const QString supp = l.suppCode.trimmed();
        const QString client = l.clientCode.trimmed();
        QVariantMap line{{QStringLiteral("COYCODE"), m_coy},
                         {QStringLiteral("LINKCODE"), link},
                         {QStringLiteral("CHEQUENO"), ref},
                         {QStringLiteral("LINENO"), l.lineNo},
                         {QStringLiteral("CHQBNKCOY"), data::joinKey({ref, acct, m_coyText})},
                         {QStringLiteral("BANKACCT"), acct},
                         {QStringLiteral("ACCTNO"), l.acctCode.trimmed()},
                         {QStringLiteral("CHQDATE"), l.tranDate},
                         {QStringLiteral("NARRATIVE"), l.desc},
                         {QStringLiteral("TOT_AMT"), l.amount},
                         {QStringLiteral("BUS_AMT"), l.busAmt},
                         {QStringLiteral("GSTAMT"), l.gstAmt},
                         {QStringLiteral("DOM_AMT"), money::roundCents(l.amount - l.busAmt)},
                         {QStringLiteral("HASGST"), l.gstAmt != 0.0 ? 1 : 0},
                         {QStringLiteral("GSTCALC"), 0},
                         {QStringLiteral("STATUS"), QStringLiteral("P")}};
        // The supplier comes before the client. With neither, the three payee columns are left out
        // of the insert.
        const QString payee = !supp.isEmpty() ? supp : client;
        if (!payee.isEmpty()) {
            line.insert(QStringLiteral("SUPPCOY"), data::joinKey({m_coyText, payee}));
            line.insert(QStringLiteral("SUPPCODE"), payee);
            line.insert(QStringLiteral("CHQSUPLNK"), data::joinKey({ref, payee, m_coyText}));
        }
        if (!db::insertRow(m_db, QStringLiteral("LQCHQDET"), line))
            return Failure{QStringLiteral("its payment line could not be written (") + m_db.lastError().cause()
                           + QLatin1Char(')')};
        return std::nullopt;
    }

    // The bank transaction of a journal line: made by the first line of the transaction, the
    // later lines added to it.
    std::optional<Failure> postBankTransaction(const PairJournalLine &l, qint64 number, const QString &bankCode,
                                               const data::LedgerAccount &account, QStringList &bankTransMade)
    {
        const QString link = data::journalLinkCode(account, m_coy);
        const int branch = data::journalBranch(account, m_coy);
        const QString acct = l.bankAcct.trimmed();
        const bool expense = isExpense(l.tranType);
        // A transaction found here comes from this run, as postJournal has already left out those
        // the company had before. It need not come from the same group: references 0123 and 123 on
        // one account are two groups but one bank number, and the second adds to the first.
        if (const auto existing = bankTransaction(acct, number)) {
            // Later lines follow the type of the line: after a deposit line of 100.00, an expense
            // line of 30.00 leaves 70.00.
            const double amount = existing->value(1).toDouble() + (expense ? -l.amount : l.amount);
            if (!db::updateRow(m_db, QStringLiteral("LQBNKTR"), existing->value(0).toLongLong(),
                               {{QStringLiteral("AMOUNT"), money::roundCents(amount)}}))
                return Failure{QStringLiteral("its bank transaction could not be written (") + m_db.lastError().cause()
                               + QLatin1Char(')')};
        } else {
            const QString reason = l.reason.trimmed().toUpper();
            // The full code of the ledger account and the sign by line type are the starting
            // values, and the branches below change what their reason needs. An AP line keeps both
            // and gets WD or DEP by its sense.
            QString source, type, fullCode = account.fullCode;
            double amount = expense ? -l.amount : l.amount;
            int cashDetails = 0;
            if (reason == kChq) {
                source = QStringLiteral("CHEQUE"), type = kChq, amount = -l.amount;
            } else if (reason == QLatin1String("CSH")) {
                source = QStringLiteral("DETAILS"), amount = l.tranType.trimmed() == QLatin1String("I") ? l.amount : -l.amount;
                cashDetails = 1, fullCode = QStringLiteral(" ");
            } else if (reason == QLatin1String("FEES")) {
                source = QStringLiteral("FEES"), type = QStringLiteral("FEES"), amount = -l.amount;
            } else if (reason == QLatin1String("AP")) {
                source = QStringLiteral("AP"), type = expense ? QStringLiteral("WD") : QStringLiteral("DEP");
            } else if (reason == QLatin1String("WD")) {
                source = QStringLiteral("Misc"), type = QStringLiteral("WD"), amount = -l.amount;
            } else if (reason == QLatin1String("DEP")) {
                source = QStringLiteral("Misc"), type = QStringLiteral("DEP"), amount = l.amount;
            } else if (reason == QLatin1String("INT")) {
                source = QStringLiteral("INT"), type = QStringLiteral("INT"), amount = l.amount;
            } else {
                // Another reason (a transfer's line, a journal): a deposit or withdrawal by the
                // line's sense, so that the transaction holds what the balance moves by.
                source = QStringLiteral("Misc"), type = expense ? QStringLiteral("WD") : QStringLiteral("DEP");
            }
            const QVariantMap tran{{QStringLiteral("LINKCODE"), link},
                                   {QStringLiteral("BANKCODE"), bankCode},
                                   {QStringLiteral("COYCODE"), m_coy},
                                   {QStringLiteral("BRANCH"), branch},
                                   {QStringLiteral("BANKACCT"), acct},
                                   {QStringLiteral("BNKTRNLNK"), data::bankTranLink(bankCode, acct, number)},
                                   {QStringLiteral("BANKLINK"), data::bankLink(m_coy, bankCode, acct)},
                                   {QStringLiteral("PURPOSE"), l.acctCode.trimmed()},
                                   {QStringLiteral("FULLLINK"), data::bankFullLink(bankCode, acct, link)},
                                   {QStringLiteral("TRANNUM"), number},
                                   {QStringLiteral("TRANDATE"), l.tranDate},
                                   {QStringLiteral("REASON"), l.desc},
                                   {QStringLiteral("CONFIRMED"), 0},
                                   {QStringLiteral("RECONCILED"), 0},
                                   {QStringLiteral("SOURCE"), source},
                                   {QStringLiteral("TRANTYPE"), type},
                                   {QStringLiteral("AMOUNT"), money::roundCents(amount)},
                                   {QStringLiteral("CSHACCDET"), cashDetails},
                                   {QStringLiteral("FULLCODE"), fullCode}};
            if (!db::insertRow(m_db, QStringLiteral("LQBNKTR"), tran))
                return Failure{QStringLiteral("its bank transaction could not be written (") + m_db.lastError().cause()
                               + QLatin1Char(')')};
            // The number is written from its integer form, so this key equals the ones that
            // postBank and bankKey build.
            bankTransMade << groupKey(QString::number(number), acct);
        }
        // Reached for a new and for an existing transaction alike, so the balance moves line by
        // line and not once for the sum.
        return moveBalance(acct, l.reason, l.tranType, number, l.amount);
    }

    // Writes the ledger row, the one row that banked, cheque and cash lines all get. Since
    // hasLedgerRow later recognises a cash line by ACCTCODE, TRANDATE, REF and LINENO, those
    // columns must be stored in the trimmed form it searches with.
    std::optional<Failure> postLedgerRow(const PairJournalLine &l, const data::LedgerAccount &account,
                                         const QString &bankCode)
    {
        const QString link = data::journalLinkCode(account, m_coy);
        const QString ref = l.ref.trimmed();
        const QString acct = l.bankAcct.trimmed();
        const QString acctCode = l.acctCode.trimmed();
        const bool cheque = isCheque(l);
        // A cash line outside any bank transaction carries the unbanked links, as every cash
        // entry does, so that the cash lists find it.
        const bool banked = l.hasBnkAcct == 1 || cheque;
        // The search code of a cheque line also ends in its line number, which keeps two lines of
        // one cheque on the same account apart. Other lines have link, account and reference only.
        QString search = data::joinKey({link, acctCode, ref});
        if (cheque)
            search = data::joinKey({search, QString::number(l.lineNo)});
        // The link and source of a split are stored only when a destination is given; otherwise
        // both stay empty, whatever the file holds as source.
        const QString splitDest = l.splitDest.trimmed();
        const QVariantMap values{
            {QStringLiteral("COYCODE"), m_coyText},
            {QStringLiteral("BRANCH"), data::journalBranch(account, m_coy)},
            {QStringLiteral("LINKCODE"), link},
            {QStringLiteral("TRANNUM"), l.tranNum},
            {QStringLiteral("REF"), ref},
            {QStringLiteral("ACCTCODE"), acctCode},
            {QStringLiteral("TRANDATE"), l.tranDate},
            {QStringLiteral("DESC"), l.desc},
            {QStringLiteral("LINENO"), l.lineNo},
            {QStringLiteral("BANKACCT"), acct},
            {QStringLiteral("HASBNKACCT"), l.hasBnkAcct},
            {QStringLiteral("FULLCODE"), account.fullCode},
            {QStringLiteral("BNKLINKNO"), banked ? data::joinKey({bankCode, acct, ref}) : data::kUnbankedLink},
            {QStringLiteral("BNKTRNLNK"), banked ? data::joinKey({bankCode, acct, ref, m_coyText}) : data::kUnbankedLink},
            {QStringLiteral("SRCHCODE"), search},
            {QStringLiteral("TRANTYPE"), l.tranType},
            {QStringLiteral("REASON"), l.reason},
            {QStringLiteral("ZERORATED"), l.zeroRated},
            {QStringLiteral("CLIJOBNO"), l.cliJobNo},
            {QStringLiteral("GSTTYPE"), QStringLiteral("N")},
            {QStringLiteral("GSTCALC"), 0},
            {QStringLiteral("HASGST"), l.gstAmt != 0.0 ? 1 : 0},
            {QStringLiteral("SPLITDEST"), splitDest},
            {QStringLiteral("SPLITLINK"), splitDest.isEmpty() ? QString() : data::joinKey({link, acctCode, ref})},
            {QStringLiteral("SPLITSOURC"), splitDest.isEmpty() ? QString() : l.splitSource},
            {QStringLiteral("AMOUNT"), l.amount},
            {QStringLiteral("BUSAMT"), l.busAmt},
            {QStringLiteral("GSTAMT"), l.gstAmt}};
        if (!db::insertRow(m_db, QStringLiteral("LQACTTR"), values))
            return Failure{QStringLiteral("its ledger row could not be written (") + m_db.lastError().cause()
                           + QLatin1Char(')')};
        return std::nullopt;
    }

    // Posts the lines of one transaction that the company does not have yet; nothing when it
    // failed (and nothing of it stands).
    std::optional<Failure> postTransaction(const std::vector<const PairJournalLine *> &lines, QStringList &headersMade,
                                           QStringList &bankTransMade)
    {
        // Everything a line needs is found before anything is written.
        for (const PairJournalLine *l : lines) {
            // This pass also loads the accounts of the transaction into the cache. The second pass
            // therefore dereferences account() without a test and holds the reference while it
            // posts, with no new entry being added to the hash.
            if (!account(l->acctCode.trimmed()))
                return Failure{QStringLiteral("account ") + l->acctCode.trimmed()
                               + QStringLiteral(" is not in the company's chart of accounts.")};
            // A bank transaction and a cheque are stored under a number, so the reference must be
            // one. A plain cash line may have any text as its reference.
            if ((l->hasBnkAcct == 1 || isCheque(*l)) && !wholeNumber(l->ref))
                return Failure{QStringLiteral("its reference is not a number."), isCheque(*l)};
        }
        for (const PairJournalLine *l : lines) {
            const data::LedgerAccount &acc = *account(l->acctCode.trimmed());
            const QString link = data::journalLinkCode(acc, m_coy);
            const QString bankCode = bankCodeOf(l->bankAcct.trimmed());
            // The 0 can only come up for a cash line, whose number is not used below; for the
            // others the first pass has made sure of a whole number.
            const qint64 number = wholeNumber(l->ref).value_or(0);
            // A failure at any step returns at once and leaves the rows written so far. Taking
            // them back is the work of the caller's savepoint, so this must not be called without
            // an active one. A line can be both a cheque and banked, and then gets payment, bank
            // and ledger rows.
            if (isCheque(*l)) {
                if (auto f = postPaymentHeader(*l, number, bankCode, headersMade))
                    return f;
                if (auto f = postPaymentLine(*l, link))
                    return f;
            }
            if (l->hasBnkAcct == 1)
                if (auto f = postBankTransaction(*l, number, bankCode, acc, bankTransMade))
                    return f;
            if (auto f = postLedgerRow(*l, acc, bankCode))
                return f;
        }
        return std::nullopt;
    }

    // Counts the transaction once but logs each of its lines, with the wording for a cheque when
    // the payment header was the cause. It writes nothing to the database; the rollback is left to
    // the Savepoint in the caller.
    void failTransaction(const JournalTransaction &t, const Failure &f)
    {
        ++m_out.failed;
        // Its bank transaction is not made from the bank file either: the transaction stays
        // out whole, to be imported again once what failed is mended.
        m_bankTransFailed.insert(bankKey(t.ref, t.bankAcct));
        for (const ReadJournalLine *l : t.lines)
            logError(f.header ? chequeFailedText(l->ref, f.why)
                              : lineFailedText(l->ref, l->line ? f.why : l->why + QLatin1Char(' ') + f.why));
    }

    // Groups the lines, then posts the groups in the order in which their first lines appear.
    // Lines of one transaction need not be adjacent: A, B, A gives A with two lines and then B.
    // For each group it decides between failed, imported before and posted, and an error in one
    // group does not stop the next.
    void postJournal(const std::vector<ReadJournalLine> &lines)
    {
        QList<JournalTransaction> transactions;
        QHash<QString, int> at;
        for (const ReadJournalLine &l : lines) {
            const QString key = groupKey(l.ref, l.bankAcct);
            auto found = at.constFind(key);
            if (found == at.constEnd()) {
                // The hash keeps the index and not an address, because appending to the list can
                // move the transactions already in it.
                found = at.insert(key, int(transactions.size()));
                transactions << JournalTransaction{l.ref, l.bankAcct, {}, false};
            }
            JournalTransaction &t = transactions[*found];
            t.lines.push_back(&l);
            if (!l.line)
                t.unreadable = true;
        }
        if (m_progress.begin)
            m_progress.begin(PairFile::Journal, int(lines.size()));
        // Moves the progress by one for each line of the file, not by one per transaction, to
        // match the line count given to begin. Transactions that fail do not step.
        const auto stepLines = [&](size_t n) {
            if (m_progress.step)
                for (size_t i = 0; i < n; ++i)
                    m_progress.step(PairFile::Journal);
        };

        for (const JournalTransaction &t : transactions) {
            // Handled before a batch is opened, as there is nothing to write. The reason goes to
            // the line that could not be read, and its sound neighbours are logged as held back by
            // it. The key is noted as failed so that the bank file does not make the transaction
            // without its ledger lines.
            if (t.unreadable) {
                ++m_out.failed;
                m_bankTransFailed.insert(bankKey(t.ref, t.bankAcct));
                for (const ReadJournalLine *l : t.lines)
                    logError(lineFailedText(l->ref, l->line ? QStringLiteral("another line of the transaction cannot be read.")
                                                            : l->why));
                continue;
            }
            if (!inBatch()) {
                failTransaction(t, Failure{m_batchError});
                continue;
            }
            // Lives until the end of this loop pass. The continues below leave it unreleased,
            // which rolls back whatever was written and is harmless when nothing was.
            Savepoint savepoint(m_db);
            if (!savepoint.isActive()) {
                failTransaction(t, Failure{m_db.lastError().cause()});
                continue;
            }
            // There is at least one line, since a group is created together with its first, and
            // that line was read, since unreadable groups have been dealt with above.
            const PairJournalLine &first = *t.lines.front()->line;
            bool cheque = false, banked = false;
            for (const ReadJournalLine *l : t.lines) {
                cheque = cheque || isCheque(*l->line);
                banked = banked || l->line->hasBnkAcct == 1;
            }
            // Imported before: the company had the payment, or the bank transaction in its
            // account, before this run.
            const QString ref = first.ref.trimmed();
            const QString acct = first.bankAcct.trimmed();
            const auto number = wholeNumber(ref);
            bool before = false;
            // The set is asked first because the database alone cannot tell a payment made a
            // moment ago in this run from one the company had before. Without it, the same cheque
            // number on a second bank account would be passed over as imported before.
            if (cheque && !m_headersMade.contains(ref) && paymentHeader(ref))
                before = true;
            if (banked && number && !m_bankTransMade.contains(groupKey(QString::number(*number), acct))
                && bankTransaction(acct, *number))
                before = true;
            // One match leaves the whole transaction out and counts once, however many lines it
            // has. Nothing is added to it, so importing the same file again does not raise a
            // payment or move a balance a second time.
            if (before) {
                ++m_out.alreadyImported;
                m_out.log << alreadyImportedText(ref);
                stepLines(t.lines.size());
                continue;
            }
            std::vector<const PairJournalLine *> toPost;
            for (const ReadJournalLine *l : t.lines) {
                // Cash lines have no payment or bank transaction to be recognised by, so they are
                // checked one by one against the ledger. Of three cash lines with one already
                // present, one is counted as imported before and the other two are posted as one
                // transaction.
                const bool cashLine = l->line->hasBnkAcct != 1 && !isCheque(*l->line);
                if (cashLine && hasLedgerRow(*l->line)) {
                    ++m_out.alreadyImported;
                    m_out.log << alreadyImportedText(l->ref);
                    continue;
                }
                toPost.push_back(&*l->line);
            }
            // Everything was there already, so the transaction must not be counted as posted as
            // well.
            if (toPost.empty()) {
                stepLines(t.lines.size());
                continue;
            }
            QStringList headersMade, bankTransMade;
            if (const auto failure = postTransaction(toPost, headersMade, bankTransMade)) {
                failTransaction(t, *failure);
                continue;
            }
            if (!savepoint.release()) {
                failTransaction(t, Failure{m_db.lastError().cause()});
                continue;
            }
            // Only now do the new keys become known to the run. Entered before the release, they
            // would describe rows that might have been rolled back. The same lists go to counted,
            // so that a failed commit can remove the keys again.
            for (const QString &h : headersMade)
                m_headersMade.insert(h);
            for (const QString &b : bankTransMade)
                m_bankTransMade.insert(b);
            counted(ref, headersMade, bankTransMade);
            stepLines(t.lines.size());
        }
    }

    // Posts a bank line that has no ledger lines in this run. The amount is stored with the sign
    // the file gives it, unlike the journal's lines, and the row gets the type TR whatever type
    // the line has.
    std::optional<Failure> postBankLine(const PairBankLine &l)
    {
        const QString acct = l.bankAcct.trimmed();
        const QString bankCode = bankCodeOf(acct);
        const QVariantMap tran{{QStringLiteral("LINKCODE"), m_coyText},
                               {QStringLiteral("BANKCODE"), bankCode},
                               {QStringLiteral("COYCODE"), m_coy},
                               {QStringLiteral("BRANCH"), 0},
                               {QStringLiteral("BANKACCT"), acct},
                               {QStringLiteral("BNKTRNLNK"), data::bankTranLink(bankCode, acct, l.tranNum)},
                               {QStringLiteral("SOURCE"), l.source},
                               {QStringLiteral("AMOUNT"), l.amount},
                               {QStringLiteral("REASON"), l.reason},
                               {QStringLiteral("DESTBANK"), l.destBank},
                               {QStringLiteral("DESTACCT"), l.destAcct},
                               {QStringLiteral("SOURCEBANK"), l.sourceBank},
                               {QStringLiteral("SOURCEACCT"), l.sourceAcct},
                               {QStringLiteral("CSHACCDET"), 0},
                               {QStringLiteral("FULLCODE"), QStringLiteral(" ")},
                               {QStringLiteral("BANKLINK"), data::bankLink(m_coy, bankCode, acct)},
                               {QStringLiteral("PURPOSE"), QString()},
                               {QStringLiteral("FULLLINK"), data::joinKey({bankCode, acct, m_coyText})},
                               {QStringLiteral("TRANNUM"), l.tranNum},
                               {QStringLiteral("TRANDATE"), l.tranDate},
                               {QStringLiteral("TRANTYPE"), QStringLiteral("TR")},
                               {QStringLiteral("CONFIRMED"), 0},
                               {QStringLiteral("RECONCILED"), 0}};
        if (!db::insertRow(m_db, QStringLiteral("LQBNKTR"), tran))
            return Failure{QStringLiteral("its bank transaction could not be written (") + m_db.lastError().cause()
                           + QLatin1Char(')')};
        const QString type = l.tranType.trimmed().toUpper();
        // The balance goes by the type in the file and not by the TR of the stored row. A CHQ type
        // is passed on as the reason as well, since moveBalance picks the cheque counter by the
        // reason.
        return moveBalance(acct, type == kChq ? kChq : l.reason, type, l.tranNum, l.amount);
    }

    // Takes the bank lines in file order and posts those the run and the company do not have yet.
    // The order of the checks matters: a transaction made from the journal must be recognised
    // before the database is asked, or it would be reported as imported before.
    void postBank(const QList<std::pair<PairRecord, std::optional<PairBankLine>>> &lines, const QStringList &why)
    {
        if (m_progress.begin)
            m_progress.begin(PairFile::Bank, int(lines.size()));
        for (int i = 0; i < lines.size(); ++i) {
            const auto &[record, line] = lines.at(i);
            // Taken from the raw record because an unreadable line has no parsed number to show in
            // the log.
            const QString number = record.fields.value(12).trimmed();
            if (!line) {
                ++m_out.failed;
                logError(lineFailedText(number, why.at(i)));
                continue;
            }
            const QString acct = line->bankAcct.trimmed();
            const QString key = groupKey(QString::number(line->tranNum), acct);
            // Such a line was counted when it was posted, so it only moves the progress. A second
            // bank line with the same number and account ends here too, as the first one enters
            // its key below.
            if (m_bankTransMade.contains(key)) {
                // Made in this run from its ledger lines.
                if (m_progress.step)
                    m_progress.step(PairFile::Bank);
                continue;
            }
            // Posting the bank side alone would make the company seem to have the transaction, and
            // a later import of the journal would then pass over its ledger lines.
            if (m_bankTransFailed.contains(key)) {
                ++m_out.failed;
                logError(lineFailedText(number, QStringLiteral("its ledger lines in ") + kJournalPairName
                                                    + QStringLiteral(" could not be posted.")));
                continue;
            }
            if (!inBatch()) {
                ++m_out.failed;
                logError(lineFailedText(number, m_batchError));
                continue;
            }
            if (bankTransaction(acct, line->tranNum)) {
                ++m_out.alreadyImported;
                m_out.log << alreadyImportedText(ui::numberText(double(line->tranNum)));
                if (m_progress.step)
                    m_progress.step(PairFile::Bank);
                continue;
            }
            Savepoint savepoint(m_db);
            std::optional<Failure> failure;
            if (!savepoint.isActive())
                failure = Failure{m_db.lastError().cause()};
            else
                failure = postBankLine(*line);
            // The release is tried only when the line was posted without a failure. If it fails,
            // the line is reported as failed and the destructor takes its rows back.
            if (!failure && !savepoint.release())
                failure = Failure{m_db.lastError().cause()};
            if (failure) {
                ++m_out.failed;
                logError(lineFailedText(ui::numberText(double(line->tranNum)), failure->why));
                continue;
            }
            m_bankTransMade.insert(key);
            counted(ui::numberText(double(line->tranNum)), {}, {key});
            if (m_progress.step)
                m_progress.step(PairFile::Bank);
        }
    }

    struct BatchCounts {
        // Equals the number of entries in numbers, which are kept for the log; headers and
        // bankTrans hold the keys to remove if the commit fails.
        int posted = 0;
        QStringList numbers, headers, bankTrans;
    };

    const db::Database &m_db;
    const int m_coy;
    const QString m_coyText;
    const ImportProgress &m_progress;
    ImportOutcome m_out;
    QHash<QString, std::optional<data::LedgerAccount>> m_accounts;
    QHash<QString, QString> m_bankCodes;
    QSet<QString> m_headersMade;    // payment numbers made in this run
    QSet<QString> m_bankTransMade;  // bank transactions made in this run (number, account)
    QSet<QString> m_bankTransFailed;  // journal transactions that failed (reference, account)
    // Empty between batches: inBatch opens it and finishBatch ends it, and no other method does
    // either.
    std::unique_ptr<db::Transaction> m_tx;
    QElapsedTimer m_batchClock;
    BatchCounts m_batchCounted;
    QString m_batchError;
};

}  // namespace

// Either text may be absent, and then that side is skipped without an error. Problems with the
// data or the database come back in the counts and log of the outcome.
ImportOutcome importPair(const db::Database &db, int coyCode, const std::optional<QString> &journalText,
                         const std::optional<QString> &bankText, const ImportProgress &progress)
{
    return Importer(db, coyCode, progress).run(journalText, bankText);
}

QString lineFailedText(const QString &number, const QString &why)
{
    // Without a reason the text ends at the number, with no colon: number 105 and the reason
    // locked give 105: locked at the end, and an empty reason gives just 105.
    return QStringLiteral("Could not import transaction no.  ") + number + (why.isEmpty() ? QString() : QStringLiteral(": ") + why);
}

QString chequeFailedText(const QString &number, const QString &why)
{
    return QStringLiteral("Could not import Cheque No.  ") + number + (why.isEmpty() ? QString() : QStringLiteral(": ") + why);
}

QString alreadyImportedText(const QString &number)
{
    return QStringLiteral("Transaction no.  ") + number + QStringLiteral(" was imported before and was left as it is.");
}

QString totalErrorsText(int errors) { return QStringLiteral("Total errors. ") + QString::number(errors); }

// Builds the closing sentence of the run. The counts of failed and earlier imports are named only
// when they are above zero, while the posted and error counts are always given.
QString importEndText(const ImportOutcome &o)
{
    QString counts = ui::countText(o.posted, QStringLiteral("transaction")) + QStringLiteral(" posted");
    if (o.failed > 0)
        counts += QStringLiteral(", ") + QString::number(o.failed) + QStringLiteral(" could not be posted");
    if (o.alreadyImported > 0)
        counts += QStringLiteral(", ") + QString::number(o.alreadyImported) + QStringLiteral(" imported before");
    counts += QLatin1Char('.');
    const QString errors = QStringLiteral(" There were  ") + QString::number(o.errors) + QStringLiteral(" errors.");
    // Transactions imported before do not spoil success: a file imported a second time, with
    // nothing posted and no errors, still succeeds. Errors are tested besides failed because an
    // empty or unclosed file gives an error without a failed transaction; with 3 posted and 1 such
    // error the import finished with errors, with 0 posted it failed.
    if (o.failed == 0 && o.errors == 0)
        return QStringLiteral("Import succeeded. ") + counts + errors;
    return (o.posted > 0 ? QStringLiteral("Import finished with errors: ") : QStringLiteral("Import failed: ")) + counts
           + errors;
}

}  // namespace maintenance
