/*
 * Lists the items due for reordering, grouped by supplier, with a default cost for each item, a
 * total per supplier and a grand total. Supplier names are read into a hash first, then the items
 * are copied into a list with name and cost worked out, and the bands print from that list. The
 * totals are added up while the bands print, in a Sums object that the callbacks share. They are
 * right only if the bands run in order: detail lines, the supplier's footer, then the summary.
 */
#include "StkReplenishReport.h"

#include "platform/db/RowAccess.h"
#include "platform/money/Money.h"
#include "platform/report/Data.h"
#include "platform/report/Preview.h"

#include <QHash>

namespace {

const QString kAmountMask = QStringLiteral("0.00");
constexpr double kBuyRight = 130, kQtyRight = 160, kCostRight = 190;

// Running totals: `supplier` for the group being printed, `all` for the groups already finished.
struct Sums {
    double supplier = 0.0;
    double all = 0.0;
};

}  // namespace

std::unique_ptr<report::Report> TStkReplenishReport::report(const db::Database &db) const
{
    auto rpt = std::make_unique<report::Report>(caption());
    rpt->page() = report::PageSetup::a4Portrait().withMargins(12.7);

    QHash<QString, QString> names;
    db.forEachRow(QStringLiteral("SELECT SUPPCODE, BUSNAME FROM LQSUPP WHERE COYNO = ?"), {iCoyCode},
                  [&](const QVariantList &row) {
                      const QString code = row.value(0).toString().trimmed();
                      // When a code occurs twice the first row read keeps its name; a plain insert
                      // would let the last one win.
                      if (!names.contains(code))
                          names.insert(code, row.value(1).toString().trimmed());
                      return true;
                  });
    auto data = std::make_shared<report::ListData>(QStringList{QStringLiteral("SUPPCODE"), QStringLiteral("SUPPNAME"),
                                                               QStringLiteral("MATCODE"), QStringLiteral("MATDESC"),
                                                               QStringLiteral("MATBUY"), QStringLiteral("TOTAL_ORD"),
                                                               QStringLiteral("COST")});
    // An item is listed when its stock has reached the minimum, not only when below it: with a
    // minimum of 5, items with 5 or 4 on hand are listed and one with 6 is not. The sort on
    // SUPPCODE keeps each supplier's items together, so that each gets one heading and one total.
    db.forEachRow(QStringLiteral("SELECT SUPPCODE, MATCODE, MATDESC, MATBUY, TOTAL_ORD FROM MATERIALS "
                                 "WHERE COYCODE = ? AND AUTOLOAD = ? AND ITEMWARN >= NOITEMS AND SUPPCODE <> ? "
                                 "AND ITEMWARN <> ? AND MATACTIVE = ? ORDER BY SUPPCODE, MATCODE"),
                  {iCoyCode, 1, QString(), 0.0, 1}, [&](const QVariantList &row) {
                      const QString supp = row.value(0).toString().trimmed();
                      const double buy = row.value(3).toDouble();
                      const double qty = row.value(4).toDouble();
                      // A code without a supplier row gives an empty name, and the item is still
                      // listed. The cost is rounded here, line by line, so the totals add up the
                      // same amounts that are printed: 3 at 0.333 is 0.999 and counts as 1.00.
                      data->add({supp, names.value(supp), row.value(1).toString().trimmed(),
                                 row.value(2).toString().trimmed(), buy, qty, money::roundCents(qty * buy)});
                      return true;
                  });
    rpt->setData(data);
    rpt->setPrintIfEmpty(true);
    // Shared ownership keeps the totals alive after this method returns, since the callbacks run
    // later, when the report is printed.
    const auto sums = std::make_shared<Sums>();
    // Starts each run from zero. Without this a second run of the same report would add to the
    // first run's grand total.
    rpt->onBeforePrint([sums] { *sums = Sums{}; });

    // The box spans the full printable width: 210 mm less two margins of 12.7 is 184.6.
    rpt->titleBand(16)
        .text(QStringLiteral("Stock replenishment report : Where stock level is less than, or equal to, defined minimum "
                             "stocking level."))
        .box(0, 1, 184.6, 12)
        .wrap()
        .size(11)
        .bold();

    report::Group &supplier = rpt->addGroup(QStringLiteral("SUPPCODE"));
    report::Band &head = supplier.header(14).ruleBottom();
    head.text(QStringLiteral("Supplier : ")).at(0, 1).bold();
    head.field(QStringLiteral("SUPPCODE")).at(22, 1).bold();
    head.field(QStringLiteral("SUPPNAME")).at(60, 1).bold();
    head.text(QStringLiteral("Stock code")).at(0, 8).bold();
    head.text(QStringLiteral("Description")).at(35, 8).bold();
    head.text(QStringLiteral("Buy price")).rightTo(kBuyRight, 8).bold();
    head.text(QStringLiteral("Default order no.")).rightTo(kQtyRight, 8).bold();
    head.text(QStringLiteral("Default cost")).rightTo(kCostRight, 8).bold();

    // The callback is used for its side effect, adding the row's cost to the supplier's total; it
    // returns true so that every line prints.
    report::Band &line = rpt->detail(5).onBeforePrint([sums](const report::Context &c) {
        sums->supplier += c.num(QStringLiteral("COST"));
        return true;
    });
    line.field(QStringLiteral("MATCODE")).box(0, 0.5, 34);
    line.field(QStringLiteral("MATDESC")).box(35, 0.5, 70);
    line.field(QStringLiteral("MATBUY"), kAmountMask).rightTo(kBuyRight, 0.5);
    line.field(QStringLiteral("TOTAL_ORD"), kAmountMask).rightTo(kQtyRight, 0.5);
    line.field(QStringLiteral("COST"), kAmountMask).rightTo(kCostRight, 0.5);

    report::Band &foot = supplier.footer(9).ruleTop();
    foot.text(QStringLiteral("Default total order value for this supplier:")).at(60, 2).bold();
    foot.computed([sums](const report::Context &) { return sums->supplier; }, kAmountMask).rightTo(kCostRight, 2).bold();
    // Runs after the footer has printed, because clearing the total any earlier would print 0.00.
    // With suppliers at 30.00 and 12.50, `all` goes to 30.00 and then 42.50, while `supplier`
    // starts the next group at zero.
    foot.onAfterPrint([sums](const report::Context &) {
        sums->all += sums->supplier;
        sums->supplier = 0.0;
    });

    report::Band &summary = rpt->summary(10).ruleTop();
    summary.text(QStringLiteral("Total default order value to replenish all items : ")).at(40, 3).bold();
    summary.computed([sums](const report::Context &) { return sums->all; }, kAmountMask).rightTo(kCostRight, 3).bold();
    return rpt;
}

// The report is built before the open preview is noticed, so a call that returns false has still
// run the queries.
bool TStkReplenishReport::preview(QWidget *parent) const
{
    const db::Database db = db::Database::forAlias(QStringLiteral("KDW"));
    const auto rpt = report(db);
    return !report::preview(*rpt, parent).alreadyOpen;
}
