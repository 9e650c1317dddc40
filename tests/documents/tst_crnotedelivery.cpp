// The credit note (its particulars, "Total credit value :", no GST line or "PAID" stamp, the
// general notes only, another company's lines never shown) and the delivery docket (one whole
// delivery address, no prices, each package's components under its line, the goods-received
// line by the GST settings), with their PDF read back.

#include "DocumentReading.h"
#include "InvoiceFixture.h"
#include "Readers.h"
#include "ScreenScript.h"
#include "TestMain.h"

#include "documents/CliCrNoteFm.h"
#include "documents/LQDeliveryFm.h"
#include "platform/report/Export.h"

#include <QTemporaryDir>
#include <QTest>

using namespace doctest;

namespace {

// The tolerance is absolute: 41.3 accepts values between 41.25 and 41.35, whatever their size.
bool near(double a, double b) { return std::abs(a - b) < 0.05; }

// KIT, a package of three components; EMPTY, a package without any; ROPE, a plain item.
void addPackages(InvoiceFixture &app)
{
    // SUBGROUP "PACKAGE" is what sets a package apart from a plain item here, and MATCODECOY joins
    // the code to its company. EMPTY is marked in the same way but gets no STKITEMS rows, which is
    // the case of a package without components.
    app.insert(QStringLiteral("MATERIALS"), {{"COYCODE", 1}, {"MATCODE", "KIT"}, {"MATCODECOY", "KIT-1"},
                                             {"SUBGROUP", "PACKAGE"}, {"MATDESC", "Rigging kit"}});
    app.insert(QStringLiteral("MATERIALS"), {{"COYCODE", 1}, {"MATCODE", "EMPTY"}, {"MATCODECOY", "EMPTY-1"},
                                             {"SUBGROUP", "PACKAGE"}, {"MATDESC", "Empty kit"}});
    app.insert(QStringLiteral("MATERIALS"), {{"COYCODE", 1}, {"MATCODE", "ROPE"}, {"MATCODECOY", "ROPE-1"},
                                             {"SUBGROUP", ""}, {"MATDESC", "Rope"}});
    // The same code is a package of another company too: its components never show.
    app.insert(QStringLiteral("MATERIALS"), {{"COYCODE", 2}, {"MATCODE", "ROPE"}, {"MATCODECOY", "ROPE-2"},
                                             {"SUBGROUP", "PACKAGE"}});
    app.insert(QStringLiteral("STKITEMS"), {{"COYCODE", 2}, {"STKCODE", "ROPE"}, {"ITEMCOY", "PACKAGE"},
                                            {"ITEMCODE", "OTHER"}, {"ITEMDESC", "Another company's part"}, {"ITEMSTKD", 9.0}});
    // The units belong to one package. The docket test orders two kits and still expects 2.00,
    // 1.00 and 12.50, so the components are printed as stored and not multiplied by the line's
    // quantity.
    const QList<std::tuple<const char *, const char *, double>> parts{
        {"SHK", "Shackle 8 mm", 2.0}, {"TURN", "Turnbuckle", 1.0}, {"WIRE", "Wire 4 mm per metre", 12.5}};
    for (const auto &[code, desc, units] : parts)
        app.insert(QStringLiteral("STKITEMS"), {{"COYCODE", 1}, {"STKCODE", "KIT"}, {"ITEMCOY", "PACKAGE"},
                                                {"ITEMCODE", code}, {"ITEMDESC", desc}, {"ITEMSTKD", units}});
}

QList<Line> docketLines()
{
    // One line for each case: a package with components, a package without, a plain item at no
    // charge, and a line without a stock code. The amounts add up to 240 + 15 + 25 = 280, a total
    // the docket must not show. The net amounts are the gross ones divided by 1.15, so 240.00
    // becomes 208.70.
    return {{QStringLiteral("KIT"), QStringLiteral("Rigging kit"), 2, QStringLiteral("kit"), 0, 120.00, 240.00, 208.70},
            {QStringLiteral("EMPTY"), QStringLiteral("Empty kit"), 1, QStringLiteral("kit"), 0, 15.00, 15.00, 13.04},
            {QStringLiteral("ROPE"), QStringLiteral("Rope offcut, no charge"), 3, QStringLiteral("m"), 0, 0, 0, 0},
            {QString(), QStringLiteral("Delivery to berth"), 1, QString(), 0, 25.00, 25.00, 21.74}};
}

}  // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for the
// slot of the same name. Each test builds its own fixture and its own document, so rows and
// settings do not carry over from one row to the next.
class TestCreditNoteAndDelivery : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // ---- the credit note

    void creditNote_data()
    {
        // QFETCH finds a column by its name and type, so both must agree with the fetches in
        // creditNote().
        QTest::addColumn<int>("gstExcl");
        QTest::addColumn<int>("zeroRated");
        QTest::newRow("prices include GST") << 0 << 0;
        QTest::newRow("prices exclude GST") << 1 << 0;
        QTest::newRow("zero-rated") << 0 << 1;
    }

    void creditNote()
    {
        QFETCH(int, gstExcl);
        QFETCH(int, zeroRated);
        InvoiceFixture app;
        // Sets one field of company 1 on top of the fixture's values; the name "Harbour Traders"
        // expected below relies on the others staying as they were.
        app.setCompany({{"GSTEXCL", gstExcl}});
        app.addInvoice(1, kCustomer, kInvoiceNo, standardLines(), {{"STATUS", "C"}, {"ZERORATED", zeroRated}});
        // Another company's invoice with the same customer code and number.
        app.setCompany({{"BUSNAME", "Other Ltd"}}, 2);
        app.addCustomer(2, kCustomer, QStringLiteral("Other Smith"));
        // Customer code and invoice number equal those of company 1, so only the company part of
        // the keys separates the two invoices. Its line would show up if a query left the company
        // out.
        app.addInvoice(2, kCustomer, kInvoiceNo,
                       {{QStringLiteral("X"), QStringLiteral("Other company's line"), 1, {}, 0, 5, 5, 5}});
        app.addNote(1, QString(), QStringLiteral("Credit notes expire after three months."));
        // The note with the empty kind must be printed and the one of kind JOB must not, so both
        // are needed to show that the kind is looked at.
        app.addNote(1, QStringLiteral("JOB"), QStringLiteral("A job note."));
        tvtest::ScreenScript script;
        TClientCreditNote note;
        setInvoice(note);
        // Paid stamp and phone number are asked for on purpose: the list of absent texts below
        // holds "PAID" and the phone line, so the credit note has to disregard both settings. The
        // notes setting is the one with a visible effect.
        note.bPaid = true;
        note.bIncPhNo = true;
        note.bIncNotes = true;
        QVERIFY(note.showsProgress());
        const auto doc = note.render();
        QVERIFY(doc);
        QCOMPARE(doc->pageCount(), 1);
        // A saved copy is proposed under the note's own name, and kept with the credit notes.
        QCOMPARE(doc->saveName, QStringLiteral("Credit note 1042"));
        QCOMPARE(doc->saveKind, QStringLiteral("Credit note"));
        const report::Page &page = doc->page(1);
        const QStringList texts = itemTexts(page);
        // The parts are looked for in drawing order, so this checks the layout's sequence as well
        // as its wording. The same list serves all three rows: neither the GST mode nor
        // zero-rating may alter the unit rate, the line amounts or the total of 230.00.
        const QString missing = missingInOrder(
            texts.join(QLatin1Char(' ')),
            {"Harbour Traders", "To :", "John Smith", "PO Box 77", "Credit note :", "1042", "Date created  :",
             "5 March 2024", "Expires on :", "20 March 2024", "Winter haul-out", "Code", "Description", "Quantity",
             "Unit", "Unit Rate", "Total", "ANT-200", "Antifouling paint 2 litre", "2.00", "tin", "57.50", "115.00",
             "Labour", "Total credit value :", "230.00", "Credit notes expire after three months."});
        QVERIFY2(missing.isEmpty(), qPrintable(missing));
        // The list is compared with whole items, not with parts of them. That matters for "30.00",
        // the GST amount, which is also the tail of the "230.00" that must be printed.
        for (const char *gone : {"PAID", "Tax Invoice.", "INVOICE", "G.S.T. Number :", "12-345-678", "Includes Sales Tax of :",
                                 "Plus Sales Tax.", "30.00", "Contact Phone: 021 444 555", "Other company's line",
                                 "A job note.", "Unit rate - incl G.S.T.", "Total - excl G.S.T."})
            QVERIFY2(!texts.contains(QLatin1String(gone)), gone);
        const auto addressee = printedBands(page, report::BandType::GroupHeader);
        // The first group header is the addressee block. Its height is checked, and the label
        // below is measured from its top edge, so the result does not depend on what is printed
        // above the block.
        QVERIFY(near(addressee[0].rect.height(), 41.3));
        QVERIFY(near(textItem(page, QStringLiteral("Expires on :"))->box.top() - addressee[0].rect.top(), 25.4));
        // The tax band is a bare rule, and only under the tax band's condition.
        QCOMPARE(int(printedBands(page, report::BandType::Summary).size()), zeroRated ? 1 : 2);
        // Rendering has to finish without leaving any text in the script, in each of the three
        // rows.
        QVERIFY(script.texts().isEmpty());
    }

    void creditNoteReadBack()
    {
        InvoiceFixture app;
        app.addInvoice(1, kCustomer, kInvoiceNo, standardLines(), {{"STATUS", "C"}});
        tvtest::ScreenScript script;
        QTemporaryDir dir;
        TClientCreditNote note;
        setInvoice(note);
        // Lists compare element by element, so the order of the formats is checked along with
        // their number.
        QCOMPARE(note.exportFormats(), (QList<report::ExportFormat>{report::ExportFormat::Pdf, report::ExportFormat::Text,
                                                                    report::ExportFormat::Html, report::ExportFormat::Xlsx}));
        // The folder is removed when dir goes out of scope, so the PDF has to be read back inside
        // this test.
        const QString pdf = dir.filePath(QStringLiteral("credit.pdf"));
        QVERIFY(note.exportPdf(pdf));
        // "Date created :" is searched with one blank before the colon, though the page item in
        // creditNote() has two: the text read from the PDF is expected with its runs of blanks
        // reduced.
        const QString missing = missingInOrder(readers::pdfText(pdf), {"Credit note :", "1042", "Date created :",
                                                                       "Expires on :", "Total credit value :", "230.00"});
        QVERIFY2(missing.isEmpty(), qPrintable(missing));
    }

    // ---- the delivery docket

    void deliveryAddress_data()
    {
        // The address column holds changes to the customer's CLIWIP row, temporary is either empty
        // or has exactly four entries, and lines always has three, with an empty string for a line
        // that prints nothing.
        QTest::addColumn<tvtest::FieldValues>("address");
        QTest::addColumn<QStringList>("temporary");
        QTest::addColumn<QStringList>("lines");
        // The third line is put together from two fields: POSTADDR3 "Auckland" and POSTZONE "0624"
        // give "Auckland 0624".
        QTest::newRow("postal address only") << tvtest::FieldValues{} << QStringList{}
                                             << QStringList{"PO Box 77", "Devonport", "Auckland 0624"};
        // The physical address is printed whole, never spliced with the postal one.
        QTest::newRow("physical address, its second line empty")
            << tvtest::FieldValues{{"ADDRESS1", "4 Wharf Road"}, {"ADDRESS2", ""}, {"ADDRESS3", "Westhaven"}}
            << QStringList{} << QStringList{"4 Wharf Road", "", "Westhaven"};
        // The physical address is filled in too, so this row shows that a typed address goes
        // before it. The fourth entry is the postal zone, joined to the third line as "Auckland
        // 1011".
        QTest::newRow("typed delivery address")
            << tvtest::FieldValues{{"ADDRESS1", "4 Wharf Road"}} << QStringList{"Berth 12", "Pier B", "Auckland", "1011"}
            << QStringList{"Berth 12", "Pier B", "Auckland 1011"};
    }

    void deliveryAddress()
    {
        QFETCH(tvtest::FieldValues, address);
        QFETCH(QStringList, temporary);
        QFETCH(QStringList, lines);
        InvoiceFixture app;
        // Changes the row the fixture's constructor inserted, so the postal fields stay beside the
        // new physical ones. Without them the docket would have nothing to mix in wrongly and the
        // check at the end would prove little.
        if (!address.isEmpty())
            app.update(QStringLiteral("CLIWIP"), QStringLiteral("CLICODE = ?"), {kCustomer}, address);
        app.addInvoice(1, kCustomer, kInvoiceNo, standardLines());
        tvtest::ScreenScript script;
        TClientDelivery docket;
        setInvoice(docket);
        // All four entries are read without a look at the length, so a data row must give none or
        // four.
        if (!temporary.isEmpty()) {
            docket.sTempAd1 = temporary[0];
            docket.sTempAd2 = temporary[1];
            docket.sTempAd3 = temporary[2];
            docket.sTempPZ = temporary[3];
        }
        const auto doc = docket.render();
        QVERIFY(doc);
        QCOMPARE(doc->saveName, QStringLiteral("Delivery docket 1042"));
        QCOMPARE(docket.deliveryAddress(), lines);
        const report::Page &page = doc->page(1);
        const double top = printedBands(page, report::BandType::GroupHeader)[0].rect.top();
        // Distances of the three address lines from the top of the group header. An empty line
        // keeps its place: with "4 Wharf Road", "" and "Westhaven" the last one is still expected
        // at 20.4 and does not move up to 14.3. The empty line itself has no item to measure and
        // is skipped.
        const double tops[] = {7.9, 14.3, 20.4};
        for (int i = 0; i < 3; ++i)
            if (!lines[i].isEmpty())
                QVERIFY2(near(textItem(page, lines[i])->box.top() - top, tops[i]), qPrintable(lines[i]));
        // Only the row with neither a typed nor a physical address may print the postal one; in
        // the others its second line, "Devonport", must not appear.
        if (temporary.isEmpty() && address.isEmpty())
            return;
        QVERIFY(!textItem(page, QStringLiteral("Devonport")));
    }

    void deliveryDocket()
    {
        InvoiceFixture app;
        addPackages(app);
        app.addInvoice(1, kCustomer, kInvoiceNo, docketLines());
        // The contact line is expected as "Mere Tane Skipper", first name, last name and HOMEADDR1
        // joined by blanks.
        app.addContact(1, kCustomer, kInvoiceNo, {{"FIRSTNAME", "Mere"}, {"LASTNAME", "Tane"}, {"HOMEADDR1", "Skipper"}});
        tvtest::ScreenScript script;
        TClientDelivery docket;
        setInvoice(docket);
        docket.bIncPhNo = true;
        docket.bUseContact = true;  // not a setting of the docket: the contact stays under "For : "
        docket.sComment = QStringLiteral("Leave at the gate");
        // The docket offers PDF alone and shows no progress, where the credit note offers four
        // formats and does show it.
        QCOMPARE(docket.exportFormats(), QList<report::ExportFormat>{report::ExportFormat::Pdf});
        QVERIFY(!docket.showsProgress());
        const auto doc = docket.render();
        QVERIFY(doc);
        const report::Page &page = doc->page(1);
        const QStringList texts = itemTexts(page);
        // The components have to come straight after their package and before the next line, so
        // the search runs through SHK, TURN and WIRE before it reaches EMPTY. The goods-received
        // line and the comment follow the last invoice line.
        const QString missing = missingInOrder(
            texts.join(QLatin1Char(' ')),
            {"To :", "John Smith", "PO Box 77", "Contact Phone: 021 444 555", "For : ", "Mere Tane Skipper",
             "Delivery Docket", "For Invoice  :", "1042", "Order No./Job Card :", "JC-7", "Date :", "5 March 2024",
             "Winter haul-out", "Stock Code", "Description", "Units", "Quantity", "KIT", "Rigging kit", "kit", "2.00",
             "SHK", "Shackle 8 mm", "2.00", "TURN", "Turnbuckle", "1.00", "WIRE", "Wire 4 mm per metre", "12.50",
             "EMPTY", "Empty kit", "1.00", "Rope offcut, no charge", "3.00", "Delivery to berth", "1.00",
             TClientDelivery::goodsReceivedText(), "Leave at the gate"});
        QVERIFY2(missing.isEmpty(), qPrintable(missing));
        // The list above takes this wording from the function itself and would follow any change
        // of it; this comparison fixes the actual text, including the dash at its end.
        QCOMPARE(TClientDelivery::goodsReceivedText(),
                 QStringLiteral("Goods received : ______________________________-"));
        // No prices, amounts or totals; the line without a rate prints no code; another
        // company's package is not this one's.
        for (const char *gone : {"120.00", "240.00", "15.00", "25.00", "280.00", "ROPE", "Another company's part"})
            QVERIFY2(!texts.contains(QLatin1String(gone)), gone);
        // Three component bands under the kit, one empty under the empty package, none elsewhere.
        const auto components = printedBands(page, report::BandType::SubDetail);
        // Three bands for KIT and one for EMPTY make four. ROPE would add a fifth if the package
        // of company 2 were taken for this company's.
        QCOMPARE(int(components.size()), 4);
        // The bands come top to bottom, so index 3 is the one after the kit's three. It is printed
        // although the package has no components, but holds no text.
        QVERIFY(textsOfBand(page, components[3]).isEmpty());
        const auto lines = printedBands(page, report::BandType::Detail);
        QCOMPARE(int(lines.size()), 4);
        // Each band must end before the next one starts, with 0.01 allowed for rounding where
        // edges meet. The order checked is the kit's last component, the EMPTY line, its blank
        // component band, then the ROPE line.
        QVERIFY(components[2].rect.bottom() <= lines[1].rect.top() + 0.01);
        QVERIFY(lines[1].rect.bottom() <= components[3].rect.top() + 0.01);
        QVERIFY(components[3].rect.bottom() <= lines[2].rect.top() + 0.01);
        QVERIFY(script.texts().isEmpty());
    }

    void goodsReceivedLine_data()
    {
        // The rows vary one condition at a time: the line is printed when the company is
        // registered for GST and the invoice is not zero-rated, and either change alone removes
        // it.
        QTest::addColumn<int>("gstEnabled");
        QTest::addColumn<int>("zeroRated");
        QTest::addColumn<bool>("printed");
        QTest::newRow("registered") << 1 << 0 << true;
        QTest::newRow("not registered") << 0 << 0 << false;
        QTest::newRow("zero-rated") << 1 << 1 << false;
    }

    void goodsReceivedLine()
    {
        QFETCH(int, gstEnabled);
        QFETCH(int, zeroRated);
        QFETCH(bool, printed);
        InvoiceFixture app;
        app.setCompany({{"GSTENABLED", gstEnabled}});
        // The header value replaces the fixture's default of 0, so ZERORATED is 1 in the last row
        // only.
        app.addInvoice(1, kCustomer, kInvoiceNo, standardLines(), {{"ZERORATED", zeroRated}});
        tvtest::ScreenScript script;
        TClientDelivery docket;
        setInvoice(docket);
        const auto doc = docket.render();
        QVERIFY(doc);
        // textItem matches the whole item, so a line with different wording counts as not printed.
        QCOMPARE(textItem(doc->page(1), TClientDelivery::goodsReceivedText()) != nullptr, printed);
    }

    void deliveryReadBack()
    {
        InvoiceFixture app;
        addPackages(app);
        app.addInvoice(1, kCustomer, kInvoiceNo, docketLines());
        // Records the logo for company 1 as well, so a picture is on file when the letterhead
        // check below expects none on the page.
        app.writeLogo(1);
        tvtest::ScreenScript script;
        QTemporaryDir dir;
        TClientDelivery docket;
        setInvoice(docket);
        const QString pdf = dir.filePath(QStringLiteral("docket.pdf"));
        QVERIFY(docket.exportPdf(pdf));
        const QString text = readers::pdfText(pdf);
        const QString missing = missingInOrder(text, {"Harbour Traders", "Delivery Docket", "For Invoice :", "1042",
                                                      "Rigging kit", "Shackle 8 mm", "Turnbuckle", "Wire 4 mm per metre",
                                                      "Empty kit", "Goods received :"});
        QVERIFY2(missing.isEmpty(), qPrintable(missing));
        // This searches the whole text of the PDF, not single items, so the kit's amount may not
        // turn up even as part of a longer string.
        QVERIFY(!text.contains(QStringLiteral("240.00")));

        // The same docket is rendered again after its export, so the setting has to take effect on
        // an object already used. With it on, the company name and all pictures are left off the
        // page.
        docket.bLetterhead = true;
        const auto blank = docket.render();
        QVERIFY(!textItem(blank->page(1), QStringLiteral("Harbour Traders")));
        QVERIFY(images(blank->page(1)).isEmpty());
    }
};

// The class is declared in a .cpp file with Q_OBJECT, so its generated moc code has to be included
// here, after the full class definition.
TV_TEST_CLASS(TestCreditNoteAndDelivery)
#include "tst_crnotedelivery.moc"
