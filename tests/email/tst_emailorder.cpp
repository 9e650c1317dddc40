// The e-mail sender window driven as its callers use it, against a real mail server on
// loopback: what each caller passes arrives (sender, recipient, subject, body, the attached
// document's bytes), "Retain message" keeps the edited text for the next message, the address
// handed back to the caller, Cancel, and a failed send that leaves the window open with the
// server's reason.

#include "AppDatabase.h"
#include "ScreenScript.h"
#include "SmtpTestServer.h"
#include "TestMain.h"

#include "email/EmailOrder.h"
#include "email/EmailSending.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ModalRunner.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Runs the form as its caller does; `user` acts on it while it is shown.
int runSender(tvtest::ScreenScript &script, TEmailOrderForm &form, const std::function<void(TEmailOrderForm &)> &user)
{
    // The handler has to be registered before runModal, because that call returns only once the
    // window has closed. The handler's argument and the caller's form are the same object, so
    // fields such as bSent can be read from the form afterwards.
    script.onDialog<TEmailOrderForm>(user);
    return ui::runModal(&form);
}

// Clears the field first because keyClicks adds to what is already there.
// failedSendStaysOpenWithTheReason calls this twice on one window, and the second password must
// replace the first. An empty password leaves the field blank.
void typePasswordAndSend(TEmailOrderForm &form, const QString &password = tvtest::SmtpTestServer::password())
{
    form.edPassword->clear();
    QTest::keyClicks(form.edPassword, password);
    form.btnSend->click();
}

// A file that can't be opened gives a marker instead of an empty array, so a comparison with
// QByteArray() passes only for a file that exists and is empty.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// WriteOnly truncates, so earlier contents are replaced. The file is closed when the function
// returns, so the bytes are on disk before the form looks for them. A failed QVERIFY here leaves
// only this helper, not the test that called it.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Holds every byte value from 0 to 255, so zero bytes, line breaks and bytes above 127 must all
// survive the mail encoding. The size is 9 + 256 + 7 = 272 bytes.
QByteArray pdfBytes()
{
    QByteArray bytes("%PDF-1.4\n");
    // The counter is an int because 256 doesn't fit in a char, and bytes are appended singly
    // because a C string would stop at the zero.
    for (int b = 0; b < 256; ++b)
        bytes.append(static_cast<char>(b));
    return bytes + "\n%%EOF\n";
}

}  // namespace

// One mail server serves the whole run, while the program folder, company and mail settings are
// set up again for each data row. What a row leaves in the files or the server's list must not be
// relied on by the next.
class TestEmailOrderForm : public QObject {
    Q_OBJECT

    tvtest::SmtpTestServer server;
    // Exists only between init() and cleanup(). Qt Test calls the _data functions before init(),
    // so they can't use programFile(); paths are built in the test bodies instead.
    std::unique_ptr<tvtest::AppDatabase> app;

    QString programFile(const QString &name) const { return QDir(app->programFolder()).filePath(name); }

private Q_SLOTS:
    // Runs once, before any init(), since init() asks the running server for its settings. If this
    // fails, Qt Test runs none of the test functions.
    void initTestCase()
    {
        QString error;
        QVERIFY2(server.start(&error), qPrintable(error));
    }

    // Runs before each data row. The server outlives the rows, so its messages are cleared here;
    // otherwise waitForMessages(1) could be satisfied by an earlier row's mail.
    void init()
    {
        server.clearMessages();
        app = std::make_unique<tvtest::AppDatabase>();
        // The tests expect BUSNAME in the window title and SIGNAME in the From field.
        app->setCompany({{QStringLiteral("BUSNAME"), QStringLiteral("Acme Plumbing Ltd")},
                         {QStringLiteral("SIGNAME"), QStringLiteral("accounts@acme.co.nz")}});
        QString error;
        // Saved for every row, so the row in missingInputIsAskedFor that overwrites the settings
        // with blank ones can't affect the rows after it.
        QVERIFY2(email::saveSmtpSettings(server.settings(mail::TlsMode::StartTls), &error), qPrintable(error));
    }

