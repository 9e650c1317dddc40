// The tax invoice: what it prints over the GST settings, its bands where they belong, the
// addressee, the totals, stamp, comment and notes, several pages, the company it belongs to,
// and what the reader of its PDF and CSV sees.

#include "DocumentReading.h"
#include "InvoiceFixture.h"
#include "Readers.h"
#include "ScreenScript.h"
#include "StatementLog.h"
#include "TestMain.h"

#include "documents/CliInvFm.h"
#include "platform/report/Export.h"
#include "platform/report/Preview.h"

#include <QDir>
#include <QPrinter>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

using namespace doctest;

namespace {

// Positions are compared to within a hundredth of a millimetre, so an expected value has to be
// given to that accuracy. The comparison is strict, and a difference of exactly 0.01 fails.
bool near(double a, double b) { return std::abs(a - b) < 0.01; }

// The first band of a kind on a page.
std::optional<QRectF> bandRect(const report::Page &page, report::BandType type)
{
    // The bands are taken in the order the page holds them, so a page with two bands of one type
    // gives the upper entry of that list and the later one has to be looked for separately.
    for (const report::PageBand &b : page.bands())
        if (b.type == type)
            return b.rect;
    // A page without such a band gives no value, so a caller has to test the result before reading
    // the rectangle.
    return std::nullopt;
}

}  // namespace

