#pragma once

// Tables of the other programs that share the data folder: the point-of-sale product, the
// workshop (job-costing) system, the security system and the other cash manager, and the
// tables known to maintenance only by name. Only the fields this system reads or writes are
// declared. A blank database does not have them: their presence switches features on, so
// screens test for the file first.

namespace db {
class Schema;
}

namespace data {

void declareOtherModuleTables(db::Schema &schema);

}  // namespace data
