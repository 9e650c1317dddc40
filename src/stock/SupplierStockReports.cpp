/*
 * Reads one supplier's items and builds their stock report in one of three layouts. open() must
 * succeed before report() or items() is used: it fills m_busName, m_items and m_styles, and
 * report() only arranges what they hold. The layout is fixed by the constructor and decides the
 * sort order, the columns and whether styles are read at all. Styles are grouped by item code up
 * front, so that rendering finds an item's styles by a hash lookup instead of running a query per
 * item.
 */
#include "SupplierStockReports.h"

#include "platform/db/RowAccess.h"
#include "platform/report/Data.h"
#include "platform/ui/Format.h"

#include <QDate>
#include <QHash>

namespace stock {

namespace {

const QString kAmount = QStringLiteral("0.00");

// Right edges of the number columns, mm from the left margin.
constexpr double kBuy = 190, kTrade = 215, kRetail = 240, kInStock = 272;
// The book layout has two price columns instead of three, so it has edges of its own for them; the
// stock column stays at kInStock in all layouts.
constexpr double kBookBuy = 215, kBookRrp = 243;

}  // namespace

// One matching row is enough, hence the LIMIT. Quantities are not looked at, so a supplier whose
// items are all at 0 gives true here and still an empty report when the selection is InStock.
bool supplierHasItems(const db::Database &db, int coyCode, const QString &suppCode)
{
    return db::selectRow(db,
                         QStringLiteral("SELECT SUPPCODE FROM MATERIALS WHERE COYCODE = :iCoyCode AND SUPPCODE = :sSuppCode "
                                        "LIMIT 1"),
                         {{QStringLiteral("iCoyCode"), coyCode}, {QStringLiteral("sSuppCode"), suppCode.trimmed()}})
        .has_value();
}

QString noSupplierItemsText() { return QStringLiteral("No stock entries for this supplier."); }

// The clothing styles of the supplier's items, read in one statement and handed to each item.
struct SupplierStockReport::Styles {
    // Keyed by the trimmed item code; items without styles have no entry.
    QHash<QString, std::shared_ptr<report::ListData>> byItem;
    // An empty list shared by all items without styles. Its field names are also the pattern for
    // the filled lists, so the columns are defined in one place.
    std::shared_ptr<report::ListData> none =
        std::make_shared<report::ListData>(QStringList{"BARCODE", "ITEMDESC", "ITEMBUY", "ITEMPRICE", "ITEMSTKD"});
};

SupplierStockReport::SupplierStockReport(SupplierStockLayout layout) : m_layout(layout) {}

SupplierStockReport::~SupplierStockReport() = default;

// Can be called again after changing the public fields; the query and the styles are replaced by
// new objects. An empty result is not a failure, only a statement that cannot be opened is.
bool SupplierStockReport::open(const db::Database &db)
{
    const QString code = sSuppCode.trimmed();
    const QVariantMap params{{QStringLiteral("iCoyCode"), iCoyCode}, {QStringLiteral("sSuppCode"), code}};
    const auto supplier =
        db::selectRow(db, QStringLiteral("SELECT BUSNAME FROM LQSUPP WHERE COYNO = :iCoyCode AND SUPPCODE = :sSuppCode"), params);
    // An unknown supplier leaves the title blank and does not stop the report.
    m_busName = supplier ? supplier->value(QStringLiteral("BUSNAME")).toString().trimmed() : QString();

    // The quantity condition and its bound value go together: the parameter exists in the
    // statement only when limited is true, so the bind below tests the same flag.
    const bool limited = selection != SupplierSelection::All;
    m_items = std::make_unique<db::Query>(
        db, QStringLiteral("SELECT * FROM MATERIALS WHERE COYCODE = :iCoyCode AND SUPPCODE = :sSuppCode")
                + (limited ? QStringLiteral(" AND NOITEMS >= :iNoItems") : QString())
                + (m_layout == SupplierStockLayout::Books ? QStringLiteral(" ORDER BY AUTHOR, MATCODE")
                                                          : QStringLiteral(" ORDER BY MATCODE")));
    m_items->bind(QStringLiteral("iCoyCode"), iCoyCode);
    m_items->bind(QStringLiteral("sSuppCode"), code);
    // InStock means at least 1, so an item with 0.5 on hand is left out. With FromNumber and
    // dFromNumber at 5, an item with exactly 5 is listed.
    if (limited)
        m_items->bind(QStringLiteral("iNoItems"), selection == SupplierSelection::InStock ? 1.0 : dFromNumber);
    if (!m_items->open()) {
        m_error = m_items->lastError().cause();
        return false;
    }

    // A new object rather than a cleared one: a report built earlier shares the old styles and
    // keeps them unchanged.
    m_styles = std::make_shared<Styles>();
    if (m_layout != SupplierStockLayout::WithStyles)
        return true;
    // The join to MATERIALS limits the styles to this supplier's items. The quantity selection is
    // not repeated here, so styles of items left out may be read too; they are never looked up and
    // so never print.
    db::Query styles(db, QStringLiteral("SELECT S.STKCODE, S.BARCODE, S.ITEMDESC, S.ITEMBUY, S.ITEMPRICE, S.ITEMSTKD "
                                        "FROM STKITEMS S, MATERIALS M WHERE S.COYCODE = :iCoyCode AND S.EDITION = :sClSh "
                                        "AND M.COYCODE = :iCoyCode AND M.SUPPCODE = :sSuppCode AND M.MATCODE = S.STKCODE "
                                        "ORDER BY S.STKCODE, S.ROWID"));
    styles.bind(QStringLiteral("iCoyCode"), iCoyCode);
    styles.bind(QStringLiteral("sSuppCode"), code);
    styles.bind(QStringLiteral("sClSh"), QStringLiteral("CLSH"));
    if (!styles.open()) {
        m_error = styles.lastError().cause();
        return false;
    }
    for (styles.first(); !styles.eof(); styles.next()) {
        // The lookup inserts a null pointer the first time a code is seen, which the next test
        // turns into a list. For codes A, A, B the second A finds the list of the first, and B
        // starts its own.
        std::shared_ptr<report::ListData> &rows = m_styles->byItem[styles.str(QStringLiteral("STKCODE")).trimmed()];
        if (!rows)
            rows = std::make_shared<report::ListData>(m_styles->none->fields());
        // The order must match the field names in Styles::none.
        rows->add({styles.str(QStringLiteral("BARCODE")).trimmed(), styles.str(QStringLiteral("ITEMDESC")).trimmed(),
                   styles.num(QStringLiteral("ITEMBUY")), styles.num(QStringLiteral("ITEMPRICE")),
                   styles.num(QStringLiteral("ITEMSTKD"))});
    }
    return true;
}

// Needs a successful open() first, since it dereferences m_items without a test. The title names
// the report itself; the heading on the page is the supplier's name.
std::unique_ptr<report::Report> SupplierStockReport::report(const QString &title) const
{
    auto rpt = std::make_unique<report::Report>(title);
    rpt->page() = report::PageSetup::a4Landscape().withMargins(10);
    rpt->setData(report::rowsOf(*m_items));
    rpt->setExports(report::allExportFormats(), m_layout == SupplierStockLayout::WithStyles ? report::ExportFormat::Csv
                                                                                           : report::ExportFormat::Pdf);
    const bool books = m_layout == SupplierStockLayout::Books;

    report::Band &pageHeader = rpt->pageHeader(7);
    pageHeader.text((books ? QStringLiteral("Printed on :") : QStringLiteral("Printed on : "))
                    + ui::formatDate(QDate::currentDate(), ui::shortDateMask()))
        .at(0, 1);
    const QString page = books ? QStringLiteral("Page : ") : QStringLiteral("Page :");
    // The label is captured by value because the page number, and so this function, is only
    // evaluated during rendering.
    pageHeader.computed([page](const report::Context &c) { return page + QString::number(c.pageNumber()); })
        .rightTo(kInStock, 1);
    rpt->titleBand(12).text(m_busName).centreAcross(3).size(12).bold();

    // Both bands are created before the branch so that either layout can fill them and the stock
    // column after it is written once.
    report::Band &heads = rpt->columnHeader(7).ruleBottom();
    report::Band &row = rpt->detail(5);
    if (books) {
        heads.text(QStringLiteral("Author")).at(0, 1).bold();
        heads.text(QStringLiteral("Title")).at(62, 1).bold();
        heads.text(QStringLiteral("Buy price ")).rightTo(kBookBuy, 1).bold();
        heads.text(QStringLiteral("R.R.P.")).rightTo(kBookRrp, 1).bold();
        row.field(QStringLiteral("AUTHOR")).box(0, 0.5, 60);
        row.field(QStringLiteral("MATDESC")).box(62, 0.5, 120);
        row.field(QStringLiteral("MATBUY"), kAmount).rightTo(kBookBuy, 0.5);
        row.field(QStringLiteral("MATPRICE"), kAmount).rightTo(kBookRrp, 0.5);
    } else {
        heads.text(QStringLiteral("Code")).at(0, 1).bold();
        heads.text(QStringLiteral("Description")).at(42, 1).bold();
        heads.text(QStringLiteral("Buy Price")).rightTo(kBuy, 1).bold();
        heads.text(QStringLiteral("Trade Price")).rightTo(kTrade, 1).bold();
        heads.text(QStringLiteral("Retail Price")).rightTo(kRetail, 1).bold();
        row.field(QStringLiteral("MATCODE")).box(0, 0.5, 40);
        row.field(QStringLiteral("MATDESC")).box(42, 0.5, 110);
        row.field(QStringLiteral("MATBUY"), kAmount).rightTo(kBuy, 0.5);
        row.field(QStringLiteral("MATCOST"), kAmount).rightTo(kTrade, 0.5);
        row.field(QStringLiteral("MATPRICE"), kAmount).rightTo(kRetail, 0.5);
    }
    heads.text(QStringLiteral("In stock")).rightTo(kInStock, 1).bold();
    row.field(QStringLiteral("NOITEMS"), QStringLiteral("0")).rightTo(kInStock, 0.5);

    if (m_layout == SupplierStockLayout::WithStyles) {
        // The function below holds its own share of the styles, so they outlive this object or a
        // later open() for as long as the report needs them.
        const std::shared_ptr<Styles> styles = m_styles;
        report::SubDetail &sub = rpt->addSubDetail([styles](const report::Context &item) -> report::Data {
            // The code is trimmed just as the keys were when the hash was filled; otherwise a
            // padded code would miss its styles.
            const auto found = styles->byItem.constFind(item.str(QStringLiteral("MATCODE")).trimmed());
            return found != styles->byItem.constEnd() ? report::Data(*found) : report::Data(styles->none);
        });
        // Styles print in smaller type, indented by 4 under their item.
        report::Band &style = sub.detail(4.5);
        style.field(QStringLiteral("BARCODE")).box(4, 0.3, 36).size(8);
        style.field(QStringLiteral("ITEMDESC")).box(46, 0.3, 106).size(8);
        // The style's prices line up under the item's buy and retail columns; the trade column
        // stays empty. Its count uses the two-decimal mask, so 3 prints as 3.00 below an item's
        // whole number.
        style.field(QStringLiteral("ITEMBUY"), kAmount).rightTo(kBuy, 0.3).size(8);
        style.field(QStringLiteral("ITEMPRICE"), kAmount).rightTo(kRetail, 0.3).size(8);
        style.field(QStringLiteral("ITEMSTKD"), kAmount).rightTo(kInStock, 0.3).size(8);
    }
    return rpt;
}

}  // namespace stock
