// The label windows of the customers: the printer they print on (the one their list shows, the
// default until "Select F2"), the mailing label of a customer and the six loyalty card labels,
// each read back as a person reads it: the printed PDF with pdftotext and the bar code of the
// rendered page with a scanner program (zbarimg).

#include "CustomerFixture.h"
#include "PdfPrinter.h"
#include "Programs.h"
#include "Readers.h"
#include "ScreenScript.h"
#include "TestMain.h"

#include "customers/LabelChngPrnt.h"
#include "customers/LoyaltyLabels.h"
#include "customers/MailLabelLayout.h"

#include "platform/report/Output.h"
#include "platform/report/Preview.h"

#include <QProcess>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

using labels::LabelSize;
using tvtest::CustomerFixture;
using tvtest::ScreenScript;

// QVariant can hold a LabelSize only once the type is declared here, and the "stock" column of
// loyaltyLabels needs that. The macro must stay at global scope, outside any namespace.
Q_DECLARE_METATYPE(labels::LabelSize)

namespace {

// The order matters. Tests choose by position, so index 0 must be "Office laser" and index 2 "LP
// 2824". The usual default, "QL-570", stands in the middle, so a window that merely took the first
// printer would be caught.
const QStringList kPrinters{"Office laser", "QL-570", "LP 2824"};

// Adds to the common customers what a label needs: an initial, a postal address and two loyalty
// cards. Both cards carry the same number and customer code but belong to different companies, so
// a query that forgets the company shows up as a wrong date.
class LabelFixture : public CustomerFixture {
public:
    LabelFixture()
    {
        // The initial turns the name into "John A SMITH", the text the labels are searched for.
        update(QStringLiteral("CLIENTS"), "CLIENTCOY = ?", {"SMITH-1"}, {{"INITIALS", "A"}});
        // The four parts give three printed lines, because the third address part and the zone
        // share one: "Napier 4110".
        update(QStringLiteral("CLIWIP"), "CLIENTCOY = ?", {"SMITH-1"},
               {{"POSTADDR1", "PO Box 9"}, {"POSTADDR2", "Seaview"}, {"POSTADDR3", "Napier"}, {"POSTZONE", "4110"}});
        // The card number is stored as a number, while the window receives it as the text
        // "96385074".
        insert(QStringLiteral("LQLOYALTY"), {{"COYCODE", 1}, {"CLICODE", "SMITH"}, {"CLIENTCOY", "SMITH-1"},
                                             {"LOYACTIVE", 1}, {"HOLDNAME", "GOLD"}, {"CARDNUM", 96385074.0},
                                             {"STARTDATE", QDate(2026, 1, 1)}, {"STOPDATE", QDate(2027, 12, 31)}});
        // The same number in the other company is another card.
        insert(QStringLiteral("LQLOYALTY"), {{"COYCODE", 2}, {"CLICODE", "SMITH"}, {"CLIENTCOY", "SMITH-2"},
                                             {"LOYACTIVE", 1}, {"CARDNUM", 96385074.0},
                                             {"STARTDATE", QDate(2020, 5, 5)}, {"STOPDATE", QDate(2021, 5, 5)}});
    }
};

// Expected dates pass through the program's own mask, so the comparisons hold whatever short date
// format is in force.
QString shortDate(const QDate &date) { return ui::formatDate(date, ui::shortDateMask()); }

// What zbarimg reads on a picture, one symbol a line ("EAN-8:96385074").
QStringList scan(const QString &png)
{
    // A scanner that fails to start, or prints nothing within 30 seconds, yields an empty list.
    // The caller's comparison then fails instead of the test hanging.
    QProcess p;
    // EAN-8 is switched on by name, and --quiet keeps everything but the symbols out of the output
    // that is split into lines.
    p.start(tvtest::program("zbarimg"), {"--quiet", "-Sean8.enable", png});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

// The company and the customer code are set before the window is shown, so nothing it does while
// opening sees an empty key. The caller owns the form and may change the code later, as mailLabels
// does.
void openMailLabels(TMailChangePrinterForm &form, const QString &code = QStringLiteral("SMITH"))
{
    form.iCoyCode = 1;
    form.sCliCode = code;
    tvtest::showForm(form);
}

// Without a card argument this opens the fixture's card of company 1. cardsThatCannotPrint passes
// other numbers to reach the refusals.
void openCardLabels(TLoyaltyLabelsForm &form, const QString &card = QStringLiteral("96385074"))
{
    form.iCoyCode = 1;
    form.sCliCode = QStringLiteral("SMITH");
    form.sCliName = QStringLiteral("John A SMITH");
    form.sCardCode = card;
    tvtest::showForm(form);
}

// Collects the texts of all pages in page order. They are trimmed, so padded lines compare by
// their words alone. A document without pages gives an empty list, which the tests read as an
// empty label.
QStringList bandTexts(const report::Document &doc)
{
    QStringList out;
    for (const report::Page &page : doc.pages)
        for (const report::PageText *t : page.texts())
            out << t->text().trimmed();
    return out;
}

}  // namespace

// Each test that opens a window first builds its own fixture and screen script, so no printer
// choice or message passes from one test to the next. Forms are declared after these helpers and
// therefore destroyed before them.
class TestCustomerLabels : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Follows one printer choice through its life: default at opening, changed only by an explicit
    // selection, and back to the default on leaving. The mailing label window goes first, then the
    // card window.
    void printerChoice()
    {
        LabelFixture app;
        ScreenScript script;
        script.setPrinters(kPrinters, QStringLiteral("QL-570"));
        // The directory is declared before the printer that writes into it, so it is removed only
        // after the printer is gone.
        const QTemporaryDir out;
        tvtest::PdfPrinter printer(out.filePath("label.pdf"));
        TMailChangePrinterForm form;
        openMailLabels(form);
        QCOMPARE(form.windowTitle(), QStringLiteral("Select printer to print mailing label(s)"));
        QCOMPARE(form.ComboBox1->count(), 3);
        // The list shows the printer the labels go to: the default one.
        QCOMPARE(form.ComboBox1->currentText(), QStringLiteral("QL-570"));
        QCOMPARE(form.Label1->text(), QStringLiteral("Current default printer is : QL-570"));
        QCOMPARE(form.RadioGroup1->itemIndex(), 0);
        form.PrintBtn->click();
        QCOMPARE(printer.printersNamed(), QStringList{"QL-570"});

        // Moves the list to "LP 2824" without selecting it, so the list and the printer in use now
        // differ.
        form.ComboBox1->setCurrentIndex(2);
        form.PrintBtn->click();  // choosing in the list is not selecting
        QTest::keyClick(&form, Qt::Key_F2);
        QCOMPARE(form.Label1->text(), QStringLiteral("Current printer is:  LP 2824"));
        QTest::keyClick(&form, Qt::Key_F7);
        // One entry for each print: the first, the one after merely moving the list, and the one
        // after F2. The second "QL-570" proves that the list alone changes nothing.
        QCOMPARE(printer.printersNamed(), (QStringList{"QL-570", "QL-570", "LP 2824"}));
        QCOMPARE(form.printerChoice().index(), 2);
        // Leaving returns to the default printer.
        form.ExitBtn->click();
        // Leaving only hides the window. The object lives on in this test, so its choice can still
        // be read.
        QVERIFY(form.isHidden());
        QCOMPARE(form.printerChoice().printer(), QStringLiteral("QL-570"));
        QVERIFY(script.texts().isEmpty());

        // The loyalty labels choose their printer in the same way.
        TLoyaltyLabelsForm cards;
        openCardLabels(cards);
        QCOMPARE(cards.ComboBox1->currentText(), QStringLiteral("QL-570"));
        cards.ComboBox1->setCurrentIndex(0);
        cards.SelectBtn->click();
        QCOMPARE(cards.Label1->text(), QStringLiteral("Current printer is:  Office laser"));
        cards.PrintBtn->click();
        // The same PdfPrinter has already recorded the three mailing labels, so only the last name
        // belongs to the card.
        QCOMPARE(printer.printersNamed().last(), QStringLiteral("Office laser"));
        cards.BackBtn->click();
        QCOMPARE(cards.printerChoice().printer(), QStringLiteral("QL-570"));
    }

