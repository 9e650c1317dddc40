#include "AgeingRun.h"

#include "data/DebtorKeys.h"
#include "platform/db/RowAccess.h"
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

        // One pass over the company's charges due by the date, in supplier and due-date order,
        // bucketing as it goes; suppliers with charges come out in code order.
        QList<Ageing> aged;
        const bool read = db.forEachRow(
            QStringLiteral("SELECT SUPPCODE, DUEDATE, AMOUNT, TOTCREDIT, TOTDEBIT, AMTPAID FROM CREDITORS "
                           "WHERE COYCODE = ? AND DUEDATE <= ? ORDER BY SUPPCODE, DUEDATE"),
            {QString::number(coyNo), dueBy}, [&](const QVariantList &c) {
                const QString code = c[0].toString();
                if (aged.isEmpty() || aged.last().suppCode != code)
                    aged.append({code, {}});
                const int bucket = ageingBucket(dueBy, QDate::fromString(c[1].toString(), Qt::ISODate));
                if (bucket >= 0)
                    aged.last().buckets[size_t(bucket)] +=
                        chargeAmountDue(c[2].toDouble(), c[3].toDouble(), c[4].toDouble(), c[5].toDouble());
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
