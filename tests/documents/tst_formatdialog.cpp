// The letterhead settings dialog: opened from System settings, its preview filled from the
// company, its controls set from InvoiceFormat.ini, every change shown at once, "Accept"
// writing the file (which the next document reads), the logo group and its message, help.

#include "BooksFiles.h"
#include "DocumentReading.h"
#include "InvoiceFixture.h"
#include "RefusedWrites.h"
#include "ScreenScript.h"
#include "ServerBooks.h"
#include "TestMain.h"

#include "company/LQSetup.h"
#include "documents/CliInvFm.h"
#include "documents/InvFormat.h"
#include "platform/ini/IniFile.h"
#include "platform/ini/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRadioButton>
#include <QTest>

using namespace doctest;

namespace {

QByteArray fileBytes(const QString &path) { return tvtest::readBooksFile(path); }

QString formatFile(const InvoiceFixture &app) { return app.dataPath(QStringLiteral("InvoiceFormat.ini")); }

// What a preview label shows: its alignment (L, C, R), point size and style letters.
QString looks(const QLabel *label)
{
    const Qt::Alignment a = label->alignment() & Qt::AlignHorizontal_Mask;
    const QString where = a == Qt::AlignLeft ? QStringLiteral("L") : a == Qt::AlignRight ? QStringLiteral("R") : QStringLiteral("C");
    const QFont f = label->font();
    return where + QString::number(f.pointSize()) + documents::styleWord({f.bold(), f.italic(), f.underline()});
}

}  // namespace

