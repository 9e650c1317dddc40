// The price and bar-code labels of stock items, detail items and order lines: the six label
// choosers (printer, model, size, busy tests, the layout each chooses) and the 26 layouts, each
// read back as a person reads it: the printed PDF with pdftotext, the page's texts and where
// they lie, and the bar code of the page rendered at printer resolution with zbarimg.

#include "AppDatabase.h"
#include "PdfPrinter.h"
#include "Programs.h"
#include "Readers.h"
#include "ScreenScript.h"
#include "StatementLog.h"
#include "TestMain.h"

#include "labels/ItemLabelPrnt.h"
#include "labels/LabelOpeners.h"
#include "labels/MatBarChngPrnt.h"
#include "labels/MatChngPrnt.h"
#include "labels/MatNPBarChngPrnt.h"
#include "labels/SOBarChngPrnt.h"
#include "labels/SOChngPrnt.h"

#include "platform/report/Output.h"
#include "platform/report/Preview.h"

#include <QComboBox>
#include <QLabel>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using labels::LabelChooser;
using labels::LabelFamily;
using labels::LabelSize;
using tvtest::ScreenScript;

// Lets QtTest carry these enums as table columns and QFETCH take them out again. The macro
// specialises a template of the global namespace, so it has to stand before the unnamed namespace
// below and not inside it.
Q_DECLARE_METATYPE(labels::LabelFamily)
Q_DECLARE_METATYPE(labels::LabelSize)

namespace {

// The order matters: printerUsed() checks the chooser's printer index against positions here,
// where QL-570, the default of these tests, is 1 and LP 2824 is 2.
const QStringList kPrinters{"Office laser", "QL-570", "LP 2824"};

// The last digit must be a true EAN-13 check digit or no symbol is drawn. Here the digits with
// weight 1 add up to 23 and those with weight 3 to 16, so 23 + 48 = 71 and the check digit is 9.
const QString kHammerBar = QStringLiteral("9300675024129");
// Shared by two detail rows of company 1 and one row of company 2, so a look-up for company 1 has
// to give exactly two rows.
const QString kDetailBar = QStringLiteral("5012345678900");
const QString kTwinBar = QStringLiteral("9780201379624");

// Dates of specials are counted from the day of the run, so a special set from five days ago to
// five days ahead is running whenever the tests are started.
QDate today() { return QDate::currentDate(); }

// One company: an item with a valid bar code, one without, one whose bar code has a wrong check
// digit, two sharing a bar code, an item on special, an item whose code is another's bar code,
// detail rows with and without a bar code, an order of lines; and a second company's item with
// the first item's bar code.
class LabelFixture : public tvtest::AppDatabase {
public:
    // Each test function builds its own fixture, so a test may change rows, as
    // longTextsStayOnTheLabel() does, without touching the next one.
    LabelFixture()
    {
        item("HAMMER", kHammerBar, "Claw hammer", 25.0);
        // The empty bar code means it can be found by its item code alone. The price is above 999
        // so that the formats with and without a thousands comma give different texts.
        item("NAILS", "", "Flat head nails 50mm", 1234.5);
        // The same first twelve digits as the hammer's bar code. They call for the check digit 9,
        // so the 8 here makes the code invalid.
        item("BADCHK", "9300675024128", "Wrong check digit", 3.0);
        item("TWIN1", kTwinBar, "Twin one", 7.0);
        item("TWIN2", kTwinBar, "Twin two", 8.0);
        // WARNPER 1 flags the special, MATNUM is the percentage off, and the two dates are its
        // first and last day. Ten per cent off 20.00 is the 18.00 that specialLabels() expects.
        item("SPECIAL", "4006381333931", "Paint on special", 20.0,
             {{"WARNPER", 1.0}, {"MATNUM", 10.0}, {"ITEMDATE", today().addDays(-5)}, {"LAST_ORD", today().addDays(5)}});
        // Its item code equals the bar code of SPECIAL, so a look-up of that number could match
        // either row. lookUp() expects SPECIAL alone, which means that a bar code match goes
        // before an item code match.
        item("4006381333931", "", "Code like a bar code", 99.0);
        // Both the item code and the bar code are those of the hammer, so a look-up that forgot
        // the company would return two rows or print this description.
        insert(QStringLiteral("MATERIALS"), {{"COYCODE", 2}, {"MATCODE", "HAMMER"}, {"MATCODECOY", "HAMMER-2"},
                                             {"BARCODE", kHammerBar}, {"MATDESC", "Other company"}, {"MATPRICE", 1.0}});
        detail("HAMMER", "Hammer head", 1234.5, kDetailBar);
        detail("TWIN1", "Same bar code", 2.5, kDetailBar);
        // Has no bar code, so that a search for an empty code would have a row to find if it were
        // not turned away.
        detail("HAMMER", "Handle without code", 4.0, "");
        insert(QStringLiteral("STKITEMS"), {{"COYCODE", 2}, {"ITEMCODE", "HAMMER"}, {"ITEMDESC", "Other company row"},
                                            {"ITEMPRICE", 1.0}, {"BARCODE", kDetailBar}});
    }

    // Adds a MATERIALS row of company 1. The key in MATCODECOY joins the code and the company
    // number, such as "HAMMER-1", while the second company's row above ends in "-2". Further
    // columns, such as those of a special, come in through the last argument.
    void item(const QString &code, const QString &bar, const QString &desc, double price, tvtest::FieldValues more = {})
    {
        tvtest::FieldValues values{{"COYCODE", 1}, {"MATCODE", code}, {"MATCODECOY", code + "-1"},
                                   {"BARCODE", bar}, {"MATDESC", desc}, {"MATPRICE", price}};
        values += more;
        insert(QStringLiteral("MATERIALS"), values);
    }

