// Benchmark of the report engine: a grouped report of invoices (region, customer, month: three
// levels of headers and footers with running totals, a page header with the page number and a
// summary) rendered to PDF, beside reading the same rows through the data engine alone.
//
//   build/tools/bench/bench_report [rows]      (default 10,000 invoices)
//
// Prints, as medians of several runs: reading every field the report prints from the query,
// laying the pages out, writing the PDF, and layout plus PDF together. Run by hand; figures go
// in the README.

#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/report/Output.h"
#include "platform/report/Report.h"

#include <QApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

using Clock = std::chrono::steady_clock;

namespace {

// The static is filled on the first call, and isEmpty() keeps a later call from adding the table
// again. Callers share the one schema by reference.
const db::Schema &schema()
{
    static db::Schema s;
    if (s.isEmpty())
        s.add(db::TableDef(QStringLiteral("INVOICES"))
                  .chr(QStringLiteral("REGION"), 10)
                  .chr(QStringLiteral("CUSTOMER"), 40)
                  .num(QStringLiteral("INVOICENO"), 11)
                  .date(QStringLiteral("INVDATE"))
                  .chr(QStringLiteral("DESC"), 60)
                  .num(QStringLiteral("AMOUNT"), 14, 2)
                  .num(QStringLiteral("GSTAMT"), 14, 2)
                  .tags({QStringLiteral("REGION"), QStringLiteral("INVOICENO")}));
    return s;
}

// The sort follows the groups in build(): region, then customer, then date, so the rows of one
// month of one customer lie together. INVOICENO settles the order of invoices with the same date.
const QString kSql = QStringLiteral("SELECT * FROM INVOICES ORDER BY REGION, CUSTOMER, INVDATE, INVOICENO");
// The reading-alone figure walks this list, so a field added to a band in build() belongs here
// too, or the two sides no longer read the same data.
const QStringList kFields{QStringLiteral("REGION"), QStringLiteral("CUSTOMER"), QStringLiteral("INVOICENO"),
                          QStringLiteral("INVDATE"), QStringLiteral("DESC"), QStringLiteral("AMOUNT"),
                          QStringLiteral("GSTAMT")};

// Returns the median, which one slow run cannot pull up as it would a mean. With 5 runs the sorted
// times are indexed at 2, the middle one. runs has to be at least 1, because an empty vector has
// no element to return.
double millisecondsOf(int runs, const std::function<void()> &fn)
{
    std::vector<double> t;
    for (int r = 0; r < runs; ++r) {
        const auto start = Clock::now();
        fn();
        t.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

// The key keeps the year, so 15 April 2025 gives 202504 and the same month of another year gives a
// different group.
QVariant month(const report::Row &row)
{
    const QDate d = row.date(QStringLiteral("INVDATE"));
    return d.year() * 100 + d.month();
}

// The report: what an aged-debtors or sales report by region does, at three levels.
void build(report::Report &rpt, const db::Query &rows, std::vector<double> &sums)
{
    using report::Context;
    // A4 is 210 mm wide, so margins of 10 leave 190, the right edge that the amounts below are
    // aligned to.
    rpt.page() = report::PageSetup::a4Portrait().withMargins(10);
    rpt.setData(report::rowsOf(rows));
    // The callbacks below hold this vector by reference, so it must outlive the report; each level
    // of total has a fixed index here.
    sums.assign(4, 0.0);  // region, customer, month, report
    // One report is rendered many times. The footers clear levels 0 to 2, but nothing else clears
    // level 3, so without this the second render would add to the grand total of the first.
    rpt.onBeforePrint([&sums] { std::fill(sums.begin(), sums.end(), 0.0); });

    report::Band &header = rpt.pageHeader(10).ruleBottom();
    header.text(QStringLiteral("Sales by region")).at(0, 1).bold().size(12);
    header.computed([](const Context &c) { return QStringLiteral("Page : %1").arg(c.pageNumber()); }).rightTo(190, 2);
    report::Band &columns = rpt.columnHeader(6);
    columns.text(QStringLiteral("Invoice")).at(10, 1).bold();
    columns.text(QStringLiteral("Date")).at(30, 1).bold();
    columns.text(QStringLiteral("Description")).at(60, 1).bold();
    columns.text(QStringLiteral("GST")).rightTo(160, 1).bold();
    columns.text(QStringLiteral("Amount")).rightTo(190, 1).bold();

    // The returned function looks the total up when the band is printed, not while the report is
    // being built; level is copied into it because the parameter is gone by then.
    const auto sumText = [&sums](int level) {
        return [&sums, level](const Context &) { return sums[size_t(level)]; };
    };
    // Used after a footer has printed, so the total reaches the page before it goes back to zero
    // for the next group.
    const auto reset = [&sums](int level) {
        return [&sums, level](const Context &) { sums[size_t(level)] = 0; };
    };

    report::Group &region = rpt.addGroup(QStringLiteral("REGION"));
    region.header(8).field(QStringLiteral("REGION")).at(0, 1).bold().size(11);
    report::Band &regionFoot = region.footer(8).ruleTop().onAfterPrint(reset(0));
    regionFoot.computed([](const Context &c) { return "Total " + c.str(QStringLiteral("REGION")); }).at(0, 1).bold();
    regionFoot.computed(sumText(0), QStringLiteral("#,##0.00")).box(150, 1, 40).right().bold();

    report::Group &customer = rpt.addGroup(QStringLiteral("CUSTOMER"));
    customer.header(6).field(QStringLiteral("CUSTOMER")).at(4, 0.5).bold();
    report::Band &customerFoot = customer.footer(6).onAfterPrint(reset(1));
    customerFoot.computed([](const Context &c) { return "Total " + c.str(QStringLiteral("CUSTOMER")); }).at(4, 0.5);
    customerFoot.computed(sumText(1), QStringLiteral("#,##0.00")).box(150, 0.5, 40).right();

    // Grouped by a function because no column holds the month; the header then shows INVDATE
    // formatted down to month and year.
    report::Group &byMonth = rpt.addGroup(month);
    byMonth.header(5).field(QStringLiteral("INVDATE"), QStringLiteral("mmmm yyyy")).at(8, 0).italic();
    report::Band &monthFoot = byMonth.footer(5).onAfterPrint(reset(2));
    monthFoot.computed(sumText(2), QStringLiteral("#,##0.00")).box(150, 0, 40).right().italic();

    // Each invoice goes into all four totals at once. Two lines of 10.00 and 20.00 in a month
    // leave 30.00 at every level; the month's footer then clears index 2 alone, and the customer,
    // region and report totals carry on.
    report::Band &line = rpt.detail(5).onBeforePrint([&sums](const Context &c) {
        const double amount = c.num(QStringLiteral("AMOUNT"));
        for (double &s : sums)
            s += amount;
        return true;
    });
    line.field(QStringLiteral("INVOICENO")).at(10, 0);
    line.field(QStringLiteral("INVDATE"), QStringLiteral("dd mmm yyyy")).at(30, 0);
    line.field(QStringLiteral("DESC")).box(60, 0, 70);
    line.field(QStringLiteral("GSTAMT"), QStringLiteral("0.00")).box(130, 0, 30).right();
    line.field(QStringLiteral("AMOUNT"), QStringLiteral("0.00")).box(160, 0, 30).right();

    report::Band &summary = rpt.summary(10).ruleTop(0.5);
    summary.text(QStringLiteral("Total of all regions")).at(0, 2).bold();
    summary.computed(sumText(3), QStringLiteral("#,##0.00")).box(150, 2, 40).right().bold();
}

}  // namespace

int main(int argc, char **argv)
{
    // Must come before QApplication, which picks its platform plugin as it is constructed. A
    // platform already named in the environment is kept; otherwise no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // atoi gives 0 for text that is no number, and max lifts that to 1, so there is at least one
    // invoice to lay out.
    const int rows = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10000;

    // Removes the folder with the database and the PDF when it is destroyed. Declared first, it
    // goes last, after the objects that use its files.
    QTemporaryDir dir;
    db::Database database = db::Database::open(dir.path(), schema());
    if (!database.isOpen()) {
        std::fprintf(stderr, "%s\n", qPrintable(db::Database::lastOpenError().toString()));
        return 1;
    }

    // 5 regions, 40 customers in each, invoices spread over twelve months.
    std::printf("Generating %d invoices...\n", rows);
    {
        // One transaction around all the inserts spares a commit for each row.
        db::Transaction tx(database);
        db::Query insert(database, QStringLiteral("INSERT INTO INVOICES (REGION, CUSTOMER, INVOICENO, INVDATE, DESC, "
                                                  "AMOUNT, GSTAMT) VALUES (:r, :c, :n, :d, :t, :a, :g)"));
        for (int i = 0; i < rows; ++i) {
            // As 5 divides 200, a customer stays in one region: invoices 7 and 207 both go to
            // Customer 007 in Region 3.
            const int customer = i % 200;
            insert.bind(QStringLiteral(":r"), QStringLiteral("Region %1").arg(customer % 5 + 1));
            insert.bind(QStringLiteral(":c"), QStringLiteral("Customer %1 Limited").arg(customer, 3, 10, QLatin1Char('0')));
            insert.bind(QStringLiteral(":n"), 100000 + i);
            // 7 and 365 have no common factor, so the dates visit every day from 1 April 2025 to
            // 31 March 2026 before one repeats. Invoice 53 gives 371 % 365 = 6, which is 7 April.
            insert.bind(QStringLiteral(":d"), QDate(2025, 4, 1).addDays((i * 7) % 365));
            insert.bind(QStringLiteral(":t"), QStringLiteral("Goods and services as quoted"));
            // Amounts run from 10.00 to 109.99 in whole cents: invoice 300 gives 11100 % 10000 =
            // 1100, so 21.00.
            const double amount = 10 + (i * 37 % 10000) / 100.0;
            insert.bind(QStringLiteral(":a"), amount);
            // 3/23 is 15/115, the tax inside an amount that already includes 15%: 23.00 contains
            // 3.00.
            insert.bind(QStringLiteral(":g"), amount * 3 / 23);
            if (!insert.exec()) {
                std::fprintf(stderr, "%s\n", qPrintable(insert.lastError().toString()));
                return 1;
            }
        }
        if (!tx.commit())
            return 1;
    }

    // Reading alone: the query walked to its end and every printed field read once per row.
    const double readMs = millisecondsOf(5, [&] {
        // Built inside the timed function, so each run pays for preparing and opening the query as
        // well as for reading it.
        db::Query q(database, kSql);
        q.open();
        const int n = q.recordCount();
        // volatile keeps the compiler from dropping the reads, whose results are otherwise unused.
        volatile int seen = 0;
        for (int r = 0; r < n; ++r)
            for (const QString &f : kFields)
                seen = seen + (q.valueAt(r, f).isValid() ? 1 : 0);
    });

    // Opened once, outside the timed functions, so this open is in none of the render figures.
    db::Query query(database, kSql);
    query.open();
    // Declared before the report, whose callbacks refer to it, and so destroyed after it.
    std::vector<double> sums;
    report::Report rpt(QStringLiteral("Sales by region"));
    build(rpt, query, sums);

    int pages = 0;
    const double layoutMs = millisecondsOf(5, [&] { pages = rpt.render().pageCount(); });
    // Laid out once beforehand, so that the next figure holds the writing of the PDF and no
    // layout.
    const report::Document doc = rpt.render();
    const QString pdf = dir.filePath(QStringLiteral("report.pdf"));
    const double pdfMs = millisecondsOf(5, [&] { report::exportPdf(doc, pdf); });
    const double bothMs = millisecondsOf(5, [&] { report::exportPdf(rpt.render(), pdf); });

    std::printf("%d rows, %d pages, PDF %lld KiB\n", rows, pages, QFileInfo(pdf).size() / 1024);
    std::printf("%-44s %10.1f ms\n", "read the rows through the data engine", readMs);
    std::printf("%-44s %10.1f ms\n", "lay the pages out (render)", layoutMs);
    std::printf("%-44s %10.1f ms\n", "write the PDF of the laid-out pages", pdfMs);
    std::printf("%-44s %10.1f ms  (%.1fx reading alone)\n", "render and write the PDF", bothMs, bothMs / readMs);
    return 0;
}
