// The payment-slip invoices: the tax invoice's bands with their own places, the tax band that
// carries the total, the comment and notes only when there are some, and the slip at the foot of
// the first page, once per run; the member without stock codes; what a reader of the PDF and of
// the Excel save sees.

#include "DocumentReading.h"
#include "InvoiceFixture.h"
#include "Readers.h"
#include "ScreenScript.h"
#include "TestMain.h"

#include "documents/CliInvRAFm.h"
#include "documents/CliInvRANSCFm.h"
#include "platform/report/Export.h"
#include "platform/report/Preview.h"

#include <QTemporaryDir>
#include <QTest>

using namespace doctest;

namespace {

bool near(double a, double b) { return std::abs(a - b) < 0.05; }

// Returns copies in the order the page lists its bands, and an empty vector when the type does not
// occur. Callers check the size before they index, because bands of one type can be missing or
// come twice.
std::vector<report::PageBand> bandsOf(const report::Page &page, report::BandType type)
{
    std::vector<report::PageBand> out;
    for (const report::PageBand &b : page.bands())
        if (b.type == type)
            out.push_back(b);
    return out;
}

// The texts of one printed band, in drawing order.
QStringList bandTexts(const report::Page &page, const report::PageBand &band)
{
    // Matching goes by band index and not by type, since two bands of one type can stand on a
    // page: the tax band and the comment band are both Summary. Empty texts are dropped, so a band
    // that prints nothing gives an empty list, which the letterhead test relies on.
    QStringList out;
    for (const report::PageText *t : page.texts())
        if (t->bandIndex == band.index && !flatText(*t).isEmpty())
            out << flatText(*t);
    return out;
}

// The slip's texts where they stand, from the band's top left corner.
struct Placed {
    // Points at a string literal, so it stays valid for the whole run and can serve directly as
    // the failure message of QVERIFY2.
    const char *text;
    // The sign picks the edge to measure: 134.9 means the left edge is at 134.9, -197.0 means the
    // right edge is at 197.0. Both count from the sheet's left side.
    double left;  // < 0: the right edge, negated
    // The table's user decides the origin: the invoice particulars compare it with the sheet's
    // top, the slip texts with the top of the slip's band.
    double top;
};

// Makes lines P1 to P<count>, each with an amount of 11.5 against 10 before tax. Thirty of them
// give 30 x 11.5 = 345.00 in total and 30 x 1.5 = 45.00 of tax, the figures the two-page test
// looks for.
QList<Line> manyLines(int count)
{
    QList<Line> lines;
    for (int i = 1; i <= count; ++i)
        lines << Line{QStringLiteral("P%1").arg(i), QStringLiteral("Part number %1").arg(i), 1, QStringLiteral("each"), 0,
                      11.5, 11.5, 10};
    return lines;
}

}  // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for the
// test of the same name. The tests share no state: each builds its own fixture, stores an invoice
// in it, points an invoice document at it with setInvoice, sets the flags under test, renders, and
// then reads bands and texts back from the pages.
class TestPaymentSlip : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Letterhead, addressee, headings, lines and the slip at their places (millimetres from the
    // sheet's corner: 10 mm margins, the letterhead 50.5 high, the addressee band 61.4, the
    // headings 9.5, the slip 93.1 at the foot of the page).
    void bandsAndPositions()
    {
        InvoiceFixture app;
        // The fax number is needed for the "Fax :" part of the letterhead's phone line checked
        // below.
        app.setCompany({{"FAXNO", "09 555 0101"}});
        // The first name is read back twice: within "John Smith" in the addressee band and alone
        // on the slip, under the client code.
        app.update(QStringLiteral("CLIENTS"), {}, {}, {{"FNAME", "John"}});
        app.addInvoice(1, kCustomer, kInvoiceNo, standardLines());
        app.writeLogo(1);
        // Created before the invoice is rendered, so the check for no texts at the end covers the
        // whole test.
        tvtest::ScreenScript script;
        TClientRAInvoice invoice;
        // Checked before anything is set: the slip prints by default, and only an explicit false
        // turns it off.
        QVERIFY(invoice.bPrintFooter);
        setInvoice(invoice);
        const auto doc = invoice.render();
        QVERIFY(doc);
        QCOMPARE(doc->pageCount(), 1);
        const report::Page &page = doc->page(1);
        // QVERIFY cannot be used in here, because on failure it executes a plain return and this
        // lambda returns a rectangle. A missing text gives a warning with its name and a null
        // rectangle instead; its zero edges then fail the caller's position check.
        const auto at = [&](const QString &text) {
            const report::PageText *t = textItem(page, text);
            if (!t)
                qWarning("missing: %s", qPrintable(text));
            return t ? t->box : QRectF();
        };

        // Letterhead.
        const auto title = bandsOf(page, report::BandType::Title);
        // The size test comes first so that title[0] is not read when the band is missing.
        QVERIFY(title.size() == 1 && near(title[0].rect.height(), 50.5));
        QVERIFY(near(at(QStringLiteral("Harbour Traders")).top(), 12.1));
        // The same words also stand on the slip in another font. This lookup has to yield the
        // letterhead's copy; the slip's is picked out by its band further down.
        const report::PageText *desc = textItem(page, QStringLiteral("Marine supplies and repairs"));
        QCOMPARE(desc->font, (report::Font{QStringLiteral("Arial"), 12, true}));
        QVERIFY(near(desc->box.top(), 20.6));
        // The letterhead joins the two street lines into one text, while the slip prints "12 Quay
        // Street" and "Viaduct" separately.
        const QStringList side{QStringLiteral("12 Quay Street Viaduct"), QStringLiteral("Auckland 1010"),
                               QStringLiteral("Phone : 09 555 0100 Fax :  09 555 0101"),
                               QStringLiteral("accounts@harbour.example")};
        // The lines are 6.1 apart. The last one starts at 50.5 on the sheet and is still inside
        // the letterhead, which runs from the 10 mm margin to 60.5.
        const double sideTops[] = {32.2, 38.3, 44.4, 50.5};
        for (int i = 0; i < side.size(); ++i)
            QVERIFY2(near(at(side[i]).right(), 200) && near(at(side[i]).top(), sideTops[i]), qPrintable(side[i]));
        const QList<report::PageImage> logos = images(page);
        QCOMPARE(logos.size(), 1);
        QVERIFY(near(logos[0].rect.left(), 12.1) && near(logos[0].rect.top(), 27.2));

        // Addressee band, from 60.5.
        QVERIFY(near(at(QStringLiteral("To :")).left(), 29.1) && near(at(QStringLiteral("To :")).top(), 62.6));
        QVERIFY(textItem(page, QStringLiteral("John Smith"))->font.bold);
        QVERIFY(near(at(QStringLiteral("PO Box 77")).top(), 73.2));
        QVERIFY(near(at(QStringLiteral("Auckland 0624")).top(), 85.4));
        const report::PageText *docTitle = textItem(page, QStringLiteral("Tax Invoice."));
        QVERIFY(docTitle->font.family == QStringLiteral("Verdana") && near(docTitle->box.right(), 197.0));
        // Captions are checked by their left edge and values by their right edge, because the
        // values are right-aligned and their left edge would move with the length of the text.
        // Here the tops count from the sheet's corner.
        const Placed particulars[] = {{"Invoice Number :", 134.9, 68.7}, {"G.S.T. Number :", 134.9, 74.8},
                                      {"Client code :", 134.9, 80.9},    {"Order/Job No. :", 134.9, 87.0},
                                      {"Date :", 134.9, 93.0},           {"Payment due by : ", 134.9, 99.1},
                                      {"1042", -197.0, 68.7},            {"12-345-678", -197.0, 74.8},
                                      {"SMITH", -197.0, 80.9},           {"JC-7", -197.0, 87.0},
                                      {"5 March 2024", -197.0, 93.0},    {"20 March 2024", -197.0, 99.1}};
        for (const Placed &p : particulars) {
            const QRectF box = at(QLatin1String(p.text));
            // For {"1042", -197.0, 68.7} this compares box.right() with 197.0 and box.top() with
            // 68.7. The caption's text is the message when it fails.
            QVERIFY2(near(p.left < 0 ? box.right() : box.left(), std::abs(p.left)) && near(box.top(), p.top), p.text);
        }
        QVERIFY(near(at(QStringLiteral("Winter haul-out")).top(), 115.5));

        // Headings and lines, with the rules between the columns.
        QVERIFY(near(at(QStringLiteral("Code")).left(), 10) && near(at(QStringLiteral("Code")).top(), 122.4));
        QVERIFY(near(at(QStringLiteral("Description")).left(), 35.4));
        // Centred texts are checked by the middle of their first printed line, which stays put
        // whatever the width of the text.
        QVERIFY(near(textItem(page, QStringLiteral("Quantity"))->lineRects[0].center().x(), 108.95));
        QVERIFY(near(textItem(page, QStringLiteral("Units"))->lineRects[0].center().x(), 126.45));
        // The limit of 120 leaves out group header texts higher up the page; the column headings
        // begin at 121.9.
        for (const report::PageText *t : page.texts())
            if (t->band == report::BandType::GroupHeader && t->box.top() > 120)
                QVERIFY2(t->font.bold && !t->clip, qPrintable(flatText(*t)));
        // Matches the printed row as one run of text, which also fixes the order of the columns.
        // The last figure is the quantity times the rate: 2 x 57.50 = 115.00.
        QVERIFY(page.says(QStringLiteral("ANT-200 Antifouling paint 2 litre 2.00 tin 0.00 57.50 115.00")));
        QVERIFY(near(at(QStringLiteral("ANT-200")).top(), 131.7));
        QVERIFY(near(at(QStringLiteral("Antifouling paint 2 litre")).left(), 35.4));
        QVERIFY(near(at(QStringLiteral("57.50")).right(), 176.1));
        QVERIFY(near(textItem(page, QStringLiteral("tin"))->lineRects[0].center().x(), 126.3));
        // Collects the x of each vertical line that starts where the first invoice line does: the
        // headings begin at 121.9 and are 9.5 high, which gives 131.4. Lines that start lower,
        // beside later rows, are not counted.
        QList<double> rules;
        for (const report::PageItem &item : page.items())
            if (const auto *l = std::get_if<report::PageLine>(&item))
                if (l->line.dx() == 0 && near(l->line.y1(), 131.4))
                    rules << l->line.x1();
        // The count and the search below belong together: four rules and four distinct places,
        // each of them found, leave no room for a stray rule. The order of drawing does not
        // matter.
        QCOMPARE(rules.size(), 4);
        for (const double x : {117.2, 135.4, 156.8, 176.7})
            QVERIFY(std::any_of(rules.begin(), rules.end(), [x](double r) { return near(r, x); }));

        // The tax band carries the total; no summary band without comment or notes.
        QVERIFY(page.says(QStringLiteral("Includes Goods and Services Tax of : 30.00")));
        const report::PageText *due = textItem(page, QStringLiteral("Total Amount Due : "));
        QVERIFY(due->font.bold && due->font.underline && near(due->box.left(), 104.7));
        // The tax band is itself a Summary band, so a count of one means that no comment band
        // follows it.
        QCOMPARE(bandsOf(page, report::BandType::Summary).size(), size_t(1));

        // The slip, at the foot of the page.
        const auto slip = bandsOf(page, report::BandType::PageFooter);
        QCOMPARE(slip.size(), size_t(1));
        // A bottom at 287 and a height of 93.1 put the top of the slip at 193.9.
        QVERIFY(near(slip[0].rect.bottom(), 287) && near(slip[0].rect.height(), 93.1));
        // The slip's places below are relative to this, so "From :" at 33.9 stands at 227.8 on the
        // sheet.
        const double top = slip[0].rect.top();
        // The values have slightly different right edges, 192.3, 192.0 and 191.8. These are
        // separate places and not one column, so they cannot be merged into a single figure.
        const Placed slipTexts[] = {{"IF PAYING BY CHEQUE PLEASE DETACH AND RETURN WITH PAYMENT", 12.1, 21.2},
                                    {"From :", 136.7, 33.9},
                                    {"SMITH", -192.3, 33.9},
                                    {"John", -192.3, 40.0},
                                    {"Harbour Traders", 35.4, 42.3},
                                    {"Invoice date :", 137.0, 46.6},
                                    {"5 March 2024", -192.0, 46.6},
                                    {"12 Quay Street", 35.4, 48.7},
                                    {"Viaduct", 35.4, 55.0},
                                    {"Invoice No :", 137.0, 55.0},
                                    {"1042", -191.8, 55.0},
                                    {"Auckland 1010", 35.4, 61.4},
                                    {"Total due : ", 132.8, 65.6},
                                    {"230.00", -192.3, 65.6},
                                    {"Amount paid : ____________________", 113.7, 76.2},
                                    {"Marine supplies and repairs", 94.7, 84.7}};
        // The search is limited to the page footer band because "SMITH", "1042", "5 March 2024"
        // and others also occur higher up the page. A lookup by text alone could return the wrong
        // copy.
        for (const Placed &p : slipTexts) {
            const report::PageText *found = nullptr;
            for (const report::PageText *t : page.texts())
                if (t->band == report::BandType::PageFooter && flatText(*t) == QLatin1String(p.text))
                    found = t;
            // Must come before found is used; it ends the test with the name of the missing text.
            QVERIFY2(found, p.text);
            const QRectF box = found->box;
            QVERIFY2(near(p.left < 0 ? box.right() : box.left(), std::abs(p.left)) && near(box.top() - top, p.top),
                     p.text);
        }
        // Kept out of the table above because it is centred: its middle is checked, not an edge.
        const report::PageText *heading = textItem(page, QStringLiteral("PAYMENT SLIP"));
        QCOMPARE(heading->font, (report::Font{QStringLiteral("Arial"), 12, true}));
        QVERIFY(near(heading->lineRects[0].center().x(), 105) && near(heading->box.top() - top, 27.5));
        for (const char *large : {"Total due : ", "Amount paid : ____________________"})
            QCOMPARE(textItem(page, QLatin1String(large))->font, (report::Font{QStringLiteral("Arial"), 12, true}));
        const report::PageText *coyDesc = nullptr;
        for (const report::PageText *t : page.texts())
            if (t->band == report::BandType::PageFooter && flatText(*t) == QStringLiteral("Marine supplies and repairs"))
                coyDesc = t;
        QCOMPARE(coyDesc->font, (report::Font{QStringLiteral("Script MT Bold"), 12}));
        // The tear line runs across the whole band, bold.
        const report::PageText *tear = nullptr;
        // The "Amount paid" text also holds a row of underscores but does not begin with one, so
        // it is not mistaken for the tear line.
        for (const report::PageText *t : page.texts())
            if (flatText(*t).startsWith(QStringLiteral("_____")) && t->band == report::BandType::PageFooter)
                tear = t;
        QVERIFY(tear && tear->font.bold && near(tear->box.top() - top, 14.8));
        // Measures the printed underscores and not the box around them, which could be wide while
        // the line itself is short.
        QVERIFY(tear->lineRects[0].width() > 180);
        // Set by the run that has just printed the slip; the two-page test follows this flag over
        // several runs.
        QVERIFY(invoice.bFooterPrinted);
        QVERIFY(script.texts().isEmpty());
    }

    // The tax band: the caption by the price basis, with bExclTaxTot three lines in a taller
    // band; nothing of it for a company not registered or a zero-rated invoice, whose only total
    // is then the slip's.
    void taxBand_data()
    {
        QTest::addColumn<int>("gstEnabled");
        QTest::addColumn<int>("gstExcl");
        QTest::addColumn<int>("zeroRated");
        QTest::addColumn<bool>("exclTaxTot");
        // Each entry is a caption with its amount as they read on the page, from top to bottom,
        // and tops must have an entry for each of them.
        QTest::addColumn<QStringList>("lines");  // empty: no tax band
        QTest::addColumn<QList<double>>("tops");  // of each line, from the band's top
        QTest::addColumn<double>("height");

        // The double space is intended: the caption ends in a space of its own, and another one
        // joins it to the amount.
        const QString due = QStringLiteral("Total Amount Due :  230.00");
        QTest::newRow("prices include GST") << 1 << 0 << 0 << false
                                            << QStringList{"Includes Goods and Services Tax of : 30.00", due}
                                            << QList<double>{0.5, 6.6} << 12.4;
        // The same 230.00 is split here into 200.00 and 30.00. The second and third lines start at
        // about 6.88 and 13.76, and the band is about 19.32 high against 12.4 for the two-line
        // form.
        QTest::newRow("prices exclude GST, total excluding tax")
            << 1 << 1 << 0 << true
            << QStringList{"Total excluding tax : 200.00", "Plus Goods and Services Tax. 30.00", due}
            << QList<double>{0.5, 26 * 0.2646, 52 * 0.2646} << 73 * 0.2646;
        // bExclTaxTot is on in this row and the next to show that the flag alone does not bring
        // the band back.
        QTest::newRow("zero-rated") << 1 << 0 << 1 << true << QStringList{} << QList<double>{} << 0.0;
        QTest::newRow("not registered") << 0 << 0 << 0 << true << QStringList{} << QList<double>{} << 0.0;
    }
    void taxBand()
    {
        QFETCH(int, gstEnabled);
        QFETCH(int, gstExcl);
        QFETCH(int, zeroRated);
        QFETCH(bool, exclTaxTot);
        QFETCH(QStringList, lines);
        QFETCH(QList<double>, tops);
        QFETCH(double, height);

        // Built anew for each row, so the company settings of one row do not reach the next.
        InvoiceFixture app;
        app.setCompany({{"GSTENABLED", gstEnabled}, {"GSTEXCL", gstExcl}});
        app.addInvoice(1, kCustomer, kInvoiceNo, standardLines(), {{"ZERORATED", zeroRated}});
        TClientRAInvoice invoice;
        setInvoice(invoice);
        invoice.bExclTaxTot = exclTaxTot;
        const auto doc = invoice.render();
        QVERIFY(doc);
        const report::Page &page = doc->page(1);
        const auto summaries = bandsOf(page, report::BandType::Summary);
        // No comment or notes are set in this test, so without the tax band there must be no
        // Summary band at all. The slip's own "Total due" is worded differently and does not trip
        // these checks.
        if (lines.isEmpty()) {
            QVERIFY(summaries.empty());
            QVERIFY(!page.says(QStringLiteral("Total Amount Due")));
            QVERIFY(!page.says(QStringLiteral("Goods and Services Tax")));
        } else {
            QCOMPARE(summaries.size(), size_t(1));
            QVERIFY(near(summaries[0].rect.height(), height));
            for (int i = 0; i < lines.size(); ++i) {
                QVERIFY2(page.says(lines[i]), qPrintable(lines[i]));
                // The match begins with the caption, so its left edge is the caption's: 104.7 for
                // each line.
                const auto where = page.find(lines[i]);
                QVERIFY(where && near(where->left(), 104.7));
                // Looser than near(), but 1 mm is still far less than the smallest distance
                // between two lines, 6.1, so a line in its neighbour's place fails.
                QVERIFY2(std::abs(where->top() - summaries[0].rect.top() - tops[i]) < 1.0, qPrintable(lines[i]));
            }
            for (const report::PageText *t : page.texts())
                if (t->bandIndex == summaries[0].index)
                    QVERIFY(t->font.bold);
        }
        // The slip shows the total whatever the GST settings.
        QVERIFY(page.says(QStringLiteral("Total due :  230.00")));
    }

    // The comment and the notes come under the totals only when there are some; the PAID stamp
    // goes with them.
    void commentAndNotes_data()
    {
        QTest::addColumn<QString>("comment");
        QTest::addColumn<bool>("notes");
        QTest::addColumn<bool>("paid");
        QTest::addColumn<QStringList>("printed");  // empty: no summary band

        // Paid is set here to prove that the stamp does not open the band by itself.
        QTest::newRow("nothing, though paid") << "" << false << true << QStringList{};
        QTest::newRow("comment") << "Thank you" << false << false << QStringList{"Thank you"};
        // The order matters: the test reads the notes as printed[1]. The two stored notes are
        // expected as one text, in the order in which they were added.
        QTest::newRow("notes, paid") << "" << true << true
                                     << QStringList{"PAID", "Payment by direct credit, please. Goods remain ours."};
    }
    void commentAndNotes()
    {
        QFETCH(QString, comment);
        QFETCH(bool, notes);
        QFETCH(bool, paid);
        QFETCH(QStringList, printed);

        InvoiceFixture app;
        app.addInvoice(1, kCustomer, kInvoiceNo, standardLines());
        // Both notes are stored for every row, so in the rows without notes it is bIncNotes that
        // keeps them off the page and not a lack of data.
        app.addNote(1, QString(), QStringLiteral("Payment by direct credit, please."));
        app.addNote(1, QString(), QStringLiteral("Goods remain ours."));
        TClientRAInvoice invoice;
        setInvoice(invoice);
        invoice.sComment = comment;
        invoice.bIncNotes = notes;
        invoice.bPaid = paid;
        const auto doc = invoice.render();
        QVERIFY(doc);
        const report::Page &page = doc->page(1);
        const auto summaries = bandsOf(page, report::BandType::Summary);
        QCOMPARE(summaries.size(), size_t(printed.isEmpty() ? 1 : 2));  // the tax band is the first
        // Works in both directions: the stamp must be there when the row lists it and absent when
        // it does not. The slip's "Amount paid" is on the same page and must not count as a match,
        // so the comparison has to respect case.
        QCOMPARE(page.says(QStringLiteral("PAID")), printed.contains(QStringLiteral("PAID")));
        // Without this return the code below would read summaries[1], which does not exist in that
        // row.
        if (printed.isEmpty())
            return;
        const report::PageBand &band = summaries[1];
        QVERIFY(near(band.rect.height(), 21.7));
        QStringList texts = bandTexts(page, band);
        for (const QString &text : printed)
            QVERIFY2(texts.contains(text), qPrintable(texts.join(QLatin1Char('|'))));
        // The places differ by content, measured from the band's top: a comment at 1.6, the stamp
        // at 6.3 and the notes at 12.4. The height of 21.7 is the same in both cases.
        if (notes) {
            const report::PageText *block = textItem(page, printed[1]);
            QVERIFY(near(block->box.left(), 10) && near(block->box.top() - band.rect.top(), 12.4));
            const report::PageText *stamp = textItem(page, QStringLiteral("PAID"));
            QCOMPARE(stamp->font, (report::Font{QStringLiteral("Arial"), 24, false, false, false, QColor(160, 160, 164)}));
            QVERIFY(near(stamp->box.left(), 52.3) && near(stamp->box.top() - band.rect.top(), 6.3));
        } else {
            const report::PageText *text = textItem(page, comment);
            QVERIFY(near(text->lineRects[0].center().x(), 105) && near(text->box.top() - band.rect.top(), 1.6));
        }
    }

    // Lines over two pages: the slip at the foot of page 1 only, the totals after the last line
    // on page 2, as the PDF reader sees them; each run prints its slip, and none while the
    // document is told not to.
    void slipOnTheFirstPageOnly()
    {
        InvoiceFixture app;
        // On page 1 the lines have only the space between the headings and the slip, 131.4 to
        // 193.9 or 62.5 mm, so thirty of them run on to a second page.
        app.addInvoice(1, kCustomer, kInvoiceNo, manyLines(30));
        tvtest::ScreenScript script;
        QTemporaryDir dir;
        TClientRAInvoice invoice;
        setInvoice(invoice);
        const QString pdf = dir.filePath(QStringLiteral("invoice.pdf"));
        // The export does its own run; render() has not been called yet at this point.
        QVERIFY(invoice.exportPdf(pdf));
        const QString first = readers::pdfText(pdf, 1), second = readers::pdfText(pdf, 2);
        QVERIFY2(first.contains(QStringLiteral("PAYMENT SLIP")), qPrintable(first));
        // The PDF reader gives one space between caption and amount, where the rendered page has
        // two.
        for (const char *slip : {"IF PAYING BY CHEQUE PLEASE DETACH AND RETURN WITH PAYMENT", "Total due : 345.00",
                                 "Amount paid : ____________________", "Invoice No : 1042"})
            QVERIFY2(first.contains(QLatin1String(slip)), slip);
        QVERIFY(!first.contains(QStringLiteral("Total Amount Due")));
        QVERIFY(!second.contains(QStringLiteral("PAYMENT SLIP")));
        // "Total Amount Due" is expected on this page, but it does not contain "Total due", so
        // only the slip's caption could match.
        QVERIFY(!second.contains(QStringLiteral("Total due")));
        QVERIFY2(second.contains(QStringLiteral("P30 Part number 30")), qPrintable(second));
        QVERIFY(second.contains(QStringLiteral("Includes Goods and Services Tax of : 45.00")));
        QVERIFY(second.contains(QStringLiteral("Total Amount Due : 345.00")));
        bool ok = false;
        // Runs the pdfinfo program, which must be installed. The pattern wants the 2 directly
        // after the blanks and before the line end, so 12 or 20 pages would not pass.
        QVERIFY(QString::fromUtf8(readers::run(QStringLiteral("pdfinfo"), {pdf}, &ok))
                    .contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\n"))));

        // The rendering itself: the slip's band once, on page 1, and again on the next run.
        for (int run = 0; run < 2; ++run) {
            // The same object is rendered again although bFooterPrinted is still true from the run
            // before. A run that took the old value for its own would leave out the slip.
            const auto doc = invoice.render();
            QCOMPARE(doc->pageCount(), 2);
            QCOMPARE(bandsOf(doc->page(1), report::BandType::PageFooter).size(), size_t(1));
            QVERIFY(bandsOf(doc->page(2), report::BandType::PageFooter).empty());
            // The totals come after the last line, which is on page 2, so page 1 has no Summary
            // band.
            QVERIFY(bandsOf(doc->page(1), report::BandType::Summary).empty());
            QVERIFY(invoice.bFooterPrinted);
        }
        invoice.bPrintFooter = false;
        const auto noSlip = invoice.render();
        QVERIFY(!noSlip->page(1).says(QStringLiteral("PAYMENT SLIP")));
        // The flag was true after the previous run, so this also shows that a run without a slip
        // clears it.
        QVERIFY(!invoice.bFooterPrinted);
        QVERIFY(script.texts().isEmpty());
    }

    // A pre-printed letterhead leaves the letterhead blank and the logo out, while the slip still
    // names the company; the TaxLabel caption replaces "G.S.T. Number :" (TaxType is the tax
    // invoice's and is not read here).
    void letterheadAndTaxCaption()
    {
        InvoiceFixture app;
        app.addInvoice(1, kCustomer, kInvoiceNo, standardLines());
        // The logo file exists, so its absence from the page below is the effect of bLetterhead.
        app.writeLogo(1);
        // Written before the invoice object is made, so the settings are in place whenever it
        // reads them. The label carries its own colon, which is why the page shows "ABN :
        // 12-345-678".
        app.writeDataFile(QStringLiteral("IntSettings.ini"),
                          "[Country]\r\nCountry=Australia\r\n[TaxLabel]\r\nLabel=ABN :\r\n[TaxType]\r\nTaxType=Not this\r\n");
        TClientRAInvoice invoice;
        setInvoice(invoice);
        invoice.bLetterhead = true;
        const auto doc = invoice.render();
        QVERIFY(doc);
        const report::Page &page = doc->page(1);
        const auto title = bandsOf(page, report::BandType::Title);
        // The blank letterhead keeps its full height, so everything below stays in the same place
        // on pre-printed paper.
        QVERIFY(title.size() == 1 && near(title[0].rect.height(), 50.5));
        QVERIFY(bandTexts(page, title[0]).isEmpty());
        QVERIFY(images(page).isEmpty());
        const auto slip = bandsOf(page, report::BandType::PageFooter);
        // at() throws when there is no slip, instead of reading past the end of the vector.
        const QStringList slipTexts = bandTexts(page, slip.at(0));
        for (const char *company : {"Harbour Traders", "12 Quay Street", "Viaduct", "Auckland 1010",
                                    "Marine supplies and repairs"})
            QVERIFY2(slipTexts.contains(QLatin1String(company)), company);
        QCOMPARE(invoice.sTaxType, QStringLiteral("ABN :"));
        QCOMPARE(invoice.sCountry, QStringLiteral("Australia"));
        QVERIFY(page.says(QStringLiteral("ABN : 12-345-678")));
        QVERIFY(!page.says(QStringLiteral("Not this")));
        QVERIFY(!page.says(QStringLiteral("G.S.T. Number :")));
    }

    // Without stock codes: no "Code" heading and no codes, descriptions from the left margin,
    // and otherwise the same document.
    void withoutStockCodes()
    {
        InvoiceFixture app;
        app.addInvoice(1, kCustomer, kInvoiceNo, standardLines());
        TClientRAInvoice full;
        TClientRANSCInvoice plain;
        // Both documents get the same invoice from the same fixture, so any difference between
        // them comes from the class.
        setInvoice(full);
        setInvoice(plain);
        const auto withCodes = full.render();
        const auto without = plain.render();
        QVERIFY(withCodes && without);
        const report::Page &page = without->page(1);
        QVERIFY(!textItem(page, QStringLiteral("Code")));
        QVERIFY(!page.says(QStringLiteral("ANT-200")));
        // Only the descriptions move to the margin; their heading keeps the place it has beside
        // the codes.
        QVERIFY(near(textItem(page, QStringLiteral("Description"))->box.left(), 35.4));
        QVERIFY(near(textItem(page, QStringLiteral("Antifouling paint 2 litre"))->box.left(), 10));
        // The expected text is derived from the document with codes by cutting the code and its
        // space from the start of a line: "ANT-200 Antifouling paint 2 litre ..." becomes
        // "Antifouling paint 2 litre ...". A code used in the standard lines must be listed in the
        // pattern, or the comparison fails.
        QStringList expected = allLines(*withCodes);
        for (QString &line : expected)
            line.remove(QRegularExpression(QStringLiteral("^(Code|ANT-200|LAB) ")));
        QCOMPARE(allLines(*without), expected);
        QCOMPARE(plain.exportFormats(), full.exportFormats());
    }

    // A unit rate of 0 prints 0.00; an invoice without lines prints nothing, slip included.
    void zeroRateAndNoLines()
    {
        InvoiceFixture app;
        app.addInvoice(1, kCustomer, kInvoiceNo,
                       {{QStringLiteral("FREE"), QStringLiteral("Courtesy check"), 1, QStringLiteral("each"), 0, 0, 0, 0}});
        app.addInvoice(1, kCustomer, QStringLiteral("1043"), {});
        TClientRAInvoice invoice;
        setInvoice(invoice);
        const auto doc = invoice.render();
        QVERIFY(doc->page(1).says(QStringLiteral("FREE Courtesy check 1.00 each 0.00 0.00 0.00")));
        // The same object is pointed at another invoice, so nothing of the first one may remain in
        // the second run.
        invoice.sInvoiceNo = QStringLiteral("1043");
        const auto empty = invoice.render();
        // An invoice without lines is not a failure: render() still returns a document, one with
        // no pages.
        QVERIFY(empty);
        QCOMPARE(empty->pageCount(), 0);
    }

    // The preview with the opener's caption offers PDF first, then Excel, CSV, text, HTML and
    // RTF; the Excel save reads back with the lines and the total as a number (the slip, a page
    // footer, is left out of the cells as page furniture is).
    void previewAndExcel()
    {
        InvoiceFixture app;
        app.addInvoice(1, kCustomer, kInvoiceNo, standardLines());
        tvtest::ScreenScript script;
        // Declared before the invoice that receives its address, so it is destroyed after it.
        QWidget window;
        TClientRAInvoice invoice(&window);
        setInvoice(invoice);
        // The caption is also the key by which findPreview finds the window, so it has to be set
        // before preview().
        invoice.setCaption(QStringLiteral("Invoice"));
        QVERIFY(invoice.preview());
        report::PreviewWindow *preview = report::findPreview(QStringLiteral("Invoice"));
        QVERIFY(preview && preview->isMaximized());
        QCOMPARE(preview->document().exports,
                 (QList<report::ExportFormat>{report::ExportFormat::Pdf, report::ExportFormat::Xlsx,
                                              report::ExportFormat::Csv, report::ExportFormat::Text,
                                              report::ExportFormat::Html, report::ExportFormat::Rtf}));
        QCOMPARE(preview->document().defaultExport, report::ExportFormat::Pdf);
        // While the first preview is open, a second call returns false.
        QVERIFY(!invoice.preview());
        preview->close();

        QTemporaryDir dir;
        const auto doc = invoice.render();
        const QString xlsx = dir.filePath(QStringLiteral("invoice.xlsx"));
        QString error;
        QVERIFY2(report::exportDocument(*doc, report::ExportFormat::Xlsx, xlsx, &error), qPrintable(error));
        bool ok = false;
        const readers::Sheet sheet = readers::readXlsx(xlsx, &ok);
        QVERIFY(ok);
        // Only the cell contents matter for the text checks, so the cell positions are dropped
        // here; the count below needs them to look up the types.
        const QStringList values = sheet.values.values();
        for (const char *text : {"Total Amount Due : ", "Antifouling paint 2 litre", "Tax Invoice."})
            QVERIFY2(values.contains(QLatin1String(text)), text);
        QVERIFY(!values.contains(QStringLiteral("PAYMENT SLIP")));
        int totals = 0;
        // Each cell adds 1 when it holds 230 and has the type "n", otherwise 0. The text "230.00"
        // would not count. Exactly one hit means the total is a real number and the slip's copy of
        // it stayed out of the sheet.
        for (auto it = sheet.values.begin(); it != sheet.values.end(); ++it)
            totals += it.value() == QStringLiteral("230") && sheet.types.value(it.key()) == QStringLiteral("n");
        QCOMPARE(totals, 1);
        QVERIFY(script.texts().isEmpty());
    }
};

// The class is declared in a .cpp file, so its moc output has to be included after it, as the next
// line does; without that the Q_OBJECT members would have no definitions.
TV_TEST_CLASS(TestPaymentSlip)
#include "tst_paymentslip.moc"
