/*
 * Reads the figures behind the journal-entry reports from the ledger tables, and decides which
 * report a set of dialog choices leads to. readSectionReport() runs readSection() once for income
 * and once for expenses and gets lines grouped by account; readLineList() returns one flat list
 * with its sums. Both build SQL text and a list of positional values side by side, so the two must
 * stay in the same order. Both hold a ReadSnapshot across their queries, and return nothing when a
 * query for accounts, lines or sums fails. routeOf() reads no data at all.
 */
#include "JournalEntries.h"

#include "data/CompanyKeys.h"
#include "data/CompanyName.h"
#include "data/LedgerLines.h"

#include "platform/db/Transaction.h"
#include "platform/money/Money.h"

#include <QVariantList>

#include <functional>

namespace journal {

// These four kinds belong to readSectionReport(); the other four belong to readLineList().
bool isSectionReport(ReportKind kind)
{
    return kind == ReportKind::AllEntries || kind == ReportKind::Department || kind == ReportKind::Summary
           || kind == ReportKind::CashOnly;
}

// The fixed early date lets the queries keep one BETWEEN with two bounds, whether or not a first
// date was chosen.
QDate ReportSelection::startDate() const { return bFromDate ? dFromDate : QDate(1900, 1, 1); }

double Sums::business(bool exclTax) const { return money::roundCents(busAmt - (exclTax ? gst : 0.0)); }

// Rounding after each addition keeps binary remainders from building up over a long run of lines:
// 0.10 plus 0.20 is brought back to 0.30 before the next amount is added.
Sums &Sums::operator+=(const Sums &other)
{
    amount = money::roundCents(amount + other.amount);
    gst = money::roundCents(gst + other.gst);
    busAmt = money::roundCents(busAmt + other.busAmt);
    lines += other.lines;
    return *this;
}

namespace {

const QString kIncome = QStringLiteral("INC");
const QString kExpense = QStringLiteral("EXP");
const QString kJournalLink = QStringLiteral("1-1-1");

using db::ReadSnapshot;

QString text(const QVariant &v) { return v.toString().trimmed(); }
// SUM over no rows gives NULL in SQL, and it counts as 0 here, so an empty selection totals zero.
double number(const QVariant &v) { return v.isNull() ? 0.0 : v.toDouble(); }

// The conditions of a report's selection, as SQL over the account "A" and its line "L", with
// their positional values.
struct Conditions {
    QStringList sql;
    QVariantList values;

    // A condition and its values go in together, with the values in the order of the question
    // marks, since they are bound by position.
    void add(const QString &condition, const QVariantList &params = {})
    {
        sql << condition;
        values << params;
    }
    // The result starts with AND, so it can only follow a WHERE that already has a condition.
    // Conditions a and b give " AND a AND b"; no conditions give an empty string.
    QString where() const { return sql.isEmpty() ? QString() : QStringLiteral(" AND ") + sql.join(QStringLiteral(" AND ")); }
};

// In these three conditions COALESCE gives a missing value a default. Without it a NULL column
// would make the comparison NULL, and the row would silently drop out of the report.
const QString kNotPrivate = QStringLiteral("COALESCE(A.ALLOCPER, 0) <> 100");
const QString kNotJournal = QStringLiteral("COALESCE(L.BNKTRNLNK, '') <> '1-1-1'");
const QString kNotBanked = QStringLiteral("COALESCE(L.HASBNKACCT, 0) = 0");

// What a section report takes of the company's accounts (its account list) and of their lines,
// besides the company, the account type and the date window.
struct SectionConditions {
    // Conditions in this list may name only A, because readSection() also uses them in a query on
    // LQACCDET alone, where L does not exist. Anything about L goes into the other list.
    Conditions accounts;
    Conditions lines;

