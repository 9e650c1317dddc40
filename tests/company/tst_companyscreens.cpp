// The company set-up windows driven as a user drives them: the first-run set-up, system
// settings, company maintenance, the active company, departments and accounts, the company
// logo and the picture file chooser.

#include "AppDatabase.h"
#include "ScreenScript.h"
#include "TestMain.h"

#include "banking/LQBankAcct.h"
#include "company/ActiveCoy.h"
#include "company/CompanyLogo.h"
#include "company/CoyDetails.h"
#include "company/CoyLogo.h"
#include "company/DeptAccts.h"
#include "company/GetImageFile.h"
#include "company/LQCashAccount.h"
#include "company/LQSetup.h"
#include "email/EmailSettings.h"
#include "company/SetupWizard.h"
#include "platform/db/DataFiles.h"
#include "platform/ini/IniFile.h"
#include "platform/ini/Paths.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Navigator.h"
#include "startup/LQCoyOps.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTest>

using tvtest::AppDatabase;
using tvtest::ScreenScript;

namespace {

// A picture in the format its name says, written where the books keep their files (in the data
// folder, or for books on a server among their files) or anywhere else.
QString writePicture(const QString &path, const QColor &colour)
{
    // The picture is encoded into memory and then written through db::files, because QImage can
    // save to a local path but not to books kept on a server.
    QImage picture(6, 4, QImage::Format_RGB32);
    picture.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The format comes from the extension in capitals, so "A.BMP" is written as BMP and "c.jpg" as
    // JPG. The temporary byte array lives until the call ends, so the pointer to its characters
    // stays valid that long.
    picture.save(&buffer, QFileInfo(path).suffix().toUpper().toLatin1().constData());
    db::files::write(path, bytes);
    return path;
}

}  // namespace

