#include "ApplicationSchema.h"

#include "platform/db/Database.h"
#include "platform/db/Schema.h"
#include "platform/db/Table.h"

namespace data {

void declareApplicationSchema()
{
    db::Schema &schema = db::Schema::application();
    if (!schema.isEmpty())
        return;
    schema.add(db::TableDef(QStringLiteral("LQCNTRL"))
                   .integer(QStringLiteral("COYCODE"))
                   .chr(QStringLiteral("BUSNAME"), 45)
                   .tags({QStringLiteral("COYCODE")}));

    db::Database::setBlankDatabaseHook(schema, [](db::Database &database, db::Error &error) {
        db::Table control(database, QStringLiteral("LQCNTRL"));
        if (!control.open()) {
            error = control.lastError();
            return false;
        }
        control.insert();
        control.setValue(QStringLiteral("COYCODE"), 1);
        control.setValue(QStringLiteral("BUSNAME"), QStringLiteral("Name"));
        if (!control.post()) {
            error = control.lastError();
            return false;
        }
        return true;
    });
}

}  // namespace data