    Conditions both() const
    {
        // Account conditions come first in the text and in the values alike; swapping one without
        // the other would bind values to the wrong marks.
        Conditions c = accounts;
        c.sql << lines.sql;
        c.values << lines.values;
        return c;
    }
};

// Translates a report kind into its restrictions. A kind that adds none, such as AllEntries, is
// limited only by company, account type and dates, which readSection() puts in itself.
SectionConditions sectionConditions(ReportKind kind, const ReportSelection &s)
{
    SectionConditions c;
    switch (kind) {
    case ReportKind::AllEntries:
        break;
    case ReportKind::Department:
        // All the department's entries, journal adjustments included, in lines and totals alike.
        c.accounts.add(QStringLiteral("A.LINKCODE = ?"), {s.sLinkCode.trimmed()});
        break;
    case ReportKind::Summary:
        c.accounts.add(kNotPrivate);
        c.lines.add(kNotJournal);
        // The department is required of the account and of the line, so the account list and the
        // sums are both narrowed.
        if (s.bForDept) {
            c.accounts.add(QStringLiteral("A.LINKCODE = ?"), {s.sLinkCode.trimmed()});
            c.lines.add(QStringLiteral("L.LINKCODE = ?"), {s.sLinkCode.trimmed()});
        }
        break;
    case ReportKind::CashOnly:
        c.accounts.add(kNotPrivate);
        c.lines.add(kNotBanked);
        break;
    default:
        break;
    }
    return c;
}

QString joinedLines()
{
    // The aliases A and L are fixed here, and the conditions, the sense expressions and the ORDER
    // BY texts rely on them.
    return QStringLiteral("FROM LQACCDET A JOIN LQACTTR L ON ") + data::accountLinesSql(QStringLiteral("L"), QStringLiteral("A"));
}

// Takes the database's last error, so callers run no other query between the failure and this
// call. The caller may pass null when it does not want the error.
bool fail(const db::Database &db, db::Error *error)
{
    if (error)
        *error = db.lastError();
    return false;
}

bool readSums(const db::Database &db, const QString &sql, const QVariantList &values, Sums &sums)
{
    // The query must select amount, GST, business amount and count, in that order. Without GROUP
    // BY it yields one row even when no line matches, with NULL sums and a count of 0.
    return db.forEachRow(sql, values, [&](const QVariantList &row) {
        sums.amount = money::roundCents(number(row[0]));
        sums.gst = money::roundCents(number(row[1]));
        sums.busAmt = money::roundCents(number(row[2]));
        sums.lines = row[3].toLongLong();
        return false;
    });
}

// A line's amount (a column of L) in its sense for its account (A): a supplier's refund lowers
// the expense account it is on.
QString sensed(const QString &column)
{
    return data::lineSenseSql(QStringLiteral("L.TRANTYPE"), QStringLiteral("A.TYPECODE")) + QStringLiteral(" * L.")
           + column;
}

// The sums of the amounts, GST and business amounts of the lines, each in its sense.
QString sensedSums()
{
    // The order of these columns is the one that readSums() and the summary branch of
    // readSection() unpack by index.
    return QStringLiteral("SUM(%1), SUM(%2), SUM(%3)")
        .arg(sensed(QStringLiteral("AMOUNT")), sensed(QStringLiteral("GSTAMT")), sensed(QStringLiteral("BUSAMT")));
}

// Fills one section in up to three steps: whether it has accounts at all, the accounts with their
// lines or sums, and the section total. A section without accounts is a success that ends after
// the first step, with empty figures.
bool readSection(const db::Database &db, ReportKind kind, const ReportSelection &s, const QString &type,
                 EntrySection &section)
{
    const QString coy = data::companyText(s.iCoyCode);
    const SectionConditions conditions = sectionConditions(kind, s);
    const Conditions own = conditions.both();
    const Conditions &accounts = conditions.accounts;

    // Whether the section has an account list at all.
    bool listed = false;
    // Neither dates nor lines are looked at here. A company with expense accounts but no expense
    // in the period still has the section listed, and the layout then prints its heading and a
    // zero total.
    QVariantList listValues{coy, type};
    listValues << accounts.values;
    if (!db.forEachRow(QStringLiteral("SELECT 1 FROM LQACCDET A WHERE A.COYCODE = ? AND A.TYPECODE = ?") + accounts.where()
                           + QStringLiteral(" LIMIT 1"),
                       listValues, [&](const QVariantList &) {
                           listed = true;
                           return false;
                       }))
        return false;
    section.listed = listed;
    if (!listed)
        return true;

    // These four values answer the four marks of the WHERE text below, in that order, and the
    // values of the extra conditions follow. The list serves the account query and the total
    // alike.
    QVariantList values{coy, type, s.startDate(), s.dToDate};
    values << own.values;
    const QString where = QStringLiteral(" WHERE A.COYCODE = ? AND A.TYPECODE = ? AND L.TRANDATE BETWEEN ? AND ?")
                          + own.where();

    // The summary lets the database add up each account. Grouping by rowid keeps two accounts with
    // the same code apart, and the join leaves out accounts without a line in the period.
    if (kind == ReportKind::Summary) {
        if (!db.forEachRow(QStringLiteral("SELECT A.ACCTCODE, A.DESCR, ") + sensedSums() + QStringLiteral(", COUNT(*) ")
                               + joinedLines() + where
                               + QStringLiteral(" GROUP BY A.rowid ORDER BY A.ACCTCODE, A.rowid"),
                           values, [&](const QVariantList &row) {
                               AccountEntries a;
                               a.acctCode = text(row[0]);
                               a.descr = text(row[1]);
                               a.total.amount = money::roundCents(number(row[2]));
                               a.total.gst = money::roundCents(number(row[3]));
                               a.total.busAmt = money::roundCents(number(row[4]));
                               a.total.lines = row[5].toLongLong();
                               section.accounts << a;
                               return true;
                           }))
            return false;
    } else {
        // Rows arrive ordered by account, so a change of rowid opens a new entry; -1 stands for no
        // account yet. The rowid in the ORDER BY matters: without it two accounts sharing a code
        // would mix by date and be split into repeated entries.
        qint64 current = -1;
        if (!db.forEachRow(QStringLiteral("SELECT A.rowid, A.ACCTCODE, A.DESCR, L.DESC, L.REF, L.REASON, L.TRANNUM, "
                                          "L.TRANDATE, ")
                               + sensed(QStringLiteral("AMOUNT")) + QStringLiteral(", ") + sensed(QStringLiteral("GSTAMT"))
                               + QStringLiteral(", ") + sensed(QStringLiteral("BUSAMT")) + QLatin1Char(' ')
                               + joinedLines() + where
                               + QStringLiteral(" ORDER BY A.ACCTCODE, A.rowid, L.TRANDATE, L.rowid"),
                           values, [&](const QVariantList &row) {
                               const qint64 account = row[0].toLongLong();
                               if (account != current) {
                                   current = account;
                                   AccountEntries a;
                                   a.acctCode = text(row[1]);
                                   a.descr = text(row[2]);
                                   section.accounts << a;
                               }
                               EntryLine line;
                               line.acctCode = text(row[1]);
                               line.desc = text(row[3]);
                               line.ref = text(row[4]);
                               line.reason = text(row[5]);
                               line.tranNum = qint64(number(row[6]));
                               // Only the first ten characters count, so "2026-03-31 00:00:00"
                               // reads as 31 March 2026. Text that is no ISO date gives an invalid
                               // QDate.
                               line.date = QDate::fromString(text(row[7]).left(10), Qt::ISODate);
                               line.amount = money::roundCents(number(row[8]));
                               line.gst = money::roundCents(number(row[9]));
                               line.busAmt = money::roundCents(number(row[10]));
                               // last() needs a list that is not empty; the first row has just
                               // opened an account above.
                               AccountEntries &a = section.accounts.last();
                               a.lines << line;
                               // The account total adds the rounded amounts, the same figures that
                               // are printed, and counts each line as 1.
                               a.total += Sums{line.amount, line.gst, line.busAmt, 1};
                               return true;
                           }))
            return false;
    }
    // The section's total, from its own sum over the same selection.
    return readSums(db, QStringLiteral("SELECT ") + sensedSums() + QStringLiteral(", COUNT(*) ") + joinedLines() + where,
                    values, section.total);
}

// A failed query and an unknown department both give an empty name, so the name alone cannot stop
// a report. The company is bound here as a number, while the account queries bind the text from
// data::companyText.
QString departmentName(const db::Database &db, int coyCode, const QString &linkCode)
{
    QString name;
    db.forEachRow(QStringLiteral("SELECT BUSNAME FROM LQCOY WHERE COYCODE = ? AND LINKCODE = ? ORDER BY rowid LIMIT 1"),
                  {coyCode, linkCode.trimmed()}, [&](const QVariantList &row) {
                      name = text(row[0]);
                      return false;
                  });
    return name;
}

}  // namespace

std::optional<SectionReportData> readSectionReport(const db::Database &db, ReportKind kind,
                                                   const ReportSelection &selection, db::Error *error)
{
    ReadSnapshot snapshot(db);
    SectionReportData data;
    data.companyName = data::companyName(db, selection.iCoyCode).value_or(QString());
    if (kind == ReportKind::Department || (kind == ReportKind::Summary && selection.bForDept))
        data.departmentName = departmentName(db, selection.iCoyCode, selection.sLinkCode);
    // A failure in income skips expenses, so the error picked up below is still that of the query
    // that failed.
    if (!readSection(db, kind, selection, kIncome, data.income)
        || !readSection(db, kind, selection, kExpense, data.expenses)) {
        fail(db, error);
        return std::nullopt;
    }
    return data;
}

// Lists lines with the amounts as they are stored, without the sense that readSection() applies.
// Only the closing sums of the audits, income and expenses, are taken in their sense, so they need
// not equal the sum of the listed lines.
std::optional<LineListData> readLineList(const db::Database &db, ReportKind kind, const ReportSelection &s,
                                         db::Error *error)
{
    ReadSnapshot snapshot(db);
    LineListData data;
    data.companyName = data::companyName(db, s.iCoyCode).value_or(QString());
    const QString coy = data::companyText(s.iCoyCode);

    Conditions own;
    QString order = QStringLiteral(" ORDER BY A.ACCTCODE, L.TRANDATE, L.rowid");
    switch (kind) {
    case ReportKind::DeptAudit:
        // The department is tested on the line here, whereas the Department section report tests
        // it on the account.
        own.add(QStringLiteral("L.LINKCODE = ?"), {s.sLinkCode.trimmed()});
        data.departmentName = departmentName(db, s.iCoyCode, s.sLinkCode);
        break;
    case ReportKind::Account:
        own.add(QStringLiteral("A.ACCTCODE = ?"), {s.sAcctCode.trimmed()});
        // With a single account code the list can run purely by date.
        order = QStringLiteral(" ORDER BY L.TRANDATE, L.rowid");
        // Several accounts may share the code, one per department for instance; the heading takes
        // the description of the one with the lowest rowid. No match leaves it empty and the
        // report goes on.
        if (!db.forEachRow(QStringLiteral("SELECT DESCR FROM LQACCDET WHERE COYCODE = ? AND ACCTCODE = ? ORDER BY rowid LIMIT 1"),
                           {coy, s.sAcctCode.trimmed()}, [&](const QVariantList &row) {
                               data.accountDescr = text(row[0]);
                               return false;
                           })) {
            fail(db, error);
            return std::nullopt;
        }
        break;
    case ReportKind::AccountAndDept:
        own.add(QStringLiteral("A.ACCTCODE = ?"), {s.sAcctCode.trimmed()});
        own.add(QStringLiteral("L.LINKCODE = ?"), {s.sLinkCode.trimmed()});
        data.departmentName = departmentName(db, s.iCoyCode, s.sLinkCode);
        break;
    default:
        break;
    }

    // There is no account type among the values: lines of every type are listed.
    QVariantList values{coy, s.startDate(), s.dToDate};
    values << own.values;
    const QString where = QStringLiteral(" WHERE A.COYCODE = ? AND L.TRANDATE BETWEEN ? AND ?") + own.where();
    if (!db.forEachRow(QStringLiteral("SELECT A.ACCTCODE, L.DESC, L.REF, L.REASON, L.TRANNUM, L.TRANDATE, L.AMOUNT, "
                                      "L.GSTAMT, L.BUSAMT ")
                           + joinedLines() + where + order,
                       values, [&](const QVariantList &row) {
                           EntryLine line;
                           line.acctCode = text(row[0]);
                           line.desc = text(row[1]);
                           line.ref = text(row[2]);
                           line.reason = text(row[3]);
                           line.tranNum = qint64(number(row[4]));
                           line.date = QDate::fromString(text(row[5]).left(10), Qt::ISODate);
                           line.amount = money::roundCents(number(row[6]));
                           line.gst = money::roundCents(number(row[7]));
                           line.busAmt = money::roundCents(number(row[8]));
                           data.printed += Sums{line.amount, line.gst, line.busAmt, 1};
                           data.lines << line;
                           return true;
                       })) {
        fail(db, error);
        return std::nullopt;
    }

    if (kind == ReportKind::AllJournalAudit || kind == ReportKind::DeptAudit) {
        // The closing line's sums: the same lines, of the income and of the expense accounts.
        const QString sums = QStringLiteral("SELECT ") + sensedSums() + QStringLiteral(", COUNT(*) ") + joinedLines()
                             + where + QStringLiteral(" AND A.TYPECODE = ?");
        // The type condition is appended at the very end of the text, so its value goes at the end
        // of each copy. A line on an account of neither type would be listed but counted in
        // neither sum.
        QVariantList income = values, expenses = values;
        income << kIncome;
        expenses << kExpense;
        if (!readSums(db, sums, income, data.income) || !readSums(db, sums, expenses, data.expenses)) {
            fail(db, error);
            return std::nullopt;
        }
    }
    return data;
}

// Tests run from the strongest choice down. An audit ignores the cash, detail and ledger choices,
// and cash only ignores department and ledger. A department that is ticked but not found runs
// nothing, except under cash only, which never looks at it.
Route routeOf(const RouteChoices &c)
{
    if (c.audit) {
        if (!c.deptTicked)
            return {true, ReportKind::AllJournalAudit};
        if (c.deptFound)
            return {true, ReportKind::DeptAudit};
        return {};
    }
    if (c.cashOnly)
        return {true, ReportKind::CashOnly};
    // A ledger account that is ticked but not found is treated as not ticked, unlike a department,
    // which stops the run.
    const bool ledgerValid = c.ledgerTicked && c.ledgerFound;
    if (!c.deptTicked) {
        // Without a department a valid ledger account wins over the details choice: details off
        // still gives the Account report.
        if (ledgerValid)
            return {true, ReportKind::Account};
        return c.details ? Route{true, ReportKind::AllEntries} : Route{true, ReportKind::Summary, false};
    }
    if (!c.deptFound)
        return {};
    // With a department the order is reversed: details off gives the department's summary even
    // when a ledger account is valid.
    if (!c.details)
        return {true, ReportKind::Summary, true};
    return ledgerValid ? Route{true, ReportKind::AccountAndDept} : Route{true, ReportKind::Department};
}

}  // namespace journal
