#include "DebtorAgeing.h"

#include "creditors/AgeingRun.h"
#include "data/CompanyKeys.h"
#include "data/DebtorKeys.h"
#include "data/UnitOfWork.h"
#include "platform/db/RowAccess.h"
#include "platform/money/Money.h"

#include <QHash>

#include <array>
#include <cmath>

namespace debtors {

int debtorBucket(const QDate &reference, const QDate &date) { return creditors::ageingBucket(reference, date); }

namespace {

QDate dateOf(const QVariant &raw) { return QDate::fromString(raw.toString().left(10), Qt::ISODate); }

struct Ageing {
    std::array<double, 4> buckets{};
    QHash<QString, int> invoiceBucket;  // invoice number -> its bucket (-1: left out)
};

}  // namespace

data::Outcome buildAgedDebtorsRun(const db::Database &db, int coyCode, const QDate &reference, AgeingDate dating,
                                  QString *runKey)
{
    const QString coy = data::companyText(coyCode);
    QHash<QString, Ageing> aged;

    // Billed: one pass over the company's debtor rows due by the date.
    const QString dateField = dating == AgeingDate::DueDate ? QStringLiteral("DUEDATE") : QStringLiteral("ENTRYDATE");
    bool read = db.forEachRow(
        QStringLiteral("SELECT CLICODE, INVOICENO, %1, AMOUNT, TOTDEBIT, TOTCREDIT, WROFF, REFUND FROM DEBTORS "
                       "WHERE COYCODE = ? AND DUEDATE <= ?")
            .arg(dateField),
        {coy, reference}, [&](const QVariantList &r) {
            Ageing &a = aged[r[0].toString().trimmed()];
            const int bucket = debtorBucket(reference, dateOf(r[2]));
            const QString invoiceNo = QString::number(qint64(std::llround(r[1].toDouble())));
            if (!a.invoiceBucket.contains(invoiceNo))
                a.invoiceBucket.insert(invoiceNo, bucket);
            if (bucket >= 0)
                a.buckets[size_t(bucket)] +=
                    r[3].toDouble() + r[4].toDouble() - (r[5].toDouble() + r[6].toDouble() + r[7].toDouble());
            return true;
        });
    if (!read)
        return data::Outcome::failed(db.lastError());

    // Paid: one pass over the company's customer receipts by the date.
    read = db.forEachRow(QStringLiteral("SELECT CLICODE, INVOICENO, PAY_DATE, AMOUNT FROM TRANJOU "
                                        "WHERE COYCODE = ? AND PAY_DATE <= ? AND PAYEE = ?"),
                         {coy, reference, data::kCustomerPayee}, [&](const QVariantList &r) {
                             Ageing &a = aged[r[0].toString().trimmed()];
                             const auto paid = a.invoiceBucket.constFind(r[1].toString().trimmed());
                             const int bucket = paid != a.invoiceBucket.cend() ? *paid
                                                                               : debtorBucket(reference, dateOf(r[2]));
                             if (bucket >= 0)
                                 a.buckets[size_t(bucket)] -= r[3].toDouble();
                             return true;
                         });
    if (!read)
        return data::Outcome::failed(db.lastError());

    QList<QVariantMap> customers;
    if (!db::selectRows(db, QStringLiteral("SELECT CLICODE, FULLNAME FROM CLIENTS WHERE COYCODE = :sCoyCode ORDER BY CLICODE"),
                        {{QStringLiteral("sCoyCode"), coy}}, customers))
        return data::Outcome::failed(db.lastError());

    return data::postTogether(db, [&] {
        const QString key = data::newAgeingRunKey(db, coyCode);
        for (const QVariantMap &customer : customers) {
           const QString code = customer.value(QStringLiteral("CLICODE")).toString().trimmed();
           const auto found = aged.constFind(code);
           if (found == aged.cend())
           continue;
           std::array<double, 4> buckets = found->buckets;
           double total = 0.0;
           for (double &amount : buckets) {
           amount = money::roundCents(amount);
           total += amount;
           }
           if (money::cents(total) == 0)
           continue;
           const QString name = customer.value(QStringLiteral("FULLNAME")).toString().trimmed();
           const QVariantMap row{{QStringLiteral("COYCODE"), coyCode},
                             {QStringLiteral("KEYCODE"), key},
                             {QStringLiteral("CLICODE"), code},
                             {QStringLiteral("CLIENTDESC"), (code + QLatin1Char(' ') + name).trimmed()},
                             {QStringLiteral("CURRENT"), buckets[0]},
                             {QStringLiteral("MTHONE"), buckets[1]},
                             {QStringLiteral("MTHTWO"), buckets[2]},
                             {QStringLiteral("MTHTHREE"), buckets[3]},
                             {QStringLiteral("AMOUNTDUE"), money::roundCents(total)}};
           if (!db::insertRow(db, QStringLiteral("WOBDEBT"), row))
           return data::Outcome::failed(db.lastError());
        }
        if (runKey)
           *runKey = key;
        return data::Outcome::done();
    });
}

}  // namespace debtors