    void cleanup() { app.reset(); }

    void sendsWhatTheCallerPasses_data()
    {
        // The first four columns are what the caller passes along with the subject. standardFile
        // is the file the form is expected to read for that sType, and body is the text expected
        // in the window and in the mail. Each row's values must follow the order of the columns.
        QTest::addColumn<QString>("sType");
        QTest::addColumn<bool>("bUseStandText");
        QTest::addColumn<QString>("sText");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("standardFile");
        QTest::addColumn<QString>("body");
        QTest::newRow("invoice window") << QStringLiteral("INV") << true << QString() << QStringLiteral("invoice.pdf")
                                        << QStringLiteral("Invoice.") << QStringLiteral("Invoice.txt")
                                        << QStringLiteral("Please find your invoice attached.\nRegards\n");
        QTest::newRow("statements") << QStringLiteral("STATE") << true << QString() << QStringLiteral("statement.pdf")
                                    << QStringLiteral("Statement") << QStringLiteral("Statement.txt")
                                    << QStringLiteral("Your statement.\n");
        QTest::newRow("supplier order") << QStringLiteral("ORDER") << true << QString()
                                        << QStringLiteral("stockorder.pdf") << QStringLiteral("Stock order.")
                                        << QStringLiteral("Orders.txt") << QStringLiteral("Please supply.\n");
        QTest::newRow("quick quote") << QStringLiteral("QUOTE") << true << QString() << QStringLiteral("quote.pdf")
                                     << QStringLiteral("Order confirmation") << QStringLiteral("Quotes.txt")
                                     << QStringLiteral("Your quote.\n");
        // An empty type falls back to Message.txt, and an empty file name means the mail goes
        // without an attachment.
        QTest::newRow("customer operations") << QString() << true << QString() << QString()
                                             << QStringLiteral("From - Acme Plumbing Ltd")
                                             << QStringLiteral("Message.txt") << QStringLiteral("Kia ora.\n");
        // With bUseStandText false the body must come from sText, so standardFile is empty and the
        // test writes no standard text for this row.
        QTest::newRow("action reminder") << QStringLiteral("CONREM") << false
                                         << QStringLiteral("Call back about the hot water cylinder.") << QString()
                                         << QStringLiteral("Reminder notice.") << QString()
                                         << QStringLiteral("Call back about the hot water cylinder.");
    }