    // The caption and the printer used are checked apart: the caption says there is no default,
    // yet the choice still names a real printer.
    void noDefaultPrinter()
    {
        LabelFixture app;
        ScreenScript script;
        // Leaving out the second argument leaves the script without a default printer.
        script.setPrinters(kPrinters);
        TLoyaltyLabelsForm form;
        openCardLabels(form);
        QCOMPARE(form.Label1->text(), QStringLiteral("No default printer set."));
        // Without a default, labels go to the first printer, which the list shows.
        QCOMPARE(form.ComboBox1->currentIndex(), 0);
        QCOMPARE(form.printerChoice().printer(), QStringLiteral("Office laser"));
    }

    void mailLabelLines()
    {
        // Seven parts become four lines: first name, initials and last name are joined, and so are
        // the last address part and the zone. The name is indented by eight blanks, the other
        // lines by seven, and mailLabels expects the same blanks in the preview.
        QCOMPARE(customers::mailLabelLines("John", "A", "SMITH", "PO Box 9", "Seaview", "Napier", "4110"),
                 (QStringList{"        John A SMITH", "       PO Box 9", "       Seaview", "       Napier 4110"}));
    }

    void mailLabels_data()
    {
        // Column names and types must match the QFETCH lines of mailLabels. "type" is the index in
        // the window's radio group; the other columns are what the preview must then show.
        QTest::addColumn<int>("type");
        QTest::addColumn<QSizeF>("page");
        QTest::addColumn<double>("fontSize");
        QTest::addColumn<double>("nameLeft");
        QTest::addColumn<bool>("maximised");
        // The page is taller than wide (29.1 by 90.0), which is why the lines are expected turned,
        // running along the long side.
        QTest::newRow("Brother QL 90 x 29") << 0 << QSizeF(29.1, 90.0) << 10.0 << 25.4 << false;
        QTest::newRow("Dymo 400 89 x 36") << 1 << QSizeF(37.8, 90.0) << 12.0 << 28.6 << true;
    }

