// The quick-quote window and its dialogs driven as a user drives them: opening on a customer,
// finding another as the code is typed, adding a quote with the number the invoice counter gives
// (and keeping it used when the add is cancelled), the refusals for a closed customer, lines
// priced in the line editor with the quote total kept, the comment, deleting once asked, the
// quote search, the printed quote read back, the e-mail and the clone.

#include "QuotesFixture.h"
#include "Readers.h"
#include "ScreenScript.h"
#include "SmtpTestServer.h"
#include "RefusedWrites.h"
#include "TestMain.h"

#include "data/Outcome.h"
#include "email/EmailOrder.h"
#include "email/EmailSending.h"
#include "invoicing/LQPKBarCode.h"
#include "jobs/CloneQuote.h"
#include "jobs/LQCIQuoteLst.h"
#include "jobs/LQClQuote.h"
#include "jobs/LQQuoteDet.h"
#include "jobs/LQQuoteTxt.h"
#include "jobs/PrintQuickQuote.h"

#include "platform/db/DataFiles.h"
#include "platform/ini/IniFile.h"
#include "platform/ini/Paths.h"
#include "platform/report/Document.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Navigator.h"

#include <QBuffer>
#include <QDialog>
#include <QDir>
#include <QImage>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using tvtest::QuotesFixture;
using tvtest::ScreenScript;

namespace {

// Sets the three opener fields before the window is shown, so the window's own start-up code sees
// them. With quoteNo left empty no particular quote is asked for, and the tests that add QUO-30
// first still find it displayed as the customer's first quote.
void open(TQuickQuoteForm &form, const QString &cliCode = QStringLiteral("SMITH"), const QString &quoteNo = {})
{
    form.iCoyCode = 1;
    form.sClientCode = cliCode;
    form.sInvNum = quoteNo;
    tvtest::showForm(form);
}

// Replaces the field's text as a user would: the selection is overwritten by the first key. The
// keys arrive one at a time, so handlers on text changes also run for each prefix; "14.99" passes
// through "1" and "14" first. An empty text sends no keys and therefore leaves the old content in
// place.
void type(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

// Reads the last number given out for company 1, the company that open() sets. The tests use it to
// tell whether an action has used up a number.
int lastInv(QuotesFixture &app) { return app.value("LQCNTRL", "LASTINV", "COYCODE = 1").toInt(); }

// Flattens the document into one list of text lines, in page order, so a check need not know on
// which page a text lands. A render that yields no document gives an empty list, which makes the
// hasLine() checks for expected texts fail instead of crashing.
QStringList pageLines(TPrintQuickQuoteForm &document)
{
    const auto doc = document.render();
    if (!doc)
        return {};
    QStringList lines;
    // Pages are numbered from 1, so the last one is pageCount() itself.
    for (int p = 1; p <= doc->pageCount(); ++p)
        lines << doc->page(p).lines();
    return lines;
}

// Case-sensitive match on part of a line, so a check can name a caption without the figures beside
// it. Neighbouring columns can be checked together too, as in "57.50 115.00", since a row's cells
// come back as one line.
bool hasLine(const QStringList &lines, const QString &text)
{
    for (const QString &line : lines)
        if (line.contains(text))
            return true;
    return false;
}

}  // namespace

// Each window test builds its fixture first, then the script that answers messages and dialogs,
// then the form. Locals are destroyed in reverse, so the form goes while the database and the
// script still exist. Dialog handlers are given to the script before the key or click that opens
// the dialog, because that call does not return until the dialog is done. A failed check inside a
// handler leaves only the handler, not the test slot around it.
class TestQuickQuoteWindow : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Opens on a named quote and reads every part of the header back, then moves to a closed
    // customer and out again by the two search fields. Nothing is added here, so the counter must
    // end where it began.
    void opening()
    {
        QuotesFixture app;
        app.addQuote(QStringLiteral("QUO-30"), QStringLiteral("SMITH"), 115.0);
        app.addLine(QStringLiteral("QUO-30"), 1, 115.0, 15.0);
        ScreenScript script;
        TQuickQuoteForm form;
        open(form, QStringLiteral("SMITH"), QStringLiteral("QUO-30"));
        QCOMPARE(form.windowTitle(), QStringLiteral("Quotes/estimates maintenance for : HW Harbour Workshop"));
        QCOMPARE(form.placementSection(), QStringLiteral("QuickQuoteForm"));
        QCOMPARE(form.statusBar()->text(0), QStringLiteral("Browsing quotes."));
        QCOMPARE(form.ClientLabel->text(), QStringLiteral("SMITH ") + app.fullName("SMITH-1"));
        QCOMPARE(form.AddressMemo->toPlainText(), QStringLiteral("PO Box 9\nSeaview\nNapier\n"));
        QCOMPARE(form.QuoteNoEdit->text(), QStringLiteral("QUO-30"));
        QCOMPARE(form.DescEdit->text(), QStringLiteral("Repaint the hull"));
        QCOMPARE(form.OrderNoEdit->text(), QStringLiteral("PO-7"));
        QCOMPARE(form.TotalLabel->text(), QStringLiteral("115.00"));
        QCOMPARE(form.TaxLabel->text(), QStringLiteral("15.00"));
        // The net figure is derived: 115.00 total less 15.00 tax leaves 100.00.
        QCOMPARE(form.ExclLabel->text(), QStringLiteral("100.00"));
        QVERIFY(form.LinesGrid->isVisibleTo(&form));
        QCOMPARE(form.LinesTable.recordCount(), 1);
        // While browsing, the fields are locked and there is nothing to save or cancel; the add
        // and edit keys reverse this.
        QVERIFY(!form.SaveBtn->isEnabled() && !form.CancelBtn->isEnabled() && !form.DescEdit->isEnabled());
        QVERIFY(form.bPriceBreaks);

        // A closed customer, without quotes: the placeholders, no lines, no details.
        type(form.CodeSrchEdit, QStringLiteral("BRO"));
        // Three letters of the code are enough to move the window to the customer.
        QCOMPARE(form.sCliCode, QStringLiteral("BROWN"));
        QVERIFY(form.ClientLabel->text().endsWith(QStringLiteral(" is closed.")));
        QCOMPARE(form.TotalLabel->text(), QStringLiteral("0000.00"));
        QCOMPARE(form.ExclLabel->text(), QStringLiteral("0000.00"));
        QCOMPARE(form.TaxLabel->text(), QStringLiteral("00.00"));
        QVERIFY(!form.LinesGrid->isVisibleTo(&form));
        QVERIFY(!form.DetailsGroup->isEnabled());
        // The two keys are each refused with their own message, while the click on Clone adds
        // neither a text nor a beep. The exact list and the count of 2 below would catch a third
        // message.
        QTest::keyClick(&form, Qt::Key_F2);
        QTest::keyClick(&form, Qt::Key_F10);
        form.CloneBtn->click();
        QCOMPARE(script.texts(), (QStringList{TQuickQuoteForm::closedNoQuoteText(), TQuickQuoteForm::closedNoLineText()}));
        QCOMPARE(script.beeps(), 2);
        // Found by last name as the user types.
        type(form.NameSrchEdit, QStringLiteral("smi"));
        // The search ignores case: "smi" finds SMITH.
        QCOMPARE(form.sCliCode, QStringLiteral("SMITH"));
        // The refused F2 on the closed customer took no number, so the counter still stands at 41.
        QCOMPARE(lastInv(app), 41);
    }

