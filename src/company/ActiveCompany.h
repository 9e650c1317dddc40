#pragma once

// Which company the company operations window shows: the one last set with "Set active
// company" (KDWCash.ini, section LQCoyOpsForm, key ActiveCoy), or the first control row when
// none was set or the one set is gone. The set-up window remembers it; the operations window
// (startup) reads it.

namespace db {
class Database;
}

namespace company {

// 0 when the control table has no row (or cannot be read).
int activeCompany(const db::Database &database);
bool rememberActiveCompany(int coyCode);

}  // namespace company