    // Takes one label type through preview, the refusals while the preview is open, printing, and
    // a customer without an address. The order matters, since printing works only after the
    // preview has been closed.
    void mailLabels()
    {
        QFETCH(int, type);
        QFETCH(QSizeF, page);
        QFETCH(double, fontSize);
        QFETCH(double, nameLeft);
        QFETCH(bool, maximised);
        LabelFixture app;
        ScreenScript script;
        script.setPrinters(kPrinters, QStringLiteral("QL-570"));
        const QTemporaryDir out;
        const QString pdf = out.filePath("label.pdf");
        tvtest::PdfPrinter printer(pdf);
        TMailChangePrinterForm form;
        openMailLabels(form);
        form.RadioGroup1->setItemIndex(type);

        // The preview: one label, its lines turned, the name nearest the long edge.
        QTest::keyClick(&form, Qt::Key_F8);
        report::PreviewWindow *preview = report::findPreview(QStringLiteral("Label"));
        QVERIFY(preview);
        QCOMPARE(preview->isMaximized(), maximised);
        // A reference into the preview's own document, so neither it nor the texts taken from it
        // may be used after the preview closes.
        const report::Document &doc = preview->document();
        QCOMPARE(doc.pageCount(), 1);
        QCOMPARE(doc.pageSize, page);
        // Pages are counted from 1 here, so page(1) is the only page.
        const std::vector<const report::PageText *> texts = doc.page(1).texts();
        QCOMPARE(int(texts.size()), 4);
        QCOMPARE(texts.at(0)->text(), QStringLiteral("        John A SMITH"));
        QCOMPARE(texts.at(3)->text(), QStringLiteral("       Napier 4110"));
        for (const report::PageText *t : texts) {
            QCOMPARE(t->rotation, 270);
            QCOMPARE(t->font.size, fontSize);
        }
        // The second type is shifted by a further 1.0. Its name must start at 28.6 + 1.0 = 29.6,
        // the first type's at 25.4 + 0 = 25.4, each within 0.05.
        const double margin = type == 1 ? 1.0 : 0.0;
        QVERIFY2(qAbs(texts.at(0)->box.left() - nameLeft - margin) < 0.05, qPrintable(QString::number(texts.at(0)->box.left())));
        // With turned text the lines follow each other across the page from right to left, so each
        // later line has a smaller left edge.
        QVERIFY(texts.at(0)->box.left() > texts.at(1)->box.left());
        QVERIFY(texts.at(1)->box.left() > texts.at(3)->box.left());
        // While it is open neither a second label nor leaving.
        form.PrintBtn->click();
        form.PreviewBtn->click();
        form.ExitBtn->click();
        QVERIFY(form.isVisible());
        // Print and preview are refused with the same text, leaving with another. The list must
        // match exactly, so an extra message would fail as well.
        QCOMPARE(script.texts(), (QStringList{TMailChangePrinterForm::alreadyActiveText(),
                                              TMailChangePrinterForm::alreadyActiveText(),
                                              TMailChangePrinterForm::stillActiveText()}));
        QCOMPARE(script.messages().first().beeps, 2);
        preview->close();
        // Pending events run first, so whatever the closing has queued is done before F7 asks for
        // a print.
        QCoreApplication::processEvents();

        // Printed, and read back from the PDF.
        QTest::keyClick(&form, Qt::Key_F7);
        const QString text = readers::pdfText(pdf);
        for (const char *line : {"John A SMITH", "PO Box 9", "Seaview", "Napier 4110"})
            QVERIFY2(text.contains(line), qPrintable(text));
        // Mary is the SMITH of company 2. Her name on the label would mean that the customer was
        // looked up by code alone.
        QVERIFY(!text.contains("Mary"));

        // A customer without an address row prints nothing.
        form.sCliCode = QStringLiteral("NOADDR");
        form.PreviewBtn->click();
        preview = report::findPreview(QStringLiteral("Label"));
        QVERIFY(preview);
        // Both outcomes count as nothing: no page at all, or a page without text.
        QCOMPARE(preview->document().pageCount() == 0 || bandTexts(preview->document()).isEmpty(), true);
        preview->close();
    }