    // A code that matches nothing must not leave the window without a customer. It says so and
    // falls back to the first one, so sCliCode differs from the sClientCode that was passed in.
    void anOpenerCodeOfNoCustomer()
    {
        QuotesFixture app;
        ScreenScript script;
        TQuickQuoteForm form;
        open(form, QStringLiteral("NOBODY"));
        QCOMPARE(form.NotFoundLabel->text(), QStringLiteral("Not found."));
        QCOMPARE(form.sCliCode, QStringLiteral("BROWN"));  // the company's first customer
        QCOMPARE(form.ClientLabel->text().left(6), QStringLiteral("BROWN "));
    }

    // Follows the counter through three adds. It goes from 41 to 42 for an add that is cancelled,
    // to 43 for one refused as a duplicate, and to 44 for the one that is saved. A number is taken
    // when the add begins, not when it is saved, so gaps are expected and a number is not handed
    // out twice.
    void addingTakesTheNumber()
    {
        QuotesFixture app;
        ScreenScript script;
        TQuickQuoteForm form;
        open(form);
        // Add, then cancel: the number stays used.
        QTest::keyClick(&form, Qt::Key_F2);
        QVERIFY(form.bAdding);
        QCOMPARE(form.QuoteNoEdit->text(), QStringLiteral("QUO-42"));
        // The counter is already written at this point, before any save, which is why the cancel
        // below cannot give the number back.
        QCOMPARE(lastInv(app), 42);
        QCOMPARE(form.statusBar()->text(0), QStringLiteral("Adding quote."));
        QCOMPARE(form.ValidToEdit->date(), QDate::currentDate().addDays(30));
        QCOMPARE(form.TaxLabel->text(), QStringLiteral("00.00"));
        // Nothing may move the window to another customer or quote meanwhile, nor close it.
        QVERIFY(!form.CustomerGroup->isEnabled());
        QVERIFY(!form.QuoteNavigator->isEnabled());
        QVERIFY(!form.AddBtn->isEnabled() && form.SaveBtn->isEnabled());
        // close() only asks; the window refuses while an add is pending, so it must still be
        // visible and must have given its reason.
        form.close();
        QVERIFY(form.isVisible());
        QCOMPARE(script.lastText(), TQuickQuoteForm::cannotExitText());
        QTest::keyClick(&form, Qt::Key_F5);
        QVERIFY(form.bBrowsing);
        // The cancelled add leaves no header row behind, even though its number is gone.
        QCOMPARE(app.count(QStringLiteral("LQQUOTES")), 0);

        // Add and save; another quote of the number (written elsewhere) is a duplicate.
        QTest::keyClick(&form, Qt::Key_F2);
        QCOMPARE(form.QuoteNoEdit->text(), QStringLiteral("QUO-43"));
        // Written straight to the table after the form has taken 43, so the clash can only be
        // noticed when the form saves.
        app.addQuote(QStringLiteral("QUO-43"), QStringLiteral("BROWN"));
        type(form.OrderNoEdit, QStringLiteral("PO-99"));
        type(form.DescEdit, QStringLiteral("Antifoul"));
        QTest::keyClick(&form, Qt::Key_F4);
        QCOMPARE(script.lastText(), jobs::duplicateQuoteText());
        // The refused save keeps the window in the adding state, so the user can still cancel; the
        // F5 below relies on that.
        QVERIFY(form.bAdding);
        QTest::keyClick(&form, Qt::Key_F5);
        // A fresh add takes 44, a number no other quote holds, and so the same save now goes
        // through.
        QTest::keyClick(&form, Qt::Key_F2);
        type(form.DescEdit, QStringLiteral("Antifoul"));
        QTest::keyClick(&form, Qt::Key_F4);
        QVERIFY(form.bBrowsing);
        QCOMPARE(form.QuoteNoEdit->text(), QStringLiteral("QUO-44"));
        // Counted for SMITH alone, because the QUO-43 written above belongs to BROWN and is still
        // in the table.
        QCOMPARE(app.count(QStringLiteral("LQQUOTES"), "CLICODE = 'SMITH'"), 1);
        QCOMPARE(app.value("LQQUOTES", "QUDESC", "QUOTENO = 'QUO-44'").toString(), QStringLiteral("Antifoul"));
        QVERIFY(form.LinesGrid->isVisibleTo(&form));
        // Edit changes the header and keeps its number.
        QTest::keyClick(&form, Qt::Key_F3);
        QCOMPARE(form.statusBar()->text(0), QStringLiteral("Editing quote."));
        type(form.DescEdit, QStringLiteral("Antifoul and polish"));
        QTest::keyClick(&form, Qt::Key_F4);
        QCOMPARE(app.value("LQQUOTES", "QUDESC", "QUOTENO = 'QUO-44'").toString(), QStringLiteral("Antifoul and polish"));
        // Editing does not touch the counter: it stays at the 44 the add took.
        QCOMPARE(lastInv(app), 44);
    }