    void sendsWhatTheCallerPasses()
    {
        QFETCH(QString, sType);
        QFETCH(bool, bUseStandText);
        QFETCH(QString, sText);
        QFETCH(QString, fileName);
        QFETCH(QString, subject);
        QFETCH(QString, standardFile);
        QFETCH(QString, body);
        // Written before the form runs so that there is a text to load. Each row has its own
        // wording, so reading the wrong file for a type would show up as a wrong body.
        if (!standardFile.isEmpty())
            writeFile(programFile(standardFile), body.toUtf8());
        const QString attachment = fileName.isEmpty() ? QString() : programFile(fileName);
        if (!attachment.isEmpty())
            writeFile(attachment, pdfBytes());

        tvtest::ScreenScript script;
        TEmailOrderForm form;
        form.iCoyCode = 1;
        form.sEmailAddress = QStringLiteral("customer@example.net");
        form.sType = sType;
        form.bUseStandText = bUseStandText;
        form.sText = sText;
        // The form is given the full path, yet edAttachment is expected to show the bare file
        // name, for example invoice.pdf.
        form.sFileLoc = attachment;
        form.edSubject->setText(subject);
        // These checks see the window as it opens, before anything is typed. One that fails leaves
        // only the lambda: the failure is recorded, the send is skipped, and the code after
        // runSender still runs.
        const int result = runSender(script, form, [&](TEmailOrderForm &shown) {
            QCOMPARE(shown.windowTitle(), QStringLiteral("Sending emails for : Acme Plumbing Ltd"));
            QCOMPARE(shown.edFrom->text(), QStringLiteral("accounts@acme.co.nz"));
            QVERIFY(shown.edFrom->isReadOnly());
            QCOMPARE(shown.edTo->text(), QStringLiteral("customer@example.net"));
            QCOMPARE(shown.memMessage->toPlainText(), body);
            QCOMPARE(shown.edAttachment->text(), fileName);
            // The box starts ticked for a standard text and unticked for the caller's own text.
            QCOMPARE(shown.cbRetain->isChecked(), bUseStandText);
            QCOMPARE(shown.edPassword->echoMode(), QLineEdit::Password);
            typePasswordAndSend(shown);
        });
        QCOMPARE(result, int(ui::mrOk));
        QVERIFY(form.bSent);
        // The address was left as given, so there is nothing new to hand back.
        QCOMPARE(form.sNewAddr, QString());
        // A successful send puts up no message box.
        QCOMPARE(script.texts(), QStringList());
        // The window keeps its place in the section of the mail settings, beside them.
        QVERIFY(readFile(programFile(QStringLiteral("KDWCash.ini"))).contains("Left="));
        // Read back after the window has stored its place, to show that doing so left the mail
        // settings as they were.
        QCOMPARE(email::loadSmtpSettings().port, server.startTlsPort());

        const QList<tvtest::ReceivedMail> mails = server.waitForMessages(1);
        QCOMPARE(mails.size(), 1);
        const tvtest::ReceivedMail &mail = mails.first();
        QCOMPARE(mail.header(QStringLiteral("From")), QStringLiteral("accounts@acme.co.nz"));
        QCOMPARE(mail.header(QStringLiteral("To")), QStringLiteral("customer@example.net"));
        QCOMPARE(mail.header(QStringLiteral("Subject")), subject);
        QCOMPARE(mail.text(), body);
        const QMap<QString, QByteArray> parts = mail.parts();
        if (fileName.isEmpty()) {
            // Comparing the whole key list shows that the text is the only part, so no empty
            // attachment was added.
            QCOMPARE(parts.keys(), QStringList({QStringLiteral("part1")}));
        } else {
            // value() gives an empty array for a name that isn't there, so a missing or misnamed
            // attachment fails here as well.
            QCOMPARE(parts.value(fileName), pdfBytes());
        }
    }

    // The test writes no Quotes.txt, but the file must exist by the time the window is shown and
    // still be empty after it closes. The handler never presses Send, hence bSent stays false.
    void missingStandardTextStartsEmpty()
    {
        tvtest::ScreenScript script;
        TEmailOrderForm form;
        form.iCoyCode = 1;
        form.sType = QStringLiteral("QUOTE");
        form.bUseStandText = true;
        runSender(script, form, [&](TEmailOrderForm &shown) {
            QCOMPARE(shown.memMessage->toPlainText(), QString());
            QVERIFY(QFile::exists(programFile(QStringLiteral("Quotes.txt"))));
        });
        QCOMPARE(readFile(programFile(QStringLiteral("Quotes.txt"))), QByteArray());
        QVERIFY(!form.bSent);
    }

    // The text is expected to be kept only when the box is both visible and ticked at the moment
    // of sending, whichever source the text came from.
    void retainMessageKeepsTheEditedText_data()
    {
        QTest::addColumn<bool>("bUseStandText");
        QTest::addColumn<bool>("shown");  // the caller shows the box
        QTest::addColumn<bool>("tick");   // what the user leaves it at
        QTest::addColumn<bool>("kept");
        QTest::newRow("standard text, left ticked") << true << true << true << true;
        QTest::newRow("standard text, unticked") << true << true << false << false;
        // Here the caller's words plus the typed line replace the contents of Orders.txt, although
        // the standard text was never loaded into the window.
        QTest::newRow("caller's text, box shown and ticked") << false << true << true << true;
        QTest::newRow("caller's text, box hidden") << false << false << false << false;
    }