    // Adds a STKITEMS row of company 1. Several rows may name the same item, and MATCODECOY ties
    // each to its item by the same joined key that item() writes.
    void detail(const QString &itemCode, const QString &desc, double price, const QString &bar)
    {
        insert(QStringLiteral("STKITEMS"), {{"COYCODE", 1}, {"ITEMCODE", itemCode}, {"ITEMDESC", desc},
                                            {"ITEMPRICE", price}, {"BARCODE", bar}, {"MATCODECOY", itemCode + "-1"}});
    }
};

// What zbarimg reads on a picture, one symbol a line ("EAN-13:9300675024129").
QStringList scan(const QString &png)
{
    // If zbarimg cannot be started or reads no symbol, the output is empty and so is the list,
    // which makes the caller's comparison fail rather than pass unnoticed.
    QProcess p;
    // The quiet option keeps zbarimg's summary out of the way, leaving just the symbols that were
    // read.
    p.start(tvtest::program("zbarimg"), {"--quiet", "-Sean13.enable", png});
    p.waitForFinished(30000);
    // The output ends with a line break, which would otherwise give an empty last entry and spoil
    // the comparison with a list of one symbol.
    return QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

// Returns the texts in page order. The digits printed with a bar code are left out unless asked
// for, so comparing the two counts shows whether a page has a symbol's digits. Pass false for
// trimmed where leading spaces are part of the expected text, as in the prices padded with seven
// spaces.
QStringList pageTexts(const report::Page &page, bool withDigits = false, bool trimmed = true)
{
    QStringList out;
    for (const report::PageText *t : page.texts())
        if (withDigits || !t->barcodeDigits)
            out << (trimmed ? t->text().trimmed() : t->text());
    return out;
}

// Gives null where a family has no layout of that size: the two bar code families have none for
// Dymo11355. That is why there are 26 layouts and not 4 times 7. Callers that go through all sizes
// must test the result.
std::unique_ptr<labels::StockLabelLayout> layoutFor(LabelFamily family, LabelSize size, const QString &code)
{
    std::unique_ptr<labels::StockLabelLayout> layout = labels::createLayout(family, size);
    if (layout) {
        layout->iCoyCode = 1;
        // For the detail family this field carries the bar code of the detail rows, not an item
        // code, as findDetailLabelRows() matches on the bar code alone.
        layout->sMatCode = code;
    }
    return layout;
}

// Use it just for a family and size that have a layout, as the result of layoutFor() is used
// without a test. A LabelFixture must be alive in the caller, since the rows are read from the
// application's database and not from one passed in.
report::Document render(LabelFamily family, LabelSize size, const QString &code)
{
    return layoutFor(family, size, code)->build(db::Database::forAlias(), false)->render();
}

// Every letter of every text lies on the label.
void checkTextsOnLabel(const report::Document &doc)
{
    // The rectangles are compared with the page size, with a hundredth of a unit to spare on each
    // side so that rounding in the layout arithmetic does not count as leaving the label. A
    // wrapped text has one rectangle per line, and each is tested. A failed check here leaves just
    // this helper, so the calling test runs on, though it is marked as failed.
    const QRectF label(QPointF(0, 0), doc.pageSize);
    for (const report::Page &page : doc.pages)
        for (const report::PageText *t : page.texts())
            for (const QRectF &r : t->lineRects)
                QVERIFY2(label.adjusted(-0.01, -0.01, 0.01, 0.01).contains(r),
                         qPrintable(QStringLiteral("\"%1\" at %2,%3 %4x%5 is off the label %6x%7")
                                        .arg(t->text())
                                        .arg(r.x())
                                        .arg(r.y())
                                        .arg(r.width())
                                        .arg(r.height())
                                        .arg(label.width())
                                        .arg(label.height())));
}

// Prints go to numbered PDF files, one per print job, so that an order's runs can be read one by one.
class NumberedPdfPrinter {
public:
    // Replaces the preview services for as long as the object lives, so it must be made before the
    // first print and outlive the last one. The destructor puts default services back for the
    // tests that follow.
    explicit NumberedPdfPrinter(const QString &folder)
    {
        report::PreviewServices services;
        // The shared pointer to the list is copied into the function, so the list stays valid for
        // as long as the services hold the function, whatever happens to this object.
        services.namedPrinter = [folder, jobs = m_jobs](QPrinter &printer, const QString &name, QWidget *) {
            // The size is read before the entry is added, so the first job gets job1.pdf. Name and
            // file are kept together because a test checks both the printer asked for and what was
            // printed.
            jobs->append({name, QStringLiteral("%1/job%2.pdf").arg(folder).arg(jobs->size() + 1)});
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(jobs->last().second);
            return true;
        };
        report::setPreviewServices(services);
    }
    ~NumberedPdfPrinter() { report::setPreviewServices({}); }
    // Returns a copy, so a caller's list does not grow when later jobs are printed and has to be
    // fetched again after each run.
    QList<std::pair<QString, QString>> jobs() const { return *m_jobs; }

private:
    std::shared_ptr<QList<std::pair<QString, QString>>> m_jobs = std::make_shared<QList<std::pair<QString, QString>>>();
};

// Takes the page count from the line of pdfinfo that starts with "Pages:", whose six characters
// are cut off before the number is read. If the program fails or prints no such line the result is
// -1, which equals no real page count and so fails the comparison.
int pdfPages(const QString &pdf)
{
    QProcess p;
    p.start(tvtest::program("pdfinfo"), {pdf});
    p.waitForFinished(30000);
    for (const QString &line : QString::fromUtf8(p.readAllStandardOutput()).split('\n'))
        if (line.startsWith("Pages:"))
            return line.mid(6).trimmed().toInt();
    return -1;
}

// The numbers of the groups do not follow the order of the models: Brother (0) has RadioGroup3,
// Zebra (1) has RadioGroup1 and Dymo (2) has RadioGroup4.
ui::RadioGroup *sizesOf(LabelChooser &form, int model)
{
    return model == 0 ? form.RadioGroup3 : model == 1 ? form.RadioGroup1 : form.RadioGroup4;
}

using MemberMaker = std::function<std::unique_ptr<LabelChooser>()>;

// Turns a chooser class into a function that makes one, so that a table row can name the class.
// The form is built when the test runs its row, after the fixture and the printers are in place,
// and not while the table is being filled.
template <typename T>
MemberMaker maker()
{
    return [] { return std::unique_ptr<LabelChooser>(new T); };
}

}  // namespace

// Has to follow the alias above and stand outside the unnamed namespace. It allows the makers to
// be a column of members_data() and busyTests_data().
Q_DECLARE_METATYPE(MemberMaker)

class TestStockLabels : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // ---- the lookup and the prices

    void lookUp_data()
    {
        QTest::addColumn<int>("family");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QStringList>("codes");
        // The second company has an item with this same bar code, so a single result also shows
        // that the company is part of the search.
        QTest::newRow("by bar code") << int(LabelFamily::Price) << kHammerBar << QStringList{"HAMMER"};
        QTest::newRow("by item code") << int(LabelFamily::Price) << "HAMMER" << QStringList{"HAMMER"};
        // The order of the expected codes counts, since the lists are compared as they are. It is
        // also the order in which the labels come out.
        QTest::newRow("two items share the bar code") << int(LabelFamily::Price) << kTwinBar
                                                      << QStringList{"TWIN1", "TWIN2"};
        // The fixture has an item with exactly this item code, yet it is not in the result: the
        // item code is not tried, or not used, once a bar code has matched.
        QTest::newRow("a code that is another item's bar code")
            << int(LabelFamily::Price) << "4006381333931" << QStringList{"SPECIAL"};
        QTest::newRow("not found") << int(LabelFamily::Price) << "NOSUCH" << QStringList{};
        // NAILS and one more item have an empty BARCODE. A plain comparison with the empty text
        // would match them, so the look-up must turn an empty code away.
        QTest::newRow("empty code") << int(LabelFamily::Price) << "" << QStringList{};
        QTest::newRow("detail rows of two items") << int(LabelFamily::DetailItem) << kDetailBar
                                                  << QStringList{"HAMMER", "TWIN1"};
        QTest::newRow("detail rows without a bar code") << int(LabelFamily::DetailItem) << "" << QStringList{};
        // Two detail rows have the item code HAMMER, so this shows that the look-up of detail rows
        // goes by bar code and has no second try by item code as the stock look-up has.
        QTest::newRow("detail rows by item code find nothing") << int(LabelFamily::DetailItem) << "HAMMER"
                                                               << QStringList{};
    }
    void lookUp()
    {
        QFETCH(int, family);
        QFETCH(QString, code);
        QFETCH(QStringList, codes);
        LabelFixture app;
        // Made after the fixture has filled its tables, so that the statements examined below are
        // those of the look-up and not the inserts.
        tvtest::StatementLog log(app.database());
        const labels::LabelRows found = family == int(LabelFamily::DetailItem)
                                            ? labels::findDetailLabelRows(app.database(), 1, code)
                                            : labels::findStockLabelRows(app.database(), 1, code);
        // Holds for the rows that expect nothing as well: a code that is not found is an empty
        // result, not an error.
        QVERIFY(found.error.isEmpty());
        QStringList got;
        for (const labels::LabelRow &row : found.rows)
            got << row.code;
        QCOMPARE(got, codes);
        // Each look-up reads the company's rows through a tag, never the whole table.
        for (const QString &sql : log.take()) {
            // Both words need testing, because a plan may say SCAN and USING INDEX together when
            // it walks through a whole index. A look-up that runs no statement at all passes.
            const QString plan = tvtest::queryPlan(app.database(), sql).join(' ');
            QVERIFY2(plan.contains("USING INDEX") && !plan.contains("SCAN"), qPrintable(sql + " : " + plan));
        }
    }

