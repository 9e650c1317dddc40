#include "FinancialFigures.h"

#include "data/CompanyKeys.h"
#include "data/LedgerLines.h"

#include "platform/db/Query.h"
#include "platform/money/Money.h"

#include <QVariantMap>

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

// The conditions on the dates of lines (`column` of the table named in it), with their values.
QString windowSql(const DateWindow &window, const QString &column, QVariantMap &values)
{
    QString sql;
    if (window.from.isValid()) {
        sql += QStringLiteral(" AND %1 >= :dWindowFrom").arg(column);
        values.insert(QStringLiteral("dWindowFrom"), window.from);
    }
    sql += QStringLiteral(" AND %1 %2 :dWindowTo").arg(column, window.toIncluded ? QStringLiteral("<=") : QStringLiteral("<"));
    values.insert(QStringLiteral("dWindowTo"), window.to);
    return sql;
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

// The company's lines of the account codes a condition on LQACCDET (named "C") selects, in the
// window, summed by account code and link code as `columns`; joined to the accounts the same
// condition selects (named "A") by the account-lines rule.
QString groupedLinesSql(const QString &columns, const QString &codes, const QString &lineCondition)
{
    return QStringLiteral("(SELECT L.COYCODE AS COYCODE, L.ACCTCODE AS ACCTCODE, L.LINKCODE AS LINKCODE, %1 "
                          "FROM LQACTTR L WHERE L.COYCODE = :sCoyCode "
                          "AND L.ACCTCODE IN (SELECT C.ACCTCODE FROM LQACCDET C WHERE %2)%3 "
                          "GROUP BY L.ACCTCODE, L.LINKCODE) G ON ")
        .arg(columns, codes, lineCondition)
        + data::accountLinesSql(QStringLiteral("G"), QStringLiteral("A"));
}

QString valueSql(const AmountRule &rule)
{
    QString value = rule.base == AmountRule::Base::Business ? QStringLiteral("IFNULL(L.BUSAMT, 0)")
                                                            : QStringLiteral("IFNULL(L.AMOUNT, 0)");
    if (rule.lessGst)
        value += QStringLiteral(" - IFNULL(L.GSTAMT, 0)");
    switch (rule.counted) {
    case AmountRule::Counted::AllLines:
        return value;
    case AmountRule::Counted::WithBusiness:
        return QStringLiteral("CASE WHEN ROUND(IFNULL(L.BUSAMT, 0), 2) <> 0 THEN %1 ELSE 0 END").arg(value);
    case AmountRule::Counted::WithAmount:
        return QStringLiteral("CASE WHEN ROUND(IFNULL(L.AMOUNT, 0), 2) <> 0 THEN %1 ELSE 0 END").arg(value);
    }
    return value;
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

// The credit notes and the debit notes dated on or before dTo of one side of the books: a note
// is a customer's or a supplier's when it names one in `partyField` (CLICODE or SUPPCODE); an
// empty code is stored as empty text.
bool readNotes(const db::Database &db, const QString &partyField, const QVariantMap &values, AmountGst &credits,
               AmountGst &debits, db::Error *error)
{
    db::Query q(db, QStringLiteral("SELECT "
                                   "TOTAL(CASE WHEN CRDR = 'CR' THEN CRDRAMOUNT END) AS CA, "
                                   "TOTAL(CASE WHEN CRDR = 'CR' THEN GSTAMT END) AS CG, "
                                   "TOTAL(CASE WHEN CRDR = 'DR' THEN CRDRAMOUNT END) AS DA, "
                                   "TOTAL(CASE WHEN CRDR = 'DR' THEN GSTAMT END) AS DG "
                                   "FROM LQNOTES WHERE COYCODE = :sCoyCode AND CRDR_DATE <= :dTo "
                                   "AND IFNULL(%1, '') <> ''")
                        .arg(partyField));
    if (!openQuery(q, values, error))
        return false;
    credits = pairOf(q, QStringLiteral("CA"), QStringLiteral("CG"));
    debits = pairOf(q, QStringLiteral("DA"), QStringLiteral("DG"));
    return true;
}

}  // namespace

double ReportCompany::gstContentOf(double amount) const { return money::gstContent(amount, gstRate); }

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
    const QString columns = QStringLiteral("TOTAL(IFNULL(L.BUSAMT, 0)) AS S, TOTAL(%1) AS V, "
                                           "MAX(CASE WHEN ROUND(IFNULL(L.AMOUNT, 0), 2) <> 0 THEN 1 ELSE 0 END) AS N")
                                .arg(valueSql(rule));
    db::Query q(db, QStringLiteral("SELECT A.ROWID AS RECNO, A.ACCTCODE, A.LINKCODE, A.DESCR, TOTAL(G.S) AS S, "
                                   "TOTAL(G.V) AS V, MAX(IFNULL(G.N, 0)) AS N FROM LQACCDET A LEFT JOIN ")
                        + groupedLinesSql(columns, codes, windowSql(window, QStringLiteral("L.TRANDATE"), values))
                        + QStringLiteral(" WHERE ") + accounts
                        + QStringLiteral(" GROUP BY A.ROWID ORDER BY A.ACCTCODE, A.ROWID"));
    if (!openQuery(q, values, error))
        return std::nullopt;
    QList<AccountAmount> out;
    for (; !q.eof(); q.next()) {
        AccountAmount a;
        a.acctCode = q.str(QStringLiteral("ACCTCODE"));
        a.linkCode = q.str(QStringLiteral("LINKCODE"));
        a.descr = q.str(QStringLiteral("DESCR"));
        a.amount = roundCents(q.num(QStringLiteral("V")));
        a.shown = rule.shown == AmountRule::Shown::BusinessNotZero ? money::cents(q.num(QStringLiteral("S"))) != 0
                                                                   : q.integer(QStringLiteral("N")) != 0;
        out << a;
    }
    return out;
}