    void retainMessageKeepsTheEditedText()
    {
        QFETCH(bool, bUseStandText);
        QFETCH(bool, shown);
        QFETCH(bool, tick);
        QFETCH(bool, kept);
        const QByteArray standard("Dear customer,\nYour order is attached.\n");
        writeFile(programFile(QStringLiteral("Orders.txt")), standard);

        tvtest::ScreenScript script;
        TEmailOrderForm form;
        form.iCoyCode = 1;
        form.sEmailAddress = QStringLiteral("supplier@example.net");
        form.sType = QStringLiteral("ORDER");
        form.bUseStandText = bUseStandText;
        form.sText = QStringLiteral("Caller's words.\n");
        form.edSubject->setText(QStringLiteral("Stock order."));
        // Set before the window is shown, as a caller would do it. A child widget's isVisible() is
        // true only while its window is shown, so the outcome is checked inside the handler.
        form.cbRetain->setVisible(shown);
        QString sentBody;
        runSender(script, form, [&](TEmailOrderForm &dialog) {
            QCOMPARE(dialog.cbRetain->isVisible(), shown || bUseStandText);
            // A user can't change a hidden box, so it is left in whatever state the form gave it.
            if (dialog.cbRetain->isVisible())
                dialog.cbRetain->setChecked(tick);
            // Typed text goes in at the cursor. Both starting texts end in a line break, so the
            // addition becomes a last line of its own.
            dialog.memMessage->moveCursor(QTextCursor::End);
            QTest::keyClicks(dialog.memMessage, QStringLiteral("Delivery to the back door, please."));
            // Taken before sending, as the exact text that the standard file must hold afterwards
            // if it is kept.
            sentBody = dialog.memMessage->toPlainText();
            typePasswordAndSend(dialog);
        });
        QVERIFY(form.bSent);
        QCOMPARE(server.waitForMessages(1).size(), 1);
        QCOMPARE(readFile(programFile(QStringLiteral("Orders.txt"))), kept ? sentBody.toUtf8() : standard);
    }

    void addressHandedBack_data()
    {
        QTest::addColumn<QString>("sEmailAddress");
        QTest::addColumn<QString>("typed");  // empty: left as given
        QTest::addColumn<QString>("sNewAddr");
        QTest::newRow("none given, one typed") << QString() << QStringLiteral(" new@example.net ")
                                               << QStringLiteral("new@example.net");
        QTest::newRow("given, unchanged") << QStringLiteral("old@example.net") << QString() << QString();
        QTest::newRow("given, retyped in capitals") << QStringLiteral("old@example.net")
                                                    << QStringLiteral("OLD@example.net") << QString();
        QTest::newRow("given, changed") << QStringLiteral("old@example.net") << QStringLiteral("new@example.net")
                                        << QStringLiteral("new@example.net");
    }

    void addressHandedBack()
    {
        QFETCH(QString, sEmailAddress);
        QFETCH(QString, typed);
        QFETCH(QString, sNewAddr);
        tvtest::ScreenScript script;
        TEmailOrderForm form;
        form.iCoyCode = 1;
        form.sEmailAddress = sEmailAddress;
        form.edSubject->setText(QStringLiteral("Invoice."));
        runSender(script, form, [&](TEmailOrderForm &shown) {
            if (!typed.isEmpty()) {
                // The field already holds the address the caller gave, so it is emptied before the
                // new one is typed.
                shown.edTo->clear();
                QTest::keyClicks(shown.edTo, typed);
            }
            typePasswordAndSend(shown);
        });
        QVERIFY(form.bSent);
        QCOMPARE(form.sNewAddr, sNewAddr);
        const QList<tvtest::ReceivedMail> mails = server.waitForMessages(1);
        QCOMPARE(mails.size(), 1);
        // Lower-cased on both sides because the row retyped in capitals checks where the mail
        // goes, not how the address is spelt in the header.
        QCOMPARE(mails.first().header(QStringLiteral("To")).toLower(),
                 (typed.isEmpty() ? sEmailAddress : typed.trimmed()).toLower());
    }

