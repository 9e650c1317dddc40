#pragma once

// Reading a statement's lines the way a person reads its page: a line by its code and caption
// ("4000 Sales", "Balances"), and every line with its amounts as printed, for a failure message.

#include "reports/StatementLines.h"

#include <QString>

namespace stmtest {

// The line whose code and caption read so; null when there is none.
const reports::StatementLine *findLine(const reports::StatementLines &lines, const QString &reads);
// Every line: code, caption and its columns' amounts as printed ("-" for a blank one).
QString readAll(const reports::StatementLines &lines);

}  // namespace stmtest