double BusinessSums::net() const { return roundCents(business - gst); }

std::optional<AccountSetSums> accountSetSums(const db::Database &db, int coyCode, AccountUse use, bool cashLinesOnly,
                                             const DateWindow &window, db::Error *error)
{
    QVariantMap values = companyValues(coyCode);
    const auto accounts = [use](const QString &a) {
        return QStringLiteral("%1.COYCODE = :sCoyCode AND %1.TYPECODE IN ('INC', 'EXP')").arg(a) + useSql(use, a)
               + privateSql(false, a);
    };
    QString lines = windowSql(window, QStringLiteral("L.TRANDATE"), values);
    if (cashLinesOnly)
        lines += QStringLiteral(" AND L.BNKLINKNO = '0-0-0'");
    db::Query q(db, QStringLiteral("SELECT A.TYPECODE AS TYPECODE, TOTAL(G.B) AS B, TOTAL(G.T) AS T "
                                   "FROM LQACCDET A JOIN ")
                        + groupedLinesSql(QStringLiteral("TOTAL(L.BUSAMT) AS B, TOTAL(L.GSTAMT) AS T"),
                                          accounts(QStringLiteral("C")), lines)
                        + QStringLiteral(" WHERE ") + accounts(QStringLiteral("A"))
                        + QStringLiteral(" GROUP BY A.TYPECODE"));
    if (!openQuery(q, values, error))
        return std::nullopt;
    AccountSetSums sums;
    for (; !q.eof(); q.next()) {
        BusinessSums &s = q.str(QStringLiteral("TYPECODE")) == QLatin1String("INC") ? sums.income : sums.expense;
        s.business = roundCents(q.num(QStringLiteral("B")));
        s.gst = roundCents(q.num(QStringLiteral("T")));
    }
    return sums;
}

