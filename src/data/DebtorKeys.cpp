/*
 * Builds and reads the text keys of customer receipts, places stored pay-method codes in a fixed
 * list, and manages the run keys of the ageing work table. An ageing run draws its key first and
 * hands the same key back when its rows are to be emptied. Apart from the work table, nothing here
 * touches the database.
 */
#include "DebtorKeys.h"

#include "platform/db/Database.h"
#include "platform/db/Query.h"

#include <QRandomGenerator>

#include <cmath>

namespace data {

QString receiptRef(const QString &payerCode, const QString &acctCode, const QString &invoiceNo, qint64 receiptNo)
{
    return payerCode + QLatin1Char('-') + acctCode + QLatin1Char('-') + invoiceNo + QLatin1Char('-')
           + QString::number(receiptNo);
}

qint64 receiptNumberOfRef(const QString &ref)
{
    // Taking the last part from the right keeps a dash inside a code from shifting the number:
    // A-B-200-1005-42 still gives 42.
    const QString last = ref.trimmed().section(QLatin1Char('-'), -1);
    bool ok = false;
    const qint64 n = last.toLongLong(&ok);
    return ok && n > 0 ? n : 0;
}

QStringList receiptPayMethodCodes()
{
    return {QStringLiteral("CC"),   QStringLiteral("DC"), QStringLiteral("CSH"), QStringLiteral("CHQ"),
            QStringLiteral("EF"),   QStringLiteral("DD"), QStringLiteral("Misc"), QStringLiteral("BC"),
            kCreditRedemption};
}

QStringList receiptPayMethodNames()
{
    // Paired by index with receiptPayMethodCodes(), so both lists must change together.
    return {QStringLiteral("Credit Card"), QStringLiteral("Direct Credit"),    QStringLiteral("Cash"),
            QStringLiteral("Cheque"),      QStringLiteral("Electronic Funds"), QStringLiteral("Direct Debit"),
            QStringLiteral("Misc"),        QStringLiteral("Bank Cheque"),      QStringLiteral("Credit redemption")};
}

int receiptPayMethodPosition(const QString &code)
{
    // The match is case-sensitive: " CSH " gives 2, "csh" gives -1.
    return int(receiptPayMethodCodes().indexOf(code.trimmed()));
}

QString newAgeingRunKey(const db::Database &db, int coyCode)
{
    for (;;) {
        const double drawn = double(QRandomGenerator::global()->bounded(1000000));
        // The largest draw, 999999, gives 3098897, so a three-digit company number makes a key of
        // 11 characters, within KEYCODE's 12.
        const qint64 n = qint64(std::llround(drawn * 1.33 * 2.33));
        const QString key = QString::number(coyCode) + QLatin1Char('-') + QString::number(n);
        db::Query held(db, QStringLiteral("SELECT KEYCODE FROM WOBDEBT WHERE KEYCODE = :sKeyCode LIMIT 1"));
        held.bind(QStringLiteral("sKeyCode"), key);
        // A key another run holds is drawn again. When the work table cannot be read the key is
        // given as it is: the run's own writes to the table then fail and report why.
        if (!held.open() || held.isEmpty())
            return key;
    }
}

bool emptyAgeingRun(db::Database &db, const QString &runKey)
{
    // The handle stays in scope until emptyTable() has returned.
    if (auto exclusive = db.tryExclusive())
        return db.emptyTable(QStringLiteral("WOBDEBT"));
    return db.exec(QStringLiteral("DELETE FROM WOBDEBT WHERE KEYCODE = :sKeyCode"),
                   {{QStringLiteral("sKeyCode"), runKey}});
}

}  // namespace data
