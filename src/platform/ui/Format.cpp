/*
 * Turns numbers, dates and times into text by way of mask strings, and reads typed numbers and
 * dates back into values. A number mask is cut into sections, one section is picked by sign and by
 * what remains after rounding, and it is parsed into items, measured and then drawn. Date and time
 * masks are walked letter by letter in a single routine that calls itself for the composite
 * letters. The reading side takes several typed shapes and answers with an empty optional or a
 * null date when the text does not fit. Apart from constant tables and patterns there is no shared
 * state, but some date results depend on the current year.
 */
#include "Format.h"

#include "platform/db/Values.h"

#include <QRegularExpression>

#include <cmath>

namespace ui {

namespace {

const char *const kLongMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};
// Monday comes first because QDate::dayOfWeek() counts from 1 for Monday to 7 for Sunday.
const char *const kLongDays[] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};

// formatParts() expands "ddddd" and "c" through this mask, and six or more d's through the long
// one. Neither mask may itself contain such a run or a "c", or the expansion would never end.
const QString kShortDateMask = QStringLiteral("d/mm/yyyy");
const QString kLongDateMask = QStringLiteral("dddd, d mmmm yyyy");

// A quoted text at mask[i]: appended to `out`, returns the index after its closing quote.
qsizetype takeQuoted(const QString &mask, qsizetype i, QString &out)
{
    // The closing quote must be the same character as the opening one, so "it's" in double quotes
    // keeps its apostrophe. Without a closing quote the text runs to the end of the mask and the
    // returned index lies one past the size, so callers must test with "<" before reading again.
    const qsizetype end = mask.indexOf(mask.at(i), i + 1);
    const qsizetype stop = end < 0 ? mask.size() : end;
    out += mask.mid(i + 1, stop - i - 1);
    return stop + 1;
}

bool isQuote(QChar c) { return c == QLatin1Char('"') || c == QLatin1Char('\''); }

// ---- numbers ----

enum class Item { Literal, Zero, Hash, Point, Comma };
// One element of a parsed number section. The text is filled for literals alone; the other kinds
// carry their meaning in the kind.
struct MaskItem {
    Item kind;
    QString text;  // literals
};

// Splits a mask at the ";" that are not inside quotes.
QStringList sections(const QString &mask)
{
    // The quotes stay in the pieces because parseSection() still needs them to tell literal text
    // from digit places. The result has at least one piece, even for an empty mask, and empty
    // pieces are kept so that positions hold: "0;;-" gives "0", "" and "-".
    QStringList out;
    QString current;
    QChar quote;
    for (const QChar c : mask) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
        } else if (c == QLatin1Char(';')) {
            out << current;
            current.clear();
            continue;
        }
        current += c;
    }
    out << current;
    return out;
}

// Reads one section into items. Once a point has been seen, a further point or comma is plain
// text, so "0.0.0" has one decimal point and one literal dot.
QList<MaskItem> parseSection(const QString &section)
{
    QList<MaskItem> items;
    bool seenPoint = false;
    for (qsizetype i = 0; i < section.size(); ++i) {
        const QChar c = section.at(i);
        if (isQuote(c)) {
            QString text;
            // takeQuoted() returns the index after the closing quote; one is taken off because the
            // loop adds it again.
            i = takeQuoted(section, i, text) - 1;
            items.append({Item::Literal, text});
        } else if (c == QLatin1Char('0')) {
            items.append({Item::Zero, {}});
        } else if (c == QLatin1Char('#')) {
            items.append({Item::Hash, {}});
        } else if (c == QLatin1Char('.') && !seenPoint) {
            seenPoint = true;
            items.append({Item::Point, {}});
        } else if (c == QLatin1Char(',') && !seenPoint) {
            items.append({Item::Comma, {}});
        } else {
            items.append({Item::Literal, QString(c)});
        }
    }
    return items;
}

