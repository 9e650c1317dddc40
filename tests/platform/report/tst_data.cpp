// Rows from the data engine on a real SQLite file: a cursor in its tag order and range, a query
// in its ORDER BY, a sub-detail query re-run for each row; the cursor is read without moving.
// Also pictures (a logo file) and band frames.

#include "DataFolder.h"
#include "TestMain.h"

#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/report/Output.h"
#include "platform/report/Report.h"
#include "platform/report/Units.h"

#include <QTest>

using namespace report;

namespace {

// Runs reports over rows of a real database and checks the text, pictures and lines on the
// rendered pages. Before each test init() opens a database with the schema built here and posts
// payments and cheque lines; cleanup() lets go of it afterwards. A test builds a Report, hands it
// rows with rowsOf() or draws fixed bands, and render() turns it into a Document. Queries and
// totals that a report's hooks capture by reference are locals of the test and must last until
// render() returns.
const db::Schema &paymentsSchema()
{
    // Built once, on the first call, and never deleted, so the returned reference stays valid for
    // as long as any database uses it.
    static db::Schema *schema = [] {
        auto *s = new db::Schema;
        s->add(db::TableDef(QStringLiteral("LQCHHDR"))
                   .chr(QStringLiteral("COYCODE"), 3)
                   .num(QStringLiteral("TRANNUM"), 11)
                   .chr(QStringLiteral("SUPPLIER"), 10)
                   .num(QStringLiteral("AMOUNT"), 14, 2)
                   .date(QStringLiteral("CHQDATE"))
                   .tags({QStringLiteral("COYCODE"), QStringLiteral("TRANNUM")}));
        s->add(db::TableDef(QStringLiteral("DEBTORS"))
                   .chr(QStringLiteral("CLICODE"), 10)
                   .chr(QStringLiteral("FULLNAME"), 40)
                   .num(QStringLiteral("INVOICENO"), 11)
                   .num(QStringLiteral("AMOUNT"), 14, 2)
                   .tags({QStringLiteral("CLICODE")}));
        s->add(db::TableDef(QStringLiteral("LQCHQDET"))
                   .num(QStringLiteral("CHEQUENO"), 11)
                   .num(QStringLiteral("LINENO"), 3)
                   .chr(QStringLiteral("NARRATIVE"), 40)
                   .num(QStringLiteral("TOT_AMT"), 14, 2)
                   .tags({QStringLiteral("CHEQUENO")}));
        return s;
    }();
    return *schema;
}

}  // namespace

class TestReportData : public QObject {
    Q_OBJECT

    tvtest::DataFolder *m_folder = nullptr;
    db::Database m_db;

    // A failed QVERIFY returns from this helper only; the test is marked failed but the caller
    // carries on.
    void addPayment(const QString &coy, int number, const QString &supplier, double amount)
    {
        db::Table t(m_db, "LQCHHDR");
        QVERIFY(t.open());
        t.insert();
        t.setValue("COYCODE", coy);
        t.setValue("TRANNUM", number);
        t.setValue("SUPPLIER", supplier);
        t.setValue("AMOUNT", amount);
        // number % 28 + 1 lies between 1 and 28, a valid day even in February: 103 gives 19 + 1 =
        // 20.
        t.setValue("CHQDATE", QDate(2017, 2, number % 28 + 1));
        QVERIFY(t.post());
    }

    void addLine(int cheque, int line, const QString &narrative, double amount)
    {
        db::Table t(m_db, "LQCHQDET");
        QVERIFY(t.open());
        t.insert();
        // CHEQUENO holds the TRANNUM of a payment; the sub-detail query matches the two by it.
        t.setValue("CHEQUENO", cheque);
        t.setValue("LINENO", line);
        t.setValue("NARRATIVE", narrative);
        t.setValue("TOT_AMT", amount);
        QVERIFY(t.post());
    }

private Q_SLOTS:
    void init()
    {
        m_folder = new tvtest::DataFolder;
        m_db = db::Database::open(m_folder->dataFolder(), paymentsSchema(), false);
        QVERIFY(m_db.isOpen());
        // Posted out of order, in two companies.
        addPayment("1", 103, "ACME", 30.00);
        addPayment("2", 201, "OTHER", 99.00);
        addPayment("1", 101, "ACME", 10.00);
        addPayment("1", 102, "BOLT", 20.50);
        addLine(101, 1, "Bolts", 4.00);
        addLine(101, 2, "Nuts", 6.00);
        // Payment 102 is left without lines so that a master row with an empty sub-detail is
        // covered too.
        addLine(103, 1, "Washers", 30.00);
    }

    void cleanup()
    {
        // The database is let go before its folder is deleted, so m_db no longer refers to a file
        // in it.
        m_db = db::Database();
        delete m_folder;
        m_folder = nullptr;
    }

