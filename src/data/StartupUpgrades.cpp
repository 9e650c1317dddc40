#include "StartupUpgrades.h"

#include "ApplicationSchema.h"
#include "InvoicingTables.h"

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

namespace {

// The rows of DEBTORS whose CLIJOBNO the old width cut: a job invoice's row takes the whole JOBNO
// of the customer's job card that its CLIJOBLINK names, when that number begins with what the
// row holds (the first such card). Rows never cut are left alone, so a second run changes
// nothing. The rows whose number is as long as the old width are found through their own tag
// (CUTJOBNO), and are only read unless one needs mending: a start where nothing is cut reads
// those few rows and writes nothing, so it takes no desktop's turn to save.
bool restoreCutJobNumbers(db::Database &database, int oldWidth)
{
    const QString card = QStringLiteral(
        "FROM CLIJOBS J WHERE J.CLIENTCOY = DEBTORS.CLIENTCOY AND J.CLIJOBLINK = DEBTORS.CLIJOBLINK "
        "AND LENGTH(J.JOBNO) > %1 AND SUBSTR(J.JOBNO, 1, %1) = DEBTORS.CLIJOBNO")
                             .arg(oldWidth);
    const QString cut = database.schema().table(QStringLiteral("DEBTORS")).conditionOn(QStringLiteral("CUTJOBNO"),
                                                                                       QStringLiteral("DEBTORS"));
    std::vector<QVariantList> found;
    if (!database.selectRows(QStringLiteral("SELECT 1 FROM DEBTORS WHERE %1 AND EXISTS (SELECT 1 %2) LIMIT 1").arg(cut, card), {},
                             found))
        return false;
    if (found.empty())
        return true;
    return database.exec(QStringLiteral("UPDATE DEBTORS SET CLIJOBNO = (SELECT J.JOBNO %1 ORDER BY J.ROWID LIMIT 1) "
                                        "WHERE %2 AND EXISTS (SELECT 1 %1)")
                             .arg(card, cut));
}

}  // namespace

const QList<WidthUpgrade> &startupWidthUpgrades()
{
    static const QList<WidthUpgrade> upgrades = [] {
        declareApplicationSchema();
        const db::Schema &schema = db::Schema::application();
        return QList<WidthUpgrade>{
            {QStringLiteral("DEBTORS"), schema.table(QStringLiteral("DEBTORS")).fieldDef(QStringLiteral("CLIJOBNO")),
             kOldDebtorJobNoWidth,
             &restoreCutJobNumbers,
             QStringLiteral("Debtors job number field could not be widened.  Contact Corvane Systems.")}};
    }();
    return upgrades;
}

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
    for (const WidthUpgrade &u : startupWidthUpgrades())
        if (!database.hasColumn(u.table, u.column.name) || !u.mendCutRows(database, u.oldWidth))
            failures << u.failureMessage;
    return failures;
}

}  // namespace data