    void loyaltyLabels_data()
    {
        // "family" and "size" are the radio positions to choose; the remaining columns are the
        // results. "turned" stands for text at 270 degrees, "named" for a label that also carries
        // the customer's name.
        QTest::addColumn<int>("family");
        QTest::addColumn<int>("size");
        QTest::addColumn<LabelSize>("stock");
        QTest::addColumn<QSizeF>("page");
        QTest::addColumn<bool>("turned");
        QTest::addColumn<bool>("named");
        QTest::newRow("Brother 29 x 30.5") << 0 << 0 << LabelSize::BrotherQL29x30 << QSizeF(29.1, 30.43) << true << false;
        QTest::newRow("Brother 62 x 30.5") << 0 << 1 << LabelSize::BrotherQL62x30 << QSizeF(62.0, 29.0) << false << true;
        QTest::newRow("Zebra 40 x 28") << 1 << 0 << LabelSize::ZebraLP40x28 << QSizeF(40.0, 28.0) << false << false;
        QTest::newRow("Zebra 61 x 36") << 1 << 1 << LabelSize::ZebraLP61x36 << QSizeF(61.0, 36.0) << false << false;
        QTest::newRow("Dymo 32 x 57") << 2 << 0 << LabelSize::Dymo11354 << QSizeF(59.0, 36.78) << false << false;
        QTest::newRow("Dymo 36 x 89") << 2 << 1 << LabelSize::Dymo99012 << QSizeF(38.1, 90.75) << true << true;
    }

