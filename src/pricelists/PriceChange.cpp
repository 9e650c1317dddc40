/*
 * Moves the prices of one company's stock by a percentage inside a single transaction. The chosen
 * coverage becomes a list of MATERIALS fields, and that list builds both the SELECT and the
 * UPDATE, so reading, computing and writing share one column order. All rows are collected before
 * the first write, and the result turns ok only after the commit; each earlier return carries the
 * engine's cause instead.
 */
#include "PriceChange.h"

#include "platform/db/RowAccess.h"
#include "platform/db/Transaction.h"
#include "platform/money/Money.h"

#include <vector>

namespace pricelists {

QStringList coverageTexts()
{
    return {QStringLiteral("All prices"), QStringLiteral("Not buy price"), QStringLiteral("Retail only"),
            QStringLiteral("Retail and distributor")};
}

QStringList coverageFields(PriceCoverage coverage)
{
    switch (coverage) {
    case PriceCoverage::AllPrices:
        return {QStringLiteral("MATBUY"), QStringLiteral("MATCOST"), QStringLiteral("MATPRICE"), QStringLiteral("RETURNED")};
    case PriceCoverage::NotBuyPrice:
        return {QStringLiteral("MATCOST"), QStringLiteral("MATPRICE"), QStringLiteral("RETURNED")};
    case PriceCoverage::RetailOnly:
        return {QStringLiteral("MATPRICE")};
    // Leaves the switch for the return below it, which gives retail and distributor.
    case PriceCoverage::RetailAndDistributor:
        break;
    }
    return {QStringLiteral("MATPRICE"), QStringLiteral("RETURNED")};
}

double changedPrice(double price, double percent)
{
    if (price == 0.0)
        return 0.0;
    // For example 20.00 changed by -12.5 gives 20.00 - 2.50 = 17.50.
    return money::roundCents(price + price * (percent / 100.0));
}

PriceChangeResult changePrices(const db::Database &db, int coyCode, double percent, PriceCoverage coverage)
{
    PriceChangeResult result;
    const QStringList fields = coverageFields(coverage);
    db::Transaction tx(db);
    if (!tx.isActive()) {
        result.reason = tx.lastError().cause();
        return result;
    }
    // The company's items are read first (the ITEMCODES tag serves the company), then each
    // item whose prices move is written back by its row.
    struct Row {
        qint64 recNo;
        std::vector<double> prices;
    };
    std::vector<Row> rows;
    const QString sql = QStringLiteral("SELECT ROWID, %1 FROM MATERIALS WHERE COYCODE = ?").arg(fields.join(QStringLiteral(", ")));
    const bool read = db.forEachRow(sql, {coyCode}, [&](const QVariantList &row) {
        Row r{row.value(0).toLongLong(), {}};
        bool moves = false;
        for (qsizetype i = 0; i < fields.size(); ++i) {
            // ROWID is column 0, so field i stands in column i + 1.
            const double price = row.value(i + 1).toDouble();
            r.prices.push_back(price);
            // An item whose covered prices are all 0 is neither written nor counted.
            moves = moves || price != 0.0;
        }
        if (moves)
            rows.push_back(std::move(r));
        return true;
    });
    if (!read) {
        result.reason = db.lastError().cause();
        return result;
    }
    QStringList sets;
    for (const QString &f : fields)
        sets << f + QStringLiteral(" = ?");
    const QString update = QStringLiteral("UPDATE MATERIALS SET %1 WHERE ROWID = ?").arg(sets.join(QStringLiteral(", ")));
    for (const Row &r : rows) {
        QVariantList values;
        for (double price : r.prices)
            values << changedPrice(price, percent);
        // The row id goes last, because WHERE ROWID = ? is the statement's last placeholder.
        values << r.recNo;
        if (!db.write(update, values)) {
            result.reason = db.lastError().cause();
            return result;
        }
    }
    if (!tx.commit()) {
        result.reason = tx.lastError().cause();
        return result;
    }
    result.ok = true;
    result.changed = int(rows.size());
    return result;
}

}  // namespace pricelists