class TestFormatDialog : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // System settings opens the dialog for its company with the caption; without a file the
    // controls are unset and "Accept" writes the empty layout with the logo's own place.
    void openedFromSystemSettings()
    {
        InvoiceFixture app;
        app.setCompany({{"FAXNO", "09 555 0101"}});
        tvtest::ScreenScript script;
        TLQSetupForm settings;
        settings.iCoyCode = 1;
        tvtest::showForm(settings);
        QVERIFY(settings.InvoiceFormatBtn->isEnabled());
        bool shown = false;
        script.onDialog<TInvoiceFormatForm>([&](TInvoiceFormatForm &form) {
            shown = true;
            QCOMPARE(form.windowTitle(), QStringLiteral("Modify invoice and statement headers."));
            QCOMPARE(form.iCoyCode, 1);
            QCOMPARE(form.CoyNameLabel->text(), QStringLiteral("Harbour Traders"));
            QCOMPARE(form.DescLabel->text(), QStringLiteral("Marine supplies and repairs"));
            QCOMPARE(form.Address1Label->text(), QStringLiteral("12 Quay Street Viaduct"));
            QCOMPARE(form.Address2Label->text(), QStringLiteral("Auckland 1010"));
            QCOMPARE(form.PhoneLabel->text(), QStringLiteral("Phone : 09 555 0100 Fax :09 555 0101"));
            QCOMPARE(form.WebLabel->text(), QStringLiteral("accounts@harbour.example"));
            for (const auto *c : {&form.CoyName, &form.Desc, &form.Addr}) {
                QCOMPARE(c->position->itemIndex(), -1);
                QVERIFY(!c->bold->isChecked() && !c->italic->isChecked() && !c->underline->isChecked());
            }
            QCOMPARE(form.CoyName.size->currentText(), QStringLiteral("0"));
            QCOMPARE(form.CoyName.size->count(), 12);
            QCOMPARE(form.CoyName.size->itemText(11), QStringLiteral("30"));
            QCOMPARE(form.Desc.size->currentText(), QStringLiteral("0"));
            QVERIFY(!form.Addr.size);
            QCOMPARE(looks(form.CoyNameLabel), QStringLiteral("C14B"));
            QVERIFY(form.LogoImage->isHidden());
            QVERIFY(form.LogoPosGroup->isHidden());
            QCOMPARE(form.logoLeft(), 510);
            QVERIFY(!tvtest::booksFileExists(formatFile(app)));
            form.AcceptBtn->click();
            QVERIFY(form.isVisible());  // Accept keeps the dialog open
            form.ExitBtn->click();
        });
        settings.InvoiceFormatBtn->click();
        QVERIFY(shown);
        QCOMPARE(fileBytes(formatFile(app)), QByteArray("[COYNAME]\r\nPOS=\r\nsize=0\r\nstyle=\r\n\r\n"
                                                        "[DESC]\r\nPOS=\r\nsize=0\r\nstyle=\r\n\r\n"
                                                        "[ADDR]\r\nPOS=\r\nstyle=\r\n\r\n"
                                                        "[LOGO]\r\nLogoLoc=\r\nLogoPos=510\r\n"));
        const ini::IniFile placement(paths::kdwCashIni());
        QVERIFY(placement.valueExists(QStringLiteral("InvoiceFormatForm"), QStringLiteral("Width")));
        QVERIFY(script.texts().isEmpty());
        settings.close();
    }

    // The controls and the preview follow the file; saving unchanged writes it back, except a
    // size that is not an entry of the list, which saves 0.
    void controlsFromTheFile()
    {
        InvoiceFixture app;
        app.writeLogo(1);
        app.writeDataFile(QStringLiteral("InvoiceFormat.ini"),
                          "[COYNAME]\r\nPOS=Left\r\nsize=20\r\nstyle=BU\r\n[DESC]\r\nPOS=Right\r\nsize=15\r\nstyle=I\r\n"
                          "[ADDR]\r\nPOS=Center\r\nstyle=B\r\n[LOGO]\r\nLogoLoc=CENTER\r\nLogoPos=300\r\n");
        tvtest::ScreenScript script;
        TInvoiceFormatForm form;
        form.iCoyCode = 1;
        tvtest::showForm(form);
        QCOMPARE(form.CoyName.position->itemIndex(), 1);
        QCOMPARE(form.CoyName.size->currentText(), QStringLiteral("20"));
        QCOMPARE(form.CoyName.size->currentIndex(), form.CoyName.size->findText(QStringLiteral("20")));
        QVERIFY(form.CoyName.bold->isChecked() && !form.CoyName.italic->isChecked() && form.CoyName.underline->isChecked());
        QCOMPARE(looks(form.CoyNameLabel), QStringLiteral("L20BU"));
        QCOMPARE(form.Desc.position->itemIndex(), 2);
        QCOMPARE(form.Desc.size->currentText(), QStringLiteral("15"));
        QCOMPARE(form.Desc.size->currentIndex(), -1);
        QCOMPARE(looks(form.DescLabel), QStringLiteral("R10I"));
        for (const QLabel *side : {form.Address1Label, form.Address2Label, form.PhoneLabel, form.WebLabel})
            QCOMPARE(looks(side), QStringLiteral("C10B"));
        QVERIFY(form.LogoPosGroup->isVisibleTo(&form));
        QCOMPARE(form.LogoPosGroup->itemIndex(), 1);
        QCOMPARE(form.logoLeft(), 300);  // the file's place, not the button's
        QCOMPARE(form.LogoImage->x(), 300);
        QVERIFY(!form.LogoImage->pixmap().isNull());

        form.AcceptBtn->click();
        QCOMPARE(fileBytes(formatFile(app)), QByteArray("[COYNAME]\r\nPOS=Left\r\nsize=20\r\nstyle=BU\r\n"
                                                        "[DESC]\r\nPOS=Right\r\nsize=0\r\nstyle=I\r\n"
                                                        "[ADDR]\r\nPOS=Center\r\nstyle=B\r\n"
                                                        "[LOGO]\r\nLogoLoc=CENTER\r\nLogoPos=300\r\n"));
        QVERIFY(script.texts().isEmpty());
        form.close();
    }

    // Each change shows in the preview at once and nothing is written before "Accept"; the
    // next document reads what was accepted.
    void changesShowAtOnceAndAcceptWrites()
    {
        InvoiceFixture app;
        app.writeLogo(1);
        app.addInvoice(1, kCustomer, kInvoiceNo, standardLines());
        tvtest::ScreenScript script;
        TInvoiceFormatForm form;
        form.iCoyCode = 1;
        tvtest::showForm(form);

        form.CoyName.position->button(2)->click();
        QCOMPARE(looks(form.CoyNameLabel), QStringLiteral("R14B"));
        form.CoyName.size->setCurrentIndex(form.CoyName.size->findText(QStringLiteral("26")));
        QCOMPARE(looks(form.CoyNameLabel), QStringLiteral("R26B"));
        form.CoyName.italic->click();  // the three boxes make the style: italic alone
        QCOMPARE(looks(form.CoyNameLabel), QStringLiteral("R26I"));
        form.Addr.position->button(1)->click();
        form.Addr.underline->click();
        for (const QLabel *side : {form.Address1Label, form.Address2Label, form.PhoneLabel, form.WebLabel})
            QCOMPARE(looks(side), QStringLiteral("L10U"));
        form.LogoPosGroup->button(0)->click();
        QCOMPARE(form.LogoImage->x(), 5);
        form.Desc.size->setEditText(QStringLiteral("11"));  // typed, not an entry
        QVERIFY(!tvtest::booksFileExists(formatFile(app)));

        form.AcceptBtn->click();
        QCOMPARE(fileBytes(formatFile(app)), QByteArray("[COYNAME]\r\nPOS=Right\r\nsize=26\r\nstyle=I\r\n\r\n"
                                                        "[DESC]\r\nPOS=\r\nsize=0\r\nstyle=\r\n\r\n"
                                                        "[ADDR]\r\nPOS=Left\r\nstyle=U\r\n\r\n"
                                                        "[LOGO]\r\nLogoLoc=LEFT\r\nLogoPos=5\r\n"));
        TClientInvoice invoice;
        setInvoice(invoice);
        const auto doc = invoice.render();
        const report::PageText *name = textItem(doc->page(1), QStringLiteral("Harbour Traders"));
        QVERIFY(name && std::abs(name->box.right() - 200) < 0.01);
        QCOMPARE(name->font.size, 26.0);
        QVERIFY(name->font.italic && !name->font.bold);
        QVERIFY(std::abs(images(doc->page(1)).value(0).rect.left() - (10 + 5 * 0.2646)) < 0.01);

        // Changes dropped by Exit are not written.
        form.CoyName.position->button(0)->click();
        form.ExitBtn->click();
        QVERIFY(fileBytes(formatFile(app)).contains("POS=Right"));
        QVERIFY(script.texts().isEmpty());
    }

    // The logo group shows only with images/logo.bmp; a recorded picture that does not load
    // gives its message and the dialog goes on.
    void logoOfTheDialog()
    {
        InvoiceFixture app;
        app.writeLogo(1);
        const QString gone = app.dataPath(QStringLiteral("pictures/moved.png"));
        ini::IniFile(app.dataPath(QStringLiteral("images/Imageloc.ini"))).writeString(QStringLiteral("1"), QStringLiteral("Logo"), gone);
        tvtest::ScreenScript script;
        {
            TInvoiceFormatForm form;
            form.iCoyCode = 1;
            tvtest::showForm(form);
            QCOMPARE(script.texts(), QStringList{QStringLiteral("Could not find logo  ") + gone
                                                 + QStringLiteral(". You need to reload!")});
            QCOMPARE(script.messages()[0].beeps, 1);
            QVERIFY(form.LogoPosGroup->isVisibleTo(&form));
            QVERIFY(form.LogoImage->pixmap().isNull());
            form.CoyName.position->button(0)->click();
            form.AcceptBtn->click();
            QVERIFY(fileBytes(formatFile(app)).startsWith("[COYNAME]\r\nPOS=Center\r\n"));
            form.close();
        }
        script.clear();
        QVERIFY(tvtest::removeBooksFile(app.dataPath(QStringLiteral("images/logo.bmp"))));
        TInvoiceFormatForm form;
        form.iCoyCode = 1;
        tvtest::showForm(form);
        QVERIFY(script.texts().isEmpty());
        QVERIFY(!form.LogoPosGroup->isVisibleTo(&form));
        QVERIFY(!form.LogoImage->isVisibleTo(&form));
        form.close();
    }

    // A LogoPos that is not a whole number is passed over (the other settings load and the
    // logo keeps its place); a LogoPos of 0 moves the logo to 0, and saving then leaves the
    // LOGO section as it was.
    void logoPositionsOfTheFile()
    {
        InvoiceFixture app;
        app.writeDataFile(QStringLiteral("InvoiceFormat.ini"),
                          "[COYNAME]\r\nPOS=Left\r\n[LOGO]\r\nLogoLoc=RIGHT\r\nLogoPos=east\r\n");
        tvtest::ScreenScript script;
        {
            TInvoiceFormatForm form;
            form.iCoyCode = 1;
            tvtest::showForm(form);
            QCOMPARE(form.CoyName.position->itemIndex(), 1);
            QCOMPARE(form.logoLeft(), 510);
            QCOMPARE(form.LogoPosGroup->itemIndex(), -1);
            form.AcceptBtn->click();
            QVERIFY(fileBytes(formatFile(app)).contains("[LOGO]\r\nLogoLoc=\r\nLogoPos=510\r\n"));
            form.close();
        }
        app.writeDataFile(QStringLiteral("InvoiceFormat.ini"),
                          "[COYNAME]\r\nPOS=Left\r\n[LOGO]\r\nLogoLoc=RIGHT\r\nLogoPos=0\r\n");
        TInvoiceFormatForm form;
        form.iCoyCode = 1;
        tvtest::showForm(form);
        QCOMPARE(form.logoLeft(), 0);
        QCOMPARE(form.LogoPosGroup->itemIndex(), 2);
        form.AcceptBtn->click();
        QVERIFY(fileBytes(formatFile(app)).contains("[LOGO]\r\nLogoLoc=RIGHT\r\nLogoPos=0\r\n"));
        QVERIFY(script.texts().isEmpty());
        QTest::keyClick(form.CoyName.bold, Qt::Key_Escape);  // leaves as Exit does
        QVERIFY(!form.isVisible());
    }

    // A file that cannot be written is reported; the dialog stays open with its settings.
    void acceptThatFails()
    {
        InvoiceFixture app;
        // A folder in the file's place; on a server a table of files that refuses the row.
        if (tvtest::onServer())
            QVERIFY(tvtest::refuseWrites(app.database(), QStringLiteral("INSERT"), QStringLiteral("tallyvane_files"),
                                         QStringLiteral("the disk is full")));
        else
            QVERIFY(QDir().mkpath(formatFile(app)));
        tvtest::ScreenScript script;
        TInvoiceFormatForm form;
        form.iCoyCode = 1;
        tvtest::showForm(form);
        form.CoyName.position->button(1)->click();
        form.AcceptBtn->click();
        QCOMPARE(script.messages().size(), 1);
        QCOMPARE(script.messages()[0].kind, ui::MsgKind::Error);
        QVERIFY(tvtest::onServer() ? !tvtest::booksFileExists(formatFile(app)) : QFileInfo(formatFile(app)).isDir());
        QVERIFY(form.isVisible());
        QCOMPARE(form.CoyName.position->itemIndex(), 1);
        form.close();
    }

    // F1 opens help topic 1720; the hint says so in red.
    void help()
    {
        InvoiceFixture app;
        QDir(app.programFolder()).mkpath(QStringLiteral("help"));
        QFile page(app.programFolder() + QStringLiteral("/help/1720.html"));
        QVERIFY(page.open(QIODevice::WriteOnly));
        page.close();
        ini::IniFile(paths::kdwCashIni()).writeString(QStringLiteral("Help"), QStringLiteral("MainFile"),
                                                      QStringLiteral("help/%1.html"));
        tvtest::ScreenScript script;
        TInvoiceFormatForm form;
        form.iCoyCode = 1;
        tvtest::showForm(form);
        QCOMPARE(form.HelpHint->text(), QStringLiteral("F1 - help"));
        QCOMPARE(form.HelpHint->palette().color(QPalette::WindowText), QColor(Qt::red));
        QTest::keyClick(form.CoyName.bold, Qt::Key_F1);
        QCOMPARE(script.helpOpened(), QList<QUrl>{QUrl::fromLocalFile(page.fileName())});
        form.close();
    }
};

TV_TEST_CLASS(TestFormatDialog)
#include "tst_formatdialog.moc"