std::optional<BusinessSums> codeSums(const db::Database &db, int coyCode, const QString &acctCode,
                                     const DateWindow &window, db::Error *error)
{
    if (acctCode.trimmed().isEmpty())
        return BusinessSums{};
    QVariantMap values = companyValues(coyCode);
    values.insert(QStringLiteral("sAcctCode"), acctCode.trimmed());
    db::Query q(db, QStringLiteral("SELECT TOTAL(BUSAMT) AS B, TOTAL(GSTAMT) AS T FROM LQACTTR "
                                   "WHERE COYCODE = :sCoyCode AND ACCTCODE = :sAcctCode")
                        + windowSql(window, QStringLiteral("TRANDATE"), values));
    if (!openQuery(q, values, error))
        return std::nullopt;
    return BusinessSums{roundCents(q.num(QStringLiteral("B"))), roundCents(q.num(QStringLiteral("T")))};
}

double CarriedForward::total() const { return roundCents(priorIncome - priorExpenses - loans); }

std::optional<CarriedForward> profitCarriedForward(const db::Database &db, int coyCode, const QDate &from,
                                                   const QString &loanCode, db::Error *error)
{
    const auto cash = accountSetSums(db, coyCode, AccountUse::Either, true, DateWindow::before(from), error);
    if (!cash)
        return std::nullopt;
    const auto loans = codeSums(db, coyCode, loanCode, DateWindow::before(from), error);
    if (!loans)
        return std::nullopt;
    return CarriedForward{cash->income.business, cash->expense.business, loans->business};
}

double CashBalance::total() const { return roundCents(prior + period); }

std::optional<CashBalance> cashBalance(const db::Database &db, int coyCode, const QDate &from, const QDate &to,
                                       db::Error *error)
{
    const auto prior = accountSetSums(db, coyCode, AccountUse::ProfitAndLoss, true, DateWindow::before(from), error);
    if (!prior)
        return std::nullopt;
    const auto period = accountSetSums(db, coyCode, AccountUse::ProfitAndLoss, true, DateWindow::period(from, to), error);
    if (!period)
        return std::nullopt;
    return CashBalance{roundCents(prior->income.business - prior->expense.business),
                       roundCents(period->income.business - period->expense.business)};
}

std::optional<QList<BankBalance>> bankBalances(const db::Database &db, int coyCode, const QDate &from,
                                               const QDate &to, BankBalanceRule rule, db::Error *error)
{
    // Each account's transactions are read once, summed by where their dates fall.
    db::Query q(db, QStringLiteral(
                        "SELECT B.ROWID AS RECNO, B.ACCTNO AS ACCTNO, B.\"DESC\" AS DESCR, B.STARTDATE AS STARTDATE, "
                        "B.OPENBAL AS OPENBAL, "
                        "TOTAL(CASE WHEN T.TRANDATE < :dFrom THEN T.AMOUNT END) AS PRIOR, "
                        "TOTAL(CASE WHEN T.TRANDATE >= :dFrom AND T.TRANDATE <= :dTo THEN T.AMOUNT END) AS PERIOD, "
                        "TOTAL(CASE WHEN T.TRANDATE <= :dTo THEN T.AMOUNT END) AS UPTO "
                        "FROM LQBNKACT B LEFT JOIN LQBNKTR T ON T.COYCODE = :iCoyCode AND T.BANKACCT = B.ACCTNO "
                        "WHERE B.COYCODE = :sCoyCode GROUP BY B.ROWID ORDER BY B.ROWID"));
    QVariantMap values = companyValues(coyCode);
    values.insert(QStringLiteral("dFrom"), from);
    values.insert(QStringLiteral("dTo"), to);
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
            b.balance = roundCents(b.openBal + q.num(QStringLiteral("UPTO")));
        } else {
            const double prior = b.startsAfterFrom ? 0.0 : b.prior;
            const double opening = b.startDate == from ? 0.0 : b.openBal;
            b.balance = roundCents(prior + opening + b.period);
        }
        out << b;
    }
    return out;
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

double Receivables::outstanding() const { return roundCents(owing() - writeOffs.amount); }

