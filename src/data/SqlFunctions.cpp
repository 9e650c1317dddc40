/*
 * Registers five functions on the schema, each in two forms: a lambda that calls the program's own
 * routine, and a SQL expression in which $1, $2 and so on stand for the arguments by position. The
 * two forms must agree, so a rule changed in one has to be changed in the other.
 */
#include "SqlFunctions.h"

#include "InvoiceKeys.h"

#include "platform/db/Schema.h"
#include "platform/money/Money.h"

namespace data {

namespace {

// The forms a database server runs (it cannot call the program): the same rules on amounts in
// cents and rates to four decimals.
QString cents(const QString &x) { return QStringLiteral("ROUND(CAST(%1 AS NUMERIC), 2)").arg(x); }
QString rate(const QString &x) { return QStringLiteral("ROUND(CAST(%1 AS NUMERIC), 4)").arg(x); }
// 115.00 at a rate of 15 gives 115 * 15 / 115 = 15.00. A rate of zero or less gives 0, which also
// keeps the divisor above zero.
QString gstContentSql(const QString &amount, const QString &r)
{
    return QStringLiteral("CASE WHEN %2 > 0 THEN ROUND(%1 * %3 / (100 + %3), 2) ELSE 0 END").arg(cents(amount), r, rate(r));
}

// Written off, owing, overpaid, paid or nil.
db::ServerFunction debtorStateServer()
{
    // Rounded after the sum, so that a stray fraction of a cent does not read as a balance.
    const QString owing = cents(QStringLiteral("($1 + $2) - ($3 + $4 + $5 + $6)"));
    // The first test that holds decides. An amount of 100 with 100 written off is WROFF whatever
    // is owing; with 60 paid and 40 written off nothing is owing, so it is PAID.
    return {QStringLiteral("CASE WHEN %1 <> 0 AND %2 = %1 THEN 'WROFF' WHEN %3 > 0 THEN 'UNPAID' "
                           "WHEN %3 < 0 THEN 'OVERPAID' WHEN %4 <> 0 THEN 'PAID' ELSE 'NIL' END")
                .arg(cents(QStringLiteral("$1")), cents(QStringLiteral("$5")), owing, cents(QStringLiteral("$1 + $2"))),
            true};
}

// The part of a receipt that recovers what was written off: paid before $1, amount $2, due $3,
// written off $4.
db::ServerFunction recoveredServer()
{
    const QString written = QStringLiteral("GREATEST(0, %1)").arg(cents(QStringLiteral("$4")));
    const QString left = QStringLiteral("ROUND(CAST($3 AS NUMERIC) - %1, 2)").arg(written);
    // How far a running total of payments reaches past the part not written off, held between 0
    // and the amount written off.
    const auto beyond = [&](const QString &paid) {
        return QStringLiteral("LEAST(GREATEST(ROUND(CAST(%1 AS NUMERIC) - %2, 2), 0), %3)").arg(paid, left, written);
    };
    // The receipt's part is the reach after it less the reach before it. With 100 due, 40 written
    // off, 50 paid before and a receipt of 30, left is 60: 80 reaches 20 past it and 50 none, so
    // 20 is recovered.
    return {QStringLiteral("ROUND(%1 - %2, 2)").arg(beyond(QStringLiteral("$1 + $2")), beyond(QStringLiteral("$1")))};
}

// The claim is the smaller of the stored GST and the GST held in the business share, with the
// stored GST's sign. Stored 15.00 on 115.00 at 50 percent and rate 15: the share is 57.50, its GST
// 7.50, so 7.50 is claimed, or -7.50 if -15.00 was stored.
db::ServerFunction gstClaimServer()
{
    const QString share = QStringLiteral("CASE WHEN $3 >= 100 THEN %1 ELSE SIGN($3) * ROUND(%1 * %2 / 100, 2) END")
                              .arg(cents(QStringLiteral("$2")), rate(QStringLiteral("ABS($3)")));
    const QString claimed = QStringLiteral("ABS(%1)").arg(gstContentSql(QLatin1Char('(') + share + QLatin1Char(')'), QStringLiteral("$4")));
    const QString stored = cents(QStringLiteral("$1"));
    // The outer parentheses let the minus sign in the final expression apply to the whole CASE.
    const QString size = QStringLiteral("(CASE WHEN ABS(%1) < %2 THEN ABS(%1) ELSE %2 END)").arg(stored, claimed);
    return {QStringLiteral("CASE WHEN %1 < 0 THEN -%2 ELSE %2 END").arg(stored, size)};
}

// A document's GST in proportion to one amount of it: amount $1, document total $2, its GST $3.
db::ServerFunction shareOfServer()
{
    // A total that rounds to zero gives 0 instead of a division by zero; 57.50 of 115.00 with GST
    // of 15.00 gives 7.50.
    const QString total = cents(QStringLiteral("$2"));
    return {QStringLiteral("CASE WHEN %1 = 0 THEN 0 ELSE ROUND(%2 * %3 / %1, 2) END")
                .arg(total, cents(QStringLiteral("$1")), cents(QStringLiteral("$3")))};
}

}  // namespace

void declareSqlFunctions(db::Schema &schema)
{
    // Arguments are read by position, in the order $1 to $6 of the server form; the credit comes
    // before the write-off.
    schema.addFunction(QStringLiteral("DEBTORSTATE"), 6, [](const QVariantList &args) -> QVariant {
        DebtorAmounts d;
        d.amount = args.value(0).toDouble();
        d.totDebit = args.value(1).toDouble();
        d.amtPaid = args.value(2).toDouble();
        d.totCredit = args.value(3).toDouble();
        d.wrOff = args.value(4).toDouble();
        d.refund = args.value(5).toDouble();
        return debtorStateText(debtorState(d));
    }, debtorStateServer());
    schema.addFunction(QStringLiteral("RECOVERED"), 4, [](const QVariantList &a) -> QVariant {
        return recoveredByReceipt(a.value(0).toDouble(), a.value(1).toDouble(), a.value(2).toDouble(),
                                  a.value(3).toDouble());
    }, recoveredServer());
    schema.addFunction(QStringLiteral("GSTCONTENT"), 2, [](const QVariantList &a) -> QVariant {
        return money::gstContent(a.value(0).toDouble(), a.value(1).toDouble());
    }, {gstContentSql(QStringLiteral("$1"), QStringLiteral("$2"))});
    schema.addFunction(QStringLiteral("GSTCLAIM"), 4, [](const QVariantList &a) -> QVariant {
        return money::businessGstClaim(a.value(0).toDouble(), a.value(1).toDouble(), a.value(2).toDouble(),
                                       a.value(3).toDouble());
    }, gstClaimServer());
    schema.addFunction(QStringLiteral("SHAREOF"), 3, [](const QVariantList &a) -> QVariant {
        return money::gstShare(a.value(0).toDouble(), a.value(1).toDouble(), a.value(2).toDouble());
    }, shareOfServer());
}

}  // namespace data
