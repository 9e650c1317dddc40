#include "LQArchiv.h"

#include "RunDisplay.h"

#include "platform/db/Database.h"
#include "platform/files/Volumes.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>

using maintenance::RunDisplay;

namespace {

const QString kSection = QStringLiteral("LQArchiveForm");

// A folder as the window keeps it: native separators, one at the end unless it is a drive's root.
QString withSeparator(const QString &folder)
{
    QString shown = QDir::toNativeSeparators(QDir::cleanPath(folder));
    if (!shown.endsWith(QDir::separator()))
        shown += QDir::separator();
    return shown;
}

}  // namespace

QString TLQArchiveForm::replaceDiskText(int current, int next)
{
    return QStringLiteral("Please replace disk %1 with disk %2 . Click [OK] when ready.").arg(current).arg(next);
}

QString TLQArchiveForm::spaceText(qint64 bytes)
{
    return QStringLiteral("Space on drive is...") + QString::number(bytes / 1024) + QStringLiteral("Kbytes.");
}

TLQArchiveForm::TLQArchiveForm(QWidget *parent) : ui::Form(parent)
{
    setWindowTitle(QStringLiteral("Corvanes Tallyvane - Backing up complete system"));
    // No system menu or close box: "Exit" closes the window, and it is disabled during a run.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setHelpContext(1200);
    resize(560, 520);

    auto *lists = addRow();
    auto *drives = new QVBoxLayout;
    auto *folders = new QVBoxLayout;
    lists->addLayout(drives);
    lists->addLayout(folders, 1);
    Label1 = addLabel(drives, QStringLiteral("Select a drive to save to"), QStringLiteral("Label1"));
    DriveComboBox1 = add(drives, {}, QStringLiteral("DriveComboBox1"), new ui::DriveList);
    DriveComboBox1->setMinimumWidth(200);
    drives->addStretch();
    Label2 = addLabel(folders, QStringLiteral("Select a folder to save to."), QStringLiteral("Label2"));
    DirectoryListBox1 = add(folders, {}, QStringLiteral("DirectoryListBox1"), new ui::FolderList);
    DirectoryListBox1->setMinimumHeight(220);

    SourceLabel = addLabel(body(), QStringLiteral("Source database is: "), QStringLiteral("SourceLabel"));
    TargetLabel = addLabel(body(), {}, QStringLiteral("TargetLabel"));
    SpaceLabel = addLabel(body(), {}, QStringLiteral("SpaceLabel"));
    StatusLabel = addLabel(body(), {}, QStringLiteral("StatusLabel"));
    for (QLabel *l : {SourceLabel, TargetLabel, StatusLabel})
        l->setWordWrap(true);
    ProgressBar1 = add(body(), {}, QStringLiteral("ProgressBar1"), new QProgressBar);
    ProgressBar1->setRange(0, 1000);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);

    auto *buttons = addRow();
    HelpLabel = addLabel(buttons, QStringLiteral("F1 - Help"), QStringLiteral("HelpLabel"));
    buttons->addStretch();
    BackupBtn = addButton(buttons, QStringLiteral("Back Up"), QStringLiteral("BackupBtn"), [this] { RunArchive(); });
    ExitBtn = addButton(buttons, QStringLiteral("Exit"), QStringLiteral("ExitBtn"), [this] { close(); });
    refuseCloseWhile([this] { return m_running; }, QStringLiteral("Please wait...archiving. "), ui::MsgKind::Information);

    connect(DriveComboBox1, &ui::DriveList::driveChosen, this, [this](const QString &root, bool ready) {
        DirectoryListBox1->showDrive(root);
        if (!ready)
            bCanCont = false;
    });
    connect(DirectoryListBox1, &ui::FolderList::folderChosen, this, &TLQArchiveForm::folderChosen);

    // The lists show the current folder; a remembered target does not move them.
    const QSignalBlocker quietDrives(DriveComboBox1);
    const QSignalBlocker quietFolders(DirectoryListBox1);
    const QString here = QDir::currentPath();
    const int drive = DriveComboBox1->findData(DriveComboBox1->rootOf(here));
    if (drive >= 0)
        DriveComboBox1->setCurrentIndex(drive);
    DirectoryListBox1->showFolder(here);
}

void TLQArchiveForm::formActivate(bool first)
{
    if (!first)
        return;
    const db::Database books = db::Database::forAlias(QStringLiteral("KDW"));
    if (!books.isOpen()) {
        ui::error(QStringLiteral("The database could not be opened.  ") + db::Database::lastOpenError().text, 1);
        BackupBtn->setEnabled(false);
        return;
    }
    sSourceDir = withSeparator(books.dataFolder());
    SourceLabel->setText(sourceText() + sSourceDir);

    const ini::IniFile ini = settings();
    sDrive = ini.readString(kSection, QStringLiteral("Drive"));
    sDriveStr = ini.readString(kSection, QStringLiteral("Folder"));
    if (sDrive.isEmpty())
        return;  // "Back Up" stays enabled; a folder is still to be chosen
    if (!QDir::isAbsolutePath(QDir::fromNativeSeparators(sDrive))) {
        ui::error(invalidDriveText());
        return;
    }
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

void TLQArchiveForm::RunArchive()
{
    if (!bCanCont) {
        ui::showMessage(noTargetText());
        return;
    }
    iTotalSaved = 0;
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
    StatusLabel->setText(m_outcome.result == maintenance::BackupOutcome::Done ? successText() : failedText());
}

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
            QGuiApplication::restoreOverrideCursor();
            const bool ready = ui::ask(ui::MsgKind::Confirmation, replaceDiskText(current, next),
                                       {ui::Answer::Ok, ui::Answer::Cancel})
                               == ui::Answer::Ok;
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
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

    iCurrentDisk = maintenance::firstDiskNumber(sDriveStr);
    sDiskNumber = QString::number(iCurrentDisk);
    RunDisplay display(StatusLabel, ProgressBar1);
    Observer observer(*this, display);
    db::Database books = db::Database::forAlias(QStringLiteral("KDW"));
    m_outcome = maintenance::backUp(books, QDir::fromNativeSeparators(sDriveStr), observer);
    if (m_outcome.result == maintenance::BackupOutcome::Failed)
        ui::error(failedOnText() + QDir::toNativeSeparators(m_outcome.file) + QStringLiteral("\n\n") + m_outcome.cause, 1);
}
