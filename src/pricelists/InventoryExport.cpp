#include "InventoryExport.h"

#include "platform/db/Query.h"
#include "platform/text/Csv.h"
#include "platform/ui/Format.h"

#include <QSaveFile>

namespace pricelists {

namespace {

constexpr int kBlockRows = 1000;

QString selection(const QString &stkLine)
{
    return QStringLiteral("FROM MATERIALS WHERE COYCODE = :iCoyCode AND MATACTIVE <> 0") +
           (stkLine.isNull() ? QString() : QStringLiteral(" AND STKLINE = :sStkLine"));
}

QString described(const QString &desc)
{
    return QLatin1Char('"') + QString(text::formulaSafe(desc)).replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
           QLatin1Char('"');
}

}  // namespace

ExportLayout exportLayout(bool linesAndGroups, bool distributorPrice, bool website)
{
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
    db::Query rows(db, QStringLiteral("SELECT rowid AS RECNO, MATCODE, BARCODE, MATDESC, STKLINE, STKGROUP, SUPPCODE, "
                                      "UNITS, MATPRICE, MATCOST, MATBUY, RETURNED, NOITEMS, ITEMSOLD ") +
                           selection(stkLine) + QStringLiteral(" AND rowid > :iAfter ORDER BY rowid LIMIT :iRows"));
    rows.bind(QStringLiteral("iCoyCode"), coyCode);
    if (!stkLine.isNull())
        rows.bind(QStringLiteral("sStkLine"), stkLine);
    rows.bind(QStringLiteral("iRows"), kBlockRows);

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        result.error = file.errorString();
        return result;
    }
    QByteArray block = QByteArray("\xEF\xBB\xBF") + exportHeaderLine(layout).toUtf8() + "\r\n";
    const auto txt = [&rows](const char *field) { return text::csvField(rows.str(QString::fromLatin1(field)).trimmed()); };
    const auto num = [&rows](const char *field) { return ui::numberText(rows.num(QString::fromLatin1(field))); };
    qint64 after = 0;
    for (;;) {
        rows.bind(QStringLiteral("iAfter"), after);
        if (!rows.open()) {
            result.error = rows.lastError().cause();
            file.cancelWriting();
            return result;
        }
        int read = 0;
        for (rows.first(); !rows.eof(); rows.next()) {
            ++read;
            after = qint64(rows.num(QStringLiteral("RECNO")));
            QStringList f;
            const QString desc = described(rows.str(QStringLiteral("MATDESC")).trimmed());
            if (layout == ExportLayout::Website) {
                f << txt("MATCODE") << desc << txt("UNITS") << num("MATPRICE") << num("NOITEMS");
            } else {
                f << txt("MATCODE") << txt("BARCODE") << desc;
                if (layout == ExportLayout::Full || layout == ExportLayout::FullWithDistributor)
                    f << txt("STKLINE") << txt("STKGROUP");
                f << txt("SUPPCODE") << txt("UNITS") << num("MATPRICE") << num("MATCOST") << num("MATBUY");
                if (layout == ExportLayout::FullWithDistributor || layout == ExportLayout::StandardWithDistributor)
                    f << num("RETURNED");
                f << num("NOITEMS") << num("ITEMSOLD");
            }
            block += f.join(QLatin1Char(',')).toUtf8() + "\r\n";
            ++result.written;
            if (progress)
                progress(result.written);
        }
        rows.close();
        if (file.write(block) != block.size()) {
            result.error = file.errorString();
            file.cancelWriting();
            return result;
        }
        block.clear();
        if (read < kBlockRows)
            break;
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
