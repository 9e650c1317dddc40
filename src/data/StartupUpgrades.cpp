#include "StartupUpgrades.h"

#include "ApplicationSchema.h"

#include "platform/db/Database.h"

namespace data {

namespace {

struct UpgradeText {
    const char *table;
    const char *column;
    const char *message;
};

// Customer photo and action times first, then the stock columns, then the batch columns of
// order lines (which an upgraded table therefore holds in this order, not the format's), then
// the charge line of cash-journal rows.
constexpr UpgradeText kUpgrades[] = {
    {"CLIENTS", "PHOTOLOC", "New customer photo field could not be created.  Contact Corvane Systems."},
    {"CLICONTACT", "BEGINACT", "Actions begin time field could not be created.  Contact Corvane Systems."},
    {"CLICONTACT", "FINACT", "Contacts finish time field could not be created.  Contact Corvane Systems."},
    {"MATERIALS", "DISCLIMIT", "Stock Item discount limit field could not be created.  Contact Corvane Systems."},
    {"MATERIALS", "NONSTOCK", "Stock Item non-stock field could not be created.  Contact Corvane Systems."},
    {"MATERIALS", "PROMPT", "Stock Item prompt field could not be created.  Contact Corvane Systems."},
    {"MATERIALS", "NOLOYALTY", "Stock Item no loyalty field could not be created.  Contact Corvane Systems."},
    {"ORDDETAIL", "EXPDATE", "Order line expiry date field could not be created.  Contact Corvane Systems."},
    {"ORDDETAIL", "BATCHID", "Order line batch field could not be created.  Contact Corvane Systems."},
    {"ORDDETAIL", "MANDATE", "Order line manufacture date field could not be created.  Contact Corvane Systems."},
    {"LQACTTR", "INVSUPLINE", "Cash journal charge line field could not be created.  Contact Corvane Systems."},
};

}  // namespace

const QList<ColumnUpgrade> &startupColumnUpgrades()
{
    static const QList<ColumnUpgrade> upgrades = [] {
        declareApplicationSchema();
        const db::Schema &schema = db::Schema::application();
        QList<ColumnUpgrade> list;
        for (const UpgradeText &u : kUpgrades) {
            const QString table = QString::fromLatin1(u.table);
            list.append({table, schema.table(table).fieldDef(QString::fromLatin1(u.column)),
                         QString::fromLatin1(u.message)});
        }
        return list;
    }();
    return upgrades;
}

QStringList runStartupColumnUpgrades(db::Database &database)
{
    QStringList failures;
    for (const ColumnUpgrade &u : startupColumnUpgrades()) {
        if (database.hasColumn(u.table, u.column.name))
            continue;
        if (!database.addColumn(u.table, u.column))
            failures << u.failureMessage;
    }
    return failures;
}

}  // namespace data