    // Recipient and password are both filled in, so pressing Cancel is what prevents the send. The
    // same start, with no address given and one typed, would hand the address back after a send;
    // after Cancel sNewAddr must stay empty.
    void cancelSendsNothing()
    {
        tvtest::ScreenScript script;
        TEmailOrderForm form;
        form.iCoyCode = 1;
        form.sEmailAddress = QString();
        const int result = runSender(script, form, [&](TEmailOrderForm &shown) {
            QTest::keyClicks(shown.edTo, QStringLiteral("new@example.net"));
            QTest::keyClicks(shown.edPassword, tvtest::SmtpTestServer::password());
            shown.btnCancel->click();
        });
        QCOMPARE(result, int(ui::mrCancel));
        QVERIFY(!form.bSent);
        QCOMPARE(form.sNewAddr, QString());
        QVERIFY(server.messages().isEmpty());
    }

    // Sends twice from one showing of the window, first with a wrong password and then with the
    // right one. The checks between the two clicks rely on btnSend->click() returning only after
    // the attempt has finished.
    void failedSendStaysOpenWithTheReason()
    {
        writeFile(programFile(QStringLiteral("Invoice.txt")), "Invoice attached.\n");
        tvtest::ScreenScript script;
        TEmailOrderForm form;
        form.iCoyCode = 1;
        form.sEmailAddress = QStringLiteral("customer@example.net");
        form.sType = QStringLiteral("INV");
        form.bUseStandText = true;
        form.edSubject->setText(QStringLiteral("Invoice."));
        const QString wrong = QStringLiteral("not the password");
        const int result = runSender(script, form, [&](TEmailOrderForm &shown) {
            shown.memMessage->setPlainText(QStringLiteral("Edited, not yet sent.\n"));
            typePasswordAndSend(shown, wrong);
            QVERIFY(shown.isVisible());
            QVERIFY(!shown.bSent);
            // The form's own sentence comes first, then the server's reply; 535 is the SMTP code
            // for failed authentication. This check also guards the first() call after it, since a
            // mismatch leaves the handler.
            QCOMPARE(script.texts(),
                     QStringList({QStringLiteral("The message was not sent.  535 Incorrect authentication data")}));
            QCOMPARE(script.messages().first().kind, ui::MsgKind::Error);
            // Nothing is kept from a failed send: the standard text is as it was.
            QCOMPARE(readFile(programFile(QStringLiteral("Invoice.txt"))), QByteArray("Invoice attached.\n"));
            // What was typed is still there, and the right password sends it.
            QCOMPARE(shown.memMessage->toPlainText(), QStringLiteral("Edited, not yet sent.\n"));
            typePasswordAndSend(shown);
        });
        QCOMPARE(result, int(ui::mrOk));
        QVERIFY(form.bSent);
        const QList<tvtest::ReceivedMail> mails = server.waitForMessages(1);
        QCOMPARE(mails.size(), 1);
        QCOMPARE(mails.first().text(), QStringLiteral("Edited, not yet sent.\n"));
        // The box starts ticked for a standard text, so the successful second attempt stores the
        // edited text in place of the old one.
        QCOMPARE(readFile(programFile(QStringLiteral("Invoice.txt"))), QByteArray("Edited, not yet sent.\n"));
        // The password went to the server and nowhere else.
        for (const QString &file : {QStringLiteral("KDWCash.ini"), QStringLiteral("Invoice.txt")})
            QVERIFY(!readFile(programFile(file)).contains(tvtest::SmtpTestServer::password().toUtf8()));
        for (const QString &text : script.texts())
            QVERIFY(!text.contains(wrong));
    }

