// The printed job estimate read back with pdftotext: the print dialog's defaults and choices,
// the amounts of each section, the GST and the total for prices shown exclusive, inclusive and
// without GST (every line's charge being without GST, materials included), the summary, the
// quote and estimate wording with the valid-until date, the notes, the quantities, and the
// letterhead with its alignment, or none on pre-printed paper.

#include "EstimatesFixture.h"
#include "Readers.h"
#include "ScreenScript.h"
#include "TestMain.h"

#include "jobs/PrntQuaQuo.h"
#include "jobs/QuotDia.h"

#include "platform/ini/IniFile.h"
#include "platform/report/Document.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Format.h"
#include "platform/ui/Grid.h"

#include <QTemporaryDir>
#include <QTest>

using tvtest::EstimatesFixture;
using tvtest::ScreenScript;

namespace {

// What one printing gives. An empty text means the export failed or the PDF held no readable text,
// so a test that only checks for missing words must also check for one that is there.
struct Printed {
    QString text;     // pdftotext's reading
    QStringList lines;  // the rendered page's lines
};

// Builds a new document on each call, so the dialog's choices at that moment are the ones printed.
// A second call with the same directory writes the same file name again, which is why the first
// result is held in its own strings.
Printed print(TQuoteDiaForm &dialog, const QString &dir)
{
    const std::unique_ptr<TPrintQuoteForm> document = dialog.makeDocument();
    const QString pdf = dir + QStringLiteral("/estimate.pdf");
    Printed p;
    if (!document->exportPdf(pdf))
        return p;
    p.text = readers::pdfText(pdf);
    // The document is rendered again apart from the export, and its pages are numbered from 1 to
    // pageCount() inclusive.
    if (const auto doc = document->render())
        for (int n = 1; n <= doc->pageCount(); ++n)
            p.lines << doc->page(n).lines();
    return p;
}

// The company and customer must be set before the form is shown, since the tests expect the
// customer, job and estimate to be filled in as soon as this returns.
void openDialog(TQuoteDiaForm &dialog)
{
    dialog.iCoyCode = 1;
    dialog.sCliCode = QStringLiteral("SMITH");
    tvtest::showForm(dialog);
}

}  // namespace