// The tests share no state: a test builds its own InvoiceFixture, fills the books through it,
// points a TClientInvoice at the invoice with setInvoice, sets the options it is about and calls
// render, preview, print or exportPdf. Results are read from the pages, or from the values the
// preparation leaves in the invoice object, which are current only after a render. The fixture is
// declared first so that it outlives the invoice that reads from it. The methods have to stay
// private slots, because Qt Test finds them that way and pairs a name ending in _data with its
// namesake.
class TestTaxInvoice : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Title, GST caption and number, headings, tax band and line amounts follow the company's
    // GST registration and price basis, the invoice's zero rating and IntSettings.ini.
    void gstSettings_data()
    {
        // The names and types of these columns are matched at run time by the QFETCH lines of
        // gstSettings, and the values of a row are taken in this order. A column added here needs
        // a value in all the rows below.
        QTest::addColumn<int>("gstEnabled");
        QTest::addColumn<int>("gstExcl");
        QTest::addColumn<int>("zeroRated");
        QTest::addColumn<QString>("taxType");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("rateHead");
        QTest::addColumn<QString>("totalHead");
        QTest::addColumn<QString>("taxLine");  // empty: no tax band
        QTest::addColumn<QString>("amount");   // the first line's amount

        // The heading texts name the price basis. They are shared by the rows, so a change of
        // wording is made once.
        const QString incl = QStringLiteral("Unit rate - incl G.S.T."), inclTotal = QStringLiteral("Total - incl G.S.T.");
        const QString excl = QStringLiteral("Unit rate - excl G.S.T."), exclTotal = QStringLiteral("Total - excl G.S.T.");
        const QString gst = QStringLiteral("G.S.T. Number :"), number = QStringLiteral("12-345-678");
        // The standard lines total 230.00, of which 30.00 is tax on 200.00, a rate of 15 percent.
        // The first line is 2 tins at 57.50, which makes 115.00.
        QTest::newRow("registered, prices include GST")
            << 1 << 0 << 0 << "" << "Tax Invoice." << gst << number << incl << inclTotal
            << "Includes Sales Tax of : 30.00" << "115.00";
        // The price basis alters the headings and the wording of the tax band only. The tax of
        // 30.00 and the line amount of 115.00 are the same as in the row above.
        QTest::newRow("registered, prices exclude GST")
            << 1 << 1 << 0 << "" << "Tax Invoice." << gst << number << excl << exclTotal << "Plus Sales Tax. 30.00"
            << "115.00";
        // Zero rating overrides the registration: the title is that of a company that is not
        // registered, and the headings lose their incl or excl ending. The line amount stays at
        // the tax inclusive 115.00.
        QTest::newRow("zero-rated") << 1 << 0 << 1 << "" << "INVOICE" << "" << "" << "Unit Rate" << "Total" << ""
                                    << "115.00";
        // GSTEXCL is 1 here, yet the headings are the plain ones, so zero rating is decided before
        // the price basis. The caption from the settings file still prints.
        QTest::newRow("zero-rated with a tax caption")
            << 1 << 1 << 1 << "ABN :" << "INVOICE" << "ABN :" << "" << "Unit Rate" << "Total" << "" << "115.00";
        // A caption from the settings file replaces the built-in one and leaves the number beside
        // it alone.
        QTest::newRow("tax caption") << 1 << 0 << 0 << "ABN :" << "Tax Invoice." << "ABN :" << number << incl
                                     << inclTotal << "Includes Sales Tax of : 30.00" << "115.00";
        // The title and the tax band ask for ZERORATED 1, the headings for anything but 0.
        QTest::newRow("zero rating of 2") << 1 << 0 << 2 << "" << "Tax Invoice." << gst << number << "Unit Rate"
                                          << "Total" << "Includes Sales Tax of : 30.00" << "115.00";
        // Without registration the line shows its amount before tax, 115.00 / 1.15 = 100.00. The
        // caption in the settings file has no effect, while the headings still follow the price
        // basis.
        QTest::newRow("not registered") << 0 << 0 << 0 << "ABN :" << "INVOICE" << "" << "" << incl << inclTotal << ""
                                        << "100.00";
        QTest::newRow("not registered, prices exclude GST")
            << 0 << 1 << 0 << "" << "INVOICE" << "" << "" << excl << exclTotal << "" << "100.00";
    }
    // Checks a row twice over: first the values the invoice object computed, then the text on the
    // page. A failure in the first half points at the preparation, one in the second half alone at
    // the layout.
    void gstSettings()
    {
        QFETCH(int, gstEnabled);
        QFETCH(int, gstExcl);
        QFETCH(int, zeroRated);
        QFETCH(QString, taxType);
        QFETCH(QString, title);
        QFETCH(QString, caption);
        QFETCH(QString, number);
        QFETCH(QString, rateHead);
        QFETCH(QString, totalHead);
        QFETCH(QString, taxLine);
        QFETCH(QString, amount);

        InvoiceFixture app;
        app.setCompany({{"GSTENABLED", gstEnabled}, {"GSTEXCL", gstExcl}});
        app.addInvoice(1, kCustomer, kInvoiceNo, standardLines(), {{"ZERORATED", zeroRated}});
        // The file is written only for rows with a caption, so the others also cover a missing
        // file. Its [TaxLabel] section is a decoy: the expected caption can only come from the
        // TaxType key of [TaxType]. The country is read from the same file, which is why sCountry
        // is expected to be empty without it.
        if (!taxType.isEmpty())
            app.writeDataFile(QStringLiteral("IntSettings.ini"),
                              "[Country]\r\nCountry=Australia\r\n[TaxLabel]\r\nLabel=Not this one\r\n[TaxType]\r\nTaxType="
                                  + taxType.toUtf8() + "\r\n");
        // Messages that would appear on the screen are collected here. The check at the end that
        // there are none shows that the preparation ran without complaint.
        tvtest::ScreenScript script;
        TClientInvoice invoice;
        setInvoice(invoice);
        const auto doc = invoice.render();
        // QVERIFY leaves the test function when it fails, so the page access below is not reached
        // with a null document.
        QVERIFY(doc);
        // One page is expected, and pages are counted from 1.
        QCOMPARE(doc->pageCount(), 1);
        const report::Page &page = doc->page(1);
        // Saved, the invoice is proposed under its number, whatever its preview is captioned.
        QCOMPARE(doc->saveName, QStringLiteral("Invoice 1042"));
        QCOMPARE(doc->saveKind, QStringLiteral("Invoice"));

        QCOMPARE(invoice.documentTitle(), title);
        QCOMPARE(invoice.gstNumberCaption(), caption);
        QCOMPARE(invoice.gstNumber(), number);
        QCOMPARE(invoice.sCountry, taxType.isEmpty() ? QString() : QStringLiteral("Australia"));
        const report::PageText *titleText = textItem(page, title);
        QVERIFY(titleText);
        QCOMPARE(titleText->font.family, QStringLiteral("Verdana"));
        QVERIFY(titleText->font.bold);
        // With an empty number the join leaves a space at the end of the caption, which trimmed()
        // removes, so the bare caption is looked for.
        if (caption.isEmpty())
            QVERIFY(!page.says(QStringLiteral("G.S.T. Number :")));
        else
            QVERIFY(page.says((caption + QLatin1Char(' ') + number).trimmed()));
        // The caption can print without the number, so the absence of the number is checked on its
        // own.
        if (number.isEmpty())
            QVERIFY(!page.says(QStringLiteral("12-345-678")));
        // On failure the message lists the texts the page does hold, which shows at once which
        // heading was printed instead.
        QVERIFY2(textItem(page, rateHead), qPrintable(itemTexts(page).join(QLatin1Char('|'))));
        QVERIFY(textItem(page, totalHead));
        // The cells of a row are read as one run of text, separated by spaces. The unit rate is
        // 57.50 in all the rows of the table, even where the amount is 100.00; only the last cell
        // varies.
        QVERIFY(page.says(QStringLiteral("ANT-200 Antifouling paint 2 litre 2.00 tin 0.00 57.50 ") + amount));
        // The tax band and the total band are both of type Summary, so their number tells whether
        // the tax band was laid out: 2 with it, 1 without. Adding the comparison counts 1 for a
        // match and 0 otherwise.
        int summaries = 0;
        for (const report::PageBand &b : page.bands())
            summaries += b.type == report::BandType::Summary;
        if (taxLine.isEmpty()) {
            // Text and figure are looked for separately, so a tax amount left standing without its
            // wording is caught too.
            QVERIFY(!page.says(QStringLiteral("Sales Tax")));
            QVERIFY(!textItem(page, QStringLiteral("30.00")));
            QCOMPARE(summaries, 1);
        } else {
            QCOMPARE(summaries, 2);
            QVERIFY(page.says(taxLine));
        }
        // There are two spaces before the amount because the caption item ends in a space and the
        // reader puts another between items. The total is 230.00 in all the rows, whatever the
        // line amounts show.
        QVERIFY(page.says(QStringLiteral("Total Amount Due :  230.00")));
        QVERIFY(script.texts().isEmpty());
    }

    // Every band at its place on the page, with its fonts (millimetres from the sheet's corner:
    // 10 mm margins, the letterhead 47.4 high, the addressee band 53.7, the headings 9.5).
    void bandsAndPositions()
    {
        InvoiceFixture app;
        // The fax number is given so that the third side line has both its parts, "Phone :" and
        // "Fax :".
        app.setCompany({{"FAXNO", "09 555 0101"}});
        app.addInvoice(1, kCustomer, kInvoiceNo, standardLines());
        tvtest::ScreenScript script;
        TClientInvoice invoice;
        setInvoice(invoice);
        invoice.sComment = QStringLiteral("Thank you for your custom");
        const auto doc = invoice.render();
        QVERIFY(doc);
        const report::Page &page = doc->page(1);
        QCOMPARE(doc->title, QStringLiteral("Client invoice"));
        QCOMPARE(doc->pageSize, QSizeF(210, 297));

        // QVERIFY contains a plain return and can't be used in a lambda that returns a rectangle.
        // A missing text is therefore logged by name, and the empty rectangle returned in its
        // place has zeros for edges, which fit none of the positions expected below.
        const auto at = [&](const QString &text) {
            const report::PageText *t = textItem(page, text);
            if (!t)
                qWarning("missing: %s", qPrintable(text));
            return t ? t->box : QRectF();
        };
        // Letterhead: name and description centred, the four side lines at the right edge.
        const report::PageText *name = textItem(page, QStringLiteral("Harbour Traders"));
        QVERIFY(name);
        QCOMPARE(name->font, (report::Font{QStringLiteral("Arial"), 14, true}));
        // Centring is measured on the laid out line and not on the box of the item. The sheet is
        // 210 wide, so its middle is at 105.
        QVERIFY(near(name->box.top(), 10) && near(name->lineRects[0].center().x(), 105));
        const report::PageText *desc = textItem(page, QStringLiteral("Marine supplies and repairs"));
        QCOMPARE(desc->font, (report::Font{QStringLiteral("Arial"), 10, true}));
        QVERIFY(near(desc->box.top(), 18.5) && near(desc->lineRects[0].center().x(), 105));
        const QStringList side{QStringLiteral("12 Quay Street Viaduct"), QStringLiteral("Auckland 1010"),
                               QStringLiteral("Phone : 09 555 0100 Fax : 09 555 0101"),
                               QStringLiteral("accounts@harbour.example")};
        // The side lines follow one another at 6.1 mm: 29.3, 35.4, 41.5, 47.6. Their right edge of
        // 200 is the sheet width of 210 less the margin of 10.
        const double sideTops[] = {29.3, 35.4, 41.5, 47.6};
        for (int i = 0; i < side.size(); ++i) {
            QVERIFY2(near(at(side[i]).right(), 200) && near(at(side[i]).top(), sideTops[i]), qPrintable(side[i]));
            QVERIFY(!textItem(page, side[i])->font.bold);
        }
        // The heights add up down the page. The letterhead runs from 10 to 57.4, the addressee
        // band of 53.7 ends at 111.1, and the headings of 9.5 end at 120.6, where the first line
        // row starts. A change in the height of one band moves all the tops checked after it.
        const auto title = bandRect(page, report::BandType::Title);
        QVERIFY(title && near(title->top(), 10) && near(title->height(), 47.4));

        // Addressee band.
        QVERIFY(near(at(QStringLiteral("To :")).left(), 29.1) && near(at(QStringLiteral("To :")).top(), 59.5));
        QVERIFY(near(at(QStringLiteral("John Smith")).left(), 43.9) && near(at(QStringLiteral("John Smith")).top(), 59.8));
        QVERIFY(textItem(page, QStringLiteral("John Smith"))->font.bold);
        QVERIFY(near(at(QStringLiteral("PO Box 77")).top(), 70.6));
        QVERIFY(near(at(QStringLiteral("Devonport")).top(), 75.9));
        QVERIFY(near(at(QStringLiteral("Auckland 0624")).top(), 81.2));
        // Items set against the right side are checked by their right edge, since their left edge
        // moves with the length of the text.
        QVERIFY(near(at(QStringLiteral("Tax Invoice.")).right(), 196.0));
        QVERIFY(near(at(QStringLiteral("Invoice Number :")).left(), 134.9));
        QVERIFY(near(at(QStringLiteral("1042")).right(), 196.8) && near(at(QStringLiteral("1042")).top(), 65.9));
        QVERIFY(near(at(QStringLiteral("12-345-678")).top(), 78.0));
        QVERIFY(near(at(QStringLiteral("JC-7")).top(), 84.9));
        QVERIFY(near(at(QStringLiteral("5 March 2024")).top(), 91.3));
        QVERIFY(near(at(QStringLiteral("20 March 2024")).top(), 97.6));
        // The caption ends in a space of its own, hence the two spaces, as with the total.
        QVERIFY(page.says(QStringLiteral("Payment due by :  20 March 2024")));
        const report::PageText *haulOut = textItem(page, QStringLiteral("Winter haul-out"));
        QVERIFY(haulOut->font.bold && near(haulOut->lineRects[0].center().x(), 105) && near(haulOut->box.top(), 106.1));
        QVERIFY(!page.says(QStringLiteral("For :")));  // no contact: nobody to name
        QVERIFY(!page.says(QStringLiteral("Contact Phone:")));

        // Headings once, a rule under them; line rows under them.
        QVERIFY(near(at(QStringLiteral("Code")).left(), 10) && near(at(QStringLiteral("Code")).top(), 111.6));
        QVERIFY(near(at(QStringLiteral("Description")).left(), 37));
        QVERIFY(near(at(QStringLiteral("Quantity")).left(), 97.3));
        QVERIFY(near(at(QStringLiteral("Units")).right(), 130.4));
        // These three headings are measured by their first laid out line, because it is the text
        // and not the box that has to end at the column's right edge.
        QVERIFY(near(textItem(page, QStringLiteral("Discount (%)"))->lineRects[0].right(), 150.8));
        QVERIFY(near(textItem(page, QStringLiteral("Unit rate - incl G.S.T."))->lineRects[0].right(), 175.6));
        QVERIFY(near(textItem(page, QStringLiteral("Total - incl G.S.T."))->lineRects[0].right(), 198.4));
        // The limit of 110 separates the column headings, whose tops are at 111.6, from group
        // header texts higher up, such as the invoice description at 106.1. The headings must not
        // be clipped, so a long one like "Unit rate - incl G.S.T." shows in full.
        for (const report::PageText *t : page.texts())
            if (t->band == report::BandType::GroupHeader && t->box.top() > 110)
                QVERIFY2(t->font.bold && !t->clip, qPrintable(flatText(*t)));
        // The amount can occur more than once on the page, so the first match is kept. Its top of
        // 120.9 places it in the first line row, which starts at 120.6.
        const report::PageText *amount = nullptr;
        for (const report::PageText *t : page.texts())
            if (flatText(*t) == QStringLiteral("115.00") && !amount)
                amount = t;
        QVERIFY(amount && near(amount->lineRects[0].right(), 199.2) && near(amount->box.top(), 120.9));
        QVERIFY(near(at(QStringLiteral("57.50")).right(), 175.6));
        QVERIFY(near(at(QStringLiteral("ANT-200")).left(), 10));
        QVERIFY(near(at(QStringLiteral("Antifouling paint 2 litre")).left(), 37));

        // Four rules beside each line, 2 pixels wide, as high as the row.
        int rules = 0;
        // A page item is one of several kinds, and get_if passes over those that are not lines. Of
        // the lines, only vertical ones that start at 120.6, the top of the first row, are
        // counted, so the rules of the later row don't add to the four. The width of 0.529 is 2
        // pixels of 0.2646 mm.
        for (const report::PageItem &item : page.items())
            if (const auto *l = std::get_if<report::PageLine>(&item))
                if (l->line.dx() == 0 && near(l->line.y1(), 120.6) && near(l->width, 0.529)) {
                    QVERIFY(near(l->line.length(), 5.0));
                    ++rules;
                }
        QCOMPARE(rules, 4);

        // Tax band, then the summary with the total, the comment centred.
        const report::PageText *tax = textItem(page, QStringLiteral("Includes Sales Tax of :"));
        QVERIFY(tax->font.bold && near(tax->box.left(), 115.3));
        QVERIFY(near(at(QStringLiteral("30.00")).right(), 199.1));
        const report::PageText *due = textItem(page, QStringLiteral("Total Amount Due : "));
        QVERIFY(due->font.bold && due->font.underline && near(due->box.left(), 115.8));
        const report::PageText *total = textItem(page, QStringLiteral("230.00"));
        QVERIFY(total->font.underline && near(total->box.right(), 198.9));
        // The place of the comment is worked out from the total's caption: up 1.3 to the top of
        // the band, then down 12.2, so 10.9 mm below the caption. Measured this way it doesn't
        // depend on how many line rows came before.
        QVERIFY(near(at(QStringLiteral("Thank you for your custom")).top(), due->box.top() - 1.3 + 12.2));
        QVERIFY(near(textItem(page, QStringLiteral("Thank you for your custom"))->lineRects[0].center().x(), 105));
        // The stamp and the total before tax are options this test leaves unset, so neither may
        // show.
        QVERIFY(!page.says(QStringLiteral("PAID")));
        QVERIFY(!textItem(page, QStringLiteral("Total excluding tax")));
        QVERIFY(script.texts().isEmpty());
    }

    // "Total excluding tax" above the GST line: the tax band grows to 58 pixels and the GST
    // line moves down to 35 pixels; without the option nothing of it prints.
    void totalExcludingTax()
    {
        InvoiceFixture app;
        app.addInvoice(1, kCustomer, kInvoiceNo, standardLines());
        TClientInvoice invoice;
        setInvoice(invoice);
        // The option has to be set before render, which works out the height of the band and the
        // place of the tax line from it.
        invoice.bExclTaxTot = true;
        const auto doc = invoice.render();
        QVERIFY(doc);
        const report::Page &page = doc->page(1);
        // At 0.2646 mm to the pixel the band is 58 pixels or 15.35 mm high, and the tax line lies
        // 35 pixels or 9.26 mm below its top.
        QVERIFY(near(invoice.taxBandHeight(), 58 * 0.2646) && near(invoice.taxLineTop(), 35 * 0.2646));
        const report::PageText *excl = textItem(page, QStringLiteral("Total excluding tax"));
        const report::PageText *tax = textItem(page, QStringLiteral("Includes Sales Tax of :"));
        QVERIFY(excl && tax);
        QVERIFY(near(excl->box.left(), 115.0) && excl->font.bold);
        // The new line itself starts 0.8 mm below the top of the band, so the distance between the
        // two captions is 9.26 - 0.8 = 8.46 mm.
        QVERIFY(near(tax->box.top() - excl->box.top(), 35 * 0.2646 - 0.8));
        // The figure is the total less the tax: 230.00 - 30.00 = 200.00.
        QVERIFY(page.says(QStringLiteral("Total excluding tax 200.00")));
        QVERIFY(near(textItem(page, QStringLiteral("200.00"))->box.right(), 199.4));
        QVERIFY(page.says(QStringLiteral("Includes Sales Tax of : 30.00")));
        // Both bands at the end are of type Summary and the tax band comes first, so the first
        // match is the one to measure.
        std::optional<QRectF> taxBand;
        for (const report::PageBand &b : page.bands())
            if (b.type == report::BandType::Summary && !taxBand)
                taxBand = b.rect;
        QVERIFY(taxBand && near(taxBand->height(), 58 * 0.2646));

        // A company that is not registered prints no tax band, so no "Total excluding tax".
        app.setCompany({{"GSTENABLED", 0}});
        // The same invoice object is rendered again with the option still on, so the registration
        // must be read anew at this render and must outweigh the option.
        const auto unregistered = invoice.render();
        QVERIFY(!unregistered->page(1).says(QStringLiteral("Total excluding tax")));
        QVERIFY(!unregistered->page(1).says(QStringLiteral("Sales Tax")));
    }

    // Who the invoice is to: the customer's postal address, the invoice's contact as the
    // addressee or beside it, a delivery address typed for the document, the phone line.
    void addressee_data()
    {
        // The first four columns are what goes in, the other five what the preparation should make
        // of it. A list holds one entry for each printed line.
        QTest::addColumn<bool>("contact");     // the invoice has a contact
        QTest::addColumn<bool>("useContact");  // bUseContact
        QTest::addColumn<QString>("tempAd1");
        QTest::addColumn<bool>("phone");       // bIncPhNo
        QTest::addColumn<QStringList>("to");
        QTest::addColumn<QStringList>("address");
        QTest::addColumn<QString>("forCaption");
        QTest::addColumn<QStringList>("forLines");
        QTest::addColumn<QString>("phoneLine");

        // The last address line is the third address field and the postal zone joined by a space.
        // The contact's lines start with the name made from FIRSTNAME and LASTNAME, and the blank
        // HOMEADDR2 between "4 Bay Road" and "Takapuna" takes up no line.
        const QStringList customer{"PO Box 77", "Devonport", "Auckland 0624"};
        const QStringList contactLines{"Mary Jones", "4 Bay Road", "Takapuna"};
        QTest::newRow("customer") << false << false << "" << false << QStringList{"John Smith"} << customer << ""
                                  << QStringList{} << "";
        // Beside the customer the contact appears with the home address, while as the addressee it
        // gets its postal address, as the next row shows.
        QTest::newRow("customer with its contact beside")
            << true << false << "" << true << QStringList{"John Smith"} << customer << "For : " << contactLines
            << "Contact Phone: 021 444 555";
        QTest::newRow("contact as addressee")
            << true << true << "" << false << QStringList{"John Smith", "Mary Jones"}
            << QStringList{"Private Bag 9", "Albany", "Auckland 0632"} << "" << QStringList{} << "";
        // The name and the last address line are still joined when there is no contact to fill
        // them, which leaves the single space between two empty parts. The customer's address is
        // not used in their place.
        QTest::newRow("contact as addressee, none recorded")
            << false << true << "" << false << QStringList{"John Smith", " "} << QStringList{"", "", " "} << ""
            << QStringList{} << "";
        // The typed address replaces the contact's postal address but leaves the names above it as
        // they are.
        QTest::newRow("delivery address") << true << true << "Slip 4" << false << QStringList{"John Smith", "Mary Jones"}
                                          << QStringList{"Slip 4", "Westhaven Marina", "Auckland 1011"} << ""
                                          << QStringList{} << "";
    }
    // Compares the lines the preparation computed and then their place on the page, so that a
    // wrong choice of address can be told from a wrong layout.
    void addressee()
    {
        QFETCH(bool, contact);
        QFETCH(bool, useContact);
        QFETCH(QString, tempAd1);
        QFETCH(bool, phone);
        QFETCH(QStringList, to);
        QFETCH(QStringList, address);
        QFETCH(QString, forCaption);
        QFETCH(QStringList, forLines);
        QFETCH(QString, phoneLine);

        InvoiceFixture app;
        app.addInvoice(1, kCustomer, kInvoiceNo, standardLines());
        // Home and postal address are given different values, so a mix-up of the two shows in the
        // expected lines.
        if (contact)
            app.addContact(1, kCustomer, kInvoiceNo,
                           {{"FIRSTNAME", "Mary"}, {"LASTNAME", "Jones"}, {"HOMEADDR1", "4 Bay Road"}, {"HOMEADDR2", ""},
                            {"HOMEADDR3", "Takapuna"}, {"POSTADDR1", "Private Bag 9"}, {"POSTADDR2", "Albany"},
                            {"POSTADDR3", "Auckland"}, {"POSTZONE", "0632"}});
        TClientInvoice invoice;
        setInvoice(invoice);
        invoice.bUseContact = useContact;
        invoice.bIncPhNo = phone;
        invoice.sTempAd1 = tempAd1;
        // The rest of the delivery address is filled in for all the rows. Where the row leaves
        // sTempAd1 empty, these values must not turn up in the address.
        invoice.sTempAd2 = QStringLiteral("Westhaven Marina");
        invoice.sTempAd3 = QStringLiteral("Auckland");
        invoice.sTempPZ = QStringLiteral("1011");
        const auto doc = invoice.render();
        QVERIFY(doc);
        const documents::Addressee &a = invoice.addressee();
        QCOMPARE(a.toLines, to);
        QCOMPARE((QStringList{a.address1, a.address2, a.address3}), address);
        QCOMPARE(a.forCaption, forCaption);
        QCOMPARE(a.forLines, forLines);
        QCOMPARE(a.phoneLine, phoneLine);

        const report::Page &page = doc->page(1);
        QVERIFY(textItem(page, to.join(QLatin1Char(' '))));
        // The block starts at 43.9, the same left edge as the customer's name. Without lines for
        // the contact its caption has to go as well.
        if (!forLines.isEmpty()) {
            const report::PageText *block = textItem(page, forLines.join(QLatin1Char(' ')));
            QVERIFY(block && near(block->box.left(), 43.9) && near(block->box.top(), 91.3));
            QVERIFY(page.says(QStringLiteral("For :")));
        } else {
            QVERIFY(!page.says(QStringLiteral("For :")));
        }
    }

    // A delivery address whose first line is empty is not used at all.
    void deliveryAddressNeedsItsFirstLine()
    {
        InvoiceFixture app;
        app.addInvoice(1, kCustomer, kInvoiceNo, standardLines());
        TClientInvoice invoice;
        setInvoice(invoice);
        invoice.sTempAd2 = QStringLiteral("Westhaven Marina");
        invoice.sTempPZ = QStringLiteral("1011");
        QVERIFY(invoice.render());
        // The town and zone come from the customer together. A result of "Auckland 1011" would
        // mean that the typed zone had been mixed into the customer's address.
        QCOMPARE(invoice.addressee().address2, QStringLiteral("Devonport"));
        QCOMPARE(invoice.addressee().address3, QStringLiteral("Auckland 0624"));
    }

    // The stamp, the comment and the company's invoice notes (not its job or quote notes) in
    // the order they were added; with no notes the area is blank.
    void stampCommentAndNotes()
    {
        InvoiceFixture app;
        app.addInvoice(1, kCustomer, kInvoiceNo, standardLines());
        tvtest::ScreenScript script;
        TClientInvoice invoice;
        setInvoice(invoice);
        // The paid stamp, the notes and the comment are switched on together, so they are also
        // shown not to displace one another.
        invoice.bPaid = true;
        invoice.bIncNotes = true;
        invoice.sComment = QStringLiteral("Thank you");
        auto doc = invoice.render();
        QVERIFY(doc);
        // With notes asked for and none recorded, the block is a list of one empty line and not an
        // empty list. Code that uses the block can't tell from its size whether there are notes.
        QCOMPARE(invoice.notesBlock(), QStringList{QString()});
        const report::PageText *paid = textItem(doc->page(1), QStringLiteral("PAID"));
        QVERIFY(paid);
        QCOMPARE(paid->font, (report::Font{QStringLiteral("Arial"), 26, false, false, false, QColor(128, 128, 128)}));
        QVERIFY(near(paid->box.left(), 40.7));
        QVERIFY(doc->page(1).says(QStringLiteral("Thank you")));

        // The notes that must be left out, two of another kind and one of another company, are
        // added between the two that print. The check below thus covers the selection and the
        // order at once.
        app.addNote(1, QString(), QStringLiteral("Payment by direct credit, please."));
        app.addNote(1, QStringLiteral("JOB"), QStringLiteral("A job card note"));
        app.addNote(2, QString(), QStringLiteral("Another company's note"));
        app.addNote(1, QStringLiteral("QUOTE"), QStringLiteral("A quote note"));
        app.addNote(1, QString(), QStringLiteral("Goods remain ours until paid for."));
        // The notes were added after the first render, so this one has to read them again.
        doc = invoice.render();
        QCOMPARE(invoice.notesBlock(), (QStringList{"Payment by direct credit, please.", "Goods remain ours until paid for."}));
        const report::PageText *notes =
            textItem(doc->page(1), QStringLiteral("Payment by direct credit, please. Goods remain ours until paid for."));
        QVERIFY(notes && near(notes->box.left(), 11.6));
        const report::PageText *due = textItem(doc->page(1), QStringLiteral("Total Amount Due : "));
        // The notes start 20.1 mm below the top of the band and the total's caption 1.3 mm below
        // it, which leaves 18.8 mm between them.
        QVERIFY(near(notes->box.top() - due->box.top(), 20.1 - 1.3));

        // The switches are cleared on the object that has just printed both, so nothing may remain
        // from the earlier run.
        invoice.bIncNotes = false;
        invoice.bPaid = false;
        doc = invoice.render();
        QVERIFY(!doc->page(1).says(QStringLiteral("Payment by direct credit")));
        QVERIFY(!doc->page(1).says(QStringLiteral("PAID")));
        QVERIFY(script.texts().isEmpty());
    }

    // A unit rate of 0 leaves its cell empty; the other cells still print 0.00. A long
    // description wraps and the row grows, the other cells on its first line.
    void lineCells()
    {
        InvoiceFixture app;
        const QString longText = QStringLiteral("Haul-out, water blast and antifouling of a twelve metre keel yacht "
                                                "with two coats of hard antifouling");
        // The figures of a line are quantity, unit, discount, rate, total and total before tax. In
        // the second one, 500 less 10 percent is 450, and 450 / 1.15 = 391.30. The third line is
        // there to show where the row after the tall one begins.
        app.addInvoice(1, kCustomer, kInvoiceNo,
                       {{QStringLiteral("FREE"), QStringLiteral("Courtesy check"), 0, QStringLiteral("each"), 0, 0, 0, 0},
                        {QStringLiteral("HAUL"), longText, 1, QStringLiteral("job"), 10, 500, 450, 391.30},
                        {QStringLiteral("LAST"), QStringLiteral("Rubbish removal"), 1, QStringLiteral("job"), 0, 20, 20,
                         17.39}});
        TClientInvoice invoice;
        setInvoice(invoice);
        const auto doc = invoice.render();
        QVERIFY(doc);
        const report::Page &page = doc->page(1);
        // After the unit "each" come the discount and the total. A printed rate would give a third
        // 0.00.
        QVERIFY(page.says(QStringLiteral("FREE Courtesy check 0.00 each 0.00 0.00")));
        const report::PageText *desc = nullptr;
        // The description is found by its beginning, since the text is broken over several lines.
        for (const report::PageText *t : page.texts())
            if (t->text().startsWith(QStringLiteral("Haul-out")))
                desc = t;
        // Two lines at least are needed here, as the line spacing is taken below from the first
        // two of them.
        QVERIFY(desc && desc->lines.size() >= 2);
        QCOMPARE(flatText(*desc), longText);
        const QRectF ten = textItem(page, QStringLiteral("10.00"))->box;
        QVERIFY(near(ten.top(), desc->box.top()));
        // The least height of the row is the number of lines times the distance from one line to
        // the next. The following row may start lower than that but not higher, apart from 0.01
        // for rounding.
        const double grown = desc->lines.size() * (desc->lineRects[1].top() - desc->lineRects[0].top());
        QVERIFY(textItem(page, QStringLiteral("LAST"))->box.top() >= desc->box.top() + grown - 0.01);
    }

    // More lines than a page holds: later pages carry line rows from the top margin, with no
    // letterhead, addressee or headings; the tax and summary bands end the last page.
    void severalPages()
    {
        InvoiceFixture app;
        QList<Line> lines;
        // A row is 5 mm high, so 60 of them take 300 mm, more than the whole sheet of 297. One
        // line is 10 before tax and 11.50 with it, which gives 60 x 1.50 = 90.00 in tax and 60 x
        // 11.50 = 690.00 in all.
        for (int i = 1; i <= 60; ++i)
            lines << Line{QStringLiteral("P%1").arg(i), QStringLiteral("Part number %1").arg(i), 1, QStringLiteral("each"),
                          0, 11.5, 11.5, 10};
        app.addInvoice(1, kCustomer, kInvoiceNo, lines);
        TClientInvoice invoice;
        setInvoice(invoice);
        const auto doc = invoice.render();
        QVERIFY(doc);
        QCOMPARE(doc->pageCount(), 2);
        const report::Page &first = doc->page(1), &second = doc->page(2);
        QVERIFY(first.says(QStringLiteral("Harbour Traders")));
        // The total belongs to the whole invoice and must not be repeated at the foot of the first
        // page.
        QVERIFY(!first.says(QStringLiteral("Total Amount Due")));
        QCOMPARE(second.bands().front().type, report::BandType::Detail);
        QVERIFY(near(second.bands().front().rect.top(), 10));
        for (const char *absent : {"Harbour Traders", "To :", "Code", "Invoice Number :"})
            QVERIFY2(!second.says(QLatin1String(absent)), absent);
        // Rows are counted over both pages, so a line lost or printed twice at the page break is
        // noticed.
        int rows = 0;
        for (int p = 1; p <= 2; ++p)
            for (const report::PageBand &b : doc->page(p).bands())
                rows += b.type == report::BandType::Detail;
        QCOMPARE(rows, 60);
        QVERIFY(second.says(QStringLiteral("P60 Part number 60 1.00 each 0.00 11.50 11.50")));
        QVERIFY(second.says(QStringLiteral("Includes Sales Tax of : 90.00")));
        QVERIFY(second.says(QStringLiteral("Total Amount Due :  690.00")));
        // The lines keep their numbered order across the page break.
        const QStringList read = allLines(*doc);
        // Sorted as text, P10 would come before P9. Finding P9 first shows that the lines follow
        // their number and not their code.
        QVERIFY(read.indexOf(QRegularExpression(QStringLiteral("^P9 .*"))) < read.indexOf(QRegularExpression(QStringLiteral("^P10 .*"))));
    }

    // The same customer code and invoice number in another company: neither its header nor
    // its lines reach this company's invoice.
    void otherCompanyKeepsItsInvoice()
    {
        InvoiceFixture app;
        // The second company has a customer with the same code and an invoice with the same
        // number, so the company code is all that keeps the two apart.
        app.insert(QStringLiteral("LQCNTRL"), {{"COYCODE", 2}, {"BUSNAME", "Second Company"}, {"GSTENABLED", 1}});
        app.addCustomer(2, kCustomer, QStringLiteral("John Smith of Two"));
        app.addInvoice(1, kCustomer, kInvoiceNo, standardLines());
        app.addInvoice(2, kCustomer, kInvoiceNo,
                       {{QStringLiteral("OTHER"), QStringLiteral("Not ours"), 1, QStringLiteral("each"), 0, 9, 9, 8}},
                       {{"DESC", "Company two's invoice"}});
        TClientInvoice invoice;
        setInvoice(invoice);
        const auto doc = invoice.render();
        QVERIFY(doc);
        int rows = 0;
        for (const report::PageBand &b : doc->page(1).bands())
            rows += b.type == report::BandType::Detail;
        // Two rows are the standard lines alone. If the other company's line came in there would
        // be three.
        QCOMPARE(rows, 2);
        QVERIFY(!doc->page(1).says(QStringLiteral("Not ours")));
        QVERIFY(!doc->page(1).says(QStringLiteral("Company two's invoice")));
        QVERIFY(doc->page(1).says(QStringLiteral("Total Amount Due :  230.00")));

        // The other company's invoice is printed too. This proves that the line is there to be
        // found, so its absence above is due to the selection by company.
        TClientInvoice second;
        setInvoice(second);
        second.iCoyCode = 2;
        const auto other = second.render();
        QVERIFY(other->page(1).says(QStringLiteral("OTHER Not ours 1.00 each 0.00 9.00 9.00")));
        QVERIFY(!other->page(1).says(QStringLiteral("ANT-200")));
    }

    // The queries of a document are served by indexes, whatever the size of the books.
    void queriesUseIndexes()
    {
        InvoiceFixture app;
        app.addInvoice(1, kCustomer, kInvoiceNo, standardLines());
        TClientInvoice invoice;
        setInvoice(invoice);
        // The notes are switched on so that their query is prepared by the render and can be
        // examined below.
        invoice.bIncNotes = true;
        QVERIFY(invoice.render());
        const QStringList lines = queryPlan(invoice.CliInvoiceQu, {{"iCoyCode", "1"}, {"nCoyCode", 1}, {"CliCode", kCustomer},
                                                                   {"InvoiceNo", kInvoiceNo}});
        // SEARCH and SCAN are the words of SQLite's query plan: a search reaches its rows through
        // an index or key, a scan reads a table through. Three searches and no scan are expected,
        // so a table added to this query changes the number.
        QCOMPARE(lines.filter(QStringLiteral("SEARCH")).size(), 3);
        QVERIFY2(lines.filter(QRegularExpression(QStringLiteral("^SCAN"))).isEmpty(), qPrintable(lines.join('\n')));
        const QStringList notes = queryPlan(invoice.NotesQu, {{"iCoyCode", 1}, {"sCode", ""}});
        // A temporary B-tree in the plan means that the rows are sorted after they are read.
        // Without one the index itself supplies the order of the notes.
        QVERIFY2(tvtest::usesTag(invoice.NotesQu.database(), notes, QStringLiteral("INVNOTES_COYCODE"))
                     && !notes.join(' ').contains(QStringLiteral("TEMP B-TREE")),
                 qPrintable(notes.join('\n')));
    }

    // The preparation rebuilds everything it computes: a second run gives the same pages.
    void preparingTwiceGivesTheSamePages()
    {
        // The books are filled so that the parts the preparation builds up are all in use: notes,
        // contact, tax caption, logo and the extra total. A list that is added to without being
        // emptied first would double on the second run.
        InvoiceFixture app;
        app.addInvoice(1, kCustomer, kInvoiceNo, standardLines());
        app.addNote(1, QString(), QStringLiteral("Goods remain ours until paid for."));
        app.addContact(1, kCustomer, kInvoiceNo, {{"FIRSTNAME", "Mary"}, {"LASTNAME", "Jones"}});
        app.writeDataFile(QStringLiteral("IntSettings.ini"), "[TaxType]\r\nTaxType=IRD number :\r\n");
        app.writeLogo(1);
        TClientInvoice invoice;
        setInvoice(invoice);
        invoice.bIncNotes = true;
        invoice.bExclTaxTot = true;
        const auto once = invoice.render();
        const auto twice = invoice.render();
        QVERIFY(once && twice);
        QCOMPARE(allLines(*twice), allLines(*once));
        // The comparison of lines covers text only, so the logo is counted separately. The two
        // checks after it do the same for the contact's lines and the notes.
        QCOMPARE(images(twice->page(1)).size(), 1);
        QCOMPARE(invoice.addressee().forLines, QStringList{"Mary Jones"});
        QCOMPARE(invoice.notesBlock().size(), 1);
    }

    // An invoice without lines prints nothing; a query that fails stops the preparation with
    // the engine's message, and nothing is shown.
    void nothingToPrint()
    {
        InvoiceFixture app;
        app.addInvoice(1, kCustomer, kInvoiceNo, {});
        tvtest::ScreenScript script;
        {
            // This invoice lives in a block of its own and is gone before the table is dropped
            // further down.
            TClientInvoice invoice;
            setInvoice(invoice);
            const auto empty = invoice.render();
            // An invoice without lines still gives a document, only one with no pages. It is not a
            // failure, and a caller has to look at the page count to tell.
            QVERIFY(empty);
            QCOMPARE(empty->pageCount(), 0);
        }

        // The logo step comes before the contact is read: its message first, then the query's.
        app.writeLogo(1);
        // The logo file exists but can't be read as a picture, which produces the first message
        // without stopping the preparation.
        app.writeDataFile(QStringLiteral("images/logo.bmp"), "not a picture");
        // With the table gone, reading the contact fails. This is the error that does stop it.
        QVERIFY(app.database().exec(QStringLiteral("DROP TABLE CONTACTS")));
        TClientInvoice invoice;
        setInvoice(invoice);
        invoice.setCaption(QStringLiteral("Preview"));
        QVERIFY(!invoice.preview());
        // Exactly two messages show that nothing ran on after the failed query to raise a third.
        QCOMPARE(script.messages().size(), 2);
        QVERIFY(script.messages()[0].text.startsWith(QStringLiteral("Could not find logo  ")));
        QCOMPARE(script.messages()[1].kind, ui::MsgKind::Error);
        // The engine names the table in its own case (the server folds names to lower case).
        QVERIFY2(script.lastText().contains(QStringLiteral("CONTACTS"), Qt::CaseInsensitive), qPrintable(script.lastText()));
        QVERIFY(!report::previewIsOpen(QStringLiteral("Preview")));
    }

    // The preview carries the opener's caption, opens maximised and offers its five formats,
    // PDF first; a second preview of the caption is refused.
    void previewWithTheOpenersCaption()
    {
        InvoiceFixture app;
        app.addInvoice(1, kCustomer, kInvoiceNo, standardLines());
        tvtest::ScreenScript script;
        // The window is declared before the invoice that is given it, so it is destroyed after it.
        QWidget window;
        TClientInvoice invoice(&window);
        setInvoice(invoice);
        invoice.setCaption(QStringLiteral("Preview"));
        QVERIFY(invoice.preview());
        report::PreviewWindow *preview = report::findPreview(QStringLiteral("Preview"));
        QVERIFY(preview);
        QVERIFY(preview->isMaximized());
        // The order of this list is part of the check, not just its contents.
        QCOMPARE(preview->document().exports,
                 (QList<report::ExportFormat>{report::ExportFormat::Pdf, report::ExportFormat::Text,
                                              report::ExportFormat::Html, report::ExportFormat::Csv,
                                              report::ExportFormat::Rtf}));
        QCOMPARE(preview->document().defaultExport, report::ExportFormat::Pdf);
        QVERIFY(preview->document().page(1).says(QStringLiteral("Total Amount Due :  230.00")));
        // The first preview is still open under the caption, so this call returns false. The check
        // at the end shows that the refusal puts no message on the screen.
        QVERIFY(!invoice.preview());
        preview->close();
        QVERIFY(script.texts().isEmpty());
    }

    // The exported PDF and a straight print read back with pdftotext: title, captions, line
    // rows and totals in order. The CSV save reads back as RFC 4180.
    void readersSeeTheInvoice()
    {
        InvoiceFixture app;
        app.addInvoice(1, kCustomer, kInvoiceNo, standardLines());
        app.addNote(1, QString(), QStringLiteral("Goods remain ours until paid for."));
        tvtest::ScreenScript script;
        QTemporaryDir dir;
        TClientInvoice invoice;
        setInvoice(invoice);
        invoice.bIncNotes = true;
        const QString pdf = dir.filePath(QStringLiteral("invoice.pdf"));
        // The file is read back by a separate program, so what is checked is the finished PDF and
        // not the page model it was made from.
        QVERIFY(invoice.exportPdf(pdf));
        const QString text = pdfText(pdf);
        const QStringList inOrder{"Harbour Traders", "Tax Invoice.", "Invoice Number :", "1042", "G.S.T. Number :",
                                  "12-345-678", "Code", "Description", "Quantity", "ANT-200", "Antifouling paint 2 litre",
                                  "57.50", "115.00", "LAB", "Labour", "76.67", "Includes Sales Tax of :", "30.00",
                                  "Total Amount Due :", "230.00", "Goods remain ours until paid for."};
        // The search for a part starts where the previous one ended, which is what makes this a
        // check of the order. It also keeps similar figures apart: 230.00 contains 30.00, but it
        // is looked for only after "Total Amount Due :".
        qsizetype from = 0;
        for (const QString &part : inOrder) {
            const qsizetype at = text.indexOf(part, from);
            QVERIFY2(at >= 0, qPrintable(part + QStringLiteral(" after ") + text.mid(from, 80)));
            from = at + part.size();
        }

        const QString printed = dir.filePath(QStringLiteral("printed.pdf"));
        {
            // The current printer, standing in as a PDF file.
            report::PreviewServices printer;
            // The function takes the place of the printer choice. It sets the printer to write a
            // PDF file and returns true so that printing goes on. The path is captured by value,
            // so the function holds its own copy.
            printer.choosePrinter = [printed](QPrinter &p, QWidget *) {
                p.setOutputFormat(QPrinter::PdfFormat);
                p.setOutputFileName(printed);
                return true;
            };
            report::setPreviewServices(printer);
            // The services are set for the whole program. The guard puts the default ones back
            // even when the QVERIFY below leaves the function early; otherwise a later test would
            // print to this file.
            const auto restore = qScopeGuard([] { report::setPreviewServices({}); });
            QVERIFY(invoice.print());
        }
        QVERIFY(pdfText(printed).contains(QStringLiteral("Antifouling paint 2 litre")));
        QVERIFY(pdfText(printed).contains(QStringLiteral("Total Amount Due :")));

        // A PDF that cannot be written is reported and leaves nothing behind.
        QVERIFY(!invoice.exportPdf(dir.filePath(QStringLiteral("no folder/invoice.pdf"))));
        // The folder in the path doesn't exist. This is the only message of the test, so the
        // export and the print before it raised none.
        QCOMPARE(script.messages().size(), 1);
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("no folder/invoice.pdf"))));

        const auto doc = invoice.render();
        const QString csv = dir.filePath(QStringLiteral("invoice.csv"));
        QString error;
        QVERIFY2(report::exportDocument(*doc, report::ExportFormat::Csv, csv, &error), qPrintable(error));
        QFile file(csv);
        QVERIFY(file.open(QIODevice::ReadOnly));
        bool ok = false;
        const QList<QStringList> rows = readers::parseCsv(file.readAll(), &ok);
        QVERIFY(ok);
        // A row is found by a cell with exactly this text. If there is none the result is an empty
        // list, which makes the comparison that follows fail instead of reading past the end.
        const auto rowWith = [&](const QString &cell) {
            for (const QStringList &r : rows)
                if (r.contains(cell))
                    return r;
            return QStringList();
        };
        const QStringList line = rowWith(QStringLiteral("ANT-200"));
        // Empty cells are dropped before the comparison, so the order of the values is checked but
        // not the column in which a value stands.
        QStringList cells;
        for (const QString &c : line)
            if (!c.isEmpty())
                cells << c;
        QCOMPARE(cells, (QStringList{"ANT-200", "Antifouling paint 2 litre", "2.00", "tin", "0.00", "57.50", "115.00"}));
        // The cell keeps the space at the end of the caption, and the search for it has to include
        // that space.
        QVERIFY(rowWith(QStringLiteral("Total Amount Due : ")).contains(QStringLiteral("230.00")));
    }
};

// The class uses Q_OBJECT inside a .cpp file, so the generated moc file has to be included after
// it, as the next line does.
TV_TEST_CLASS(TestTaxInvoice)
#include "tst_taxinvoice.moc"
