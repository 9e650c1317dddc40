/*
 * Builds the text keys that tie job cards, estimates, quick quotes and ledger rows together, from
 * its arguments alone. The compound keys hand their parts to joinKey() in a fixed order, with
 * keyNumber() supplying the numeric parts. For a new estimate, the result of
 * nextEstimateSequence() goes into estimateNumber(), whose result goes into estimateKey().
 */
#include "JobKeys.h"

#include "BankingKeys.h"
#include "CompanyKeys.h"

namespace data {

QString jobLinkCode(int coyCode) { return departmentLinkCode(coyCode, 0); }

const QStringList &newJobCardTotals()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const QStringList totals{
        QStringLiteral("TOTALCHARG"), QStringLiteral("TOTALWROFF"), QStringLiteral("TOTALCOST"),
        QStringLiteral("TOTALBILL"),  QStringLiteral("TOTALDEBIT"), QStringLiteral("TOTALCRED"),
        QStringLiteral("TOTALGST"),   QStringLiteral("CURRDUE"),    QStringLiteral("UNCHTIME"),
        QStringLiteral("UNCHDISB"),   QStringLiteral("C_TSCHARG"),  QStringLiteral("C_DISCHARG"),
        QStringLiteral("ACTTIMCHA"),  QStringLiteral("ACTDISCHA"),  QStringLiteral("YTDDISCOST"),
        QStringLiteral("YTDBILLED"),  QStringLiteral("YTDPAID"),    QStringLiteral("LYRBILLED"),
        QStringLiteral("C_TSCOST"),   QStringLiteral("C_DISCOST"),  QStringLiteral("YTDTSCOST"),
        QStringLiteral("YTDTSCHA"),   QStringLiteral("WITHHELD"),   QStringLiteral("C_WROFF"),
        QStringLiteral("LYTIMCHA"),   QStringLiteral("LYTIMCOST"),  QStringLiteral("LYDISCHA"),
        QStringLiteral("LYRWROFF"),   QStringLiteral("LYRPAID"),
    };
    return totals;
}

QString estimateNumber(const QString &jobLink, int sequence)
{
    return jobLink.trimmed() + QLatin1Char('/') + QString::number(sequence);
}

int nextEstimateSequence(const QString &lastQuoteNo)
{
    const QString last = lastQuoteNo.trimmed();
    if (last.isEmpty())
        return 1;
    const qsizetype slash = last.lastIndexOf(QLatin1Char('/'));
    bool ok = false;
    // "SMITH-3-2-0/4" has its last slash at index 11, leaving "4", so the result is 5. With no
    // slash, ok stays false and the result is 1.
    const int n = slash < 0 ? 0 : last.mid(slash + 1).trimmed().toInt(&ok);
    return (ok && n > 0 ? n : 0) + 1;
}

QString estimateKey(const QString &cliCode, const QString &quoteNo, int coyCode)
{
    return joinKey({cliCode, quoteNo, keyNumber(coyCode)});
}

QString copiedEstimateKey(const QString &cliCode, const QString &quoteNo) { return joinKey({cliCode, quoteNo}); }

QString quickQuoteNumber(qint64 invoiceNumber) { return QStringLiteral("QUO-") + keyNumber(invoiceNumber); }

// The quote number leads here, whereas estimateKey() takes the customer code first. Both are
// strings, so the compiler won't notice a swap.
QString quickQuoteKey(const QString &quoteNo, const QString &cliCode, int coyCode)
{
    return joinKey({quoteNo, cliCode, keyNumber(coyCode)});
}

QString ledgerCodeKey(const QString &code, int coyCode) { return joinKey({code, keyNumber(coyCode)}); }

}  // namespace data