    // Makes the database refuse writes to one table at a time and checks that the window reports
    // the reason and stays in a usable state. The second half checks the refusals while a preview
    // is open.
    void failuresAreReported()
    {
        QuotesFixture app;
        ScreenScript script;
        TQuickQuoteForm form;
        open(form);
        // The counter cannot be taken: the engine's reason, and the window stays browsing.
        app.failWritesTo(QStringLiteral("LQCNTRL"), QStringLiteral("UPDATE"));
        QTest::keyClick(&form, Qt::Key_F2);
        QVERIFY(form.bBrowsing);
        // The message is the general "not saved" text, a line break, then the engine's own reason.
        // Only the fixed part is compared, as the reason is the engine's wording.
        QVERIFY2(script.lastText().startsWith(data::notSavedMessage() + QLatin1Char('\n')), qPrintable(script.lastText()));
        QCOMPARE(form.QuoteNoEdit->text(), QString());
        // Writes must be allowed again here, or the next F2 could not take its number and would
        // never reach the header save that is tested next.
        QVERIFY(tvtest::allowWrites(app.database(), QStringLiteral("LQCNTRL")));
        // A header that cannot be posted says why and stays in the adding state.
        app.failWritesTo(QStringLiteral("LQQUOTES"));
        QTest::keyClick(&form, Qt::Key_F2);
        QTest::keyClick(&form, Qt::Key_F4);
        QVERIFY(form.bAdding);
        QVERIFY2(script.lastText().startsWith(data::notSavedMessage() + QLatin1Char('\n')), qPrintable(script.lastText()));
        QTest::keyClick(&form, Qt::Key_F5);
        // One number used, not two: the first F2 failed before the counter moved, and the second
        // took 42 before its header was refused.
        QCOMPARE(lastInv(app), 42);
        // Also needed by addQuote() further down, which writes to the same table.
        QVERIFY(tvtest::allowWrites(app.database(), QStringLiteral("LQQUOTES")));

        // While a preview titled "Quote" is open the documents and Exit wait for it.
        QDialog preview;
        // The title is what marks this plain dialog as the preview; nothing else ties it to the
        // form.
        preview.setWindowTitle(QStringLiteral("Quote"));
        preview.show();
        app.addQuote(QStringLiteral("QUO-30"));
        // The quote was inserted behind the window's back, so the customer is displayed again to
        // bring it in. Preview and E-mail then have a quote to work on, and the refusals can only
        // come from the open preview.
        form.DisplayClient();
        // Drops the messages of the failures above, so the list compared below holds just the
        // three refusals in click order.
        script.clear();
        form.PreviewBtn->click();
        form.EmailBtn->click();
        form.ExitBtn->click();
        QCOMPARE(script.texts(), (QStringList{TQuickQuoteForm::previewActiveText(), TQuickQuoteForm::previewActiveCloseText(),
                                              TQuickQuoteForm::previewStillActiveText()}));
        QCOMPARE(script.beeps(), 6);
        QVERIFY(form.isVisible());
    }