    // In the first three rows the form asks for what is lacking. In the last two the input is
    // filled in but unusable, and the message begins as it does for any failed send.
    void missingInputIsAskedFor_data()
    {
        QTest::addColumn<bool>("serverSetUp");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("message");
        const QString password = tvtest::SmtpTestServer::password();
        const QString customer = QStringLiteral("customer@example.net");
        QTest::newRow("no recipient") << true << QString() << password << QStringLiteral("Type the address to send to.");
        QTest::newRow("no password") << true << customer << QString()
                                     << QStringLiteral("Type the password for the mail server.");
        QTest::newRow("no mail server")
            << false << customer << password
            << QStringLiteral("No mail server is set up. Enter it under E-mail settings in System settings.");
        // The line break would end the To header and turn the rest into a Bcc header, so the
        // address must be refused as a whole.
        QTest::newRow("recipient that could add headers")
            << true << QStringLiteral("customer@example.net\nBcc: victim@example.org") << password
            << QStringLiteral("The message was not sent.  The recipient's address is not valid.");
        // The expected text stops at the colon because the path that follows differs from run to
        // run; the test therefore compares only the beginning.
        QTest::newRow("attached file gone") << true << customer << password
                                            << QStringLiteral("The message was not sent.  The file to attach was not found: ");
    }

    void missingInputIsAskedFor()
    {
        QFETCH(bool, serverSetUp);
        QFETCH(QString, to);
        QFETCH(QString, password);
        QFETCH(QString, message);
        if (!serverSetUp) {
            QString error;
            // Default settings replace the ones init() saved, which leaves no server set up.
            QVERIFY(email::saveSmtpSettings(mail::SmtpSettings(), &error));
        }
        tvtest::ScreenScript script;
        TEmailOrderForm form;
        form.iCoyCode = 1;
        form.sEmailAddress = to;
        // The row is recognised by the ending of its message, because its path can't be built in
        // the _data function. Nothing writes invoice.pdf in this test, so the file is missing when
        // the form looks for it.
        if (message.endsWith(QStringLiteral("found: ")))
            form.sFileLoc = programFile(QStringLiteral("invoice.pdf"));
        runSender(script, form, [&](TEmailOrderForm &shown) {
            typePasswordAndSend(shown, password);
            QVERIFY(shown.isVisible());
        });
        QVERIFY(!form.bSent);
        // Exactly one message is expected, so a single click must not complain twice about the
        // same input.
        QCOMPARE(script.texts().size(), 1);
        QVERIFY2(script.texts().first().startsWith(message), qPrintable(script.texts().first()));
        QVERIFY(server.messages().isEmpty());
    }

    void senderTypedWhenTheCompanyHasNoAddress()
    {
        // Blanks the address that init() gave the company. It has to happen before the form runs,
        // since the From field is filled from it.
        app->setCompany({{QStringLiteral("SIGNAME"), QString()}});
        tvtest::ScreenScript script;
        TEmailOrderForm form;
        form.iCoyCode = 1;
        form.sEmailAddress = QStringLiteral("customer@example.net");
        runSender(script, form, [&](TEmailOrderForm &shown) {
            // The field is read-only when the company has an address, as sendsWhatTheCallerPasses
            // checks, and opens for typing only when there is none.
            QVERIFY(!shown.edFrom->isReadOnly());
            QTest::keyClicks(shown.edFrom, QStringLiteral("owner@acme.co.nz"));
            typePasswordAndSend(shown);
        });
        QVERIFY(form.bSent);
        const QList<tvtest::ReceivedMail> mails = server.waitForMessages(1);
        QCOMPARE(mails.size(), 1);
        QCOMPARE(mails.first().header(QStringLiteral("From")), QStringLiteral("owner@acme.co.nz"));
        // Return-path stands for the envelope sender in SMTP, so the typed address must be used
        // there as well as in the From header.
        QCOMPARE(mails.first().header(QStringLiteral("Return-path")), QStringLiteral("<owner@acme.co.nz>"));
    }
};

// The moc include after this is needed because a Q_OBJECT class is declared in a .cpp file;
// without it the class's meta-object code would be missing at link time.
TV_TEST_CLASS(TestEmailOrderForm)
#include "tst_emailorder.moc"
