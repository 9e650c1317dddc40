#include "Values.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>

namespace db {

// Works on the decimal digits as text. For 2.675 and 2 decimals the digits are 2675 and whole is 0
// + 2 + 1 = 3, so 267 is kept, the next digit 5 rounds it up to 268, and "268e-2" is read back as
// 2.68.
double roundDecimal(double value, int decimals)
{
    // Infinities and NaN have no digits to round and pass through unchanged. Negative zero comes
    // back as plain zero.
    if (!std::isfinite(value) || value == 0.0)
        return value == 0.0 ? 0.0 : value;
    // The shortest decimal text that reads back as the same double is the value a person typed
    // or was shown; rounding that text avoids the binary error of value * 10^decimals.
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    std::string text(buf, res.ptr);
    const bool negative = text[0] == '-';
    if (negative)
        text.erase(0, 1);
    const auto ePos = text.find('e');
    const int exponent = std::stoi(text.substr(ePos + 1));
    std::string digits = text.substr(0, ePos);
    digits.erase(std::remove(digits.begin(), digits.end(), '.'), digits.end());
    // digits d0 d1 d2 ... stand for d0.d1d2... x 10^exponent, so value x 10^decimals has
    // `whole` digits before its decimal point.
    const int whole = exponent + decimals + 1;
    if (whole >= int(digits.size()))
        return value;  // no more decimals than asked for
    // The first digit lies at least two places past the last decimal kept, as with 0.005 to 1
    // decimal, so it cannot round up. When whole is 0 the first digit still decides: 0.05 gives
    // 0.1 and 0.04 gives 0.
    if (whole < 0)
        return 0.0;
    std::string scaled = digits.substr(0, size_t(whole));
    if (digits[size_t(whole)] >= '5') {
        int i = int(scaled.size()) - 1;
        // Carries through trailing nines. If every digit was a nine, or none was kept, a leading 1
        // is added: 9.99 to 1 decimal goes from 99 to 100, read back as 10.
        for (; i >= 0 && scaled[size_t(i)] == '9'; --i)
            scaled[size_t(i)] = '0';
        if (i < 0)
            scaled.insert(scaled.begin(), '1');
        else
            ++scaled[size_t(i)];
    }
    if (scaled.empty())
        return 0.0;
    const std::string out = (negative ? "-" : "") + scaled + "e-" + std::to_string(decimals);
    double result = 0.0;
    std::from_chars(out.data(), out.data() + out.size(), result);
    return result == 0.0 ? 0.0 : result;
}

QVariant emptyValue(const FieldDef &field)
{
    switch (field.type) {
    case FieldType::Char:
    case FieldType::Memo:
        return QString();
    case FieldType::Numeric:
        // Without decimals the type is qint64, matching what toWhole gives for a value that is
        // present.
        return field.decimals == 0 ? QVariant(qint64(0)) : QVariant(0.0);
    case FieldType::Integer:
    case FieldType::Logical:
        return qint64(0);
    case FieldType::Double:
        return 0.0;
    case FieldType::Date:
        return QDate();
    }
    return {};
}

static double toDouble(const QVariant &v)
{
    if (v.isNull())
        return 0.0;
    if (v.typeId() == QMetaType::QString) {
        bool ok = false;
        const double d = v.toString().trimmed().toDouble(&ok);
        return ok ? d : 0.0;
    }
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? 1.0 : 0.0;
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? d : 0.0;
}

static QDate toDate(const QVariant &v)
{
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date();
    const QString s = v.toString().trimmed();
    if (s.isEmpty())
        return {};
    // The first ten characters are the ISO date, so text that carries a time after it still yields
    // its day.
    return QDate::fromString(s.left(10), Qt::ISODate);
}

static QString rightTrimmed(const QString &s)
{
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1).isSpace())
        --n;
    return s.left(n);
}