// QTest runs each private slot as a test, and amounts_data() supplies the rows for amounts(). Each
// test builds its own fixture, so the estimates and settings of one do not reach another.
class TestEstimatePrint : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void dialogDefaults()
    {
        EstimatesFixture app;
        const QString quote = app.addEstimate(QStringLiteral("SMITH-1"), QStringLiteral("Paint the hull"));
        ScreenScript script;
        TQuoteDiaForm dialog;
        openDialog(dialog);
        QVERIFY(dialog.windowTitle().endsWith(QStringLiteral("Harbour Workshop")));
        QCOMPARE(dialog.CodeEdit->text(), QStringLiteral("SMITH"));
        QVERIFY(!dialog.CodeEdit->isEnabled());
        QCOMPARE(dialog.NameLabel->text(), app.fullName(QStringLiteral("SMITH-1")));
        QCOMPARE(dialog.QuoteEdit->text(), quote);
        QCOMPARE(dialog.QuoteDescLabel->text(), QStringLiteral("Paint the hull"));
        // Index 1 is the estimate wording and index 0 the quote wording, as the texts checked in
        // summaryWordingAndQuantities() show.
        QCOMPARE(dialog.TypeGroup->itemIndex(), 1);
        QCOMPARE(dialog.ValidToEdit->date(), QDate::currentDate().addDays(30));
        QVERIFY(dialog.SummaryCheck->isChecked());
        QVERIFY(!dialog.LetterheadCheck->isChecked());
        QVERIFY(!dialog.QuantitiesCheck->isChecked());
        // Setting the text alone must trigger the lookup; no key press or change of focus is
        // simulated.
        dialog.QuoteEdit->setText(QStringLiteral("NOPE"));
        QCOMPARE(dialog.QuoteDescLabel->text(), QStringLiteral("Quote not found."));
        dialog.JobsTable.last();  // SMITH-2 has no estimate
        QCOMPARE(dialog.QuoteDescLabel->text(), QStringLiteral("No quotes/estimates for this job."));
    }

    void amounts_data()
    {
        // The number chooses the fixture's set-up in amounts(). The same three charges, 100, 115
        // and 50 without GST, lie behind every row.
        QTest::addColumn<int>("gst");  // 0 off, 1 exclusive, 2 inclusive
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("gstCaption");
        QTest::addColumn<QString>("gstAmount");
        QTest::addColumn<QString>("total");
        // The charges add up to 265.00, GST at 15% is 39.75, and the two make 304.75.
        QTest::newRow("exclusive") << 1 << QStringList{"100.00", "115.00", "50.00"} << QStringLiteral("Plus G.S.T. of")
                                   << QStringLiteral("39.75") << QStringLiteral("304.75");
        // Each line is shown with its GST: 115 x 1.15 = 132.25 and 50 x 1.15 = 57.50. The lines
        // now add up to the total themselves, so the 39.75 is a part of 304.75 and is not added to
        // it.
        QTest::newRow("inclusive") << 2 << QStringList{"115.00", "132.25", "57.50"}
                                   << QStringLiteral("Total includes G.S.T. of") << QStringLiteral("39.75")
                                   << QStringLiteral("304.75");
        // Without GST the caption is still the inclusive one, with an amount of 0.00, and the
        // total is the bare sum of the lines.
        QTest::newRow("no GST") << 0 << QStringList{"100.00", "115.00", "50.00"} << QStringLiteral("Total includes G.S.T. of")
                                << QStringLiteral("0.00") << QStringLiteral("265.00");
    }
    void amounts()
    {
        QFETCH(int, gst);
        EstimatesFixture app;
        // A value of 2 takes neither branch: the fixture as first built already prints prices
        // inclusive. The setting is made before the estimate and the dialog exist.
        if (gst == 1)
            app.exclusive(false);
        else if (gst == 0)
            app.unregistered();
        const QString quote = app.addEstimate(QStringLiteral("SMITH-1"), QStringLiteral("Paint the hull"));
        app.addLines(quote, 100.0, 115.0, 50.0);
        ScreenScript script;
        TQuoteDiaForm dialog;
        openDialog(dialog);
        // The summary is ticked by default and would leave out the single lines that are checked
        // below.
        dialog.SummaryCheck->setChecked(false);
        QTemporaryDir dir;
        const Printed p = print(dialog, dir.path());
        QVERIFY2(!p.text.isEmpty(), "no PDF text");
        QFETCH(QStringList, lines);
        // The code, description and amount are matched as one run of text, so an amount printed
        // against the wrong line fails.
        QVERIFY2(p.text.contains(QStringLiteral("E1 Painting ") + lines.at(0)), qPrintable(p.text));
        QVERIFY2(p.text.contains(QStringLiteral("PAINT Paint tin ") + lines.at(1)), qPrintable(p.text));
        QVERIFY2(p.text.contains(QStringLiteral("HOIST Boat hoist ") + lines.at(2)), qPrintable(p.text));
        // Each section's subtotal is its line here.
        QCOMPARE(p.text.count(QStringLiteral("Subtotal ")), 2);  // the plant subtotal is the amount alone
        QFETCH(QString, gstCaption);
        QFETCH(QString, gstAmount);
        QFETCH(QString, total);
        QVERIFY2(p.text.contains(gstCaption + QLatin1Char(' ') + gstAmount), qPrintable(p.text));
        QVERIFY2(p.text.contains(QStringLiteral("Total Estimate ") + total), qPrintable(p.text));
        for (const char *heading : {"Labour", "Materials", "Plant items"})
            QVERIFY(p.text.contains(QString::fromLatin1(heading)));
    }

    void summaryWordingAndQuantities()
    {
        EstimatesFixture app;
        app.exclusive(false);
        const QString quote = app.addEstimate(QStringLiteral("SMITH-1"), QStringLiteral("Paint the hull"));
        // A materials charge of 0 adds no materials line at all, which is what makes the section
        // disappear from the print.
        app.addLines(quote, 100.0, 0.0, 50.0);
        ScreenScript script;
        TQuoteDiaForm dialog;
        openDialog(dialog);
        dialog.TypeGroup->setItemIndex(0);
        // A fixed date with a one-digit day shows that the day is printed without a leading zero.
        dialog.ValidToEdit->setDate(QDate(2027, 2, 9));
        dialog.NotesMemo->setPlainText(QStringLiteral("Prices hold for a month."));
        QTemporaryDir dir;
        Printed p = print(dialog, dir.path());
        // The summary: headings and subtotals, no lines; no materials section.
        QVERIFY(!p.text.contains(QStringLiteral("Eric")));
        QVERIFY(!p.text.contains(QStringLiteral("E1 Painting")));
        QVERIFY(p.text.contains(QStringLiteral("Labour Subtotal 100.00")) || p.text.contains(QStringLiteral("Subtotal 100.00")));
        QVERIFY(!p.text.contains(QStringLiteral("Materials")));
        QVERIFY(p.text.contains(QStringLiteral("Quote is valid until: 9 February 2027")));
        QVERIFY(p.text.contains(QStringLiteral("Quote : ") + quote));
        QVERIFY(p.text.contains(QStringLiteral("Prices hold for a month.")));
        // 100 + 50 = 150, and 15% GST brings it to 172.50. The summary hides the lines but must
        // not change the total.
        QVERIFY(p.text.contains(QStringLiteral("Total Quote 172.50")));
        QVERIFY(p.text.contains(QStringLiteral("Printed on : ") + ui::formatDate(QDate::currentDate(), QStringLiteral("d mmmm yyyy"))));
        QVERIFY(p.text.contains(QStringLiteral("Paint the hull")));
        QVERIFY(p.text.contains(QStringLiteral("PO Box 9")));

        // With quantities the plant subtotal is captioned too.
        dialog.SummaryCheck->setChecked(false);
        // The same dialog is used again, so the valid-until date set above must carry over to the
        // second print.
        dialog.QuantitiesCheck->setChecked(true);
        dialog.TypeGroup->setItemIndex(1);
        p = print(dialog, dir.path());
        // The quantity stands between the description and the amount. The 100.00 is the charge for
        // the whole line, not for one of the 2.00 units.
        QVERIFY2(p.text.contains(QStringLiteral("E1 Painting 2.00 100.00")), qPrintable(p.text));
        QVERIFY2(p.text.contains(QStringLiteral("HOIST Boat hoist 2.00 50.00")), qPrintable(p.text));
        // These two are labour and plant, as there are no materials here. In amounts() the two
        // captioned ones were labour and materials.
        QCOMPARE(p.text.count(QStringLiteral("Subtotal ")), 2);
        // The estimate wording has a space before the colon and the quote wording has none; both
        // texts are matched exactly.
        QVERIFY(p.text.contains(QStringLiteral("Estimate is valid until : 9 February 2027")));
    }

    void letterhead()
    {
        EstimatesFixture app;
        const QString quote = app.addEstimate(QStringLiteral("SMITH-1"));
        app.addLines(quote, 100.0, 0.0, 0.0);
        // The alignment is read from this file in the fixture's data directory, so it is written
        // before the dialog is made.
        ini::IniFile format(app.dataPath(QStringLiteral("InvoiceFormat.ini")));
        format.writeString(QStringLiteral("COYNAME"), QStringLiteral("POS"), QStringLiteral("Left"));
        format.writeString(QStringLiteral("ADDR"), QStringLiteral("POS"), QStringLiteral("Left"));
        ScreenScript script;
        TQuoteDiaForm dialog;
        openDialog(dialog);
        QTemporaryDir dir;
        const Printed p = print(dialog, dir.path());
        QVERIFY(p.text.contains(QStringLiteral("Harbour Workshop")));
        QVERIFY(p.text.contains(QStringLiteral("Boat repairs and paint")));
        QVERIFY(p.text.contains(QStringLiteral("1 Quay Street")));
        // Text extraction may keep or fold the double space, so either reading passes.
        QVERIFY(p.text.contains(QStringLiteral("Napier  Phone 06 835 1234")) || p.text.contains(QStringLiteral("Napier Phone 06 835 1234")));
        // Laid out on the left: the name starts its line.
        const auto doc = dialog.makeDocument()->render();
        QVERIFY(doc);
        // Extracted text says nothing of alignment, so the position is taken from the rendered
        // page.
        const auto where = doc->page(1).find(QStringLiteral("Harbour Workshop"));
        QVERIFY(where);
        QVERIFY2(where->left() < 30.0, qPrintable(QString::number(where->left())));

        dialog.LetterheadCheck->setChecked(true);
        const Printed blank = print(dialog, dir.path());
        // Only the phone number of the last address line is looked for, which keeps this check
        // clear of the spacing question above.
        for (const char *gone : {"Harbour Workshop", "Boat repairs and paint", "1 Quay Street", "06 835 1234"})
            QVERIFY2(!blank.text.contains(QString::fromLatin1(gone)), gone);
        // Without this line a failed export, whose text is empty, would pass all the checks for
        // missing words.
        QVERIFY(blank.text.contains(QStringLiteral("Total Estimate")));
    }
};

TV_TEST_CLASS(TestEstimatePrint)

#include "tst_estimateprint.moc"
