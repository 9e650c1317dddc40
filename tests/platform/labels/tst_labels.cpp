// Bar codes drawn by the report engine and read back by a scanner program (zbarimg) from the
// PNG pictures of the pages, upright and turned; values that cannot be drawn; text turned on
// narrow labels, found on the rendered picture; and the label stocks the choosers offer.

#include "DataFolder.h"
#include "TestMain.h"

#include "platform/labels/Barcode.h"
#include "platform/labels/LabelSizes.h"
#include "platform/report/Output.h"
#include "platform/report/Report.h"

#include <QProcess>

#include "Programs.h"
#include <QStandardPaths>
#include <QTest>

using namespace report;
using labels::Symbology;

// Tests bar codes, turned text and label sizes by going from plain values to finished pages and
// measuring the result. barcodeLabel builds a one-record report, and the tests look at the items
// of the returned Document before exporting it for the scanner or, for text, rendering it for a
// search of dark pixels. encodeBarcode and drawBarcode are also called directly, without a report.
// The tests share no state: a slot ending in _data fills a table, and its namesake runs once per
// row.
Q_DECLARE_METATYPE(labels::Symbology)
Q_DECLARE_METATYPE(labels::PrinterModel)
Q_DECLARE_METATYPE(labels::LabelSize)

namespace {

// A label of one item whose bar code is `digits`, the symbol in `box` (mm) turned by `rotation`.
Document barcodeLabel(Symbology symbology, const QString &digits, const QSizeF &paper, const QRectF &box, int rotation)
{
    Report rpt(QStringLiteral("Label"));
    // The zero bottom margin matches the band height: on a 28 mm label, 1 mm of top margin and a
    // 27 mm band fill the page, so one record stays on one page. Boxes count from inside the
    // margins: x 4.8 lands at 5.8.
    rpt.page() = PageSetup::custom(paper.width(), paper.height()).withMargins(1, 1, 1, 0);
    auto rows = std::make_shared<ListData>(QStringList{"MATCODE", "BARCODE"});
    rows->add({"WIDGET", digits});
    rpt.setData(rows);
    Band &label = rpt.detail(paper.height() - 1);
    label.field("MATCODE").at(1.9, 0).bold();
    label.barcode(symbology, "BARCODE").box(box.x(), box.y(), box.width(), box.height()).rotate(rotation)
        .digitFont("Tahoma", 6, true);
    return rpt.render();
}

// What zbarimg reads on a picture, one symbol a line ("EAN-13:9300675024129").
QStringList scan(const QString &png)
{
    QProcess p;
    // A UPC-A symbol has the same bars as an EAN-13 with a 0 in front, so zbar must have UPC-A
    // enabled to report 036000291452 under that name.
    p.start(tvtest::program("zbarimg"), {"--quiet", "-Supca.enable", "-Sean8.enable", png});
    // A scanner that does not start leaves no output; the list is then empty and the caller's
    // comparison fails.
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

int barCount(const Page &page)
{
    int n = 0;
    for (const PageItem &item : page.items())
        if (const auto *r = std::get_if<PageRect>(&item); r && r->fill.isValid())
            ++n;
    return n;
}

// The box holding every dark pixel of a picture, in millimetres.
QRectF inkBox(const QImage &image, double dpi)
{
    // The edges start inverted, so the first dark pixel sets all four; right stays -1 when there
    // is none, which the return line takes as the sign of a blank picture.
    int left = image.width(), top = image.height(), right = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 160) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    const double mm = 25.4 / dpi;
    // Both edge pixels belong to the box, hence the + 1: dark columns 10 to 19 are 10 pixels, 0.42
    // mm at 600 dpi. The null rectangle of a blank picture fails QRectF::contains in the caller.
    return right < 0 ? QRectF() : QRectF(left * mm, top * mm, (right - left + 1) * mm, (bottom - top + 1) * mm);
}

}  // namespace

