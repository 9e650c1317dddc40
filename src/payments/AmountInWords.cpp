#include "AmountInWords.h"

#include "platform/money/Money.h"

#include <QStringList>

#include <cmath>

namespace payments {

namespace {

const char *const kUnits[] = {"Zero ", "One ", "Two ", "Three ", "Four ", "Five ", "Six ", "Seven ", "Eight ", "Nine "};
const char *const kTeens[] = {"Ten ",     "Eleven ",  "Twelve ",    "Thirteen ", "Fourteen ",
                              "Fifteen ", "Sixteen ", "Seventeen ", "Eighteen ", "Nineteen "};
const char *const kTens[] = {"", "", "Twenty ", "Thirty ", "Forty ", "Fifty ", "Sixty ", "Seventy ", "Eighty ", "Ninety "};
// The suffix of each group of three digits; "Hundred " is said inside a group.
const char *const kSuffixes[] = {"Hundred ", "Thousand, ", "Million, ", "Billion, ", "Trillion, ", "Quadrillion, "};
constexpr int kGroups = int(sizeof kSuffixes / sizeof *kSuffixes);

// The words of a group of up to three digits; zero digits say nothing.
QString groupWords(int group)
{
    const int hundreds = group / 100;
    const int lastTwo = group % 100;
    const int tens = lastTwo / 10;
    const int units = lastTwo % 10;
    QString words;
    if (hundreds > 0) {
        words += QLatin1String(kUnits[hundreds]) + QLatin1String(kSuffixes[0]);
        if (lastTwo > 0)
            words += QStringLiteral("and ");
    }
    if (tens == 1)
        return words + QLatin1String(kTeens[units]);
    if (tens >= 2)
        words += QLatin1String(kTens[tens]);
    if (units > 0)
        words += QLatin1String(kUnits[units]);
    return words;
}

QString errorWords() { return QStringLiteral("ERROR:"); }

}  // namespace

QString amountInWords(double amount)
{
    if (!std::isfinite(amount))
        return errorWords();
    const double held = money::roundCents(std::fabs(amount));
    // The amount to cents as decimal digits: "1220.30".
    const QString digits = QString::number(held, 'f', 2);
    const QString whole = digits.left(digits.size() - 3);
    const int cents = digits.right(2).toInt();
    if (whole.size() > 3 * kGroups)
        return errorWords();

    // From the lowest group upwards, each group's words go in front of those so far, with its
    // suffix between; a group of three zeros says nothing, not even its suffix.
    QString words;
    int index = 0;
    for (qsizetype end = whole.size(); end > 0; end -= 3, ++index) {
        const qsizetype start = std::max<qsizetype>(0, end - 3);
        const int group = whole.mid(start, end - start).toInt();
        if (group == 0)
            continue;
        words = groupWords(group) + (index > 0 ? QLatin1String(kSuffixes[index]) : QLatin1String()) + words;
    }
    if (words.endsWith(QLatin1String(", ")))
        words.remove(words.size() - 2, 1);

    if (cents > 0) {
        if (!words.isEmpty())
            words += QStringLiteral("dollars and ");
        return words + groupWords(cents) + QStringLiteral("cents.");
    }
    return words.isEmpty() ? words : words + QStringLiteral("dollars and zero cents.");
}

}  // namespace payments
