#pragma once

// Reading a statement's lines the way a person reads its page: a line by its code and caption
// ("4000 Sales", "Balances"), and every line with its amounts as printed, for a failure message.

#include "reports/FinancialFigures.h"
#include "reports/StatementLines.h"

#include <QString>

#include <optional>

namespace stmtest {

// The line whose code and caption read so; null when there is none.
const reports::StatementLine *findLine(const reports::StatementLines &lines, const QString &reads);
// Every line: code, caption and its columns' amounts as printed ("-" for a blank one).
QString readAll(const reports::StatementLines &lines);

// A figure as text, to the cent, for comparing two ways of reading it: each account's amount
// ("400/0 900.00", " hidden" when it is not shown), business sums and their GST ("10.00/1.30");
// "failed" for a read that failed.
QString amountsText(const std::optional<QList<reports::AccountAmount>> &amounts);
QString sumsText(const std::optional<reports::BusinessSums> &sums);

}  // namespace stmtest