    void cursorRowsInTagOrderAndRange()
    {
        db::Table payments(m_db, "LQCHHDR");
        payments.setIndexName("TRANNUM");
        payments.setFilter("COYCODE = ?", {"1"});
        QVERIFY(payments.open());
        // Puts the cursor at a known place, so that any move made by the report shows in the
        // comparison at the end.
        payments.moveTo(1);
        const int before = payments.position();

        Report rpt(QStringLiteral("Cheque report"));
        rpt.setData(rowsOf(payments));
        Band &line = rpt.detail(5);
        line.computed([](const Context &c) { return "Number: " + c.str("TRANNUM"); }).at(0, 0);
        line.field("AMOUNT", "0.00").box(100, 0, 30).right();
        const Document doc = rpt.render();
        // Items at one height in a band come back as one line, left to right with a space between.
        QCOMPARE(doc.page(1).lines(), (QStringList{"Number: 101 10.00", "Number: 102 20.50", "Number: 103 30.00"}));
        QCOMPARE(payments.position(), before);  // the report read the rows without moving the cursor
    }

    void queryRowsWithSubDetailQueries()
    {
        // The group needs its rows together: sorted by supplier first, ACME's 101 and 103 come
        // before BOLT's 102 and each supplier gets one header.
        db::Query headers(m_db, "SELECT * FROM LQCHHDR H WHERE H.COYCODE = :sCoyCode ORDER BY H.SUPPLIER, H.TRANNUM");
        headers.bind("sCoyCode", "1");
        QVERIFY(headers.open());
        db::Query lines(m_db, "SELECT * FROM LQCHQDET D WHERE D.CHEQUENO = :sChequeNo ORDER BY D.LINENO");

        Report rpt(QStringLiteral("Cheque report"));
        rpt.setData(rowsOf(headers));
        Group &supplier = rpt.addGroup("SUPPLIER");
        supplier.header(5).computed([](const Context &c) { return "Supplier  : " + c.str("SUPPLIER"); }).at(0, 0);
        rpt.detail(5).computed([](const Context &c) { return "Number: " + c.str("TRANNUM"); }).at(5, 0);
        // Called for each payment with that row as master. The one query is bound and opened again
        // each time, and it is captured by reference, so it has to outlive render().
        SubDetail &details = rpt.addSubDetail([&lines](const Context &master) {
            lines.bind("sChequeNo", master.value("TRANNUM"));
            lines.open();
            return rowsOf(lines);
        });
        Band &detail = details.detail(5);
        detail.field("NARRATIVE").at(10, 0);
        detail.field("TOT_AMT", "0.00").box(100, 0, 30).right();

        const Document doc = rpt.render();
        QCOMPARE(doc.page(1).lines(), (QStringList{"Supplier  : ACME", "Number: 101", "Bolts 4.00", "Nuts 6.00",
                                                   "Number: 103", "Washers 30.00", "Supplier  : BOLT", "Number: 102"}));
    }

    void theGroupedReportOfReportH()
    {
        // The example at the head of Report.h, as written there, on a real query.
        db::Query insert(m_db, "INSERT INTO DEBTORS (CLICODE, FULLNAME, INVOICENO, AMOUNT) VALUES (:c, :n, :i, :a)");
        const QList<QVariantList> debtors{{"ACME", "Acme Limited", 1001, 1000.00}, {"ACME", "Acme Limited", 1002, 234.56},
                                          {"BOLT", "Bolt & Nut", 1003, 10.10}};
        for (const QVariantList &d : debtors) {
            insert.bind("c", d[0]);
            insert.bind("n", d[1]);
            insert.bind("i", d[2]);
            insert.bind("a", d[3]);
            QVERIFY(insert.exec());
        }
        db::Query debtorsQuery(m_db, "SELECT * FROM DEBTORS ORDER BY CLICODE, INVOICENO");
        QVERIFY(debtorsQuery.open());

        report::Report rpt(QStringLiteral("Debtors"));
        // A4 is 210 mm wide, so margins of 10 leave 190, the right edge used by the page number
        // and the amounts (150 + 40).
        rpt.page() = report::PageSetup::a4Portrait().withMargins(10);
        rpt.setData(report::rowsOf(debtorsQuery));
        rpt.pageHeader(8).computed([](const report::Context &c) { return QStringLiteral("Page : %1").arg(c.pageNumber()); })
            .rightTo(190, 1);
        report::Group &customer = rpt.addGroup(QStringLiteral("CLICODE"));
        customer.header(7).field(QStringLiteral("FULLNAME")).at(0, 1).bold();
        double owing = 0, total = 0;
        // Adds each amount before its line prints, so by the time a footer is computed owing holds
        // all of that customer's lines: 1000.00 + 234.56 = 1,234.56.
        report::Band &line = rpt.detail(5).onBeforePrint([&](const report::Context &c) {
            owing += c.num(QStringLiteral("AMOUNT")); total += c.num(QStringLiteral("AMOUNT")); return true; });
        line.field(QStringLiteral("INVOICENO")).at(5, 0);
        line.field(QStringLiteral("AMOUNT"), QStringLiteral("0.00")).box(150, 0, 40).right();
        customer.footer(7).computed([&](const report::Context &) { return owing; }, QStringLiteral("#,##0.00")).box(150, 1, 40).right();
        // The reset waits until the footer has printed; without it BOLT's footer would show
        // 1,244.66 instead of 10.10.
        customer.footer().onAfterPrint([&](const report::Context &) { owing = 0; });
        rpt.summary(8).computed([&](const report::Context &) { return total; }, QStringLiteral("#,##0.00")).box(150, 1, 40).right();
        report::Document doc = rpt.render();

        QCOMPARE(doc.page(1).lines(), (QStringList{"Page : 1", "Acme Limited", "1001 1000.00", "1002 234.56", "1,234.56",
                                                   "Bolt & Nut", "1003 10.10", "10.10", "1,244.66"}));
    }

