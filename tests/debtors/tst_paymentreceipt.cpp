// The payment receipt of one receipt: its bands and texts on US Letter, the tax words only for a
// GST-registered company, the one receipt whose REF matches, wrapping narratives, a refund's payer
// that prints nothing, and the PDF read back with pdftotext.

#include "DebtorFixture.h"
#include "Programs.h"
#include "Readers.h"
#include "ScreenScript.h"
#include "TestMain.h"

#include "debtors/ReceiptPosting.h"
#include "documents/PayRecpt.h"
#include "platform/report/Document.h"
#include "platform/report/Preview.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using tvtest::DebtorFixture;

namespace {

// Compares the whole text, with its wrapped lines joined by one space, so trailing blanks count:
// "Tax Invoice  " is found only with both of them. The first match wins, and nullptr means that
// the page has no such text, which the tax word test uses as its answer.
const report::PageText *item(const report::Page &page, const QString &text)
{
    for (const report::PageText *t : page.texts())
        if (t->lines.join(QLatin1Char(' ')) == text)
            return t;
    return nullptr;
}

// Books a payment by SMITH on invoice 1005, dated 14 July 2024. Only REF, amount, GST and
// narrative vary, so two calls in one test give receipts that the client and invoice cannot tell
// apart.
void addReceipt(DebtorFixture &app, const QString &ref, double amount, double gst, const QString &narrative)
{
    app.addReceiptRow(QStringLiteral("SMITH"), QStringLiteral("1005"), amount,
                      {{"REF", ref}, {"GSTAMT", gst}, {"NARRATIVE", narrative}, {"PAY_DATE", QDate(2024, 7, 14)}});
}

// Client and invoice must stay the same as in addReceipt, or the document looks for a receipt that
// was never booked. Call it before render(), preview() or exportPdf().
void setReceipt(TPaymentReceipt &doc, const QString &ref)
{
    doc.iCoyCode = QStringLiteral("1");
    doc.sCliCode = QStringLiteral("SMITH");
    doc.sInvNum = QStringLiteral("1005");
    doc.sRef = ref;
}

// The last "-" sends the text to standard output, and -layout keeps a label and its value on one
// line. simplified() then cuts the column gaps to single spaces, so expected strings can be
// written plainly. A failed run gives an empty string, which fails the first contains() check of
// the caller.
QString pdfText(const QString &pdf)
{
    QProcess reader;
    reader.start(tvtest::program(QStringLiteral("pdftotext")), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!reader.waitForFinished() || reader.exitCode() != 0)
        return {};
    return QString::fromUtf8(reader.readAllStandardOutput()).simplified();
}

}  // namespace

