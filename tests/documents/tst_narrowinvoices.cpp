// The narrower tax invoices: without the stock-code column, without the discount column, and
// without both. Their columns, headings and tax band over the GST settings, the caption of the
// GST number each takes from IntSettings.ini, the no-discount members' stamp and summary, the
// progress window of the one without codes, and what the readers of their PDF, CSV and Excel
// saves see.

#include "DocumentReading.h"
#include "InvoiceFixture.h"
#include "Readers.h"
#include "ScreenScript.h"
#include "TestMain.h"

#include "documents/CliInvNSCNoDiscFm.h"
#include "documents/CliInvNoCodeFm.h"
#include "documents/CliInvNoDiscFm.h"
#include "platform/report/Export.h"
#include "platform/report/Progress.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace doctest;

namespace {

// Absolute tolerance for lengths read off the laid-out page. The bound is strict: 5.64 passes
// against 5.6, but 5.66 fails. Expected positions in this file therefore need only one decimal
// place.
bool near(double a, double b) { return std::abs(a - b) < 0.05; }

// Maps the short names used in the data rows to the invoice classes. Only two names are tested
// for. Any other string, a misspelling included, yields the NSCNoDiscount member, so a new member
// needs its own branch here.
std::unique_ptr<documents::InvoiceDocument> makeMember(const QString &name)
{
    if (name == QLatin1String("NoCode"))
        return std::make_unique<TClientInvoiceNoCode>();
    if (name == QLatin1String("NoDiscount"))
        return std::make_unique<TClientInvoiceNoDiscount>();
    return std::make_unique<TClientInvoiceNSCNoDiscount>();
}

// Shows of the progress window while the pages are built: its title and what it said.
class ProgressWatch : public QObject {
public:
    // Filtering on the application object lets the watch see events for other objects too, so the
    // test needs no pointer to a window that render() creates by itself.
    ProgressWatch() { qApp->installEventFilter(this); }
    ~ProgressWatch() override { qApp->removeEventFilter(this); }
    // One entry for each Show event, in order. The text is read at the moment of showing, so later
    // changes to the window's wording leave no entry.
    QStringList shown;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show)
            if (auto *w = qobject_cast<report::RenderProgress *>(watched))
                shown << w->windowTitle() + QStringLiteral(": ") + w->text();
        // Returning false lets the event go on to its receiver; returning true would swallow it
        // and change how the windows behave during the test.
        return false;
    }
};

// Puts a discount on the first line only and leaves its rate and total as they were. The expected
// rows therefore still read 57.50 and 115.00 (2 x 57.50), with 12.50 merely shown beside them.
QList<Line> discountedLines()
{
    QList<Line> lines = standardLines();
    lines[0].disc = 12.5;
    return lines;
}

}  // namespace