std::optional<Receivables> receivables(const db::Database &db, int coyCode, const QDate &to, db::Error *error)
{
    QVariantMap values = companyValues(coyCode);
    values.insert(QStringLiteral("dTo"), to);
    Receivables r;
    if (!readAmountGst(db, QStringLiteral("SELECT TOTAL(AMOUNT) AS A, TOTAL(GSTAMOUNT) AS G FROM DEBTORS "
                                          "WHERE COYCODE = :sCoyCode AND ENTRYDATE <= :dTo"),
                       values, r.invoices, error)
        || !readNotes(db, QStringLiteral("CLICODE"), values, r.customerCredits, r.customerDebits, error)
        // The receipts journal also holds the refunds of suppliers (SUPPCOY names the supplier):
        // money back from a supplier pays no customer's invoice.
        || !readAmountGst(db, QStringLiteral("SELECT TOTAL(AMOUNT) AS A, TOTAL(GSTAMT) AS G FROM TRANJOU "
                                             "WHERE COYCODE = :sCoyCode AND PAY_DATE <= :dTo AND IFNULL(SUPPCOY, '') = ''"),
                          values, r.receipts, error)
        || !readAmountGst(db, QStringLiteral("SELECT TOTAL(BUSAMT) AS A, TOTAL(GSTAMT) AS G FROM LQCHHDR "
                                             "WHERE COYCODE = :sCoyCode AND CHQDATE <= :dTo AND IFNULL(CLICODE, '') <> ''"),
                          values, r.customerRefunds, error)
        || !readAmountGst(db, QStringLiteral("SELECT TOTAL(AMOUNT) AS A, TOTAL(GSTAMT) AS G FROM WRITEOFF "
                                             "WHERE COYCODE = :sCoyCode AND ENT_DATE <= :dTo AND IFNULL(INVOICENO, '') <> ''"),
                          values, r.writeOffs, error))
        return std::nullopt;
    return r;
}

double Payables::owing() const
{
    return roundCents(charges.amount - supplierCredits.amount + supplierDebits.amount - payments.amount);
}

double Payables::owingNet() const
{
    return roundCents(charges.net() - payments.net() + supplierDebits.net() - supplierCredits.net());
}

std::optional<Payables> payables(const db::Database &db, int coyCode, const QDate &to, db::Error *error)
{
    QVariantMap values = companyValues(coyCode);
    values.insert(QStringLiteral("dTo"), to);
    Payables p;
    if (!readAmountGst(db, QStringLiteral("SELECT TOTAL(AMOUNT) AS A, TOTAL(GSTAMOUNT) AS G FROM CREDITORS "
                                          "WHERE COYCODE = :sCoyCode AND ENTRYDATE <= :dTo"),
                       values, p.charges, error)
        || !readNotes(db, QStringLiteral("SUPPCODE"), values, p.supplierCredits, p.supplierDebits, error)
        || !readAmountGst(db, QStringLiteral("SELECT TOTAL(BUS_AMT) AS A, TOTAL(GSTAMT) AS G FROM LQCHQDET "
                                             "WHERE COYCODE = :iCoyCode AND CHQDATE <= :dTo AND IFNULL(SUPPCODE, '') <> '' "
                                             "AND IFNULL(INVOICENO, '') <> ''"),
                          values, p.payments, error))
        return std::nullopt;
    return p;
}

std::optional<PeriodGst> periodGst(const db::Database &db, int coyCode, const QDate &from, const QDate &to,
                                   db::Error *error)
{
    QVariantMap values = companyValues(coyCode);
    values.insert(QStringLiteral("dFrom"), from);
    values.insert(QStringLiteral("dTo"), to);
    db::Query q(db, QStringLiteral("SELECT TOTAL(CASE WHEN TRANTYPE = 'E' THEN GSTAMT END) AS E, "
                                   "TOTAL(CASE WHEN TRANTYPE = 'I' THEN GSTAMT END) AS I FROM LQACTTR "
                                   "WHERE COYCODE = :sCoyCode AND TRANDATE >= :dFrom AND TRANDATE <= :dTo"));
    if (!openQuery(q, values, error))
        return std::nullopt;
    return PeriodGst{roundCents(q.num(QStringLiteral("E"))), roundCents(q.num(QStringLiteral("I")))};
}

}  // namespace reports