    void prices_data()
    {
        QTest::addColumn<double>("warnPer");
        QTest::addColumn<int>("startsIn");
        QTest::addColumn<int>("endsIn");
        QTest::addColumn<double>("percent");
        QTest::addColumn<double>("dollars");
        QTest::addColumn<QString>("special");
        // The two spaces after "Was" belong to the text the label prints, so they must be kept
        // when the wording is changed.
        const QString was = QStringLiteral("Was  $20.00 now ");
        QTest::newRow("on special, percent") << 1.0 << -5 << 5 << 10.0 << 0.0 << was + "$18.00";
        QTest::newRow("on special, dollars") << 1.0 << -5 << 5 << 0.0 << 2.5 << was + "$17.50";
        // Tells the three possible rules apart: 25 per cent off 20.00 gives 15.00, the dollars
        // alone would give 17.50, and both together 12.50.
        QTest::newRow("percent wins over dollars") << 1.0 << -5 << 5 << 25.0 << 2.5 << was + "$15.00";
        // Starts and ends today, so this row also shows that both the first and the last day
        // belong to the special. With nothing to take off, the text still has the form of a
        // special, with the same price twice.
        QTest::newRow("no decrease at all") << 1.0 << 0 << 0 << 0.0 << 0.0 << was + "$20.00";
        // Starts tomorrow, the nearest day on which the special must not show yet.
        QTest::newRow("not begun") << 1.0 << 1 << 5 << 10.0 << 0.0 << "$20.00";
        QTest::newRow("ended last month") << 1.0 << -60 << -30 << 10.0 << 0.0 << "$20.00";
        // The dates and the percentage would make a special, but without the flag they have no
        // effect.
        QTest::newRow("not flagged") << 0.0 << -5 << 5 << 10.0 << 0.0 << "$20.00";
    }
    void prices()
    {
        QFETCH(double, warnPer);
        QFETCH(int, startsIn);
        QFETCH(int, endsIn);
        QFETCH(double, percent);
        QFETCH(double, dollars);
        QFETCH(QString, special);
        // The row is filled by hand, without a database, so the price texts are tested apart from
        // the look-up. The date is passed in as well, which makes the days at the edges testable.
        labels::LabelRow row;
        row.price = 20.0;
        row.onSpecialFlag = warnPer == 1.0;
        row.percentOff = percent;
        row.dollarsOff = dollars;
        row.specialStarts = today().addDays(startsIn);
        row.specialEnds = today().addDays(endsIn);
        QCOMPARE(labels::priceText(labels::PriceText::SpecialAware, row, today()), special);
        // The text and the question whether a special is shown must agree for the same row and
        // day, otherwise a caller could treat a regular price as a special one.
        QCOMPARE(labels::showsSpecial(labels::PriceText::SpecialAware, row, today()), special.startsWith("Was"));
        // The plain prices never show the special.
        QCOMPARE(labels::priceText(labels::PriceText::Mask, row, today()), QStringLiteral("$20.00"));
        // Above 999 the two plain formats differ: Mask writes 1234.50 without a comma and Currency
        // writes 1,234.50 with one. At 20.00 they could not be told apart.
        row.price = 1234.5;
        QCOMPARE(labels::priceText(labels::PriceText::Mask, row, today()), QStringLiteral("$1234.50"));
        QCOMPARE(labels::priceText(labels::PriceText::Currency, row, today()), QStringLiteral("$1,234.50"));
        QCOMPARE(labels::priceText(labels::PriceText::SevenSpacesCurrency, row, today()),
                 QStringLiteral("       $1,234.50"));
        // The minus sign comes before the dollar sign.
        row.price = -5;
        QCOMPARE(labels::priceText(labels::PriceText::Currency, row, today()), QStringLiteral("-$5.00"));
    }

    void copies_data()
    {
        QTest::addColumn<QVariant>("provided");
        QTest::addColumn<int>("copies");
        // A missing quantity and a quantity of 0 both give one label, while a negative quantity
        // gives none. orderLines() relies on all three cases.
        QTest::newRow("none given") << QVariant() << 1;
        QTest::newRow("0") << QVariant(0.0) << 1;
        QTest::newRow("3") << QVariant(3.0) << 3;
        // A half goes up, so 2.5 gives 3 labels. The TWIN1 line in orderLines() shows the same
        // rule as printed pages.
        QTest::newRow("2.5 rounds up") << QVariant(2.5) << 3;
        QTest::newRow("negative") << QVariant(-2.0) << 0;
    }
    void copies()
    {
        QFETCH(QVariant, provided);
        QFETCH(int, copies);
        QCOMPARE(labels::labelCopies(provided), copies);
    }

    // ---- the layouts

