/*
 * Reads and writes job cards and the rows that hang on them, reporting each save and deletion as
 * an Outcome with a message for the window. A new card starts at proposeJob(), which only reads;
 * its result goes back into addJobCard(), which compares it with the customer's counter as it
 * stands by then. Adding, changing and deleting each run in one db::Transaction and share the
 * helpers of the unnamed namespace, so an early return leaves the unit uncommitted. Deletion first
 * asks deletable(), then removes the dependent rows, then the card. The look-ups at the end stand
 * alone and answer with nothing or blanks when no row is found.
 */
#include "JobCards.h"

#include "data/CompanyKeys.h"
#include "data/CustomerKeys.h"
#include "data/JobKeys.h"

#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/db/Transaction.h"
#include "platform/db/Values.h"

#include <QDateTime>
#include <QRandomGenerator>

#include <stdexcept>

namespace jobs {

namespace {

// The largest number a bar code is drawn from: twelve digits.
constexpr quint64 kTwelveDigits = 1000000000000ULL;

const QString kJobs = QStringLiteral("CLIJOBS");

// Numbers passed over in a row before a proposal stops looking.
constexpr int kMostNumbersPassedOver = 1000;

// A value as the column of that table stores it (a text cut to its width, the company number
// as the column's type), so that a look-up finds what the writers wrote.
QVariant stored(const db::Database &db, const QString &table, const QString &field, const QVariant &value)
{
    return db::storedValue(db.schema().table(table).fieldDef(field), value);
}

// Whether a statement returns a row; false with `error` set when it fails.
bool anyRow(const db::Database &db, const QString &sql, const QVariantMap &params, bool &found, db::Error &error)
{
    db::Query q(db, sql);
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        q.bind(it.key(), it.value());
    // On failure `found` keeps whatever it held before, so callers must test the return value
    // before they look at it.
    if (!q.open()) {
        error = q.lastError();
        return false;
    }
    found = !q.isEmpty();
    return true;
}

// The same with positional values ("?", in the order of the statement), on the connection's
// kept statements: the checks that run for every deletion.
bool anyRowOf(const db::Database &db, const QString &sql, const QVariantList &values, bool &found, db::Error &error)
{
    QVariantList row;
    if (db.selectRow(sql, values, row, found))
        return true;
    // A false from selectRow() is a failed statement; a missing row is reported through `found`
    // with a true return. The values of the row itself are not used.
    error = db.lastError();
    return false;
}

bool run(const db::Database &db, const QString &sql, const QVariantMap &params, db::Error &error)
{
    db::Query q(db, sql);
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        q.bind(it.key(), it.value());
    // Success means that the statement ran. The number of rows it touched is not looked at, so a
    // deletion that has to find something must check that beforehand.
    if (q.exec())
        return true;
    error = q.lastError();
    return false;
}

// The one-field text of a row found by a statement; nothing when there is none or it fails.
std::optional<QString> firstText(const db::Database &db, const QString &sql, const QVariantMap &params)
{
    db::Query q(db, sql);
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        q.bind(it.key(), it.value());
    // A failed read and a missing row look the same to the caller. A row whose field is blank
    // still gives a value, an empty text, and hasServices() and proposeJob() rely on that
    // difference.
    if (!q.open() || q.isEmpty())
        return std::nullopt;
    return q.value(q.fieldNames().value(0)).toString().trimmed();
}

// The job number (CLIJOBNO, or JOBNO in the time and plant ledgers) and the company of a
// table's rows, as its columns hold them: :sJobNo and :coy of the checks and deletions.
QVariantMap jobOf(const db::Database &db, const QString &table, const QString &jobField, const QString &jobNo,
                  int coyCode)
{
    // Both values are converted to what the columns hold because the statements compare
    // "+COYCODE": in SQLite the unary plus also takes away the column's type affinity, so a text
    // '1' would not equal a stored integer 1. The map's keys must match the :sJobNo and :coy of
    // the statements given to run().
    return {{QStringLiteral("sJobNo"), stored(db, table, jobField, jobNo)},
            {QStringLiteral("coy"), stored(db, table, QStringLiteral("COYCODE"), coyCode)}};
}

// Puts the job number before the company, the order of the "?" in bookCheckSql() and
// unbilledCheckSql(). Walking the map instead would give the company first, since a QVariantMap is
// sorted by key and "coy" comes before "sJobNo".
QVariantList inOrder(const QVariantMap &job) { return {job.value(QStringLiteral("sJobNo")), job.value(QStringLiteral("coy"))}; }

// The names by which one ledger is searched and cleared. Table and column names cannot be bound as
// values in SQL, so they are put into the statement text from these constants. A row added to
// kLedgers takes part both in the unbilled check and in the deletion.
struct Ledger {
    const char *table;
    const char *jobField;
    const char *billedField;
};
// MATLEDG has no JOBNO: its entries name their job by CLIJOBNO, and its billed flag is MATBILLED.
constexpr Ledger kLedgers[] = {
    {"TSLEDGER", "JOBNO", "BILLED"},
    {"MATLEDG", "CLIJOBNO", "MATBILLED"},
    {"PLTLEDGER", "JOBNO", "BILLED"},
};

// Returns a reference into the constant array, which stays valid for the whole run. A name that is
// not in the array throws, and as unbilledCheckSql() is public and calls this, its callers should
// pass names from ledgerTables().
const Ledger &ledgerOf(const QString &table)
{
    for (const Ledger &l : kLedgers)
        if (table == QLatin1String(l.table))
            return l;
    throw std::invalid_argument("not a job-cost ledger");
}

// The checks of a deletion; an outcome without a message means nothing keeps the job. A card
// without a number (made elsewhere) names nothing in the books: rows without a job number are
// no one's.
Outcome deletable(const db::Database &db, int coyCode, const QString &jobNo)
{
    // Without this return an empty number would be compared with the job columns, and ledger or
    // book rows that have no number would block the deletion of a card they have nothing to do
    // with.
    if (jobNo.isEmpty())
        return Outcome::done();
    db::Error error;
    bool found = false;
    // The ledgers come before the books, so a job with both an unbilled entry and an invoice is
    // refused for the unbilled entry. A ledger table the database lacks is passed over and holds
    // nothing against the job.
    for (const QString &table : ledgerTables()) {
        if (!db.tableExists(table))
            continue;
        if (!anyRowOf(db, unbilledCheckSql(table),
                      inOrder(jobOf(db, table, QString::fromLatin1(ledgerOf(table).jobField), jobNo, coyCode)), found,
                      error))
            return Outcome::failed(error, deleteFailedMessage(), 1);
        if (found)
            return Outcome::refused(unbilledEntriesMessage(), 1);
    }
    for (const QString &table : bookTables()) {
        // A check that cannot run ends as a failure and not as "no rows found", so the job stays
        // when its place in the books is unknown.
        if (!anyRowOf(db, bookCheckSql(table), inOrder(jobOf(db, table, QStringLiteral("CLIJOBNO"), jobNo, coyCode)),
                      found, error))
            return Outcome::failed(error, deleteFailedMessage(), 1);
        if (found)
            return Outcome::refused(inTheBooksMessage(), 1);
    }
    return Outcome::done();
}

// Whether a card of the company carries the job number.
bool numberTaken(const db::Database &db, int coyCode, const QString &jobNo, bool &taken, db::Error &error)
{
    // COYCODE is compared with data::companyText(), the form in which addJobCard() writes it to
    // CLIJOBS; the ledger and book checks convert the number to their own column's type instead.
    return anyRow(db, QStringLiteral("SELECT 1 FROM CLIJOBS WHERE JOBNO = :sJobNo AND +COYCODE = :sCoyCode LIMIT 1"),
                  {{QStringLiteral("sJobNo"), jobNo}, {QStringLiteral("sCoyCode"), data::companyText(coyCode)}}, taken,
                  error);
}

// The short form for proposals: a failed read counts as "not taken". That is enough there because
// addJobCard() asks again with the form that reports errors before it writes the number.
bool numberTaken(const db::Database &db, int coyCode, const QString &jobNo)
{
    bool taken = false;
    db::Error error;
    return numberTaken(db, coyCode, jobNo, taken, error) && taken;
}

// Index, then range, then open: the range is a value of the chosen tag, and with both set
// beforehand the table opens on the rows of that one key. addJobCard() reads an empty result as
// "no such customer".
bool openOnKey(db::Table &table, const QString &tag, const QVariant &key)
{
    table.setIndexName(tag);
    table.setRange(key);
    return table.open();
}

// Applies a save's contact link to the job's row of the customer's links.
bool applyContactLink(const db::Database &db, int coyCode, const QString &cliCode, const QString &jobNo,
                      const ContactLink &link, db::Error &error)
{
    // Keep leaves before the link table is opened, so a save that does not concern the contact
    // neither reads nor changes LQINVCON.
    if (link.change == ContactLink::Change::Keep)
        return true;
    const QString key = data::customerKey(cliCode, coyCode);
    db::Table links(db, QStringLiteral("LQINVCON"));
    if (!openOnKey(links, QStringLiteral("CLIENTCOY"), key)) {
        error = links.lastError();
        return false;
    }
    const bool exists = links.locate(QStringLiteral("INVNUM"), jobNo);
    // A Link with a blank contact code is treated as Unlink. When there is no row there is nothing
    // to delete, and that counts as success.
    if (link.change == ContactLink::Change::Unlink || link.conCode.trimmed().isEmpty()) {
        // No row is ever left with an empty CONCODE.
        return !exists
               || run(db, QStringLiteral("DELETE FROM LQINVCON WHERE CLIENTCOY = :sClientCoy AND INVNUM = :sJobNo"),
                      {{QStringLiteral("sClientCoy"), key}, {QStringLiteral("sJobNo"), jobNo}}, error);
    }
    if (exists) {
        // The same contact is linked already, so the row is left unwritten.
        if (links.str(QStringLiteral("CONCODE")).trimmed() == link.conCode.trimmed())
            return true;
        if (!links.edit()) {
            error = links.lastError();
            return false;
        }
    } else {
        // The columns that identify the link are set only on a new row; an existing one was found
        // by customer and job number and needs just its CONCODE replaced, which both branches
        // share below.
        links.insert();
        links.setValue(QStringLiteral("CLICODE"), cliCode);
        links.setValue(QStringLiteral("INVCLIENT"), data::contactKey(jobNo, cliCode));
        links.setValue(QStringLiteral("CLIENTCOY"), key);
        links.setValue(QStringLiteral("COYCODE"), coyCode);
        links.setValue(QStringLiteral("INVNUM"), jobNo);
    }
    links.setValue(QStringLiteral("CONCODE"), link.conCode.trimmed());
    if (links.post())
        return true;
    // The error is taken before cancel() gives up the pending row, so the caller gets the error of
    // the post itself.
    error = links.lastError();
    links.cancel();
    return false;
}

// Fills the fields that a new and a changed card have in common. The caller must have put the
// table into insert or edit first and must post afterwards. The job number, company, customer and
// link columns are not touched here, which is why changing a card cannot renumber it or move it to
// another customer.
void writeEntry(db::Table &job, const JobCardEntry &e)
{
    job.setValue(QStringLiteral("CLIJOBNO"), e.barCode.trimmed());
    job.setValue(QStringLiteral("DESC"), e.desc);
    // The sense is turned round: the entry says "closed", the column says "open", so a ticked box
    // stores 0.
    job.setValue(QStringLiteral("JOBOPEN"), e.closed ? 0 : 1);
    job.setValue(QStringLiteral("REASON"), e.reason.trimmed());
    job.setValue(QStringLiteral("ENABLED"), 1);
    job.setValue(QStringLiteral("EMPCODE"), e.empCode.trimmed());
    job.setValue(QStringLiteral("TESTBY"), e.testBy.trimmed());
    job.setValue(QStringLiteral("CHECKBY"), e.checkBy.trimmed());
    job.setValue(QStringLiteral("PRIORITY"), int(e.priority));
    job.setValue(QStringLiteral("REGIOID"), e.regoId.trimmed().toUpper());
    job.setValue(QStringLiteral("BAYNO"), e.bayNo);
    job.setValue(QStringLiteral("CONTACT"), e.contact.trimmed());
    job.setValue(QStringLiteral("WORKTYPE"), e.workType.trimmed());
    job.setValue(QStringLiteral("LOCATION1"), e.location1);
    job.setValue(QStringLiteral("LOCATION2"), e.location2);
    job.setValue(QStringLiteral("LOCATION3"), e.location3);
    // An entry without a budget leaves the column alone, so the caller decides what stands there:
    // the old price on a change, the 0.0 set by addJobCard() on a new card.
    if (e.budget)
        job.setValue(QStringLiteral("BUDGET"), *e.budget);
    job.setValue(QStringLiteral("STARTDATE"), e.starts);
    job.setValue(QStringLiteral("ENDDATE"), e.finishes);
    job.setValue(QStringLiteral("JOBNOTES"), e.notes);
}

// Whether another card of the customer than `exceptRecNo` carries the bar code.
bool barcodeTaken(const db::Database &db, const QString &clientCoy, const QString &barCode, qint64 exceptRecNo,
                  bool &taken, db::Error &error)
{
    // Set before the early return, so a blank bar code is reported as free. Any number of a
    // customer's cards may therefore go without one.
    taken = false;
    if (barCode.trimmed().isEmpty())
        return true;
    return anyRow(db,
                  QStringLiteral("SELECT 1 FROM CLIJOBS WHERE CLIENTCOY = :sClientCoy AND CLIJOBNO = :sBarCode "
                                 "AND rowid <> :iRecNo LIMIT 1"),
                  {{QStringLiteral("sClientCoy"), clientCoy},
                   {QStringLiteral("sBarCode"), stored(db, kJobs, QStringLiteral("CLIJOBNO"), barCode.trimmed())},
                   {QStringLiteral("iRecNo"), exceptRecNo}},
                  taken, error);
}

Outcome postFailed(db::Table &table)
{
    // Copied before cancel() so that the outcome carries the reason the post failed.
    const db::Error error = table.lastError();
    table.cancel();
    return Outcome::failed(error, saveFailedMessage(), 1);
}

bool removeEstimates(const db::Database &db, int coyCode, const QString &jobLink, db::Error &error);

// What goes with a job: its ledger rows, its estimates with their lines, its contact link.
bool removeJobRows(const db::Database &db, int coyCode, const QString &jobNo, const QString &jobLink,
                   const QString &clientCoy, db::Error &error)
{
    // Every ledger entry of the job is billed by now: its amounts live on in the invoices.
    for (const Ledger &l : kLedgers) {
        const QString table = QString::fromLatin1(l.table);
        // A ledger the database lacks is skipped here just as in deletable(); otherwise the
        // statement would fail and the whole deletion with it.
        if (db.tableExists(table)
            && !run(db,
                    QStringLiteral("DELETE FROM %1 WHERE %2 = :sJobNo AND +COYCODE = :coy")
                        .arg(table, QString::fromLatin1(l.jobField)),
                    jobOf(db, table, QString::fromLatin1(l.jobField), jobNo, coyCode), error))
            return false;
    }
    // An empty link would match estimates whose CLIJOBLINK is blank and that belong to no job, so
    // nothing is deleted by it.
    if (!jobLink.isEmpty() && !removeEstimates(db, coyCode, jobLink, error))
        return false;
    return run(db, QStringLiteral("DELETE FROM LQINVCON WHERE CLIENTCOY = :sClientCoy AND INVNUM = :sJobNo"),
               {{QStringLiteral("sClientCoy"), clientCoy}, {QStringLiteral("sJobNo"), jobNo}}, error);
}

// The estimates of a job with their labour, material and plant lines.
bool removeEstimates(const db::Database &db, int coyCode, const QString &jobLink, db::Error &error)
{
    const QVariantMap estimates{{QStringLiteral("sJobLink"), jobLink},
                                {QStringLiteral("coy"), stored(db, QStringLiteral("VYQUOTES"), QStringLiteral("COYCODE"), coyCode)}};
    // The lines go before the estimates because the subquery finds their quote numbers through
    // VYQUOTES; with the estimates gone first it would find none and the lines would stay behind.
    // The company is tested on the estimates and again on the lines, so lines of another company
    // with the same QUOTENO are kept.
    for (const char *lines : {"TSQUOTE", "MATQUOTE", "PLTQOTE"})
        if (!run(db,
                 QStringLiteral("DELETE FROM %1 WHERE QUOTENO IN (SELECT Q.QUOTENO FROM VYQUOTES Q "
                                "WHERE Q.CLIJOBLINK = :sJobLink AND +Q.COYCODE = :coy) AND +COYCODE = :coy")
                     .arg(QString::fromLatin1(lines)),
                 estimates, error))
            return false;
    return run(db, QStringLiteral("DELETE FROM VYQUOTES WHERE CLIJOBLINK = :sJobLink AND +COYCODE = :coy"), estimates,
               error);
}

}  // namespace

// ---- messages

QString jobCodeTooLongMessage()
{
    // The 20 in the text repeats kJobNumberWidth, and the two must be changed together. The same
    // message is given when the job link is too long for its column.
    return QStringLiteral("Job code is longer than 20 characters.  Delete client and give them a shorter code.");
}
QString duplicatedMessage()
{
    return QStringLiteral("You have duplicated either a job number or bar code.  Please correct and try again.");
}
QString saveFailedMessage() { return QStringLiteral("Save did not succeed. Try again."); }
QString unbilledEntriesMessage() { return QStringLiteral("Cannot delete job.  There are unbilled ledger entries!"); }
QString inTheBooksMessage()
{
    return QStringLiteral("Cannot delete job.  Invoices, receipts, write-offs or notes carry its number.  "
                          "Tick \"Job is closed\" to retire it.");
}
QString confirmDeleteMessage() { return QStringLiteral("Confirm you want to delete this entry?"); }
QString deleteFailedMessage() { return QStringLiteral("Deletion did not succeed.  Is someone else accessing this table?"); }
QString jobGoneMessage() { return QStringLiteral("The job card is no longer on file."); }

// ---- numbering

std::optional<ProposedJob> proposeJob(const db::Database &db, int coyCode, const QString &cliCode)
{
    const QString code = cliCode.trimmed();
    if (code.isEmpty())
        return std::nullopt;
    // Nothing here means that the customer was not found or the read failed. A customer whose
    // LASTJOBNO is blank is found, and the sequence then starts from the blank.
    const auto last = firstText(db, QStringLiteral("SELECT LASTJOBNO FROM CLIENTS WHERE CLIENTCOY = :sClientCoy"),
                                {{QStringLiteral("sClientCoy"), data::customerKey(code, coyCode)}});
    if (!last)
        return std::nullopt;
    ProposedJob p;
    p.lastJobNo = *last;
    // lastJobNo stays as it was read while the sequence may move several steps ahead below.
    // addJobCard() needs the value as read to tell whether the counter has changed since.
    p.sequence = data::nextJobSequence(*last);
    p.jobNo = data::jobNumber(code, p.sequence);
    // A number a card of the company already carries (typed over a proposed one, or made
    // elsewhere) is passed over, as the actions centre passes it over.
    for (int passed = 0; passed < kMostNumbersPassedOver && numberTaken(db, coyCode, p.jobNo); ++passed) {
        // Each step continues from the sequence just rejected, so once the card is saved the
        // counter jumps over the occupied numbers too. After kMostNumbersPassedOver steps the
        // number reached is returned as it is, and the check on saving decides about it.
        p.sequence = data::nextJobSequence(p.sequence);
        p.jobNo = data::jobNumber(code, p.sequence);
    }
    return p;
}

// For "123456789012" the odd places give 1+3+5+7+9+1 = 26 and the even places 2+4+6+8+0+2 = 22;
// 22*3+26 = 92, and the check digit is 8. The outer remainder turns 10 into 0 when the sum is a
// multiple of ten already. Places missing from a shorter text count as 0, and characters after the
// twelfth are ignored.
int ean13CheckDigit(const QString &twelveDigits)
{
    int odd = 0, even = 0;
    for (int place = 1; place <= 12; ++place) {
        const QChar c = place <= twelveDigits.size() ? twelveDigits.at(place - 1) : QChar();
        const int digit = c >= QLatin1Char('0') && c <= QLatin1Char('9') ? c.digitValue() : 0;
        (place % 2 == 0 ? even : odd) += digit;
    }
    return (10 - (even * 3 + odd) % 10) % 10;
}

QString barcodeFromNumber(quint64 drawn)
{
    // The remainder keeps the text within twelve digits. A drawn 42 becomes "420000000000", whose
    // sum is 2*3+4 = 10, so the code is "4200000000000".
    const QString twelve = QString::number(drawn % kTwelveDigits).leftJustified(12, QLatin1Char('0'));
    return twelve + QString::number(ean13CheckDigit(twelve));
}

QString generateBarcode()
{
    // A fresh generator seeded from the clock on each press, as the card's number is drawn anew.
    QRandomGenerator generator(quint32(QDateTime::currentMSecsSinceEpoch()) ^ QRandomGenerator::system()->generate());
    // bounded() excludes its upper limit, so the largest draw is 999999999999. Whether a card of
    // the customer has the code already is not asked here; barcodeTaken() does that when the card
    // is saved.
    return barcodeFromNumber(generator.bounded(kTwelveDigits));
}

// ---- saving

Outcome addJobCard(const db::Database &db, int coyCode, const QString &cliCode, const ProposedJob &proposal,
                   const JobCardEntry &entry, const ContactLink &link)
{
    const QString code = cliCode.trimmed();
    const QString jobNo = entry.jobNo.trimmed();
    const QString jobLink = data::jobLink(jobNo, coyCode);
    // The link is made of the job number and the company, so it can be too long for its column
    // even when the number fits; both lengths are tested before the transaction begins.
    const int linkWidth = db.schema().table(kJobs).fieldDef(QStringLiteral("CLIJOBLINK")).width;
    // A number cut to its column would name two cards; the link repeats it.
    if (jobNo.size() > kJobNumberWidth || jobLink.size() > linkWidth)
        return Outcome::refused(jobCodeTooLongMessage(), 1);
    if (jobNo.isEmpty())
        return Outcome::refused(duplicatedMessage(), 1);
    const QString key = data::customerKey(code, coyCode);

    // Declared before the tables, so on an early return they are destroyed before the transaction
    // is.
    db::Transaction tx(db);
    if (!tx.isActive())
        return Outcome::failed(tx.lastError(), saveFailedMessage(), 1);
    db::Error error;
    bool taken = false;
    if (!numberTaken(db, coyCode, jobNo, taken, error))
        return Outcome::failed(error, saveFailedMessage(), 1);
    if (taken)
        return Outcome::refused(duplicatedMessage(), 1);
    // The 0 stands for "no card to leave out": a new card has no record number yet, and SQLite
    // numbers rows from 1 when it assigns them itself.
    if (!barcodeTaken(db, key, entry.barCode, 0, taken, error))
        return Outcome::failed(error, saveFailedMessage(), 1);
    if (taken)
        return Outcome::refused(duplicatedMessage(), 1);

    // The counter is read under the write lock: a second desktop waits for this card.
    db::Table customer(db, QStringLiteral("CLIENTS"));
    if (!openOnKey(customer, QStringLiteral("CLIENTCOY"), key))
        return Outcome::failed(customer.lastError(), saveFailedMessage(), 1);
    if (customer.isEmpty())
        return Outcome::refused(QStringLiteral("Cannot find this client."), 1);

    db::Table job(db, kJobs);
    if (!openOnKey(job, QStringLiteral("CLIENTCOY"), key))
        return Outcome::failed(job.lastError(), saveFailedMessage(), 1);
    job.insert();
    // The columns set from here to CLICODE are fixed when the card is made; writeEntry() does not
    // set the number, company, INVOICED flag, customer or links again.
    job.setValue(QStringLiteral("JOBNO"), jobNo);
    job.setValue(QStringLiteral("COYCODE"), data::companyText(coyCode));
    job.setValue(QStringLiteral("INVOICED"), 0);
    for (const QString &total : data::newJobCardTotals())
        job.setValue(total, 0.0);
    job.setValue(QStringLiteral("LINKCODE"), data::jobLinkCode(coyCode));
    job.setValue(QStringLiteral("CLIJOBLINK"), jobLink);
    job.setValue(QStringLiteral("CLIENTCOY"), key);
    job.setValue(QStringLiteral("CLICODE"), code);
    // Must come before writeEntry(), which overwrites it when the entry has a fixed price; the
    // other way round that price would be lost.
    job.setValue(QStringLiteral("BUDGET"), 0.0);
    writeEntry(job, entry);
    if (!job.post())
        return postFailed(job);
    const qint64 recNo = job.recNo();

    // The counter moves on only while it holds what the proposal was made from: a number that
    // another desktop took meanwhile keeps it where that desktop left it.
    const int counterWidth = db.schema().table(QStringLiteral("CLIENTS")).fieldDef(QStringLiteral("LASTJOBNO")).width;
    // If the proposal was made at 12 with sequence 13, a counter still at 12 moves to 13, and one
    // that reads 13 or more by now is left alone. The counter takes the proposed sequence even
    // when the user typed a different job number. A sequence too wide for the column is not
    // written, and the card is saved all the same.
    if (customer.str(QStringLiteral("LASTJOBNO")).trimmed() == proposal.lastJobNo.trimmed()
        && !proposal.sequence.isEmpty() && proposal.sequence.size() <= counterWidth) {
        if (!customer.edit())
            return Outcome::failed(customer.lastError(), saveFailedMessage(), 1);
        customer.setValue(QStringLiteral("LASTJOBNO"), proposal.sequence);
        if (!customer.post())
            return postFailed(customer);
    }
    // The link goes in before the commit, so a link that cannot be written takes the new card and
    // the counter's step down with it.
    if (!applyContactLink(db, coyCode, code, jobNo, link, error))
        return Outcome::failed(error, saveFailedMessage(), 1);
    if (!tx.commit())
        return Outcome::failed(tx.lastError(), saveFailedMessage(), 1);
    return Outcome::done(recNo);
}

Outcome changeJobCard(const db::Database &db, int coyCode, qint64 recNo, const JobCardEntry &entry,
                      const ContactLink &link)
{
    db::Transaction tx(db);
    if (!tx.isActive())
        return Outcome::failed(tx.lastError(), saveFailedMessage(), 1);
    db::Table job(db, kJobs);
    if (!openOnKey(job, QStringLiteral("COYCODE"), data::companyText(coyCode)))
        return Outcome::failed(job.lastError(), saveFailedMessage(), 1);
    if (!job.gotoRecNo(recNo))
        return Outcome::refused(jobGoneMessage(), 1);
    // Customer and number are read from the stored card, and entry.jobNo is ignored, so the bar
    // code check and the contact link work with what is on file.
    const QString clientCoy = job.str(QStringLiteral("CLIENTCOY")).trimmed();
    const QString cliCode = job.str(QStringLiteral("CLICODE")).trimmed();
    const QString jobNo = job.str(QStringLiteral("JOBNO")).trimmed();
    // A bar code changed to one another card of the customer carries would make the card
    // ambiguous wherever it is looked up by its bar code.
    if (entry.barCode.trimmed() != job.str(QStringLiteral("CLIJOBNO")).trimmed()) {
        // Reached only when the bar code was changed, so a card that already shares its code with
        // another can still have its other fields saved. The card's own record number is left out
        // of the search.
        bool taken = false;
        db::Error error;
        if (!barcodeTaken(db, clientCoy, entry.barCode, recNo, taken, error))
            return Outcome::failed(error, saveFailedMessage(), 1);
        if (taken)
            return Outcome::refused(duplicatedMessage(), 1);
    }
    if (!job.edit())
        return Outcome::failed(job.lastError(), saveFailedMessage(), 1);
    writeEntry(job, entry);
    if (!job.post())
        return postFailed(job);
    db::Error error;
    if (!applyContactLink(db, coyCode, cliCode, jobNo, link, error))
        return Outcome::failed(error, saveFailedMessage(), 1);
    if (!tx.commit())
        return Outcome::failed(tx.lastError(), saveFailedMessage(), 1);
    return Outcome::done(recNo);
}

// ---- deleting

QStringList bookTables()
{
    return {QStringLiteral("LQINVOICE"), QStringLiteral("INVDETAIL"), QStringLiteral("DEBTORS"),
            QStringLiteral("TRANJOU"),   QStringLiteral("WRITEOFF"),  QStringLiteral("LQNOTES")};
}

QString bookCheckSql(const QString &table)
{
    // The "+" keeps SQLite on the job-number tag, which finds the few rows of one job, rather
    // than the company tag of a table holding every row of the company.
    return QStringLiteral("SELECT 1 FROM %1 WHERE CLIJOBNO = ? AND +COYCODE = ? LIMIT 1").arg(table);
}

QStringList ledgerTables()
{
    // Built from kLedgers, the array that removeJobRows() walks too, so each ledger that is
    // cleared has also been checked for unbilled entries.
    QStringList tables;
    for (const Ledger &l : kLedgers)
        tables << QString::fromLatin1(l.table);
    return tables;
}

QString unbilledCheckSql(const QString &table)
{
    // The flag column differs by ledger, hence the look-up. A flag that is NULL or 0 matches and
    // holds the job back; another value counts as billed.
    const Ledger &l = ledgerOf(table);
    // An entry without its billed flag counts as not invoiced.
    return QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? AND +COYCODE = ? AND IFNULL(%3, 0) = 0 LIMIT 1")
        .arg(table, QString::fromLatin1(l.jobField), QString::fromLatin1(l.billedField));
}

Outcome checkJobDeletable(const db::Database &db, int coyCode, const QString &jobNo)
{
    // Runs outside any transaction and so only answers for this moment; deleteJobCard() repeats it
    // within its own unit. A number of nothing but blanks becomes empty and is deletable.
    return deletable(db, coyCode, jobNo.trimmed());
}

Outcome deleteJobCard(const db::Database &db, int coyCode, qint64 recNo)
{
    db::Transaction tx(db);
    if (!tx.isActive())
        return Outcome::failed(tx.lastError(), deleteFailedMessage(), 1);
    db::Table job(db, kJobs);
    if (!openOnKey(job, QStringLiteral("COYCODE"), data::companyText(coyCode)))
        return Outcome::failed(job.lastError(), deleteFailedMessage(), 1);
    if (!job.gotoRecNo(recNo))
        return Outcome::refused(jobGoneMessage(), 1);
    // These are copied while the card still exists; the checks and the dependent deletions below
    // all need them.
    const QString jobNo = job.str(QStringLiteral("JOBNO")).trimmed();
    const QString jobLink = job.str(QStringLiteral("CLIJOBLINK")).trimmed();
    const QString clientCoy = job.str(QStringLiteral("CLIENTCOY")).trimmed();
    // Runs after the transaction has begun and before anything is removed. A refusal is handed on
    // unchanged, so the user sees which rule keeps the job.
    Outcome outcome = deletable(db, coyCode, jobNo);
    if (!outcome)
        return outcome;

    db::Error error;
    // A card without a number is removed alone. Its empty number would otherwise match ledger rows
    // and contact links that have no job number either.
    if (!jobNo.isEmpty() && !removeJobRows(db, coyCode, jobNo, jobLink, clientCoy, error))
        return Outcome::failed(error, deleteFailedMessage(), 1);
    if (!job.remove())
        return Outcome::failed(job.lastError(), deleteFailedMessage(), 1);
    if (!tx.commit())
        return Outcome::failed(tx.lastError(), deleteFailedMessage(), 1);
    return Outcome::done(recNo);
}

// ---- look-ups

std::optional<QString> employeeName(const db::Database &db, int coyCode, const QString &empCode)
{
    // A database without TIMCODE gives no name, the same answer as for an unknown code;
    // workTypeName() treats a missing JOBTYPE likewise.
    if (empCode.trimmed().isEmpty() || !db.tableExists(QStringLiteral("TIMCODE")))
        return std::nullopt;
    return firstText(db, QStringLiteral("SELECT EMPFULLNA FROM TIMCODE WHERE EMPCODE = :sEmpCode AND +COYCODE = :iCoyCode"),
                     {{QStringLiteral("sEmpCode"), empCode.trimmed()}, {QStringLiteral("iCoyCode"), coyCode}});
}

std::optional<QString> workTypeName(const db::Database &db, int coyCode, const QString &typeCode)
{
    if (typeCode.trimmed().isEmpty() || !db.tableExists(QStringLiteral("JOBTYPE")))
        return std::nullopt;
    return firstText(db, QStringLiteral("SELECT TYPEDESC FROM JOBTYPE WHERE TYPECODE = :sType AND +COYCODE = :iCoyCode"),
                     {{QStringLiteral("sType"), typeCode.trimmed()}, {QStringLiteral("iCoyCode"), coyCode}});
}

std::optional<QString> serviceName(const db::Database &db, int coyCode, const QString &servCode)
{
    if (servCode.trimmed().isEmpty())
        return std::nullopt;
    return firstText(db, QStringLiteral("SELECT SERVDESCR FROM HXSERVICE WHERE COYCODE = :iCoyCode AND SERVCODE = :sServ"),
                     {{QStringLiteral("iCoyCode"), coyCode}, {QStringLiteral("sServ"), servCode.trimmed()}});
}

bool hasServices(const db::Database &db, int coyCode)
{
    // Asks whether a row came back and not what it holds, so a service with a blank code counts as
    // well.
    return firstText(db, QStringLiteral("SELECT SERVCODE FROM HXSERVICE WHERE COYCODE = :iCoyCode LIMIT 1"),
                     {{QStringLiteral("iCoyCode"), coyCode}})
        .has_value();
}

std::optional<QString> contactName(const db::Database &db, const QString &clientCoy, const QString &conCode)
{
    if (conCode.trimmed().isEmpty())
        return std::nullopt;
    db::Query q(db, QStringLiteral("SELECT FIRSTNAME, LASTNAME FROM CONTACTS WHERE CLIENTCOY = :sClientCoy "
                                   "AND CONTCODE = :sConCode"));
    // clientCoy is the joined key of customer and company, as data::customerKey() makes it, and
    // not the bare customer code.
    q.bind(QStringLiteral("sClientCoy"), clientCoy.trimmed());
    q.bind(QStringLiteral("sConCode"), conCode.trimmed());
    if (!q.open() || q.isEmpty())
        return std::nullopt;
    return q.str(QStringLiteral("FIRSTNAME")).trimmed() + QLatin1Char(' ') + q.str(QStringLiteral("LASTNAME")).trimmed();
}

QString linkedContact(const db::Database &db, const QString &clientCoy, const QString &jobNo)
{
    if (jobNo.trimmed().isEmpty())
        return {};
    // No link, a blank CONCODE and a failed read all come back as an empty text.
    return firstText(db, QStringLiteral("SELECT CONCODE FROM LQINVCON WHERE CLIENTCOY = :sClientCoy AND INVNUM = :sJobNo"),
                     {{QStringLiteral("sClientCoy"), clientCoy.trimmed()}, {QStringLiteral("sJobNo"), jobNo.trimmed()}})
        .value_or(QString());
}

Outcome dropContactLink(const db::Database &db, const QString &clientCoy, const QString &jobNo)
{
    db::Error error;
    // Deleting a link that is not there also ends as done. The single statement needs no
    // transaction of its own to be complete.
    if (!run(db, QStringLiteral("DELETE FROM LQINVCON WHERE CLIENTCOY = :sClientCoy AND INVNUM = :sJobNo"),
             {{QStringLiteral("sClientCoy"), clientCoy.trimmed()}, {QStringLiteral("sJobNo"), jobNo.trimmed()}}, error))
        return Outcome::failed(error, deleteFailedMessage(), 1);
    return Outcome::done();
}

QStringList proposedDeliveryAddress(const db::Database &db, const QString &clientCoy)
{
    db::Query q(db, QStringLiteral("SELECT ADDRESS1, ADDRESS2, ADDRESS3, POSTADDR1, POSTADDR2, POSTADDR3 FROM CLIWIP "
                                   "WHERE CLIENTCOY = :sClientCoy"));
    q.bind(QStringLiteral("sClientCoy"), clientCoy.trimmed());
    if (!q.open() || q.isEmpty())
        return {QString(), QString(), QString()};
    // ADDRESS1 alone decides, and the two sets are never mixed: with ADDRESS1 blank and ADDRESS2
    // filled, all three lines still come from POSTADDR1 to POSTADDR3. The result has three entries
    // in each case, so callers can index them without a check.
    const bool street = !q.str(QStringLiteral("ADDRESS1")).trimmed().isEmpty();
    const QString prefix = street ? QStringLiteral("ADDRESS") : QStringLiteral("POSTADDR");
    return {q.str(prefix + QLatin1Char('1')), q.str(prefix + QLatin1Char('2')), q.str(prefix + QLatin1Char('3'))};
}

}  // namespace jobs
