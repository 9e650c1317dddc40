#pragma once

// What the debtors windows say of an amount typed that is not a number.

#include <QString>

namespace debtors {

// "'12a' is not a valid amount."
QString notAnAmountText(const QString &typed);

}  // namespace debtors