    void layouts_data()
    {
        QTest::addColumn<LabelFamily>("family");
        QTest::addColumn<LabelSize>("size");
        QTest::addColumn<QString>("className");
        QTest::addColumn<QSizeF>("paper");
        QTest::addColumn<double>("margin");  // left, top and right; the bottom margin is 0
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("texts");  // of HAMMER, or of the detail rows of kDetailBar
        QTest::addColumn<bool>("turned");
        QTest::addColumn<bool>("symbol");
        QTest::addColumn<bool>("maximised");
        const QString hz = QStringLiteral("Horizontal Labels");
        const QString ql = QStringLiteral("Brother QL-series price labels (29 * 30.5)");
        const QString dy = QStringLiteral("Dymo 450 -series price labels (19 * 51)");
        // At 25.00 this list and the next are equal, so the stock rows cannot tell the two price
        // formats apart. The detail rows below can, as their price is 1234.50.
        const QStringList mask{"HAMMER", "Claw hammer", "$25.00"};
        const QStringList currency{"HAMMER", "Claw hammer", "$25.00"};
        // The seven leading spaces are compared too, since the test reads the page's texts
        // untrimmed.
        const QStringList seven{"HAMMER", "Claw hammer", "       $25.00"};
        const QStringList noPrice{"HAMMER", "Claw hammer"};
        // Most detail item layouts print the number of the bar code as a plain text. They have no
        // symbol, so this number must not be taken for a symbol's digits.
        const QStringList itemMask{kDetailBar, "Hammer head", "$1234.50"};
        const QStringList itemCurrency{kDetailBar, "Hammer head", "$1,234.50"};
        const QStringList itemSeven{kDetailBar, "Hammer head", "       $1,234.50"};
        // The layout for 62 x 30.5 differs from the other detail layouts: it prints the item code
        // where they print the bar code number.
        const QStringList itemCode{"HAMMER", "Hammer head", "$1,234.50"};
        // The values are streamed into the columns by position, so their order has to be that of
        // the addColumn calls above. A new column needs a parameter here, a value in the stream
        // and an argument in each row below. The three booleans at the end are turned, symbol and
        // maximised.
        auto row = [](const char *name, LabelFamily f, LabelSize s, const char *cls, QSizeF paper, double margin,
                      const QString &title, const QStringList &texts, bool turned, bool symbol, bool maximised) {
            QTest::newRow(name) << f << s << QString::fromLatin1(cls) << paper << margin << title << texts << turned
                                << symbol << maximised;
        };
        using F = LabelFamily;
        using S = LabelSize;
        row("price Zebra 40x28", F::Price, S::ZebraLP40x28, "TMaterialsTicketForm", {40, 28}, 1, hz, mask, false, false, false);
        row("price Zebra 61x36", F::Price, S::ZebraLP61x36, "TMaterialsPB6136TicketForm", {61, 36}, 1, hz, mask, false, false, true);
        row("price QL 29x30.5", F::Price, S::BrotherQL29x30, "TQL2930MaterialsTicketForm", {29, 30.5}, 1, ql, seven, true, false, true);
        row("price QL 62x30.5", F::Price, S::BrotherQL62x30, "TMaterialsQL6230TicketForm", {62, 30.5}, 1, hz, currency, false, false, true);
        // The paper is the page the layout asks for, not the size in the label's name: the 32 x 57
        // label is printed on a page of 59 x 36.78.
        row("price Dymo 32x57", F::Price, S::Dymo11354, "TMaterialsDY3257TicketForm", {59, 36.78}, 1, hz, mask, false, false, true);
        row("price Dymo 36x89", F::Price, S::Dymo99012, "TMaterialsDy3689TicketForm", {38.1, 90.75}, 1, hz, currency, true, false, true);
        row("price Dymo 19x51", F::Price, S::Dymo11355, "TDy1950MaterialsTicketForm", {25, 50}, 1, dy, seven, true, false, true);
        row("bar Zebra 40x28", F::BarcodePrice, S::ZebraLP40x28, "TMaterialsBarTicketForm", {40, 28}, 1, hz, mask, false, true, true);
        row("bar Zebra 61x36", F::BarcodePrice, S::ZebraLP61x36, "TMaterialsPB6136BarTicketForm", {61, 36}, 1, hz, mask, false, true, true);
        // The three QL 29 x 30.5 pages of the stock families differ on purpose of the table: 29 x
        // 30.5 without a symbol, 29.1 x 33.87 with symbol and price, 29.1 x 33.6 with the symbol
        // alone. They cannot share one size constant, and this one also has no margins.
        row("bar QL 29x30.5", F::BarcodePrice, S::BrotherQL29x30, "TQL2930MaterialsBarTicketForm", {29.1, 33.87}, 0, ql, seven, true, true, true);
        row("bar QL 62x30.5", F::BarcodePrice, S::BrotherQL62x30, "TMaterialsQL6230BarTicketForm", {62, 30}, 0, hz, currency, false, true, true);
        row("bar Dymo 32x57", F::BarcodePrice, S::Dymo11354, "TMaterialsDY3257BarTicketForm", {59, 36.78}, 1, hz, mask, false, true, true);
        row("bar Dymo 36x89", F::BarcodePrice, S::Dymo99012, "TMaterialsDy3689BarTicketForm", {38.1, 90.75}, 1, hz, currency, true, true, true);
        // The number printed under the symbol is not among the expected texts, so these rows
        // expect just the item code and the description.
        row("no price Zebra 40x28", F::BarcodeNoPrice, S::ZebraLP40x28, "TNoPriceBarTicketForm", {40, 28}, 1, hz, noPrice, false, true, true);
        row("no price Zebra 61x36", F::BarcodeNoPrice, S::ZebraLP61x36, "TPB6136NPBarTicketForm", {61, 36}, 1, hz, noPrice, false, true, true);
        row("no price QL 29x30.5", F::BarcodeNoPrice, S::BrotherQL29x30, "TQL2930NPBarTicketForm", {29.1, 33.6}, 0, ql, noPrice, true, true, true);
        row("no price QL 62x30.5", F::BarcodeNoPrice, S::BrotherQL62x30, "TQL6230NPBarTicketForm", {62, 30.5}, 1, hz, noPrice, false, true, true);
        row("no price Dymo 32x57", F::BarcodeNoPrice, S::Dymo11354, "TMaterialsDY3257NPTicketForm", {59, 36.78}, 1, hz, noPrice, false, true, true);
        row("no price Dymo 36x89", F::BarcodeNoPrice, S::Dymo99012, "TMaterialsDy3689BarNPTicketForm", {38.1, 90.75}, 1, hz, noPrice, true, true, true);
        row("item QL 29x30.5", F::DetailItem, S::BrotherQL29x30, "TQL2930ItemsTicketForm", {29, 30.5}, 1, ql, itemSeven, true, false, false);
        row("item QL 62x30.5", F::DetailItem, S::BrotherQL62x30, "TItemsQL6230TicketForm", {62, 30.5}, 1, hz, itemCode, false, false, true);
        row("item Zebra 40x28", F::DetailItem, S::ZebraLP40x28, "TMaterialsItemTicketForm", {40, 28}, 1, hz, itemMask, false, false, true);
        row("item Zebra 61x36", F::DetailItem, S::ZebraLP61x36, "TItemPB6136TicketForm", {61, 36}, 1, hz, itemMask, false, false, false);
        row("item Dymo 32x57", F::DetailItem, S::Dymo11354, "TItemsDY3257TicketForm", {59, 36.78}, 1, hz, itemMask, false, false, true);
        row("item Dymo 36x89", F::DetailItem, S::Dymo99012, "TItemsDy3689TicketForm", {38.1, 90.75}, 1, hz, itemCurrency, true, false, true);
        row("item Dymo 19x51", F::DetailItem, S::Dymo11355, "TDy1950ItemsTicketForm", {25, 50}, 1, dy, itemSeven, true, false, false);
    }
    void layouts()
    {
        QFETCH(LabelFamily, family);
        QFETCH(LabelSize, size);
        QFETCH(QString, className);
        QFETCH(QSizeF, paper);
        QFETCH(double, margin);
        QFETCH(QString, title);
        QFETCH(QStringList, texts);
        QFETCH(bool, turned);
        QFETCH(bool, symbol);
        QFETCH(bool, maximised);
        LabelFixture app;
        const bool detail = family == LabelFamily::DetailItem;
        // A detail layout is given the bar code, which two rows share, and the stock layouts the
        // item code, which one row has. That is where the page counts 2 and 1 below come from.
        const std::unique_ptr<labels::StockLabelLayout> layout =
            layoutFor(family, size, detail ? kDetailBar : QStringLiteral("HAMMER"));
        QVERIFY(layout);
        QCOMPARE(QString::fromLatin1(layout->design().className), className);
        QCOMPARE(layout->previewOptions().maximised, maximised);
        const std::unique_ptr<report::Report> rpt = layout->build(app.database(), false);
        QCOMPARE(rpt->title(), title);
        QCOMPARE(rpt->page().margins.left, margin);
        QCOMPARE(rpt->page().margins.top, margin);
        QCOMPARE(rpt->page().margins.right, margin);
        QCOMPARE(rpt->page().margins.bottom, 0.0);
        const report::Document doc = rpt->render();
        QCOMPARE(doc.pageSize, paper);
        // Saved as PDF; the Zebra and Dymo 32 x 57 detail item labels also as Excel, rich text and pictures.
        const bool moreFormats = detail && (size == LabelSize::ZebraLP40x28 || size == LabelSize::ZebraLP61x36
                                            || size == LabelSize::Dymo11354);
        QCOMPARE(doc.exports.size(), moreFormats ? 4 : 1);
        QCOMPARE(doc.defaultExport, report::ExportFormat::Pdf);
        // One label per row found: the detail bar code is on two rows.
        QCOMPARE(doc.pageCount(), detail ? 2 : 1);
        // Compared in order and untrimmed. For the detail family page 1 is the row entered first,
        // the hammer head.
        QCOMPARE(pageTexts(doc.page(1), false, false), texts);
        // The digits of the symbol are left out here, so this rule of 270 degrees on turned labels
        // and 0 on the others is checked just for the label's own texts.
        for (const report::PageText *t : doc.page(1).texts())
            if (!t->barcodeDigits)
                QCOMPARE(t->rotation, turned ? 270 : 0);
        checkTextsOnLabel(doc);
        // The symbol's digits come after the label's other texts on the page, so cutting off as
        // many entries as there are expected texts leaves the digits. They may be split over
        // several texts and are joined before the comparison with the thirteen digits.
        const QStringList digits = pageTexts(doc.page(1), true).mid(texts.size());
        QCOMPARE(digits.join(QString()), symbol ? kHammerBar : QString());

        const QTemporaryDir out;
        // The symbol as a scanner reads it off the label printed at the printer's resolution.
        if (symbol && !tvtest::program("zbarimg").isEmpty()) {
            const QString png = out.filePath("label.png");
            // Exported at 300 dots per inch. A label of one page gives one file under the name
            // asked for, which is why the returned list must hold exactly this path.
            QCOMPARE(report::exportPng(doc, png, 300), QStringList{png});
            // The whole list is compared, so a second symbol on the label would fail as well as a
            // missing or misread one. The part is skipped on a machine without zbarimg.
            QCOMPARE(scan(png), QStringList{"EAN-13:" + kHammerBar});
        }
        // Printed on the labels' printer and read back.
        const QString pdf = out.filePath("label.pdf");
        // Must exist before printOn(), as it sends the print job to the file that is read next.
        tvtest::PdfPrinter printer(pdf);
        QVERIFY(report::printOn(doc, QStringLiteral("QL-570")));
        // Line breaks and runs of spaces become single spaces, so a description that wraps on a
        // narrow label is still found as one text. The expected texts are trimmed for the same
        // reason: the padding of a price does not survive.
        const QString printed = readers::pdfText(pdf).simplified();
        for (const QString &text : texts)
            QVERIFY2(printed.contains(text.trimmed()), qPrintable(printed));
        QCOMPARE(pdfPages(pdf), doc.pageCount());
    }

