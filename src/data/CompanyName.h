#pragma once

// The company's name (LQCNTRL.BUSNAME), which window captions and report headings show.

#include <QString>

#include <optional>

namespace db {
class Database;
}

namespace data {

// Nothing when the company has no control row; the first row when several carry the number.
std::optional<QString> companyName(const db::Database &db, int coyCode);

}  // namespace data
