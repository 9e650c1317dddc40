// The maintenance windows driven as a user drives them: the tools menu and what its buttons
// open, the backup window with its remembered target, refusals, space and disk question, the
// restore window with its question and outcomes, and the index rebuild and optimiser windows
// with their lines, progress and messages.

#include "BooksFixture.h"
#include "Desktops.h"
#include "ScreenScript.h"
#include "TestMain.h"
#include "TestVolumes.h"

#include "maintenance/KDWRbld.h"
#include "maintenance/LQClrYr.h"
#include "maintenance/LQImpKDW.h"
#include "maintenance/LQKDWExp.h"
#include "maintenance/LQArRes.h"
#include "maintenance/LQArchiv.h"
#include "maintenance/LQTools.h"
#include "maintenance/NdxRbld.h"
#include "platform/db/Schema.h"
#include "platform/ini/IniFile.h"
#include "platform/ini/Paths.h"
#include "platform/ui/StatusBar.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

#include <csignal>
#include <sys/resource.h>

using tvtest::AppDatabase;
using tvtest::ScreenScript;

namespace {

// The form in which the windows show and store folders. cleanPath drops a trailing slash before
// one is added, so /a/b and /a/b/ both give /a/b/ and can be compared as text.
QString withSlash(const QString &folder) { return QDir::cleanPath(folder) + QLatin1Char('/'); }

// The books as the backup and restore windows name them: the data folder, or the server and
// database of books on a server.
QString shownBooks(AppDatabase &app)
{
    return app.database().isServer() ? app.database().location() : withSlash(app.dataFolder());
}

// Puts a drive and folder where the backup window looks for its last target. It has to run before
// the window is made, since the target is taken up as the window opens.
void remember(const QString &drive, const QString &folder)
{
    ini::IniFile ini(paths::kdwCashIni());
    ini.writeString(QStringLiteral("LQArchiveForm"), QStringLiteral("Drive"), drive);
    ini.writeString(QStringLiteral("LQArchiveForm"), QStringLiteral("Folder"), folder);
}

// Both flags must be off: the system menu can offer Close too, so a missing button alone would not
// keep the user to the window's own Exit.
bool hasNoCloseBox(const QWidget &w)
{
    return !(w.windowFlags() & Qt::WindowCloseButtonHint) && !(w.windowFlags() & Qt::WindowSystemMenuHint);
}

}  // namespace

