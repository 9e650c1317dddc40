/*
 * Turns a value into printable text by its stored type first and, for text under a mask, by what
 * the text looks like. Null values give an empty text, and each date or time type has a default
 * mask for when none is given.
 */
#include "FieldText.h"

#include "platform/ui/Format.h"

#include <QDate>
#include <QDateTime>

namespace report {

bool isNumberValue(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

QString fieldText(const QVariant &value, const QString &mask)
{
    if (!value.isValid() || value.isNull())
        return {};
    if (isNumberValue(value)) {
        const double v = value.toDouble();
        return mask.isEmpty() ? ui::numberText(v) : ui::formatNumber(v, mask);
    }
    switch (value.typeId()) {
    case QMetaType::QDate:
        return ui::formatDate(value.toDate(), mask.isEmpty() ? QStringLiteral("ddddd") : mask);
    case QMetaType::QDateTime:
        return ui::formatDateTime(value.toDateTime(), mask.isEmpty() ? QStringLiteral("c") : mask);
    case QMetaType::QTime:
        return ui::formatTime(value.toTime(), mask.isEmpty() ? QStringLiteral("tt") : mask);
    // A Bool is not a number here: it prints as 1 or 0 and ignores the mask.
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    default:
        break;
    }
    const QString text = value.toString();
    if (mask.isEmpty())
        return text;
    // Numbers are tried before dates, so text that parses as a number never reaches the date test.
    if (const std::optional<double> n = ui::parseNumber(text))
        return ui::formatNumber(*n, mask);
    // Only the first ten characters are read: "2024-03-15 10:20:00" is formatted as 15 March 2024
    // and its time is dropped.
    const QDate iso = QDate::fromString(text.left(10), Qt::ISODate);
    if (iso.isValid() && text.size() >= 10)
        return ui::formatDate(iso, mask);
    return text;
}

}  // namespace report
