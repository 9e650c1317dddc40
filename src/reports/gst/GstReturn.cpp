#include "GstReturn.h"

#include "data/CompanyKeys.h"
#include "data/InvoiceKeys.h"
#include "data/LedgerLines.h"

#include "platform/db/Query.h"
#include "platform/money/Money.h"

#include <cmath>

namespace gst {

Basis basisOf(const QString &gstType)
{
    // Stored letters may be padded or in lower case: " i " still gives the invoice basis.
    const QString t = gstType.trimmed().toUpper();
    if (t == QLatin1String("I"))
        return Basis::Invoice;
    if (t == QLatin1String("H"))
        return Basis::Hybrid;
    return Basis::Payments;
}

Company readCompany(const db::Database &db, int coyCode)
{
    Company c;
    c.coyCode = coyCode;
    // Should a company have more than one control row, the one stored first is read, as the order
    // is by rowid.
    db::Query q(db, QStringLiteral("SELECT BUSNAME, ADDRESS1, ADDRESS2, ADDRESS3, PHONENO, GSTNUMBER, GSTTYPE, "
                                   "GSTPERIOD, GSTPERCENT FROM LQCNTRL WHERE COYCODE = :iCoyCode ORDER BY rowid"));
    q.bind(QStringLiteral("iCoyCode"), coyCode);
    // A failed read and a missing row end alike: found stays false, the basis stays Payments and
    // the rate 0.
    if (!q.open() || q.isEmpty())
        return c;
    c.found = true;
    c.busName = q.str(QStringLiteral("BUSNAME"));
    c.address1 = q.str(QStringLiteral("ADDRESS1"));
    c.address2 = q.str(QStringLiteral("ADDRESS2"));
    c.address3 = q.str(QStringLiteral("ADDRESS3"));
    c.phoneNo = q.str(QStringLiteral("PHONENO"));
    c.gstNumber = q.str(QStringLiteral("GSTNUMBER"));
    c.gstType = q.str(QStringLiteral("GSTTYPE"));
    c.basis = basisOf(c.gstType);
    c.period = int(q.integer(QStringLiteral("GSTPERIOD")));
    c.rate = q.num(QStringLiteral("GSTPERCENT"));
    return c;
}

QList<Source> sourcesOf(Basis basis)
{
    // The list grows by basis: four cash sources for payments, eleven for hybrid, and all sixteen
    // for invoice. The order follows the enum.
    QList<Source> out{Source::CashSales, Source::CashZeroRated, Source::CashPurchases, Source::CashPrivatePurchases};
    if (basis == Basis::Payments)
        return out;
    out << Source::Invoices << Source::ZeroRatedInvoices << Source::CustomerDebits << Source::CustomerCredits;
    if (basis == Basis::Invoice)
        out << Source::SupplierRefunds << Source::SupplierCredits << Source::Charges << Source::SupplierDebits
            << Source::PrivateCharges;
    out << Source::WriteOffs << Source::BadDebtsRecovered << Source::ExemptSupplies;
    return out;
}

namespace {

// A period's rows of a company not yet in a return: `coy`, `date` and `gstCalc` are columns.
QString periodRows(const QString &coy, const QString &date, const QString &gstCalc)
{
    // Both end dates belong to the period. COALESCE makes a row whose GSTCALC is NULL count as not
    // yet returned; a plain "= 0" would drop it.
    return QStringLiteral("%1 = :sCoyCode AND %2 BETWEEN :dFrom AND :dTo AND COALESCE(%3, 0) = 0")
        .arg(coy, date, gstCalc);
}

SourceSql cashLines(const QString &condition, const QString &gst = QStringLiteral("L.GSTAMT"))
{
    SourceSql s;
    // The company's accounts first, each reading its own lines of the period by ACCTLINES.
    // (CROSS JOIN keeps that order; the join's terms stand in WHERE, as both engines read them.)
    s.from = QStringLiteral("LQACCDET A CROSS JOIN LQACTTR L");
    // A bank transfer's line moves nothing between the business and anyone else: no supply.
    s.base = data::accountLinesSql(QStringLiteral("L"), QStringLiteral("A"))
             + QStringLiteral(" AND A.COYCODE = :sCoyCode AND A.GSTAPPLIES = 1 AND L.TRANDATE BETWEEN :dFrom AND :dTo "
                              "AND COALESCE(L.GSTCALC, 0) = 0 AND COALESCE(L.REASON, '') <> 'TRAN'");
    // The base holds what the four cash sources share; the condition alone tells them apart. The
    // GST column is the line's stored GST unless the caller passes its own expression.
    s.condition = condition;
    s.ref = QStringLiteral("L.ACCTCODE");
    s.text = QStringLiteral("L.\"DESC\"");
    s.date = QStringLiteral("L.TRANDATE");
    s.amount = QStringLiteral("L.BUSAMT");
    s.gst = gst;
    s.rowId = QStringLiteral("L.rowid");
    return s;
}

SourceSql invoices(const QString &condition)
{
    SourceSql s;
    s.from = QStringLiteral("LQINVOICE I");
    s.base = periodRows(QStringLiteral("I.COYCODE"), QStringLiteral("I.INVDATE"), QStringLiteral("I.GSTCALC"))
             + QStringLiteral(" AND ") + data::gstReturnInvoiceSql(QStringLiteral("I"));
    s.condition = condition;
    s.ref = QStringLiteral("I.INVOICENO");
    s.text = QStringLiteral("I.\"DESC\"");
    s.date = QStringLiteral("I.INVDATE");
    // The whole invoice total, which suits zero-rated invoices. sourceSql replaces it for the
    // taxable and the exempt parts.
    s.amount = QStringLiteral("I.INVAMOUNT");
    s.gst = QStringLiteral("I.INVGST");
    s.rowId = QStringLiteral("I.rowid");
    return s;
}

SourceSql notes(const QString &party, const QString &crdr)
{
    SourceSql s;
    s.from = QStringLiteral("LQNOTES N");
    s.base = periodRows(QStringLiteral("N.COYCODE"), QStringLiteral("N.CRDR_DATE"), QStringLiteral("N.GSTCALC"));
    // The party is a column name: a note is a customer's when CLICODE is filled and a supplier's
    // when SUPPCODE is. NULL and empty codes are treated alike.
    s.condition = QStringLiteral("COALESCE(N.%1, '') <> '' AND N.CRDR = '%2'").arg(party, crdr);
    s.ref = QStringLiteral("N.INVCODLINE");
    s.text = QStringLiteral("N.\"DESC\"");
    s.date = QStringLiteral("N.CRDR_DATE");
    s.amount = QStringLiteral("N.CRDRAMOUNT");
    s.gst = QStringLiteral("N.GSTAMT");
    s.rowId = QStringLiteral("N.rowid");
    return s;
}

SourceSql charges(const QString &condition, const QString &gst)
{
    SourceSql s;
    s.from = QStringLiteral("CREDITORS C");
    // HASGST stands in the base because both kinds of charge need it; that also keeps their base
    // texts equal, so one query serves both.
    s.base = periodRows(QStringLiteral("C.COYCODE"), QStringLiteral("C.ENTRYDATE"), QStringLiteral("C.GSTCALC"))
             + QStringLiteral(" AND C.HASGST = 1");
    s.condition = condition;
    s.ref = QStringLiteral("C.INVOICENO");
    s.text = QStringLiteral("C.\"DESC\"");
    s.date = QStringLiteral("C.ENTRYDATE");
    s.amount = QStringLiteral("C.BUSAMT");
    s.gst = gst;
    s.rowId = QStringLiteral("C.rowid");
    return s;
}

// What of an invoice (named "I") is exempt: all of it when it carries no GST, else its lines
// without GST. Only for an invoice not marked zero-rated.
const QString kExemptPart = QStringLiteral(
    "(CASE WHEN ROUND(COALESCE(I.INVGST, 0), 2) = 0 THEN COALESCE(I.INVAMOUNT, 0) "
    "ELSE (SELECT TOTAL(D.LINEAMT) FROM INVDETAIL D WHERE D.INVCLICOY = I.INVCLICOY "
    "AND ROUND(COALESCE(D.LINEGST, 0), 2) = 0) END)");

// The GST of a part `amount` of the invoice that the row named `alias` (COYCODE, INVOICENO)
// is about: its share of the invoice's GST, or the amount's GST content when the invoice is not
// on file.
QString invoiceShareSql(const QString &alias, const QString &amount)
{
    // The invoice's own GST is shared out first: 115 written off an invoice of 230 holding 30 GST
    // gives 15. COALESCE turns to GSTCONTENT at the company's rate when the subquery finds no
    // invoice, so any query using this text must bind :fRate. LIMIT 1 settles on the earliest
    // stored invoice if a number occurs twice.
    return QStringLiteral("COALESCE((SELECT SHAREOF(%2, Z.INVAMOUNT, Z.INVGST) FROM LQINVOICE Z "
                          "WHERE Z.COYCODE = %1.COYCODE AND Z.INVOICENO = %1.INVOICENO ORDER BY Z.rowid LIMIT 1), "
                          "GSTCONTENT(%2, :fRate))")
        .arg(alias, amount);
}

// The invoice key (INVCLICOY) of a customer receipt named `t`.
QString receiptInvoiceKey(const QString &t)
{
    // Must match how DEBTORS.INVCLILNK is composed: number, client and company joined by hyphens,
    // such as 1001-C5-1. In SQL a NULL part makes the whole key NULL, which matches no row.
    return QStringLiteral("%1.INVOICENO || '-' || %1.CLICODE || '-' || %1.COYCODE").arg(t);
}

// The write-offs (named "R") of the invoice a customer receipt named `t` pays, made by the
// receipt's day.
QString writtenOffRows(const QString &t)
{
    // By the invoice number's tag: the unary plus keeps the company's write-offs by date from
    // being read instead.
    return QStringLiteral("R.INVOICENO = %1.INVOICENO AND +R.COYCODE = %1.COYCODE AND R.CLICODE = %1.CLICODE "
                          "AND +R.ENT_DATE <= %1.PAY_DATE")
        .arg(t);
}

// ALLOCPER is the private percentage, since the claim below uses 100 - ALLOCPER as the business
// share. NULL counts as 0, fully business. An account at 100 meets neither this test nor the next,
// so no cash source counts its lines.
const QString kFullyBusiness = QStringLiteral("COALESCE(A.ALLOCPER, 0) = 0");
const QString kPartlyPrivate = QStringLiteral("COALESCE(A.ALLOCPER, 0) BETWEEN 1 AND 99");
const QString kCarriesGst = QStringLiteral("COALESCE(L.HASGST, 0) <> 0");
const QString kZeroRated = QStringLiteral("COALESCE(L.ZERORATED, 0) = 1");
// COALESCE is needed here: for a NULL flag, "ZERORATED <> 1" alone would be NULL and the line
// would drop out of every source that asks for this.
const QString kNotZeroRated = QStringLiteral("COALESCE(L.ZERORATED, 0) <> 1");

}  // namespace

SourceSql sourceSql(Source source)
{
    switch (source) {
    case Source::CashSales:
        return cashLines(QStringList{QStringLiteral("L.TRANTYPE = 'I'"), kFullyBusiness, kCarriesGst, kNotZeroRated}
                             .join(QStringLiteral(" AND ")));
    case Source::CashZeroRated:
        // Doesn't ask for kCarriesGst. CashSales demands kNotZeroRated, so a line falls under one
        // of the two at most and box 5 can add both.
        return cashLines(
            QStringList{QStringLiteral("L.TRANTYPE = 'I'"), kFullyBusiness, kZeroRated}.join(QStringLiteral(" AND ")));
    case Source::CashPurchases:
        return cashLines(QStringList{QStringLiteral("L.TRANTYPE = 'E'"), kFullyBusiness, kCarriesGst, kNotZeroRated}
                             .join(QStringLiteral(" AND ")));
    case Source::CashPrivatePurchases:
        // GSTCLAIM takes the stored GST, the full amount, the business percentage and the rate.
        // For a line of 115 with 15 GST on an account 40 % private, the business share is 69, its
        // GST content at 15 % is 9, and the smaller figure, 9, is claimed.
        return cashLines(QStringList{QStringLiteral("L.TRANTYPE = 'E'"), kPartlyPrivate, kNotZeroRated}.join(
                             QStringLiteral(" AND ")),
                         QStringLiteral("GSTCLAIM(L.GSTAMT, L.AMOUNT, 100 - A.ALLOCPER, :fRate)"));
    case Source::Invoices: {
        SourceSql sql = invoices(QStringLiteral("COALESCE(I.ZERORATED, 0) <> 1"));
        // Only the amount is reduced; the GST needs no change because the exempt lines carry none.
        // An invoice of 330 with 30 GST and one exempt line of 100 counts as 230 with 30 GST. An
        // invoice without GST still counts as a row, with amount 0.
        sql.amount = QStringLiteral("COALESCE(I.INVAMOUNT, 0) - ") + kExemptPart;
        return sql;
    }
    case Source::ZeroRatedInvoices:
        return invoices(QStringLiteral("COALESCE(I.ZERORATED, 0) = 1"));
    case Source::ExemptSupplies: {
        // Picks from the same invoices as Source::Invoices, so a mixed invoice appears in both
        // sources: its taxable part there, its exempt part here.
        SourceSql sql = invoices(QStringLiteral("COALESCE(I.ZERORATED, 0) <> 1 AND ROUND(") + kExemptPart
                                 + QStringLiteral(", 2) <> 0"));
        sql.amount = kExemptPart;
        sql.gst = QStringLiteral("0");
        return sql;
    }
    case Source::CustomerDebits:
        return notes(QStringLiteral("CLICODE"), QStringLiteral("DR"));
    case Source::CustomerCredits:
        return notes(QStringLiteral("CLICODE"), QStringLiteral("CR"));
    case Source::SupplierCredits:
        return notes(QStringLiteral("SUPPCODE"), QStringLiteral("CR"));
    case Source::SupplierDebits:
        return notes(QStringLiteral("SUPPCODE"), QStringLiteral("DR"));
    case Source::SupplierRefunds: {
        SourceSql s;
        s.from = QStringLiteral("TRANJOU T");
        s.base = periodRows(QStringLiteral("T.COYCODE"), QStringLiteral("T.PAY_DATE"), QStringLiteral("T.GSTCALC"));
        // A filled SUPPCOY marks a supplier's row in this journal; recoveredCondition asks for an
        // empty one, so no row is both a refund and a recovery.
        s.condition = QStringLiteral("COALESCE(T.SUPPCOY, '') <> ''");
        s.ref = QStringLiteral("T.INVOICENO");
        s.text = QStringLiteral("T.NARRATIVE");
        s.date = QStringLiteral("T.PAY_DATE");
        s.amount = QStringLiteral("T.AMOUNT");
        s.gst = QStringLiteral("T.GSTAMT");
        s.rowId = QStringLiteral("T.rowid");
        return s;
    }
    case Source::Charges:
        // A charge is fully business when its business amount equals its total. Both are rounded
        // to cents first, so stored floating-point residue can't move a charge to the private
        // side.
        return charges(QStringLiteral("ROUND(COALESCE(C.AMOUNT, 0), 2) = ROUND(COALESCE(C.BUSAMT, 0), 2)"),
                       QStringLiteral("C.GSTAMOUNT"));
    case Source::PrivateCharges:
        return charges(QStringLiteral("ROUND(COALESCE(C.AMOUNT, 0), 2) <> ROUND(COALESCE(C.BUSAMT, 0), 2) "
                                      "AND ROUND(COALESCE(C.GSTAMOUNT, 0), 2) <> 0"),
                       privateChargeClaimSql(QStringLiteral("C")));
    case Source::WriteOffs: {
        SourceSql s;
        s.from = QStringLiteral("WRITEOFF W");
        s.base = periodRows(QStringLiteral("W.COYCODE"), QStringLiteral("W.ENT_DATE"), QStringLiteral("W.GSTCALC"));
        s.condition = QStringLiteral("COALESCE(W.INVOICENO, '') <> ''");
        s.ref = QStringLiteral("W.INVOICENO");
        s.text = QStringLiteral("W.NARRATIVE");
        s.date = QStringLiteral("W.ENT_DATE");
        s.amount = QStringLiteral("W.AMOUNT");
        s.rowId = QStringLiteral("W.rowid");
        s.gst = writeOffGstSql(QStringLiteral("W"));
        return s;
    }
    case Source::BadDebtsRecovered: {
        // Starts from the refunds' text to keep the same from and base, so both sources are summed
        // in one query. Condition, amount and GST must all be replaced, as each is specific to
        // refunds.
        SourceSql s = sourceSql(Source::SupplierRefunds);
        s.condition = recoveredCondition(QStringLiteral("T"));
        s.amount = recoveredAmountSql(QStringLiteral("T"));
        s.gst = recoveredGstSql(QStringLiteral("T"));
        return s;
    }
    }
    return {};
}

QString privateChargeClaimSql(const QString &c)
{
    // A charge of 115 with 15 GST and a business amount of 69 claims 69 / 115 of 15, which is 9.
    return QStringLiteral("SHAREOF(%1.BUSAMT, %1.AMOUNT, %1.GSTAMOUNT)").arg(c);
}

QString writeOffGstSql(const QString &w) { return invoiceShareSql(w, w + QStringLiteral(".AMOUNT")); }

QString recoveredCondition(const QString &t)
{
    return QStringLiteral("COALESCE(%1.SUPPCOY, '') = '' AND EXISTS (SELECT 1 FROM WRITEOFF R WHERE %2)")
        .arg(t, writtenOffRows(t));
}

QString recoveredAmountSql(const QString &t)
{
    // What the invoice asked for, what came in before this receipt (in date order, then as
    // entered) and what was written off by the receipt's day. The earlier receipts are found
    // by the invoice number (the "+" keeps the customer's receipts tag from steering).
    const QString key = receiptInvoiceKey(t);
    // RECOVERED takes, in order, the earlier receipts, this receipt, what the invoice asked for
    // and what was written off. With 230 asked, 100 received earlier and 100 written off, 30 was
    // still owed; a receipt of 50 therefore recovers 20. Receipts of the same day are ordered by
    // rowid, so two of them never both count as the earlier one.
    return QStringLiteral(
               "RECOVERED((SELECT TOTAL(P.AMOUNT) FROM TRANJOU P WHERE P.COYCODE = %1.COYCODE "
               "AND P.INVOICENO = %1.INVOICENO AND +P.CLICODE = %1.CLICODE AND COALESCE(P.SUPPCOY, '') = '' "
               "AND (+P.PAY_DATE < %1.PAY_DATE OR (+P.PAY_DATE = %1.PAY_DATE AND P.rowid < %1.rowid))), %1.AMOUNT, "
               "(SELECT COALESCE(D.AMOUNT, 0) + COALESCE(D.TOTDEBIT, 0) - COALESCE(D.TOTCREDIT, 0) "
               "- COALESCE(D.REFUND, 0) FROM DEBTORS D WHERE D.INVCLILNK = %2 ORDER BY D.rowid LIMIT 1), "
               "(SELECT TOTAL(R.AMOUNT) FROM WRITEOFF R WHERE %3))")
        .arg(t, key, writtenOffRows(t));
}

// Shares the invoice's GST by the recovered part, not the whole receipt: 20 recovered on an
// invoice of 230 with 30 GST gives 2.61.
QString recoveredGstSql(const QString &t) { return invoiceShareSql(t, recoveredAmountSql(t)); }

Amounts &Amounts::operator+=(const Amounts &other)
{
    amount += other.amount;
    gst += other.gst;
    rows += other.rows;
    return *this;
}

std::optional<Sums> sumSources(const db::Database &db, const Company &company, const QDate &from, const QDate &to,
                               db::Error *error)
{
    Sums sums;
    // One pass over each table: the sources sharing its rows are summed side by side.
    const QList<Source> counted = sourcesOf(company.basis);
    // byTable and tables run in parallel: the group at an index holds the sources whose key stands
    // at that index, so both must grow together.
    QList<QList<Source>> byTable;
    QStringList tables;
    for (Source s : counted) {
        // Comparing the full text makes sure that only sources with the same tables and base rows
        // share a query. The payments basis needs one query, hybrid five and invoice six.
        const QString key = sourceSql(s).from + QLatin1Char('|') + sourceSql(s).base;
        const qsizetype at = tables.indexOf(key);
        if (at < 0) {
            tables << key;
            byTable << QList<Source>{s};
        } else {
            byTable[at] << s;
        }
    }
    for (const QList<Source> &group : byTable) {
        QStringList columns;
        QStringList conditions;
        for (Source s : group) {
            const SourceSql sql = sourceSql(s);
            // The enum's number names the result columns, so CashSales comes back as N0, A0 and
            // G0. The reading loop below builds the same names.
            const int n = int(s);
            // Each source gets its own CASE because the WHERE clause admits the rows of the whole
            // group, and a row may belong to two sources. The later arg(n) scans the text already
            // inserted, so conditions and column expressions must not contain a percent sign
            // followed by a digit.
            columns << QStringLiteral("SUM(CASE WHEN %1 THEN 1 ELSE 0 END) AS N%2").arg(sql.condition).arg(n)
                    << QStringLiteral("SUM(CASE WHEN %1 THEN COALESCE(%2, 0) ELSE 0 END) AS A%3")
                           .arg(sql.condition, sql.amount)
                           .arg(n)
                    << QStringLiteral("SUM(CASE WHEN %1 THEN COALESCE(%2, 0) ELSE 0 END) AS G%3")
                           .arg(sql.condition, sql.gst)
                           .arg(n);
            // The brackets keep each condition's ANDs together once the conditions are joined with
            // OR.
            conditions << QLatin1Char('(') + sql.condition + QLatin1Char(')');
        }
        // Any member would serve, as from and base are equal throughout the group.
        const SourceSql first = sourceSql(group.front());
        db::Query q(db, QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")) + QStringLiteral(" FROM ")
                            + first.from + QStringLiteral(" WHERE ") + first.base + QStringLiteral(" AND (")
                            + conditions.join(QStringLiteral(" OR ")) + QLatin1Char(')'));
        q.bind(QStringLiteral("sCoyCode"), data::companyText(company.coyCode));
        q.bind(QStringLiteral("dFrom"), from);
        q.bind(QStringLiteral("dTo"), to);
        // Only some groups work out GST from the rate; the text for notes, for instance, has no
        // :fRate to bind.
        if (q.sql().contains(QLatin1String(":fRate")))
            q.bind(QStringLiteral("fRate"), company.rate);
        // One failed query discards everything summed so far, since boxes made from part of the
        // sources would look like a complete return.
        if (!q.open()) {
            if (error)
                *error = q.lastError();
            return std::nullopt;
        }
        for (Source s : group) {
            const int n = int(s);
            // Sources outside the basis are never visited and keep their zeros. No test for an
            // empty result is needed, as an aggregate without GROUP BY returns one row even when
            // nothing matches.
            Amounts &a = sums[s];
            a.rows = int(q.integer(QStringLiteral("N%1").arg(n)));
            // Rounded once per source after summing, not row by row, so worked-out GST shares keep
            // their fractions until the total.
            a.amount = money::roundCents(q.num(QStringLiteral("A%1").arg(n)));
            a.gst = money::roundCents(q.num(QStringLiteral("G%1").arg(n)));
        }
    }
    return sums;
}

// Compared in whole cents, so floating-point residue can't turn a nil return into one to pay.
bool Boxes::isRefund() const { return money::cents(box15) <= 0; }

double Boxes::typedBox9() const { return money::roundCents(box9 - recoveredGst); }

Boxes boxesFrom(const Sums &s, Basis basis, double box9, double manualAdjustment)
{
    // Zero-rated sales go into both sales and zeroRated: box 5 shows them, and box 7 takes them
    // out again through box 6.
    Amounts sales = s[Source::CashSales];
    sales += s[Source::CashZeroRated];
    Amounts zeroRated = s[Source::CashZeroRated];
    Amounts purchases = s[Source::CashPurchases];
    // Only the GST of these purchases is kept, because box 13 is a GST figure; their amounts enter
    // no box.
    double credits = s[Source::CashPrivatePurchases].gst;
    double recovered = 0.0;
    if (basis != Basis::Payments) {
        recovered = s[Source::BadDebtsRecovered].gst;
        sales += s[Source::Invoices];
        sales += s[Source::ZeroRatedInvoices];
        sales += s[Source::CustomerDebits];
        zeroRated += s[Source::ZeroRatedInvoices];
        // Customer credit notes are added on the purchases side rather than taken off sales, so
        // they raise boxes 11 and 12 and leave box 5 as it is.
        purchases += s[Source::CustomerCredits];
        credits += s[Source::WriteOffs].gst;
    }
    if (basis == Basis::Invoice) {
        // The mirror case: supplier refunds and credit notes reduce what was bought, and are added
        // to sales instead of being taken off box 11.
        sales += s[Source::SupplierRefunds];
        sales += s[Source::SupplierCredits];
        purchases += s[Source::Charges];
        purchases += s[Source::SupplierDebits];
        credits += s[Source::PrivateCharges].gst;
    }
    using money::roundCents;
    Boxes b;
    // Each box is computed from boxes already rounded, so the printed figures add up. Cash sales
    // of 1150 with 150 GST and zero-rated sales of 200 give box 5 1350, box 6 200, box 7 1150 and
    // box 8 150.
    b.box5 = roundCents(sales.amount);
    b.box6 = roundCents(zeroRated.amount);
    b.box7 = roundCents(b.box5 - b.box6);
    // GST stored on zero-rated rows is taken out along with their amounts. The zero test is made
    // in cents, so a box 7 shown as 0.00 never stands above a box 8 with GST in it.
    b.box8 = money::cents(b.box7) == 0 ? 0.0 : roundCents(sales.gst - zeroRated.gst);
    b.recoveredGst = roundCents(recovered);
    b.box9 = roundCents(box9 + b.recoveredGst);
    b.box10 = roundCents(b.box8 + b.box9);
    b.box11 = roundCents(purchases.amount);
    b.box12 = money::cents(b.box11) == 0 ? 0.0 : roundCents(purchases.gst);
    b.box13 = roundCents(credits + manualAdjustment);
    b.box14 = roundCents(b.box12 + b.box13);
    // Box 14 is the total credit and box 15 the balance. With box 10 at 150, box 12 at 60 and box
    // 13 at 9, box 14 is 69 and box 15 is 81 to pay; a negative balance is a refund.
    b.box15 = roundCents(b.box10 - b.box14);
    return b;
}

std::optional<Calculation> calculateReturn(const db::Database &db, int coyCode, const QDate &from, const QDate &to,
                                           double box9, double manualAdjustment, db::Error *error)
{
    const Company company = readCompany(db, coyCode);
    const auto sums = sumSources(db, company, from, to, error);
    if (!sums)
        return std::nullopt;
    // The same company.basis must serve both steps: boxesFrom reads sources by basis, and those
    // sumSources didn't count would silently add 0.
    return Calculation{*sums, boxesFrom(*sums, company.basis, box9, manualAdjustment)};
}

}  // namespace gst