    // Takes one quote through a stock line, a re-edit, a free line and a deletion, and checks
    // after each that the quote's stored amount equals the sum of its lines: 41.40, 41.40, 87.40
    // and 41.40 again.
    void linesInTheEditor()
    {
        QuotesFixture app;
        const qint64 quote = app.addQuote(QStringLiteral("QUO-30"));
        ScreenScript script;
        TQuickQuoteForm form;
        open(form);
        // A stock line: the item's description, prices and unit, one unit at first.
        script.onDialog<TLQQuoteDetailsForm>([](TLQQuoteDetailsForm &editor) {
            QCOMPARE(editor.windowTitle(), QStringLiteral("Quote details maintenance for : HW Harbour Workshop"));
            QCOMPARE(editor.DetailsGroup->title(), QStringLiteral(" Adding "));
            // One letter short of a real code: the notice shows, and the next entry must clear it
            // again once the code names an item.
            type(editor.StockCodeEdit, QStringLiteral("PAIN"));
            QCOMPARE(editor.NoticeLabel->text(), QStringLiteral("Non-stock item!"));
            type(editor.StockCodeEdit, QStringLiteral("PAINT"));
            QCOMPARE(editor.NoticeLabel->text(), QString());
            QCOMPARE(editor.DescEdit->text(), QStringLiteral("Paint tin"));
            QCOMPARE(editor.RetailLabel->text(), QStringLiteral("23.00"));
            QCOMPARE(editor.MeasureEdit->text(), QStringLiteral("tin"));
            QCOMPARE(editor.UnitsEdit->text(), QStringLiteral("1"));
            QCOMPARE(editor.ChargeEdit->text(), QStringLiteral("23.00"));
            type(editor.UnitsEdit, QStringLiteral("2"));
            type(editor.DiscountEdit, QStringLiteral("10"));
            // 2 x 23.00 is 46.00, and 10% off leaves 41.40. Prices include tax here, so the tax
            // part is 41.40 x 15 / 115 = 5.40.
            QCOMPARE(editor.ChargeEdit->text(), QStringLiteral("41.40"));
            QCOMPARE(editor.TaxEdit->text(), QStringLiteral("5.40"));
            QTest::keyClick(&editor, Qt::Key_F2);
        });
        QTest::keyClick(&form, Qt::Key_F10);
        QCOMPARE(app.quAmount(quote), 41.40);
        QCOMPARE(form.TotalLabel->text(), QStringLiteral("41.40"));
        QCOMPARE(form.TaxLabel->text(), QStringLiteral("5.40"));
        const QVariantMap line = app.rows(QStringLiteral("QUOTEDET")).value(0);
        QCOMPARE(line.value("STOCKNO").toString(), QStringLiteral("PAINT"));
        // The unit price is stored before discount and the line amounts after it. The discount is
        // kept as a percentage, so reopening the line can rebuild 41.40 from 23.00, 2 and 10.
        QCOMPARE(line.value("UNITCHAR").toDouble(), 23.0);
        QCOMPARE(line.value("LINEAMT").toDouble(), 41.40);
        QCOMPARE(line.value("NETAMT").toDouble(), 41.40);
        QCOMPARE(line.value("LINEDISC").toDouble(), 10.0);
        QCOMPARE(line.value("QUOLINENUM").toInt(), 1);

        // Opened again after the price has gone up, and saved unchanged: the total stays.
        app.update(QStringLiteral("MATERIALS"), "MATCODE = 'PAINT'", {}, {{"MATPRICE", 25.0}});
        script.onDialog<TLQQuoteDetailsForm>([](TLQQuoteDetailsForm &editor) {
            QCOMPARE(editor.DetailsGroup->title(), QStringLiteral(" Editing "));
            QCOMPARE(editor.UnitPriceEdit->text(), QStringLiteral("23.00"));
            QCOMPARE(editor.ChargeEdit->text(), QStringLiteral("41.40"));
            editor.SaveBtn->click();
        });
        QTest::keyClick(&form, Qt::Key_F11);
        QCOMPARE(app.quAmount(quote), 41.40);

        // A free line with no charge is refused; with a price it is saved.
        script.onDialog<TLQQuoteDetailsForm>([](TLQQuoteDetailsForm &editor) {
            type(editor.DescEdit, QStringLiteral("Labour"));
            editor.SaveBtn->click();
            // The refused save must leave the editor open, since the same editor is then completed
            // and saved.
            QCOMPARE(editor.isVisible(), true);
            type(editor.UnitPriceEdit, QStringLiteral("46"));
            type(editor.UnitsEdit, QStringLiteral("1"));
            // The tax inside 46.00 is 46 x 15 / 115 = 6.00; a free line is taxed in the same way
            // as a stock line.
            QCOMPARE(editor.TaxEdit->text(), QStringLiteral("6.00"));
            editor.SaveBtn->click();
        });
        form.AddLineBtn->click();
        QVERIFY(script.texts().contains(jobs::lineAmountNeededText()));
        // 41.40 from the paint line plus 46.00 for the labour.
        QCOMPARE(app.quAmount(quote), 87.40);
        QCOMPARE(app.value("QUOTEDET", "QUOLINENUM", "LINEDESC = 'Labour'").toInt(), 2);

        // Deleting the selected line takes its part off the total, without a question.
        form.LinesTable.last();
        QTest::keyClick(&form, Qt::Key_F12);
        QCOMPARE(app.quAmount(quote), 41.40);
        QCOMPARE(form.TotalLabel->text(), QStringLiteral("41.40"));
        QCOMPARE(app.count(QStringLiteral("QUOTEDET")), 1);
    }

    // First an item whose price depends on the quantity, then one with a limit on the discount.
    // Both editors are cancelled, so no line is kept.
    void priceBreaksAndTheDiscountLimit()
    {
        QuotesFixture app;
        app.addQuote(QStringLiteral("QUO-30"));
        ScreenScript script;
        TQuickQuoteForm form;
        open(form);
        // The bar code dialog comes up from within the line editor, once PR100 has been entered,
        // so both handlers have to be in place before Add line is clicked.
        script.onDialog<TPenrocksBarCodeForm>([](TPenrocksBarCodeForm &dialog) {
            type(dialog.Edit1, QStringLiteral("9400000000031"));
            dialog.SaveBtn->click();
        });
        script.onDialog<TLQQuoteDetailsForm>([](TLQQuoteDetailsForm &editor) {
            type(editor.StockCodeEdit, QStringLiteral("PR100"));
            QVERIFY(editor.bPriceBreakMode);
            QVERIFY(editor.BreaksGroup->isVisibleTo(&editor));
            QVERIFY(!editor.RetailLabel->isVisibleTo(&editor));
            QCOMPARE(editor.Break2Label->text(), QStringLiteral("10 + : 9.00"));
            type(editor.UnitsEdit, QStringLiteral("10"));
            // Ten units reach the second break exactly, so the break applies from its own quantity
            // on: 10 x 9.00 = 90.00.
            QCOMPARE(editor.UnitPriceEdit->text(), QStringLiteral("9.00"));
            QCOMPARE(editor.ChargeEdit->text(), QStringLiteral("90.00"));
            type(editor.UnitsEdit, QStringLiteral("50"));
            // Fifty units fall in a lower price again: 400.00 / 50 is 8.00 each.
            QCOMPARE(editor.ChargeEdit->text(), QStringLiteral("400.00"));
            // With the override ticked, the typed price is used in place of the break price: 50 x
            // 7.00 = 350.00.
            editor.OverRideCheck->setChecked(true);
            type(editor.UnitPriceEdit, QStringLiteral("7"));
            QCOMPARE(editor.ChargeEdit->text(), QStringLiteral("350.00"));
            editor.CancelBtn->click();
        });
        form.AddLineBtn->click();
        // The bar code is saved by its own dialog and so survives the cancel of the line, which
        // leaves no row in QUOTEDET.
        QCOMPARE(app.value("MATERIALS", "BARCODE", "MATCODE = 'PR100'").toString(), QStringLiteral("9400000000031"));
        QCOMPARE(app.count(QStringLiteral("QUOTEDET")), 0);

        script.onDialog<TLQQuoteDetailsForm>([&script](TLQQuoteDetailsForm &editor) {
            type(editor.StockCodeEdit, QStringLiteral("BRUSH"));
            type(editor.UnitPriceEdit, QStringLiteral("15"));
            // A discount of exactly the limit is allowed: 15 passes and 14.99, one cent lower,
            // does not.
            QVERIFY(editor.SaveBtn->isEnabled());
            type(editor.UnitPriceEdit, QStringLiteral("14.99"));
            // Typing the price passes through lower values such as "1", which may bring the
            // message up as well, so only the last message is looked at.
            QCOMPARE(script.lastText(), QStringLiteral("The discount exceeds the item discount limit of $5.00"));
            QCOMPARE(script.messages().last().beeps, 2);
            QVERIFY(!editor.SaveBtn->isEnabled());
            // The key must obey the same rule as the disabled button; otherwise F2 would save what
            // the button refuses.
            QTest::keyClick(&editor, Qt::Key_F2);
            QVERIFY(editor.isVisible());
            type(editor.UnitPriceEdit, QStringLiteral("15"));
            QVERIFY(editor.SaveBtn->isEnabled());
            // Once the code names no item, the line is free text and no limit holds.
            type(editor.UnitPriceEdit, QStringLiteral("1"));
            QVERIFY(!editor.SaveBtn->isEnabled());
            // Only the code changes here, not the price, so it is the loss of the item that
            // enables Save again.
            type(editor.StockCodeEdit, QStringLiteral("FREE"));
            QVERIFY(editor.SaveBtn->isEnabled());
            type(editor.UnitPriceEdit, QStringLiteral("2"));
            QVERIFY(editor.SaveBtn->isEnabled());
            // A discontinued item says so.
            type(editor.StockCodeEdit, QStringLiteral("OLD"));
            QCOMPARE(script.lastText(), TLQQuoteDetailsForm::discontinuedText());
            editor.CancelBtn->click();
        });
        form.AddLineBtn->click();
    }

