#include "Plan.h"

#include "Engine.h"

namespace db {

QStringList queryPlan(const Database &database, const QString &sql, Error *error)
{
    QStringList lines;
    Error e;
    detail::Engine *engine = database.engineImpl();
    if (!engine) {
        e = {QStringLiteral("The database is not open."), sql};
    } else {
        // Named values (":sCoyCode") stand where positional ones do; none is bound.
        QStringList names;
        if (engine->plan(detail::positionalPlaceholders(sql, names), lines, e))
            return lines;
    }
    if (error)
        *error = e;
    return {};
}

}  // namespace db
