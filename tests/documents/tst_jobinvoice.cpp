// The job-card invoice: its short letterhead without a logo, the particulars with the job card,
// a description and an amount per line, the tax band carrying the "PAID" stamp, "Total
// Payable : "; the addressee from the customer's own address row whatever its job cards; and
// what the readers of its PDF, CSV and Excel saves see.

#include "DocumentReading.h"
#include "InvoiceFixture.h"
#include "Readers.h"
#include "ScreenScript.h"
#include "TestMain.h"

#include "data/CustomerKeys.h"
#include "documents/JobInvFm.h"
#include "platform/report/Export.h"

#include <QTemporaryDir>
#include <QTest>

using namespace doctest;

namespace {

// These tests print a job-card invoice from a fixture and check it by place, wording and saved
// files. Each test fills the company, invoice, contact or job cards first, then calls setInvoice,
// sets the form's options and renders. Positions are in millimetres and may differ by less than
// 0.05. One test walks the page band by band, two run tables of tax settings and addressees, and
// the last reads the PDF, CSV and Excel saves back and renders again to compare.
bool near(double a, double b) { return std::abs(a - b) < 0.05; }

// The card is tied to the customer through the same key, for company 1, that the addressee test
// gives a contact. Calls with different job numbers therefore add several cards to one customer.
void addJobCard(InvoiceFixture &app, const QString &jobNo)
{
    app.insert(QStringLiteral("CLIJOBS"), {{"CLICODE", kCustomer},
                                           {"JOBNO", jobNo},
                                           {"COYCODE", "1"},
                                           {"CLIENTCOY", data::customerKey(kCustomer, 1)},
                                           {"DESC", "Haul-out"},
                                           {"OPEN", 1}});
}

}  // namespace