    void labelsWithoutSymbol_data()
    {
        // One size of each printer model, all three with a layout in both bar code families, which
        // render() needs.
        QTest::addColumn<LabelSize>("size");
        QTest::newRow("Zebra 40x28") << LabelSize::ZebraLP40x28;
        QTest::newRow("QL 29x30.5") << LabelSize::BrotherQL29x30;
        QTest::newRow("Dymo 36x89") << LabelSize::Dymo99012;
    }
    void labelsWithoutSymbol()
    {
        QFETCH(LabelSize, size);
        LabelFixture app;
        for (LabelFamily family : {LabelFamily::BarcodePrice, LabelFamily::BarcodeNoPrice}) {
            // No bar code, found by item code: code and description print, no symbol.
            report::Document doc = render(family, size, QStringLiteral("NAILS"));
            QCOMPARE(doc.pageCount(), 1);
            QVERIFY(doc.page(1).says("NAILS") || pageTexts(doc.page(1)).contains("NAILS"));
            QVERIFY(pageTexts(doc.page(1)).contains("Flat head nails 50mm"));
            // Asking with and without the symbol's digits gives the same number of texts, so no
            // digits were printed.
            QCOMPARE(pageTexts(doc.page(1), true).size(), pageTexts(doc.page(1)).size());
            // A wrong check digit: the label without a symbol, never a symbol of other digits.
            doc = render(family, size, QStringLiteral("BADCHK"));
            QCOMPARE(doc.pageCount(), 1);
            QVERIFY(pageTexts(doc.page(1)).contains("Wrong check digit"));
            QCOMPARE(pageTexts(doc.page(1), true).size(), pageTexts(doc.page(1)).size());
            // The texts alone would not show bars drawn without their digits, so the page must
            // hold no rectangles either.
            for (const report::PageItem &item : doc.page(1).items())
                QVERIFY(!std::holds_alternative<report::PageRect>(item));
        }
    }

    void specialLabels()
    {
        LabelFixture app;
        // The two special-aware layouts show both prices in 12 points; the others the regular price.
        for (LabelSize size : {LabelSize::BrotherQL62x30, LabelSize::Dymo99012}) {
            for (LabelFamily family : {LabelFamily::Price, LabelFamily::BarcodePrice}) {
                const report::Document doc = render(family, size, QStringLiteral("SPECIAL"));
                QCOMPARE(doc.pageCount(), 1);
                // The price is recognised by its first word and not by its place, as its place
                // differs between the layouts. It stays null if the regular price was printed
                // instead, which the check after the loop reports.
                const report::PageText *price = nullptr;
                for (const report::PageText *t : doc.page(1).texts())
                    if (t->text().startsWith("Was"))
                        price = t;
                QVERIFY(price);
                QCOMPARE(price->text(), QStringLiteral("Was  $20.00 now $18.00"));
                // Smaller than the regular price, which on the 62 x 30.5 layout has 18 points, as
                // the end of this test shows. The longer text with both prices has to fit the same
                // label uncut.
                QCOMPARE(price->font.size, 12.0);
                QVERIFY(!price->clip);
                checkTextsOnLabel(doc);
            }
        }
        // This layout takes the plain price format, so it prints 20.00 even though the special is
        // running.
        const report::Document plain = render(LabelFamily::Price, LabelSize::ZebraLP40x28, QStringLiteral("SPECIAL"));
        QVERIFY(pageTexts(plain.page(1)).contains("$20.00"));
        // Not on special: the regular price in its own size.
        const report::Document regular = render(LabelFamily::Price, LabelSize::BrotherQL62x30, QStringLiteral("HAMMER"));
        for (const report::PageText *t : regular.page(1).texts())
            if (t->text() == "$25.00")
                QCOMPARE(t->font.size, 18.0);
    }

    void longTextsStayOnTheLabel()
    {
        LabelFixture app;
        // The bar code is the hammer's, which is valid, so that the bar code families draw their
        // symbol and have less room for texts. Searching for NAILS still gives one row, because
        // that text matches no bar code and just one item code. The price stays 1234.50, a wide
        // one.
        app.update(QStringLiteral("MATERIALS"), "MATCODE = ?", {"NAILS"},
                   {{"MATDESC", "Galvanised flat head nails fifty millimetres long in a box of one thousand"},
                    {"BARCODE", "9300675024129"}});
        for (LabelFamily family : {LabelFamily::Price, LabelFamily::BarcodePrice, LabelFamily::BarcodeNoPrice})
            for (LabelSize size : {LabelSize::BrotherQL29x30, LabelSize::BrotherQL62x30, LabelSize::ZebraLP40x28,
                                   LabelSize::ZebraLP61x36, LabelSize::Dymo11354, LabelSize::Dymo99012,
                                   LabelSize::Dymo11355}) {
                std::unique_ptr<labels::StockLabelLayout> layout = layoutFor(family, size, QStringLiteral("NAILS"));
                // Passes over the two bar code families on Dymo11355, which have no layout; the
                // other 19 pairs are tested.
                if (!layout)
                    continue;
                const report::Document doc = layout->build(app.database(), false)->render();
                QCOMPARE(doc.pageCount(), 1);
                checkTextsOnLabel(doc);
                // The price is never cut: on the narrow labels its padding gives way first.
                if (family != LabelFamily::BarcodeNoPrice) {
                    // Trimmed, so it does not matter how many of the leading spaces are left. Both
                    // formats are accepted because the layouts differ in which one they use.
                    const QStringList texts = pageTexts(doc.page(1));
                    QVERIFY2(texts.contains("$1,234.50") || texts.contains("$1234.50"), qPrintable(texts.join(" | ")));
                }
            }
    }

    // ---- the choosers

