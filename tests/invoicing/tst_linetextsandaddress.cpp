// The text of an invoice line in its dialog and through the invoice window's "Text", and the
// delivery address of an invoice with TempAddr.ini, each read back from the books' real files
// (the test's data folder, or on the server the books' rows of files), including files as older
// installations wrote them.

#include "AppDatabase.h"
#include "BooksFiles.h"
#include "InvoiceFixture.h"
#include "ScreenScript.h"
#include "TestMain.h"

#include "invoicing/InvoiceLineTexts.h"
#include "invoicing/InvoicePosting.h"
#include "invoicing/InvoiceRecords.h"
#include "invoicing/LQBillInv.h"
#include "invoicing/LQInvTxt.h"
#include "invoicing/LQTempAddr.h"

#include <QTest>

using invtest::Invoice;
using tvtest::AppDatabase;
using tvtest::ScreenScript;

namespace {

// A file of the books' data folder, on either engine.
QString fileText(const QString &path) { return QString::fromUtf8(tvtest::readBooksFile(path)); }

// The default argument is evaluated where writeFile is called, so the location passed on is the
// test's own line and not this helper's. A wrapper around this function has to take and pass the
// location too, or that line is lost.
void writeFile(const QString &path, const QByteArray &text, std::source_location where = std::source_location::current())
{
    tvtest::writeBooksFile(path, text, where);
}

// Company, line and invoice are set before the form is shown, because the tests look at Memo1 as
// soon as this returns and expect it to hold the stored text.
void openText(TInvTextForm &dialog, const QString &coy, int line, const QString &invoice)
{
    dialog.sCoyCode = coy;
    dialog.iLineNo = line;
    dialog.sInvoice = invoice;
    tvtest::showForm(dialog);
}

// Number and company together pick the stored address: "1234" and 1 belong to section [1234-1].
// Unlike the text dialog, this one is also handed the data folder, and all three fields must be
// set before it is shown.
void openAddress(TTempAddressForm &dialog, AppDatabase &app, const QString &invNo, int coy)
{
    dialog.sInvNo = invNo;
    dialog.iCoyCode = coy;
    dialog.sDataFolder = app.dataFolder();
    tvtest::showForm(dialog);
}

}  // namespace