    void picturesAtTheirSizeOrFitted()
    {
        // A 96-to-the-inch logo of 200 x 100 pixels is 52.9 x 26.5 mm.
        QImage logo(200, 100, QImage::Format_RGB32);
        logo.fill(Qt::red);
        // A QImage keeps its density in whole dots per metre: 96 / 0.0254 = 3779.5, stored as
        // 3780. The size check below leaves room for that rounding.
        logo.setDotsPerMeterX(qRound(96 / 0.0254));
        logo.setDotsPerMeterY(qRound(96 / 0.0254));
        const QString file = m_folder->path("logo.bmp");
        QVERIFY(logo.save(file));

        Report rpt(QStringLiteral("Preview"));
        rpt.page() = PageSetup::a4Portrait().withMargins(10);
        Band &title = rpt.titleBand(47.4);
        title.image(file).at(2.1, 14.3);
        title.image(file).box(100, 0, 40, 40);  // fitted: 40 x 20
        // A picture file that does not exist leaves nothing on the page and does not stop the
        // report; only two pictures are counted below.
        title.image(m_folder->path("missing.bmp")).at(0, 0);
        const Document doc = rpt.render();

        std::vector<QRectF> rects;
        for (const PageItem &item : doc.page(1).items())
            if (const auto *i = std::get_if<PageImage>(&item))
                rects.push_back(i->rect);
        QCOMPARE(rects.size(), size_t(2));
        // Page positions include the margins: 2.1 + 10 = 12.1 and 14.3 + 10 = 24.3.
        QVERIFY(std::abs(rects[0].left() - 12.1) < 0.01 && std::abs(rects[0].top() - 24.3) < 0.01);
        QVERIFY(std::abs(rects[0].width() - pixels(200)) < 0.05 && std::abs(rects[0].height() - pixels(100)) < 0.05);
        QVERIFY(std::abs(rects[1].width() - 40) < 0.01 && std::abs(rects[1].height() - 20) < 0.01);

        // Painted where the page says.
        const QImage page = renderPage(doc.page(1), 100);
        const double k = 100 / 25.4;
        // k is pixels per millimetre at 100 to the inch. The point 30, 35 mm is inside the first
        // picture, which ends about 50.8 mm down; 30, 55 is below it but still in the title band.
        QCOMPARE(QColor(page.pixel(int(30 * k), int(35 * k))), QColor(Qt::red));
        QCOMPARE(QColor(page.pixel(int(30 * k), int(55 * k))), QColor(Qt::white));
    }

    void framesAlongTheBandEdges()
    {
        // With no rows set, the title and the summary still print.
        Report rpt(QStringLiteral("Debtors"));
        rpt.page() = PageSetup::a4Landscape().withMargins(10);
        Frame frame;
        frame.top = frame.bottom = true;
        frame.width = points(2);
        rpt.titleBand(20).frame(frame).text("Aged Debtors Report").centreAcross(5);
        rpt.summary(8).ruleTop(pixels(4), Qt::gray);
        const Document doc = rpt.render();

        std::vector<PageLine> lines;
        for (const PageItem &item : doc.page(1).items())
            if (const auto *l = std::get_if<PageLine>(&item))
                lines.push_back(*l);
        QCOMPARE(lines.size(), size_t(3));
        // The lines run between the margins, from 10 to 297 - 10 = 287, at the band's top and at
        // 10 + 20 = 30.
        QCOMPARE(lines[0].line, QLineF(10, 10, 287, 10));
        QCOMPARE(lines[1].line, QLineF(10, 30, 287, 30));
        QCOMPARE(lines[0].width, points(2));
        QCOMPARE(lines[2].line.y1(), 30.0);  // the summary's top, right under the title
        QCOMPARE(lines[2].colour, QColor(Qt::gray));
    }
};

TV_TEST_CLASS(TestReportData)
#include "tst_data.moc"
