#include "AgeingRun.h"

#include "RowAccess.h"

#include "data/DebtorKeys.h"
#include "platform/money/Money.h"

#include <array>

namespace creditors {

int ageingBucket(const QDate &reference, const QDate &date)
{
    const int months = (reference.year() - date.year()) * 12 + (reference.month() - date.month());
    if (months < 0)
        return -1;
    return months >= 3 ? 3 : months;
}

Outcome buildAgedCreditorsRun(const db::Database &db, int coyNo, const QDate &dueBy, QString *runKey)
{
    QList<QVariantMap> suppliers;
    if (!selectRows(db, QStringLiteral("SELECT SUPPCODE, SUPPCOY, BUSNAME, FULLNAME FROM LQSUPP "
                                       "WHERE COYNO = :iCoyCode ORDER BY SUPPCODE"),
                    {{QStringLiteral("iCoyCode"), coyNo}}, suppliers))
        return Outcome::failed(db.lastError());

    return postTogether(db, [&] {
        const QString key = data::newAgeingRunKey(db, coyNo);
        for (const QVariantMap &supplier : suppliers) {
            const QString code = supplier.value(QStringLiteral("SUPPCODE")).toString();
            QList<QVariantMap> charges;
            if (!selectRows(db, QStringLiteral("SELECT DUEDATE, AMOUNT, TOTCREDIT, TOTDEBIT, AMTPAID FROM CREDITORS "
                                               "WHERE COYCODE = :sCoyCode AND SUPPCODE = :sSuppCode "
                                               "AND DUEDATE <= :EndDate ORDER BY DUEDATE"),
                            {{QStringLiteral("sCoyCode"), QString::number(coyNo)},
                             {QStringLiteral("sSuppCode"), code},
                             {QStringLiteral("EndDate"), dueBy}},
                            charges))
                return Outcome::failed(db.lastError());
            std::array<double, 4> buckets{};
            for (const QVariantMap &charge : charges) {
                const int bucket = ageingBucket(dueBy, charge.value(QStringLiteral("DUEDATE")).toDate());
                if (bucket < 0)
                    continue;
                buckets[size_t(bucket)] += chargeAmountDue(charge.value(QStringLiteral("AMOUNT")).toDouble(),
                                                           charge.value(QStringLiteral("TOTCREDIT")).toDouble(),
                                                           charge.value(QStringLiteral("TOTDEBIT")).toDouble(),
                                                           charge.value(QStringLiteral("AMTPAID")).toDouble());
            }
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
            const QVariantMap row{{QStringLiteral("COYCODE"), coyNo},
                                  {QStringLiteral("KEYCODE"), key},
                                  {QStringLiteral("CLICODE"), QString()},
                                  {QStringLiteral("CLIENTDESC"), (code.trimmed() + QLatin1Char(' ') + name).trimmed()},
                                  {QStringLiteral("CURRENT"), buckets[0]},
                                  {QStringLiteral("MTHONE"), buckets[1]},
                                  {QStringLiteral("MTHTWO"), buckets[2]},
                                  {QStringLiteral("MTHTHREE"), buckets[3]},
                                  {QStringLiteral("AMOUNTDUE"), money::roundCents(total)}};
            if (!insertRow(db, QStringLiteral("WOBDEBT"), row))
                return Outcome::failed(db.lastError());
        }
        if (runKey)
            *runKey = key;
        return Outcome::done();
    });
}

}  // namespace creditors