    void members_data()
    {
        QTest::addColumn<MemberMaker>("make");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QStringList>("buttons");  // set printer, print, preview (empty: none)
        // The choosers with bar codes offer two Dymo sizes, as their families have no layout for
        // 19 x 51. The list of classes is shorter by one to match.
        QTest::addColumn<int>("dymoSizes");
        QTest::addColumn<QStringList>("classes");  // Brother 0, 1, Zebra 0, 1, Dymo 0, 1 (, 2)
        QTest::addColumn<QColor>("colour");
        // An invalid colour in this column means that the window's colour is not checked for that
        // chooser.
        const QColor wheat(245, 222, 179);
        QTest::newRow("TMatChangePrinterForm")
            << maker<TMatChangePrinterForm>() << "Select printer to print price label(s) - no bar codes."
            << "Select printer" << QStringList{"Use printer", "Print F7", "Preview F8"} << 3
            << QStringList{"TQL2930MaterialsTicketForm", "TMaterialsQL6230TicketForm", "TMaterialsTicketForm",
                           "TMaterialsPB6136TicketForm", "TMaterialsDY3257TicketForm", "TMaterialsDy3689TicketForm",
                           "TDy1950MaterialsTicketForm"}
            << QColor();
        QTest::newRow("TMatBarChangePrinterForm")
            << maker<TMatBarChangePrinterForm>() << "Select printer to print bar code label(s)" << "Select printer"
            << QStringList{"Use printer", "Print ", "Preview"} << 2
            << QStringList{"TQL2930MaterialsBarTicketForm", "TMaterialsQL6230BarTicketForm", "TMaterialsBarTicketForm",
                           "TMaterialsPB6136BarTicketForm", "TMaterialsDY3257BarTicketForm",
                           "TMaterialsDy3689BarTicketForm"}
            << wheat;
        QTest::newRow("TMatBarNPChangePrinterForm")
            << maker<TMatBarNPChangePrinterForm>() << "Select printer to print bar code label(s) - no prices."
            << "Select printer" << QStringList{"Select F2", "Print F7", "Preview F8"} << 2
            << QStringList{"TQL2930NPBarTicketForm", "TQL6230NPBarTicketForm", "TNoPriceBarTicketForm",
                           "TPB6136NPBarTicketForm", "TMaterialsDY3257NPTicketForm", "TMaterialsDy3689BarNPTicketForm"}
            << wheat;
        QTest::newRow("TItemChangePrinterForm")
            << maker<TItemChangePrinterForm>() << "Select printer to print price label(s) - no bar codes."
            << "Select printer" << QStringList{"Select F2", "Print F7", "Preview F8"} << 3
            << QStringList{"TQL2930ItemsTicketForm", "TItemsQL6230TicketForm", "TMaterialsItemTicketForm",
                           "TItemPB6136TicketForm", "TItemsDY3257TicketForm", "TItemsDy3689TicketForm",
                           "TDy1950ItemsTicketForm"}
            << QColor();
        // Chooses the same layouts as TMatChangePrinterForm but has no preview, so its third
        // button must be hidden.
        QTest::newRow("TSOChangePrinterForm")
            << maker<TSOChangePrinterForm>() << "Select printer to print price label(s) - no bar codes."
            << "Available printers" << QStringList{"Set printer F2", "Print F7", ""} << 3
            << QStringList{"TQL2930MaterialsTicketForm", "TMaterialsQL6230TicketForm", "TMaterialsTicketForm",
                           "TMaterialsPB6136TicketForm", "TMaterialsDY3257TicketForm", "TMaterialsDy3689TicketForm",
                           "TDy1950MaterialsTicketForm"}
            << QColor();
        QTest::newRow("TSOBarChangePrinterForm")
            << maker<TSOBarChangePrinterForm>() << "Select printer to print bar code label(s)" << "Available printers"
            << QStringList{"Set printer F2", "Print F7", ""} << 2
            << QStringList{"TQL2930MaterialsBarTicketForm", "TMaterialsQL6230BarTicketForm", "TMaterialsBarTicketForm",
                           "TMaterialsPB6136BarTicketForm", "TMaterialsDY3257BarTicketForm",
                           "TMaterialsDy3689BarTicketForm"}
            << QColor();
    }
    void members()
    {
        QFETCH(MemberMaker, make);
        QFETCH(QString, title);
        QFETCH(QString, heading);
        QFETCH(QStringList, buttons);
        QFETCH(int, dymoSizes);
        QFETCH(QStringList, classes);
        QFETCH(QColor, colour);
        LabelFixture app;
        ScreenScript script;
        script.setPrinters(kPrinters, QStringLiteral("QL-570"));
        const std::unique_ptr<LabelChooser> form = make();
        // The company is set before the form is shown, here and in the other tests, as the form
        // works with it from then on.
        form->iCoyCode = 1;
        tvtest::showForm(*form);
        QCOMPARE(form->windowTitle(), title);
        QCOMPARE(form->Label2->text(), heading);
        QCOMPARE(form->Button1->text(), buttons.at(0));
        QCOMPARE(form->Button2->text(), buttons.at(1));
        QCOMPARE(form->Button3->isHidden(), buttons.at(2).isEmpty());
        if (!buttons.at(2).isEmpty())
            QCOMPARE(form->Button3->text(), buttons.at(2));
        QCOMPARE(form->BitBtn1->text(), QStringLiteral("E&xit"));
        QCOMPARE(form->RadioGroup2->items(), (QStringList{"Brother QL-series", "Zebra LP-series", "Dymo - 400 series"}));
        QCOMPARE(form->RadioGroup3->items(), (QStringList{"29mm * 30.5mm (DK-22210)", "62mm * 30.5mm (DK-22205)"}));
        QCOMPARE(form->RadioGroup1->items(), (QStringList{"40mm * 28mm (L11384)", "61mm * 36mm (L10005)"}));
        // Choosers with two Dymo sizes show the first two of these, in the same order, so one
        // index means the same size in all choosers.
        QStringList dymo{"# 11354 (32 * 57mm)", "# 99012 (36 * 89mm)", "# 11355 (19 * 51mm)"};
        QCOMPARE(form->RadioGroup4->items(), dymo.mid(0, dymoSizes));
        QCOMPARE(form->ComboBox1->count(), 3);
        QCOMPARE(form->ComboBox1->currentText(), QStringLiteral("QL-570"));
        QCOMPARE(form->Label1->text(), QStringLiteral("Current default printer is : QL-570"));
        if (colour.isValid())
            QCOMPARE(form->palette().color(QPalette::Window), colour);
        QCOMPARE(form->helpContext(), 1890);
        // The first model and sizes, only the Brother sizes shown.
        QCOMPARE(form->RadioGroup2->itemIndex(), 0);
        // The three size lists take turns: choosing a model shows its own list and hides the
        // others. The loop below checks the shown one after each change.
        QVERIFY(!form->RadioGroup3->isHidden() && form->RadioGroup1->isHidden() && form->RadioGroup4->isHidden());

        // The layout of every model and size.
        QStringList chosen;
        for (int model = 0; model < 3; ++model) {
            form->RadioGroup2->setItemIndex(model);
            ui::RadioGroup *sizes = sizesOf(*form, model);
            QVERIFY(!sizes->isHidden());
            for (int i = 0; i < sizes->items().size(); ++i) {
                // A real click, since setting the index from code does not change iSelPntr.
                // sizeWrittenBackOnActivation() depends on that difference.
                sizes->button(i)->click();
                QCOMPARE(form->iSelPntr, i);
                // Collected model by model and size by size, which is the order of the class names
                // in the table. A layout swapped between two sizes therefore shows up as a wrong
                // list.
                chosen << QString::fromLatin1(
                    labels::createLayout(form->member().family, form->chosenSize())->design().className);
            }
        }
        QCOMPARE(chosen, classes);

        // F1 asks for the chooser's help (none is installed here).
        QTest::keyClick(form.get(), Qt::Key_F1);
        QCOMPARE(script.texts(), QStringList{"Help is not installed."});
    }

