// How the engine lays bands out on pages: groups, page breaks, stretching memos, page headers
// and footers, titles, summaries, sub-details, hidden bands and label columns; running totals
// that follow print order; and where texts land, read back from the rendered pages.

#include "TestMain.h"

#include "platform/report/Report.h"

#include <QTest>

#include <functional>

using namespace report;

namespace {

using Build = std::function<void(Report &)>;
using Checks = QList<QPair<int, QString>>;  // page number, text

// Invoices of customers "A", "B", ... `perCustomer` each, numbered from 1, amount = number x 1.10.
std::shared_ptr<ListData> invoices(int count, int perCustomer = 1000)
{
    // The column names are the ones the bands and hooks of the tests look up, so renaming one here
    // breaks those lookups. A count of 0 gives a list that has its columns but no rows.
    auto rows = std::make_shared<ListData>(QStringList{"CUST", "INVOICENO", "AMOUNT", "NOTE"});
    // Integer division picks the customer letter: with perCustomer 3, invoices 1 to 3 give (i - 1)
    // / 3 = 0, so "A", and invoice 4 gives 1, so "B". Rows of one customer stay next to each
    // other, which the group tests rely on.
    for (int i = 1; i <= count; ++i)
        rows->add({QString(QChar('A' + (i - 1) / perCustomer)), i, i * 1.10, QString()});
    return rows;
}

// A4 portrait, 10 mm margins, one 5 mm line per invoice: "Invoice 7  7.70".
Band &invoiceReport(Report &rpt, std::shared_ptr<ListData> rows)
{
    // An A4 page with these margins leaves 190 x 277 mm, and the line counts expected in the cases
    // below are worked out from that height.
    rpt.page() = PageSetup::a4Portrait().withMargins(10);
    rpt.setData(std::move(rows));
    Band &line = rpt.detail(5);
    line.computed([](const Context &c) { return QStringLiteral("Invoice %1").arg(c.value("INVOICENO").toInt()); }).at(0, 0);
    // The box ends at 150 + 40 = 190 mm, the right edge of the printing area. It shares its top
    // with the invoice text, so the two read back as one line, "Invoice 10 11.00".
    line.field("AMOUNT", "0.00").box(150, 0, 40).right();
    return line;
}

}  // namespace

// QTest passes column values through Qt's metatype system, which has to be told about this
// std::function type before addColumn and QFETCH can use it. The macro specialises a Qt template,
// so it stands outside the anonymous namespace.
Q_DECLARE_METATYPE(Build)

