#include "DebtorAgeing.h"

#include "creditors/AgeingRun.h"
#include "data/CompanyKeys.h"
#include "data/DebtorKeys.h"
#include "data/UnitOfWork.h"
#include "platform/db/RowAccess.h"
#include "platform/db/Values.h"
#include "platform/money/Money.h"

#include <array>

namespace debtors {

int debtorBucket(const QDate &reference, const QDate &date) { return creditors::ageingBucket(reference, date); }

namespace {

// The bucket of a date column as SQL, by the first days of the reference month and the two
// before it (bound as :dMonth0, :dMonth1, :dMonth2) and the reference month's last day
// (:dMonthEnd): debtorBucket() for a stored date; an empty date falls in the oldest bucket, as
// an invalid date does there.
QString bucketSql(const QString &column)
{
    return QStringLiteral("(CASE WHEN %1 > :dMonthEnd THEN -1 WHEN %1 >= :dMonth0 THEN 0 WHEN %1 >= :dMonth1 THEN 1 "
                          "WHEN %1 >= :dMonth2 THEN 2 ELSE 3 END)")
        .arg(column);
}

// What each customer of the company owes by bucket, in code order, worked out by SQLite in one
// statement: the debtor rows due by the date in the bucket of their date, less the receipts by
// the date, each in the bucket of the invoice it pays (the first debtor row in the run of the
// invoice key the receipt's posting pays, INVCLILNK: invoice number, customer and company) or
// else of its payment date. Each customer's name is found by its code (FULLNAME null: not on
// file, left out); the "+" keeps the invoice look-up on the key.
QString owingSql(const QString &dateField)
{
    const QString paidBucket =
        QStringLiteral("COALESCE((SELECT %1 FROM DEBTORS I WHERE I.INVCLILNK = P.INVOICENO || '-' || P.CLICODE || '-' "
                       "|| P.COYCODE AND +I.DUEDATE <= :dReference ORDER BY I.ROWID LIMIT 1), %2)")
            .arg(bucketSql(QStringLiteral("I.") + dateField), bucketSql(QStringLiteral("P.PAY_DATE")));
    QString buckets;
    for (int b = 0; b < 4; ++b)
        buckets += QStringLiteral(", TOTAL(CASE WHEN B = %1 THEN V END) AS B%1").arg(b);
    return QStringLiteral("SELECT A.CLICODE, (SELECT C.FULLNAME FROM CLIENTS C WHERE C.COYCODE = :sCoyCode "
                          "AND C.CLICODE = A.CLICODE ORDER BY C.ROWID LIMIT 1) AS FULLNAME, A.B0, A.B1, A.B2, A.B3 "
                          "FROM (SELECT CLICODE")
           + buckets
           + QStringLiteral(" FROM (SELECT D.CLICODE AS CLICODE, %1 AS B, IFNULL(D.AMOUNT, 0) + IFNULL(D.TOTDEBIT, 0) "
                            "- (IFNULL(D.TOTCREDIT, 0) + IFNULL(D.WROFF, 0) + IFNULL(D.REFUND, 0)) AS V FROM DEBTORS D "
                            "WHERE D.COYCODE = :sCoyCode AND D.DUEDATE <= :dReference "
                            "UNION ALL SELECT P.CLICODE, %2, -IFNULL(P.AMOUNT, 0) FROM TRANJOU P "
                            "WHERE P.COYCODE = :sCoyCode AND P.PAY_DATE <= :dReference AND P.PAYEE = :sPayee) U "
                            "GROUP BY CLICODE) A ORDER BY A.CLICODE")
                 .arg(bucketSql(QStringLiteral("D.") + dateField), paidBucket);
}

}  // namespace

data::Outcome buildAgedDebtorsRun(const db::Database &db, int coyCode, const QDate &reference, AgeingDate dating,
                                  QString *runKey)
{
    const QString coy = data::companyText(coyCode);
    const QDate month0(reference.year(), reference.month(), 1);
    const QString dateField = dating == AgeingDate::DueDate ? QStringLiteral("DUEDATE") : QStringLiteral("ENTRYDATE");
    QList<QVariantMap> owing;
    if (!db::selectRows(db, owingSql(dateField),
                        {{QStringLiteral("sCoyCode"), coy},
                         {QStringLiteral("dReference"), reference},
                         {QStringLiteral("sPayee"), data::kCustomerPayee},
                         {QStringLiteral("dMonthEnd"), month0.addMonths(1).addDays(-1)},
                         {QStringLiteral("dMonth0"), month0},
                         {QStringLiteral("dMonth1"), month0.addMonths(-1)},
                         {QStringLiteral("dMonth2"), month0.addMonths(-2)}},
                        owing))
        return data::Outcome::failed(db.lastError());

    // The rows go in through one statement, their values kept to the record format.
    const db::TableDef &work = db.schema().table(QStringLiteral("WOBDEBT"));
    const QStringList fields{QStringLiteral("COYCODE"), QStringLiteral("KEYCODE"), QStringLiteral("CLICODE"),
                             QStringLiteral("CLIENTDESC"), QStringLiteral("CURRENT"), QStringLiteral("MTHONE"),
                             QStringLiteral("MTHTWO"), QStringLiteral("MTHTHREE"), QStringLiteral("AMOUNTDUE")};
    const QString insert = QStringLiteral("INSERT INTO WOBDEBT (\"%1\") VALUES (%2)")
                               .arg(fields.join(QStringLiteral("\", \"")),
                                    QStringList(fields.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
    return data::postTogether(db, [&] {
        const QString key = data::newAgeingRunKey(db, coyCode);
        for (const QVariantMap &customer : std::as_const(owing)) {
            std::array<double, 4> buckets{};
            double total = 0.0;
            for (int b = 0; b < 4; ++b) {
                buckets[size_t(b)] = money::roundCents(customer.value(QStringLiteral("B%1").arg(b)).toDouble());
                total += buckets[size_t(b)];
            }
            if (money::cents(total) == 0)
                continue;
            if (customer.value(QStringLiteral("FULLNAME")).isNull())
                continue;
            const QString code = customer.value(QStringLiteral("CLICODE")).toString().trimmed();
            const QString name = customer.value(QStringLiteral("FULLNAME")).toString().trimmed();
            const QVariantList values{coyCode, key, code, (code + QLatin1Char(' ') + name).trimmed(), buckets[0],
                                      buckets[1], buckets[2], buckets[3], money::roundCents(total)};
            QVariantList stored;
            for (int i = 0; i < fields.size(); ++i)
                stored << db::storedValue(work.fieldDef(fields[i]), values[i]);
            if (!db.write(insert, stored))
                return data::Outcome::failed(db.lastError());
        }
        if (runKey)
            *runKey = key;
        return data::Outcome::done();
    });
}

}  // namespace debtors