// What a section demands of the number: how many decimals to round to, how many of them must show
// even when zero, and how many whole digits to pad to.
struct Layout {
    int maxDecimals = 0;
    int minDecimals = 0;
    int minWhole = 0;
    bool grouping = false;
    bool hasPoint = false;
};

// Measures a section. For "#,##0.0#" it finds four whole places with the first zero in the last
// one, so minWhole is 1; there are two decimals at most and one at least, and grouping is on.
Layout layoutOf(const QList<MaskItem> &items)
{
    Layout l;
    int wholePlaces = 0;
    int wholeFromFirstZero = -1;
    for (const MaskItem &it : items) {
        const bool digit = it.kind == Item::Zero || it.kind == Item::Hash;
        if (it.kind == Item::Point) {
            l.hasPoint = true;
        } else if (it.kind == Item::Comma) {
            l.grouping = true;
        } else if (digit && !l.hasPoint) {
            ++wholePlaces;
            if (it.kind == Item::Zero && wholeFromFirstZero < 0)
                wholeFromFirstZero = wholePlaces - 1;
        } else if (digit) {
            ++l.maxDecimals;
            // The last "0" after the point sets the minimum, so a "#" standing before it is forced
            // to show too: "0.#0" has minDecimals 2.
            if (it.kind == Item::Zero)
                l.minDecimals = l.maxDecimals;
        }
    }
    // Every place from the first "0" up to the point must show a digit, including any "#" between:
    // "#0##" gives 4 - 1 = 3.
    l.minWhole = wholeFromFirstZero < 0 ? 0 : wholePlaces - wholeFromFirstZero;
    return l;
}

// A comma goes in wherever the number of digits still to come is a multiple of three, so "1234567"
// becomes "1,234,567". Expects digits without a sign.
QString grouped(const QString &digits)
{
    QString out;
    const qsizetype n = digits.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += QLatin1Char(',');
        out += digits.at(i);
    }
    return out;
}

