/*
 * Builds the requisitions report for one company and a range of dates, then previews or prints it.
 * A single query fills a list in memory with one row per line, the header's columns repeated on
 * each; a group on REQNOCOY turns these rows back into a heading with its lines. The three public
 * fields must be set before report(), preview() or print() is called, since they supply the
 * query's values and the title. rangeHasLines is a separate test that callers run first; report()
 * itself accepts a range with nothing in it.
 */
#include "RequisitionReport.h"

#include "data/CompanyName.h"

#include "platform/db/RowAccess.h"
#include "platform/report/Data.h"
#include "platform/report/Preview.h"
#include "platform/ui/Format.h"

bool TRequisitionReport::rangeHasLines(const db::Database &db, int coyCode, const QDate &from, const QDate &to)
{
    // The inner join leaves out requisitions without lines, so a range holding only those gives
    // false, although report() would print their headings. LIMIT 1 ends the search at the first
    // match.
    return db::selectRow(db,
                         QStringLiteral("SELECT 1 FROM LQREQUISITION R, LQREQDET D WHERE R.COYCODE = :iCoyCode "
                                        "AND D.REQNOCOY = R.REQNOCOY AND (R.REQDATE BETWEEN :BegDate AND :EndDate) LIMIT 1"),
                         {{QStringLiteral("iCoyCode"), coyCode},
                          {QStringLiteral("BegDate"), from},
                          {QStringLiteral("EndDate"), to}})
        .has_value();
}

std::unique_ptr<report::Report> TRequisitionReport::report(const db::Database &db) const
{
    auto rpt = std::make_unique<report::Report>(caption());
    // A4 is 210 mm wide, so margins of 15 leave 180 to print on. The right edges below end there:
    // the quantity at 180, the reason box at 40 + 140.
    rpt->page() = report::PageSetup::a4Portrait().withMargins(15);
    // One read: each requisition of the range with its lines (none: one row without a code),
    // the item descriptions looked up beside them.
    auto rows = std::make_shared<report::ListData>(
        QStringList{QStringLiteral("REQNOCOY"), QStringLiteral("REQNO"), QStringLiteral("REQDATE"), QStringLiteral("WHOFOR"),
                    QStringLiteral("REASON"), QStringLiteral("MATCODE"), QStringLiteral("MATDESC"), QStringLiteral("QUANTITY"),
                    QStringLiteral("HASLINE")});
    // The left join keeps a requisition without lines as one row whose line columns are null.
    // Ordering by R.rowid first keeps all rows of a requisition next to each other, which the
    // group on REQNOCOY needs to print one heading for each. The description is a subquery with
    // LIMIT 1, so a code held by two items does not double the line.
    db.forEachRow(
        QStringLiteral("SELECT R.REQNOCOY, R.REQNO, R.REQDATE, R.WHOFOR, R.REASON, D.MATCODE, "
                       "(SELECT M.MATDESC FROM MATERIALS M WHERE M.COYCODE = R.COYCODE AND M.MATCODE = D.MATCODE "
                       "ORDER BY M.rowid LIMIT 1), D.QUANTITY, D.rowid FROM LQREQUISITION R "
                       "LEFT JOIN LQREQDET D ON D.REQNOCOY = R.REQNOCOY "
                       "WHERE R.COYCODE = ? AND (R.REQDATE BETWEEN ? AND ?) ORDER BY R.rowid, D.rowid"),
        {iCoyCode, dBegDate, dEndDate}, [&](const QVariantList &row) {
            // HASLINE comes from the line's rowid, not its code, so a line saved with a blank code
            // still counts as a line.
            rows->add({row.value(0).toString().trimmed(), row.value(1).toString().trimmed(), row.value(2).toDate(),
                       row.value(3).toString().trimmed(), row.value(4).toString().trimmed(),
                       row.value(5).toString().trimmed(), row.value(6).toString().trimmed(), row.value(7).toDouble(),
                       !row.value(8).isNull()});
            return true;
        });
    rpt->setData(rows);
    rpt->setPrintIfEmpty(true);

    report::Band &title = rpt->titleBand(22);
    title.text(QStringLiteral("Stock Requisition")).centreAcross(0).size(14).bold();
    title.text(data::companyName(db, iCoyCode).value_or(QString())).centreAcross(8);
    title.text(QStringLiteral("Requisitions between  ") + ui::formatDate(dBegDate, ui::shortDateMask()) + QStringLiteral(" ")
               + QStringLiteral(" and") + QStringLiteral(" ") + ui::formatDate(dEndDate, ui::shortDateMask()))
        .centreAcross(14);

    report::Group &requisition = rpt->addGroup(QStringLiteral("REQNOCOY"));
    report::Band &head = requisition.header(30).ruleTop();
    head.text(QStringLiteral("Date :")).at(0, 2).bold();
    head.computed([](const report::Context &c) {
            return ui::formatDate(c.value(QStringLiteral("REQDATE")).toDate(), QStringLiteral("dd mmmm yyyy"));
        })
        .at(40, 2);
    head.text(QStringLiteral("Requisition No. :")).at(0, 7).bold();
    head.field(QStringLiteral("REQNO")).at(40, 7);
    head.text(QStringLiteral("Who by : ")).at(0, 12).bold();
    head.field(QStringLiteral("WHOFOR")).at(40, 12);
    head.text(QStringLiteral("Reason : ")).at(0, 17).bold();
    head.field(QStringLiteral("REASON")).box(40, 17, 140, 5);
    head.text(QStringLiteral("Code")).at(0, 24).bold();
    head.text(QStringLiteral("Description")).at(45, 24).bold();
    head.text(QStringLiteral("Quantity")).rightTo(180, 24).bold();

    // Holds back the detail band for the row that stands in for a requisition without lines; its
    // heading still prints, with no empty line of quantity 0.00 below it.
    report::Band &line = rpt->detail(5).onBeforePrint(
        [](const report::Context &c) { return c.value(QStringLiteral("HASLINE")).toBool(); });
    line.field(QStringLiteral("MATCODE")).box(0, 0.5, 44);
    line.field(QStringLiteral("MATDESC")).box(45, 0.5, 110);
    line.field(QStringLiteral("QUANTITY"), QStringLiteral("0.00")).rightTo(180, 0.5);
    requisition.footer(3);
    return rpt;
}

// Returns false when a preview with this caption was already open.
bool TRequisitionReport::preview(QWidget *parent) const
{
    const db::Database db = db::Database::forAlias(QStringLiteral("KDW"));
    const auto rpt = report(db);
    return !report::preview(*rpt, parent).alreadyOpen;
}

// Renders the report and prints it directly, without opening a preview.
bool TRequisitionReport::print(QWidget *parent) const
{
    const db::Database db = db::Database::forAlias(QStringLiteral("KDW"));
    const auto rpt = report(db);
    return report::printOn(rpt->render(), QString(), parent);
}