// Each test opens its own AppDatabase first and then a ScreenScript, which stands in for the user
// wherever a window or message would wait. A handler given to onDialog must be registered before
// the click that opens its window, because that click does not return until the window closes. The
// handler works on the open window and has to close it itself if the window is to end in a
// particular way. Messages are recorded, and lastText gives the latest one.
class TestCompanyScreens : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Walks through the wizard page by page: agreement, company, departments and accounts, bank
    // accounts. Each maintenance window opened on the way must belong to company 1.
    void wizardPagesOpenTheMaintenanceWindows()
    {
        AppDatabase app;
        ScreenScript script;
        script.onDialog<TCoyDetailsForm>([&script](TCoyDetailsForm &f) {
            // The first company starts with the placeholder "Name", which the user is expected to
            // replace.
            QCOMPARE(f.BusNameEdit->text(), QStringLiteral("Name"));
            f.BitBtn2->click();
            f.BusNameEdit->setText(QStringLiteral("Acme Ltd"));
            // The blank company arrives with a charged hour of 60 minutes and a two-monthly
            // GST period, so its first save goes through.
            QCOMPARE(f.NoMinutesEdit->text(), QStringLiteral("60"));
            QCOMPARE(f.GSTPeriodCombo->currentText(), QStringLiteral("2"));
            // The 0 is there to get a refusal. The window stays open after it with the typed name
            // kept, so correcting the minutes is enough for the second save.
            f.NoMinutesEdit->setText(QStringLiteral("0"));
            f.BitBtn3->click();
            QCOMPARE(script.lastText(), QStringLiteral("The minutes in a charged hour must be more than 0."));
            f.NoMinutesEdit->setText(QStringLiteral("60"));
            f.BitBtn3->click();
            f.BitBtn5->click();
        });
        // Registered now but run later, when DeptAcctsBtn is clicked; it checks the company passed
        // to the window.
        script.onDialog<TDeptAcctsForm>([](TDeptAcctsForm &f) { QCOMPARE(f.iCoyCode, 1); });
        TSetupWizardForm wizard;
        tvtest::showForm(wizard);
        QCOMPARE(wizard.Pages->currentIndex(), 0);
        QVERIFY(wizard.AgreeCheck->isEnabled());
        // The agreement is ticked before moving on, and bAgreed reports it to the caller once the
        // wizard is finished.
        wizard.AgreeCheck->setChecked(true);
        wizard.NextBtn->click();
        wizard.CompanyBtn->click();
        wizard.NextBtn->click();
        wizard.DeptAcctsBtn->click();
        wizard.NextBtn->click();
        script.onDialog<TLQBankAcctForm>([](TLQBankAcctForm &f) { QCOMPARE(f.iCoyCode, 1); });
        QVERIFY(wizard.BankAcctsBtn->isEnabled());
        wizard.BankAcctsBtn->click();
        // The bank accounts are the last page, so there is nothing further to go to and Finish is
        // the way out.
        QVERIFY(!wizard.NextBtn->isEnabled());
        wizard.FinishBtn->click();
        QVERIFY(wizard.bAgreed);
        QCOMPARE(app.value("LQCNTRL", "BUSNAME", "COYCODE = 1").toString(), QStringLiteral("Acme Ltd"));
    }

    void wizardWithoutTheAgreementFile()
    {
        AppDatabase app;
        // The file has to go before the wizard is shown, since the text it finds decides whether
        // the agreement can be accepted.
        QVERIFY(db::files::remove(app.dataPath(QStringLiteral("License.txt"))));
        ScreenScript script;
        TSetupWizardForm wizard;
        tvtest::showForm(wizard);
        QCOMPARE(wizard.AgreementMemo->toPlainText(), TSetupWizardForm::agreementMissingText());
        // Without a text to agree to, the box cannot be ticked, and so the wizard cannot be
        // finished either.
        QVERIFY(!wizard.AgreeCheck->isEnabled());
        QVERIFY(!wizard.FinishBtn->isEnabled());
        // Closing the window counts as not agreeing, which bAgreed must show.
        wizard.close();
        QVERIFY(!wizard.bAgreed);
    }

    // Takes the window through browsing, adding and editing with the function keys: F2 adds, F3
    // edits, F4 saves, F5 cancels. A refused save stays in the same mode, so each step starts from
    // where the one before left the window.
    void companyMaintenance()
    {
        AppDatabase app;
        app.setCompany({{"BUSNAME", "Alpha Ltd"}, {"BUSCODE", "ALPHA"}, {"NOMINUTES", 60}, {"GSTPERIOD", 2}});
        app.setCompany({{"BUSNAME", "Beta Ltd"}, {"BUSCODE", "BETA"}, {"NOMINUTES", 60}, {"GSTPERIOD", 6}}, 2);
        ScreenScript script;
        TCoyDetailsForm form;
        // Set before the window is shown, because that is when it looks up the company to start
        // on; company 2 shows that it does not simply open on the first.
        form.iCoyCode = 2;
        tvtest::showForm(form);
        QCOMPARE(form.BusNameEdit->text(), QStringLiteral("Beta Ltd"));
        QCOMPARE(form.GSTPeriodCombo->currentText(), QStringLiteral("6"));
        // The fields are locked while browsing and open up for adding or editing.
        QVERIFY(!form.BusNameEdit->isEnabled());
        form.DBNavigator1->press(ui::Navigator::First);
        QCOMPARE(form.BusNameEdit->text(), QStringLiteral("Alpha Ltd"));

        // A new company: F2, the details, a code another company has, F4 refused.
        QTest::keyClick(&form, Qt::Key_F2);
        QCOMPARE(form.mode(), TCoyDetailsForm::Mode::Adding);
        form.BusCodeEdit->setText(QStringLiteral("BETA"));
        form.BusNameEdit->setText(QStringLiteral("Gamma Ltd"));
        form.GSTEnabledCheck->setChecked(true);
        // The second table's number can be entered while its box is ticked, so it is locked here
        // and open two lines on.
        QVERIFY(!form.SchedTabNoEdit->isEnabled());
        form.UseTable2Check->setChecked(true);
        QVERIFY(form.SchedTabNoEdit->isEnabled());
        form.SchedTabNoEdit->setText(QStringLiteral("100"));
        form.LastInvEdit->setText(QStringLiteral("5000"));
        QTest::keyClick(&form, Qt::Key_F4);
        QCOMPARE(script.lastText(), QStringLiteral("Another company already uses this company code."));
        // Closing is refused while adding.
        form.close();
        QVERIFY(form.isVisible());
        QCOMPARE(script.lastText(), QStringLiteral("Must save or cancel before exiting!"));
        // The code is all that is corrected: the refused save kept the name, the GST tick and the
        // numbers typed before it.
        form.BusCodeEdit->setText(QStringLiteral("GAMMA"));
        QTest::keyClick(&form, Qt::Key_F4);
        QCOMPARE(form.mode(), TCoyDetailsForm::Mode::Browsing);
        // Companies 1 and 2 exist, so the new one is number 3.
        const QVariantMap row = app.rows("LQCNTRL", "COYCODE = 3").value(0);
        QCOMPARE(row.value("BUSNAME").toString(), QStringLiteral("Gamma Ltd"));
        QCOMPARE(row.value("GSTENABLED").toLongLong(), 1);
        // No rate was typed in this test, so the 15 comes with the blank record.
        QCOMPARE(row.value("GSTPERCENT").toDouble(), 15.0);
        QCOMPARE(row.value("USETABLE2").toLongLong(), 1);
        QCOMPARE(row.value("SCHEDTABNO").toDouble(), 100.0);
        QCOMPARE(row.value("LASTINV").toDouble(), 5000.0);
        QCOMPARE(form.CoyCodeLabel->text(), QStringLiteral("Company number : 3"));

        // Editing: a rate of 0 with GST on is refused; F5 throws the change away.
        QTest::keyClick(&form, Qt::Key_F3);
        form.GSTPercentEdit->setText(QStringLiteral("0"));
        // A second change beside the faulty rate, so that the cancel below is seen to restore
        // every edited field and not just the refused one.
        form.UseTable2Check->setChecked(false);
        QTest::keyClick(&form, Qt::Key_F4);
        QCOMPARE(script.lastText(), QStringLiteral("Enter a GST rate above 0 while the company is registered for GST."));
        QTest::keyClick(&form, Qt::Key_F5);
        // Cancelling reloads the stored record, and the rate comes back with two decimals.
        QCOMPARE(form.GSTPercentEdit->text(), QStringLiteral("15.00"));
        QVERIFY(form.UseTable2Check->isChecked());
        QCOMPARE(app.value("LQCNTRL", "GSTPERCENT", "COYCODE = 3").toDouble(), 15.0);
        form.close();
        QVERIFY(!form.isVisible());
        // The window stores its size when it really closes; the section is named after the form.
        QCOMPARE(ini::IniFile(paths::kdwCashIni()).readInteger("CoyDetailsForm", "Width"), form.width());
    }

    // The company can be chosen by typing its code or with the navigator, and the two must stay in
    // step: the typed code moves to the company, and the navigator fills in the code.
    void activeCompanyByCodeOrNavigator()
    {
        AppDatabase app;
        app.setCompany({{"BUSNAME", "Alpha Ltd"}, {"BUSCODE", "ALPHA"}});
        app.setCompany({{"BUSNAME", "Beta Ltd"}, {"BUSCODE", "BETA"}}, 2);
        ScreenScript script;
        TActiveCoyForm form;
        tvtest::showForm(form);
        QCOMPARE(form.windowTitle(), QStringLiteral("Set active company."));
        QCOMPARE(form.CoyNameLabel->text(), QStringLiteral("Alpha Ltd"));
        form.CoyCodeEdit->clear();
        // The keys are sent one at a time, as a user types them, and the name is looked up from
        // the text so far. GAM matches no company, so there is nothing to set and the button is
        // off.
        QTest::keyClicks(form.CoyCodeEdit, QStringLiteral("GAM"));
        QCOMPARE(form.CoyNameLabel->text(), QStringLiteral("Not found."));
        QVERIFY(!form.SetBtn->isEnabled());
        form.CoyCodeEdit->clear();
        // The lookup ignores case: "beta" finds BETA.
        QTest::keyClicks(form.CoyCodeEdit, QStringLiteral("beta"));
        QCOMPARE(form.CoyNameLabel->text(), QStringLiteral("Beta Ltd"));
        QVERIFY(form.SetBtn->isEnabled());
        form.DBNavigator1->press(ui::Navigator::First);
        QCOMPARE(form.CoyCodeEdit->text(), QStringLiteral("ALPHA"));
        form.DBNavigator1->press(ui::Navigator::Next);
        QCOMPARE(form.CoyNameLabel->text(), QStringLiteral("Beta Ltd"));
        form.SetBtn->click();
        // The caller reads both: the result says that a choice was made, and iCoyCode says which
        // company.
        QCOMPARE(form.result(), int(ui::mrOk));
        QCOMPARE(form.iCoyCode, 2);
        QVERIFY(script.texts().isEmpty());
    }

    // Follows a change of company from the chooser back through the settings to the main window,
    // then opens the main window again to show that the choice was remembered.
    void settingsSetTheActiveCompanyOfTheMainWindow()
    {
        AppDatabase app;
        app.setCompany({{"BUSNAME", "Alpha Ltd"}, {"BUSCODE", "ALPHA"}});
        app.setCompany({{"BUSNAME", "Beta Ltd"}, {"BUSCODE", "BETA"}}, 2);
        // Company 2 gets a bank balance so that the total on the main window also shows whether
        // the figures changed along with the name.
        app.insert("LQBNKACT", {{"COYCODE", "2"}, {"ACCTNO", "02-0000-01"}, {"CURRBAL", 75.0}});
        ScreenScript script;
        // This handler runs when the main window's SetupBtn is clicked. The windows opened from
        // the settings need handlers of their own, and these are registered inside it, each just
        // before its click.
        script.onDialog<TLQSetupForm>([&script](TLQSetupForm &settings) {
            QCOMPARE(settings.iCoyCode, 1);
            QVERIFY(settings.InvoiceFormatBtn->isEnabled());
            QCOMPARE(settings.InvoiceFormatBtn->text(), QStringLiteral("Format invoices and statements"));
            script.onDialog<TActiveCoyForm>([](TActiveCoyForm &chooser) {
                chooser.CoyCodeEdit->clear();
                QTest::keyClicks(chooser.CoyCodeEdit, QStringLiteral("BETA"));
                chooser.SetBtn->click();
            });
            settings.ActiveCoyBtn->click();
            // The chooser has closed and the settings have taken over its company, so the company
            // window opened next must show Beta.
            QCOMPARE(settings.iCoyCode, 2);
            script.onDialog<TCoyDetailsForm>([](TCoyDetailsForm &details) {
                QCOMPARE(details.BusNameEdit->text(), QStringLiteral("Beta Ltd"));
            });
            settings.CompanyBtn->click();
            // The handler sets this flag, because its own checks could not fail if the window
            // never opened. It is captured by reference and outlives the click that runs the
            // handler.
            bool mailSettingsShown = false;
            script.onDialog<TEmailSettingsForm>([&mailSettingsShown](TEmailSettingsForm &mail) {
                mailSettingsShown = true;
                mail.btnCancel->click();
            });
            QVERIFY(settings.EmailSettingsBtn->isEnabled());
            settings.EmailSettingsBtn->click();
            QVERIFY(mailSettingsShown);
            settings.ExitBtn->click();
        });
        TLQCoyOpsForm main;
        tvtest::showForm(main);
        QCOMPARE(main.CoyNameLabel->text(), QStringLiteral("Alpha Ltd"));
        main.button("SetupBtn")->click();
        // The main window takes the company over from the settings once they close, and refreshes
        // the name and the bank total.
        QCOMPARE(main.iCoyCode, 2);
        QCOMPARE(main.CoyNameLabel->text(), QStringLiteral("Beta Ltd"));
        QCOMPARE(main.BankTotalLabel->text(), QStringLiteral("75.00"));
        main.close();

        // The next start shows the same company.
        TLQCoyOpsForm again;
        tvtest::showForm(again);
        QCOMPARE(again.CoyNameLabel->text(), QStringLiteral("Beta Ltd"));
        again.close();
    }

    void departmentsAndAccounts()
    {
        AppDatabase app;
        app.setCompany({{"BUSNAME", "Acme Ltd"}});
        ScreenScript script;
        TDeptAcctsForm form;
        form.iCoyCode = 1;
        tvtest::showForm(form);
        // There is no department yet, so there is nothing to edit, and no account for the edit
        // button to open.
        QVERIFY(!form.BitBtn2->isEnabled());
        QVERIFY(!form.EditAcctBtn->isEnabled());
        QVERIFY(form.BudgetsBtn->isEnabled());  // the budget maintenance is wired

        // SHOP is added first and so becomes number 1, link code 1-1; CAFE becomes 1-2. The grid
        // sorts by code instead, which puts CAFE in row 0.
        for (const char *code : {"SHOP", "CAFE"}) {
            QTest::keyClick(&form, Qt::Key_F2);
            form.DeptCodeEdit->setText(QLatin1String(code));
            form.DeptNameEdit->setText(QString::fromLatin1(code).toLower());
            QTest::keyClick(&form, Qt::Key_F4);
        }
        QCOMPARE(form.DeptGrid->rowCount(), 2);
        // The department just saved stays the current one, so the label shows CAFE's link code.
        QCOMPARE(form.DeptLinkLabel->text(), QStringLiteral("1-2"));
        QCOMPARE(app.value("LQCOY", "DEPTCODE", "LINKCODE = '1-1'").toString(), QStringLiteral("SHOP"));

        // A second SHOP is refused; closing is refused while adding.
        QTest::keyClick(&form, Qt::Key_F2);
        form.DeptCodeEdit->setText(QStringLiteral("SHOP"));
        QTest::keyClick(&form, Qt::Key_F4);
        QCOMPARE(script.lastText(), QStringLiteral("This department code is already used in this company."));
        form.ExitBtn->click();
        QVERIFY(form.isVisible());
        // Cancels the refused department. Until then the window is still adding and could not go
        // on to accounts or be closed.
        QTest::keyClick(&form, Qt::Key_F5);

        // An account in the cafe, through the editor.
        script.onDialog<TLQCashAccountForm>([](TLQCashAccountForm &editor) {
            editor.DeptEdit->setText(QStringLiteral("CAFE"));
            editor.AcctCodeEdit->setText(QStringLiteral("400"));
            editor.DescrEdit->setText(QStringLiteral("Cafe sales"));
            // The first entry of the list is the income type, as the grid row below shows.
            editor.TypeCombo->setCurrentIndex(0);
            editor.BitBtn1->click();
        });
        form.NewAcctBtn->click();
        QCOMPARE(form.AcctGrid->rowCount(), 1);
        // The last column is the link code: 1-2 shows that the department code typed in the editor
        // was turned into the cafe's link code.
        QCOMPARE(form.AcctGrid->rowTexts(0), (QStringList{"400", "Cafe sales", "Income", "1-2"}));

        // The cafe (grid row 0, in code order) has an account: it stays.
        form.DeptGrid->setCurrentRow(0);
        QCOMPARE(form.DeptCodeEdit->text(), QStringLiteral("CAFE"));
        // The answer is given before the key is pressed, because the question waits inside that
        // call. Yes is needed here, as the refusal comes after the user has confirmed.
        script.answer(QStringLiteral("Delete this department?"), ui::Answer::Yes);
        QTest::keyClick(&form, Qt::Key_F6);
        QCOMPARE(script.lastText(), QStringLiteral("This department has ledger or bank accounts and cannot be deleted."));
        QCOMPARE(form.DeptGrid->rowCount(), 2);

        // The account is in use by a receipt: it stays too. Once that goes, it can be deleted.
        app.insert("TRANJOU", {{"COYCODE", "1"}, {"ACCTCODE", "400"}, {"AMOUNT", 10.0}});
        script.answer(QStringLiteral("Delete this account?"), ui::Answer::Yes);
        form.DeleteAcctBtn->click();
        QCOMPARE(script.lastText(), QStringLiteral("This account is in use and cannot be deleted."));
        QCOMPARE(form.AcctGrid->rowCount(), 1);
        // Removes the receipt straight from the table, so that the next attempt differs in nothing
        // but the account's use.
        app.database().exec(QStringLiteral("DELETE FROM TRANJOU"));
        // The question comes up again at each attempt, so its answer is given again as well.
        script.answer(QStringLiteral("Delete this account?"), ui::Answer::Yes);
        form.DeleteAcctBtn->click();
        QCOMPARE(form.AcctGrid->rowCount(), 0);
        script.answer(QStringLiteral("Delete this department?"), ui::Answer::Yes);
        QTest::keyClick(&form, Qt::Key_F6);
        QCOMPARE(app.count("LQCOY"), 1);
        // With the cafe deleted, the window moves to the department that is left.
        QCOMPARE(form.DeptCodeEdit->text(), QStringLiteral("SHOP"));
        form.close();
        QVERIFY(!form.isVisible());
    }

    // Loads a logo through the picture chooser and clears it again, checking the recorded path,
    // the bitmap file and the window's buttons at each stage.
    void logoLoadAndClear()
    {
        AppDatabase app;
        const QString picture = writePicture(app.folder().path(QStringLiteral("Acme.png")), Qt::blue);
        ScreenScript script;
        script.onDialog<TGetImageFile>([&picture](TGetImageFile &chooser) {
            // The logo window gives the chooser its own title; opened by itself, the chooser
            // speaks of a customer photo.
            QCOMPARE(chooser.windowTitle(), QStringLiteral("Load company logo."));
            // The blanks around the path must be trimmed, since the path recorded below is
            // compared with the bare one.
            chooser.PathEdit->setText(QStringLiteral("  ") + picture + QStringLiteral(" "));
            chooser.ConfirmBtn->click();
        });
        TCoyLogoForm form;
        form.iCoyCode = 1;
        tvtest::showForm(form);
        QCOMPARE(form.LogoPathLabel->text(), TCoyLogoForm::noLogoText());
        QVERIFY(!form.ClearBtn->isEnabled());
        form.LoadBtn->click();
        // The section is the company number and the key is Logo, so the file can hold a logo for
        // each company.
        QCOMPARE(ini::IniFile(paths::imagesFile("Imageloc.ini")).readString("1", "Logo"), picture);
        QVERIFY(db::files::exists(app.dataPath(QStringLiteral("images/logo.bmp"))));
        QVERIFY(!form.LogoImage->pixmap().isNull());
        QVERIFY(form.ClearBtn->isEnabled());
        form.ClearBtn->click();
        // Clearing removes the key itself and does not leave an empty value behind.
        QVERIFY(!ini::IniFile(paths::imagesFile("Imageloc.ini")).valueExists("1", "Logo"));
        QCOMPARE(form.LogoPathLabel->text(), TCoyLogoForm::noLogoText());
        QVERIFY(script.texts().isEmpty());
    }

    // The columns after the action hold what the caller should find in bFileSel, sFileLoc and
    // sFile, and the messages the user should have seen.
    void pictureChooser_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("fileSel");
        QTest::addColumn<QString>("fileLoc");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("confirm empty") << "confirm empty" << false << "" << "" << QStringList{"No file selected."};
        QTest::newRow("confirm typed path") << "confirm typed" << true << "/photos/Smith.JPG" << "" << QStringList{};
        // The folder of the books is not known until the test runs, so "images/" stands for it
        // here and is replaced before the comparison.
        QTest::newRow("pick from the list") << "list" << true << "images/b.png" << "" << QStringList{};
        // Browsing is the one action that also fills in sFile, the bare name; the space and the
        // capital extension must survive.
        QTest::newRow("browse") << "browse" << true << "/photos/Jones Family.PNG" << "Jones Family.PNG" << QStringList{};
        QTest::newRow("cancel") << "cancel" << false << "" << "" << QStringList{};
    }

    void pictureChooser()
    {
        QFETCH(QString, action);
        QFETCH(bool, fileSel);
        QFETCH(QString, fileLoc);
        QFETCH(QString, file);
        QFETCH(QStringList, messages);
        AppDatabase app;
        writePicture(paths::imagesFile("b.png"), Qt::red);
        writePicture(paths::imagesFile("A.BMP"), Qt::red);
        // Neither text file may be listed. The one inside "old" is there to create the folder,
        // which is listed even though it holds no picture.
        QVERIFY(db::files::write(paths::imagesFile("notes.txt"), {}));
        QVERIFY(db::files::write(paths::imagesFile("old/notes.txt"), {}));
        ScreenScript script;
        if (action == QLatin1String("browse"))
            script.chooseFile(QStringLiteral("/photos/Jones Family.PNG"));
        TGetImageFile chooser;
        tvtest::showForm(chooser);
        QCOMPARE(chooser.windowTitle(), QStringLiteral("Finding customer photo file"));
        QStringList listed;
        for (int i = 0; i < chooser.FileListBox1->count(); ++i)
            listed << chooser.FileListBox1->item(i)->text();
        // The way up comes first, then folders in brackets, then pictures. "A.BMP" shows that the
        // extension is matched whatever its case.
        QCOMPARE(listed, (QStringList{"[..]", "[old]", "A.BMP", "b.png"}));

        if (action == QLatin1String("confirm typed"))
            QTest::keyClicks(chooser.PathEdit, QStringLiteral(" /photos/Smith.JPG "));
        if (action == QLatin1String("list")) {
            // Rows 0 to 2 are [..], [old] and A.BMP, so row 3 is b.png.
            QListWidgetItem *item = chooser.FileListBox1->item(3);
            // The signal is sent directly in place of a mouse click; a single click on a picture
            // is enough to choose it for ConfirmBtn.
            Q_EMIT chooser.FileListBox1->itemClicked(item);
        }
        if (action == QLatin1String("browse")) {
            chooser.BrowseBtn->click();
            // The script keeps each request for a file, so the filter handed to the file dialog
            // can be checked afterwards.
            QCOMPARE(script.fileRequests().value(0).filter, TGetImageFile::browseFilter());
            QCOMPARE(chooser.PathEdit->text(), QStringLiteral("/photos/Jones Family.PNG"));
        }
        if (action == QLatin1String("cancel"))
            chooser.CancelBtn->click();
        else
            chooser.ConfirmBtn->click();

        QCOMPARE(chooser.bFileSel, fileSel);
        // Confirming with no file is the one case that leaves the window open, so that the user
        // can still choose.
        QCOMPARE(chooser.isVisible(), action == QLatin1String("confirm empty"));
        if (fileLoc.startsWith(QLatin1String("images/")))
            fileLoc = paths::imagesFile(fileLoc.mid(7));
        // For the list action the prefix of 7 characters has just been cut off and the real folder
        // put in front, so images/b.png has become the full path of b.png.
        QCOMPARE(chooser.sFileLoc, fileLoc);
        QCOMPARE(chooser.sFile, file);
        QCOMPARE(script.texts(), messages);
        if (!messages.isEmpty())
            QCOMPARE(script.messages()[0].kind, ui::MsgKind::Warning);
        // Has work to do after the empty confirm, where the window is still open.
        chooser.close();
    }

    // Activating a folder entry opens it in the list, where a click on a picture chooses that
    // picture. The test goes one folder down and back up.
    void pictureChooserFolders()
    {
        AppDatabase app;
        writePicture(paths::imagesFile("old/c.jpg"), Qt::green);
        ScreenScript script;
        TGetImageFile chooser;
        tvtest::showForm(chooser);
        Q_EMIT chooser.FileListBox1->itemActivated(chooser.FileListBox1->item(1));  // [old]
        QCOMPARE(chooser.folder(), paths::imagesFile("old"));
        // The list has been filled again for the new folder: row 0 is [..] as before, and row 1 is
        // now the picture.
        QCOMPARE(chooser.FileListBox1->item(1)->text(), QStringLiteral("c.jpg"));
        Q_EMIT chooser.FileListBox1->itemActivated(chooser.FileListBox1->item(0));  // [..]
        QCOMPARE(chooser.folder(), paths::imagesFolder());
        chooser.close();
    }
};

// As the class with Q_OBJECT is declared in this .cpp file, its moc output is included after it.
TV_TEST_CLASS(TestCompanyScreens)
#include "tst_companyscreens.moc"