    // For each label stock, checks the choice, the preview, the scanned bar code and the print.
    // The expected name is tested both ways, so a label that should not show it fails when it
    // does.
    void loyaltyLabels()
    {
        QFETCH(int, family);
        QFETCH(int, size);
        QFETCH(LabelSize, stock);
        QFETCH(QSizeF, page);
        QFETCH(bool, turned);
        QFETCH(bool, named);
        LabelFixture app;
        ScreenScript script;
        script.setPrinters(kPrinters, QStringLiteral("QL-570"));
        const QTemporaryDir out;
        const QString pdf = out.filePath("card.pdf");
        tvtest::PdfPrinter printer(pdf);
        TLoyaltyLabelsForm form;
        openCardLabels(form);
        form.PrinterGroup->setItemIndex(family);
        // Each family has its own size group: 0 is Brother, 1 Zebra, anything else Dymo. The check
        // below proves that choosing the family also brought its group into view.
        ui::RadioGroup *sizes = family == 0 ? form.BrotherGroup : family == 1 ? form.ZebraGroup : form.DymoGroup;
        QVERIFY(!sizes->isHidden());
        // A click acts as the user does, and it also stores the size, as rememberedSize shows.
        sizes->button(size)->click();
        QCOMPARE(form.chosenSize(), stock);

        // The preview, in print's likeness.
        QTest::keyClick(&form, Qt::Key_F8);
        report::PreviewWindow *preview = report::findPreview(customers::LoyaltyLabelLayout::previewTitle());
        QVERIFY(preview);
        // Kept as a separate document, unlike in mailLabels, because it is exported to a picture
        // after the preview has closed.
        const report::Document doc = preview->document();
        QCOMPARE(doc.pageCount(), 1);
        QCOMPARE(doc.pageSize, page);
        const QStringList texts = bandTexts(doc);
        QVERIFY2(texts.contains(shortDate(QDate(2026, 1, 1))), qPrintable(texts.join(" | ")));
        // The caption differs between the layouts by one blank before the colon, so either form
        // passes.
        QVERIFY(texts.contains("Valid from :") || texts.contains("Valid from:"));
        QVERIFY2(texts.contains(shortDate(QDate(2027, 12, 31))), qPrintable(texts.join(" | ")));
        // The digits under the bars in their two halves.
        QVERIFY2(texts.contains("9638") && texts.contains("5074"), qPrintable(texts.join(" | ")));
        QCOMPARE(texts.contains("John A SMITH"), named);
        // The digits under the bars are left out; the expected rotation applies to the other texts
        // only.
        for (const report::PageText *t : doc.page(1).texts())
            if (!t->barcodeDigits)
                QCOMPARE(t->rotation, turned ? 270 : 0);
        // A second preview and leaving wait until it is closed.
        form.PreviewBtn->click();
        form.BackBtn->click();
        QCOMPARE(script.texts(),
                 (QStringList{TLoyaltyLabelsForm::alreadyActiveText(), TLoyaltyLabelsForm::stillActiveText()}));
        preview->close();
        QCoreApplication::processEvents();

        // The bar code as a scanner reads it off the page.
        if (!tvtest::program("zbarimg").isEmpty()) {
            const QString png = out.filePath("card.png");
            // One page must give one picture, under exactly the name asked for, since that is the
            // name the scanner opens.
            QCOMPARE(report::exportPng(doc, png, 600), QStringList{png});
            // The list must hold this one symbol. The prefix also proves the kind of code, not
            // just its digits.
            QCOMPARE(scan(png), QStringList{"EAN-8:96385074"});
        }

        // Printed on the printer the window names, and read back.
        QTest::keyClick(&form, Qt::Key_F7);
        // One name only: the preview before it did not count as a print.
        QCOMPARE(printer.printersNamed(), QStringList{"QL-570"});
        const QString text = readers::pdfText(pdf);
        QVERIFY2(text.contains(shortDate(QDate(2027, 12, 31))), qPrintable(text));
        QCOMPARE(text.contains("John A SMITH"), named);
        // This is the end date of company 2's card with the same number, so finding it would mean
        // the wrong company's card was printed.
        QVERIFY(!text.contains(shortDate(QDate(2021, 5, 5))));
    }