    // Comments and line texts are kept in the data folder under the quote's number, apart from the
    // quote's rows. The test checks that they follow the quote shown and that they are removed
    // together with it.
    void commentAndDeletion()
    {
        QuotesFixture app;
        app.addQuote(QStringLiteral("QUO-30"), QStringLiteral("SMITH"), 10.0);
        app.addLine(QStringLiteral("QUO-30"), 1, 10.0, 1.3);
        app.addQuote(QStringLiteral("QUO-31"));
        ScreenScript script;
        TQuickQuoteForm form;
        open(form);
        type(form.CommentEdit, QStringLiteral("Call before starting"));
        // Ticking Retain is what stores the typed comment; no save of the quote is involved.
        form.RetainCheck->click();
        QCOMPARE(jobs::quoteComment(app.dataFolder(), QStringLiteral("QUO-30")), QStringLiteral("Call before starting"));
        // Moves to QUO-31 and back. The empty comment there shows that the field is refilled for
        // each quote, not carried over.
        form.QuoteNavigator->press(ui::Navigator::Next);
        QCOMPARE(form.CommentEdit->text(), QString());
        QVERIFY(!form.RetainCheck->isChecked());
        form.QuoteNavigator->press(ui::Navigator::First);
        QCOMPARE(form.CommentEdit->text(), QStringLiteral("Call before starting"));
        QVERIFY(form.RetainCheck->isChecked());

        // The line's text.
        script.onDialog<TQuoteTextForm>([](TQuoteTextForm &text) {
            QCOMPARE(text.windowTitle(), QStringLiteral("Text for quote item."));
            type(text.TextEdit, QStringLiteral("Two coats"));
            text.SaveBtn->click();
        });
        form.TextBtn->click();
        QCOMPARE(jobs::QuoteLineTexts(app.dataFolder(), 1).read(QStringLiteral("QUO-30"), 1), QStringLiteral("Two coats"));

        // Asked first; No keeps it.
        script.answer(TQuickQuoteForm::confirmDeleteText(), ui::Answer::No);
        QTest::keyClick(&form, Qt::Key_F6);
        QCOMPARE(app.count(QStringLiteral("LQQUOTES")), 2);
        script.answer(TQuickQuoteForm::confirmDeleteText(), ui::Answer::Yes);
        QTest::keyClick(&form, Qt::Key_F6);
        QCOMPARE(app.count(QStringLiteral("LQQUOTES")), 1);
        // The only line belonged to QUO-30, so none may be left. Its comment and line text go too;
        // otherwise they would turn up again on a later quote with the same number.
        QCOMPARE(app.count(QStringLiteral("QUOTEDET")), 0);
        QCOMPARE(form.QuoteNoEdit->text(), QStringLiteral("QUO-31"));
        QCOMPARE(jobs::quoteComment(app.dataFolder(), QStringLiteral("QUO-30")), QString());
        QCOMPARE(jobs::QuoteLineTexts(app.dataFolder(), 1).read(QStringLiteral("QUO-30"), 1), QString());
        // Retain cleared with a stored comment removes its section.
        jobs::keepQuoteComment(app.dataFolder(), QStringLiteral("QUO-31"), QStringLiteral("x"));
        // The comment was written behind the window, so the header is displayed again to get
        // Retain ticked. The click then clears it.
        form.DisplayHeader();
        form.RetainCheck->click();
        QVERIFY(!ini::IniFile(app.dataPath(QStringLiteral("InvComments.ini"))).sectionExists(QStringLiteral("QUO-31")));
        script.answer(TQuickQuoteForm::confirmDeleteText(), ui::Answer::Yes);
        QTest::keyClick(&form, Qt::Key_F6);  // the last quote goes too
        QVERIFY(!form.LinesGrid->isVisibleTo(&form));
        // With no quote left there is nothing to confirm, so the key gives a message instead of
        // the question.
        QTest::keyClick(&form, Qt::Key_F6);
        QCOMPARE(script.lastText(), TQuickQuoteForm::nothingToDeleteText());
    }

