#include "FinancialFigures.h"

#include "gst/GstReturn.h"

#include "data/CompanyKeys.h"
#include "data/CreditorTables.h"
#include "data/KeptMonths.h"
#include "data/LedgerLines.h"

#include "platform/db/Query.h"
#include "platform/db/Schema.h"
#include "platform/money/Money.h"

#include <QHash>
#include <QVariantMap>

#include <utility>

namespace reports {

namespace {

using money::roundCents;

// A query with its values bound; its rows are read by the caller, or nothing with `error`.
bool openQuery(db::Query &q, const QVariantMap &values, db::Error *error)
{
    for (auto it = values.constBegin(); it != values.constEnd(); ++it)
        q.bind(it.key(), it.value());
    if (q.open())
        return true;
    if (error)
        *error = q.lastError();
    return false;
}

QString typeCode(AccountType type) { return type == AccountType::Income ? QStringLiteral("INC") : QStringLiteral("EXP"); }

// The sense of a line (named "L") for an account of the type.
QString senseSql(AccountType type)
{
    return data::lineSenseSql(QStringLiteral("L.TRANTYPE"), QLatin1Char('\'') + typeCode(type) + QLatin1Char('\''));
}

using data::keptMonthsSql;
using data::namedWindowSql;
using data::splitWindow;
using data::WindowParts;

bool g_readKeptYears = true;

QString windowSql(const DateWindow &window, const QString &column, QVariantMap &values)
{
    return namedWindowSql(window, column, QStringLiteral("dWindow"), values);
}

// The company's ledger figures of a window (data::ledgerMonthSums), as rows of the columns
// COYCODE, ACCTCODE, LINKCODE, TRANTYPE and the sums: the kept months the window holds whole
// (LEDGERMONTH), and each line of its part-months giving the same columns. `codes`, when not
// empty, is a condition on the account code of a row, written over "%1" ("%1 = :sAcctCode").
// The rows of a bank transfer count nowhere.
QString ledgerSql(const DateWindow &window, const QString &codes, const QString &name, QVariantMap &values)
{
    const QList<db::KeptSum> sums = data::ledgerMonthSums();
    const WindowParts parts = splitWindow(window);
    QStringList selects;
    if (parts.kept) {
        QStringList columns;
        for (const db::KeptSum &s : sums)
            columns << QStringLiteral("K.") + s.field;
        // The whole years among the kept months from the kept years (LEDGERYEAR), the months
        // at either end of them from the kept months.
        const auto kept = [&](const QString &table, const QString &column, const DateWindow &range, const QString &suffix) {
            selects << QStringLiteral("SELECT K.COYCODE AS COYCODE, K.ACCTCODE AS ACCTCODE, K.LINKCODE AS LINKCODE, "
                                      "K.TRANTYPE AS TRANTYPE, %1 FROM %2 K WHERE K.COYCODE = :sCoyCode")
                               .arg(columns.join(QStringLiteral(", ")), table)
                           + namedWindowSql(range, QStringLiteral("K.") + column, name + suffix, values)
                           + (codes.isEmpty() ? QString() : QStringLiteral(" AND ") + codes.arg(QStringLiteral("K.ACCTCODE")));
        };
        const QDate yearsTo(parts.keptTo.year(), 1, 1);
        const QDate yearsFrom = !parts.keptFrom.isValid() ? QDate()
                                : parts.keptFrom.dayOfYear() == 1 ? parts.keptFrom
                                                                  : QDate(parts.keptFrom.year() + 1, 1, 1);
        if (g_readKeptYears && (!yearsFrom.isValid() || yearsFrom < yearsTo)) {
            if (yearsFrom.isValid() && parts.keptFrom < yearsFrom)
                kept(QStringLiteral("LEDGERMONTH"), QStringLiteral("MONTH"), DateWindow{parts.keptFrom, yearsFrom, false},
                     QStringLiteral("Head"));
            kept(QStringLiteral("LEDGERYEAR"), QStringLiteral("YEARSTART"), DateWindow{yearsFrom, yearsTo, false},
                 QStringLiteral("Years"));
            if (yearsTo < parts.keptTo)
                kept(QStringLiteral("LEDGERMONTH"), QStringLiteral("MONTH"), DateWindow{yearsTo, parts.keptTo, false},
                     QStringLiteral("Tail"));
        } else {
            kept(QStringLiteral("LEDGERMONTH"), QStringLiteral("MONTH"), DateWindow{parts.keptFrom, parts.keptTo, false},
                 QStringLiteral("Kept"));
        }
    }
    QStringList columns;
    for (const db::KeptSum &s : sums)
        columns << QStringLiteral("IFNULL(%1, 0) AS %2").arg(s.expression, s.field);
    for (int i = 0; i < parts.rows.size(); ++i)
        selects << QStringLiteral("SELECT COYCODE, ACCTCODE, LINKCODE, TRANTYPE, %1 FROM LQACTTR "
                                  "WHERE COYCODE = :sCoyCode AND %2")
                           .arg(columns.join(QStringLiteral(", ")), data::ledgerMonthCondition())
                       + namedWindowSql(parts.rows[i], QStringLiteral("TRANDATE"), name + QString::number(i), values)
                       + (codes.isEmpty() ? QString() : QStringLiteral(" AND ") + codes.arg(QStringLiteral("ACCTCODE")));
    return QLatin1Char('(') + selects.join(QStringLiteral(" UNION ALL ")) + QLatin1Char(')');
}

QString useSql(AccountUse use, const QString &account)
{
    switch (use) {
    case AccountUse::ProfitAndLoss:
        return QStringLiteral(" AND IFNULL(%1.INCLPL, 0) = 1").arg(account);
    case AccountUse::BalanceSheet:
        return QStringLiteral(" AND IFNULL(%1.INCLPL, 0) <> 1").arg(account);
    case AccountUse::Either:
        break;
    }
    return {};
}

QString privateSql(bool withPrivate, const QString &account)
{
    return withPrivate ? QString() : QStringLiteral(" AND IFNULL(%1.ALLOCPER, 0) <> 100").arg(account);
}

// The selected accounts of the company, as conditions on the account table named `account`.
QString selectionSql(const AccountSelection &s, const QString &account, QVariantMap &values)
{
    QString sql = QStringLiteral("%1.COYCODE = :sCoyCode AND %1.TYPECODE = :sTypeCode").arg(account);
    values.insert(QStringLiteral("sTypeCode"), typeCode(s.type));
    sql += useSql(s.use, account) + privateSql(s.withPrivate, account);
    int n = 0;
    for (const QString &code : s.leftOut) {
        if (code.trimmed().isEmpty())
            continue;
        const QString name = QStringLiteral("sLeftOut%1").arg(n++);
        sql += QStringLiteral(" AND %1.ACCTCODE <> :%2").arg(account, name);
        values.insert(name, code.trimmed());
    }
    if (!s.linkCode.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND %1.LINKCODE = :sLinkCode").arg(account);
        values.insert(QStringLiteral("sLinkCode"), s.linkCode.trimmed());
    }
    return sql;
}

// A line of a bank transfer (REASON "TRAN") moves no money of the business: the two accounts'
// rows carry the transfer whole. No figure counts it.
const QString kNotTransfer = QStringLiteral(" AND COALESCE(L.REASON, '') <> 'TRAN'");

// The company's figures of the account codes a condition on LQACCDET (named "C") selects, in
// the window (ledgerSql, named "L"), summed by account code and link code as `columns`; joined
// to the accounts the same condition selects (named "A") by the account-lines rule.
QString groupedLinesSql(const QString &columns, const QString &codes, const DateWindow &window, QVariantMap &values)
{
    return QStringLiteral("(SELECT L.COYCODE AS COYCODE, L.ACCTCODE AS ACCTCODE, L.LINKCODE AS LINKCODE, %1 FROM %2 L "
                          "GROUP BY L.COYCODE, L.ACCTCODE, L.LINKCODE) G ON ")
               .arg(columns,
                    ledgerSql(window, QStringLiteral("%1 IN (SELECT C.ACCTCODE FROM LQACCDET C WHERE %2)").arg(QStringLiteral("%1"), codes),
                              QStringLiteral("dLines"), values))
           + data::accountLinesSql(QStringLiteral("G"), QStringLiteral("A"));
}

// The value of a row of ledger figures (ledgerSql, "L") for an account of the type under the
// rule, in its sense for the account.
QString valueSql(const AmountRule &rule, AccountType type)
{
    const QString lines = rule.counted == AmountRule::Counted::WithBusiness ? QStringLiteral("B")
                          : rule.counted == AmountRule::Counted::WithAmount ? QStringLiteral("A")
                                                                            : QString();
    QString value = QStringLiteral("L.") + lines
                    + (rule.base == AmountRule::Base::Business ? QStringLiteral("BUSAMT") : QStringLiteral("AMOUNT"));
    if (rule.lessGst)
        value += QStringLiteral(" - L.") + lines + QStringLiteral("GSTAMT");
    return senseSql(type) + QStringLiteral(" * (") + value + QLatin1Char(')');
}

QVariantMap companyValues(int coyCode)
{
    return {{QStringLiteral("sCoyCode"), data::companyText(coyCode)}, {QStringLiteral("iCoyCode"), coyCode}};
}

AmountGst pairOf(const db::Query &q, const QString &amount, const QString &gst)
{
    return {roundCents(q.num(amount)), roundCents(q.num(gst))};
}

// The sums "A" (amount) and "G" (GST) of the one row `sql` reads, to the cent.
bool readAmountGst(const db::Database &db, const QString &sql, const QVariantMap &values, AmountGst &out,
                   db::Error *error)
{
    db::Query q(db, sql);
    if (!openQuery(q, values, error))
        return false;
    out = pairOf(q, QStringLiteral("A"), QStringLiteral("G"));
    return true;
}

// The sums "A" and "G" of the company's rows of a table dated up to a day that a condition
// picks (`rows`, over the table's fields), `amount` and `gst` of each: the months before that
// day's from the table's kept months (`months`, which keeps the same sums of the same rows by
// COYCODE and MONTH) and the rows of its month.
bool readUpTo(const db::Database &db, const QString &months, const QString &table, const QString &dateColumn,
              const QString &rows, const QString &amount, const QString &gst, QVariantMap values, const QDate &to,
              AmountGst &out, db::Error *error)
{
    const QString selects = data::keptWindowSql(months, table, dateColumn, rows, {{QStringLiteral("A"), amount, amount},
                                                {QStringLiteral("G"), gst, gst}}, DateWindow::upTo(to), QStringLiteral("dUpTo"), values);
    const QString sql = QStringLiteral("SELECT TOTAL(A) AS A, TOTAL(G) AS G FROM (%1) U").arg(selects);
    return readAmountGst(db, sql, values, out, error);
}

// The credit notes and the debit notes of the company's customers dated on or before a day: the
// months before that day's from the kept months (CUSTNOTEMONTH) and the notes of its month.
bool readCustomerNotes(const db::Database &db, QVariantMap values, const QDate &to, AmountGst &credits,
                       AmountGst &debits, db::Error *error)
{
    QList<data::KeptColumn> columns;
    QStringList totals;
    for (const db::KeptSum &s : data::customerNoteSums()) {
        columns.append({s.field, s.field, s.expression});
        totals << QStringLiteral("TOTAL(%1) AS %1").arg(s.field);
    }
    const QString rows = data::keptWindowSql(QStringLiteral("CUSTNOTEMONTH"), QStringLiteral("LQNOTES"), QStringLiteral("CRDR_DATE"),
                                             data::customerNoteCondition(), columns, DateWindow::upTo(to),
                                             QStringLiteral("dNotes"), values);
    db::Query q(db, QStringLiteral("SELECT %1 FROM (%2) U").arg(totals.join(QStringLiteral(", ")), rows));
    if (!openQuery(q, values, error))
        return false;
    credits = pairOf(q, QStringLiteral("CA"), QStringLiteral("CG"));
    debits = pairOf(q, QStringLiteral("DA"), QStringLiteral("DG"));
    return true;
}

// The company's GST rate, 0 when it has none.
double companyRate(const db::Database &db, int coyCode)
{
    db::Query q(db, QStringLiteral("SELECT GSTPERCENT FROM LQCNTRL WHERE COYCODE = :iCoyCode ORDER BY ROWID LIMIT 1"));
    q.bind(QStringLiteral("iCoyCode"), coyCode);
    return q.open() && !q.eof() ? q.num(QStringLiteral("GSTPERCENT")) : 0.0;
}

// The GST that lines of private expense accounts store beyond what they may claim (a writer
// that books the whole amount's GST on a line whose business amount is a share of it, or none),
// by account row and by the lines' own sense. A line counts its claim (money::businessGstClaim,
// as the GST return does): the part beyond it is part of the business's cost, not GST.
struct PrivateGstExcess {
    double moneyOut = 0.0;  // TRANTYPE "E"
    double moneyIn = 0.0;   // TRANTYPE "I"
    bool whollyPrivate = false;  // an account no statement lists
    bool profitAndLoss = false;  // INCLPL 1
    double forAccount() const { return moneyOut - moneyIn; }  // in the expense account's sense
};
using PrivateGstExcesses = QHash<qint64, PrivateGstExcess>;  // by the account's row

// The excesses of a run's windows (FiguresRun), by company and window; null outside a run.
struct RunExcesses {
    struct Key {
        int coyCode;
        QDate from, to;
        bool toIncluded;
        bool operator==(const Key &) const = default;
    };
    QList<std::pair<Key, PrivateGstExcesses>> read;
};
RunExcesses *g_run = nullptr;

// The excesses of every partly private expense account's lines of the window.
bool readAllPrivateGstExcesses(const db::Database &db, int coyCode, const DateWindow &window,
                               PrivateGstExcesses &out, db::Error *error)
{
    QVariantMap values = companyValues(coyCode);
    values.insert(QStringLiteral("fRate"), companyRate(db, coyCode));
    // Only a line storing more GST than its business share holds can claim less than it stores:
    // the claim is worked out for those alone. The accounts come first (CROSS JOIN keeps the
    // order), each account's lines of the window through its tag: with the statistics a book
    // gathers, the planner would otherwise walk every line of the window by the company's dates.
    const QString excess = QStringLiteral(
        "CASE WHEN ABS(IFNULL(L.GSTAMT, 0)) * (100 + :fRate) * 100 > ABS(IFNULL(L.AMOUNT, 0)) * (100 - A.ALLOCPER) * :fRate "
        "- 100 THEN IFNULL(L.GSTAMT, 0) - GSTCLAIM(L.GSTAMT, L.AMOUNT, 100 - A.ALLOCPER, :fRate) ELSE 0 END");
    db::Query q(db, QStringLiteral("SELECT A.ROWID AS RECNO, MAX(A.ALLOCPER) AS ALLOCPER, MAX(IFNULL(A.INCLPL, 0)) AS INCLPL, "
                                   "TOTAL(CASE WHEN L.TRANTYPE = 'E' THEN %1 END) AS XE, "
                                   "TOTAL(CASE WHEN L.TRANTYPE = 'I' THEN %1 END) AS XI FROM LQACCDET A CROSS JOIN LQACTTR L WHERE ")
                            .arg(excess)
                        + data::accountLinesSql(QStringLiteral("L"), QStringLiteral("A"))
                        + QStringLiteral(" AND A.COYCODE = :sCoyCode AND A.TYPECODE = 'EXP' "
                                         "AND COALESCE(A.ALLOCPER, 0) BETWEEN 1 AND 100")
                        + windowSql(window, QStringLiteral("L.TRANDATE"), values)
                        + kNotTransfer + QStringLiteral(" GROUP BY A.ROWID"));
    if (!openQuery(q, values, error))
        return false;
    out.clear();
    for (; !q.eof(); q.next()) {
        const PrivateGstExcess x{roundCents(q.num(QStringLiteral("XE"))), roundCents(q.num(QStringLiteral("XI"))),
                                 q.integer(QStringLiteral("ALLOCPER")) >= 100, q.integer(QStringLiteral("INCLPL")) == 1};
        if (money::cents(x.moneyOut) != 0 || money::cents(x.moneyIn) != 0)
            out.insert(q.integer(QStringLiteral("RECNO")), x);
    }
    return true;
}

// The excesses of the accounts of a use: read once per window in a run.
bool readPrivateGstExcesses(const db::Database &db, int coyCode, AccountUse use, const DateWindow &window,
                            PrivateGstExcesses &out, db::Error *error)
{
    const RunExcesses::Key key{coyCode, window.from, window.to, window.toIncluded};
    const PrivateGstExcesses *kept = nullptr;
    if (g_run)
        for (const auto &[k, excesses] : std::as_const(g_run->read))
            if (k == key)
                kept = &excesses;
    PrivateGstExcesses all;
    if (kept) {
        all = *kept;
    } else {
        if (!readAllPrivateGstExcesses(db, coyCode, window, all, error))
            return false;
        if (g_run)
            g_run->read.append({key, all});
    }
    out.clear();
    for (auto it = all.cbegin(); it != all.cend(); ++it)
        if (use == AccountUse::Either || it->profitAndLoss == (use == AccountUse::ProfitAndLoss))
            out.insert(it.key(), it.value());
    return true;
}

}  // namespace

void setReadKeptMonths(bool kept) { data::setReadKeptMonths(kept); }
void setReadKeptYears(bool kept) { g_readKeptYears = kept; }

FiguresRun::FiguresRun()
{
    if (g_run)
        return;
    g_run = new RunExcesses;
    m_own = true;
}

FiguresRun::~FiguresRun()
{
    if (!m_own)
        return;
    delete g_run;
    g_run = nullptr;
}

std::optional<ReportCompany> readReportCompany(const db::Database &db, int coyCode, db::Error *error)
{
    db::Query q(db, QStringLiteral("SELECT BUSNAME, GSTENABLED, GSTPERCENT FROM LQCNTRL WHERE COYCODE = :iCoyCode "
                                   "ORDER BY ROWID LIMIT 1"));
    if (!openQuery(q, {{QStringLiteral("iCoyCode"), coyCode}}, error))
        return std::nullopt;
    ReportCompany c;
    c.coyCode = coyCode;
    if (q.eof())
        return c;
    c.found = true;
    c.busName = q.str(QStringLiteral("BUSNAME"));
    c.gstApplies = q.integer(QStringLiteral("GSTENABLED")) == 1;
    c.gstRate = q.num(QStringLiteral("GSTPERCENT"));
    return c;
}

AmountRule AmountRule::summed() { return {Base::Business, true, Counted::AllLines, Shown::BusinessNotZero}; }

AmountRule AmountRule::lineByLine()
{
    return {Base::Business, true, Counted::WithBusiness, Shown::AnyAmountNotZero};
}

AmountRule AmountRule::statementLines(bool businessShare, bool lessGst)
{
    return {businessShare ? Base::Business : Base::Whole, lessGst, Counted::WithAmount, Shown::AnyAmountNotZero};
}

std::optional<QList<AccountAmount>> accountAmounts(const db::Database &db, int coyCode,
                                                   const AccountSelection &selection, const AmountRule &rule,
                                                   const DateWindow &window, db::Error *error)
{
    QVariantMap values = companyValues(coyCode);
    const QString accounts = selectionSql(selection, QStringLiteral("A"), values);
    const QString codes = selectionSql(selection, QStringLiteral("C"), values);
    const QString columns = QStringLiteral("TOTAL(%1 * L.BUSAMT) AS S, TOTAL(%2) AS V, TOTAL(L.ALINES) AS N")
                                .arg(senseSql(selection.type), valueSql(rule, selection.type));
    db::Query q(db, QStringLiteral("SELECT A.ROWID AS RECNO, A.ACCTCODE, A.LINKCODE, A.DESCR, TOTAL(G.S) AS S, "
                                   "TOTAL(G.V) AS V, MAX(IFNULL(G.N, 0)) AS N FROM LQACCDET A LEFT JOIN ")
                        + groupedLinesSql(columns, codes, window, values) + QStringLiteral(" WHERE ") + accounts
                        + QStringLiteral(" GROUP BY A.ROWID ORDER BY A.ACCTCODE, A.ROWID"));
    if (!openQuery(q, values, error))
        return std::nullopt;
    // The business amounts less GST of partly private expenses count the GST they may claim.
    PrivateGstExcesses excesses;
    const bool lessClaim = rule.base == AmountRule::Base::Business && rule.lessGst && selection.type == AccountType::Expense;
    if (lessClaim && !readPrivateGstExcesses(db, coyCode, selection.use, window, excesses, error))
        return std::nullopt;
    QList<AccountAmount> out;
    for (; !q.eof(); q.next()) {
        AccountAmount a;
        a.acctCode = q.str(QStringLiteral("ACCTCODE"));
        a.linkCode = q.str(QStringLiteral("LINKCODE"));
        a.descr = q.str(QStringLiteral("DESCR"));
        a.amount = roundCents(q.num(QStringLiteral("V")) + excesses.value(q.integer(QStringLiteral("RECNO"))).forAccount());
        a.shown = rule.shown == AmountRule::Shown::BusinessNotZero ? money::cents(q.num(QStringLiteral("S"))) != 0
                                                                   : q.num(QStringLiteral("N")) > 0.5;
        out << a;
    }
    return out;
}

double BusinessSums::net() const { return roundCents(business - gst); }

namespace {

// The business amounts and GST of the lines of the selected accounts, by account type and by the
// lines' own sense: money in ("I"), money out ("E") and lines of neither.
struct SensedSums {
    BusinessSums in, out, neither;
    BusinessSums signedFor(bool income) const  // in the sense of an account of the type
    {
        const double sign = income ? 1.0 : -1.0;
        return {roundCents(sign * (in.business - out.business) + neither.business),
                roundCents(sign * (in.gst - out.gst) + neither.gst)};
    }
};
struct SensedSetSums {
    SensedSums income, expense;
};

std::optional<SensedSetSums> sensedSetSums(const db::Database &db, int coyCode, const AccountSetSelection &selection,
                                           const DateWindow &window, bool withPrivate, db::Error *error)
{
    QVariantMap values = companyValues(coyCode);
    const auto leftOut = [&](const QString &a, const QString &type, const QStringList &codes, const QString &prefix) {
        QString sql;
        int n = 0;
        for (const QString &code : codes) {
            if (code.trimmed().isEmpty())
                continue;
            const QString name = QStringLiteral("s%1Out%2").arg(prefix).arg(n++);
            sql += QStringLiteral(" AND NOT (%1.TYPECODE = '%2' AND %1.ACCTCODE = :%3)").arg(a, type, name);
            values.insert(name, code.trimmed());
        }
        return sql;
    };
    const auto accounts = [&](const QString &a) {
        return QStringLiteral("%1.COYCODE = :sCoyCode AND %1.TYPECODE IN ('INC', 'EXP')").arg(a) + useSql(selection.use, a)
               + privateSql(withPrivate, a) + leftOut(a, QStringLiteral("INC"), selection.incomeLeftOut, QStringLiteral("Inc"))
               + leftOut(a, QStringLiteral("EXP"), selection.expenseLeftOut, QStringLiteral("Exp"));
    };
    // Every line, or the cash lines' columns.
    const QString lines = selection.cashLinesOnly ? QStringLiteral("C") : QString();
    const QString columns =
        QStringLiteral("TOTAL(CASE WHEN L.TRANTYPE = 'I' THEN L.%1BUSAMT END) AS BI, TOTAL(CASE WHEN L.TRANTYPE = 'I' THEN L.%1GSTAMT END) AS TI, "
                       "TOTAL(CASE WHEN L.TRANTYPE = 'E' THEN L.%1BUSAMT END) AS BE, TOTAL(CASE WHEN L.TRANTYPE = 'E' THEN L.%1GSTAMT END) AS TE, "
                       "TOTAL(CASE WHEN L.TRANTYPE NOT IN ('I', 'E') THEN L.%1BUSAMT END) AS BX, "
                       "TOTAL(CASE WHEN L.TRANTYPE NOT IN ('I', 'E') THEN L.%1GSTAMT END) AS TX")
            .arg(lines);
    db::Query q(db, QStringLiteral("SELECT A.TYPECODE AS TYPECODE, TOTAL(G.BI) AS BI, TOTAL(G.TI) AS TI, "
                                   "TOTAL(G.BE) AS BE, TOTAL(G.TE) AS TE, TOTAL(G.BX) AS BX, TOTAL(G.TX) AS TX "
                                   "FROM LQACCDET A JOIN ")
                        + groupedLinesSql(columns, accounts(QStringLiteral("C")), window, values) + QStringLiteral(" WHERE ")
                        + accounts(QStringLiteral("A")) + QStringLiteral(" GROUP BY A.TYPECODE"));
    if (!openQuery(q, values, error))
        return std::nullopt;
    SensedSetSums sums;
    for (; !q.eof(); q.next()) {
        SensedSums &s = q.str(QStringLiteral("TYPECODE")) == QLatin1String("INC") ? sums.income : sums.expense;
        s.in = {roundCents(q.num(QStringLiteral("BI"))), roundCents(q.num(QStringLiteral("TI")))};
        s.out = {roundCents(q.num(QStringLiteral("BE"))), roundCents(q.num(QStringLiteral("TE")))};
        s.neither = {roundCents(q.num(QStringLiteral("BX"))), roundCents(q.num(QStringLiteral("TX")))};
    }
    return sums;
}

}  // namespace

std::optional<AccountSetSums> accountSetSums(const db::Database &db, int coyCode, const AccountSetSelection &selection,
                                             const DateWindow &window, db::Error *error)
{
    const auto sensed = sensedSetSums(db, coyCode, selection, window, false, error);
    if (!sensed)
        return std::nullopt;
    AccountSetSums sums{sensed->income.signedFor(true), sensed->expense.signedFor(false)};
    // The partly private expenses count the GST they may claim (a partly private account is
    // never a capital account left out).
    PrivateGstExcesses excesses;
    if (!selection.cashLinesOnly && !readPrivateGstExcesses(db, coyCode, selection.use, window, excesses, error))
        return std::nullopt;
    for (const PrivateGstExcess &x : std::as_const(excesses))
        if (!x.whollyPrivate)
            sums.expense.gst = roundCents(sums.expense.gst - x.forAccount());
    return sums;
}

std::optional<BusinessSums> codeSums(const db::Database &db, int coyCode, const QString &acctCode,
                                     const DateWindow &window, db::Error *error)
{
    if (acctCode.trimmed().isEmpty())
        return BusinessSums{};
    QVariantMap values = companyValues(coyCode);
    values.insert(QStringLiteral("sAcctCode"), acctCode.trimmed());
    // The lines count in the sense of the code's account (the company's first with the code).
    const QString type = QStringLiteral("(SELECT C.TYPECODE FROM LQACCDET C WHERE C.COYCODE = :sCoyCode "
                                        "AND C.ACCTCODE = :sAcctCode ORDER BY C.ROWID LIMIT 1)");
    const QString sense = data::lineSenseSql(QStringLiteral("L.TRANTYPE"), type);
    db::Query q(db, QStringLiteral("SELECT TOTAL(%1 * L.BUSAMT) AS B, TOTAL(%1 * L.GSTAMT) AS T FROM %2 L")
                        .arg(sense, ledgerSql(window, QStringLiteral("%1 = :sAcctCode"), QStringLiteral("dCode"), values)));
    if (!openQuery(q, values, error))
        return std::nullopt;
    return BusinessSums{roundCents(q.num(QStringLiteral("B"))), roundCents(q.num(QStringLiteral("T")))};
}

double CashBalance::total() const { return roundCents(prior + period); }

namespace {

// The cash balance's part of a window's cash lines alone: the kept months' cash columns and
// the cash lines of the part-months.
std::optional<double> cashLinesMoney(const db::Database &db, int coyCode, const DateWindow &window, db::Error *error)
{
    QVariantMap values = companyValues(coyCode);
    db::Query q(db, QStringLiteral("SELECT TOTAL(CASE WHEN IFNULL(A.ALLOCPER, 0) <> 100 THEN G.CI - G.CE + "
                                   "CASE WHEN A.TYPECODE = 'INC' THEN G.CX ELSE -G.CX END END) AS C FROM LQACCDET A JOIN "
                                   "(SELECT L.COYCODE AS COYCODE, L.ACCTCODE AS ACCTCODE, L.LINKCODE AS LINKCODE, "
                                   "TOTAL(CASE WHEN L.TRANTYPE = 'I' THEN L.CBUSAMT END) AS CI, "
                                   "TOTAL(CASE WHEN L.TRANTYPE = 'E' THEN L.CBUSAMT END) AS CE, "
                                   "TOTAL(CASE WHEN L.TRANTYPE NOT IN ('I', 'E') THEN L.CBUSAMT END) AS CX FROM ")
                        + ledgerSql(window, {}, QStringLiteral("dCash"), values)
                        + QStringLiteral(" L GROUP BY L.COYCODE, L.ACCTCODE, L.LINKCODE) G ON ")
                        + data::accountLinesSql(QStringLiteral("G"), QStringLiteral("A"))
                        + QStringLiteral(" WHERE A.COYCODE = :sCoyCode AND A.TYPECODE IN ('INC', 'EXP')"));
    if (!openQuery(q, values, error))
        return std::nullopt;
    return roundCents(q.num(QStringLiteral("C")));
}

}  // namespace

std::optional<MoneyMoves> moneyMoves(const db::Database &db, int coyCode, const DateWindow &window, db::Error *error)
{
    QVariantMap values = companyValues(coyCode);
    // One pass over the window's lines of every account: the business amounts of the cash lines
    // (money in less money out; a line of neither sense as its account's type moves) and the
    // private shares of the others (money out draws, money in brings in).
    // The private share of the other lines: that of every line less that of the cash lines.
    const QString privateShare = QStringLiteral("(L.AMOUNT - L.BUSAMT - L.CAMOUNT + L.CBUSAMT)");
    const QString columns =
        QStringLiteral("TOTAL(CASE WHEN L.TRANTYPE = 'I' THEN L.CBUSAMT END) AS CI, "
                       "TOTAL(CASE WHEN L.TRANTYPE = 'E' THEN L.CBUSAMT END) AS CE, "
                       "TOTAL(CASE WHEN L.TRANTYPE NOT IN ('I', 'E') THEN L.CBUSAMT END) AS CX, "
                       "TOTAL(CASE WHEN L.TRANTYPE = 'E' THEN %1 END) AS PE, "
                       "TOTAL(CASE WHEN L.TRANTYPE = 'I' THEN %1 END) AS PI, "
                       "TOTAL(CASE WHEN L.TRANTYPE NOT IN ('I', 'E') THEN %1 END) AS PX")
            .arg(privateShare);
    const QString accounts = QStringLiteral("%1.COYCODE = :sCoyCode AND %1.TYPECODE IN ('INC', 'EXP')");
    // A wholly private account's cash lines carry no business amount the books keep.
    db::Query q(db, QStringLiteral("SELECT TOTAL(CASE WHEN IFNULL(A.ALLOCPER, 0) <> 100 THEN G.CI - G.CE + "
                                   "CASE WHEN A.TYPECODE = 'INC' THEN G.CX ELSE -G.CX END END) AS C, "
                                   "TOTAL(G.PE - G.PI + CASE WHEN A.TYPECODE = 'INC' THEN -G.PX ELSE G.PX END) AS P "
                                   "FROM LQACCDET A JOIN ")
                        + groupedLinesSql(columns, accounts.arg(QStringLiteral("C")), window, values)
                        + QStringLiteral(" WHERE ") + accounts.arg(QStringLiteral("A")));
    if (!openQuery(q, values, error))
        return std::nullopt;
    return MoneyMoves{roundCents(q.num(QStringLiteral("C"))), roundCents(q.num(QStringLiteral("P")))};
}

std::optional<double> cashBefore(const db::Database &db, int coyCode, const QDate &day, db::Error *error)
{
    return cashLinesMoney(db, coyCode, DateWindow::before(day), error);
}

std::optional<CashBalance> cashBalance(const db::Database &db, int coyCode, const QDate &from, const QDate &to,
                                       db::Error *error)
{
    const auto prior = cashBefore(db, coyCode, from, error);
    if (!prior)
        return std::nullopt;
    const auto period = moneyMoves(db, coyCode, DateWindow::period(from, to), error);
    if (!period)
        return std::nullopt;
    return CashBalance{*prior, period->cash};
}

std::optional<double> drawings(const db::Database &db, int coyCode, const DateWindow &window, db::Error *error)
{
    const auto moves = moneyMoves(db, coyCode, window, error);
    if (!moves)
        return std::nullopt;
    return moves->drawings;
}

std::optional<QList<BankBalance>> bankBalances(const db::Database &db, int coyCode, const QDate &from,
                                               const QDate &to, BankBalanceRule rule, db::Error *error)
{
    // Each account's transactions before the period and in it: the kept months each window
    // holds whole (BANKMONTH) and the transactions of its part-months, each read by the
    // account and the dates (the company's accounts named, so that the read follows the
    // window rather than walking every transaction of the company).
    QVariantMap values = companyValues(coyCode);
    const QString accounts = QStringLiteral(" AND %1.BANKACCT IN (SELECT A.ACCTNO FROM LQBNKACT A WHERE A.COYCODE = :sCoyCode)");
    QStringList selects;
    const QList<std::pair<QString, DateWindow>> windows{{QStringLiteral("PRIOR"), DateWindow::before(from)},
                                                        {QStringLiteral("PERIOD"), DateWindow::period(from, to)}};
    for (const auto &[column, window] : windows) {
        const WindowParts parts = splitWindow(window);
        const QString name = QStringLiteral("d") + column;
        // The columns by place: PRIOR, PERIOD.
        const QString amounts = column == QLatin1String("PRIOR") ? QStringLiteral("%1.AMOUNT AS PRIOR, 0 AS PERIOD")
                                                                 : QStringLiteral("0 AS PRIOR, %1.AMOUNT AS PERIOD");
        if (parts.kept)
            selects << QStringLiteral("SELECT K.BANKACCT AS BANKACCT, %1 FROM BANKMONTH K WHERE K.COYCODE = :iCoyCode")
                               .arg(amounts.arg(QStringLiteral("K")))
                           + accounts.arg(QStringLiteral("K")) + keptMonthsSql(parts, QStringLiteral("K.MONTH"), name, values);
        for (int i = 0; i < parts.rows.size(); ++i)
            selects << QStringLiteral("SELECT T.BANKACCT AS BANKACCT, %1 FROM LQBNKTR T WHERE T.COYCODE = :iCoyCode")
                               .arg(amounts.arg(QStringLiteral("T"))) + accounts.arg(QStringLiteral("T"))
                           + namedWindowSql(parts.rows[i], QStringLiteral("T.TRANDATE"), name + QString::number(i), values);
    }
    db::Query q(db, QStringLiteral(
                        "SELECT B.ROWID AS RECNO, B.ACCTNO AS ACCTNO, B.\"DESC\" AS DESCR, B.STARTDATE AS STARTDATE, "
                        "B.OPENBAL AS OPENBAL, TOTAL(S.PRIOR) AS PRIOR, TOTAL(S.PERIOD) AS PERIOD "
                        "FROM LQBNKACT B LEFT JOIN (SELECT X.BANKACCT AS BANKACCT, TOTAL(X.PRIOR) AS PRIOR, "
                        "TOTAL(X.PERIOD) AS PERIOD FROM (%1) X GROUP BY X.BANKACCT) S ON S.BANKACCT = B.ACCTNO "
                        "WHERE B.COYCODE = :sCoyCode GROUP BY B.ROWID ORDER BY B.ROWID")
                        .arg(selects.join(QStringLiteral(" UNION ALL "))));
    if (!openQuery(q, values, error))
        return std::nullopt;
    QList<BankBalance> out;
    for (; !q.eof(); q.next()) {
        BankBalance b;
        b.acctNo = q.str(QStringLiteral("ACCTNO"));
        b.desc = q.str(QStringLiteral("DESCR"));
        b.startDate = q.date(QStringLiteral("STARTDATE"));
        b.openBal = roundCents(q.num(QStringLiteral("OPENBAL")));
        b.prior = roundCents(q.num(QStringLiteral("PRIOR")));
        b.period = roundCents(q.num(QStringLiteral("PERIOD")));
        b.startsAfterFrom = b.startDate.isValid() && b.startDate > from;
        if (rule == BankBalanceRule::AsAt) {
            b.balance = roundCents(b.openBal + q.num(QStringLiteral("PRIOR")) + q.num(QStringLiteral("PERIOD")));
        } else {
            const double prior = b.startsAfterFrom ? 0.0 : b.prior;
            const double opening = b.startDate == from ? 0.0 : b.openBal;
            b.balance = roundCents(prior + opening + b.period);
        }
        out << b;
    }
    return out;
}

double BankBalance::beforePeriod() const { return roundCents(balance - period); }

double OpeningPosition::total() const { return roundCents(banks + cash - balanceSheetIncome); }

std::optional<OpeningPosition> openingPosition(const db::Database &db, int coyCode, const QDate &from,
                                               const QString &assetSalesCode, BankBalanceRule rule, db::Error *error)
{
    OpeningPosition o;
    const auto banks = bankBalances(db, coyCode, from, from, rule, error);
    if (!banks)
        return std::nullopt;
    for (const BankBalance &b : *banks)
        o.banks += b.beforePeriod();
    o.banks = roundCents(o.banks);
    const auto cash = cashBefore(db, coyCode, from, error);
    if (!cash)
        return std::nullopt;
    o.cash = *cash;
    const auto income = balanceSheetIncomeBefore(db, coyCode, from, assetSalesCode, error);
    if (!income)
        return std::nullopt;
    o.balanceSheetIncome = *income;
    return o;
}

std::optional<double> balanceSheetIncomeBefore(const db::Database &db, int coyCode, const QDate &day,
                                               const QString &assetSalesCode, db::Error *error)
{
    AccountSelection bsIncome;
    bsIncome.type = AccountType::Income;
    bsIncome.use = AccountUse::BalanceSheet;
    bsIncome.leftOut = {assetSalesCode};
    const auto accounts = accountAmounts(db, coyCode, bsIncome, AmountRule::summed(), DateWindow::before(day), error);
    if (!accounts)
        return std::nullopt;
    double total = 0.0;
    for (const AccountAmount &a : *accounts)
        total += a.amount;
    return roundCents(total);
}

double AmountGst::net() const { return roundCents(amount - gst); }

double Receivables::owing() const
{
    return roundCents(invoices.amount - customerCredits.amount + customerDebits.amount - receipts.amount
                      - customerRefunds.amount);
}

double Receivables::owingNet() const
{
    return roundCents(invoices.net() - customerCredits.net() + customerDebits.net() - receipts.net()
                      - customerRefunds.net());
}

double Receivables::owingGst() const
{
    return roundCents(invoices.gst - customerCredits.gst + customerDebits.gst - receipts.gst - customerRefunds.gst);
}

AmountGst Receivables::badDebts() const
{
    return {roundCents(writeOffs.amount - recovered.amount), roundCents(writeOffs.gst - recovered.gst)};
}

double Receivables::outstanding() const { return roundCents(owing() - badDebts().amount); }

double Receivables::outstandingGst() const { return roundCents(owingGst() - badDebts().gst); }

std::optional<Receivables> receivables(const db::Database &db, int coyCode, const QDate &to, db::Error *error)
{
    QVariantMap values = companyValues(coyCode);
    values.insert(QStringLiteral("dTo"), to);
    values.insert(QStringLiteral("fRate"), companyRate(db, coyCode));
    Receivables r;
    // The debtor rows of the invoices dated by then. A debtor row is dated the day it was written,
    // its invoice the day the GST return and the customer go by: the rows written by then, with
    // those written later for an invoice dated by then, less those written by then for a later
    // invoice (a debtor row without its invoice goes by its own date). The corrections read only
    // what lies after the day, which for a statement of the current year is nothing: the rows
    // after it lead (CROSS JOIN keeps the order), each finding its other side by its key, and
    // the other side's date ("+") steers nothing.
    AmountGst written, writtenLater, laterInvoices;
    if (!readUpTo(db, QStringLiteral("DEBTORMONTH"), QStringLiteral("DEBTORS"), QStringLiteral("ENTRYDATE"), QStringLiteral("1 = 1"),
                  QStringLiteral("AMOUNT"), QStringLiteral("GSTAMOUNT"), values, to, written, error)
        || !readAmountGst(db, QStringLiteral("SELECT TOTAL(D.AMOUNT) AS A, TOTAL(D.GSTAMOUNT) AS G FROM DEBTORS D "
                                             "CROSS JOIN LQINVOICE I WHERE I.INVCLICOY = D.INVCLILNK AND D.COYCODE = :sCoyCode "
                                             "AND D.ENTRYDATE > :dTo AND +I.INVDATE <= :dTo"),
                          values, writtenLater, error)
        || !readAmountGst(db, QStringLiteral("SELECT TOTAL(D.AMOUNT) AS A, TOTAL(D.GSTAMOUNT) AS G FROM LQINVOICE I "
                                             "CROSS JOIN DEBTORS D WHERE D.INVCLILNK = I.INVCLICOY AND I.COYCODE = :sCoyCode "
                                             "AND I.INVDATE > :dTo AND +D.ENTRYDATE <= :dTo"),
                          values, laterInvoices, error))
        return std::nullopt;
    r.invoices = {roundCents(written.amount + writtenLater.amount - laterInvoices.amount),
                  roundCents(written.gst + writtenLater.gst - laterInvoices.gst)};
    if (!readCustomerNotes(db, values, to, r.customerCredits, r.customerDebits, error)
        // The receipts journal also holds the refunds of suppliers (SUPPCOY names the supplier):
        // money back from a supplier pays no customer's invoice.
        || !readUpTo(db, QStringLiteral("RECEIPTMONTH"), QStringLiteral("TRANJOU"), QStringLiteral("PAY_DATE"),
                     QStringLiteral("IFNULL(SUPPCOY, '') = ''"), QStringLiteral("AMOUNT"), QStringLiteral("GSTAMT"), values, to,
                     r.receipts, error)
        || !readUpTo(db, QStringLiteral("REFUNDMONTH"), QStringLiteral("LQCHHDR"), QStringLiteral("CHQDATE"),
                     QStringLiteral("IFNULL(CLICODE, '') <> ''"), QStringLiteral("BUSAMT"), QStringLiteral("GSTAMT"), values, to,
                     r.customerRefunds, error)
        // Write-offs and recoveries with the GST the return gives them.
        || !readAmountGst(db, QStringLiteral("SELECT TOTAL(W.AMOUNT) AS A, TOTAL(%1) AS G FROM WRITEOFF W "
                                             "WHERE W.COYCODE = :sCoyCode AND W.ENT_DATE <= :dTo "
                                             "AND IFNULL(W.INVOICENO, '') <> ''")
                                  .arg(gst::writeOffGstSql(QStringLiteral("W"))),
                          values, r.writeOffs, error)
        // The receipts that can recover a bad debt are found from the write-offs, which are few.
        || !readAmountGst(db, QStringLiteral("SELECT TOTAL(%1) AS A, TOTAL(%2) AS G FROM TRANJOU T "
                                             "WHERE T.PAY_DATE <= :dTo AND T.rowid IN (SELECT P.rowid FROM WRITEOFF W "
                                             "JOIN TRANJOU P ON P.COYCODE = W.COYCODE AND P.INVOICENO = W.INVOICENO "
                                             "AND P.CLICODE = W.CLICODE AND +P.PAY_DATE >= W.ENT_DATE "
                                             "WHERE W.COYCODE = :sCoyCode AND W.ENT_DATE <= :dTo "
                                             "AND COALESCE(P.SUPPCOY, '') = '')")
                                  .arg(gst::recoveredAmountSql(QStringLiteral("T")),
                                       gst::recoveredGstSql(QStringLiteral("T"))),
                          values, r.recovered, error))
        return std::nullopt;
    return r;
}

double Payables::net() const { return roundCents(business - gst); }

double Payables::privateShare() const { return roundCents(owing - business); }

std::optional<Payables> payables(const db::Database &db, int coyCode, const QDate &to, db::Error *error)
{
    QVariantMap values = companyValues(coyCode);
    values.insert(QStringLiteral("dTo"), to);
    // Each charge's due amount as at the day (the payment window's, with the payment lines made
    // after the day given back), then its shares, charge by charge as SHAREOF has them.
    //
    // Only two kinds of charge can owe anything at the day: those owing now, which the tag of
    // charges still owing holds (its condition stated as it stands, so that the planner takes
    // it), and those that a payment line after the day pays, found from the tag of the company's
    // payment lines that pay a charge (each charge once) and taken only when the first tag has
    // not counted them.
    // A charge of neither kind owes its due amount now, which rounds to nothing. So the cost
    // follows the charges still owing and the payments since, not every charge ever entered.
    const db::TableDef &charges = db.schema().table(QStringLiteral("CREDITORS"));
    const QString owing = charges.conditionOn(QStringLiteral("COYOWING"), QStringLiteral("C"));
    const QString paysCharge =
        db.schema().table(QStringLiteral("LQCHQDET")).conditionOn(QStringLiteral("COYCHGPAY"), QStringLiteral("L"));
    const QString dueNow = db::renameFields(data::chargeDueSql(), charges,
                                            [](const QString &field) { return QStringLiteral("C.") + field; });
    const auto chargesWhere = [&](const QString &where) {
        return QStringLiteral("SELECT C.AMOUNT AS AMOUNT, C.BUSAMT AS BUSAMT, C.GSTAMOUNT AS GSTAMOUNT, "
                              "C.HASGST AS HASGST, ROUND(C.AMOUNT, 2) AS WHOLE, ROUND(C.BUSAMT, 2) AS BUS, "
                              "ROUND(C.GSTAMOUNT, 2) AS GST, ROUND(%1 + (SELECT TOTAL(P.TOT_AMT) FROM LQCHQDET P "
                              "WHERE P.INVSUPCOY = C.INVSUPCOY AND P.CHQDATE > :dTo), 2) AS DUE FROM CREDITORS C WHERE %2")
            .arg(dueNow, where);
    };
    // Worked out once for each charge (MATERIALIZED: a subquery merged into the sums would look
    // the payment lines up again for every use of the due amount). A share that is exact by
    // itself is taken as it stands and only the rest goes through the function: nothing of a
    // charge settled by the day or of no amount, the whole business share or claim of a charge
    // still wholly due, the due amount itself of a charge wholly for the business (SHAREOF(x, t,
    // t) is x). The payment lines after the day lead (CROSS JOIN keeps the order), each finding
    // its charge by its key, and the charge's company and date ("+") steer nothing.
    db::Query q(db, QStringLiteral(
                        "WITH O AS MATERIALIZED (%2 UNION ALL %3) "
                        "SELECT TOTAL(O.DUE) AS P, "
                        "TOTAL(CASE WHEN O.DUE = 0 OR O.WHOLE = 0 THEN 0 WHEN O.DUE = O.WHOLE THEN O.BUS "
                        "WHEN O.BUS = O.WHOLE THEN O.DUE ELSE SHAREOF(O.DUE, O.AMOUNT, O.BUSAMT) END) AS B, "
                        "TOTAL(CASE WHEN O.DUE = 0 OR O.WHOLE = 0 OR IFNULL(O.HASGST, 0) <> 1 THEN 0 "
                        "WHEN O.BUS = O.WHOLE THEN (CASE WHEN O.DUE = O.WHOLE THEN O.GST "
                        "ELSE SHAREOF(O.DUE, O.AMOUNT, O.GSTAMOUNT) END) "
                        "WHEN O.DUE = O.WHOLE THEN %1 ELSE SHAREOF(O.DUE, O.AMOUNT, %1) END) AS G FROM O")
                        .arg(gst::privateChargeClaimSql(QStringLiteral("O")),
                             chargesWhere(QStringLiteral("C.COYCODE = :sCoyCode AND C.ENTRYDATE <= :dTo AND %1").arg(owing)),
                             chargesWhere(QStringLiteral("C.rowid IN (SELECT S.rowid FROM LQCHQDET L CROSS JOIN CREDITORS S "
                                                         "WHERE S.INVSUPCOY = L.INVSUPCOY AND L.COYCODE = :iCoyCode "
                                                         "AND L.CHQDATE > :dTo AND %2) "
                                                         "AND +C.COYCODE = :sCoyCode AND +C.ENTRYDATE <= :dTo AND NOT (%1)")
                                              .arg(owing, paysCharge))));
    if (!openQuery(q, values, error))
        return std::nullopt;
    return Payables{roundCents(q.num(QStringLiteral("P"))), roundCents(q.num(QStringLiteral("B"))),
                    roundCents(q.num(QStringLiteral("G")))};
}

std::optional<PeriodGst> periodGst(const db::Database &db, int coyCode, const QDate &from, const QDate &to,
                                   db::Error *error)
{
    QVariantMap values = companyValues(coyCode);
    db::Query q(db, QStringLiteral("SELECT TOTAL(CASE WHEN L.TRANTYPE = 'E' THEN L.GSTAMT END) AS E, "
                                   "TOTAL(CASE WHEN L.TRANTYPE = 'I' THEN L.GSTAMT END) AS I FROM %1 L")
                        .arg(ledgerSql(DateWindow::period(from, to), {}, QStringLiteral("dGst"), values)));
    if (!openQuery(q, values, error))
        return std::nullopt;
    PeriodGst gst{roundCents(q.num(QStringLiteral("E"))), roundCents(q.num(QStringLiteral("I")))};
    // What partly private expense lines store beyond their claim is no GST.
    PrivateGstExcesses excesses;
    if (!readPrivateGstExcesses(db, coyCode, AccountUse::Either, DateWindow::period(from, to), excesses, error))
        return std::nullopt;
    for (const PrivateGstExcess &x : std::as_const(excesses)) {
        gst.expense = roundCents(gst.expense - x.moneyOut);
        gst.income = roundCents(gst.income - x.moneyIn);
    }
    return gst;
}

}  // namespace reports