// Draws a non-negative value, already rounded to the section's decimals.
QString render(const QList<MaskItem> &items, const Layout &l, double value, bool minus)
{
    const QString fixed = QString::number(value, 'f', l.maxDecimals);
    const qsizetype point = fixed.indexOf(QLatin1Char('.'));
    QString whole = point < 0 ? fixed : fixed.left(point);
    QString fraction = point < 0 ? QString() : fixed.mid(point + 1);
    // A lone zero is dropped first and put back by the padding when the mask asks for it, so 0.5
    // is ".5" under "#.00" and "0.50" under "0.00".
    if (whole == QLatin1String("0"))
        whole.clear();
    while (whole.size() < l.minWhole)
        whole.prepend(QLatin1Char('0'));
    // Trailing zeros go until the required decimals are reached: 2.50 under "0.0#" becomes 2.5.
    while (fraction.size() > l.minDecimals && fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    // Grouping follows the padding so that padded zeros are grouped as well: 5 under "0,000" gives
    // "0,005".
    if (l.grouping)
        whole = grouped(whole);

    QString out;
    if (minus)
        out += QLatin1Char('-');
    bool wholeDone = false;
    bool afterPoint = false;
    int fractionIndex = 0;
    for (const MaskItem &it : items) {
        switch (it.kind) {
        case Item::Literal:
            out += it.text;
            break;
        case Item::Comma:
            break;
        case Item::Zero:
        case Item::Hash:
            if (afterPoint) {
                if (fractionIndex < fraction.size())
                    out += fraction.at(fractionIndex);
                ++fractionIndex;
            } else if (!wholeDone) {
                out += whole;
                wholeDone = true;
            }
            break;
        case Item::Point:
            // A mask such as ".00" has no whole place, so the whole part is written here, or 12.5
            // would lose its 12.
            if (!wholeDone) {
                out += whole;
                wholeDone = true;
            }
            // With no decimals left the point goes too, so 5 under "0.##" is "5" and not "5.".
            if (!fraction.isEmpty())
                out += QLatin1Char('.');
            afterPoint = true;
            break;
        }
    }
    return out;
}

// ---- dates ----

int runLength(const QString &mask, qsizetype i)
{
    const QChar c = mask.at(i).toLower();
    qsizetype j = i;
    while (j < mask.size() && mask.at(j).toLower() == c)
        ++j;
    return int(j - i);
}

QString twoDigits(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

bool hasHalfDay(const QString &mask)
{
    const QString lower = mask.toLower();
    return lower.contains(QLatin1String("am/pm")) || lower.contains(QLatin1String("a/p"))
           || lower.contains(QLatin1String("ampm"));
}

QString formatParts(const QDate &date, const QTime &time, const QString &mask)
{
    // Looked up over the whole mask beforehand, because the hour is usually written before the
    // am/pm mark that turns it into a twelve-hour one.
    const bool twelveHour = hasHalfDay(mask);
    QString out;
    // The last mask letter handled, which tells minutes from months. Separators and quoted text
    // leave it alone, so the "mm" in "hh:mm" still follows an "h".
    QChar lastLetter;
    for (qsizetype i = 0; i < mask.size();) {
        const QChar raw = mask.at(i);
        const QChar c = raw.toLower();
        if (isQuote(raw)) {
            i = takeQuoted(mask, i, out);
            continue;
        }
        const int n = (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ? runLength(mask, i) : 1;
        int used = n;
        if (c == QLatin1Char('d')) {
            if (n == 1)
                out += QString::number(date.day());
            else if (n == 2)
                out += twoDigits(date.day());
            else if (n == 3)
                out += shortDayName(date.dayOfWeek());
            else if (n == 4)
                out += longDayName(date.dayOfWeek());
            else if (n == 5)
                out += formatParts(date, time, kShortDateMask);
            else
                out += formatParts(date, time, kLongDateMask);
        } else if (c == QLatin1Char('m') && lastLetter == QLatin1Char('h') && n <= 2) {
            out += n == 1 ? QString::number(time.minute()) : twoDigits(time.minute());
        } else if (c == QLatin1Char('m')) {
            if (n == 1)
                out += QString::number(date.month());
            else if (n == 2)
                out += twoDigits(date.month());
            else if (n == 3)
                out += shortMonthName(date.month());
            else
                out += longMonthName(date.month());
        } else if (c == QLatin1Char('y')) {
            if (n <= 2)
                out += twoDigits(((date.year() % 100) + 100) % 100);
            else
                out += QStringLiteral("%1").arg(date.year(), 4, 10, QLatin1Char('0'));
        } else if (c == QLatin1Char('h')) {
            int hour = time.hour();
            if (twelveHour)
                hour = hour % 12 == 0 ? 12 : hour % 12;
            // At most two letters are used at a time here; the rest of a longer run is taken up by
            // the next pass of the loop.
            used = std::min(n, 2);
            out += used == 1 ? QString::number(hour) : twoDigits(hour);
        } else if (c == QLatin1Char('n')) {
            used = std::min(n, 2);
            out += used == 1 ? QString::number(time.minute()) : twoDigits(time.minute());
        } else if (c == QLatin1Char('s')) {
            used = std::min(n, 2);
            out += used == 1 ? QString::number(time.second()) : twoDigits(time.second());
        } else if (c == QLatin1Char('z')) {
            used = n >= 3 ? 3 : 1;
            out += used == 1 ? QString::number(time.msec()) : QStringLiteral("%1").arg(time.msec(), 3, 10, QLatin1Char('0'));
        } else if (c == QLatin1Char('a')) {
            const QString rest = mask.mid(i);
            const bool pm = time.hour() >= 12;
            if (rest.startsWith(QLatin1String("am/pm"), Qt::CaseInsensitive)) {
                // The word is copied from the mask, so its case is kept: "AM/PM" gives "PM" and
                // "am/pm" gives "pm".
                const QString word = rest.mid(pm ? 3 : 0, 2);
                out += word;
                used = 5;
            } else if (rest.startsWith(QLatin1String("a/p"), Qt::CaseInsensitive)) {
                out += rest.mid(pm ? 2 : 0, 1);
                used = 3;
            } else if (rest.startsWith(QLatin1String("ampm"), Qt::CaseInsensitive)) {
                out += pm ? QStringLiteral("PM") : QStringLiteral("AM");
                used = 4;
            } else {
                out += raw;
                used = 1;
            }
        } else if (c == QLatin1Char('c')) {
            out += formatParts(date, time, kShortDateMask);
            // Midnight counts as having no time, so "c" shows the date alone. formatDate() relies
            // on this, as it passes midnight.
            if (time.isValid() && time != QTime(0, 0))
                out += QLatin1Char(' ') + formatParts(date, time, QStringLiteral("hh:nn:ss"));
            used = 1;
        } else if (c == QLatin1Char('t')) {
            used = std::min(n, 2);
            out += formatParts(date, time, used == 1 ? QStringLiteral("hh:nn") : QStringLiteral("hh:nn:ss"));
        } else {
            out += raw;
            used = 1;
        }
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            lastLetter = c;
        i += used;
    }
    return out;
}

// Accepts the first three letters or the full name in any case, plus "sept"; other lengths such as
// "janu" give 0, which callers take as no month.
int monthFromName(const QString &word)
{
    if (word.size() < 3)
        return 0;
    for (int m = 1; m <= 12; ++m) {
        const QString name = longMonthName(m);
        if (name.startsWith(word, Qt::CaseInsensitive) && (word.size() == 3 || word.size() == name.size()))
            return m;
        if (word.size() == 4 && m == 9 && word.compare(QLatin1String("sept"), Qt::CaseInsensitive) == 0)
            return 9;
    }
    return 0;
}

// Places a two-digit year between 49 years back and 50 years ahead of the current one. If this
// year is 2026, 76 gives 2076, while 77 gives 2077, which is beyond the limit and becomes 1977.
int windowedYear(int twoDigit)
{
    const int thisYear = QDate::currentDate().year();
    int year = thisYear / 100 * 100 + twoDigit;
    if (year > thisYear + 50)
        year -= 100;
    else if (year <= thisYear - 50)
        year += 100;
    return year;
}

}  // namespace

QString shortDateMask() { return kShortDateMask; }
QString longDateMask() { return kLongDateMask; }

QString formatNumber(double value, const QString &mask)
{
    if (!std::isfinite(value))
        return QString::number(value);
    if (mask.isEmpty())
        return numberText(value);
    const QStringList parts = sections(mask);
    // A negative section carries its own sign marks, so no minus is added: -5 under "0.00;(0.00)"
    // is "(5.00)". An empty or absent one falls back to the first section with a leading minus.
    const bool negativeSection = value < 0 && parts.size() >= 2 && !parts.at(1).isEmpty();
    QList<MaskItem> items = parseSection(parts.at(negativeSection ? 1 : 0));
    Layout layout = layoutOf(items);
    double rounded = db::roundDecimal(std::fabs(value), layout.maxDecimals);
    bool minus = value < 0 && !negativeSection;
    // Zero is judged after rounding, so -0.004 under "0.00" shows "0.00" without a minus. Under
    // "0.00;(0.00)" it also leaves the negative section for the first, or for the third when that
    // is filled.
    if (rounded == 0.0) {
        minus = false;
        const int zeroIndex = parts.size() >= 3 && !parts.at(2).isEmpty() ? 2 : 0;
        if (zeroIndex != 0 || negativeSection) {
            items = parseSection(parts.at(zeroIndex));
            layout = layoutOf(items);
        }
        rounded = 0.0;
    }
    return render(items, layout, rounded, minus);
}

// Translates a mask for Qt's own date widgets and functions, where months are capital M's.
// "d/mm/yyyy" becomes "d/MM/yyyy". Letters other than d, m and y are carried over as literal text.
QString qtDateFormat(const QString &mask)
{
    QString out;
    // Quoted and unquoted text is collected here until the next field, so neighbouring pieces
    // share one pair of quotes. Two pairs side by side would make a doubled quote, which Qt reads
    // as an apostrophe.
    QString literal;
    auto flushLiteral = [&] {
        if (literal.isEmpty())
            return;
        // Qt reads letters as fields: text with letters (or quotes) goes in quotes.
        const bool plain =
            std::none_of(literal.begin(), literal.end(), [](QChar c) { return c.isLetter() || c == QLatin1Char('\''); });
        if (plain)
            out += literal;
        else
            out += QLatin1Char('\'') + QString(literal).replace(QLatin1String("'"), QLatin1String("''")) + QLatin1Char('\'');
        literal.clear();
    };
    for (qsizetype i = 0; i < mask.size();) {
        if (isQuote(mask.at(i))) {
            i = takeQuoted(mask, i, literal);
            continue;
        }
        const QChar c = mask.at(i).toLower();
        const int n = runLength(mask, i);
        if (c == QLatin1Char('d') || c == QLatin1Char('m')) {
            flushLiteral();
            out += QString(std::min(n, 4), c == QLatin1Char('d') ? QLatin1Char('d') : QLatin1Char('M'));
        } else if (c == QLatin1Char('y')) {
            flushLiteral();
            out += n <= 2 ? QStringLiteral("yy") : QStringLiteral("yyyy");
        } else {
            literal += mask.mid(i, n);
        }
        i += n;
    }
    // Text after the last field is still waiting and would be lost without this.
    flushLiteral();
    return out;
}

QString formatDate(const QDate &date, const QString &mask)
{
    if (!date.isValid())
        return {};
    return formatParts(date, QTime(0, 0), mask);
}

QString formatTime(const QTime &time, const QString &mask)
{
    if (!time.isValid())
        return {};
    // The fixed day gives any date letters in the mask a valid date to draw.
    return formatParts(QDate(1899, 12, 30), time, mask);
}

QString formatDateTime(const QDateTime &dateTime, const QString &mask)
{
    if (!dateTime.isValid())
        return {};
    return formatParts(dateTime.date(), dateTime.time(), mask);
}

// Gives up decimals as the amount grows: two below 1e9, one from 1e9 and none from 1e10.
// 1234567890.12 therefore shows as "$1,234,567,890.1". The minus of a negative amount stands
// before the dollar sign.
QString currencyText(double value)
{
    const double whole = std::floor(std::fabs(value));
    int decimals = 2;
    for (double limit = 1e9; decimals > 0 && whole >= limit; limit *= 10)
        --decimals;
    const QString mask = decimals == 2 ? QStringLiteral("$#,##0.00") : decimals == 1 ? QStringLiteral("$#,##0.0")
                                                                                       : QStringLiteral("$#,##0");
    return formatNumber(value, mask);
}

QString numberText(double value)
{
    // Also catches negative zero, which would otherwise print as "-0".
    if (value == 0.0)
        return QStringLiteral("0");
    // Fifteen significant digits hide binary rounding noise: 0.1 + 0.2 prints as 0.3.
    return QString::number(value, 'g', 15);
}

std::optional<double> parseNumber(const QString &text)
{
    // Commas must stand at proper thousands, so "1,234.5" is read and "12,34" is refused. A
    // missing whole part or missing decimals are allowed, as in ".5" and "5.".
    static const QRegularExpression pattern(
        QStringLiteral("^[+-]?(?:\\d{1,3}(?:,\\d{3})+|\\d*)(?:\\.\\d*)?$"));
    const QString t = text.trimmed();
    if (!pattern.match(t).hasMatch())
        return std::nullopt;
    // The pattern also lets through an empty text, a bare sign and a lone point, so at least one
    // digit is required.
    bool anyDigit = false;
    for (const QChar c : t)
        anyDigit = anyDigit || c.isDigit();
    if (!anyDigit)
        return std::nullopt;
    QString plain = t;
    plain.remove(QLatin1Char(','));
    bool ok = false;
    const double v = plain.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    // Turns negative zero into plain zero, so "-0" leaves no sign behind.
    return v == 0.0 ? 0.0 : v;
}

// Unreadable text and a typed zero give the same result; use parseNumber() where the difference
// matters.
double numberOrZero(const QString &text) { return parseNumber(text).value_or(0.0); }

QDate parseDate(const QString &text)
{
    // Letters and digits run together ("15nov26") are read as separate parts.
    static const QRegularExpression joins(QStringLiteral("(?<=\\d)(?=[A-Za-z])|(?<=[A-Za-z])(?=\\d)"));
    const QString t = text.trimmed().replace(joins, QStringLiteral(" "));
    if (t.isEmpty())
        return {};
    // A year before 1900 is a slip of the keyboard, not a date in anyone's books.
    const auto checked = [](int year, int month, int day) {
        const QDate d(year, month, day);
        return d.isValid() && year >= 1900 ? d : QDate();
    };
    // Tried before the general split, which expects the day first and would refuse a four-digit
    // first part.
    static const QRegularExpression iso(QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})$"));
    if (const auto m = iso.match(t); m.hasMatch())
        return checked(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    // Digits only, day first: "1511" (this year), "151126", "15112026".
    static const QRegularExpression packed(QStringLiteral("^(\\d{2})(\\d{2})(\\d{2}|\\d{4})?$"));
    if (const auto m = packed.match(t); m.hasMatch()) {
        const QString y = m.captured(3);
        const int year = y.isEmpty() ? QDate::currentDate().year() : y.size() == 2 ? windowedYear(y.toInt()) : y.toInt();
        return checked(year, m.captured(2).toInt(), m.captured(1).toInt());
    }

    // What remains is day, month and an optional year, with any run of these separators between
    // them: "15/11/26", "15 nov 26" and "15. November, 2026" all split into three parts.
    static const QRegularExpression separators(QStringLiteral("[\\s/\\-.,]+"));
    const QStringList parts = t.split(separators, Qt::SkipEmptyParts);
    if (parts.size() < 2 || parts.size() > 3)
        return {};
    static const QRegularExpression digits(QStringLiteral("^\\d{1,4}$"));
    if (!digits.match(parts.at(0)).hasMatch() || parts.at(0).size() > 2)
        return {};
    const int day = parts.at(0).toInt();
    int month = 0;
    if (digits.match(parts.at(1)).hasMatch() && parts.at(1).size() <= 2)
        month = parts.at(1).toInt();
    else
        month = monthFromName(parts.at(1));
    if (month == 0)
        return {};
    // Without a year the current one is used, so "29/2" is accepted in leap years alone.
    int year = QDate::currentDate().year();
    if (parts.size() == 3) {
        const QString y = parts.at(2);
        // Three digits fit neither a short nor a full year and are refused.
        if (!digits.match(y).hasMatch() || y.size() == 3)
            return {};
        year = y.size() <= 2 ? windowedYear(y.toInt()) : y.toInt();
    }
    return checked(year, month, day);
}

// Adds an "s" when no plural is given. 1 and -1 take the singular, while 0 takes the plural, as in
// "0 cheques".
QString countText(qint64 count, const QString &singular, const QString &plural)
{
    const QString many = plural.isEmpty() ? singular + QLatin1Char('s') : plural;
    return QString::number(count) + QLatin1Char(' ') + (count == 1 || count == -1 ? singular : many);
}

// Months run from 1 to 12; other numbers give an empty string instead of reading outside the
// table.
QString longMonthName(int month)
{
    return month >= 1 && month <= 12 ? QString::fromLatin1(kLongMonths[month - 1]) : QString();
}

// The short form is the first three letters of the long one, so an out-of-range month stays empty
// here too.
QString shortMonthName(int month) { return longMonthName(month).left(3); }

QString longDayName(int dayOfWeek)
{
    return dayOfWeek >= 1 && dayOfWeek <= 7 ? QString::fromLatin1(kLongDays[dayOfWeek - 1]) : QString();
}

QString shortDayName(int dayOfWeek) { return longDayName(dayOfWeek).left(3); }

}  // namespace ui