    // The list covers the whole company, not just the customer on display: it is opened from SMITH
    // and picks a quote of BROWN, and the window must then change both customer and quote.
    void quoteSearch()
    {
        QuotesFixture app;
        app.addQuote(QStringLiteral("QUO-120"), QStringLiteral("SMITH"));
        app.addQuote(QStringLiteral("QUO-121"), QStringLiteral("BROWN"));
        // Gives QUO-121 a date of its own, so that the search by date has one quote to land on.
        app.update(QStringLiteral("LQQUOTES"), "QUOTENO = 'QUO-121'", {}, {{"QUDATE", QuotesFixture::day(5)}});
        ScreenScript script;
        TQuickQuoteForm form;
        open(form);
        script.onDialog<TClientQuoteSrchForm>([](TClientQuoteSrchForm &list) {
            QCOMPARE(list.windowTitle(), QStringLiteral("Listing quotes for :  Harbour Workshop"));
            QCOMPARE(list.QuotesList.recordCount(), 2);
            type(list.NumberEdit, QStringLiteral("QUO-12"));
            list.NumberBtn->click();
            QCOMPARE(list.QuotesList.str("QUOTENO"), QStringLiteral("QUO-120"));  // exact numbers only
            list.DatePicker->setDate(QuotesFixture::day(5));
            list.DateBtn->click();
            QCOMPARE(list.QuotesList.str("QUOTENO"), QStringLiteral("QUO-121"));
            list.SelectBtn->click();
        });
        form.QuoteSrchBtn->click();
        QCOMPARE(form.sCliCode, QStringLiteral("BROWN"));
        QCOMPARE(form.QuoteNoEdit->text(), QStringLiteral("QUO-121"));
        // Enter closes without a selection.
        script.onDialog<TClientQuoteSrchForm>([](TClientQuoteSrchForm &list) {
            QTest::keyClick(&list, Qt::Key_Return);
            // The form goes by this flag: the list still has a current record, but without a
            // selection the window stays on BROWN.
            QVERIFY(!list.bSelected);
        });
        form.QuoteSrchBtn->click();
        QCOMPARE(form.sCliCode, QStringLiteral("BROWN"));
    }

    // One row for each mix of tax-inclusive or exclusive prices and default or named tax. An empty
    // taxType means the setting is left unwritten and the G.S.T. captions apply. The captions end
    // in a colon or a full stop depending on the case, and that punctuation is part of what is
    // checked.
    void printedQuote_data()
    {
        QTest::addColumn<bool>("inclusive");
        QTest::addColumn<QString>("taxType");
        QTest::addColumn<QStringList>("captions");
        QTest::newRow("incl") << true << QString() << QStringList{"Including G.S.T:", "Total G.S.T:"};
        QTest::newRow("excl") << false << QString() << QStringList{"Excluding G.S.T.", "Total G.S.T."};
        QTest::newRow("incl VAT") << true << QStringLiteral("VAT") << QStringList{"Including VAT:", "Total VAT:"};
        QTest::newRow("excl VAT") << false << QStringLiteral("VAT") << QStringList{"Excluding VAT:", "Total VAT:"};
    }
    // Runs once per row above. The amounts are chosen so that both modes print the same total: 115
    // + 230 = 345 with tax included, or 100 + 200 + 45 tax = 345 with it added.
    void printedQuote()
    {
        QFETCH(bool, inclusive);
        QFETCH(QString, taxType);
        QFETCH(QStringList, captions);
        QCOMPARE(TPrintQuickQuoteForm::firstTotalCaption(inclusive, taxType), captions.at(0));
        QCOMPARE(TPrintQuickQuoteForm::secondTotalCaption(inclusive, taxType), captions.at(1));

        QuotesFixture app;
        if (!inclusive)
            app.exclusive(false);
        if (!taxType.isEmpty())
            ini::IniFile(app.dataPath(QStringLiteral("IntSettings.ini"))).writeString("TaxType", "TaxType", taxType);
        app.addQuote(QStringLiteral("QUO-30"));
        app.addLine(QStringLiteral("QUO-30"), 1, inclusive ? 115.0 : 100.0, 15.0, {}, 2.0);
        // Quantity 0, so the unit rate cannot be found by dividing the amount by the quantity.
        app.addLine(QStringLiteral("QUO-30"), 2, inclusive ? 230.0 : 200.0, 30.0, {}, 0.0);
        app.insert(QStringLiteral("INVNOTES"), {{"COYCODE", 1}, {"DEPTCODE", "QUOTE"}, {"NOTE", "Valid for thirty days."}});
        jobs::QuoteLineTexts(app.dataFolder(), 1).write(QStringLiteral("QUO-30"), 1, QStringLiteral("Sand and two coats"));
        ScreenScript script;
        QuickQuoteContext context;
        context.db = app.database();
        TPrintQuickQuoteForm document;
        document.iCoyCode = 1;
        document.sQuoteNo = QStringLiteral("QUO-30");
        document.sClientCoy = QStringLiteral("SMITH-1");
        document.sComment = QStringLiteral("Thank you");
        document.bIncNotes = true;
        // The document keeps a pointer, not a copy, so the context has to outlive it. The second
        // document below gets the same context with the estimate flag turned on.
        document.context = &context;
        const QStringList lines = pageLines(document);
        for (const QString &text : {QStringLiteral("Harbour Workshop"), QStringLiteral("Boat repairs and paint"),
                                    QStringLiteral("1 Quay Street"), QStringLiteral("Phone 06 835 1234"),
                                    app.fullName("SMITH-1"), QStringLiteral("PO Box 9"), QStringLiteral("Quote"),
                                    QStringLiteral("Our Ref: QUO-30"), QStringLiteral("This quote is valid to :"),
                                    QStringLiteral("Repaint the hull"), QStringLiteral("Unit Rate ($)"),
                                    QStringLiteral("Line 1 2.00 each"), captions.at(0), captions.at(1),
                                    QStringLiteral("Total Quote : 345.00"), QStringLiteral("Thank you"),
                                    QStringLiteral("Valid for thirty days.")})
            QVERIFY2(hasLine(lines, text), qPrintable(text + QStringLiteral(" in ") + lines.join('|')));
        QVERIFY(hasLine(lines, inclusive ? QStringLiteral("57.50 115.00") : QStringLiteral("50.00 100.00")));
        // Quantity 0: the unit rate is the line amount.
        QVERIFY(hasLine(lines, inclusive ? QStringLiteral("230.00 230.00") : QStringLiteral("200.00 200.00")));
        // The line's text was stored above, yet this form leaves it out; the text form below
        // prints it from the same data.
        QVERIFY(!hasLine(lines, QStringLiteral("Sand and two coats")));
        // The tax of both lines, 15.00 + 30.00, whichever way the prices are given.
        QCOMPARE(document.taxTotal(), 45.0);

        // As an estimate, with the lines' texts and a clear letterhead.
        context.bPrintAsEstimate = true;
        TPrintQuickQuoteTextForm withTexts;
        withTexts.iCoyCode = 1;
        withTexts.sQuoteNo = QStringLiteral("QUO-30");
        withTexts.sClientCoy = QStringLiteral("SMITH-1");
        withTexts.bLetterhead = true;
        withTexts.context = &context;
        const QStringList estimate = pageLines(withTexts);
        for (const char *text : {"Estimate", "This estimate is valid to :", "Total Estimate : 345.00", "Sand and two coats",
                                 "Unit Rate"})
            QVERIFY2(hasLine(estimate, QLatin1String(text)), text);
        QVERIFY(!hasLine(estimate, QStringLiteral("Harbour Workshop")));
        // The note is still in the table; it is missing because bIncNotes was not set on this
        // document.
        QVERIFY(!hasLine(estimate, QStringLiteral("Valid for thirty days.")));
    }