    // One remembered size serves all families, but a family just switched to starts on its own
    // first size until a print has been made.
    void rememberedSize()
    {
        LabelFixture app;
        ScreenScript script;
        script.setPrinters(kPrinters, QStringLiteral("QL-570"));
        const QTemporaryDir out;
        // The test never reads this file; it only gives the print below somewhere to go.
        tvtest::PdfPrinter printer(out.filePath("card.pdf"));
        TLoyaltyLabelsForm form;
        openCardLabels(form);
        QVERIFY(!form.BrotherGroup->isHidden());
        QVERIFY(form.ZebraGroup->isHidden() && form.DymoGroup->isHidden());
        form.BrotherGroup->button(1)->click();
        QCOMPARE(form.rememberedSize(), 1);
        // Zebra prints the size its own group shows (the first), then shows the remembered one.
        form.PrinterGroup->setItemIndex(1);
        QVERIFY(form.BrotherGroup->isHidden() && !form.ZebraGroup->isHidden());
        QCOMPARE(form.chosenSize(), LabelSize::ZebraLP40x28);
        // This print still uses 40 x 28. Only afterwards does the group move to position 1,
        // remembered from Brother, so a second print would use 61 x 36.
        form.PrintBtn->click();
        QCOMPARE(form.ZebraGroup->itemIndex(), 1);
        QCOMPARE(form.chosenSize(), LabelSize::ZebraLP61x36);
    }

    void cardsThatCannotPrint()
    {
        LabelFixture app;
        ScreenScript script;
        script.setPrinters(kPrinters, QStringLiteral("QL-570"));
        const QTemporaryDir out;
        const QString pdf = out.filePath("card.pdf");
        tvtest::PdfPrinter printer(pdf);
        {
            // Not a valid EAN-8: said so, nothing printed.
            TLoyaltyLabelsForm form;
            // With weights 3 and 1 in turn, the digits 9638507 add up to 86, so the check digit
            // must be 4 to reach 90. Ending in 5 makes the number invalid.
            openCardLabels(form, QStringLiteral("96385075"));
            form.PrintBtn->click();
            QCOMPARE(script.texts(), QStringList{TLoyaltyLabelsForm::notEan8Text("96385075")});
            QVERIFY(printer.printersNamed().isEmpty());
        }
        // Forgets the refusal above, so the last check of this test covers the second card alone.
        script.clear();
        // A valid number no saved card of the company has: an empty label.
        TLoyaltyLabelsForm form;
        // Here the weighted sum is 60, so the check digit 0 is right. The number passes the check
        // and fails only because no card has it.
        openCardLabels(form, QStringLiteral("12345670"));
        form.PreviewBtn->click();
        report::PreviewWindow *preview = report::findPreview(customers::LoyaltyLabelLayout::previewTitle());
        QVERIFY(preview);
        QVERIFY(bandTexts(preview->document()).isEmpty());
        preview->close();
        QVERIFY(script.texts().isEmpty());
    }
};

TV_TEST_CLASS(TestCustomerLabels)

#include "tst_labels.moc"
