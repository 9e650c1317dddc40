/*
 * Turns the selected rows of MATERIALS into CSV lines, gathered in a memory block and flushed to a
 * QSaveFile as it fills. exportInventory first counts the selection through exportItemCount, then
 * reads the rows with a statement of its own and replaces the target only by the final commit. The
 * layout decides both the header line and the fields of each row, so the two have to be changed
 * together.
 */
#include "InventoryExport.h"

#include "platform/db/Query.h"
#include "platform/text/Csv.h"
#include "platform/ui/Format.h"

#include <QSaveFile>

namespace pricelists {

namespace {

// Conditions of the count, with named parameters. exportInventory repeats them with positional
// ones, and both must select the same rows or the progress would not end at the count. A null
// stkLine drops the line filter; an empty one that is not null keeps it.
QString selection(const QString &stkLine)
{
    return QStringLiteral("FROM MATERIALS WHERE COYCODE = :iCoyCode AND MATACTIVE <> 0") +
           (stkLine.isNull() ? QString() : QStringLiteral(" AND STKLINE = :sStkLine"));
}

// The formula guard works on the bare text, before the outer quotes go on, so its apostrophe lands
// inside them. Inner quotes are doubled: 3" pipe becomes "3"" pipe".
QString described(const QString &desc)
{
    return QLatin1Char('"') + QString(text::formulaSafe(desc)).replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
           QLatin1Char('"');
}

}  // namespace

ExportLayout exportLayout(bool linesAndGroups, bool distributorPrice, bool website)
{
    // Website wins over the other two options: all three set still gives Website, while the first
    // two alone give FullWithDistributor.
    if (website)
        return ExportLayout::Website;
    if (linesAndGroups)
        return distributorPrice ? ExportLayout::FullWithDistributor : ExportLayout::Full;
    return distributorPrice ? ExportLayout::StandardWithDistributor : ExportLayout::Standard;
}

QString exportHeaderLine(ExportLayout layout)
{
    switch (layout) {
    case ExportLayout::FullWithDistributor:
        return QStringLiteral("Stock code,Barcode,Description, Line, Group, Supplier Code, UOM, RRP,Trade Price, Buy Price, "
                              "Distributor Price, In Stock, On Order");
    case ExportLayout::Full:
        return QStringLiteral("Stock code,Barcode,Description, Line, Group, Supplier Code, UOM, RRP,Trade Price, Buy Price, "
                              "In Stock, On Order");
    case ExportLayout::Website:
        return QStringLiteral("Stock code,Description, UOM, RRP,In Stock");
    case ExportLayout::StandardWithDistributor:
        return QStringLiteral("Stock code,Barcode,Description, Supplier Code, UOM, RRP,Trade Price, Buy Price, "
                              "Distributor Price, In Stock, On Order");
    case ExportLayout::Standard:
        break;
    }
    return QStringLiteral("Stock code,Barcode,Description, Supplier Code, UOM, RRP,Trade Price, Buy Price, In Stock, On Order");
}

QString inventoryFileName() { return QStringLiteral("VYInventory.csv"); }

int exportItemCount(const db::Database &db, int coyCode, const QString &stkLine)
{
    db::Query q(db, QStringLiteral("SELECT COUNT(*) AS N ") + selection(stkLine));
    q.bind(QStringLiteral("iCoyCode"), coyCode);
    if (!stkLine.isNull())
        q.bind(QStringLiteral("sStkLine"), stkLine);
    if (!q.open() || q.isEmpty())
        return 0;
    return int(q.num(QStringLiteral("N")));
}

InventoryExportResult exportInventory(const db::Database &db, int coyCode, ExportLayout layout, const QString &path,
                                      const QString &stkLine, const std::function<void(int written)> &progress)
{
    InventoryExportResult result;
    result.items = exportItemCount(db, coyCode, stkLine);
    if (result.items == 0)
        return result;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        result.error = file.errorString();
        return result;
    }
    // The byte-order mark must be the very first bytes of the file. The header waits in the block
    // and goes out with the first flush.
    QByteArray block = QByteArray("\xEF\xBB\xBF") + exportHeaderLine(layout).toUtf8() + "\r\n";
    // Values follow the order of the "?" marks: the company, then the line, added under the same
    // isNull test that adds its condition to the SQL.
    QVariantList params{coyCode};
    if (!stkLine.isNull())
        params << stkLine;
    // Columns: 0 MATCODE, 1 BARCODE, 2 MATDESC, 3 STKLINE, 4 STKGROUP, 5 SUPPCODE, 6 UNITS,
    // 7 MATPRICE, 8 MATCOST, 9 MATBUY, 10 RETURNED, 11 NOITEMS, 12 ITEMSOLD.
    const QString sql = QStringLiteral("SELECT MATCODE, BARCODE, MATDESC, STKLINE, STKGROUP, SUPPCODE, UNITS, MATPRICE, "
                                       "MATCOST, MATBUY, RETURNED, NOITEMS, ITEMSOLD FROM MATERIALS "
                                       "WHERE COYCODE = ? AND MATACTIVE <> 0") +
                        (stkLine.isNull() ? QString() : QStringLiteral(" AND STKLINE = ?")) +
                        QStringLiteral(" ORDER BY rowid");  // the items in the order they were made
    const bool full = layout == ExportLayout::Full || layout == ExportLayout::FullWithDistributor;
    const bool distributor = layout == ExportLayout::FullWithDistributor || layout == ExportLayout::StandardWithDistributor;
    bool writeFailed = false;
    QStringList f;
    const bool read = db.forEachRow(sql, params, [&](const QVariantList &row) {
        const auto txt = [&row](int i) { return text::csvField(row.at(i).toString().trimmed()); };
        const auto num = [&row](int i) { return ui::numberText(row.at(i).toDouble()); };
        f.clear();
        const QString desc = described(row.at(2).toString().trimmed());
        if (layout == ExportLayout::Website) {
            f << txt(0) << desc << txt(6) << num(7) << num(11);
        } else {
            // Fields must keep the order and number of the header's columns: 10 for Standard, 11
            // with the distributor price, 12 for Full and 13 for Full with it.
            f << txt(0) << txt(1) << desc;
            if (full)
                f << txt(3) << txt(4);
            f << txt(5) << txt(6) << num(7) << num(8) << num(9);
            if (distributor)
                f << num(10);
            f << num(11) << num(12);
        }
        block += f.join(QLatin1Char(',')).toUtf8();
        block += "\r\n";
        ++result.written;
        if (progress)
            progress(result.written);
        // Tested after a whole line is added, so a flush comes once the block passes 262144 bytes
        // and does not split a line. What remains after the last row is written below.
        if (block.size() > 256 * 1024) {
            if (file.write(block) != block.size()) {
                writeFailed = true;
                return false;
            }
            block.clear();
        }
        return true;
    });
    // The order of the tests matters: the remaining lines are written only when the reading went
    // through and no earlier write failed.
    if (!read || writeFailed || file.write(block) != block.size()) {
        // The condition groups as (writeFailed || read): the database's error is used only when
        // the reading failed without a failed write.
        result.error = writeFailed || read ? file.errorString() : db.lastError().cause();
        file.cancelWriting();
        return result;
    }
    if (!file.commit()) {
        result.error = file.errorString();
        return result;
    }
    result.ok = true;
    return result;
}

QString noItemsText() { return QStringLiteral("There are no active stock items to export."); }
QString exportCompletedText() { return QStringLiteral("Inventory export completed."); }

}  // namespace pricelists