class TestReportLayout : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void layoutCases_data()
    {
        // The names and types given here must match the QFETCH lines in layoutCases, and each row
        // must stream its values in this same order: QTest checks both only when the test runs.
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("perCustomer");
        QTest::addColumn<Build>("build");
        QTest::addColumn<int>("pages");
        QTest::addColumn<Checks>("says");
        QTest::addColumn<Checks>("doesNotSay");

        // 277 mm inside the margins: 55 lines of 5 mm.
        QTest::newRow("one page") << 10 << 1000 << Build() << 1 << Checks{{1, "Invoice 10 11.00"}} << Checks{};
        // Sixty lines need 300 mm: 55 of them (275 mm) fill page 1 and five go over. The space
        // that ends "Invoice 55 " closes the number, so the check is for 55 itself.
        QTest::newRow("rows run on to the next page")
            << 60 << 1000 << Build() << 2 << Checks{{1, "Invoice 55 60.50"}, {2, "Invoice 56"}, {2, "Invoice 60"}}
            << Checks{{1, "Invoice 56"}, {2, "Invoice 55 "}};
        // Header and footer leave 277 - 20 = 257 mm, room for 51 lines (255 mm), so invoice 52
        // opens page 2. The header's function has to be evaluated for each page to give "Page : 1"
        // and then "Page : 2".
        QTest::newRow("page header and footer take their room")
            << 60 << 1000 << Build([](Report &r) {
                   r.pageHeader(10).computed([](const Context &c) { return QStringLiteral("Page : %1").arg(c.pageNumber()); }).at(0, 0);
                   r.pageFooter(10).text("Foot of page").at(0, 2);
               })
            << 2 << Checks{{1, "Page : 1"}, {1, "Invoice 51"}, {2, "Page : 2"}, {2, "Invoice 52"}, {1, "Foot of page"}, {2, "Foot of page"}}
            << Checks{{1, "Invoice 52"}};
        QTest::newRow("page footer on the first page only")
            << 60 << 1000 << Build([](Report &r) { r.pageFooter(10).printOn(PagesOf::FirstOnly).text("Carried forward").at(0, 0); })
            << 2 << Checks{{1, "Carried forward"}, {2, "Invoice 60"}} << Checks{{2, "Carried forward"}};
        // The footer's 10 mm are kept free even on pages where it does not print: page 1 holds 267
        // / 5 = 53 lines, not 55. Pages 1 and 2 take 106 rows, and the last 14 share page 3 with
        // the footer.
        QTest::newRow("page footer once, on the last page")
            << 120 << 1000 << Build([](Report &r) { r.pageFooter(10).printOn(PagesOf::LastOnly).text("End of report").at(0, 0); })
            << 3 << Checks{{3, "End of report"}, {1, "Invoice 53"}} << Checks{{1, "End of report"}, {2, "End of report"}, {1, "Invoice 54"}};
        // On page 1 the title and column header take 26 mm and leave 251, so 50 lines fit and
        // invoice 51 moves on. Page 2 gives up only the 6 mm of the column header.
        QTest::newRow("title once, column header on every page")
            << 60 << 1000 << Build([](Report &r) {
                   r.titleBand(20).text("Aged Debtors Report").centreAcross(5);
                   r.columnHeader(6).text("Code").at(0, 0);
               })
            << 2 << Checks{{1, "Aged Debtors Report"}, {1, "Code"}, {2, "Code"}, {1, "Invoice 50"}, {2, "Invoice 51"}}
            << Checks{{2, "Aged Debtors Report"}, {1, "Invoice 51"}};
        QTest::newRow("group headers and footers")
            << 6 << 3 << Build([](Report &r) {
                   Group &g = r.addGroup("CUST");
                   g.header(6).computed([](const Context &c) { return "Customer " + c.str("CUST"); }).at(0, 0);
                   // A footer reads the last row of the group it closes, not the row that caused
                   // the break. Otherwise the first footer would say "End of B" and "End of A"
                   // would be nowhere on the page.
                   g.footer(6).computed([](const Context &c) { return "End of " + c.str("CUST"); }).at(0, 0);
               })
            << 1 << Checks{{1, "Customer A"}, {1, "End of A"}, {1, "Customer B"}, {1, "End of B"}} << Checks{};
        // Groups nest in the order they are added. At invoice 5 the region, the customer and the
        // pair all change together; at invoices 3 and 7 only the pair does.
        QTest::newRow("three levels break from the outermost that changes")
            << 8 << 4 << Build([](Report &r) {
                   Group &outer = r.addGroup([](const Row &row) { return row.value("INVOICENO").toInt() <= 4 ? "North" : "South"; });
                   outer.header(6).computed([](const Context &c) { return c.value("INVOICENO").toInt() <= 4 ? "Region North" : "Region South"; }).at(0, 0);
                   Group &middle = r.addGroup("CUST");
                   middle.header(6).computed([](const Context &c) { return "Customer " + c.str("CUST"); }).at(0, 0);
                   // The key is (n - 1) / 2 in whole numbers: invoices 1 and 2 give 0, 3 and 4
                   // give 1, and so on up to 3 for invoices 7 and 8.
                   Group &inner = r.addGroup([](const Row &row) { return (row.value("INVOICENO").toInt() - 1) / 2; });
                   // The footer takes its number from the last row of the pair, hence 2, 4, 6 and
                   // 8. "Pair ending 3" would mean that it had read the row after the break.
                   inner.footer(6).computed([](const Context &c) { return QStringLiteral("Pair ending %1").arg(c.value("INVOICENO").toInt()); }).at(0, 0);
               })
            << 1 << Checks{{1, "Region North"}, {1, "Region South"}, {1, "Customer A"}, {1, "Customer B"}, {1, "Pair ending 2"}, {1, "Pair ending 8"}}
            << Checks{{1, "Pair ending 3"}};
        QTest::newRow("forced page break after each group")
            << 9 << 3 << Build([](Report &r) {
                   Group &g = r.addGroup("CUST");
                   g.header(6).computed([](const Context &c) { return "Customer " + c.str("CUST"); }).at(0, 0);
                   // The footer carries no text and is there for its page break. The break after
                   // the last group must not leave an empty page behind it, so three customers
                   // make exactly three pages.
                   g.footer(6).newPageAfter();
               })
            << 3 << Checks{{1, "Customer A"}, {2, "Customer B"}, {3, "Customer C"}, {3, "Invoice 9"}} << Checks{{1, "Customer B"}};
        QTest::newRow("summary after the last row")
            << 3 << 1000 << Build([](Report &r) { r.summary(8).text("Totals").at(0, 1); })
            << 1 << Checks{{1, "Totals"}} << Checks{};
        // With an empty list even the title is dropped and the document has 0 pages, so this case
        // can have no checks on page texts.
        QTest::newRow("no rows prints nothing")
            << 0 << 1000 << Build([](Report &r) { r.titleBand(10).text("Outstanding invoice report").at(0, 0); })
            << 0 << Checks{} << Checks{};
        QTest::newRow("no rows, printed all the same")
            << 0 << 1000 << Build([](Report &r) {
                   // This setting turns the empty result of the case before into one page, with
                   // its column header and summary but no detail line.
                   r.setPrintIfEmpty(true);
                   r.columnHeader(6).text("Date").at(0, 0);
                   r.summary(8).text("Total outstanding :").at(0, 0);
               })
            << 1 << Checks{{1, "Date"}, {1, "Total outstanding :"}} << Checks{{1, "Invoice"}};
        // A second call to detail adds a band and leaves the first in place, so each row prints
        // its 5 mm line and then the 400 mm band. The tall band cannot share a page, so two rows
        // alternate over four pages.
        QTest::newRow("a band taller than a page goes on a page of its own")
            << 2 << 1000 << Build([](Report &r) { r.detail(400).text("Tall").at(0, 0); })
            << 4 << Checks{{1, "Invoice 1"}, {2, "Tall"}, {3, "Invoice 2"}, {4, "Tall"}} << Checks{{1, "Tall"}, {3, "Tall"}};
    }

    void layoutCases()
    {
        QFETCH(int, rows);
        QFETCH(int, perCustomer);
        QFETCH(Build, build);
        QFETCH(int, pages);
        QFETCH(Checks, says);
        QFETCH(Checks, doesNotSay);

        Report rpt(QStringLiteral("Layout"));
        // The invoice line goes in before the case's own build step, so a detail band added by the
        // case prints below it.
        invoiceReport(rpt, invoices(rows, perCustomer));
        // Some cases pass an empty Build, and calling an empty std::function throws
        // std::bad_function_call.
        if (build)
            build(rpt);
        const Document doc = rpt.render();
        // A failed QCOMPARE leaves the function, so the loops below look up pages only when the
        // document has the expected number of them.
        QCOMPARE(doc.pageCount(), pages);
        // The text and the page's lines go into the message in a single arg call, so a percent
        // sign and digit inside the text are not taken for a placeholder.
        for (const auto &[page, text] : says)
            QVERIFY2(doc.page(page).says(text), qPrintable(QStringLiteral("page %1 lacks \"%2\": %3")
                                                               .arg(page).arg(text, doc.page(page).lines().join(" | "))));
        for (const auto &[page, text] : doesNotSay)
            QVERIFY2(!doc.page(page).says(text), qPrintable(QStringLiteral("page %1 says \"%2\"").arg(page).arg(text)));
    }

    void hiddenBandsAndTheirTotals()
    {
        // Odd invoices are left out; the total counts only what printed.
        Report rpt(QStringLiteral("Even"));
        rpt.setData(invoices(6));
        double total = 0;
        // Returning false leaves the band out for that row. The test on the number comes before
        // the addition, so a hidden row never reaches the total. The hook holds a reference to the
        // local total, which must therefore outlive the call to render.
        Band &line = rpt.detail(5).onBeforePrint([&](const Context &c) {
            if (c.value("INVOICENO").toInt() % 2 == 1)
                return false;
            total += c.num("AMOUNT");
            return true;
        });
        line.computed([](const Context &c) { return QStringLiteral("Invoice %1").arg(c.value("INVOICENO").toInt()); }).at(0, 0);
        // The function reads the total when the summary prints, after the row hooks have run. A
        // plain value passed here would have been fixed at 0.
        rpt.summary(6).computed([&](const Context &) { return total; }, "#,##0.00").rightTo(190, 0);

        const Document doc = rpt.render();
        QVERIFY(doc.page(1).says("Invoice 2"));
        QVERIFY(!doc.page(1).says("Invoice 3"));
        QVERIFY(doc.page(1).says("13.20"));  // 2.20 + 4.40 + 6.60
        // Three printed lines and the summary make four: a hidden row leaves no band behind, not
        // even an empty one.
        QCOMPARE(doc.page(1).bands().size(), size_t(4));
    }

    void runningTotalsFollowPrintOrder()
    {
        // Per customer and for the whole report, and carried forward at the foot of each page:
        // the footer of a page shows the sum of the rows printed up to that page's end.
        Report rpt(QStringLiteral("Debtors"));
        // Forty invoices each: A has 1 to 40, B has 41 to 80 and C has 81 to 120. The customers do
        // not end where the pages do, so group totals and page totals are tested apart.
        Band &line = invoiceReport(rpt, invoices(120, 40));
        double customer = 0, carried = 0, total = 0;
        int hookRuns = 0;
        // This runs at the start of each render. Without it the second render below would begin
        // from the sums of the first, and the grand total would come out as 15,972.00.
        rpt.onBeforePrint([&] { customer = carried = total = 0; });
        Group &g = rpt.addGroup("CUST");
        g.header(6).computed([](const Context &c) { return "Customer " + c.str("CUST"); }).at(0, 0);
        // The customer's sum goes back to zero only after the footer has printed, since the
        // footer's function still reads it. Clearing it any earlier would print 0.00.
        g.footer(6)
            .onAfterPrint([&](const Context &) { customer = 0; })
            .computed([&](const Context &c) { return QStringLiteral("Total %1 %2").arg(c.str("CUST"), QString::number(customer, 'f', 2)); })
            .at(0, 0);
        // This sum is not cleared between pages, so each foot shows everything printed since the
        // first invoice, not the page's own share.
        rpt.pageFooter(6).computed([&](const Context &) { return carried; }, "#,##0.00").rightTo(190, 0);
        rpt.summary(6).computed([&](const Context &) { return total; }, "#,##0.00").rightTo(190, 0);
        // A row must be added only once it is certain to print in its place. If the hook ran
        // before a page or group was closed, that page's foot or that customer's total would
        // already include the next row.
        line.onBeforePrint([&](const Context &c) {
            ++hookRuns;
            customer += c.num("AMOUNT");
            carried += c.num("AMOUNT");
            total += c.num("AMOUNT");
            return true;
        });

        const Document doc = rpt.render();
        // One run for each row: a row that does not fit and moves to the next page must not be
        // counted a second time.
        QCOMPARE(hookRuns, 120);
        // Customer A: invoices 1..40, 1.10 x 820 = 902.00.
        QVERIFY(doc.page(1).says("Total A 902.00"));
        // Invoices 81 to 120 add up to 40 x 201 / 2 = 4020, and 1.10 x 4020 = 4422.00. An amount
        // left over from A or B would show here.
        QVERIFY(doc.pages.back().says("Total C 4422.00"));
        QVERIFY(doc.pages.back().says("7,986.00"));  // 1.10 x 7260

        // Carried forward: the last invoice on each page sums 1.10 x n(n+1)/2.
        for (int p = 1; p <= doc.pageCount(); ++p) {
            // Each page has to hold at least one invoice line. With none, this would stay 0 and
            // the check below would look for 0.00.
            int last = 0;
            for (const QString &l : doc.page(p).lines())
                if (l.startsWith("Invoice "))
                    last = std::max(last, l.section(' ', 1, 1).toInt());
            // The English locale groups thousands with commas, as the footer's "#,##0.00" does. A
            // page ending at invoice 50, for example, carries 1.10 x 50 x 51 / 2 = 1,402.50.
            const QString expected = QLocale(QLocale::English).toString(1.10 * last * (last + 1) / 2, 'f', 2);
            QVERIFY2(doc.page(p).says(expected), qPrintable(QStringLiteral("page %1 should carry %2").arg(p).arg(expected)));
        }
        // Rendering again starts the sums afresh (the report's own hook).
        const Document again = rpt.render();
        QVERIFY(again.pages.back().says("7,986.00"));
    }

    void textsAndTheirPlaces()
    {
        // No data is set, and the title band still prints. That differs from a list without rows,
        // which gives no pages at all.
        Report rpt(QStringLiteral("Places"));
        rpt.page() = PageSetup::a4Portrait().withMargins(10);
        Band &title = rpt.titleBand(20);
        title.text("Trial Balance").centreAcross(2).size(12);
        title.text("Total").at(100, 10);
        title.computed([](const Context &) { return 1234.56; }, "#,##0.00").box(140, 10, 50).right();
        const Document doc = rpt.render();

        const Page &page = doc.page(1);
        QVERIFY(page.says("Total 1,234.56"));
        // The find result is dereferenced without a test of its own, so the check above has to
        // come first: it ends the test if the text is missing.
        const QRectF where = *page.find("Total 1,234.56");
        // From the left of "Total" (10 mm margin + 100) to the right edge of the amount (10 + 190).
        QCOMPARE(qRound(where.left() * 10), 1100);
        QCOMPARE(qRound(where.right() * 10), 2000);
        // The top margin of 10 mm plus the offset of 10 mm inside the band, which is the first on
        // the page.
        QVERIFY(std::abs(where.top() - 20.0) < 0.01);
        const QRectF heading = *page.find("Trial Balance");
        QVERIFY(std::abs(heading.center().x() - 105.0) < 0.05);  // centred across the band
        // Looking for a text that is not on the page gives an empty result, not an error.
        QVERIFY(!page.find("Balance Sheet"));
    }

    void stretchingMemoGrowsItsBand()
    {
        Report rpt(QStringLiteral("Stretch"));
        auto rows = std::make_shared<ListData>(QStringList{"CODE", "DESC"});
        rows->add({"A1", "A short one"});
        rows->add({"B2", QString("word ").repeated(60).trimmed()});
        rows->add({"C3", "After the long one"});
        rpt.setData(rows);
        Band &line = rpt.detail(5);
        line.field("CODE").at(0, 0);
        // The box has a width but no height, so the memo may take as many lines as its text needs
        // and push the band's height up.
        line.memo("DESC").box(27, 0, 58.7);
        // The rule is drawn 5 mm long, the band's height before stretching. spanBand makes it
        // follow the height the band ends up with.
        line.line(100.8, 0, 100.8, 5).spanBand();
        const Document doc = rpt.render();

        const std::vector<PageBand> &bands = doc.page(1).bands();
        QCOMPARE(bands.size(), size_t(3));
        // The short text leaves its band at exactly the 5 mm asked for, so stretching only adds to
        // the height.
        QCOMPARE(bands[0].rect.height(), 5.0);
        QVERIFY2(bands[1].rect.height() > 15, qPrintable(QString::number(bands[1].rect.height())));
        QCOMPARE(bands[2].rect.top(), bands[1].rect.bottom());
        // The memo's lines stay inside its width, and the row after it starts below its last line.
        const PageText *memo = nullptr;
        // Only the long description wraps, so the text with more than one line is the memo of the
        // second row.
        for (const PageText *t : doc.page(1).texts())
            if (t->lines.size() > 1)
                memo = t;
        QVERIFY(memo);
        for (const QRectF &r : memo->lineRects)
            QVERIFY(r.right() <= memo->box.right() + 0.01);
        QVERIFY(doc.page(1).find("After the long one")->top() >= memo->lineRects.back().bottom() - 0.01);
        // The rule beside the memo runs the band's whole height.
        bool ruleFound = false;
        // The rules of the other two rows stand at the same place across the page but are 5 mm
        // long, so the length picks out the rule in the stretched band, which is over 15 mm high.
        for (const PageItem &item : doc.page(1).items())
            if (const auto *l = std::get_if<PageLine>(&item); l && std::abs(l->line.x1() - 100.8) < 0.01
                                                             && std::abs(l->line.length() - bands[1].rect.height()) < 0.01)
                ruleFound = true;
        QVERIFY(ruleFound);
    }

    void fixedBoxesCutWhatDoesNotFit()
    {
        Report rpt(QStringLiteral("Cut"));
        Band &b = rpt.detail(20);
        // This box does not wrap, so the 43 characters have to be cut to one line within 30 mm.
        // The checks below want the stored text itself shortened as well as the clip flag set.
        b.text("A customer name far too long for its column").box(0, 0, 30);
        b.text(QString("word ").repeated(40)).box(0, 6, 30, 8).wrap();
        const Document doc = rpt.render();
        const std::vector<const PageText *> texts = doc.page(1).texts();
        QCOMPARE(texts.size(), size_t(2));
        QVERIFY(texts[0]->clip);
        QVERIFY(texts[0]->text().startsWith("A customer"));
        QVERIFY(texts[0]->text().size() < 30);
        QCOMPARE(texts[1]->lines.size(), 2);  // two 10-point lines fit 8 mm
        // Boxes of fixed height do not stretch their band, however much text is left over.
        QCOMPARE(doc.page(1).bands().front().rect.height(), 20.0);
    }

    void pageFooterSitsAtThePageFoot()
    {
        Report rpt(QStringLiteral("Foot"));
        rpt.page() = PageSetup::usLetterPortrait().withMargins(10);
        rpt.detail(5).text("Line").at(0, 0);
        rpt.pageFooter(30).text("PLEASE DETACH AND RETURN WITH PAYMENT").at(0, 1);
        const Document doc = rpt.render();
        // The footer is the last band in the page's list. With a single 5 mm line above it, it
        // must still end at 269.4 mm, at the bottom margin, and not follow straight after the
        // line.
        const PageBand &foot = doc.page(1).bands().back();
        QCOMPARE(foot.type, BandType::PageFooter);
        QVERIFY(std::abs(foot.rect.bottom() - (279.4 - 10)) < 0.01);
    }

    void subDetailsUnderEachRow()
    {
        // Payments with their lines; a payment without lines prints no line heading.
        Report rpt(QStringLiteral("Cheque report"));
        auto payments = std::make_shared<ListData>(QStringList{"TRANNUM"});
        payments->add({101});
        payments->add({102});
        payments->add({103});
        rpt.setData(payments);
        rpt.detail(6).computed([](const Context &c) { return "Number: " + c.str("TRANNUM"); }).at(0, 0);
        double paid = 0;
        // The function is called with the master row's context and builds the lines for that
        // payment. The return type is spelled out because the body returns a pointer to ListData,
        // which has to convert to Data.
        SubDetail &lines = rpt.addSubDetail([](const Context &master) -> Data {
            auto l = std::make_shared<ListData>(QStringList{"INVOICENO", "TOT_AMT"});
            const int n = master.value("TRANNUM").toInt() - 101;  // 0, 1 and 2 lines
            for (int i = 1; i <= n; ++i)
                l->add({QStringLiteral("INV%1-%2").arg(master.str("TRANNUM")).arg(i), 10.0 * i});
            return l;
        });
        lines.header(5).text("Invoice No.").at(5, 0);
        // The sum runs on over all payments: nothing from 101, 10 from 102, then 10 and 20 from
        // 103, which gives the 40.00 in the summary.
        lines.detail(5)
            .onBeforePrint([&](const Context &c) {
                paid += c.num("TOT_AMT");
                return true;
            })
            .computed([](const Context &c) { return c.str("INVOICENO") + " of " + c.master().str("TRANNUM"); })
            .at(5, 0);
        // The print hook gets the text after formatting, so it puts its words in front of "40.00"
        // and not in front of a bare number.
        rpt.summary(6).computed([&](const Context &) { return paid; }, "0.00").at(0, 0).onPrint([](ItemPrint &p) {
            p.text = "Total Paid : " + p.text;
        });

        const Document doc = rpt.render();
        const QStringList lines1 = doc.page(1).lines();
        // The whole page is compared in order, so a heading under payment 101, which has no lines,
        // would fail here just as a missing line would.
        QCOMPARE(lines1, (QStringList{"Number: 101", "Number: 102", "Invoice No.", "INV102-1 of 102", "Number: 103",
                                      "Invoice No.", "INV103-1 of 103", "INV103-2 of 103", "Total Paid : 40.00"}));
    }

    void labelsAcrossInColumns()
    {
        // Seven labels three across: rows of three, the seventh alone on the third row.
        Report rpt(QStringLiteral("Label"));
        rpt.page() = PageSetup::custom(220, 323).withMargins(7, 15, 7, 0).withColumns(3, 2);
        rpt.setData(invoices(7));
        rpt.detail(26.99).computed([](const Context &c) { return "Item " + c.str("INVOICENO"); }).at(4.2, 1.1);
        rpt.summary(5).text("After the sheet").at(0, 0);
        const Document doc = rpt.render();

        // The side margins (7 + 7) and the two gaps of 2 mm come off the page width, and the three
        // columns share what is left: 202 / 3 = 67.33 mm each.
        const double column = (220 - 14 - 4) / 3.0;
        const QRectF fifth = *doc.page(1).find("Item 5");
        // Item 5 is the middle label of the second row: one column and one gap in from the left
        // margin, which puts it at 80.53 mm, and one label height down.
        QVERIFY(std::abs(fifth.left() - (7 + column + 2 + 4.2)) < 0.01);
        QVERIFY(std::abs(fifth.top() - (15 + 26.99 + 1.1)) < 0.01);
        const QRectF seventh = *doc.page(1).find("Item 7");
        QVERIFY(std::abs(seventh.left() - (7 + 4.2)) < 0.01);
        // The summary starts below three full rows, at 95.97 mm: the third row takes its whole
        // height although only one label stands in it.
        QVERIFY(std::abs(doc.page(1).find("After the sheet")->top() - (15 + 3 * 26.99)) < 0.01);
        QCOMPARE(doc.page(1).lines().first(), QStringLiteral("Item 1 Item 2 Item 3"));
    }

    void elementHooksChangeTextAndFont()
    {
        Report rpt(QStringLiteral("Label"));
        auto rows = std::make_shared<ListData>(QStringList{"MATPRICE", "WARNPER"});
        rows->add({20.0, 0});
        rows->add({20.0, 1});
        rpt.setData(rows);
        // The size set here is the starting font for each row. The hook may replace the font and
        // the text of the item being printed, and it picks the row by a column that is not itself
        // printed.
        rpt.detail(10).field("MATPRICE", "$0.00").box(0, 0, 60).right().bold().size(18).onPrint([](ItemPrint &p) {
            if (p.context.value("WARNPER").toInt() == 1) {
                p.font.size = 12;
                p.text = "Was  $20.00 now $18.00";
            }
        });
        const Document doc = rpt.render();
        const std::vector<const PageText *> texts = doc.page(1).texts();
        QCOMPARE(texts.size(), size_t(2));
        QCOMPARE(texts[0]->text(), QStringLiteral("$20.00"));
        QCOMPARE(texts[0]->font.size, 18.0);
        QVERIFY(texts[0]->font.bold);
        // Both spaces after "Was" have to survive: the hook's text is read back exactly as it was
        // set.
        QCOMPARE(texts[1]->text(), QStringLiteral("Was  $20.00 now $18.00"));
        QCOMPARE(texts[1]->font.size, 12.0);
    }

    void fieldsReadTheirRowsStrictly()
    {
        Report rpt(QStringLiteral("Typo"));
        rpt.setData(invoices(1));
        // The column name is misspelt on purpose. Naming the field is accepted here, and the error
        // comes only when render reads it from a row, which is why the data has one invoice.
        rpt.detail(5).field("AMOUNTT").at(0, 0);
        QVERIFY_THROWS_EXCEPTION(FieldError, rpt.render());
    }
};

// The class with Q_OBJECT is defined in this source file and not in a header, so the moc output
// has to be included below, after the full class definition.
TV_TEST_CLASS(TestReportLayout)
#include "tst_layout.moc"