    // Renders the same quote three times: with logo and company name, with the letterhead left
    // clear, and with a logo file that is not a picture.
    void printedLetterhead()
    {
        QuotesFixture app;
        app.addQuote(QStringLiteral("QUO-30"));
        QImage logo(96, 48, QImage::Format_RGB32);
        logo.fill(QColor(0, 64, 160));
        const QString bitmap = app.dataPath(QStringLiteral("images/logo.bmp"));
        {
            // Through the files layer, which keeps the books' files on a server as rows.
            QByteArray bytes;
            QBuffer buffer(&bytes);
            QVERIFY(buffer.open(QIODevice::WriteOnly) && logo.save(&buffer, "BMP"));
            QVERIFY(db::files::write(bitmap, bytes));
        }
        // The logo is found through this entry, so the file has to be stored under exactly the
        // path written here.
        ini::IniFile(app.dataPath(QStringLiteral("images/Imageloc.ini"))).writeString("1", "Logo", bitmap);
        ini::IniFile format(app.dataPath(QStringLiteral("InvoiceFormat.ini")));
        format.writeString("COYNAME", "POS", "Left");
        format.writeString("COYNAME", "size", "16");
        format.writeString("COYNAME", "style", "B");
        ScreenScript script;
        QuickQuoteContext context;
        context.db = app.database();
        // Builds a new form for each call, so no state of an earlier render is carried over; the
        // returned document is used after its form is gone.
        const auto render = [&](bool clear) {
            TPrintQuickQuoteForm document;
            document.iCoyCode = 1;
            document.sQuoteNo = QStringLiteral("QUO-30");
            document.sClientCoy = QStringLiteral("SMITH-1");
            document.bLetterhead = clear;
            document.context = &context;
            return document.render();
        };
        const auto doc = render(false);
        QVERIFY(doc);
        const report::Page &page = doc->page(1);
        int images = 0;
        // A page item is one of several kinds, so each is asked whether it is an image. The count
        // afterwards catches both a missing logo and one drawn twice.
        for (const report::PageItem &item : page.items())
            if (const auto *image = std::get_if<report::PageImage>(&item)) {
                ++images;
                QVERIFY2(std::abs(image->rect.left() - 12.1) < 0.5, qPrintable(QString::number(image->rect.left())));
            }
        QCOMPARE(images, 1);
        const auto name = page.find(QStringLiteral("Harbour Workshop"));
        QVERIFY(name);
        QVERIFY2(name->left() < 11.0, qPrintable(QString::number(name->left())));  // at the band's left edge
        for (const report::PageText *text : page.texts())
            if (text->lines.value(0) == QLatin1String("Harbour Workshop"))
                QVERIFY(text->font.bold && text->font.size == 16);
        // "Leave letterhead clear": no name, no logo.
        const auto clear = render(true);
        QVERIFY(!clear->page(1).says(QStringLiteral("Harbour Workshop")));
        for (const report::PageItem &item : clear->page(1).items())
            QVERIFY(!std::holds_alternative<report::PageImage>(item));
        // A logo that will not load is said once, and the quote still prints.
        QVERIFY(db::files::write(bitmap, "not a picture"));
        QVERIFY(render(false));
        QCOMPARE(script.lastText(), QStringLiteral("Could not find logo  ") + bitmap + QStringLiteral(". You need to reload!"));
        QCOMPARE(script.messages().last().beeps, 1);
    }

