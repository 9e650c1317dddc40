/*
 * Quotes rejected amount text back, unchanged, in one shared message sentence.
 */
#include "AmountEntry.h"

namespace debtors {

QString notAnAmountText(const QString &typed) { return QLatin1Char('\'') + typed + QStringLiteral("' is not a valid amount."); }

}  // namespace debtors