    void sizeWrittenBackOnActivation()
    {
        LabelFixture app;
        ScreenScript script;
        script.setPrinters(kPrinters, QStringLiteral("QL-570"));
        TMatChangePrinterForm form;
        form.iCoyCode = 1;
        form.sMatCode = QStringLiteral("HAMMER");
        tvtest::showForm(form);
        // The third Dymo size, then Zebra: the Zebra list keeps its own selection until the window
        // becomes active again, then shows the size clicked last (past its end: its last).
        form.RadioGroup2->setItemIndex(2);
        // The click stores 2 in iSelPntr, one number shared by the three lists, and that is what
        // makes the rest of this test possible.
        form.RadioGroup4->button(2)->click();
        QCOMPARE(form.chosenSize(), LabelSize::Dymo11355);
        form.RadioGroup2->setItemIndex(1);
        QCOMPARE(form.chosenSize(), LabelSize::ZebraLP40x28);
        // Writes the shared number 2 into the Zebra list. That list has two entries, so it ends on
        // its last, index 1, and the size changes from 40 x 28 to 61 x 36. The shared number
        // itself stays 2.
        form.raiseActivation();
        QCOMPARE(form.RadioGroup1->itemIndex(), 1);
        QCOMPARE(form.RadioGroup4->itemIndex(), 2);
        QCOMPARE(form.chosenSize(), LabelSize::ZebraLP61x36);
        QCOMPARE(form.iSelPntr, 2);
        // Brother chosen: only the Brother list is written.
        form.RadioGroup3->setItemIndex(0);
        form.RadioGroup1->setItemIndex(0);
        form.RadioGroup2->setItemIndex(0);
        form.raiseActivation();
        QCOMPARE(form.RadioGroup3->itemIndex(), 1);
        QCOMPARE(form.RadioGroup1->itemIndex(), 0);
        // The print button writes the size into the shown list after printing.
        const QTemporaryDir out;
        tvtest::PdfPrinter printer(out.filePath("label.pdf"));
        // The Zebra list still stands at 0 from above. Printing writes the shared 2 into it, which
        // again ends at index 1.
        form.RadioGroup2->setItemIndex(1);
        form.Button2->click();
        QCOMPARE(form.RadioGroup1->itemIndex(), 1);
    }

    void printerUsed()
    {
        LabelFixture app;
        ScreenScript script;
        script.setPrinters(kPrinters, QStringLiteral("QL-570"));
        const QTemporaryDir out;
        const QString pdf = out.filePath("label.pdf");
        // Catches all jobs of this test and keeps the printer names in the order of printing, so
        // the last name belongs to the last job.
        tvtest::PdfPrinter printer(pdf);
        TMatChangePrinterForm form;
        form.iCoyCode = 1;
        form.sMatCode = QStringLiteral("HAMMER");
        tvtest::showForm(form);
        // Printing at once goes to the default printer, the one the list and the status line name.
        QTest::keyClick(&form, Qt::Key_F7);
        QCOMPARE(printer.printersNamed(), QStringList{"QL-570"});
        // The index points at the default printer in the list, while sNewPrinter stays empty
        // because nothing has been set yet.
        QCOMPARE(form.iCurrPrntIndx, 1);
        QVERIFY(form.sNewPrinter.isEmpty());
        QVERIFY(readers::pdfText(pdf).contains("Claw hammer"));
        // Choosing in the list is not setting.
        form.ComboBox1->setCurrentIndex(2);
        form.Button2->click();
        QCOMPARE(printer.printersNamed().last(), QStringLiteral("QL-570"));
        QTest::keyClick(&form, Qt::Key_F2);
        QCOMPARE(form.Label1->text(), QStringLiteral("Current printer is:  LP 2824"));
        QCOMPARE(form.iCurrPrntIndx, 2);
        QCOMPARE(form.sNewPrinter, QStringLiteral("LP 2824"));
        form.Button2->click();
        QCOMPARE(printer.printersNamed().last(), QStringLiteral("LP 2824"));
        // The preview's own Print proposes the printer set.
        QTest::keyClick(&form, Qt::Key_F8);
        // The preview is found by its caption, which is the same for all choosers, so a preview
        // left open by one would be found by the next.
        report::PreviewWindow *preview = report::findPreview(LabelChooser::previewCaption());
        QVERIFY(preview);
        QCOMPARE(preview->document().printerName, QStringLiteral("LP 2824"));
        QVERIFY(preview->isMaximized());
        QCOMPARE(preview->document().pageCount(), 1);
        preview->close();
        // Lets the closing of the preview be worked off before the form is used again, since an
        // open preview affects what the buttons do.
        QCoreApplication::processEvents();
        // An item that is not found prints nothing.
        form.sMatCode = QStringLiteral("NOSUCH");
        form.Button2->click();
        // The three jobs are F7, the click before F2 and the click after it. Neither the preview
        // nor the unknown item has added one.
        QCOMPARE(printer.printersNamed().size(), 3);
        // Leaving returns to the default printer.
        form.BitBtn1->click();
        QVERIFY(form.isHidden());
        QCOMPARE(form.printerChoice().printer(), QStringLiteral("QL-570"));
        // Covers the whole test, so the unknown item brings up no message either.
        QVERIFY(script.texts().isEmpty());
    }

    void busyTests_data()
    {
        QTest::addColumn<MemberMaker>("make");
        QTest::addColumn<QString>("printBusy");  // empty: prints while the preview is open
        QTest::addColumn<QString>("previewBusy");
        QTest::addColumn<QString>("exitBusy");
        // Tells whether the preview is opened with F8 or with a click on its button.
        // TMatBarChangePrinterForm is the one opened by the button. The two choosers for order
        // lines are not in this table, as they have no preview.
        QTest::addColumn<bool>("keys");
        QTest::newRow("TMatChangePrinterForm") << maker<TMatChangePrinterForm>()
                                               << "The label is already running.  Reselect it."
                                               << "The report is already running.  Reselect it."
                                               << "The label is still running.  Close it." << true;
        QTest::newRow("TMatBarChangePrinterForm") << maker<TMatBarChangePrinterForm>()
                                                  << "The report is already running.  Reselect it."
                                                  << "The report is already running.  Reselect it."
                                                  << "The label is still running.  Close it." << false;
        QTest::newRow("TMatBarNPChangePrinterForm") << maker<TMatBarNPChangePrinterForm>() << ""
                                                    << "The label is already active.  Reselect it."
                                                    << "The label is still running.  Close it." << true;
        QTest::newRow("TItemChangePrinterForm") << maker<TItemChangePrinterForm>()
                                                << "The preview is already active.  Reselect it."
                                                << "The preview is already active.  Reselect it."
                                                << "The label preview is still active.  Close it." << true;
    }
    void busyTests()
    {
        QFETCH(MemberMaker, make);
        QFETCH(QString, printBusy);
        QFETCH(QString, previewBusy);
        QFETCH(QString, exitBusy);
        QFETCH(bool, keys);
        LabelFixture app;
        ScreenScript script;
        script.setPrinters(kPrinters, QStringLiteral("QL-570"));
        const QTemporaryDir out;
        tvtest::PdfPrinter printer(out.filePath("label.pdf"));
        const std::unique_ptr<LabelChooser> form = make();
        form->iCoyCode = 1;
        // The choosers take a bar code as well as an item code. The detail family needs the bar
        // code of its rows, which gives two pages in the preview.
        form->sMatCode = form->member().family == LabelFamily::DetailItem ? kDetailBar : kHammerBar;
        tvtest::showForm(*form);
        if (keys)
            QTest::keyClick(form.get(), Qt::Key_F8);
        else
            form->Button3->click();
        report::PreviewWindow *preview = report::findPreview(LabelChooser::previewCaption());
        QVERIFY(preview);
        QCOMPARE(preview->document().pageCount(), form->member().family == LabelFamily::DetailItem ? 2 : 1);
        // All three buttons are pressed while the preview is open. The order of the clicks is the
        // order of the messages expected below, and the last click must leave the window open.
        form->Button2->click();
        form->Button3->click();
        form->BitBtn1->click();
        QVERIFY(form->isVisible());
        QStringList expected;
        if (!printBusy.isEmpty())
            expected << printBusy;
        expected << previewBusy << exitBusy;
        QCOMPARE(script.texts(), expected);
        QCOMPARE(script.messages().first().beeps, 2);
        // The chooser without a message for printing does print, so one job is expected there. The
        // others are stopped before a printer is named.
        QCOMPARE(printer.printersNamed().size(), printBusy.isEmpty() ? 1 : 0);
        // Closing the preview lets the window go, back on the default printer.
        preview->close();
        // Works off the closing first, so that the exit button below finds no preview running.
        QCoreApplication::processEvents();
        form->BitBtn1->click();
        QVERIFY(form->isHidden());
    }