// Each slot builds its own AppDatabase, so files written by one test are not meant to reach
// another. It is declared ahead of the script and the dialogs and so is destroyed after them.
class TestLineTextsAndAddress : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // ---- the text dialog

    void aTextIsSavedInTheCompanysFile()
    {
        AppDatabase app;
        ScreenScript script;
        {
            TInvTextForm dialog;
            openText(dialog, QStringLiteral("1"), 3, QStringLiteral("1042"));
            QVERIFY(dialog.Memo1->toPlainText().isEmpty());
            QTest::keyClicks(dialog.Memo1, QStringLiteral("Rimu, oiled"));
            QTest::keyClick(dialog.Memo1, Qt::Key_Return);
            QTest::keyClicks(dialog.Memo1, QStringLiteral("Fitted 3 May"));
            QTest::keyClick(dialog.Memo1, Qt::Key_Return);  // a last line break adds no line
            dialog.SaveBtn->click();
            QVERIFY(!dialog.isVisible());
        }
        const QString written = fileText(app.dataPath(QStringLiteral("InvTxt1.ini")));
        // The section is the invoice number and the keys start with the line number: 3Lines is the
        // count, 3-0 the first text, 3-1 the second. Splitting the typed text at its breaks gives
        // three pieces, the last one empty, yet the count is 2.
        QVERIFY2(written.contains(QStringLiteral("[1042]\r\n3Lines=2\r\n3-0=Rimu, oiled\r\n3-1=Fitted 3 May\r\n")),
                 qPrintable(written));
        {
            TInvTextForm dialog;
            openText(dialog, QStringLiteral("1"), 3, QStringLiteral("1042"));
            QCOMPARE(dialog.Memo1->toPlainText(), QStringLiteral("Rimu, oiled\nFitted 3 May"));
            // "Cancel" writes nothing.
            dialog.Memo1->setPlainText(QStringLiteral("Changed"));
            dialog.CancelBtn->click();
        }
        // The whole file is compared with the copy taken after the save, so a cancelled dialog may
        // not touch even a neighbouring key.
        QCOMPARE(fileText(app.dataPath(QStringLiteral("InvTxt1.ini"))), written);
        // Another company keeps a file of its own.
        {
            TInvTextForm dialog;
            // Line and invoice number are the same as before and the company alone differs, so an
            // empty box shows that the company takes part in the lookup.
            openText(dialog, QStringLiteral("2"), 3, QStringLiteral("1042"));
            QVERIFY(dialog.Memo1->toPlainText().isEmpty());
        }
        QVERIFY(script.texts().isEmpty());
    }

    void textsAsOlderInstallationsWroteThem()
    {
        AppDatabase app;
        writeFile(app.dataPath(QStringLiteral("InvTxt1.ini")),
                  "[77]\r\n2Lines=2\r\n200=Old one\r\n201=Old two\r\n5=From the quote\r\n");
        ScreenScript script;
        {
            TInvTextForm dialog;
            openText(dialog, QStringLiteral("1"), 2, QStringLiteral("77"));
            QCOMPARE(dialog.Memo1->toPlainText(), QStringLiteral("Old one\nOld two"));
        }
        {
            // A cloned quote line's single text is the box's one line; once saved, the line is read
            // from its count and text keys.
            TInvTextForm dialog;
            openText(dialog, QStringLiteral("1"), 5, QStringLiteral("77"));
            QCOMPARE(dialog.Memo1->toPlainText(), QStringLiteral("From the quote"));
            // The cursor is moved to the end of the text first; otherwise the typed words could
            // land in front of the loaded ones.
            QTest::keyClick(dialog.Memo1, Qt::Key_End, Qt::ControlModifier);
            QTest::keyClicks(dialog.Memo1, QStringLiteral(", as agreed"));
            dialog.SaveBtn->click();
        }
        invoicing::InvoiceLineTexts texts(app.dataFolder(), 1);
        // The file may still hold the single key 5 with the shorter text, so this result requires
        // a count and its keys to win over the single key.
        QCOMPARE(texts.read(QStringLiteral("77"), 5), QStringList{"From the quote, as agreed"});
        {
            // An emptied box writes a count of 0: readers fall back to the single key.
            TInvTextForm dialog;
            openText(dialog, QStringLiteral("1"), 5, QStringLiteral("77"));
            dialog.Memo1->clear();
            dialog.SaveBtn->click();
        }
        QVERIFY(fileText(texts.filePath()).contains(QStringLiteral("5Lines=0\r\n")));
        // Emptying the box therefore does not make the line read as empty when an older single key
        // exists. The reader object was built before this save, so it must also pick up changes
        // made to the file since then.
        QCOMPARE(texts.read(QStringLiteral("77"), 5), QStringList{"From the quote"});
        QCOMPARE(texts.read(QStringLiteral("77"), 2), (QStringList{"Old one", "Old two"}));
    }

    void aTextOfMoreThanAHundredLinesKeepsItsOwnKeys()
    {
        AppDatabase app;
        ScreenScript script;
        QStringList lines;
        for (int i = 0; i < 101; ++i)
            lines << QStringLiteral("text %1").arg(i);
        {
            TInvTextForm dialog;
            openText(dialog, QStringLiteral("1"), 1, QStringLiteral("9"));
            dialog.Memo1->setPlainText(lines.join(QLatin1Char('\n')));
            dialog.SaveBtn->click();
        }
        {
            TInvTextForm dialog;
            openText(dialog, QStringLiteral("1"), 101, QStringLiteral("9"));
            QVERIFY(dialog.Memo1->toPlainText().isEmpty());  // line 1's text 100 is not line 101's
            dialog.Memo1->setPlainText(QStringLiteral("line 101"));
            dialog.SaveBtn->click();
        }
        const invoicing::InvoiceLineTexts texts(app.dataFolder(), 1);
        QCOMPARE(texts.read(QStringLiteral("9"), 1), lines);
        QCOMPARE(texts.read(QStringLiteral("9"), 101), QStringList{"line 101"});
    }

    // A damaged count is read up to the last key written, and never beyond the dialog's line
    // limit, so a count of fifty million holds no reader up.
    void aDamagedCountEndsTheText()
    {
        AppDatabase app;
        writeFile(app.dataPath(QStringLiteral("InvTxt1.ini")),
                  "[9]\r\n1Lines=50000000\r\n1-0=a\r\n1-1=b\r\n2Lines=50000000\r\n200=older\r\n"
                  "3Lines=5\r\n3-0=first\r\n3-2=third\r\n4Lines=2000\r\n");
        invoicing::InvoiceLineTexts texts(app.dataFolder(), 1);
        QCOMPARE(texts.read(QStringLiteral("9"), 1), (QStringList{"a", "b"}));
        QCOMPARE(texts.read(QStringLiteral("9"), 2), QStringList{"older"});
        // The count says 5 but the last key is 3-2, so three entries come back. The missing 3-1
        // holds its place as an empty line, which keeps "third" in its position; nothing is made
        // up for 3 and 4.
        QCOMPARE(texts.read(QStringLiteral("9"), 3), (QStringList{"first", "", "third"}));
        QCOMPARE(texts.read(QStringLiteral("9"), 4), QStringList{});
        QVERIFY(texts.remove(QStringLiteral("9"), 1, {2, 3, 4}));
        QCOMPARE(texts.read(QStringLiteral("9"), 1), QStringList{});
        QCOMPARE(texts.read(QStringLiteral("9"), 2), QStringList{"older"});

        QStringList limit;
        for (int i = 0; i < invoicing::InvoiceLineTexts::kMaxLines; ++i)
            limit << QString::number(i);
        // Exactly kMaxLines texts are accepted and read back in full, so the limit itself is still
        // allowed.
        QVERIFY(texts.write(QStringLiteral("9"), 5, limit));
        QCOMPARE(texts.read(QStringLiteral("9"), 5), limit);
    }

    // The dialog takes a text up to its line limit; a longer one is refused with a message and
    // nothing written, the dialog left open.
    void theDialogRefusesATextBeyondItsLimit()
    {
        AppDatabase app;
        ScreenScript script;
        QStringList lines;
        // The loop runs up to and including kMaxLines, which gives one line too many: 1001 for a
        // limit of 1000.
        for (int i = 0; i <= invoicing::InvoiceLineTexts::kMaxLines; ++i)
            lines << QStringLiteral("line %1").arg(i);
        TInvTextForm dialog;
        openText(dialog, QStringLiteral("1"), 1, QStringLiteral("9"));
        dialog.Memo1->setPlainText(lines.join(QLatin1Char('\n')));
        dialog.SaveBtn->click();
        QVERIFY(dialog.isVisible());
        QCOMPARE(script.lastText(), invoicing::InvoiceLineTexts::tooManyLinesText(1001));
        // The wording is compared with the literal as well as with the function that builds it, so
        // a change to the limit or to the sentence shows up here.
        QCOMPARE(script.lastText(), QStringLiteral("A text can have at most 1000 lines; this one has 1001."));
        // The file did not exist before, so its absence proves that the length is checked before
        // anything is written.
        QVERIFY(!tvtest::booksFileExists(app.dataPath(QStringLiteral("InvTxt1.ini"))));
        dialog.CancelBtn->click();
    }

    // Line breaks in a line text or an invoice comment come back as they went in: a text's
    // breaks as its lines, a comment's escaped in its one value; nothing spills into other keys.
    void lineBreaksAreKept()
    {
        AppDatabase app;
        invoicing::InvoiceLineTexts texts(app.dataFolder(), 1);
        // All three kinds of break split a text: the first string gives two lines, and the second
        // gives three through its CR LF and its lone CR, so two strings are read back as five
        // lines.
        QVERIFY(texts.write(QStringLiteral("9"), 4, {QStringLiteral("one\ntwo"), QStringLiteral("three\r\nfour\rfive")}));
        QCOMPARE(texts.read(QStringLiteral("9"), 4), (QStringList{"one", "two", "three", "four", "five"}));
        QVERIFY(texts.write(QStringLiteral("9"), 6, {QStringLiteral("x\n[10]\n1Lines=1\n1-0=planted")}));
        QCOMPARE(texts.read(QStringLiteral("10"), 1), QStringList{});

        const QString folder = app.dataFolder();
        const QString comment = QStringLiteral("Deliver Monday\nBack door\\gate\r\n[1043]\r\nComment=planted");
        QVERIFY(invoicing::writeInvoiceComment(folder, QStringLiteral("1042"), comment));
        // The breaks return as plain line feeds, so the CR LF before [1043] has become one
        // character. The backslash in the text comes back single, which means the escaping has to
        // tell it apart from its own marks.
        QCOMPARE(invoicing::invoiceComment(folder, QStringLiteral("1042")),
                 QStringLiteral("Deliver Monday\nBack door\\gate\n[1043]\nComment=planted"));
        QCOMPARE(invoicing::invoiceComment(folder, QStringLiteral("1043")), QString());
        // Two line ends are the section header and one Comment line, so the whole comment, breaks
        // included, sits in a single value.
        QCOMPARE(fileText(invoicing::commentsFile(folder)).count(QStringLiteral("\r\n")), 2);
        // A comment an older installation wrote, backslash and all, reads as it stands.
        writeFile(invoicing::commentsFile(folder), "[77]\r\nComment=Key under C:\\temp mat\r\n");
        // The path has a backslash followed by a t. A reader that undid escapes in every value
        // would turn this pair into a tab, so values from older files must be told apart from
        // escaped ones.
        QCOMPARE(invoicing::invoiceComment(folder, QStringLiteral("77")), QStringLiteral("Key under C:\\temp mat"));
    }

    void theInvoiceWindowsTextButton()
    {
        AppDatabase app;
        invtest::seedCompanies(app);
        Invoice empty;
        empty.number = QStringLiteral("1001");
        invtest::addInvoice(app, empty);
        Invoice withLines;
        withLines.number = QStringLiteral("1002");
        invtest::addInvoice(app, withLines);
        // The line's number is 7 although it is the invoice's sole line, so a number can't be
        // confused with a position in the checks below.
        invtest::addLine(app, withLines, {7, "Door", {}, {}, 1.0, 100.0, 13.04});
        ScreenScript script;
        TBillingForm form;
        form.iCoyCode = 1;
        tvtest::showForm(form);
        QVERIFY(form.TextBtn->isEnabled());
        // The window opens on invoice 1001, which has no lines. The button is enabled all the
        // same, and the click answers with a message and a beep instead of the dialog.
        form.TextBtn->click();
        QCOMPARE(script.texts(), QStringList{"Please create at least one detail line to associate text with."});
        QCOMPARE(script.messages().front().beeps, 1);
        QVERIFY(script.dialogsRun().isEmpty());

        form.InvNavigator->press(ui::Navigator::Next);
        // The handler is set up before the click, since the dialog is opened, filled and saved
        // while the click is still running. The file is read directly after it.
        script.onDialog<TInvTextForm>([](TInvTextForm &dialog) {
            QCOMPARE(dialog.windowTitle(), QStringLiteral("Text for invoice item."));
            QCOMPARE(dialog.sCoyCode, QStringLiteral("1"));
            QCOMPARE(dialog.iLineNo, 7);
            QCOMPARE(dialog.sInvoice, QStringLiteral("1002"));
            QTest::keyClicks(dialog.Memo1, QStringLiteral("Painted white"));
            dialog.SaveBtn->click();
        });
        form.TextBtn->click();
        QCOMPARE(invoicing::InvoiceLineTexts(app.dataFolder(), 1).read(QStringLiteral("1002"), 7),
                 QStringList{"Painted white"});
        // The window's deletion of the line takes its text with it.
        QTest::keyClick(&form, Qt::Key_F12);
        QCOMPARE(invoicing::InvoiceLineTexts(app.dataFolder(), 1).read(QStringLiteral("1002"), 7), QStringList{});
    }

    // ---- the delivery address

    void aDeliveryAddressIsKeptForItsInvoiceAndCompany()
    {
        AppDatabase app;
        ScreenScript script;
        {
            TTempAddressForm dialog;
            openAddress(dialog, app, QStringLiteral("1234"), 1);
            QCOMPARE(dialog.windowTitle(), QStringLiteral("Enter temporary/delivery address"));
            QVERIFY(!dialog.keepsPlacement());
            for (QLineEdit *e : {dialog.Edit1, dialog.Edit2, dialog.Edit3, dialog.Edit4})
                QVERIFY(e->text().isEmpty());
            // Refused without a street, then accepted as on a first attempt.
            QTest::keyClicks(dialog.Edit3, QStringLiteral("Nelson"));
            // A city alone is not enough. The refusal keeps the dialog open with its entries, so
            // the next attempt needs just the street and the postcode added to the "Nelson"
            // already typed.
            dialog.AcceptBtn->click();
            QCOMPARE(script.texts(), QStringList{"You need to enter at least a street address to accept!"});
            QCOMPARE(script.messages().front().beeps, 1);
            QVERIFY(dialog.isVisible());
            QVERIFY(!dialog.bAccepted);
            QTest::keyClicks(dialog.Edit1, QStringLiteral("12 Main Road"));
            QTest::keyClicks(dialog.Edit4, QStringLiteral("7010"));
            dialog.AcceptBtn->click();
            QVERIFY(dialog.bAccepted);
            QVERIFY(!dialog.isVisible());
            QCOMPARE(dialog.address().street, QStringLiteral("12 Main Road"));
        }
        const QString written = fileText(app.dataPath(QStringLiteral("TempAddr.ini")));
        // The section joins invoice number and company. An empty field is still written, as Suburb
        // shows, so all four keys are present after an accept.
        QVERIFY2(written.contains(QStringLiteral("[1234-1]\r\nStreet=12 Main Road\r\nSuburb=\r\nCity=Nelson\r\n"
                                                 "PostZone=7010\r\n")),
                 qPrintable(written));
        {
            TTempAddressForm dialog;
            openAddress(dialog, app, QStringLiteral("1234"), 1);
            QCOMPARE(dialog.Edit1->text(), QStringLiteral("12 Main Road"));
            QCOMPARE(dialog.Edit3->text(), QStringLiteral("Nelson"));
            QCOMPARE(dialog.Edit4->text(), QStringLiteral("7010"));
            // Loading a stored address does not count as accepting it; bAccepted stays false until
            // the button is pressed.
            QVERIFY(!dialog.bAccepted);
            // "Cancel" writes nothing.
            dialog.Edit1->setText(QStringLiteral("Other"));
            dialog.CancelBtn->click();
            QVERIFY(!dialog.bAccepted);
        }
        QCOMPARE(fileText(app.dataPath(QStringLiteral("TempAddr.ini"))), written);
        {
            // The same number in company 2 is another invoice.
            TTempAddressForm dialog;
            openAddress(dialog, app, QStringLiteral("1234"), 2);
            QVERIFY(dialog.Edit1->text().isEmpty());
            QTest::keyClicks(dialog.Edit1, QStringLiteral("1 Quay Street"));
            dialog.AcceptBtn->click();
        }
        const invoicing::DeliveryAddress first = invoicing::readDeliveryAddress(app.dataFolder(), QStringLiteral("1234"), 1);
        const invoicing::DeliveryAddress second = invoicing::readDeliveryAddress(app.dataFolder(), QStringLiteral("1234"), 2);
        QCOMPARE(first.street, QStringLiteral("12 Main Road"));
        QCOMPARE(second.street, QStringLiteral("1 Quay Street"));
        // Both addresses share one file. The second accept must keep section [1234-1], and company
        // 2's city stays empty instead of picking up "Nelson" from company 1.
        QCOMPARE(second.city, QString());
    }

    void aStoredAddressWithoutAStreetIsNotOffered()
    {
        AppDatabase app;
        // Invoice 88 has everything but a street; invoice 89 has its keys in lower case and no
        // suburb or postcode.
        writeFile(app.dataPath(QStringLiteral("TempAddr.ini")),
                  "[88-1]\r\nStreet=\r\nSuburb=Stoke\r\nCity=Nelson\r\nPostZone=7011\r\n"
                  "[89-1]\r\nstreet=4 Hill St\r\ncity=Motueka\r\n");
        ScreenScript script;
        {
            TTempAddressForm dialog;
            openAddress(dialog, app, QStringLiteral("88"), 1);
            // The street decides: without it, the stored suburb, city and postcode are not shown
            // either, and the dialog opens as for a new address.
            for (QLineEdit *e : {dialog.Edit1, dialog.Edit2, dialog.Edit3, dialog.Edit4})
                QVERIFY(e->text().isEmpty());
        }
        {
            // Keys in any case, and missing keys read as empty.
            TTempAddressForm dialog;
            openAddress(dialog, app, QStringLiteral("89"), 1);
            QCOMPARE(dialog.Edit1->text(), QStringLiteral("4 Hill St"));
            QCOMPARE(dialog.Edit3->text(), QStringLiteral("Motueka"));
            QVERIFY(dialog.Edit2->text().isEmpty());
        }
    }

    void theInvoiceWindowAsksForItWhileTicked()
    {
        AppDatabase app;
        invtest::seedCompanies(app);
        Invoice inv;
        invtest::addInvoice(app, inv);
        ScreenScript script;
        TBillingForm form;
        form.iCoyCode = 1;
        tvtest::showForm(form);
        // With the box unticked the call returns no address and opens no dialog.
        QVERIFY(!form.manualDeliveryAddress());
        QVERIFY(script.dialogsRun().isEmpty());
        form.TempAddrCheck->setChecked(true);
        script.onDialog<TTempAddressForm>([&](TTempAddressForm &dialog) {
            QCOMPARE(dialog.sInvNo, QStringLiteral("1001"));
            QCOMPARE(dialog.iCoyCode, 1);
            QCOMPARE(dialog.sDataFolder, app.dataFolder());
            QTest::keyClicks(dialog.Edit1, QStringLiteral("12 Main Road"));
            dialog.AcceptBtn->click();
        });
        const auto address = form.manualDeliveryAddress();
        QVERIFY(address);
        QCOMPARE(address->street, QStringLiteral("12 Main Road"));
        script.onDialog<TTempAddressForm>([](TTempAddressForm &dialog) { dialog.CancelBtn->click(); });
        // An address for this invoice is already stored from the accept above, yet "Cancel" still
        // yields none. Each call while ticked asks again, and the result follows that answer, not
        // the file.
        QVERIFY(!form.manualDeliveryAddress());

        // Deleting the invoice removes its address.
        script.answer(QStringLiteral("Confirm you wish to delete this invoice."), ui::Answer::Yes);
        // The cancelled dialog left section [1001-1] in place, so there is an address for the
        // deletion to remove. The answer to its question has to be scripted beforehand.
        form.DeleteInvoice();
        QVERIFY(!fileText(app.dataPath(QStringLiteral("TempAddr.ini"))).contains(QStringLiteral("[1001-1]")));
    }
};

TV_TEST_CLASS(TestLineTextsAndAddress)
#include "tst_linetextsandaddress.moc"