    // Sends a quote as an estimate through a local mail server and reads the attachment back from
    // what the server received, so the whole path from button to PDF is covered.
    void emailedQuote()
    {
        tvtest::SmtpTestServer server;
        QString error;
        // The server has to be running before its settings are saved below, since those settings
        // are what leads the mail to it.
        QVERIFY2(server.start(&error), qPrintable(error));
        QuotesFixture app;
        app.setCompany({{"SIGNAME", "quotes@harbour.example"}});
        QVERIFY2(email::saveSmtpSettings(server.settings(mail::TlsMode::StartTls), &error), qPrintable(error));
        app.addQuote(QStringLiteral("QUO-30"), QStringLiteral("SMITH"), 46.0);
        app.addLine(QStringLiteral("QUO-30"), 1, 46.0, 6.0);
        ScreenScript script;
        TQuickQuoteForm form;
        open(form);
        // Changes both the attachment's file name and the wording inside the PDF, which are
        // checked separately.
        form.EstimateCheck->setChecked(true);
        script.onDialog<TEmailOrderForm>([](TEmailOrderForm &sender) {
            QCOMPARE(sender.sFileLoc, paths::programFile(QStringLiteral("estimate.pdf")));
            QCOMPARE(sender.sEmailAddress, QStringLiteral("john@smith.example"));
            QCOMPARE(sender.edSubject->text(), QStringLiteral("Order confirmation"));
            QCOMPARE(sender.sType, QStringLiteral("QUOTE"));
            QVERIFY(sender.bUseStandText);
            QVERIFY(sender.cbRetain->isVisibleTo(&sender));
            // Replaces the address offered from the customer's record, so the last check can tell
            // a newly stored address from the old one.
            sender.edTo->setText(QStringLiteral("john@new.example"));
            QTest::keyClicks(sender.edPassword, tvtest::SmtpTestServer::password());
            sender.btnSend->click();
        });
        form.EmailBtn->click();
        const QList<tvtest::ReceivedMail> mails = server.waitForMessages(1);
        QCOMPARE(mails.size(), 1);
        QCOMPARE(mails.first().header(QStringLiteral("Subject")), QStringLiteral("Order confirmation"));
        const QByteArray pdf = mails.first().parts().value(QStringLiteral("estimate.pdf"));
        QVERIFY(pdf.startsWith("%PDF"));
        QTemporaryDir dir;
        const QString received = dir.filePath(QStringLiteral("received.pdf"));
        {
            QFile f(received);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(pdf);
        }
        const QString text = readers::pdfText(received);
        QVERIFY2(text.contains(QStringLiteral("Total Estimate :")) && text.contains(QStringLiteral("QUO-30")), qPrintable(text));
        // The address typed is kept for the customer.
        QCOMPARE(app.value("CLIWIP", "EMAILID", "CLIENTCOY = 'SMITH-1'").toString(), QStringLiteral("john@new.example"));
    }

    // Clones one quote three times over: a failed attempt, a good one, and a repeat that must be
    // refused.
    void cloneWindow()
    {
        QuotesFixture app;
        app.addQuote(QStringLiteral("QUO-1234"), QStringLiteral("SMITH"), 46.0);
        app.addLine(QStringLiteral("QUO-1234"), 1, 46.0, 6.0, QStringLiteral("PAINT"), 2.0);
        ScreenScript script;
        TQuickQuoteForm form;
        open(form);
        // A stock movement that fails: said so, nothing written, the window stays for another try.
        app.failWritesTo(QStringLiteral("MATERIALS"), QStringLiteral("UPDATE"));
        script.onDialog<TCloneQuoteForm>([&](TCloneQuoteForm &clone) {
            // Called directly rather than by a click, because its return value tells whether the
            // clone succeeded.
            QVERIFY(!clone.CloneBtnClick());
            QVERIFY(clone.isVisible());
            QVERIFY(script.lastText().startsWith(jobs::cloneFailedText()));
            QCOMPARE(app.count(QStringLiteral("LQINVOICE")), 0);
            // Lifted inside the handler, so the second attempt further down can update the stock.
            QVERIFY(tvtest::allowWrites(app.database(), QStringLiteral("MATERIALS")));
            clone.CancelBtn->click();
        });
        form.CloneBtn->click();
        script.onDialog<TCloneQuoteForm>([](TCloneQuoteForm &clone) {
            QCOMPARE(clone.windowTitle(), QStringLiteral("Cloning quote QUO-1234 to invoice number 1234"));
            // The invoice number is the quote's own number without its "QUO-" prefix; no new
            // number is asked for.
            QCOMPARE(clone.sInvNum, QStringLiteral("1234"));
            QCOMPARE(clone.DescEdit->text(), QStringLiteral("Repaint the hull"));
            QCOMPARE(clone.BillDateEdit->date(), QDate::currentDate());
            QCOMPARE(clone.DueDateEdit->date(), QDate::currentDate().addDays(30));
            QVERIFY(!clone.TransferCheck->isChecked());
            clone.CloneBtn->click();
        });
        form.CloneBtn->click();
        QCOMPARE(script.lastText(), jobs::clonedText());
        QCOMPARE(app.count(QStringLiteral("LQINVOICE"), "INVOICENO = '1234'"), 1);
        // The line's quantity of 2 is taken from stock by the clone, leaving 48.
        QCOMPARE(app.onHand(QStringLiteral("PAINT")), 48.0);
        // No dialog handler is set up for this click: an invoice 1234 now exists, so the message
        // is expected in place of the clone window.
        form.CloneBtn->click();
        QCOMPARE(script.lastText(), jobs::alreadyClonedText());
    }
};

// The class has Q_OBJECT but is declared in a .cpp file, so its moc code has to be included here,
// after the declaration.
TV_TEST_CLASS(TestQuickQuoteWindow)

#include "tst_quickquotewindow.moc"
