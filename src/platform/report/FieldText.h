#pragma once

// The text a value prints as, through the screens' one formatter: numbers and dates by their
// mask ("0.00", "#,##0.00", "dd mmmm yyyy"), without a mask numbers in their plain form and
// dates as the short date; text as it is (text that holds a number or an ISO date takes a
// mask too, since computed query columns can come back as text). Empty for a null value.

#include <QString>
#include <QVariant>

namespace report {

QString fieldText(const QVariant &value, const QString &mask);

// Whether a value prints as a number (spreadsheets keep it as one).
bool isNumberValue(const QVariant &value);

}  // namespace report
