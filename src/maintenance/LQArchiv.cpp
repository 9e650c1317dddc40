/*
 * Lets the user pick a target folder and backs the books up to it. The target comes either from
 * the settings at first activation or from the folder list, and both routes test it against the
 * data folder before a run is allowed. RunArchive checks again, locks the window and calls
 * CreateArchive, which passes the work to maintenance::backUp with a local observer for progress
 * and disk changes. The result travels back in m_outcome, and closing the window stores the target
 * for next time.
 */
#include "LQArchiv.h"

#include "RunDisplay.h"
#include "SetWindows.h"

#include "platform/db/Database.h"
#include "platform/files/Volumes.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>

using maintenance::RunDisplay;
using maintenance::withSeparator;

namespace {

const QString kSection = QStringLiteral("LQArchiveForm");

}  // namespace

QString TLQArchiveForm::replaceDiskText(int current, int next)
{
    return QStringLiteral("Please replace disk %1 with disk %2 . Click [OK] when ready.").arg(current).arg(next);
}

QString TLQArchiveForm::spaceText(qint64 bytes)
{
    // Whole kilobytes, with the remainder dropped: 1,048,576 bytes read as 1024, and 1,535 bytes
    // as 1.
    return QStringLiteral("Space on drive is...") + QString::number(bytes / 1024) + QStringLiteral("Kbytes.");
}

TLQArchiveForm::TLQArchiveForm(QWidget *parent) : ui::Form(parent)
{
    setWindowTitle(QStringLiteral("Corvanes Tallyvane - Backing up complete system"));
    // No system menu or close box: "Exit" closes the window, and it is disabled during a run.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setHelpContext(1200);
    resize(560, 520);

    const maintenance::DriveAndFolder lists = maintenance::addDriveAndFolder(
        *this, QStringLiteral("Select a drive to save to"), QStringLiteral("Select a folder to save to."),
        [this] { bCanCont = false; });
    Label1 = lists.driveCaption;
    DriveComboBox1 = lists.drives;
    Label2 = lists.folderCaption;
    DirectoryListBox1 = lists.folders;
    // The lists show the current folder; a remembered target does not move them.
    connect(DirectoryListBox1, &ui::FolderList::folderChosen, this, &TLQArchiveForm::folderChosen);

    SourceLabel = addLabel(body(), QStringLiteral("Source database is: "), QStringLiteral("SourceLabel"));
    TargetLabel = addLabel(body(), {}, QStringLiteral("TargetLabel"));
    SpaceLabel = addLabel(body(), {}, QStringLiteral("SpaceLabel"));
    StatusLabel = addLabel(body(), {}, QStringLiteral("StatusLabel"));
    for (QLabel *l : {SourceLabel, TargetLabel, StatusLabel})
        l->setWordWrap(true);
    ProgressBar1 = maintenance::addRunBar(*this);

    auto *buttons = addRow();
    HelpLabel = addLabel(buttons, QStringLiteral("F1 - Help"), QStringLiteral("HelpLabel"));
    buttons->addStretch();
    BackupBtn = addButton(buttons, QStringLiteral("Back Up"), QStringLiteral("BackupBtn"), [this] { RunArchive(); });
    ExitBtn = addButton(buttons, QStringLiteral("Exit"), QStringLiteral("ExitBtn"), [this] { close(); });
    refuseCloseWhile([this] { return m_running; }, QStringLiteral("Please wait...archiving. "), ui::MsgKind::Information);
}

// Sets the window up once, on the first activation. The remembered target passes through the
// checks in turn, and the first one that fails ends the set-up, so the target label and the free
// space are filled in only for a target that passed them all.
void TLQArchiveForm::formActivate(bool first)
{
    if (!first)
        return;
    sSourceDir = maintenance::booksShown();
    if (sSourceDir.isEmpty()) {
        BackupBtn->setEnabled(false);
        return;
    }
    SourceLabel->setText(sourceText() + sSourceDir);

    const ini::IniFile ini = settings();
    sDrive = ini.readString(kSection, QStringLiteral("Drive"));
    sDriveStr = ini.readString(kSection, QStringLiteral("Folder"));
    if (sDrive.isEmpty())
        return;  // "Back Up" stays enabled; a folder is still to be chosen
    // The settings hold the path with native separators, so it is converted before the test. On
    // Windows "A:\" passes, while a bare "A" is relative and is reported as invalid.
    if (!QDir::isAbsolutePath(QDir::fromNativeSeparators(sDrive))) {
        ui::error(invalidDriveText());
        return;
    }
    // The drive is asked whether it answers before its folder is examined, so a missing disk gets
    // its own message.
    if (!DiskInDrive(sDrive)) {
        ui::beep();
        ui::showMessage(noDriveText());
        BackupBtn->setEnabled(false);
        return;
    }
    if (refusedTarget(sDriveStr)) {
        ui::showMessage(sameFolderText());
        BackupBtn->setEnabled(false);
        bCanCont = false;
        return;
    }
    TargetLabel->setText(targetText() + sDriveStr);
    BackupBtn->setEnabled(true);
    bCanCont = true;
    GetDiskSpace();
}

// Stores the drive and folder under the same section and keys that formActivate reads. They are
// saved as last chosen, without a test here, which is why the checks are made when they are read
// back.
void TLQArchiveForm::formClose()
{
    ini::IniFile ini = settings();
    ini.writeString(kSection, QStringLiteral("Drive"), sDrive);
    ini.writeString(kSection, QStringLiteral("Folder"), sDriveStr);
}