// Qt Test runs each private slot as a test and pairs it with the slot of the same name ending in
// _data, calling it once for each row. Every test function builds its own InvoiceFixture, so
// settings made for one row are made again for the next.
class TestNarrowInvoices : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each member's headings and line row, and its tax band over the GST registration, the price
    // basis, zero rating and bExclTaxTot.
    void members_data()
    {
        // Each row below must stream its values in the order of these columns and with exactly
        // these types. Qt Test stops on a mismatch, which is why a height of none is written 0.0
        // and not 0.
        QTest::addColumn<QString>("member");
        QTest::addColumn<int>("gstEnabled");
        QTest::addColumn<int>("gstExcl");
        QTest::addColumn<int>("zeroRated");
        QTest::addColumn<bool>("exclTaxTot");
        QTest::addColumn<QStringList>("headings");
        // Headings that must not appear as a whole text. The match is exact, so "Unit" can be
        // listed as absent for the member whose heading is "Units".
        QTest::addColumn<QStringList>("absent");
        QTest::addColumn<QString>("row");         // the first line as read across the page
        QTest::addColumn<QStringList>("taxLines");  // empty: no tax band
        // Height of the first summary band. It is compared only when taxLines has entries, so the
        // 0.0 in the rows without a tax band is a filler.
        QTest::addColumn<double>("taxBandHeight");

        // The two price headings change with the GST settings and are appended to each member's
        // fixed headings. The zero-rated row expects them with no mention of tax.
        const QStringList incl{"Unit rate - incl G.S.T.", "Total - incl G.S.T."};
        const QStringList excl{"Unit rate - excl G.S.T.", "Total - excl G.S.T."};
        const QStringList zero{"Unit Rate", "Total"};
        const QStringList noCodeHeads = QStringList{"Description", "Quantity", "Units", "Discount (%)"};
        const QStringList noDiscHeads = QStringList{"Code", "Description", "Quantity", "Unit"};
        const QStringList nscHeads = QStringList{"Description", "Quantity", "Unit"};
        QTest::newRow("no code, prices include GST")
            << "NoCode" << 1 << 0 << 0 << false << noCodeHeads + incl << QStringList{"Code", "Unit"}
            << "Antifouling paint 2 litre 2.00 tin 12.50 57.50 115.00" << QStringList{"Includes Sales Tax of : 30.00"}
            << 5.6;
        // With prices excluding GST the caption changes from "Includes" to "Plus", and the extra
        // total line makes the band taller: 58 * 0.2646 is about 15.35, against 5.6 in the row
        // above.
        QTest::newRow("no code, prices exclude GST, total excluding tax")
            << "NoCode" << 1 << 1 << 0 << true << noCodeHeads + excl << QStringList{"Code"}
            << "Antifouling paint 2 litre 2.00 tin 12.50 57.50 115.00"
            << QStringList{"Total excluding tax 200.00", "Plus Sales Tax. 30.00"} << 58 * 0.2646;
        QTest::newRow("no discount, prices include GST")
            << "NoDiscount" << 1 << 0 << 0 << false << noDiscHeads + incl << QStringList{"Units", "Discount (%)"}
            << "ANT-200 Antifouling paint 2 litre 2.00 tin 57.50 115.00" << QStringList{"Includes sales tax of: 30.00"}
            << 5.8;
        QTest::newRow("no discount, prices exclude GST, total excluding tax")
            << "NoDiscount" << 1 << 1 << 0 << true << noDiscHeads + excl << QStringList{"Discount (%)"}
            << "ANT-200 Antifouling paint 2 litre 2.00 tin 57.50 115.00"
            << QStringList{"Total excluding tax: 200.00", "Plus sales tax: 30.00"} << 47 * 0.2646;
        // Zero rating takes away the whole tax band even though exclTaxTot is true, so the "Total
        // excluding tax" line must be gone as well.
        QTest::newRow("no discount, zero-rated")
            << "NoDiscount" << 1 << 0 << 1 << true << noDiscHeads + zero << QStringList{"Discount (%)"}
            << "ANT-200 Antifouling paint 2 litre 2.00 tin 57.50 115.00" << QStringList{} << 0.0;
        QTest::newRow("neither, prices include GST")
            << "NSCNoDiscount" << 1 << 0 << 0 << false << nscHeads + incl << QStringList{"Code", "Discount (%)"}
            << "Antifouling paint 2 litre 2.00 tin 57.50 115.00" << QStringList{"Includes sales tax of: 30.00"} << 5.8;
        // Without GST registration the headings keep their "incl" wording and the rate stays
        // 57.50, but the line total is expected as 100.00 instead of 115.00. As with zero rating,
        // exclTaxTot brings no band.
        QTest::newRow("neither, not registered")
            << "NSCNoDiscount" << 0 << 0 << 0 << true << nscHeads + incl << QStringList{"Code", "Discount (%)"}
            << "Antifouling paint 2 litre 2.00 tin 57.50 100.00" << QStringList{} << 0.0;
    }
    void members()
    {
        QFETCH(QString, member);
        QFETCH(int, gstEnabled);
        QFETCH(int, gstExcl);
        QFETCH(int, zeroRated);
        QFETCH(bool, exclTaxTot);
        QFETCH(QStringList, headings);
        QFETCH(QStringList, absent);
        QFETCH(QString, row);
        QFETCH(QStringList, taxLines);
        QFETCH(double, taxBandHeight);

        InvoiceFixture app;
        app.setCompany({{"GSTENABLED", gstEnabled}, {"GSTEXCL", gstExcl}});
        // ZERORATED is given with the invoice itself, while the two GST switches above belong to
        // the company.
        app.addInvoice(1, kCustomer, kInvoiceNo, discountedLines(), {{"ZERORATED", zeroRated}});
        tvtest::ScreenScript script;
        const auto invoice = makeMember(member);
        setInvoice(*invoice);
        // Set before render(), because the layout is produced there and the page read below is its
        // result.
        invoice->bExclTaxTot = exclTaxTot;
        const auto doc = invoice->render();
        QVERIFY(doc);
        QCOMPARE(doc->pageCount(), 1);
        // Pages are numbered from 1. The reference points into doc, so doc has to outlive every
        // check made on the page.
        const report::Page &page = doc->page(1);

        const auto heads = printedBands(page, report::BandType::GroupHeader);
        QCOMPARE(heads.size(), size_t(2));  // the addressee and the column headings
        // Headings are looked up in their own band and not on the whole page, so the same word
        // printed elsewhere can neither satisfy nor break the checks.
        const QStringList headTexts = textsOfBand(page, heads[1]);
        for (const QString &h : headings)
            QVERIFY2(headTexts.contains(h), qPrintable(h + QStringLiteral(" in ") + headTexts.join(QLatin1Char('|'))));
        for (const QString &h : absent)
            QVERIFY2(!headTexts.contains(h), qPrintable(h));
        QVERIFY2(page.says(row), qPrintable(page.lines().join(QLatin1Char('\n'))));
        // A discount stored on a line shows only on the member that has the column.
        QCOMPARE(page.says(QStringLiteral("12.50")), member == QLatin1String("NoCode"));

        // The tax band, when present, is printed before the totals band. That makes summaries[0]
        // the tax band in the branch below, and the count falls to one when there is no tax to
        // show.
        const auto summaries = printedBands(page, report::BandType::Summary);
        QCOMPARE(summaries.size(), size_t(taxLines.isEmpty() ? 1 : 2));
        if (!taxLines.isEmpty()) {
            QVERIFY(near(summaries[0].rect.height(), taxBandHeight));
            for (const QString &line : taxLines)
                QVERIFY2(page.says(line), qPrintable(line));
            // The tax caption sits under "Total excluding tax" when there is one.
            const auto taxLine = page.find(taxLines.last());
            // Measured from the top of the band, so the check does not depend on how far down the
            // page the detail lines reach. The last entry of taxLines is the tax caption: alone it
            // lies within 2 of the top, below another line it lies more than 5.5 down.
            const double taxTop = taxLine->top() - summaries[0].rect.top();
            QVERIFY2(taxLines.size() == 1 ? taxTop < 2 : taxTop > 5.5, qPrintable(QString::number(taxTop)));
        } else {
            // The first letter is left off so that both "Sales tax" and "sales tax" are caught.
            // The second check covers the capital T used by the member without codes.
            QVERIFY(!page.says(QStringLiteral("ales tax")));
            QVERIFY(!page.says(QStringLiteral("ales Tax")));
            QVERIFY(!page.says(QStringLiteral("Total excluding tax")));
        }
        // The amount due is the same in every row: neither the price basis, zero rating nor
        // registration may alter it.
        QVERIFY(page.says(QStringLiteral("Total Amount Due :  230.00")));
        QVERIFY(script.texts().isEmpty());
    }

    // Where each member puts its description and the rules between its columns; a long
    // description wraps within its column and the line grows.
    void columnsAndWrapping_data()
    {
        QTest::addColumn<QString>("member");
        // Horizontal positions are counted from the left margin; the test adds 10 to get page
        // coordinates.
        QTest::addColumn<double>("headingLeft");
        QTest::addColumn<double>("descLeft");
        QTest::addColumn<double>("descWidth");
        QTest::addColumn<QList<double>>("rules");

        QTest::newRow("no code") << "NoCode" << 1.6 << 1.6 << 79.6 << QList<double>{100.8, 120.7, 142.3, 166.7};
        QTest::newRow("no discount") << "NoDiscount" << 27.0 << 27.0 << 58.7 << QList<double>{92.1, 115.9, 138.4, 165.9};
        // Here heading and text do not share a left edge: the heading starts at 21.7 while the
        // descriptions start at 0.0. The rules stand where they do on the member that has codes.
        QTest::newRow("neither") << "NSCNoDiscount" << 21.7 << 0.0 << 88.1 << QList<double>{92.1, 115.9, 138.4, 165.9};
    }
    void columnsAndWrapping()
    {
        QFETCH(QString, member);
        QFETCH(double, headingLeft);
        QFETCH(double, descLeft);
        QFETCH(double, descWidth);
        QFETCH(QList<double>, rules);

        InvoiceFixture app;
        QList<Line> lines = standardLines();
        // Only the second line is made long. The first stays on one row and serves as the measure
        // for the growth in height checked below.
        lines[1].desc = QStringLiteral("Labour to haul out, water-blast, sand and antifoul the hull, then polish the "
                                       "topsides and refit the anodes");
        app.addInvoice(1, kCustomer, kInvoiceNo, lines);
        const auto invoice = makeMember(member);
        setInvoice(*invoice);
        const auto doc = invoice->render();
        QVERIFY(doc);
        const report::Page &page = doc->page(1);
        QVERIFY(near(textItem(page, QStringLiteral("Description"))->box.left(), 10 + headingLeft));
        const report::PageText *first = textItem(page, QStringLiteral("Antifouling paint 2 litre"));
        QVERIFY(first && near(first->box.left(), 10 + descLeft));

        const auto details = printedBands(page, report::BandType::Detail);
        QCOMPARE(details.size(), size_t(2));
        const report::PageText *wrapped = nullptr;
        // The band index limits the search to the second detail line, and the opening word picks
        // the description out of that line's other cells.
        for (const report::PageText *t : page.texts())
            if (t->bandIndex == details[1].index && flatText(*t).startsWith(QStringLiteral("Labour")))
                wrapped = t;
        QVERIFY(wrapped);
        QVERIFY(wrapped->lines.size() > 1);
        // Joined together again, the wrapped rows must give the whole description, so wrapping may
        // not drop or cut any words.
        QCOMPARE(flatText(*wrapped), lines[1].desc);
        QVERIFY(near(wrapped->box.width(), descWidth));
        // The width of the box alone would not show text running over its edge, so the rectangle
        // of every wrapped row is checked against the column's right side.
        for (const QRectF &r : wrapped->lineRects)
            QVERIFY(r.right() <= 10 + descLeft + descWidth + 0.01);
        QVERIFY(details[1].rect.height() > details[0].rect.height() + 3);

        // Collects the vertical lines that start at the top of the second detail line, with the
        // margin taken off. Comparing the count first means an extra rule fails too, and the
        // search that follows does not depend on drawing order.
        QList<double> drawn;
        for (const report::PageItem &item : page.items())
            if (const auto *l = std::get_if<report::PageLine>(&item))
                if (l->line.dx() == 0 && near(l->line.y1(), details[1].rect.top()))
                    drawn << l->line.x1() - 10;
        QCOMPARE(drawn.size(), rules.size());
        for (const double x : rules)
            QVERIFY2(std::any_of(drawn.begin(), drawn.end(), [x](double d) { return near(d, x); }), qPrintable(QString::number(x)));
        // The rules run down the whole of the taller line.
        for (const report::PageItem &item : page.items())
            if (const auto *l = std::get_if<report::PageLine>(&item))
                if (l->line.dx() == 0 && near(l->line.y1(), details[1].rect.top()))
                    QVERIFY(near(l->line.y2(), details[1].rect.bottom()));
    }

    // The caption of the GST number: the member without codes takes the TaxType section of
    // IntSettings.ini, the two without discount the TaxLabel section.
    void gstNumberCaption_data()
    {
        // Byte arrays are wrapped explicitly in the rows, since a bare literal would be streamed
        // as a QString and not fit this column.
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<QString>("noCode");
        QTest::addColumn<QString>("noDiscount");

        QTest::newRow("no file") << QByteArray() << "G.S.T. Number :" << "G.S.T. Number :";
        QTest::newRow("TaxType only") << QByteArray("[TaxType]\r\nTaxType=IRD No :\r\n") << "IRD No :"
                                      << "G.S.T. Number :";
        // Each section affects only its own members: a TaxLabel entry leaves the member without
        // codes on the default caption.
        QTest::newRow("Label only") << QByteArray("[Country]\r\nCountry=Australia\r\n[TaxLabel]\r\nLabel=ABN :\r\n")
                                    << "G.S.T. Number :" << "ABN :";
        // An empty Label counts as no label. The no-discount members return to the default caption
        // and do not borrow the TaxType value, although it is in the same file.
        QTest::newRow("empty Label") << QByteArray("[TaxLabel]\r\nLabel=\r\n[TaxType]\r\nTaxType=IRD No :\r\n")
                                     << "IRD No :" << "G.S.T. Number :";
    }
    void gstNumberCaption()
    {
        QFETCH(QByteArray, settings);
        QFETCH(QString, noCode);
        QFETCH(QString, noDiscount);

        InvoiceFixture app;
        app.addInvoice(1, kCustomer, kInvoiceNo, standardLines());
        // Empty data means that no file is written at all, so the "no file" row tests a missing
        // file and not an empty one.
        if (!settings.isEmpty())
            app.writeDataFile(QStringLiteral("IntSettings.ini"), settings);
        for (const char *name : {"NoCode", "NoDiscount", "NSCNoDiscount"}) {
            const auto invoice = makeMember(QLatin1String(name));
            setInvoice(*invoice);
            const auto doc = invoice->render();
            QVERIFY(doc);
            // Both no-discount members share one expectation, so the table needs two caption
            // columns for three members.
            const QString caption = QLatin1String(name) == QLatin1String("NoCode") ? noCode : noDiscount;
            QVERIFY2(doc->page(1).says(caption + QStringLiteral(" 12-345-678")), name);
        }
    }

    // The no-discount members' summary: a smaller band, the comment higher, the notes block and
    // a 24-point medium-grey stamp at their own places.
    void noDiscountSummary()
    {
        InvoiceFixture app;
        app.addInvoice(1, kCustomer, kInvoiceNo, standardLines());
        app.addNote(1, QString(), QStringLiteral("Goods remain ours until paid for."));
        for (const char *name : {"NoDiscount", "NSCNoDiscount"}) {
            const auto invoice = makeMember(QLatin1String(name));
            setInvoice(*invoice);
            invoice->bPaid = true;
            invoice->bIncNotes = true;
            invoice->sComment = QStringLiteral("Thank you for your custom");
            const auto doc = invoice->render();
            QVERIFY(doc);
            const report::Page &page = doc->page(1);
            const auto summaries = printedBands(page, report::BandType::Summary);
            QCOMPARE(summaries.size(), size_t(2));
            // The totals band is the second summary because the tax band comes first. Vertical
            // positions below are taken relative to its top, horizontal ones from the page edge.
            const QRectF band = summaries[1].rect;
            QVERIFY(near(band.height(), 21.2));
            const report::PageText *stamp = textItem(page, QStringLiteral("PAID"));
            QVERIFY(stamp);
            // The extra parentheses keep the commas inside the braces from being read as further
            // arguments of the macro.
            QCOMPARE(stamp->font, (report::Font{QStringLiteral("Arial"), 24, false, false, false, QColor(160, 160, 164)}));
            QVERIFY(near(stamp->box.left(), 41.8) && near(stamp->box.top() - band.top(), 6.3));
            const report::PageText *comment = textItem(page, QStringLiteral("Thank you for your custom"));
            // Centring is judged by the drawn row of text and not by its box, which could be in
            // the right place with the text set to one side.
            QVERIFY(near(comment->box.top() - band.top(), 6.3) && near(comment->lineRects[0].center().x(), 105));
            const report::PageText *notes = textItem(page, QStringLiteral("Goods remain ours until paid for."));
            QVERIFY(near(notes->box.left(), 12.1) && near(notes->box.top() - band.top(), 14.8));
            const report::PageText *due = textItem(page, QStringLiteral("Total Amount Due : "));
            QVERIFY(due->font.bold && due->font.underline);
            for (const char *caption : {"Includes sales tax of:"})
                QVERIFY(textItem(page, QLatin1String(caption))->font.underline);
        }
    }

    // The member without codes names the page being laid out in a progress window titled as
    // its preview, gone when the pages are done; the no-discount members show none. Each
    // member offers its own save formats.
    void progressAndFormats()
    {
        InvoiceFixture app;
        QList<Line> many;
        // Forty lines are enough to spill on to a second page, which the page count below confirms
        // for all three members.
        for (int i = 1; i <= 40; ++i)
            many << Line{QStringLiteral("P%1").arg(i), QStringLiteral("Part %1").arg(i), 1, QStringLiteral("each"), 0, 11.5,
                         11.5, 10};
        app.addInvoice(1, kCustomer, kInvoiceNo, many);
        // The lists are compared in order as well as content. CSV and RTF belong to the member
        // without codes, Excel to the two without discount.
        const QList<report::ExportFormat> taxInvoiceFormats{report::ExportFormat::Pdf, report::ExportFormat::Text,
                                                            report::ExportFormat::Html, report::ExportFormat::Csv,
                                                            report::ExportFormat::Rtf};
        const QList<report::ExportFormat> noDiscountFormats{report::ExportFormat::Pdf, report::ExportFormat::Text,
                                                            report::ExportFormat::Html, report::ExportFormat::Xlsx};
        for (const char *name : {"NoCode", "NoDiscount", "NSCNoDiscount"}) {
            const bool noCode = QLatin1String(name) == QLatin1String("NoCode");
            const auto invoice = makeMember(QLatin1String(name));
            setInvoice(*invoice);
            invoice->setCaption(QStringLiteral("Preview"));
            // Created afresh for each member and before render(), so that the list starts empty
            // and windows shown for an earlier member are not counted.
            ProgressWatch watch;
            const auto doc = invoice->render();
            QVERIFY(doc);
            QCOMPARE(doc->pageCount(), 2);
            // Two pages are built but one entry is expected: the window is shown once, while page
            // 1 is being laid out, and is not shown again for page 2.
            QCOMPARE(watch.shown, noCode ? QStringList{"Preview: Generating page 1"} : QStringList{});
            // A progress window may still exist as an object after rendering; what matters is that
            // none is left visible.
            for (QWidget *w : QApplication::topLevelWidgets())
                QVERIFY(!qobject_cast<report::RenderProgress *>(w) || !w->isVisible());
            QCOMPARE(invoice->exportFormats(), noCode ? taxInvoiceFormats : noDiscountFormats);
            QCOMPARE(invoice->showsProgress(), noCode);
        }
    }

    // Every member's PDF read back with pdftotext, in reading order; the one without codes
    // saved as CSV and the no-discount members as Excel, read back as other programs read them.
    void readersSeeTheMembers()
    {
        InvoiceFixture app;
        app.addInvoice(1, kCustomer, kInvoiceNo, standardLines());
        tvtest::ScreenScript script;
        // Removed with its contents when the test ends. It serves all three members, so the file
        // names carry the member's name to keep the saves apart.
        QTemporaryDir dir;
        for (const char *name : {"NoCode", "NoDiscount", "NSCNoDiscount"}) {
            const QString memberName = QLatin1String(name);
            const auto invoice = makeMember(memberName);
            setInvoice(*invoice);
            invoice->bExclTaxTot = true;
            const QString pdf = dir.filePath(memberName + QStringLiteral(".pdf"));
            QVERIFY(invoice->exportPdf(pdf));
            const QString text = readers::pdfText(pdf);
            // The order matters, since each text is looked for in the sequence given. This is the
            // part common to all members; the branches add the unit heading, the first line and
            // the tax wording, and the amount due closes the list.
            QStringList inOrder{"Harbour Traders", "Tax Invoice.", "Invoice Number :", "1042", "Description", "Quantity"};
            if (memberName == QLatin1String("NoCode"))
                inOrder << "Units" << "Discount" << "Antifouling paint 2 litre 2.00 tin 0.00 57.50 115.00"
                        << "Total excluding tax 200.00" << "Includes Sales Tax of : 30.00";
            else
                inOrder << "Unit" << (memberName == QLatin1String("NoDiscount") ? "ANT-200 Antifouling" : "Antifouling")
                        << "Total excluding tax: 200.00" << "Includes sales tax of: 30.00";
            inOrder << "Total Amount Due : 230.00";
            // An empty result means that everything was found in order; otherwise it goes into the
            // failure message beside the member's name.
            const QString missing = missingInOrder(text, inOrder);
            QVERIFY2(missing.isEmpty(), qPrintable(memberName + QStringLiteral(": ") + missing));
            QCOMPARE(text.contains(QStringLiteral("ANT-200")), memberName == QLatin1String("NoDiscount"));

            // exportPdf() works from the invoice, whereas exportDocument() takes a finished
            // layout, so the pages are rendered here for the CSV or Excel save.
            const auto doc = invoice->render();
            QString error;
            if (memberName == QLatin1String("NoCode")) {
                const QString csv = dir.filePath(QStringLiteral("NoCode.csv"));
                QVERIFY2(report::exportDocument(*doc, report::ExportFormat::Csv, csv, &error), qPrintable(error));
                bool ok = false;
                // The whole row is compared, so the dropped code column may not leave an empty
                // cell in front of the description. The undiscounted line still gives 0.00 in its
                // discount cell.
                QCOMPARE(csvCellsOfRow(csv, QStringLiteral("Antifouling paint 2 litre"), &ok),
                         (QStringList{"Antifouling paint 2 litre", "2.00", "tin", "0.00", "57.50", "115.00"}));
                QVERIFY(ok);
            } else {
                const QString xlsx = dir.filePath(memberName + QStringLiteral(".xlsx"));
                QVERIFY2(report::exportDocument(*doc, report::ExportFormat::Xlsx, xlsx, &error), qPrintable(error));
                bool ok = false;
                const readers::Sheet sheet = readers::readXlsx(xlsx, &ok);
                QVERIFY(ok);
                // Takes the cell texts without their positions, because only their presence is
                // tested. Each caption has to fill a cell by itself, including the trailing space
                // of the last one.
                const QStringList values = sheet.values.values();
                for (const char *expected : {"Antifouling paint 2 litre", "Total excluding tax:", "Includes sales tax of:",
                                             "Total Amount Due : "})
                    QVERIFY2(values.contains(QLatin1String(expected)), expected);
                QCOMPARE(values.contains(QStringLiteral("ANT-200")), memberName == QLatin1String("NoDiscount"));
                // The amount due must be stored as a number, and in exactly one cell, so that a
                // spreadsheet can calculate with it. It reads as 230 here, without the decimals
                // printed on the page.
                QCOMPARE(numberCells(sheet, QStringLiteral("230")), 1);
            }
        }
        QVERIFY(script.texts().isEmpty());
    }
};

// The .moc include that follows is needed because the Q_OBJECT class is defined in this source
// file and not in a header; without it the class's meta-object code would be missing.
TV_TEST_CLASS(TestNarrowInvoices)
#include "tst_narrowinvoices.moc"
