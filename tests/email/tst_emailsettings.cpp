// The mail server settings window: shows what KDWCash.ini holds, saves what is typed (and the
// sender then uses it), refuses settings it cannot use with nothing written, follows the
// security mode with its standard port, and picks a CA file through the chooser.

#include "DataFolder.h"
#include "ScreenScript.h"
#include "TestMain.h"

#include "email/EmailSending.h"
#include "email/EmailSettings.h"
#include "platform/ui/Edits.h"
#include "platform/ui/ModalRunner.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Gives an empty array when the ini file is missing or cannot be opened, so a check that "Host" is
// absent holds both for no file and for a file without that key.
QByteArray iniText(const tvtest::DataFolder &folder)
{
    QFile file(QDir(folder.programFolder()).filePath(QStringLiteral("KDWCash.ini")));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Clears the box and then sends key clicks, so the form sees the edits a user would make. Without
// the clearing, the keys would be added to the old text. An empty text sends no keys and leaves
// the box empty, which the "no server" row relies on.
void retype(QLineEdit *edit, const QString &text)
{
    edit->selectAll();
    edit->del();
    QTest::keyClicks(edit, text);
}

}  // namespace

// The handler given to onDialog() has to be registered before ui::runModal(), which returns only
// once the form is closed. The handler therefore does the checking and typing and must end by
// closing the form with Save or Cancel.
class TestEmailSettingsForm : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void showsAndSavesTheSettings()
    {
        tvtest::DataFolder folder;
        const QString ca = folder.path(QStringLiteral("company-ca.pem"));
        QFile caFile(ca);
        QVERIFY(caFile.open(QIODevice::WriteOnly));
        // An empty file is enough for the CA path to be accepted. It has to exist, since a path
        // that cannot be read is refused when saving.
        caFile.close();
        mail::SmtpSettings before;
        before.host = QStringLiteral("mail.acme.co.nz");
        // Neither 465 nor 587, so the form must treat it as the server's own port and leave it
        // alone when the mode changes.
        before.port = 2525;
        before.userName = QStringLiteral("accounts");
        QString error;
        QVERIFY(email::saveSmtpSettings(before, &error));

        tvtest::ScreenScript script;
        // Set up before Browse is clicked, because the chooser is answered from the script while
        // that click is still running.
        script.chooseFile(ca);
        script.onDialog<TEmailSettingsForm>([&](TEmailSettingsForm &form) {
            QCOMPARE(form.edHost->text(), QStringLiteral("mail.acme.co.nz"));
            QCOMPARE(form.cbSecurity->currentText(), QStringLiteral("STARTTLS"));
            QCOMPARE(form.edPort->text(), QStringLiteral("2525"));
            QCOMPARE(form.edUser->text(), QStringLiteral("accounts"));
            retype(form.edHost, QStringLiteral("smtp.example.net"));
            // Index 1 is implicit TLS and index 0 is STARTTLS, as the mode saved below confirms.
            form.cbSecurity->setCurrentIndex(1);
            QCOMPARE(form.edPort->text(), QStringLiteral("2525"));  // the server's own port stays
            retype(form.edPort, QStringLiteral("465"));
            retype(form.edUser, QStringLiteral("owner@acme.co.nz"));
            form.btnBrowse->click();
            QCOMPARE(form.edCAFile->text(), ca);
            form.btnSave->click();
        });
        TEmailSettingsForm form;
        QCOMPARE(ui::runModal(&form), int(ui::mrOk));
        QVERIFY(form.bSaved);
        // An empty list: the save went through without a message.
        QCOMPARE(script.texts(), QStringList());

        // Read through the sender's own loader, so the test covers the path from the form's boxes
        // to the settings a send would use.
        const mail::SmtpSettings after = email::loadSmtpSettings();
        QCOMPARE(after.host, QStringLiteral("smtp.example.net"));
        QCOMPARE(after.tls, mail::TlsMode::Implicit);
        QCOMPARE(after.port, 465);
        QCOMPARE(after.userName, QStringLiteral("owner@acme.co.nz"));
        QCOMPARE(after.caFile, ca);
    }

    // With nothing saved, the form starts on 587. Choosing implicit TLS turns it into 465 and
    // going back restores 587, because the box held the standard port of the mode being left.
    void standardPortFollowsTheMode()
    {
        tvtest::DataFolder folder;
        tvtest::ScreenScript script;
        script.onDialog<TEmailSettingsForm>([&](TEmailSettingsForm &form) {
            QCOMPARE(form.edPort->text(), QStringLiteral("587"));
            form.cbSecurity->setCurrentIndex(1);
            QCOMPARE(form.edPort->text(), QStringLiteral("465"));
            form.cbSecurity->setCurrentIndex(0);
            QCOMPARE(form.edPort->text(), QStringLiteral("587"));
            form.btnCancel->click();
        });
        TEmailSettingsForm form;
        QCOMPARE(ui::runModal(&form), int(ui::mrCancel));
        QVERIFY(!form.bSaved);
        // Cancel must write nothing, even though the mode was changed twice.
        QVERIFY(!iniText(folder).contains("Host"));
    }

    // Each row has one thing wrong and leaves the rest usable, so the message names the box at
    // fault.
    void unusableSettingsAreRefused_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("caFile");
        QTest::addColumn<QString>("message");
        const QString host = QStringLiteral("mail.acme.co.nz");
        QTest::newRow("no server") << QString() << QStringLiteral("587") << QString()
                                   << QStringLiteral("No mail server is set up.");
        QTest::newRow("server name with a path") << QStringLiteral("mail.acme.co.nz/x") << QStringLiteral("587")
                                                 << QString() << QStringLiteral("The mail server's name is not valid.");
        // A port is a whole number from 1 to 65535. The three port rows miss that below (0), above
        // (70000) and by a fraction (587.5).
        QTest::newRow("port 0") << host << QStringLiteral("0") << QString()
                                << QStringLiteral("The mail server's port is not valid.");
        QTest::newRow("port too high") << host << QStringLiteral("70000") << QString()
                                       << QStringLiteral("The mail server's port is not valid.");
        QTest::newRow("port with decimals") << host << QStringLiteral("587.5") << QString()
                                            << QStringLiteral("The mail server's port is not valid.");
        QTest::newRow("CA file missing") << host << QStringLiteral("587") << QStringLiteral("/nonexistent/ca.pem")
                                         << QStringLiteral("The CA file /nonexistent/ca.pem cannot be read.");
    }

    void unusableSettingsAreRefused()
    {
        QFETCH(QString, host);
        QFETCH(QString, port);
        QFETCH(QString, caFile);
        QFETCH(QString, message);
        tvtest::DataFolder folder;
        tvtest::ScreenScript script;
        script.onDialog<TEmailSettingsForm>([&](TEmailSettingsForm &form) {
            retype(form.edHost, host);
            retype(form.edPort, port);
            retype(form.edCAFile, caFile);
            form.btnSave->click();
            // A refusal keeps the form open with its entries. That is why Cancel is clicked
            // afterwards: without it, runModal() would not return.
            QVERIFY(form.isVisible());
            // Compares the whole list, so a second message for the same click would fail too.
            QCOMPARE(script.texts(), QStringList({message}));
            form.btnCancel->click();
        });
        TEmailSettingsForm form;
        ui::runModal(&form);
        QVERIFY(!form.bSaved);
        QVERIFY(!iniText(folder).contains("Host"));
    }
};

TV_TEST_CLASS(TestEmailSettingsForm)
#include "tst_emailsettings.moc"