// Each test makes its own books and reads results from labels, buttons and the ScreenScript. Drive
// sizes and absent drives come from TestVolumes; a write that fails comes from the process's file
// size limit.
class TestWindows : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The handlers are matched by the type of the window, not by the order they are registered in:
    // the optimiser's stands before the year clearing's here, although its button is pressed
    // later.
    void theToolsMenu()
    {
        AppDatabase app;
        app.setCompany({{"BUSNAME", "Acme Ltd"}});
        ScreenScript script;
        script.onDialog<TLQArchiveForm>([](TLQArchiveForm &w) { QVERIFY(w.isVisible()); });
        script.onDialog<TRestoreArchiveForm>([](TRestoreArchiveForm &w) { QVERIFY(w.isVisible()); });
        script.onDialog<TRebuildIndexForm>([](TRebuildIndexForm &w) { QVERIFY(w.isVisible()); });
        script.onDialog<TKDWDBRebuildForm>([](TKDWDBRebuildForm &w) { QVERIFY(w.isVisible()); });
        script.onDialog<TClearPrevYearForm>([](TClearPrevYearForm &w) { QVERIFY(w.isVisible()); });
        // The export takes the menu's company.
        script.onDialog<TExportKDWForm>([](TExportKDWForm &w) { QCOMPARE(w.iCoyCode, 1); });
        script.onDialog<TImportKDWForm>([](TImportKDWForm &w) { QVERIFY(w.isVisible()); });
        TLQToolsForm menu;
        // The handler of the export window expects this same number, which shows that the menu
        // hands its company on.
        menu.iCoyCode = 1;
        tvtest::showForm(menu);
        QCOMPARE(menu.windowTitle(), QStringLiteral("Corvanes Tallyvane - Tools"));
        QCOMPARE(menu.helpContext(), 1120);
        QVERIFY(hasNoCloseBox(menu));
        // The ini section is the class name without its leading T. The width read at the end of
        // the test comes from this section.
        QCOMPARE(menu.placementSection(), QStringLiteral("LQToolsForm"));
        const QList<std::pair<QPushButton *, QString>> buttons{
            {menu.BackupBtn, "Backup entire system"},    {menu.RecoverBtn, "Recover system"},
            {menu.RepairBtn, "Repair database"},         {menu.ClearYearBtn, "Clear previous year(s)"},
            {menu.DefragBtn, "Defrag database"},         {menu.ExportBtn, "Export transactions"},
            {menu.ImportBtn, "Import transactions"}};
        // Starts below zero so that a first button at the very top passes. Positions are mapped to
        // the menu itself, which makes them comparable whatever container a button sits in.
        int lastTop = -1;
        for (const auto &[button, caption] : buttons) {
            QVERIFY(button);
            QCOMPARE(button->text(), caption);
            QVERIFY(button->mapTo(&menu, QPoint()).y() > lastTop);  // one under the other
            lastTop = button->mapTo(&menu, QPoint()).y();
        }
        QCOMPARE(menu.BackBtn->text(), QStringLiteral("Back"));
        QVERIFY(!menu.BackBtn->icon().isNull());
        // Back stands to the right of the column, not at its foot.
        QVERIFY(menu.BackBtn->mapTo(&menu, QPoint()).x() > menu.BackupBtn->mapTo(&menu, QPoint()).x());

        // Each window opens from the menu, and the menu stays open.
        for (QPushButton *b : {menu.BackupBtn, menu.RecoverBtn, menu.RepairBtn, menu.ClearYearBtn, menu.DefragBtn,
                               menu.ExportBtn, menu.ImportBtn})
            b->click();
        // The windows ran in the order of the clicks, one for each button. A button that opened
        // nothing, or the wrong window, would show up in this list.
        QCOMPARE(script.dialogsRun(), (QStringList{"TLQArchiveForm", "TRestoreArchiveForm", "TRebuildIndexForm",
                                                   "TClearPrevYearForm", "TKDWDBRebuildForm", "TExportKDWForm",
                                                   "TImportKDWForm"}));
        QVERIFY(menu.isVisible());
        // The placement is written as the menu closes, so the ini file is read after Back. Moving
        // the window leaves its width alone, and the stored width must match it.
        menu.move(60, 70);
        menu.BackBtn->click();
        QVERIFY(!menu.isVisible());
        QVERIFY(script.texts().isEmpty());
        QCOMPARE(ini::IniFile(paths::kdwCashIni()).readInteger(QStringLiteral("LQToolsForm"), QStringLiteral("Width")),
                 menu.width());
    }

    // The first column is a key that the test turns into ini entries, not the text stored there.
    // The other columns give the messages at opening, whether the backup button is enabled,
    // whether bCanCont is set and whether a target is shown.
    void theBackupWindowOpens_data()
    {
        QTest::addColumn<QString>("remembered");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<bool>("backUpEnabled");
        QTest::addColumn<bool>("canContinue");
        QTest::addColumn<bool>("targetShown");
        // The button is enabled here although bCanCont is false. With nothing remembered the
        // window waits for a choice, and a click without one is answered by a message, as the end
        // of the test checks.
        QTest::newRow("nothing remembered") << "none" << QStringList{} << true << false << false;
        QTest::newRow("a drive that is no drive") << "invalid" << QStringList{TLQArchiveForm::invalidDriveText()} << true
                                                  << false << false;
        // An absent drive disables the button, while the unknown drive of the row before leaves it
        // enabled; both leave the target label empty.
        QTest::newRow("a drive with nothing in it") << "empty drive" << QStringList{TLQArchiveForm::noDriveText()}
                                                    << false << false << false;
        QTest::newRow("the data folder") << "data folder" << QStringList{TLQArchiveForm::sameFolderText()} << false
                                         << false << false;
        QTest::newRow("a folder inside the data folder") << "inside" << QStringList{TLQArchiveForm::sameFolderText()}
                                                         << false << false << false;
        // The one row in which the remembered target is accepted: no message, and the label names
        // it.
        QTest::newRow("a folder on the stick") << "stick" << QStringList{} << true << true << true;
    }

    // Sets up one remembered target, opens the window and checks the state it comes up in. The ini
    // entries and the state of the drive must be in place before the window is made.
    void theBackupWindowOpens()
    {
        QFETCH(QString, remembered);
        QFETCH(QStringList, messages);
        QFETCH(bool, backUpEnabled);
        QFETCH(bool, canContinue);
        QFETCH(bool, targetShown);
        AppDatabase app;
        // A folder of this machine holds books on a server nowhere: the target cannot lie in it.
        if (app.database().isServer() && (remembered == QLatin1String("data folder") || remembered == QLatin1String("inside")))
            QSKIP("the data folder as a target: a data folder's alone (books on a server have none here)");
        app.setCompany({{"BUSNAME", "Acme Ltd"}});
        tvtest::TestVolumes volumes;
        // The stick is an ordinary folder beside the data, presented as a volume of 64 MiB (64 <<
        // 20 is 67108864 bytes).
        const QString stick = app.folder().path(QStringLiteral("stick"));
        volumes.addVolume(stick, 64 << 20, QStringLiteral("STICK"));
        // The folder is made in each case, even where it is not remembered, so a refusal comes
        // from the drive or the place and not from a missing folder.
        const QString target = withSlash(QDir(stick).filePath(QStringLiteral("Backups")));
        QDir().mkpath(target);
        if (remembered == QLatin1String("invalid"))
            remember(QStringLiteral("stick"), target);
        else if (remembered == QLatin1String("empty drive")) {
            // The volume stays known but is marked as having nothing in it, which separates this
            // case from the name that is no drive.
            volumes.setReady(stick, false);
            remember(stick, target);
        } else if (remembered == QLatin1String("data folder"))
            remember(stick, withSlash(app.dataFolder()));
        else if (remembered == QLatin1String("inside"))
            remember(stick, withSlash(app.dataPath(QStringLiteral("images"))));
        else if (remembered == QLatin1String("stick"))
            remember(stick, target);

        // Stands before the window because the messages checked below come up while it opens.
        ScreenScript script;
        TLQArchiveForm form;
        tvtest::showForm(form);
        QCOMPARE(form.windowTitle(), QStringLiteral("Corvanes Tallyvane - Backing up complete system"));
        QCOMPARE(form.helpContext(), 1200);
        QVERIFY(hasNoCloseBox(form));
        QCOMPARE(form.Label1->text(), QStringLiteral("Select a drive to save to"));
        QCOMPARE(form.Label2->text(), QStringLiteral("Select a folder to save to."));
        QCOMPARE(form.SourceLabel->text(), QStringLiteral("Source Database is : ") + shownBooks(app));
        QCOMPARE(script.texts(), messages);
        if (remembered == QLatin1String("empty drive"))
            QCOMPARE(script.beeps(), 1);
        QCOMPARE(form.BackupBtn->isEnabled(), backUpEnabled);
        QCOMPARE(form.bCanCont, canContinue);
        QCOMPARE(form.TargetLabel->text(), targetShown ? QStringLiteral("Archiving to ") + target : QString());
        if (targetShown) {
            // The free space is the volume's size less what already lies on the stick. The label
            // shows whole Kbytes, so a stick with no bytes on it reads 65536, while wDiskSpace
            // keeps the exact bytes.
            const qint64 free = (64 << 20) - tvtest::TestVolumes::bytesIn(stick);
            QCOMPARE(form.SpaceLabel->text(), QStringLiteral("Space on drive is...%1Kbytes.").arg(free / 1024));
            QCOMPARE(form.wDiskSpace, free);
        }
        // The stick is listed among the drives; the lists did not move to the remembered folder.
        QVERIFY(form.DriveComboBox1->findData(QDir::cleanPath(stick)) >= 0);
        QCOMPARE(form.DirectoryListBox1->currentFolder(), QDir::cleanPath(QDir::currentPath()));
        if (remembered == QLatin1String("none")) {
            // The enabled button is pressed without a target: the window answers with a message
            // instead of starting a backup.
            form.BackupBtn->click();
            QCOMPARE(script.lastText(), TLQArchiveForm::noTargetText());
        }
        form.ExitBtn->click();
        QVERIFY(!form.isVisible());
    }

    // Three windows back up to the same stick in turn: one succeeds, one runs out of room, one
    // meets a file that cannot be written. The later two rely on the target that the first stores
    // as it closes, so the order cannot be changed.
    void backingUpFromTheWindow()
    {
        AppDatabase app;
        tvtest::fillBooks(app, QStringLiteral("window"), 300);
        tvtest::writeDataFolderFiles(app.dataFolder(), QStringLiteral("window"));
        tvtest::TestVolumes volumes;
        const QString stick = app.folder().path(QStringLiteral("stick"));
        volumes.addVolume(stick, 64 << 20, QStringLiteral("STICK"));
        const QString target = QDir(stick).filePath(QStringLiteral("Backups"));
        QDir().mkpath(target);

        ScreenScript script;
        TLQArchiveForm form;
        tvtest::showForm(form);
        // Choosing the data folder in the list is refused (books on a server have none on this
        // machine); the stick's folder is taken.
        if (!app.database().isServer()) {
            // Showing a folder in the list counts as choosing it: the refusal comes at once and
            // the button goes off until a good folder is chosen.
            form.DirectoryListBox1->showFolder(app.dataFolder());
            QCOMPARE(script.texts(), QStringList{TLQArchiveForm::sameFolderText()});
            QVERIFY(!form.BackupBtn->isEnabled());
        }
        // Choosing a drive takes the folder list to the top of that drive; the folder is chosen in
        // a second step.
        form.DriveComboBox1->chooseDriveOf(stick);
        QCOMPARE(form.DirectoryListBox1->currentFolder(), QDir::cleanPath(stick));
        form.DirectoryListBox1->showFolder(target);
        // The two fields are kept in different forms: the folder with a closing slash, the drive
        // without one. The ini file below holds them in the same forms.
        QCOMPARE(form.sDriveStr, withSlash(target));
        QCOMPARE(form.sDrive, QDir::cleanPath(stick));
        QCOMPARE(form.TargetLabel->text(), QStringLiteral("Archiving to ") + withSlash(target));
        QVERIFY(form.BackupBtn->isEnabled());
        QVERIFY(form.bCanCont);

        // The backup runs to its end within this click, so its outcome can be checked on the next
        // line.
        form.BackupBtn->click();
        QCOMPARE(form.StatusLabel->text(), TLQArchiveForm::successText());
        QCOMPARE(form.lastOutcome().result, maintenance::BackupOutcome::Done);
        QVERIFY(form.BackupBtn->isEnabled());
        QVERIFY(form.ExitBtn->isEnabled());
        QCOMPARE(form.ProgressBar1->value(), form.ProgressBar1->maximum());
        // The set's folder is taken from the outcome, and the record file in it shows that the set
        // was finished.
        QVERIFY(QFileInfo::exists(QDir(form.lastOutcome().setFolder).filePath(maintenance::recordFileName())));
        // The backup itself raised no message. The one text counted for books in a data folder is
        // the earlier refusal, a step that books on a server skip.
        QCOMPARE(script.texts().size(), app.database().isServer() ? 0 : 1);  // the refusal of the data folder
        form.ExitBtn->click();
        // Read after Exit, since the windows opened below find their target through these two
        // entries.
        const ini::IniFile ini(paths::kdwCashIni());
        QCOMPARE(ini.readString(QStringLiteral("LQArchiveForm"), QStringLiteral("Drive")), QDir::cleanPath(stick));
        QCOMPARE(ini.readString(QStringLiteral("LQArchiveForm"), QStringLiteral("Folder")), withSlash(target));

        // A disk too small: the question, and Cancel ends the backup as failed.
        tvtest::writeBytes(app.dataPath(QStringLiteral("images/photo.bmp")), QByteArray(600 * 1024, 'p'));
        tvtest::TestVolumes small;
        // The books' copy of the first backup (on a server not the size the server gives them).
        const qint64 books = form.lastOutcome().record.database()->size;
        // Room for the books and 200 KiB more, while the photo needs 600 KiB. With books of 1 MiB
        // that is 1224 KiB of room against at least 1624 KiB to copy, so the books go on and the
        // disk question follows.
        small.addVolume(stick, tvtest::TestVolumes::bytesIn(stick) + books + 200 * 1024);
        ScreenScript again;
        // The answer is tied to the wording for disks 0 and 1, which is also compared in full
        // below.
        again.answer(TLQArchiveForm::replaceDiskText(0, 1), ui::Answer::Cancel);
        TLQArchiveForm second;
        tvtest::showForm(second);
        // The new window was given no folder: it took the target stored by the first.
        QCOMPARE(second.TargetLabel->text(), QStringLiteral("Archiving to ") + withSlash(target));
        second.BackupBtn->click();
        // Cancel ends in the label's failure text with no further message, as the user already
        // knows why.
        QCOMPARE(second.StatusLabel->text(), TLQArchiveForm::failedText());
        QCOMPARE(again.texts(), QStringList{QStringLiteral("Please replace disk 0 with disk 1 . Click [OK] when ready.")});
        QCOMPARE(again.messages()[0].buttons, (QList<ui::Answer>{ui::Answer::Ok, ui::Answer::Cancel}));
        second.ExitBtn->click();

        // A copy that fails names the file.
        ScreenScript third;
        TLQArchiveForm failing;
        tvtest::showForm(failing);
        // The largest file the disk takes holds the books (and the log of the copy that books
        // on a server first come to on this machine), not the photo.
        const qint64 largest = 4 * books + (1 << 20);
        // The photo is 1 MiB over the limit whatever the size of the books: books of 2 MiB give a
        // limit of 9 MiB and a photo of 10 MiB. It is written before the limit is set, which would
        // stop this write too.
        tvtest::writeBytes(app.dataPath(QStringLiteral("images/photo.bmp")), QByteArray(largest + (1 << 20), 'p'));
        // The limit holds for the whole process, not for one file or window, so the old values are
        // kept to be put back.
        struct rlimit before{};
        QCOMPARE(::getrlimit(RLIMIT_FSIZE, &before), 0);
        // By default this signal ends the process when a write passes the limit. Ignored, the
        // write fails with an error instead, and the window can report it.
        auto *const previous = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit = before;
        // Just the soft limit is lowered. The hard limit stays as it was, so the process may raise
        // the soft one again afterwards.
        limit.rlim_cur = rlim_t(largest);
        tvtest::TestVolumes roomy;
        // A volume of 1 GiB leaves ample free space, so the disk question does not come up and the
        // file size limit is what stops the copy.
        roomy.addVolume(stick, 1LL << 30);
        QCOMPARE(::setrlimit(RLIMIT_FSIZE, &limit), 0);
        // No check stands between this click and the two lines that put things back: a failed
        // check returns from the test and would leave the limit in force for the tests after it.
        failing.BackupBtn->click();
        ::setrlimit(RLIMIT_FSIZE, &before);
        std::signal(SIGXFSZ, previous);
        QCOMPARE(failing.StatusLabel->text(), TLQArchiveForm::failedText());
        QCOMPARE(third.messages().size(), 1);
        QCOMPARE(third.messages()[0].kind, ui::MsgKind::Error);
        // The file is named by its path within the data folder, then an empty line, then the
        // reason. The reason is checked apart, at the end of the text.
        QVERIFY2(third.lastText().startsWith(QStringLiteral("Unable to proceed with archive! Failed on images/photo.bmp\n\n")),
                 qPrintable(third.lastText()));
        QVERIFY(third.lastText().endsWith(QStringLiteral("The file is too large for the disk.")));
        failing.ExitBtn->click();
    }

    // Makes a backup by the routine, changes the books and then restores from the window four
    // times: books in use, success, a damaged set and a question answered No.
    void restoringFromTheWindow()
    {
        AppDatabase app;
        tvtest::fillBooks(app, QStringLiteral("window"), 100);
        tvtest::writeDataFolderFiles(app.dataFolder(), QStringLiteral("window"));
        const QString target = app.folder().path(QStringLiteral("backups"));
        tvtest::ScriptedRun run;
        const maintenance::BackupOutcome out = maintenance::backUp(app.database(), target, run);
        QCOMPARE(out.result, maintenance::BackupOutcome::Done);
        // Taken after the backup and before the company's name changes. The change makes the books
        // differ from the set, so a restore that did nothing could not pass the comparison.
        const QMap<QString, QStringList> rows = tvtest::tableRows(app.database());
        app.setCompany({{"BUSNAME", "Changed Ltd"}});

        ScreenScript script;
        TRestoreArchiveForm form;
        tvtest::showForm(form);
        QCOMPARE(form.windowTitle(), QStringLiteral("Corvanes Tallyvane : Restoring full system"));
        QCOMPARE(form.helpContext(), 1210);
        QVERIFY(hasNoCloseBox(form));
        QCOMPARE(form.DBDirLabel->text(), QStringLiteral("Restoring to : ") + shownBooks(app));
        QCOMPARE(form.Label1->text(), QStringLiteral("Select a drive to restore from"));
        QCOMPARE(form.Label2->text(), QStringLiteral("Select folder to restore from"));
        if (!app.database().isServer()) {
            // A folder inside the data folder is refused as well as the data folder itself would
            // be, and the button stays off.
            form.DirectoryListBox1->showFolder(app.dataPath(QStringLiteral("images")));
            QCOMPARE(script.texts(), QStringList{TRestoreArchiveForm::fromDatabaseText()});
            QVERIFY(!form.RestoreBtn->isEnabled());
        }
        // This is the folder the backup was told to write to. The question below carries that
        // backup's time, so the window has found the set from here.
        form.DirectoryListBox1->showFolder(target);
        QCOMPARE(form.SourceLabel->text(), QStringLiteral("Recovering from  ") + withSlash(target));
        QVERIFY(form.RestoreBtn->isEnabled());

        // While another desktop has the books.
        {
            // The second desktop lives as long as this block. Its end closes that connection,
            // which leaves the books free for the restore that follows.
            const db::Database other = tvtest::otherDesktop(app);
            script.clear();
            // The question is asked before the books are found to be in use. The failure then
            // appears in the label alone, which is why a single text is counted.
            script.answer(TRestoreArchiveForm::questionText(shownBooks(app), out.record.taken), ui::Answer::Yes);
            form.RestoreBtn->click();
            QCOMPARE(form.StatusLabel->text(), QStringLiteral("Recovery failed. Was the database in use?"));
            QCOMPARE(script.texts().size(), 1);
            // The rows still differ from those of the backup, so the failed restore left the
            // changed company name in place.
            QVERIFY(tvtest::tableRows(app.database()) != rows);
        }

        script.clear();
        const QString question = TRestoreArchiveForm::questionText(shownBooks(app), out.record.taken);
        // The time of the backup is part of the question, so the user can tell which set is about
        // to replace the books.
        QVERIFY(question.contains(out.record.taken.toString(QStringLiteral("HH:mm"))));
        script.answer(question, ui::Answer::Yes);
        form.RestoreBtn->click();
        QCOMPARE(form.StatusLabel->text(), QStringLiteral("Recovery completed."));
        // The question and the closing message make up the whole exchange; the second of them
        // comes with one beep.
        QCOMPARE(script.texts(), (QStringList{question, QStringLiteral("Recovery succeeded.")}));
        QCOMPARE(script.messages()[1].beeps, 1);
        QCOMPARE(tvtest::tableRows(app.database()), rows);

        // A damaged set is refused with what is wrong.
        QVERIFY(QFile::remove(QDir(out.setFolder).filePath(QStringLiteral("images/logo.bmp"))));
        script.clear();
        script.answer(question, ui::Answer::Yes);
        // The label says less than for books in use, because the message names the missing file.
        // The books already match the set here, so this step checks the texts and not the rows.
        form.RestoreBtn->click();
        QCOMPARE(form.StatusLabel->text(), QStringLiteral("Recovery failed."));
        QCOMPARE(script.lastText(), maintenance::texts::missingFile(QStringLiteral("images/logo.bmp")));
        QCOMPARE(script.messages().back().kind, ui::MsgKind::Error);

        // No to the question: nothing happens.
        script.clear();
        script.answer(question, ui::Answer::No);
        form.RestoreBtn->click();
        // The label still read "Recovery failed." from the run before. Its being empty shows that
        // a click clears the old outcome even when the user then answers No.
        QCOMPARE(form.StatusLabel->text(), QString());
        form.ExitBtn->click();
        QVERIFY(!form.isVisible());
    }

    // Runs the rebuild three times from one window: complete, stopped at its first table, and
    // refused because the books are in use. The bar's value tells the three apart.
    void theIndexRebuildWindow()
    {
        AppDatabase app;
        app.setCompany({{"BUSNAME", "Acme Ltd"}});
        ScreenScript script;
        TRebuildIndexForm form;
        tvtest::showForm(form);
        QCOMPARE(form.windowTitle(), QStringLiteral("Rebuild Database Indexes"));
        QCOMPARE(form.helpContext(), 1130);
        QVERIFY(hasNoCloseBox(form));
        QVERIFY(!form.keepsPlacement());
        QCOMPARE(form.Label1->text(), QStringLiteral("Use this form to clear up indexes that have become corrupted."));
        QCOMPARE(form.Label2->text(), QStringLiteral("Make sure no one else is using the database and back it up"));
        QCOMPARE(form.Label3->text(), QStringLiteral("before you start."));
        QVERIFY(!form.ProgressBar1->isVisible());
        QVERIFY(form.OKBtn->isDefault());
        QCOMPARE(form.ExitBtn->text(), QStringLiteral("E&xit"));

        form.OKBtn->click();
        QCOMPARE(form.StatusLabel->text(), QStringLiteral("Rebuild complete."));
        QCOMPARE(form.TableLabel->text(), QString());
        QVERIFY(form.ProgressBar1->isVisible());
        // The bar is scaled to the steps of the whole list, 126. Without a TIMCODE table the
        // entries admitted add up to 94, so a complete run ends short of the maximum.
        QCOMPARE(form.ProgressBar1->maximum(), 126);
        QCOMPARE(form.ProgressBar1->value(), 94);
        QVERIFY(script.texts().isEmpty());

        // The first table fails: its message, and the bar moved by its step alone.
        db::Database &books = app.database();
        // An index name can be held once in the whole database. With the name of LQCOY's BRANCH
        // tag given to an index on MATERIALS, the tag cannot be made and the rebuild fails at its
        // first table.
        const db::TableDef &coy = books.schema().table(QStringLiteral("LQCOY"));
        const QString taken = coy.indexName(*coy.findTag(QStringLiteral("BRANCH")));
        QVERIFY(books.exec(QStringLiteral("DROP INDEX \"%1\"").arg(taken)));
        QVERIFY(books.exec(QStringLiteral("CREATE INDEX \"%1\" ON MATERIALS (MATCODECOY)").arg(taken)));
        form.OKBtn->click();
        QCOMPARE(script.texts(), QStringList{QStringLiteral("Unable to rebuild Department table!")});
        QCOMPARE(script.messages()[0].kind, ui::MsgKind::Error);
        QCOMPARE(script.messages()[0].buttons, QList<ui::Answer>{ui::Answer::Ok});
        QCOMPARE(form.StatusLabel->text(), QStringLiteral("Rebuild did not complete."));
        // Starts again from zero for each run: 3 is the step of the first table, not 94 and 3
        // more.
        QCOMPARE(form.ProgressBar1->value(), 3);
        // Frees the name before the other desktop opens the books, since a desktop makes the tags
        // they lack as it opens. The next failure then has the open books as its cause.
        QVERIFY(books.exec(QStringLiteral("DROP INDEX \"%1\"").arg(taken)));

        // Another desktop has the books: nothing is touched.
        const db::Database other = tvtest::otherDesktop(app);
        script.clear();
        form.OKBtn->click();
        QCOMPARE(script.texts(), QStringList{QStringLiteral("Unable to rebuild indexes.  Make sure no one is using the database!")});
        QCOMPARE(script.messages()[0].beeps, 1);
        QCOMPARE(form.StatusLabel->text(), QStringLiteral("Rebuild did not complete."));
        // The refusal comes before the first table, so the bar has not moved at all.
        QCOMPARE(form.ProgressBar1->value(), 0);
        form.CancelBtn->click();
        QVERIFY(!form.isVisible());
    }

    // Packs once with the books to itself and once with another desktop in them. This window tells
    // its outcome in the second part of the status bar and raises no messages, as the empty script
    // at the end confirms.
    void theOptimiserWindow()
    {
        AppDatabase app;
        app.setCompany({{"BUSNAME", "Acme Ltd"}});
        ScreenScript script;
        TKDWDBRebuildForm form;
        tvtest::showForm(form);
        QCOMPARE(form.windowTitle(), QStringLiteral("Optimising Corvanes Database"));
        QCOMPARE(form.helpContext(), 1220);
        QVERIFY(hasNoCloseBox(form));
        QCOMPARE(form.placementSection(), QStringLiteral("KDWDBRebuildForm"));
        QCOMPARE(form.statusBar()->text(0), QStringLiteral("Rebuild database"));
        QVERIFY(form.Label1->text().startsWith(QStringLiteral("This utility allows you to provide more space on the disk drive.")));

        form.ProceedBtn->click();
        QCOMPARE(form.statusBar()->text(1), QStringLiteral("Rebuild successful."));
        QCOMPARE(form.ProgressBar1->maximum(), 100);
        // Two steps for each table packed: books without the TIMCODE and HOSPBTN tables have 33 to
        // pack, which gives 66 of the 100.
        QCOMPARE(form.ProgressBar1->value(), 66);
        QVERIFY(form.ExitBtn->isEnabled());

        // Stays open to the end of the test, so the second run finds the books in use.
        const db::Database other = tvtest::otherDesktop(app);
        form.ProceedBtn->click();
        QCOMPARE(form.statusBar()->text(1), QStringLiteral("Rebuild did not succeed.  Was someone else using the program?"));
        // Unlike the index rebuild, which stops at 0, the packing starts on its first table and
        // gives up there, after that table's two steps.
        QCOMPARE(form.ProgressBar1->value(), 2);
        // Exit has to come back after a failed run too, as the window has no close box to leave
        // by.
        QVERIFY(form.ExitBtn->isEnabled());
        QVERIFY(script.texts().isEmpty());
        form.ExitBtn->click();
        QVERIFY(!form.isVisible());
    }
};

// The class is declared in this source and not in a header, so the moc output is included after
// it, where the class is already known.
TV_TEST_CLASS(TestWindows)

#include "tst_windows.moc"
