#include "AgeingRun.h"

#include "data/CreditorTables.h"
#include "data/DebtorKeys.h"
#include "platform/db/RowAccess.h"
#include "platform/db/Schema.h"
#include "platform/db/Values.h"
#include "platform/money/Money.h"

#include <array>

namespace creditors {

using db::insertRow;
using db::selectRows;

int ageingBucket(const QDate &reference, const QDate &date)
{
    const int months = (reference.year() - date.year()) * 12 + (reference.month() - date.month());
    if (months < 0)
        return -1;
    return months >= 3 ? 3 : months;
}

namespace {

// One supplier's buckets, summed in due-date order.
struct Ageing {
    QString suppCode;
    std::array<double, 4> buckets{};
};

}  // namespace

Outcome buildAgedCreditorsRun(const db::Database &db, int coyNo, const QDate &dueBy, QString *runKey)
{
    QList<QVariantMap> suppliers;
    if (!selectRows(db, QStringLiteral("SELECT SUPPCODE, SUPPCOY, BUSNAME, FULLNAME FROM LQSUPP "
                                       "WHERE COYNO = :iCoyCode ORDER BY SUPPCODE"),
                    {{QStringLiteral("iCoyCode"), coyNo}}, suppliers))
        return Outcome::failed(db.lastError());

    return postTogether(db, [&] {
        const QString key = data::newAgeingRunKey(db, coyNo);

        // The company's charges due by the date, summed by supplier and bucket in one pass: each
        // charge's amount due to the cent (chargeAmountDue), the buckets bounded by the first
        // days of the date's month and of the two months before it (ageingBucket). Only the
        // charges still owing can add anything (a charge left out of their tag owes nothing to
        // the cent): they are read from their tag by supplier and due date (its condition
        // stated as it stands, so that the planner takes it), so the run costs the charges
        // owing, not every charge ever entered. Suppliers with charges come out in code order.
        const QDate month(dueBy.year(), dueBy.month(), 1);
        const QString due = QStringLiteral("ROUND(%1, 2)").arg(data::chargeDueSql());
        const QString owing = db.schema().table(QStringLiteral("CREDITORS")).conditionOn(QStringLiteral("COYSUPOWING"),
                                                                                         QStringLiteral("CREDITORS"));
        QList<Ageing> aged;
        const bool read = db.forEachRow(
            QStringLiteral("SELECT SUPPCODE, TOTAL(CASE WHEN DUEDATE >= ? THEN %1 END), "
                           "TOTAL(CASE WHEN DUEDATE < ? AND DUEDATE >= ? THEN %1 END), "
                           "TOTAL(CASE WHEN DUEDATE < ? AND DUEDATE >= ? THEN %1 END), "
                           "TOTAL(CASE WHEN DUEDATE < ? THEN %1 END) FROM CREDITORS "
                           "WHERE COYCODE = ? AND DUEDATE <= ? AND %2 GROUP BY SUPPCODE ORDER BY SUPPCODE")
                .arg(due, owing),
            {month, month, month.addMonths(-1), month.addMonths(-1), month.addMonths(-2), month.addMonths(-2),
             QString::number(coyNo), dueBy},
            [&](const QVariantList &c) {
                aged.append({c[0].toString(), {c[1].toDouble(), c[2].toDouble(), c[3].toDouble(), c[4].toDouble()}});
                return true;
            });
        if (!read)
            return Outcome::failed(db.lastError());

        // The suppliers and the charges meet in code order; then the rows go in together.
        QList<QVariantMap> rows;
        qsizetype next = 0;
        for (const QVariantMap &supplier : suppliers) {
            const QString code = supplier.value(QStringLiteral("SUPPCODE")).toString();
            while (next < aged.size() && db::compareStored(aged[next].suppCode, code) < 0)
                ++next;
            if (next >= aged.size() || aged[next].suppCode != code)
                continue;
            std::array<double, 4> buckets = aged[next].buckets;
            double total = 0.0;
            for (double &amount : buckets) {
                amount = money::roundCents(amount);
                total += amount;
            }
            if (money::cents(total) == 0)
                continue;
            QString name = supplier.value(QStringLiteral("FULLNAME")).toString().trimmed();
            if (name.isEmpty())
                name = supplier.value(QStringLiteral("BUSNAME")).toString().trimmed();
            rows << QVariantMap{{QStringLiteral("COYCODE"), coyNo},
                                {QStringLiteral("KEYCODE"), key},
                                {QStringLiteral("CLICODE"), QString()},
                                {QStringLiteral("CLIENTDESC"), (code.trimmed() + QLatin1Char(' ') + name).trimmed()},
                                {QStringLiteral("CURRENT"), buckets[0]},
                                {QStringLiteral("MTHONE"), buckets[1]},
                                {QStringLiteral("MTHTWO"), buckets[2]},
                                {QStringLiteral("MTHTHREE"), buckets[3]},
                                {QStringLiteral("AMOUNTDUE"), money::roundCents(total)}};
        }
        for (const QVariantMap &row : rows)
            if (!insertRow(db, QStringLiteral("WOBDEBT"), row))
                return Outcome::failed(db.lastError());
        if (runKey)
            *runKey = key;
        return Outcome::done();
    });
}

}  // namespace creditors