    void detailRowWithoutBarcode()
    {
        LabelFixture app;
        ScreenScript script;
        script.setPrinters(kPrinters, QStringLiteral("QL-570"));
        const QTemporaryDir out;
        tvtest::PdfPrinter printer(out.filePath("label.pdf"));
        TItemChangePrinterForm form;
        form.iCoyCode = 1;
        // An empty code stands for a detail row that has no bar code. Both printing and previewing
        // tell the user so, hence the same message twice, and neither a printer nor a preview is
        // reached.
        form.sMatCode = QString();
        tvtest::showForm(form);
        form.Button2->click();
        form.Button3->click();
        QCOMPARE(script.texts(), (QStringList{LabelChooser::noBarcodeText(), LabelChooser::noBarcodeText()}));
        QVERIFY(printer.printersNamed().isEmpty());
        QVERIFY(!report::previewIsOpen(LabelChooser::previewCaption()));
    }

    void orderLines()
    {
        LabelFixture app;
        const QString order = QStringLiteral("PO100-1");
        auto line = [&](const QString &stockNo, const QVariant &provided) {
            tvtest::FieldValues values{{"COYCODE", 1.0}, {"ORDNOCOY", order}, {"STOCKNO", stockNo}};
            // With no quantity given the column is left out of the insert, so the row has no value
            // there. That is a different case from 0, although both give one label.
            if (!provided.isNull())
                values.append({"ORDPROV", provided});
            app.insert(QStringLiteral("ORDDETAIL"), values);
        };
        line("HAMMER", 3.0);
        line("NOSUCH", 2.0);
        line("NAILS", 0.0);
        line("TWIN1", 2.5);
        line("SPECIAL", -1.0);
        line(kTwinBar, QVariant());
        // Belongs to another order and must not come back, which is why six lines are expected and
        // not seven.
        app.insert(QStringLiteral("ORDDETAIL"), {{"COYCODE", 1.0}, {"ORDNOCOY", "PO101-1"}, {"STOCKNO", "HAMMER"}});
        tvtest::StatementLog log(app.database());
        const QList<labels::OrderLabelLine> lines = labels::orderLabelLines(app.database(), order);
        QCOMPARE(lines.size(), 6);
        for (const QString &sql : log.take())
            QVERIFY2(tvtest::queryPlan(app.database(), sql).join(' ').contains("USING INDEX"), qPrintable(sql));
        QCOMPARE(lines.first().stockNo, QStringLiteral("HAMMER"));

        ScreenScript script;
        script.setPrinters(kPrinters, QStringLiteral("QL-570"));
        const QTemporaryDir out;
        // Gives each print job its own file, as the pages and texts of the runs have to be told
        // apart.
        NumberedPdfPrinter printer(out.path());
        // The same lines go through both choosers, first the one for prices and then the one for
        // bar codes. Both must give the same runs and page counts.
        for (int bar = 0; bar < 2; ++bar) {
            std::unique_ptr<LabelChooser> form;
            if (bar)
                form.reset(new TSOBarChangePrinterForm);
            else
                form.reset(new TSOChangePrinterForm);
            form->iCoyCode = 1;
            form->orderLines = lines;
            tvtest::showForm(*form);
            QTest::keyClick(form.get(), Qt::Key_F7);
            // One run per line found, first to last: 3 hammers, one packet of nails, 3 of TWIN1, and
            // both items with TWIN1's bar code once each; the unknown item and the negative
            // quantity print nothing.
            const auto jobs = printer.jobs().mid(bar * 4);
            QCOMPARE(jobs.size(), 4);
            // Quantity 3 gives 3 pages, 0 gives 1 and 2.5 gives 3. The last line has no quantity,
            // so one copy, but its bar code belongs to two items, so 2 pages.
            const QList<int> pages{3, 1, 3, 2};
            // The last run is checked for its second item, which shows that both items with that
            // bar code were printed.
            const QStringList firsts{"Claw hammer", "Flat head nails 50mm", "Twin one", "Twin two"};
            for (int i = 0; i < 4; ++i) {
                QCOMPARE(jobs.at(i).first, QStringLiteral("QL-570"));
                QCOMPARE(pdfPages(jobs.at(i).second), pages.at(i));
                QVERIFY2(readers::pdfText(jobs.at(i).second).contains(firsts.at(i)),
                         qPrintable(readers::pdfText(jobs.at(i).second)));
            }
            QVERIFY(!readers::pdfText(jobs.at(0).second).contains("Paint"));
            QVERIFY(script.texts().isEmpty());
            // Leaving needs no closing preview.
            form->BitBtn1->click();
            QVERIFY(form->isHidden());
        }
    }

    void openers()
    {
        LabelFixture app;
        ScreenScript script;
        script.setPrinters(kPrinters, QStringLiteral("QL-570"));
        QStringList titles;
        // The handlers are set before the openers are called, as they act on the dialog while it
        // is open. Each one notes what the opener filled in and leaves by the exit button.
        script.onDialog<TMatChangePrinterForm>([&](TMatChangePrinterForm &f) {
            titles << f.windowTitle() << f.sMatCode;
            f.BitBtn1->click();
        });
        script.onDialog<TMatBarChangePrinterForm>([&](TMatBarChangePrinterForm &f) {
            titles << f.windowTitle();
            f.BitBtn1->click();
        });
        script.onDialog<TMatBarNPChangePrinterForm>([&](TMatBarNPChangePrinterForm &f) {
            titles << f.windowTitle();
            f.BitBtn1->click();
        });
        script.onDialog<TItemChangePrinterForm>([&](TItemChangePrinterForm &f) {
            titles << f.windowTitle() << f.sMatCode;
            f.BitBtn1->click();
        });
        script.onDialog<TSOBarChangePrinterForm>([&](TSOBarChangePrinterForm &f) {
            // The number of lines stands in for the lines themselves, to show that the opener has
            // passed them on.
            titles << f.windowTitle() << QString::number(f.orderLines.size());
            f.BitBtn1->click();
        });
        labels::openPriceLabels(nullptr, 1, "HAMMER", "Claw hammer");
        labels::openBarcodePriceLabels(nullptr, 1, "HAMMER", "Claw hammer");
        labels::openBarcodeLabelsWithoutPrice(nullptr, 1, "HAMMER", "Claw hammer");
        labels::openDetailItemLabels(nullptr, 1, kDetailBar);
        labels::openOrderLineBarcodeLabels(nullptr, 1, {{"HAMMER", 1.0}, {"NAILS", 2.0}});
        // The order of the entries is the order of the calls above. The three openers for stock
        // items put the description into the window's title, while those for detail items and
        // order lines keep the chooser's own title.
        QCOMPARE(titles, (QStringList{"Price labels - no bar codes - for : Claw hammer", "HAMMER",
                                      "Bar code labels - with prices - for : Claw hammer",
                                      "Bar code labels - no prices - for : Claw hammer",
                                      "Select printer to print price label(s) - no bar codes.", kDetailBar,
                                      "Select printer to print bar code label(s)", "2"}));
    }
};

TV_TEST_CLASS(TestStockLabels)

#include "tst_stocklabels.moc"
