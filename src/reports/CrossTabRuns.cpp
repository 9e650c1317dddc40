/*
 * Works out the cross-tab reports in three steps that callers take in order: fill a run, read it
 * back and lay out its pages, then remove it. A fill sums ledger lines per account inside one
 * transaction, writes a header and work rows under a fresh key, and hands that key out only after
 * the commit. Reading turns those rows into income, expense and overhead lists, and the page
 * builder works from the lists alone, without the database. The order of the amounts is shared
 * state: the field lists of the read, the column edges and the heading positions must change
 * together.
 */
#include "CrossTabRuns.h"

#include "data/CompanyKeys.h"
#include "data/CompanyName.h"
#include "data/LedgerLines.h"

#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/money/Money.h"
#include "platform/ui/Format.h"

#include <QRandomGenerator>

#include <cmath>

namespace crosstab {

namespace {

// Converts byte by byte as Latin-1, so it suits the ASCII table names, SQL fragments and captions
// here; a UTF-8 literal with other characters would come out garbled.
QString s(const char *text) { return QString::fromLatin1(text); }

const QString kShortDate = QStringLiteral("dd/mm/yyyy");
const QString kAmount = QStringLiteral("#0.00");
// Text columns hold "" when unset.
const QString kUnset = QStringLiteral("");
// Five characters drawn from 36 digits give 36^5 = 60,466,176 possible keys.
constexpr int kKeyWidth = 5;

// Only a null string is replaced; any other text passes through unchanged, so text read from an
// account can go straight into a work row.
QString orUnset(const QString &text) { return text.isNull() ? kUnset : text; }

QString monthName(const QDate &d) { return ui::formatDate(d, QStringLiteral("mmmm")); }

data::Outcome failedWith(const db::Error &error, const QString &message)
{
    return data::Outcome::failed(error, message);
}

QString runNotMadeText() { return QStringLiteral("The report could not be prepared."); }

// A five-character key that no stored header or work row holds; taken inside the write
// transaction that inserts its header, so two desktops never take the same one.
bool freeKey(const db::Database &db, const QStringList &tables, QString &key)
{
    // Draws random candidates rather than counting up, and tests each against every table given,
    // because a key left behind in a work table would mix old rows into the new run. A failed
    // lookup ends the search at once with the database's own error still in place, and `key` is
    // changed only on success.
    static const QString kDigits = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    for (int attempt = 0; attempt < 1000; ++attempt) {
        QString candidate;
        for (int i = 0; i < kKeyWidth; ++i)
            candidate += kDigits.at(int(QRandomGenerator::global()->bounded(quint32(kDigits.size()))));
        bool used = false;
        for (const QString &table : tables) {
            QVariantList row;
            bool found = false;
            if (!db.selectRow(s("SELECT 1 FROM ") + table + s(" WHERE KEYCODE = ? LIMIT 1"), {candidate}, row, found))
                return false;
            used = used || found;
        }
        if (!used) {
            key = candidate;
            return true;
        }
    }
    // After 1000 taken candidates no statement has failed, so an error is set by hand; callers
    // report db.lastError() whenever this method returns false.
    db.setLastError(db::Error{QStringLiteral("No free report key."), {}});
    return false;
}

// The accounts of the scope, in stored order.
QString accountScope(const RunScope &scope)
{
    // The :sLinkCode placeholder appears only for a department. bindScope makes the same isEmpty()
    // test, and the two must stay in step or a parameter would be bound that the statement does
    // not have, or the other way round.
    return scope.deptLinkCode.isEmpty() ? s("A.COYCODE = :sCoyCode") : s("A.COYCODE = :sCoyCode AND A.LINKCODE = :sLinkCode");
}

// Binds just the placeholders that accountScope put into the text. The actuals run calls it again
// before each of its three opens.
void bindScope(db::Query &q, const RunScope &scope)
{
    q.bind(s("sCoyCode"), data::companyText(scope.coyCode));
    if (!scope.deptLinkCode.isEmpty())
        q.bind(s("sLinkCode"), scope.deptLinkCode);
}

// The account's lines (A) between two bound dates: the sum of `amount` (an expression of L), each
// line in its sense for the account.
QString linesSum(const QString &amount, const QString &from, const QString &to)
{
    // `from` and `to` are parameter names, not dates; the colon is added here and the caller binds
    // the values. Both dates are included, and an account without lines gives 0. The parentheses
    // around `amount` matter because it may be a subtraction: with a factor of -1, an amount of
    // 110 and GST of 10, -1 * (110 - 10) is -100, but without them the result would be -120.
    return s("(SELECT COALESCE(SUM(") + data::lineSenseSql(s("L.TRANTYPE"), s("A.TYPECODE")) + s(" * (") + amount
           + s(")), 0) FROM LQACTTR L WHERE ")
           + data::accountLinesSql(s("L"), s("A")) + s(" AND L.TRANDATE BETWEEN :") + from + s(" AND :") + to
           + QLatin1Char(')');
}

// Gives an SQL expression on the line alias L, to be placed inside linesSum. A null amount or null
// GST counts as 0, so one null does not turn the whole difference into null.
QString withoutGst(const QString &field, bool exclude)
{
    return exclude ? s("COALESCE(L.") + field + s(", 0) - COALESCE(L.GSTAMT, 0)") : s("COALESCE(L.") + field + s(", 0)");
}

// The account's active budget: its header, and the periods of it.
const QString kBudgetOf = s("B.COYCODE = A.COYCODE AND B.FULLCODE = A.FULLCODE AND B.BUDGLINK = A.BUDGLINK");
// Both conditions refer to the outer account row by the alias A, so they work only inside a
// subquery of a statement that names LQACCDET as A, with the inner table named B or P to match.
const QString kPeriodsOf = s("P.FULLCODE = A.FULLCODE AND P.BUDGLINK = A.BUDGLINK");

// This order fixes the order of the passes in both fills and of the lists in readRun, where an
// index into it also picks income, expenses or overheads.
const QStringList kCategories{s("I"), s("E"), s("O")};

// The statement takes exactly 17 values: the key, four texts and twelve column headings. Both
// header tables are written through it, so each caller must supply the values in this order and
// fill up unused headings.
QString headerInsertSql(const QString &table)
{
    QString sql = s("INSERT INTO ") + table + s(" (KEYCODE, BUSNAME, FROMTO, CURRENT, TODATE");
    for (int i = 1; i <= 12; ++i)
        sql += s(", COLHDR%1").arg(i);
    sql += s(") VALUES (?, ?, ?, ?, ?");
    for (int i = 1; i <= 12; ++i)
        sql += s(", ?");
    return sql + QLatin1Char(')');
}

QString businessName(const db::Database &db, const RunScope &scope)
{
    // A department's name comes with the scope, while the company's is looked up by its code; when
    // the lookup gives nothing, the caption simply ends after its prefix.
    return scope.deptLinkCode.isEmpty() ? data::companyName(db, scope.coyCode).value_or(QString()) : scope.deptName;
}

}  // namespace

// ---- dates

MonthSpan monthFrom(const QDate &first) { return {first, QDate(first.year(), first.month(), first.daysInMonth())}; }

MonthSpan monthAfter(const MonthSpan &month)
{
    // Steps from day 1 because adding a month to a late day would be cut to the shorter month: 31
    // January 2025 plus one month is 28 February, and the span would then cover a single day
    // instead of all of February.
    const QDate next = QDate(month.first.year(), month.first.month(), 1).addMonths(1);
    return monthFrom(next);
}

BudgetRunDefaults budgetRunDefaults(const QDate &today)
{
    BudgetRunDefaults d;
    // April still belongs to the earlier year here: 30 April 2025 gives 1 April 2024, and 1 May
    // 2025 gives 1 April 2025. The month proposed agrees with that, since 30 days before 30 April
    // is 31 March, which makes firstMonth 1 March 2025.
    d.yearStart = QDate(today.month() >= 5 ? today.year() : today.year() - 1, 4, 1);
    d.endDate = d.yearStart.addDays(364);
    const QDate ago = today.addDays(-30);
    d.firstMonth = QDate(ago.year(), ago.month(), 1);
    return d;
}

ActualsRunDefaults actualsRunDefaults(const QDate &today)
{
    const QDate ago = today.addDays(-30);
    ActualsRunDefaults d;
    // The test is on the date 30 days back, not on today. On 15 January 2025 that date is 16
    // December 2024, so the year begins on 1 April 2024; on 30 April 2025 it is 31 March 2025,
    // which also gives 1 April 2024.
    d.begin = QDate(ago.month() > 3 ? ago.year() : ago.year() - 1, 4, 1);
    d.end = d.begin.addDays(364);
    return d;
}

// ---- filling

data::Outcome fillBudgetRun(const db::Database &db, const BudgetRunSelection &sel, QString &keyCode)
{
    // Cleared first and set again only after the commit, so a caller that gets a failure never
    // holds a key that has no run behind it.
    keyCode.clear();
    // Any value other than 2 is treated as a one-month run. This flag must steer the SQL text, the
    // bindings, the values and the insert alike, since the second month's placeholders and columns
    // exist only when it is set.
    const bool two = sel.months == 2;
    const QString table = two ? s("XTAB2MTH") : s("XTAB1MTH");
    const MonthSpan m1 = monthFrom(sel.firstMonth);
    const MonthSpan m2 = monthAfter(m1);
    const bool dept = !sel.scope.deptLinkCode.isEmpty();
    const QString busName = (dept ? s("Department - Business only Actuals vs Budget for:  ")
                                  : s("Company - Business only Actuals vs Budget for:  "))
                            + businessName(db, sel.scope);

    const QString business = withoutGst(s("BUSAMT"), sel.excludeGst);
    // Takes the first period whose two dates are exactly the bound month; a period of another
    // length is not shared out over months. Rows whose rounded amount is 0 are passed over, so a
    // later row for the same dates can supply the figure.
    const auto monthBudget = [&](const QString &from, const QString &to) {
        return s("(SELECT P.BAMOUNT + P.DAMOUNT FROM LQACCBUD P WHERE ") + kPeriodsOf + s(" AND P.PERIOD_BEG = :") + from
               + s(" AND P.PERIOD_END = :") + to
               + s(" AND ROUND(COALESCE(P.BAMOUNT, 0) + COALESCE(P.DAMOUNT, 0), 2) <> 0 ORDER BY P.ROWID LIMIT 1)");
    };
    // One row per account, with each figure as a subquery tied to A, so an account without lines
    // or budget still appears. HASBUDGET is asked separately because a missing budget could not be
    // told from a budget of 0 by its amounts. TBUD takes only periods lying wholly between the two
    // dates: with a start of 1 April, a period from 1 March to 30 April is left out.
    QString sql = s("SELECT A.ACCTCODE, A.DESCR, A.RPTCAT, A.TYPECODE, "
                    "(COALESCE(A.DOMESTIC, 0) = 1 AND COALESCE(A.ALLOCPER, 0) = 100) AS PRIVATE, "
                    "(SELECT B.TOTAMOUNT FROM LQBUDCNTR B WHERE ")
                  + kBudgetOf + s(" ORDER BY B.ROWID LIMIT 1) AS TOTAMOUNT, ")
                  + s("EXISTS (SELECT 1 FROM LQBUDCNTR B WHERE ") + kBudgetOf + s(") AS HASBUDGET, ")
                  + linesSum(business, s("dM1From"), s("dM1To")) + s(" AS ACT1, ") + monthBudget(s("dM1From"), s("dM1To"))
                  + s(" AS BUD1, ")
                  + (two ? linesSum(business, s("dM2From"), s("dM2To")) + s(" AS ACT2, ") + monthBudget(s("dM2From"), s("dM2To"))
                               + s(" AS BUD2, ")
                         : QString())
                  + linesSum(business, s("dYearStart"), s("dEndDate")) + s(" AS TACT, ")
                  + s("(SELECT COALESCE(SUM(COALESCE(P.BAMOUNT, 0) + COALESCE(P.DAMOUNT, 0)), 0) FROM LQACCBUD P WHERE ")
                  + kPeriodsOf + s(" AND P.PERIOD_BEG >= :dYearStart AND P.PERIOD_END <= :dEndDate) AS TBUD ")
                  + s("FROM LQACCDET A WHERE ") + accountScope(sel.scope) + s(" ORDER BY A.ROWID");

    // An account with an empty `cat` has no values and yields no work row; it is kept only to hold
    // its place in the numbering.
    struct AccountRow {
        QString cat;
        QVariantList values;  // from ACCTCODE on, as inserted
    };
    db::Transaction tx(db);
    if (!tx.isActive())
        return failedWith(tx.lastError(), runNotMadeText());
    QString key;
    // The header table is shared by one-month and two-month runs and removeBudgetRun clears both
    // work tables, so the key must be free in all three.
    if (!freeKey(db, {s("LQRPTHDR"), s("XTAB1MTH"), s("XTAB2MTH")}, key))
        return failedWith(db.lastError(), runNotMadeText());
    QVariantList header{key,
                        busName,
                        s("From  ") + ui::formatDate(sel.yearStart, kShortDate) + s(" to ") + ui::formatDate(sel.endDate, kShortDate),
                        s("Selected date ") + ui::formatDate(m1.first, s("mmmm yyyy")),
                        s("Y.T.D. Figures to ") + ui::formatDate(sel.endDate, kShortDate),
                        monthName(m1.first),
                        two ? monthName(m2.first) : kUnset};
    // Fills up to the 17 values of headerInsertSql: 5 leading ones and 12 headings, of which this
    // run uses one or two.
    while (header.size() < 17)
        header << kUnset;
    qint64 headerRow = 0;
    if (!db.write(headerInsertSql(s("LQRPTHDR")), header, &headerRow))
        return failedWith(db.lastError(), runNotMadeText());

    // The account set once, every figure of each account in the same read: the lines of each
    // range through ACCTLINES, account by account, and the active budget's periods.
    db::Query q(db, sql);
    bindScope(q, sel.scope);
    q.bind(s("dM1From"), m1.first);
    q.bind(s("dM1To"), m1.last);
    if (two) {
        q.bind(s("dM2From"), m2.first);
        q.bind(s("dM2To"), m2.last);
    }
    q.bind(s("dYearStart"), sel.yearStart);
    q.bind(s("dEndDate"), sel.endDate);
    if (!q.open())
        return failedWith(q.lastError(), runNotMadeText());
    // The whole set is read before any row is written, because the line numbers of the second and
    // third passes depend on how many accounts there are.
    QList<AccountRow> accounts;
    for (; !q.eof(); q.next()) {
        AccountRow a;
        a.cat = q.str(s("RPTCAT")).trimmed().toUpper();
        // The category is compared after trimming and upper-casing, so a stored " e" counts as
        // "E", and the cleaned form is what the work row receives. readRun selects by that exact
        // letter.
        if (q.flag(s("PRIVATE")) || !kCategories.contains(a.cat)) {
            a.cat.clear();  // no row, but it counts for the line numbers
            accounts << a;
            continue;
        }
        const bool hasBudget = q.flag(s("HASBUDGET"));
        const bool income = q.str(s("TYPECODE")).trimmed().compare(s("INC"), Qt::CaseInsensitive) == 0;
        // Each figure is rounded to cents before the subtractions and the difference is rounded
        // again, so a stored variance equals what a reader gets from the two stored amounts.
        const double act1 = money::roundCents(q.num(s("ACT1")));
        const double bud1 = hasBudget ? money::roundCents(q.num(s("BUD1"))) : 0;
        const double tact = money::roundCents(q.num(s("TACT")));
        const double tbud = hasBudget ? money::roundCents(q.num(s("TBUD"))) : 0;
        double remainder = 0;
        if (hasBudget) {
            // Measured against the year-to-date actual, not the month's. With a total of 1000 and
            // an actual of 1200, an expense account shows -200 overspent, while an income account
            // shows 0. Without a budget it stays 0, although the variances then equal the full
            // actual.
            remainder = money::roundCents(q.num(s("TOTAMOUNT")) - tact);
            if (income && remainder < 0)
                remainder = 0;
        }
        // The order must follow the column list of the insert from ACCTCODE on; the second month's
        // three values go at the end there, unlike in the order readRun uses for the pages.
        a.values = {orUnset(q.str(s("ACCTCODE"))), orUnset(q.str(s("DESCR"))), a.cat, act1, bud1, money::roundCents(act1 - bud1),
                    tact, tbud, money::roundCents(tact - tbud), remainder};
        if (two) {
            const double act2 = money::roundCents(q.num(s("ACT2")));
            const double bud2 = hasBudget ? money::roundCents(q.num(s("BUD2"))) : 0;
            a.values << act2 << bud2 << money::roundCents(act2 - bud2);
        }
        accounts << a;
    }
    q.close();

    QString insert = s("INSERT INTO ") + table
                     + s(" (KEYCODE, LINENO, ACCTKEY, ACCTCODE, COL0, RPTCAT, ACT1, BUD1, DIFF1, TACT, TBUD, TDIFF, REMAINDER");
    insert += two ? s(", ACT2, BUD2, DIFF2) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                  : s(") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    // Three passes, income, expenses, overheads; the line number counts every account of the
    // set in each pass, as the sweeps visit them.
    const int setSize = int(accounts.size());
    for (int pass = 0; pass < kCategories.size(); ++pass) {
        for (int i = 0; i < setSize; ++i) {
            const AccountRow &a = accounts[i];
            if (a.cat != kCategories[pass])
                continue;
            // Numbers leave gaps for accounts that belong to another pass or to none. With 10
            // accounts, an expense account at index 3 gets 1 * 10 + 3 + 1 = 14, and the same
            // position in the income pass would be 4. The ranges of the passes therefore never
            // overlap.
            QVariantList row{key, pass * setSize + i + 1, key + QLatin1Char('-') + a.values[0].toString()};
            row << a.values;
            if (!db.write(insert, row))
                return failedWith(db.lastError(), runNotMadeText());
        }
    }
    if (!tx.commit())
        return failedWith(tx.lastError(), runNotMadeText());
    keyCode = key;
    return data::Outcome::done(headerRow);
}

data::Outcome fillActualsRun(const db::Database &db, const ActualsRunSelection &sel, QString &keyCode)
{
    keyCode.clear();
    // Only the first span can start inside a month: a beginning of 10 April gives 10 to 30 April,
    // then 1 to 31 May, and so on for twelve spans.
    QList<MonthSpan> months{monthFrom(sel.begin)};
    while (months.size() < 12)
        months << monthAfter(months.last());

    // A month counts its lines up to the end date, so the months agree with "From ... to".
    const QString amount = withoutGst(s("AMOUNT"), sel.excludeGst);
    // All twelve months are columns of one statement, each with its own numbered pair of date
    // parameters, so an account needs a single row to carry its year.
    QString sql = s("SELECT A.ACCTCODE, A.DESCR, A.RPTCAT");
    for (int k = 1; k <= 12; ++k)
        sql += s(", ") + linesSum(amount, s("dFrom%1").arg(k), s("dTo%1").arg(k)) + s(" AS ACT%1").arg(k);
    sql += s(" FROM LQACCDET A WHERE ") + accountScope(sel.scope) + s(" AND A.RPTCAT = :sCat ORDER BY A.ROWID");

    const QString busName = s("Income/expenditure summary for:  ") + businessName(db, sel.scope);
    db::Transaction tx(db);
    if (!tx.isActive())
        return failedWith(tx.lastError(), runNotMadeText());
    QString key;
    if (!freeKey(db, {s("LQHDRACT"), s("XTABACT1")}, key))
        return failedWith(db.lastError(), runNotMadeText());
    QVariantList header{key, busName,
                        s("From  ") + ui::formatDate(sel.begin, kShortDate) + s(" to ") + ui::formatDate(sel.end, kShortDate),
                        kUnset, s("Y.T.D. to ") + ui::formatDate(sel.end, kShortDate)};
    for (const MonthSpan &m : months)
        header << monthName(m.first);
    qint64 headerRow = 0;
    if (!db.write(headerInsertSql(s("LQHDRACT")), header, &headerRow))
        return failedWith(db.lastError(), runNotMadeText());

    QString insert = s("INSERT INTO XTABACT1 (KEYCODE, LINENO, ACCTCODE, ACCTKEY, COL0, RPTCAT");
    for (int k = 1; k <= 12; ++k)
        insert += s(", ACT%1").arg(k);
    insert += s(", TOTAL) VALUES (?, ?, ?, ?, ?, ?");
    // Twelve months and the total make 13 more placeholders after the first six, 19 in all,
    // matching the values put into `row`.
    for (int k = 1; k <= 13; ++k)
        insert += s(", ?");
    insert += QLatin1Char(')');

    db::Query q(db, sql);
    int lineNo = 0;
    // The same query is bound and opened once per category, and closed before the next round.
    // `lineNo` is not reset, so numbers run on without gaps through the three categories.
    for (const QString &cat : kCategories) {
        bindScope(q, sel.scope);
        q.bind(s("sCat"), cat);
        for (int k = 1; k <= 12; ++k) {
            const MonthSpan &m = months[k - 1];
            q.bind(s("dFrom%1").arg(k), m.first);
            // Cuts the month at the end date. With an end of 15 June, June counts 1 to 15 June,
            // and July runs from 1 July to 15 June, an empty range that sums to 0.
            q.bind(s("dTo%1").arg(k), qMin(m.last, sel.end));
        }
        if (!q.open())
            return failedWith(q.lastError(), runNotMadeText());
        for (; !q.eof(); q.next()) {
            const QString acct = orUnset(q.str(s("ACCTCODE")));
            QVariantList row{key, ++lineNo, acct, key + QLatin1Char('-') + acct, orUnset(q.str(s("DESCR"))), cat};
            double total = 0;
            for (int k = 1; k <= 12; ++k) {
                const double act = money::roundCents(q.num(s("ACT%1").arg(k)));
                // Adds the rounded months, not the raw sums, so the total agrees with the twelve
                // amounts in the row; the last rounding removes binary drift from the additions.
                total += act;
                row << act;
            }
            row << money::roundCents(total);
            if (!db.write(insert, row))
                return failedWith(db.lastError(), runNotMadeText());
        }
        q.close();
    }
    if (!tx.commit())
        return failedWith(tx.lastError(), runNotMadeText());
    keyCode = key;
    return data::Outcome::done(headerRow);
}

namespace {

// Deletes by key alone, table by table, and a failure returns before the commit. The table names
// are joined into the SQL, so they must come from fixed lists like those below, while the key is
// bound.
data::Outcome removeRun(const db::Database &db, const QStringList &tables, const QString &keyCode)
{
    const QString message = QStringLiteral("The report's work rows could not be removed.");
    db::Transaction tx(db);
    if (!tx.isActive())
        return failedWith(tx.lastError(), message);
    for (const QString &table : tables)
        if (!db.write(s("DELETE FROM ") + table + s(" WHERE KEYCODE = ?"), {keyCode}))
            return failedWith(db.lastError(), message);
    if (!tx.commit())
        return failedWith(tx.lastError(), message);
    return data::Outcome::done();
}

}  // namespace

data::Outcome removeBudgetRun(const db::Database &db, const QString &keyCode)
{
    // The caller does not say whether the run had one month or two, so both work tables are
    // cleared. The key was free in both when it was taken, so no other run's rows go with it.
    return removeRun(db, {s("XTAB1MTH"), s("XTAB2MTH"), s("LQRPTHDR")}, keyCode);
}

data::Outcome removeActualsRun(const db::Database &db, const QString &keyCode)
{
    return removeRun(db, {s("XTABACT1"), s("LQHDRACT")}, keyCode);
}

// ---- reading back

bool readRun(const db::Database &db, RunKind kind, const QString &keyCode, RunData &data)
{
    // Starts from an empty result, so nothing of an earlier run remains. When a later read fails,
    // the header and some lists may already be filled, so the contents count only if true is
    // returned.
    data = RunData{};
    const QString headerTable = kind == RunKind::Actuals ? s("LQHDRACT") : s("LQRPTHDR");
    QStringList fields;
    QString table;
    switch (kind) {
    case RunKind::OneMonth:
        table = s("XTAB1MTH");
        // The order of the names becomes the order of RunLine::amounts, and runReport places
        // amounts by index against columnsOf.
        fields = QStringList{s("ACT1"), s("BUD1"), s("DIFF1"), s("TACT"), s("TBUD"), s("TDIFF"), s("REMAINDER")};
        break;
    case RunKind::TwoMonths:
        table = s("XTAB2MTH");
        fields = QStringList{s("ACT1"), s("BUD1"), s("DIFF1"), s("ACT2"), s("BUD2"),     s("DIFF2"),
                             s("TACT"), s("TBUD"), s("TDIFF"), s("REMAINDER")};
        break;
    case RunKind::Actuals:
        table = s("XTABACT1");
        for (int k = 1; k <= 12; ++k)
            fields << s("ACT%1").arg(k);
        fields << s("TOTAL");
        break;
    }
    db::Query h(db, s("SELECT * FROM ") + headerTable + s(" WHERE KEYCODE = :sKeyCode ORDER BY ROWID LIMIT 1"));
    h.bind(s("sKeyCode"), keyCode);
    if (!h.open()) {
        db.setLastError(h.lastError());
        return false;
    }
    // A key without a header is a normal result, not an error: the method returns true and `found`
    // stays false.
    if (h.eof())
        return true;
    data.found = true;
    data.header.busName = h.str(s("BUSNAME"));
    data.header.fromTo = h.str(s("FROMTO"));
    data.header.current = h.str(s("CURRENT"));
    data.header.toDate = h.str(s("TODATE"));
    for (int i = 1; i <= 12; ++i)
        data.header.colHdr << h.str(s("COLHDR%1").arg(i));

    db::Query rows(db, s("SELECT * FROM ") + table + s(" WHERE KEYCODE = :sKeyCode AND RPTCAT = :sCat ORDER BY ACCTCODE, LINENO"));
    // Must list the three targets in the order of kCategories, since `pass` indexes both.
    QList<RunLine> *lists[] = {&data.income, &data.expenses, &data.overheads};
    for (int pass = 0; pass < 3; ++pass) {
        rows.bind(s("sKeyCode"), keyCode);
        rows.bind(s("sCat"), kCategories[pass]);
        if (!rows.open()) {
            db.setLastError(rows.lastError());
            return false;
        }
        for (; !rows.eof(); rows.next()) {
            RunLine line;
            line.acctCode = rows.str(s("ACCTCODE"));
            line.descr = rows.str(s("COL0"));
            line.rptCat = rows.str(s("RPTCAT"));
            line.lineNo = int(rows.integer(s("LINENO")));
            for (const QString &f : fields)
                line.amounts << rows.num(f);
            lists[pass]->push_back(line);
        }
        rows.close();
    }
    return true;
}

QString budgetPreviewTitle() { return QStringLiteral("Actual vs budget"); }
QString actualsPreviewTitle() { return QStringLiteral("Actuals"); }

// ---- pages

namespace {

// Positions and type size for one kind of run; the number of right edges also decides how many
// amounts per row runReport handles.
struct Columns {
    double descrWidth = 0;
    QList<double> rights;  // right edge of each amount column
    double amountSize = 8;
};

Columns columnsOf(RunKind kind)
{
    Columns c;
    switch (kind) {
    case RunKind::OneMonth:
        c.descrWidth = 80;
        c.rights = {112, 137, 162, 192, 217, 242, 277};
        break;
    case RunKind::TwoMonths:
        c.descrWidth = 56;
        c.rights = {80, 100, 120, 142, 162, 182, 204, 224, 244, 277};
        break;
    case RunKind::Actuals:
        c.descrWidth = 49;
        c.amountSize = 7;
        // Even steps of 17.5 from the end of the description: 66.5 for the first month and 276.5
        // for the total, which is then moved to 277, the edge where the other layouts end and the
        // page number is set.
        for (int k = 1; k <= 13; ++k)
            c.rights << 49 + 17.5 * k;
        c.rights.last() = 277;
        break;
    }
    return c;
}

// Always gives `n` sums, 0 for an empty list. A line with fewer amounts adds nothing to the
// missing columns, and rounding is done once at the end.
QList<double> sums(const QList<RunLine> &lines, int n)
{
    QList<double> out(n, 0.0);
    for (const RunLine &l : lines)
        for (int i = 0; i < n && i < l.amounts.size(); ++i)
            out[i] += l.amounts[i];
    for (double &v : out)
        v = money::roundCents(v);
    return out;
}

}  // namespace

std::unique_ptr<report::Report> runReport(RunKind kind, const RunData &data, const QDate &printed)
{
    const bool actuals = kind == RunKind::Actuals;
    const Columns cols = columnsOf(kind);
    const int n = int(cols.rights.size());
    auto rpt = std::make_unique<report::Report>(actuals ? actualsPreviewTitle() : budgetPreviewTitle());
    rpt->page() = report::PageSetup::a4Landscape().withMargins(10);
    rpt->setExports({report::ExportFormat::Pdf, report::ExportFormat::Csv, report::ExportFormat::Xlsx});
    // Goes with the case where no header was found: no rows are added below, and the report is
    // still asked to print.
    rpt->setPrintIfEmpty(true);

    report::Band &pageHeader = rpt->pageHeader(7);
    pageHeader.text(QStringLiteral("Printed : ") + ui::formatDate(printed, kShortDate)).at(0, 1);
    pageHeader.text(kind == RunKind::OneMonth ? s("LQYTDAVB1") : kind == RunKind::TwoMonths ? s("LQYTDAVB2") : s("LQActRpt"))
        .centreAcross(1);
    pageHeader.computed([](const report::Context &c) { return QStringLiteral("Page :") + QLatin1Char(' ') + QString::number(c.pageNumber()); })
        .rightTo(277, 1);

    report::Band &title = rpt->titleBand(16);
    title.text(data.header.busName).centreAcross(1).size(12).bold();
    if (actuals)
        title.text(data.header.fromTo).rightTo(277, 9);
    else
        title.text(data.header.fromTo).centreAcross(9);

    report::Band &columns = rpt->columnHeader(12).ruleBottom();
    const auto heading = [&](int col, const QString &text, double y) {
        columns.text(text).rightTo(cols.rights[col], y).size(cols.amountSize).bold();
    };
    if (actuals) {
        // value() gives an empty string past the end of the list, so a run that was not found,
        // with no headings read, does not index out of range.
        for (int k = 0; k < 12; ++k)
            heading(k, data.header.colHdr.value(k), 6);
        heading(12, data.header.toDate, 1);
    } else {
        const bool two = kind == RunKind::TwoMonths;
        const QStringList group{QStringLiteral("Actuals"), QStringLiteral("Budget"), QStringLiteral("Variance")};
        int col = 0;
        for (int m = 0; m < (two ? 2 : 1); ++m) {
            // Written before `col` advances, so the month name stands above the third column of
            // its group. For two months the names sit over columns 2 and 5, the year-to-date text
            // over 8, and the remaining budget is column 9.
            columns.text(data.header.colHdr.value(m)).rightTo(cols.rights[col + 2], 1).size(cols.amountSize).bold();
            for (const QString &g : group)
                heading(col++, g, 6);
        }
        columns.text(data.header.toDate).rightTo(cols.rights[col + 2], 1).size(cols.amountSize).bold();
        for (const QString &g : group)
            heading(col++, g, 6);
        heading(col, QStringLiteral("Remaining Budget"), 6);
    }

    QStringList names{s("KIND"), s("TEXT")};
    for (int i = 0; i < n; ++i)
        names << s("N%1").arg(i);
    // Every kind of printed row goes into this one list, told apart by KIND. Missing amounts are
    // stored as null, which the cells below print as blanks; heading rows rely on this.
    auto rows = std::make_shared<report::ListData>(names);
    const auto add = [&](const QString &kindOfRow, const QString &text, const QList<double> &amounts) {
        QVariantList row{kindOfRow, text};
        for (int i = 0; i < n; ++i)
            row << (i < amounts.size() ? QVariant(amounts[i]) : QVariant());
        rows->add(row);
    };
    // The one-month footer leaves the remaining budget unsummed.
    const auto footerAmounts = [&](QList<double> total) {
        if (kind == RunKind::OneMonth)
            total.last() = qQNaN();
        return total;
    };
    struct Section {
        QString heading, footer;
        const QList<RunLine> *lines;
    };
    const QList<Section> sections{
        {QStringLiteral("Income"), actuals ? QStringLiteral("Total :") : QStringLiteral("Total Income :"), &data.income},
        {QStringLiteral("Expenses"), actuals ? QStringLiteral("Total :") : QStringLiteral("Total Expenses :"), &data.expenses},
        {QStringLiteral("Overheads"), actuals ? QStringLiteral("Total :") : QStringLiteral("Total  Overheads :"), &data.overheads}};
    QList<QList<double>> totals;
    if (data.found) {
        for (const Section &sec : sections) {
            add(s("heading"), sec.heading, {});
            for (const RunLine &l : *sec.lines)
                add(s("line"), l.descr, l.amounts);
            totals << sums(*sec.lines, n);
            add(s("footer"), sec.footer, footerAmounts(totals.last()));
        }
        // Actual and budget columns: income - (expenses + overheads); the variances and the
        // remaining budget: income - (|expenses| + |overheads|).
        QList<double> balances;
        for (int i = 0; i < n; ++i) {
            // Indexes 2, 5 and 8 are variances and 9 is the remaining budget. With income 100,
            // expenses -30 and overheads 20, such a column gives 100 - (30 + 20) = 50, where the
            // plain formula would give 110. The one-month remaining budget, index 6, needs no case
            // because it is blanked afterwards.
            bool absolute = false;
            if (kind == RunKind::OneMonth)
                absolute = i == 2 || i == 5;
            else if (kind == RunKind::TwoMonths)
                absolute = i == 2 || i == 5 || i == 8 || i == 9;
            const double inc = totals[0][i], exp = totals[1][i], ovh = totals[2][i];
            balances << money::roundCents(absolute ? inc - (std::fabs(exp) + std::fabs(ovh)) : inc - (exp + ovh));
        }
        if (kind == RunKind::OneMonth)
            balances.last() = qQNaN();
        add(s("balances"), QStringLiteral("Balances "), balances);
    }
    rpt->setData(rows);

    // Makes a detail band that accepts only the records of one kind, so the order of the records,
    // not of the bands, decides the sequence on the page. The kind is captured by value because
    // the filter is called with a Context at print time, after the local name has gone.
    const auto band = [&](const QString &kindOfRow, double height) -> report::Band & {
        return rpt->detail(height).onBeforePrint([kindOfRow](const report::Context &c) { return c.str(s("KIND")) == kindOfRow; });
    };
    band(s("heading"), 7).field(s("TEXT")).at(0, 1.5).size(10).bold();
    for (const QString &kindOfRow : {s("line"), s("footer"), s("balances")}) {
        const bool bold = kindOfRow != QLatin1String("line");
        report::Band &b = band(kindOfRow, kindOfRow == QLatin1String("line") ? 4.5 : 7);
        if (kindOfRow == QLatin1String("footer"))
            b.ruleTop().ruleBottom();
        b.field(s("TEXT")).box(0, bold ? 1.5 : 0.5, cols.descrWidth).size(cols.amountSize).bold(bold);
        for (int i = 0; i < n; ++i)
            b.computed(
                 [i](const report::Context &c) {
                     // Both null, for an amount not supplied, and NaN, for a column left unsummed,
                     // print as blank; a real 0 is still formatted as a number. `i` is captured by
                     // value so that each cell keeps its own column.
                     const QVariant v = c.value(s("N%1").arg(i));
                     if (v.isNull() || std::isnan(v.toDouble()))
                         return QString();
                     return ui::formatNumber(v.toDouble(), kAmount);
                 })
                .rightTo(cols.rights[i], bold ? 1.5 : 0.5)
                .size(cols.amountSize)
                .bold(bold);
    }
    return rpt;
}

}  // namespace crosstab
