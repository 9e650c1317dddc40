#pragma once

// One formatter for the display masks the screens quote ("0.00", "#,##0.00", "dd mmm yyyy",
// "d mmmm yyyy"), and the readers of typed numbers and dates. Month and day names are English
// whatever the machine's locale, and the separators are "." for decimals, "," for thousands,
// "/" for dates and ":" for times.
//
// Number masks
//   0      a digit, shown even when it is a leading or trailing zero
//   #      a digit, shown only when significant (so "#,###" shows nothing for 0)
//   .      the decimal point (the first one); no decimals shown means no point
//   ,      anywhere before the point: groups of three digits separated by ","
//   "..."  '...'  text shown as written; any other character is shown as written ("$0.00")
//   ;      separates sections: positive;negative;zero. With one section a negative value gets a
//          leading "-"; a value that rounds to zero is never shown as negative.
// The value is rounded half away from zero on its decimal value to the mask's decimals
// (2.675 with "0.00" shows "2.68", -2.675 shows "-2.68"). There is no exponent form.
//
// Date and time masks (letters in either case)
//   d dd        day of month, 1 or 01        ddd dddd   Mon, Monday
//   ddddd       the short date "d/mm/yyyy"   dddddd     the long date "dddd, d mmmm yyyy"
//   m mm        month, 1 or 01               mmm mmmm   Jan, January
//   yy          two-digit year               yyyy       four-digit year (any run of 3 or more)
//   h hh        hour (12-hour with am/pm)    n nn       minutes (m or mm right after an h too)
//   s ss        seconds                      z zzz      milliseconds
//   am/pm a/p ampm   the half of the day     /  :       date and time separators
//   c           short date then the time "hh:nn:ss"   t tt   the time "hh:nn" / "hh:nn:ss"
//   "..."  '...'  text shown as written; other characters are shown as written.
// An empty (null) date shows as an empty text, whatever the mask.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

#include <optional>

namespace ui {

QString formatNumber(double value, const QString &mask);
QString formatDate(const QDate &date, const QString &mask);
QString formatTime(const QTime &time, const QString &mask);
QString formatDateTime(const QDateTime &dateTime, const QString &mask);
// A date mask in the display-format letters of Qt's date boxes ("dd mmm yyyy" -> "dd MMM yyyy").
QString qtDateFormat(const QString &mask);

// The regional short and long date forms ("d/mm/yyyy", "dddd, d mmmm yyyy"): what "ddddd" and
// "dddddd" show, and how dates are written to settings files.
QString shortDateMask();
QString longDateMask();

// The amount as the screens show it: formatNumber(value, "0.00").
inline QString amountText(double value) { return formatNumber(value, QStringLiteral("0.00")); }

// An amount in the regional currency format, as documents and labels print money: the
// currency symbol before the amount, "," between thousands, two decimals, and "-" before the
// symbol when negative ("$1,234.50", "-$5.00"). Amounts past 11 significant digits keep their
// whole part and lose decimals, as the regional format rounds them.
QString currencyText(double value);

// A number in its shortest plain form, up to 15 significant digits, no thousands separators
// (2.5 -> "2.5", 10 -> "10", 0.1 + 0.2 -> "0.3").
QString numberText(double value);

// A typed number: optional blanks, an optional sign ("-" or "+"), digits with at most one
// decimal point, and "," between digits of the whole part. Nothing when the text is not a
// number (an empty text is not one).
std::optional<double> parseNumber(const QString &text);
// The typed number, or 0 when the box is empty or holds no number.
double numberOrZero(const QString &text);

// A typed date, day first: "25/12/2024", "25-12-24", "25.12.2024", "25 Dec 2024", "25dec24",
// "25 December 2024", "25/12" (this year), digits only "2512" (this year), "251224" or
// "25122024", or ISO "2024-12-25". Month names in any case, three letters or whole. A two-digit
// year is taken within 50 years either side of today's year. A null date when the text is not
// a date, names a day the month does not have (31/02), or a year before 1900.
QDate parseDate(const QString &text);

// A count with its noun in the singular or the plural: "1 line", "2 lines", "0 lines"
// (the plural is the singular with an "s" unless given).
QString countText(qint64 count, const QString &singular, const QString &plural = {});

// English names, month 1..12 and day of week 1 (Monday) .. 7.
QString longMonthName(int month);
QString shortMonthName(int month);
QString longDayName(int dayOfWeek);
QString shortDayName(int dayOfWeek);

}  // namespace ui