// A whole number kept exact beyond the 15 digits a double holds (16-digit reference numbers):
// integer values and texts of digits are taken as they are, anything else is rounded.
static qint64 toWhole(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
        return v.toLongLong();
    case QMetaType::QString: {
        bool ok = false;
        // Parsed directly as an integer because a double would turn 9007199254740993 into
        // 9007199254740992. Text such as "12.5" fails here and is rounded below to 13.
        const qint64 n = v.toString().trimmed().toLongLong(&ok);
        if (ok)
            return n;
        break;
    }
    default:
        break;
    }
    return qint64(std::llround(roundDecimal(toDouble(v), 0)));
}

QVariant storedValue(const FieldDef &field, const QVariant &value)
{
    switch (field.type) {
    case FieldType::Char: {
        QString s = value.isNull() ? QString() : value.toString();
        s = rightTrimmed(s);
        // Trimmed again because the cut can expose a space: "AB CD" at width 3 becomes "AB " and
        // then "AB". A width of 0 means no cut.
        if (field.width > 0 && s.size() > field.width)
            s = rightTrimmed(s.left(field.width));
        // Replaces a null string with an empty one, so missing text is stored as empty text and
        // not as NULL.
        return s.isNull() ? QString(QLatin1String("")) : s;
    }
    case FieldType::Memo: {
        const QString s = value.isNull() ? QString() : value.toString();
        return s.isNull() ? QString(QLatin1String("")) : s;
    }
    case FieldType::Numeric:
        if (field.decimals == 0)
            return toWhole(value);
        return roundDecimal(toDouble(value), field.decimals);
    case FieldType::Integer:
        return toWhole(value);
    case FieldType::Logical:
        return qint64(toDouble(value) != 0.0 ? 1 : 0);
    case FieldType::Double:
        return toDouble(value);
    case FieldType::Date: {
        const QDate d = toDate(value);
        // ISO text sorts by bytes in date order, which lets compareStored order dates as plain
        // text.
        return d.isValid() ? QVariant(d.toString(Qt::ISODate)) : QVariant();
    }
    }
    return {};
}

QVariant readValue(const FieldDef &field, const QVariant &raw)
{
    if (raw.isNull())
        return emptyValue(field);
    switch (field.type) {
    case FieldType::Char:
    case FieldType::Memo:
        return raw.toString();
    case FieldType::Numeric:
        if (field.decimals == 0)
            return toWhole(raw);
        return toDouble(raw);
    case FieldType::Integer:
    case FieldType::Logical:
        return toWhole(raw);
    case FieldType::Double:
        return toDouble(raw);
    case FieldType::Date:
        return toDate(raw);
    }
    return {};
}

int compareStored(const QVariant &a, const QVariant &b, bool nullsFirst)
{
    // Values of different kinds are decided by rank alone: numbers 1, text 2, and NULL 0 or 3
    // depending on the end it belongs to.
    auto rank = [nullsFirst](const QVariant &v) {
        if (v.isNull())
            return nullsFirst ? 0 : 3;
        switch (v.typeId()) {
        case QMetaType::QString:
        case QMetaType::QByteArray:
            return 2;
        default:
            return 1;
        }
    };
    const int ra = rank(a), rb = rank(b);
    if (ra != rb)
        return ra < rb ? -1 : 1;
    if (ra == 0 || ra == 3)
        return 0;
    if (ra == 1) {
        // SQLite compares an INTEGER with a REAL by value; whole numbers compare exactly.
        if (a.typeId() != QMetaType::Double && b.typeId() != QMetaType::Double) {
            const qint64 x = a.toLongLong(), y = b.toLongLong();
            return x < y ? -1 : (x > y ? 1 : 0);
        }
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    // Compared as UTF-8 because QString's UTF-16 order differs beyond the basic plane: U+1F600
    // sorts before U+FF5E in UTF-16 units but after it in UTF-8 bytes.
    const QByteArray x = a.toString().toUtf8(), y = b.toString().toUtf8();
    const int n = std::memcmp(x.constData(), y.constData(), size_t(std::min(x.size(), y.size())));
    if (n != 0)
        return n < 0 ? -1 : 1;
    // With equal leading bytes the shorter text comes first, so "AB" precedes "ABC".
    return x.size() < y.size() ? -1 : (x.size() > y.size() ? 1 : 0);
}

}  // namespace db
