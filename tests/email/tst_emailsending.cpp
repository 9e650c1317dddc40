// The sender's work outside its window: which standard text a kind of document uses, reading
// (and creating) and replacing that file, and the address a caller keeps after a send.

#include "DataFolder.h"
#include "TestMain.h"

#include "email/EmailSending.h"

#include <QDir>
#include <QFile>
#include <QTest>

// The functions tested here take no folder, so a tvtest::DataFolder has to exist before they are
// called: the files they use are expected in its programFolder(). A test that left it out would
// work on whatever folder is set at that moment.
class TestEmailSending : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Apart from the ini text, the columns hold what loadSmtpSettings() must return. Where the
    // text has no Port, the port follows the mode: Security=tls gives 465, otherwise 587. The
    // written Port=2525 is used as it stands.
    void smtpSettingsFromKdwCashIni_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("port");
        QTest::addColumn<bool>("implicitTls");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("caFile");
        QTest::newRow("nothing set") << QByteArray() << QString() << 587 << false << QString() << QString();
        // The blanks around the host must be trimmed and the CRLF endings accepted. Left=10
        // belongs to the window, not to the mail settings, and is there to see that saving keeps
        // it.
        QTest::newRow("implicit TLS, standard port")
            << QByteArray("[EmailOrderForm]\r\nLeft=10\r\nHost= mail.acme.co.nz \r\nSecurity=tls\r\nUser=accounts\r\n")
            << QStringLiteral("mail.acme.co.nz") << 465 << true << QStringLiteral("accounts") << QString();
        QTest::newRow("STARTTLS, own port and CA")
            << QByteArray("[EmailOrderForm]\nHost=10.0.0.5\nPort=2525\nSecurity=STARTTLS\nCAFile=/etc/acme/ca.pem\n")
            << QStringLiteral("10.0.0.5") << 2525 << false << QString() << QStringLiteral("/etc/acme/ca.pem");
        // A word that is not recognised must not count as implicit TLS: "none" gives false and,
        // with no Port line, 587.
        QTest::newRow("unknown security is STARTTLS")
            << QByteArray("[EmailOrderForm]\nHost=mail\nSecurity=none\n") << QStringLiteral("mail") << 587 << false
            << QString() << QString();
    }

    // Loads the settings from the row's ini text, saves them unchanged and loads them again, so a
    // value that is read well but written wrongly shows up in the second set of comparisons.
    void smtpSettingsFromKdwCashIni()
    {
        QFETCH(QByteArray, ini);
        QFETCH(QString, host);
        QFETCH(int, port);
        QFETCH(bool, implicitTls);
        QFETCH(QString, user);
        QFETCH(QString, caFile);
        tvtest::DataFolder folder;
        // The "nothing set" row writes no file here, so its defaults must come without an ini text
        // from the test.
        if (!ini.isEmpty()) {
            // The file object ends with this block, and its destructor flushes and closes it.
            // Without that, the load below could meet a file that is still empty.
            QFile file(QDir(folder.programFolder()).filePath(QStringLiteral("KDWCash.ini")));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(ini);
        }
        const mail::SmtpSettings settings = email::loadSmtpSettings();
        QCOMPARE(settings.host, host);
        QCOMPARE(settings.port, port);
        QCOMPARE(settings.tls == mail::TlsMode::Implicit, implicitTls);
        QCOMPARE(settings.userName, user);
        QCOMPARE(settings.caFile, caFile);

        // What is saved reads back the same, beside the window's own keys.
        QString error;
        QVERIFY2(email::saveSmtpSettings(settings, &error), qPrintable(error));
        const mail::SmtpSettings again = email::loadSmtpSettings();
        QCOMPARE(again.host, host);
        QCOMPARE(again.port, port);
        // Compared with the first load, not with the bool column, so the exact mode must survive
        // the round trip.
        QCOMPARE(again.tls, settings.tls);
        QCOMPARE(again.userName, user);
        QCOMPARE(again.caFile, caFile);
        QFile saved(QDir(folder.programFolder()).filePath(QStringLiteral("KDWCash.ini")));
        QVERIFY(saved.open(QIODevice::ReadOnly));
        const QByteArray text = saved.readAll();
        // True on both sides for the row that had Left=10 and false on both for the others: saving
        // neither drops the window's key nor brings one in.
        QCOMPARE(text.contains("Left=10"), ini.contains("Left=10"));
        // No password may reach the ini file. Leaving out the first letter lets the check catch
        // both "Password" and "password".
        QVERIFY(!text.contains("assword"));
    }

    // Four kinds have a text of their own. An empty kind, CONREM and an unknown kind such as JOB
    // share Message.txt.
    void standardTextOfEachKind_data()
    {
        QTest::addColumn<QString>("sType");
        QTest::addColumn<QString>("file");
        QTest::newRow("invoice") << QStringLiteral("INV") << QStringLiteral("Invoice.txt");
        QTest::newRow("statement") << QStringLiteral("STATE") << QStringLiteral("Statement.txt");
        QTest::newRow("quote") << QStringLiteral("QUOTE") << QStringLiteral("Quotes.txt");
        QTest::newRow("order") << QStringLiteral("ORDER") << QStringLiteral("Orders.txt");
        QTest::newRow("none") << QString() << QStringLiteral("Message.txt");
        QTest::newRow("contact reminder") << QStringLiteral("CONREM") << QStringLiteral("Message.txt");
        QTest::newRow("unknown kind") << QStringLiteral("JOB") << QStringLiteral("Message.txt");
    }

    void standardTextOfEachKind()
    {
        QFETCH(QString, sType);
        QFETCH(QString, file);
        tvtest::DataFolder folder;
        QCOMPARE(email::standardTextFileName(sType), file);
        QCOMPARE(email::standardTextPath(sType), QDir(folder.programFolder()).filePath(file));
    }

    // The load must succeed although Quotes.txt was not written beforehand, and it must leave an
    // empty file behind for a later edit.
    void missingStandardTextIsCreatedEmpty()
    {
        tvtest::DataFolder folder;
        // Starts with a text in it, so the check below proves that the load clears the caller's
        // string instead of leaving it alone.
        QString text = QStringLiteral("left over"), error;
        QVERIFY2(email::loadStandardText(QStringLiteral("QUOTE"), &text, &error), qPrintable(error));
        QVERIFY(text.isEmpty());
        QFile file(QDir(folder.programFolder()).filePath(QStringLiteral("Quotes.txt")));
        QVERIFY(file.exists());
        QCOMPARE(file.size(), 0);
    }

    void standardTextIsReadAndReplaced()
    {
        tvtest::DataFolder folder;
        QFile file(QDir(folder.programFolder()).filePath(QStringLiteral("Invoice.txt")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Starts with the UTF-8 byte order mark EF BB BF, which must not show up in the text. C4
        // 93 and C4 81 are the two macron vowels of "Tēnā", and each CRLF must come back as a
        // single line feed.
        file.write("\xef\xbb\xbfKia ora,\r\nYour invoice is attached. T\xc4\x93n\xc4\x81 koe.\r\n");
        // The object stays in scope, so it has to be closed by hand to get the bytes on disk
        // before the load.
        file.close();

        QString text, error;
        QVERIFY(email::loadStandardText(QStringLiteral("INV"), &text, &error));
        QCOMPARE(text, QStringLiteral("Kia ora,\nYour invoice is attached. Tēnā koe.\n"));

        // Shorter than the first text, so a save that wrote over the start without cutting off the
        // rest would fail the next comparison.
        QVERIFY(email::saveStandardText(QStringLiteral("INV"), QStringLiteral("Short now.\n"), &error));
        QVERIFY(email::loadStandardText(QStringLiteral("INV"), &text, &error));
        QCOMPARE(text, QStringLiteral("Short now.\n"));
    }

    void unwritableStandardTextIsReported()
    {
        tvtest::DataFolder folder;
        // A folder where the file should be: it can be neither read nor replaced.
        QVERIFY(QDir(folder.programFolder()).mkdir(QStringLiteral("Orders.txt")));
        QString error;
        QVERIFY(!email::saveStandardText(QStringLiteral("ORDER"), QStringLiteral("x"), &error));
        QVERIFY(error.startsWith(QStringLiteral("The standard message ")));
        // The failed save must leave what stood at that path: the folder is still a folder.
        QVERIFY(QFileInfo(QDir(folder.programFolder()).filePath(QStringLiteral("Orders.txt"))).isDir());
    }

    // An empty "kept" means that the caller has nothing new to store. That is the result when the
    // send failed or the recipient equals the given address.
    void addressKeptAfterSending_data()
    {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("recipient");
        QTest::addColumn<bool>("sent");
        QTest::addColumn<QString>("kept");
        const QString typed = QStringLiteral("new@example.net");
        QTest::newRow("none given, typed, sent") << QString() << typed << true << typed;
        QTest::newRow("none given, typed with blanks") << QString() << QStringLiteral("  new@example.net ") << true
                                                       << typed;
        QTest::newRow("none given, not sent") << QString() << typed << false << QString();
        QTest::newRow("given, unchanged") << QStringLiteral("old@example.net") << QStringLiteral("old@example.net")
                                          << true << QString();
        QTest::newRow("given, case and blanks only") << QStringLiteral(" Old@Example.net")
                                                     << QStringLiteral("old@example.NET ") << true << QString();
        QTest::newRow("given, changed") << QStringLiteral("old@example.net") << typed << true << typed;
        QTest::newRow("given, changed, not sent") << QStringLiteral("old@example.net") << typed << false << QString();
    }

    void addressKeptAfterSending()
    {
        QFETCH(QString, given);
        QFETCH(QString, recipient);
        QFETCH(bool, sent);
        QFETCH(QString, kept);
        QCOMPARE(email::newAddressToKeep(given, recipient, sent), kept);
    }
};

// The .moc file included below is needed because a Q_OBJECT class is defined in this .cpp; without
// it the class has no meta-object code and does not link.
TV_TEST_CLASS(TestEmailSending)
#include "tst_emailsending.moc"