// Qt Test runs the private slots. Names given to addColumn must match those in QFETCH, and column
// types must be known to the meta-type system, hence the declarations at the top.
class TestLabels : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A box is in millimetres and gives the space taken after turning, so the rows turned by 90
    // and 270 have boxes taller than wide.
    void barcodesScanAsEncoded_data()
    {
        QTest::addColumn<Symbology>("symbology");
        QTest::addColumn<QString>("digits");
        QTest::addColumn<QSizeF>("paper");
        QTest::addColumn<QRectF>("box");
        QTest::addColumn<int>("rotation");
        QTest::addColumn<QString>("scanned");
        QTest::addColumn<QString>("printedDigits");

        QTest::newRow("EAN-13 on a Zebra 40 x 28 label")
            << Symbology::Ean13 << "9300675024129" << QSizeF(40, 28) << QRectF(4.8, 11.1, 32.0, 8.2) << 0
            << "EAN-13:9300675024129" << "9 300675 024129";
        QTest::newRow("EAN-13 top to bottom on a Brother 29 x 30.5 label")
            << Symbology::Ean13 << "9421902960017" << QSizeF(29.1, 33.87) << QRectF(10.6, 2.6, 9.0, 29.9) << 270
            << "EAN-13:9421902960017" << "9 421902 960017";
        QTest::newRow("EAN-13 bottom to top") << Symbology::Ean13 << "4006381333931" << QSizeF(38.1, 90.75)
                                              << QRectF(20.4, 58.5, 13.2, 29.1) << 90 << "EAN-13:4006381333931"
                                              << "4 006381 333931";
        // The tightest row: 95 modules in 26.7 mm get at most 0.28 mm each, little more than 3
        // pixels at 300 dpi.
        QTest::newRow("EAN-13 in an A4 sheet's label") << Symbology::Ean13 << "9300675024129" << QSizeF(70, 27)
                                                       << QRectF(4.2, 12.7, 26.7, 11.6) << 0
                                                       << "EAN-13:9300675024129" << "9 300675 024129";
        QTest::newRow("EAN-8 of a loyalty card") << Symbology::Ean8 << "96385074" << QSizeF(57, 32)
                                                 << QRectF(10, 10, 30, 12) << 0 << "EAN-8:96385074" << "9638 5074";
        QTest::newRow("UPC-A") << Symbology::UpcA << "036000291452" << QSizeF(57, 32) << QRectF(10, 10, 36, 14) << 0
                               << "UPC-A:036000291452" << "0 36000 29145 2";
    }

    void barcodesScanAsEncoded()
    {
        QFETCH(Symbology, symbology);
        QFETCH(QString, digits);
        QFETCH(QSizeF, paper);
        QFETCH(QRectF, box);
        QFETCH(int, rotation);
        QFETCH(QString, scanned);
        QFETCH(QString, printedDigits);
        if (tvtest::program("zbarimg").isEmpty())
            QSKIP("zbarimg (zbar-tools) is not installed");

        const Document doc = barcodeLabel(symbology, digits, paper, box, rotation);
        QCOMPARE(doc.pageCount(), 1);
        QVERIFY2(doc.page(1).says(printedDigits), qPrintable(doc.page(1).lines().join(" | ")));

        // Every bar lies inside the symbol's box.
        for (const PageItem &item : doc.page(1).items())
            if (const auto *r = std::get_if<PageRect>(&item); r && r->fill.isValid())
                QVERIFY(box.translated(1, 1).adjusted(-0.01, -0.01, 0.01, 0.01).contains(r->rect));

        tvtest::DataFolder folder;
        const QString png = folder.path("label.png");
        QCOMPARE(exportPng(doc, png, 300), QStringList{png});
        // Comparing the whole list also catches a second symbol, or the right number read as
        // another type.
        QCOMPARE(scan(png), QStringList{scanned});
    }

    void valuesThatCannotBeDrawn_data()
    {
        QTest::addColumn<Symbology>("symbology");
        QTest::addColumn<QString>("digits");
        // The valid check digit is 9: weighted 1, 3, 1, 3 and so on, the first twelve digits give
        // 23 + 3 * 16 = 71, and 9 more make 80.
        QTest::newRow("wrong check digit") << Symbology::Ean13 << "9300675024128";
        QTest::newRow("check digit left off") << Symbology::Ean13 << "930067502412";
        // Thirteen characters, so the length is right and the X alone must cause the refusal.
        QTest::newRow("letters") << Symbology::Ean13 << "93006750241X9";
        QTest::newRow("an add-on's length") << Symbology::Ean13 << "12345";
        QTest::newRow("EAN-8 of seven digits") << Symbology::Ean8 << "9638507";
        // The UPC-A number of the scan test with a 0 in front, a valid EAN-13: the length is
        // judged by the symbology asked for.
        QTest::newRow("UPC-A of thirteen") << Symbology::UpcA << "0036000291452";
    }

    // Tests a refused value at two levels: the encoder returns an invalid symbol with a reason and
    // no bars, and the report then leaves out both symbol and digits.
    void valuesThatCannotBeDrawn()
    {
        QFETCH(Symbology, symbology);
        QFETCH(QString, digits);
        const labels::BarcodeSymbol symbol = labels::encodeBarcode(symbology, digits);
        QVERIFY(!symbol.isValid());
        QVERIFY(!symbol.error.isEmpty());
        QVERIFY(symbol.bars.empty());
        // The label still prints, without a symbol.
        const Document doc = barcodeLabel(symbology, digits, QSizeF(40, 28), QRectF(4.8, 11.1, 32, 8.2), 0);
        QVERIFY(doc.page(1).says("WIDGET"));
        QCOMPARE(barCount(doc.page(1)), 0);
        QVERIFY(!doc.page(1).says(digits));
    }

    void anEmptyBarcodePrintsTheRestOfTheLabel()
    {
        const Document doc = barcodeLabel(Symbology::Ean13, QString(), QSizeF(40, 28), QRectF(4.8, 11.1, 32, 8.2), 0);
        QCOMPARE(doc.pageCount(), 1);
        QVERIFY(doc.page(1).says("WIDGET"));
        QCOMPARE(barCount(doc.page(1)), 0);
    }

    void symbolsHaveTheirModulesAndGuards_data()
    {
        QTest::addColumn<Symbology>("symbology");
        QTest::addColumn<QString>("digits");
        QTest::addColumn<int>("modules");
        QTest::addColumn<int>("bars");
        // Bars flagged as guards. UPC-A has 10: the usual 6, plus two for its first digit and two
        // for its last.
        QTest::addColumn<int>("guards");
        // Modules: 3 + 6 * 7 + 5 + 6 * 7 + 3 = 95. The first of the thirteen digits has no bars of
        // its own, so 12 digits of two bars and three guards of two make 30.
        QTest::newRow("EAN-13") << Symbology::Ean13 << "9300675024129" << 95 << 30 << 6;
        QTest::newRow("EAN-8") << Symbology::Ean8 << "96385074" << 67 << 22 << 6;
        // UPC-A's first and last digits reach down with the guards.
        QTest::newRow("UPC-A") << Symbology::UpcA << "036000291452" << 95 << 30 << 10;
    }

    // Checks the symbol's counts, then its drawing. The two are paired by index, which relies on
    // drawBarcode returning bars in the order of symbol.bars, from left to right.
    void symbolsHaveTheirModulesAndGuards()
    {
        QFETCH(Symbology, symbology);
        QFETCH(QString, digits);
        QFETCH(int, modules);
        QFETCH(int, bars);
        QFETCH(int, guards);
        const labels::BarcodeSymbol symbol = labels::encodeBarcode(symbology, digits);
        QVERIFY2(symbol.isValid(), qPrintable(symbol.error));
        QCOMPARE(symbol.modules, modules);
        QCOMPARE(int(symbol.bars.size()), bars);
        QCOMPARE(int(std::count_if(symbol.bars.begin(), symbol.bars.end(), [](const auto &b) { return b.guard; })), guards);
        // Drawn into 40 mm: the bars keep inside the quiet zones and the guards reach lower.
        const labels::BarcodeDrawing d = labels::drawBarcode(symbol, QSizeF(40, 10), 2);
        QVERIFY(d.bars.front().left() > 0 && d.bars.back().right() < 40);
        double guardBottom = 0, barBottom = 0;
        for (size_t i = 0; i < d.bars.size(); ++i) {
            double &bottom = symbol.bars[i].guard ? guardBottom : barBottom;
            bottom = std::max(bottom, d.bars[i].bottom());
        }
        // With a height of 10 and 2 as the last argument, plain bars end at 10 - 2 = 8 and guards
        // 1 mm lower.
        QCOMPARE(barBottom, 8.0);
        QCOMPARE(guardBottom, 9.0);
    }

    void turnedTextStaysInItsBox_data()
    {
        QTest::addColumn<int>("rotation");
        QTest::addColumn<QRectF>("box");
        // Code, description and price of a Brother 29 x 30.5 label read top to bottom, side by
        // side from the right edge; the upright case for comparison.
        QTest::newRow("270: top to bottom") << 270 << QRectF(22.0, 0.8, 5.3, 25.0);
        QTest::newRow("90: bottom to top") << 90 << QRectF(14.0, 0.8, 5.3, 25.0);
        QTest::newRow("upright") << 0 << QRectF(2.0, 10.0, 25.0, 5.3);
    }

    // Checks the turn twice: in the layout data of the Document and in rendered pixels, which show
    // whether the painting follows that layout.
    void turnedTextStaysInItsBox()
    {
        QFETCH(int, rotation);
        QFETCH(QRectF, box);
        Report rpt(QStringLiteral("Label"));
        // No margins are set, and the box is expected back unchanged in page coordinates, without
        // the 1 mm shift of barcodeLabel.
        rpt.page() = PageSetup::custom(29, 30.5);
        // Heavy letters first, light ones last: the picture shows which way the text runs.
        rpt.detail(30).text("WW..........").box(box.x(), box.y(), box.width(), box.height()).rotate(rotation).bold().size(10);
        const Document doc = rpt.render();

        const PageText &text = *doc.page(1).texts().front();
        QCOMPARE(text.rotation, rotation);
        QCOMPARE(text.box, box);
        const QRectF letters = text.lineRects.front();
        QVERIFY(box.adjusted(-0.01, -0.01, 0.01, 0.01).contains(letters));
        // A turned line stands on end, so its rectangle must be taller than wide; the upright row
        // skips this.
        if (rotation != 0)
            QVERIFY(letters.height() > letters.width());

        const double dpi = 600;
        const QImage image = renderPage(doc.page(1), dpi);
        const QRectF ink = inkBox(image, dpi);
        QVERIFY2(box.adjusted(-0.2, -0.2, 0.2, 0.2).contains(ink),
                 qPrintable(QStringLiteral("ink at %1,%2 %3 x %4").arg(ink.x()).arg(ink.y()).arg(ink.width()).arg(ink.height())));
        // Where the heavy start is: the top (270), the bottom (90) or the left (upright).
        const QRectF half = rotation == 270 ? QRectF(ink.left(), ink.top(), ink.width(), ink.height() / 2)
                            : rotation == 90 ? QRectF(ink.left(), ink.center().y(), ink.width(), ink.height() / 2)
                                             : QRectF(ink.left(), ink.top(), ink.width() / 2, ink.height());
        const double k = dpi / 25.4;
        int inHalf = 0, all = 0;
        // Rounding outwards can step one pixel past the picture's edge, so x and y are checked
        // against its size before pixel() is called.
        for (int y = qFloor(ink.top() * k); y < qCeil(ink.bottom() * k); ++y)
            for (int x = qFloor(ink.left() * k); x < qCeil(ink.right() * k); ++x)
                if (x < image.width() && y < image.height() && qGray(image.pixel(x, y)) < 160) {
                    ++all;
                    inHalf += half.contains(QPointF((x + 0.5) / k, (y + 0.5) / k)) ? 1 : 0;
                }
        // The two W hold far more ink than the dots, so text running the wrong way fills the other
        // half. Of 1000 dark pixels, at least 751 must lie in the expected half.
        QVERIFY2(inHalf > all * 3 / 4, qPrintable(QStringLiteral("%1 of %2").arg(inHalf).arg(all)));
    }

    void labelStocksAsTheChoosersList()
    {
        QCOMPARE(labels::printerModelNames(), (QStringList{"Brother QL-series", "Zebra LP-series", "Dymo - 400 series"}));
        QCOMPARE(labels::labelSizeTexts(labels::PrinterModel::BrotherQL, true),
                 (QStringList{"29mm * 30.5mm (DK-22210)", "62mm * 30.5mm (DK-22205)"}));
        QCOMPARE(labels::labelSizeTexts(labels::PrinterModel::ZebraLP, false),
                 (QStringList{"40mm * 28mm (L11384)", "61mm * 36mm (L10005)"}));
        QCOMPARE(labels::labelSizeTexts(labels::PrinterModel::Dymo400, true),
                 (QStringList{"# 11354 (32 * 57mm)", "# 99012 (36 * 89mm)", "# 11355 (19 * 51mm)"}));
        // Without the third size the list ends at 99012, as the index table below expects too.
        QCOMPARE(labels::labelSizeTexts(labels::PrinterModel::Dymo400, false).size(), 2);
        QCOMPARE(labels::nominalSize(labels::LabelSize::Dymo99012), QSizeF(36, 89));
    }

    // An index past the end gives the last size of the list in use, so the flag matters: Dymo
    // index 2 is 11355 in the list of three but 99012 in the list of two.
    void sizeFromAListIndex_data()
    {
        QTest::addColumn<labels::PrinterModel>("model");
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("threeDymoSizes");
        QTest::addColumn<labels::LabelSize>("size");
        using labels::LabelSize;
        using labels::PrinterModel;
        QTest::newRow("Brother first") << PrinterModel::BrotherQL << 0 << true << LabelSize::BrotherQL29x30;
        QTest::newRow("Brother past the end") << PrinterModel::BrotherQL << 2 << true << LabelSize::BrotherQL62x30;
        QTest::newRow("Zebra second") << PrinterModel::ZebraLP << 1 << false << LabelSize::ZebraLP61x36;
        QTest::newRow("Dymo of three, third") << PrinterModel::Dymo400 << 2 << true << LabelSize::Dymo11355;
        QTest::newRow("Dymo of three, past the end") << PrinterModel::Dymo400 << 5 << true << LabelSize::Dymo11355;
        QTest::newRow("Dymo of two, past the end") << PrinterModel::Dymo400 << 2 << false << LabelSize::Dymo99012;
    }

    void sizeFromAListIndex()
    {
        QFETCH(labels::PrinterModel, model);
        QFETCH(int, index);
        QFETCH(bool, threeDymoSizes);
        QFETCH(labels::LabelSize, size);
        QCOMPARE(labels::labelSizeAt(model, index, threeDymoSizes), size);
    }
};

// A Q_OBJECT class in a .cpp file needs moc's output included after it, or its meta-object is
// undefined when linking.
TV_TEST_CLASS(TestLabels)
#include "tst_labels.moc"