// Qt Test runs the private slots as test functions, and a slot ending in _data feeds rows to its
// namesake. The test functions build their own DebtorFixture, so none relies on rows booked by
// another.
class TestPaymentReceipt : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void bandsOfTheReceipt()
    {
        DebtorFixture app;
        addReceipt(app, QStringLiteral("SMITH-200-1005-42"), 230.0, 30.0, QStringLiteral("Payment for  Goods 1005"));
        tvtest::ScreenScript script;
        TPaymentReceipt doc;
        setReceipt(doc, QStringLiteral("SMITH-200-1005-42"));
        const auto rendered = doc.render();
        QVERIFY(rendered);
        QCOMPARE(rendered->pageCount(), 1);
        // US Letter in millimetres: 8.5 x 25.4 = 215.9 and 11 x 25.4 = 279.4.
        QCOMPARE(rendered->pageSize, QSizeF(215.9, 279.4));
        const report::Page &page = rendered->page(1);
        // One string holds the texts that stand side by side, so "Auckland 1149 Payment was made
        // on : 14 July 2024" joins the address on the left with the date on the right. The double
        // space booked in the narrative comes out single, while the one in the heading "Payment
        // for  Amount Paid" stays.
        QCOMPARE(page.lines(),
                 (QStringList{QStringLiteral("Printed on : ") + QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat)
                                  + QStringLiteral(" Kauri Traders"),
                              "Payment Receipt", "12 Wharf Road", "Onehunga Tax Invoice  ", "Auckland G.S.T. Number : 12-345-678",
                              "Paid by : John Smith", "PO Box 12", "Newmarket",
                              "Auckland 1149 Payment was made on : 14 July 2024",
                              "Payment for  Amount Paid G.S.T.", "1005 Payment for Goods 1005 230.00 30.00", "Thank you"}));
        // Positions from the page's left edge (10 mm margin) and fonts.
        QCOMPARE(item(page, "Printed on :")->box.left(), 12.1);
        QCOMPARE(item(page, "Kauri Traders")->font, (report::Font{QStringLiteral("Arial"), 14, true}));
        QVERIFY(item(page, "Payment Receipt")->font.underline);
        QCOMPARE(item(page, "12 Wharf Road")->box.left(), 50.2);
        QCOMPARE(item(page, "Tax Invoice  ")->box.left(), 147.6);
        QVERIFY(item(page, "Tax Invoice  ")->font.bold);
        QCOMPARE(item(page, "12-345-678")->box.left(), 175.1);
        QCOMPARE(item(page, "John Smith")->box.left(), 35.4);
        QCOMPARE(item(page, "1149")->box.left(), 73.5);
        // The date and the amounts are checked by their right edge, which holds for a
        // right-aligned text whatever its length. QCOMPARE forgives only rounding noise in
        // doubles, so a shift of 0.1 mm fails.
        QCOMPARE(item(page, "14 July 2024")->box.right(), 197.6);
        QCOMPARE(item(page, "230.00")->box.right(), 143.3);
        QCOMPARE(item(page, "30.00")->box.right(), 170.1);
        QCOMPARE(item(page, "Thank you")->font, (report::Font{QStringLiteral("Arial"), 14, true}));
        QVERIFY(script.texts().isEmpty());
    }

    // A company that is not registered for GST issues no tax invoice.
    void taxWordsOnlyForARegisteredCompany_data()
    {
        QTest::addColumn<int>("enabled");
        QTest::addColumn<QString>("number");
        QTest::addColumn<bool>("taxWords");
        QTest::newRow("registered") << 1 << "12-345-678" << true;
        // The flag alone decides on the tax words: here the label prints with no number after it,
        // and in the next row a number is on file but nothing of it prints.
        QTest::newRow("registered, no number") << 1 << "" << true;
        QTest::newRow("not registered") << 0 << "12-345-678" << false;
    }
    void taxWordsOnlyForARegisteredCompany()
    {
        QFETCH(int, enabled);
        QFETCH(QString, number);
        QFETCH(bool, taxWords);
        DebtorFixture app;
        app.setCompany({{"GSTENABLED", enabled}, {"GSTNUMBER", number}});
        addReceipt(app, QStringLiteral("R"), 10.0, 0.0, QString());
        TPaymentReceipt doc;
        setReceipt(doc, QStringLiteral("R"));
        // The page is copied because the result of render() is a temporary that ends with this
        // statement; a reference into it could be left dangling.
        const report::Page page = doc.render()->page(1);
        QCOMPARE(item(page, "Tax Invoice  ") != nullptr, taxWords);
        QCOMPARE(item(page, "G.S.T. Number :") != nullptr, taxWords);
        QCOMPARE(page.says(QStringLiteral("12-345-678")), taxWords && !number.isEmpty());
    }

    void onlyTheReceiptOfItsReference()
    {
        DebtorFixture app;
        addReceipt(app, QStringLiteral("SMITH-200-1005-42"), 100.0, 13.04, QStringLiteral("First"));
        // Same client, invoice and date as the first receipt, so only REF can pick it out. The
        // negative amounts must also keep their minus signs in both columns.
        addReceipt(app, QStringLiteral("SMITH-200-1005-43"), -50.0, -6.52, QStringLiteral("Reversal"));
        TPaymentReceipt doc;
        setReceipt(doc, QStringLiteral("SMITH-200-1005-43"));
        const report::Page page = doc.render()->page(1);
        QVERIFY(page.says(QStringLiteral("1005 Reversal -50.00 -6.52")));
        QVERIFY(!page.says(QStringLiteral("First")));
    }

    void longNarrativeWraps()
    {
        DebtorFixture app;
        const QString narrative = QStringLiteral("Part payment of the fence and gate work at the back boundary, "
                                                 "as agreed on site with the owner");
        addReceipt(app, QStringLiteral("R"), 10.0, 0.0, narrative);
        TPaymentReceipt doc;
        setReceipt(doc, QStringLiteral("R"));
        const report::Page page = doc.render()->page(1);
        const report::PageText *wrapped = nullptr;
        // Joining the lines with one space must give back the full narrative, so this also proves
        // that wrapping breaks between words and loses none.
        for (const report::PageText *t : page.texts())
            if (t->lines.join(QLatin1Char(' ')) == narrative)
                wrapped = t;
        QVERIFY(wrapped);
        QVERIFY(wrapped->lines.size() > 1);
        // 70.1 mm is the widest the narrative may get; the extra 0.01 absorbs rounding.
        QVERIFY(wrapped->box.width() <= 70.1 + 0.01);
        // The band grew: the summary starts below the narrative.
        QVERIFY(item(page, "Thank you")->box.top() > wrapped->box.bottom());
    }

    void nothingToPrint()
    {
        DebtorFixture app;
        addReceipt(app, QStringLiteral("R"), 10.0, 0.0, QString());
        // A supplier's code is no customer of the company: nothing prints.
        TPaymentReceipt refund;
        setReceipt(refund, QStringLiteral("R"));
        refund.sCliCode = QStringLiteral("ACME");
        // Nothing to print is still a successful render, with zero pages. A failing query instead
        // gives a result that tests false, as failingQueryStops shows.
        QCOMPARE(refund.render()->pageCount(), 0);
        // A REF no receipt has: the customer prints, without payment line or date.
        TPaymentReceipt gone;
        setReceipt(gone, QStringLiteral("CHANGED"));
        const report::Page page = gone.render()->page(1);
        QVERIFY(page.says(QStringLiteral("Payment was made on :")));
        QVERIFY(!page.says(QStringLiteral("July")));
        QVERIFY(!page.says(QStringLiteral("10.00")));
        QVERIFY(page.says(QStringLiteral("Payment for  Amount Paid G.S.T.")));
    }

    void failingQueryStops()
    {
        DebtorFixture app;
        // Without this table the render's query fails. Exactly one error message is expected, so
        // the render has to stop there and not report again for later bands.
        QVERIFY(app.database().exec(QStringLiteral("DROP TABLE CLIWIP")));
        tvtest::ScreenScript script;
        TPaymentReceipt doc;
        setReceipt(doc, QStringLiteral("R"));
        QVERIFY(!doc.render());
        QCOMPARE(script.messages().size(), 1);
        QCOMPARE(script.messages().at(0).kind, ui::MsgKind::Error);
    }

    void previewAndPdf()
    {
        DebtorFixture app;
        addReceipt(app, QStringLiteral("SMITH-200-1005-42"), 230.0, 30.0, QStringLiteral("Payment for  Goods 1005"));
        tvtest::ScreenScript script;
        // Declared before doc, so it outlives the document that holds it as parent.
        QWidget window;
        TPaymentReceipt doc(&window);
        setReceipt(doc, QStringLiteral("SMITH-200-1005-42"));
        QCOMPARE(doc.caption(), QStringLiteral("Payments"));
        QVERIFY(doc.preview());
        report::PreviewWindow *preview = report::findPreview(QStringLiteral("Payments"));
        QVERIFY(preview);
        QVERIFY(preview->isMaximized());
        QCOMPARE(preview->document().exports, (QList<report::ExportFormat>{report::ExportFormat::Pdf, report::ExportFormat::Rtf}));
        // The first preview is still open, so a second one is refused.
        QVERIFY(!doc.preview());
        // Saved as RTF from the preview and read back.
        QTemporaryDir saved;
        const QString rtf = saved.filePath(QStringLiteral("receipt.rtf"));
        // saveAs() is given only a format, so the script must know the path beforehand.
        script.chooseFile(rtf);
        QVERIFY(preview->saveAs(report::ExportFormat::Rtf));
        bool ok = false;
        const QString rtfText = QString::fromUtf8(readers::run(QStringLiteral("unrtf"), {QStringLiteral("--text"), rtf}, &ok));
        QVERIFY(ok);
        QVERIFY(rtfText.contains(QStringLiteral("Payment Receipt")));
        QVERIFY(rtfText.contains(QStringLiteral("John Smith")));
        QVERIFY(rtfText.contains(QStringLiteral("Thank you")));
        preview->close();

        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("receipt.pdf"));
        QVERIFY(doc.exportPdf(pdf));
        const QString text = pdfText(pdf);
        for (const char *expected : {"Kauri Traders", "Payment Receipt", "Tax Invoice", "G.S.T. Number : 12-345-678",
                                     "Paid by : John Smith", "Payment was made on : 14 July 2024", "Amount Paid",
                                     "1005 Payment for Goods 1005 230.00 30.00", "Thank you"})
            QVERIFY2(text.contains(QLatin1String(expected)), expected);
        // indexOf() gives -1 for a missing text, which would pass as "earlier"; the loop above has
        // already made sure that these texts are present.
        QVERIFY(text.indexOf(QStringLiteral("Payment Receipt")) < text.indexOf(QStringLiteral("Paid by")));
        QVERIFY(text.indexOf(QStringLiteral("Paid by")) < text.indexOf(QStringLiteral("Thank you")));
    }
};

TV_TEST_CLASS(TestPaymentReceipt)
#include "tst_paymentreceipt.moc"