bool TLQArchiveForm::refusedTarget(const QString &folder) const
{
    if (folder.isEmpty() || sSourceDir.isEmpty())
        return false;
    const QString target = QDir::fromNativeSeparators(folder);
    const QString data = QDir::fromNativeSeparators(sSourceDir);
    return maintenance::isInsideFolder(target, data)
           || maintenance::isInsideFolder(data, QDir(target).filePath(maintenance::setFolderName()));
}

void TLQArchiveForm::folderChosen(const QString &folder, bool readable)
{
    // sDriveStr has to be set first: the drive, the label, the free space and the refusal test
    // below are all worked out from it.
    sDriveStr = withSeparator(folder);
    sDrive = GetDriveLetter(sDriveStr);
    TargetLabel->setText(targetText() + sDriveStr);
    GetDiskSpace();
    bCanCont = readable;
    if (refusedTarget(sDriveStr)) {
        ui::showMessage(sameFolderText());
        BackupBtn->setEnabled(false);
        return;
    }
    BackupBtn->setEnabled(bCanCont);
}

// Gives the root of the volume that holds the folder, in native form, or an empty string when no
// volume root is found. An empty drive in the settings makes the next first activation skip the
// remembered target.
QString TLQArchiveForm::GetDriveLetter(const QString &folder) const
{
    const files::Volume v = files::volumeOf(QDir::fromNativeSeparators(folder));
    return v.root.isEmpty() ? QString() : QDir::toNativeSeparators(v.root);
}

bool TLQArchiveForm::DiskInDrive(const QString &drive) { return files::volumeAnswers(QDir::fromNativeSeparators(drive)); }

void TLQArchiveForm::GetDiskSpace()
{
    wDiskSpace = files::volumeOf(QDir::fromNativeSeparators(sDriveStr)).freeBytes;
    SpaceLabel->setText(spaceText(wDiskSpace));
}

// Both checks come before any button or cursor is changed, so their early returns have nothing to
// put back. From there on, the state set before CreateArchive is undone in full after it, whatever
// the result.
void TLQArchiveForm::RunArchive()
{
    if (!bCanCont) {
        ui::showMessage(noTargetText());
        return;
    }
    iTotalSaved = 0;
    // folderChosen sets bCanCont from readability alone, even for a refused folder, so this test
    // and not the flag is what stops such a run.
    if (refusedTarget(sDriveStr)) {
        ui::showMessage(sameFolderRunText());
        return;
    }
    BackupBtn->setEnabled(false);
    ExitBtn->setEnabled(false);
    m_running = true;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    RunDisplay display(StatusLabel, ProgressBar1);
    display.show(QStringLiteral("Backing up. Please wait."));
    display.show(QStringLiteral("Please wait...archiving. "));
    ProgressBar1->setValue(0);
    CreateArchive();
    QGuiApplication::restoreOverrideCursor();
    m_running = false;
    BackupBtn->setEnabled(true);
    ExitBtn->setEnabled(true);
    // Only Done counts as success; every other result shows the failure text. m_outcome was filled
    // in by CreateArchive.
    StatusLabel->setText(m_outcome.result == maintenance::BackupOutcome::Done ? successText() : failedText());
}

// Expects RunArchive to have locked the window already. It returns nothing: the caller reads the
// result from m_outcome.
void TLQArchiveForm::CreateArchive()
{
    class Observer : public maintenance::SetObserver {
    public:
        Observer(TLQArchiveForm &form, RunDisplay &display) : m_form(form), m_display(display) {}
        void copying(const QString &name) override
        {
            m_display.show(QStringLiteral("Archiving  ") + QDir::toNativeSeparators(name));
        }
        void progress(qint64 done, qint64 total) override
        {
            m_form.iTotalSaved = done;
            m_display.progress(done, total);
        }
        bool replaceDisk(int current, int next) override
        {
            const bool ready = maintenance::askDuringRun(ui::MsgKind::Confirmation, replaceDiskText(current, next),
                                                         {ui::Answer::Ok, ui::Answer::Cancel})
                               == ui::Answer::Ok;
            // The disk number and free space change only once the user confirms, because until
            // then the old disk may still be in the drive. After Cancel they go on describing the
            // current disk, and false is returned to the backup.
            if (ready) {
                m_form.iCurrentDisk = next;
                m_form.sDiskNumber = QString::number(next);
                m_form.GetDiskSpace();
            }
            return ready;
        }

    private:
        TLQArchiveForm &m_form;
        RunDisplay &m_display;
    };

    // Numbering starts from what the target folder gives, not from a fixed 1, and must be set
    // before the run, since replaceDisk moves it on.
    iCurrentDisk = maintenance::firstDiskNumber(sDriveStr);
    sDiskNumber = QString::number(iCurrentDisk);
    RunDisplay display(StatusLabel, ProgressBar1);
    Observer observer(*this, display);
    db::Database books = db::Database::forAlias(QStringLiteral("KDW"));
    m_outcome = maintenance::backUp(books, QDir::fromNativeSeparators(sDriveStr), observer);
    // Only a failure opens a message here, naming the file and then the cause after a blank line;
    // other results are left to the status text that RunArchive sets.
    if (m_outcome.result == maintenance::BackupOutcome::Failed)
        ui::error(failedOnText() + QDir::toNativeSeparators(m_outcome.file) + QStringLiteral("\n\n") + m_outcome.cause, 1);
}