// The _data slots supply the rows for the tests of the same name. Every test makes a fresh
// fixture, so the settings of one row don't reach the next.
class TestJobInvoice : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The letterhead, the particulars and the columns where they belong (millimetres from the
    // sheet's corner: 10 mm margins, the letterhead 43.1 high, the addressee band 52.9, the
    // headings 6.3).
    void bandsAndPositions()
    {
        InvoiceFixture app;
        app.setCompany({{"FAXNO", "09 555 0101"}});
        app.addInvoice(1, kCustomer, kInvoiceNo, standardLines());
        app.addNote(1, QString(), QStringLiteral("Goods remain ours until paid for."));
        // The logo is put on file so that the check for no images further down proves the document
        // leaves it out, and doesn't pass merely because there was none.
        app.writeLogo(1);
        addJobCard(app, QStringLiteral("SMITH-1"));
        tvtest::ScreenScript script;
        TJobInvoice invoice;
        setInvoice(invoice);
        invoice.sComment = QStringLiteral("Thank you");
        invoice.bIncNotes = true;
        const auto doc = invoice.render();
        QVERIFY(doc);
        QCOMPARE(doc->pageCount(), 1);
        const report::Page &page = doc->page(1);
        // A missing text is named in a warning and gives an empty rectangle at 0, 0. No position
        // expected below is zero, so the comparison then fails in the ordinary way instead of
        // reading through a null pointer.
        const auto at = [&](const QString &text) {
            const report::PageText *t = textItem(page, text);
            if (!t)
                qWarning("missing: %s", qPrintable(text));
            return t ? t->box : QRectF();
        };

        // The letterhead, and no logo even with the company's logo on file.
        const auto title = printedBands(page, report::BandType::Title);
        // The size is tested first, so the band is not read when none was printed.
        QVERIFY(title.size() == 1 && near(title[0].rect.height(), 43.1));
        const report::PageText *name = textItem(page, QStringLiteral("Harbour Traders"));
        QCOMPARE(name->font, (report::Font{QStringLiteral("Arial"), 16, true}));
        // The centre is taken from the printed line, not from its box. 105 is the middle of a
        // sheet 210 wide, the same sheet whose right margin puts the address lines below at 200.
        QVERIFY(near(name->box.top(), 12.1) && near(name->lineRects[0].center().x(), 105));
        QVERIFY(near(at(QStringLiteral("Marine supplies and repairs")).top(), 20.3));
        const QStringList side{"12 Quay Street Viaduct", "Auckland 1010", "Phone : 09 555 0100 Fax : 09 555 0101",
                               "accounts@harbour.example"};
        const double sideTops[] = {26.9, 33.3, 39.6, 46.0};
        // The four lines share a right edge but have their own tops, about 6.35 apart.
        for (int i = 0; i < side.size(); ++i)
            QVERIFY2(near(at(side[i]).right(), 200) && near(at(side[i]).top(), sideTops[i]), qPrintable(side[i]));
        QVERIFY(images(page).isEmpty());

        // The addressee band, from 53.1.
        const report::PageText *docTitle = textItem(page, QStringLiteral("Tax Invoice."));
        QCOMPARE(docTitle->font, (report::Font{QStringLiteral("Verdana"), 14, true}));
        QVERIFY(near(docTitle->box.left(), 149.7) && near(docTitle->box.top(), 55.2));
        struct Placed {
            const char *text;
            double left;  // < 0: the right edge, negated
            double top;   // from the band's top
        };
        // Captions are checked by their left edge and the right-aligned values by their right
        // edge, which is written as a negative number: -194.7 means that the text ends at 194.7.
        // The post zone has the same top as the last address line because it stands beside it.
        const Placed particulars[] = {{"To :", 20.6, 6.3},
                                      {"John Smith", 31.2, 6.3},
                                      {"PO Box 77", 31.2, 12.7},
                                      {"Devonport", 31.2, 19.1},
                                      {"Auckland", 31.2, 25.4},
                                      {"0624", 65.0, 25.4},
                                      {"G.S.T. Number :", 139.1, 10.6},
                                      {"12-345-678", 173.0, 10.6},
                                      {"Invoice Number :", 139.1, 16.9},
                                      {"1042", -194.7, 16.9},
                                      {"Job Card :", 139.1, 23.3},
                                      {"JC-7", -194.4, 23.3},
                                      {"Date :", 139.1, 29.6},
                                      {"5 March 2024", -194.7, 29.6},
                                      {"Payment due :", 139.1, 36.0},
                                      {"20 March 2024", -194.4, 36.0}};
        // This is the 10 mm margin plus the letterhead height of 43.1. The tops in the table are
        // distances from here, so a change in the letterhead height means changing this one
        // figure.
        const double bandTop = 53.1;
        for (const Placed &p : particulars) {
            const QRectF box = at(QLatin1String(p.text));
            // The sign chooses the edge and std::abs gives the place to compare it with.
            QVERIFY2(near(p.left < 0 ? box.right() : box.left(), std::abs(p.left)) && near(box.top() - bandTop, p.top),
                     p.text);
        }
        QVERIFY(textItem(page, QStringLiteral("John Smith"))->font.bold);
        const report::PageText *desc = textItem(page, QStringLiteral("Winter haul-out"));
        QVERIFY(desc->font.bold && desc->font.underline && near(desc->box.top() - bandTop, 46.6));
        // No phone line, no "Order No./Job Card :" of the tax invoice.
        QVERIFY(!page.says(QStringLiteral("Contact Phone")));
        QVERIFY(!page.says(QStringLiteral("Order No.")));

        // Headings and lines: a description and an amount, a rule between them.
        QVERIFY(near(at(QStringLiteral("Description ")).left(), 22.7));
        QVERIFY(near(at(QStringLiteral("Total")).right(), 190.1));
        // The description and the amount are found as one text, which shows that they print on the
        // same line.
        QVERIFY(page.says(QStringLiteral("Antifouling paint 2 litre 115.00")));
        QVERIFY(near(at(QStringLiteral("Antifouling paint 2 litre")).left(), 22.7));
        // The stored line holds more than its description and amount, and none of that may reach
        // this document.
        QVERIFY(!page.says(QStringLiteral("ANT-200")) && !page.says(QStringLiteral("57.50")) && !page.says(QStringLiteral("tin")));
        const auto details = printedBands(page, report::BandType::Detail);
        QCOMPARE(details.size(), size_t(2));
        QVERIFY(near(details[0].rect.height(), 6.3));
        // Only upright lines that start at 157.6 across and at the top of the first detail band
        // are counted. The rule of the second line starts 6.3 lower and is left out, so the count
        // of 1 means that the rule is there and is not drawn twice.
        int rules = 0;
        for (const report::PageItem &item : page.items())
            if (const auto *l = std::get_if<report::PageLine>(&item))
                rules += l->line.dx() == 0 && near(l->line.x1(), 157.6) && near(l->line.y1(), details[0].rect.top());
        QCOMPARE(rules, 1);

        // The tax band, then "Total Payable : ", the comment in bold and the notes.
        const auto summaries = printedBands(page, report::BandType::Summary);
        // Bands come in printing order, the tax band first and the total band second, and the
        // indexes below rely on that. The cast gives both sides of QCOMPARE the same type.
        QCOMPARE(summaries.size(), size_t(2));
        QVERIFY(near(summaries[0].rect.height(), 11.6) && near(summaries[1].rect.height(), 20.6));
        // There are two blanks because the caption ends in one and another joins it to the amount.
        QVERIFY(page.says(QStringLiteral("Includes tax of :  30.00")));
        QVERIFY(near(at(QStringLiteral("Includes tax of : ")).left(), 125.4));
        QVERIFY(near(at(QStringLiteral("Total Payable : ")).left(), 125.4));
        QVERIFY(page.says(QStringLiteral("Total Payable :  230.00")));
        const report::PageText *total = textItem(page, QStringLiteral("Total Payable : "));
        QVERIFY(total->font.bold && total->font.underline && near(total->box.top() - summaries[1].rect.top(), 0.8));
        QVERIFY(textItem(page, QStringLiteral("Thank you"))->font.bold);
        // The notes are measured from the top of the total band, under the total and the comment.
        const report::PageText *notes = textItem(page, QStringLiteral("Goods remain ours until paid for."));
        QVERIFY(near(notes->box.left(), 11.9) && near(notes->box.top() - summaries[1].rect.top(), 13.8));
        QVERIFY(script.texts().isEmpty());
    }

    // The tax caption by the price basis; LINEAMT whatever the registration; the "PAID" stamp
    // belongs to the tax band and so prints only with it; "Total excluding tax" and the phone
    // line are not this document's.
    void gstSettings_data()
    {
        QTest::addColumn<int>("gstEnabled");
        QTest::addColumn<int>("gstExcl");
        QTest::addColumn<int>("zeroRated");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("taxLine");  // empty: no tax band
        QTest::addColumn<bool>("stamp");

        QTest::newRow("prices include GST") << 1 << 0 << 0 << "Tax Invoice." << "Includes tax of :  30.00" << true;
        // This caption has no blank at its end, so one blank stands before the amount where the
        // other caption has two.
        QTest::newRow("prices exclude GST") << 1 << 1 << 0 << "Tax Invoice." << "Plus tax. : 30.00" << true;
        QTest::newRow("zero-rated") << 1 << 0 << 1 << "INVOICE" << "" << false;
        QTest::newRow("not registered") << 0 << 0 << 0 << "INVOICE" << "" << false;
    }
    void gstSettings()
    {
        QFETCH(int, gstEnabled);
        QFETCH(int, gstExcl);
        QFETCH(int, zeroRated);
        QFETCH(QString, title);
        QFETCH(QString, taxLine);
        QFETCH(bool, stamp);

        InvoiceFixture app;
        app.setCompany({{"GSTENABLED", gstEnabled}, {"GSTEXCL", gstExcl}});
        app.addInvoice(1, kCustomer, kInvoiceNo, standardLines(), {{"ZERORATED", zeroRated}});
        TJobInvoice invoice;
        setInvoice(invoice);
        // All three options are on in every row. The stamp must still follow the tax band, and the
        // other two must have no effect on this document.
        invoice.bPaid = true;
        invoice.bExclTaxTot = true;
        invoice.bIncPhNo = true;
        const auto doc = invoice.render();
        QVERIFY(doc);
        const report::Page &page = doc->page(1);
        QVERIFY(textItem(page, title));
        // The stored line amount, never NETAMT.
        QVERIFY(page.says(QStringLiteral("Antifouling paint 2 litre 115.00")));
        QVERIFY(page.says(QStringLiteral("Labour 115.00")));
        const auto summaries = printedBands(page, report::BandType::Summary);
        // One band is the total alone; a second is the tax band before it.
        QCOMPARE(summaries.size(), size_t(taxLine.isEmpty() ? 1 : 2));
        if (!taxLine.isEmpty())
            QVERIFY2(page.says(taxLine), qPrintable(page.lines().join(QLatin1Char('\n'))));
        // Without a tax band the words "tax of" may not appear anywhere. With one the condition
        // holds whatever the caption, since "Plus tax. :" doesn't contain them.
        QVERIFY(!page.says(QStringLiteral("tax of")) || !taxLine.isEmpty());
        const report::PageText *paid = textItem(page, QStringLiteral("PAID"));
        QCOMPARE(bool(paid), stamp);
        if (paid) {
            // The stamp must belong to the first summary band, which is the tax band. Its height
            // on the page is therefore measured from that band's top and moves with it.
            QCOMPARE(paid->band, report::BandType::Summary);
            QCOMPARE(paid->bandIndex, summaries[0].index);
            QCOMPARE(paid->font, (report::Font{QStringLiteral("Arial"), 24, false, false, false, QColor(160, 160, 164)}));
            QVERIFY(near(paid->box.left(), 52.3) && near(paid->box.top() - summaries[0].rect.top(), 1.1));
        }
        QVERIFY(!page.says(QStringLiteral("Total excluding tax")));
        QVERIFY(!page.says(QStringLiteral("Contact Phone")));
        // The total is the same 230.00 in all four rows, because the settings change captions and
        // bands but not the stored invoice.
        QVERIFY(page.says(QStringLiteral("Total Payable :  230.00")));
    }

    // The addressee: the customer's own address row, with no job cards as with several; the
    // contact in place of the customer; a delivery address; the TaxLabel caption.
    void addressee_data()
    {
        QTest::addColumn<int>("jobCards");
        QTest::addColumn<bool>("useContact");
        QTest::addColumn<bool>("tempAddress");
        QTest::addColumn<QStringList>("lines");  // name, address 1, address 2, line 3, post zone
        QTest::addColumn<QString>("forBlock");   // empty: no "For :"

        QTest::newRow("no job cards") << 0 << false << false
                                      << QStringList{"John Smith", "PO Box 77", "Devonport", "Auckland", "0624"}
                                      << "Mary Jones 4 Beach Road";
        // The expected texts are those of the row without job cards, so the cards must make no
        // difference.
        QTest::newRow("several job cards") << 3 << false << false
                                           << QStringList{"John Smith", "PO Box 77", "Devonport", "Auckland", "0624"}
                                           << "Mary Jones 4 Beach Road";
        // The contact's postal address is used when the contact is the addressee. The home address
        // appears only in the "For :" block of the other rows, and here that block is gone.
        QTest::newRow("the contact") << 1 << true << false
                                     << QStringList{"Mary Jones", "PO Box 9", "Takapuna", "North Shore", "0740"} << "";
        // A delivery address replaces the address lines and the post zone, but the customer's name
        // stays.
        QTest::newRow("delivery address") << 1 << false << true
                                          << QStringList{"John Smith", "Berth 12", "Westhaven", "Auckland", "1011"}
                                          << "Mary Jones 4 Beach Road";
    }
    void addressee()
    {
        QFETCH(int, jobCards);
        QFETCH(bool, useContact);
        QFETCH(bool, tempAddress);
        QFETCH(QStringList, lines);
        QFETCH(QString, forBlock);

        InvoiceFixture app;
        app.addInvoice(1, kCustomer, kInvoiceNo, standardLines());
        for (int i = 1; i <= jobCards; ++i)
            addJobCard(app, QStringLiteral("SMITH-%1").arg(i));
        // The customer's other contact, not the invoice's.
        app.insert(QStringLiteral("CONTACTS"), {{"COYCODE", 1},
                                                {"CLIENTCOY", data::customerKey(kCustomer, 1)},
                                                {"CLICODE", kCustomer},
                                                {"CONTCODE", "C2"},
                                                {"FIRSTNAME", "Other"},
                                                {"LASTNAME", "Person"}});
        // The contact has different home and postal addresses, so the page shows which of them was
        // used in which place.
        app.addContact(1, kCustomer, kInvoiceNo,
                       {{"FIRSTNAME", "Mary"}, {"LASTNAME", "Jones"}, {"HOMEADDR1", "4 Beach Road"},
                        {"POSTADDR1", "PO Box 9"}, {"POSTADDR2", "Takapuna"}, {"POSTADDR3", "North Shore"},
                        {"POSTZONE", "0740"}});
        // Both captions are given and only the one from TaxLabel may print; the text under TaxType
        // is there to be found if the wrong section were read.
        app.writeDataFile(QStringLiteral("IntSettings.ini"),
                          "[TaxLabel]\r\nLabel=GST Reg No :\r\n[TaxType]\r\nTaxType=Not this\r\n");
        TJobInvoice invoice;
        setInvoice(invoice);
        invoice.bUseContact = useContact;
        // The four fields stay untouched in the other rows, and the stored address is then
        // printed.
        if (tempAddress) {
            invoice.sTempAd1 = QStringLiteral("Berth 12");
            invoice.sTempAd2 = QStringLiteral("Westhaven");
            invoice.sTempAd3 = QStringLiteral("Auckland");
            invoice.sTempPZ = QStringLiteral("1011");
        }
        const auto doc = invoice.render();
        QVERIFY(doc);
        const report::Page &page = doc->page(1);
        const auto bands = printedBands(page, report::BandType::GroupHeader);
        const QStringList texts = textsOfBand(page, bands.at(0));
        // The last two entries are equal because the third address line and the post zone share a
        // line.
        const double tops[] = {6.3, 12.7, 19.1, 25.4, 25.4};
        for (int i = 0; i < lines.size(); ++i) {
            // Exactly one printing is required, so an address repeated for each job card would
            // fail here.
            QCOMPARE(texts.count(lines[i]), 1);
            const report::PageText *t = textItem(page, lines[i]);
            QVERIFY2(near(t->box.top() - bands[0].rect.top(), tops[i]), qPrintable(lines[i]));
        }
        // This is the name of the customer's second contact, which belongs to no invoice here. It
        // would turn up if contacts were looked up by customer alone.
        QVERIFY(!texts.contains(QStringLiteral("Other Person")));
        // With the contact named, the customer is not.
        QCOMPARE(texts.contains(QStringLiteral("John Smith")), !useContact);
        QCOMPARE(texts.contains(QStringLiteral("For :")), !forBlock.isEmpty());
        if (!forBlock.isEmpty())
            QVERIFY(texts.contains(forBlock));
        QVERIFY(page.says(QStringLiteral("GST Reg No : 12-345-678")));
        QVERIFY(!page.says(QStringLiteral("Not this")));
    }

    // The PDF read back with pdftotext in reading order; the CSV and Excel saves read back as
    // other programs read them; the preview's formats; a second run gives the same pages.
    void readersSeeTheInvoice()
    {
        InvoiceFixture app;
        app.addInvoice(1, kCustomer, kInvoiceNo, standardLines());
        tvtest::ScreenScript script;
        QTemporaryDir dir;
        TJobInvoice invoice;
        setInvoice(invoice);
        invoice.bPaid = true;
        // The order counts too: text comes first here and PDF third.
        QCOMPARE(invoice.exportFormats(),
                 (QList<report::ExportFormat>{report::ExportFormat::Text, report::ExportFormat::Csv,
                                              report::ExportFormat::Pdf, report::ExportFormat::Html,
                                              report::ExportFormat::Xlsx}));
        QVERIFY(!invoice.showsProgress());
        const QString pdf = dir.filePath(QStringLiteral("job.pdf"));
        QVERIFY(invoice.exportPdf(pdf));
        const QString text = readers::pdfText(pdf);
        // The stamp comes before the tax caption because it stands further left in the same band,
        // at 52.3 against 125.4. The PDF text has a single blank after the captions where the
        // page's own text has two.
        const QStringList inOrder{"Harbour Traders", "Tax Invoice.", "G.S.T. Number :", "12-345-678", "Invoice Number :",
                                  "1042", "Job Card :", "JC-7", "Payment due :", "20 March 2024", "Winter haul-out",
                                  "Description", "Total", "Antifouling paint 2 litre", "115.00", "Labour", "115.00",
                                  "PAID", "Includes tax of : 30.00", "Total Payable : 230.00"};
        const QString missing = missingInOrder(text, inOrder);
        QVERIFY2(missing.isEmpty(), qPrintable(missing));

        const auto doc = invoice.render();
        QString error;
        const QString csv = dir.filePath(QStringLiteral("job.csv"));
        QVERIFY2(report::exportDocument(*doc, report::ExportFormat::Csv, csv, &error), qPrintable(error));
        bool ok = false;
        // The row must hold exactly these two cells, so an empty column between or after them
        // would fail.
        QCOMPARE(csvCellsOfRow(csv, QStringLiteral("Labour"), &ok), (QStringList{"Labour", "115.00"}));
        QVERIFY(ok);

        const QString xlsx = dir.filePath(QStringLiteral("job.xlsx"));
        QVERIFY2(report::exportDocument(*doc, report::ExportFormat::Xlsx, xlsx, &error), qPrintable(error));
        const readers::Sheet sheet = readers::readXlsx(xlsx, &ok);
        QVERIFY(ok);
        for (const char *expected : {"Job Card :", "JC-7", "Antifouling paint 2 litre", "Total Payable : "})
            QVERIFY2(sheet.values.values().contains(QLatin1String(expected)), expected);
        // The total must be stored as a number, in one cell only, and is therefore looked for
        // without its decimals.
        QCOMPARE(numberCells(sheet, QStringLiteral("230")), 1);

        // The form is rendered once more after the PDF and the first document, so totals or lines
        // left over from an earlier run would show as a difference.
        QCOMPARE(allLines(*invoice.render()), allLines(*doc));
        QVERIFY(script.texts().isEmpty());
    }
};

TV_TEST_CLASS(TestJobInvoice)
#include "tst_jobinvoice.moc"
