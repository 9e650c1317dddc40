#include "LQArRes.h"

#include "RunDisplay.h"

#include "platform/db/Database.h"
#include "platform/ui/Format.h"

#include <QDir>
#include <QGuiApplication>

using maintenance::RunDisplay;

namespace {

QString withSeparator(const QString &folder)
{
    QString shown = QDir::toNativeSeparators(QDir::cleanPath(folder));
    if (!shown.endsWith(QDir::separator()))
        shown += QDir::separator();
    return shown;
}

}  // namespace

QString TRestoreArchiveForm::insertDiskText(const QString &path)
{
    return QStringLiteral("Please insert the correct ( ") + QDir::toNativeSeparators(path)
           + QStringLiteral(" ) disk in the drive. Click Ok when ready.");
}

QString TRestoreArchiveForm::questionText(const QString &dataFolder, const QDateTime &taken)
{
    return QStringLiteral("Replace the books in %1 with the backup taken on %2 at %3?  Everything entered since then "
                          "will be lost.")
        .arg(dataFolder, ui::formatDate(taken.date(), QStringLiteral("d mmmm yyyy")),
             taken.time().toString(QStringLiteral("HH:mm")));
}

TRestoreArchiveForm::TRestoreArchiveForm(QWidget *parent) : ui::Form(parent)
{
    setWindowTitle(QStringLiteral("Corvanes Tallyvane : Restoring full system"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setHelpContext(1210);
    resize(560, 500);

    auto *lists = addRow();
    auto *drives = new QVBoxLayout;
    auto *folders = new QVBoxLayout;
    lists->addLayout(drives);
    lists->addLayout(folders, 1);
    Label1 = addLabel(drives, QStringLiteral("Select a drive to restore from"), QStringLiteral("Label1"));
    DriveComboBox1 = add(drives, {}, QStringLiteral("DriveComboBox1"), new ui::DriveList);
    DriveComboBox1->setMinimumWidth(200);
    drives->addStretch();
    Label2 = addLabel(folders, QStringLiteral("Select folder to restore from"), QStringLiteral("Label2"));
    DirectoryListBox1 = add(folders, {}, QStringLiteral("DirectoryListBox1"), new ui::FolderList);
    DirectoryListBox1->setMinimumHeight(220);

    DBDirLabel = addLabel(body(), restoringToText(), QStringLiteral("DBDirLabel"));
    SourceLabel = addLabel(body(), {}, QStringLiteral("SourceLabel"));
    StatusLabel = addLabel(body(), {}, QStringLiteral("StatusLabel"));
    for (QLabel *l : {DBDirLabel, SourceLabel, StatusLabel})
        l->setWordWrap(true);
    ProgressBar1 = add(body(), {}, QStringLiteral("ProgressBar1"), new QProgressBar);
    ProgressBar1->setRange(0, 1000);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);

    auto *buttons = addRow();
    HelpLabel = addLabel(buttons, QStringLiteral("F1 - Help"), QStringLiteral("HelpLabel"));
    buttons->addStretch();
    RestoreBtn = addButton(buttons, QStringLiteral("Restore"), QStringLiteral("RestoreBtn"), [this] { RunRecovery(); });
    ExitBtn = addButton(buttons, QStringLiteral("Exit"), QStringLiteral("ExitBtn"), [this] { close(); });
    refuseCloseWhile([this] { return m_running; }, QStringLiteral("Recovering Tallyvane database."),
                     ui::MsgKind::Information);

    connect(DriveComboBox1, &ui::DriveList::driveChosen, this, [this](const QString &root, bool ready) {
        DirectoryListBox1->showDrive(root);
        if (!ready)
            bCanCont = false;
    });
    connect(DirectoryListBox1, &ui::FolderList::folderChosen, this, &TRestoreArchiveForm::folderChosen);

    const QSignalBlocker quietDrives(DriveComboBox1);
    const QSignalBlocker quietFolders(DirectoryListBox1);
    const QString here = QDir::currentPath();
    const int drive = DriveComboBox1->findData(DriveComboBox1->rootOf(here));
    if (drive >= 0)
        DriveComboBox1->setCurrentIndex(drive);
    DirectoryListBox1->showFolder(here);
}

void TRestoreArchiveForm::formActivate(bool first)
{
    if (!first)
        return;
    const db::Database books = db::Database::forAlias(QStringLiteral("KDW"));
    if (!books.isOpen()) {
        ui::error(QStringLiteral("The database could not be opened.  ") + db::Database::lastOpenError().text, 1);
        RestoreBtn->setEnabled(false);
        return;
    }
    sDBDirectory = withSeparator(books.dataFolder());
    DBDirLabel->setText(restoringToText() + sDBDirectory);
    bCanCont = true;
}

void TRestoreArchiveForm::folderChosen(const QString &folder, bool readable)
{
    sSourceDrive = withSeparator(folder);
    SourceLabel->setText(recoveringFromText() + sSourceDrive);
    bCanCont = readable;
    if (!sDBDirectory.isEmpty()
        && maintenance::isInsideFolder(QDir::fromNativeSeparators(sSourceDrive), QDir::fromNativeSeparators(sDBDirectory))) {
        ui::showMessage(fromDatabaseText());
        RestoreBtn->setEnabled(false);
        return;
    }
    RestoreBtn->setEnabled(bCanCont);
}

void TRestoreArchiveForm::RunRecovery()
{
    class Observer : public maintenance::SetObserver {
    public:
        Observer(TRestoreArchiveForm &form, RunDisplay &display) : m_form(form), m_display(display) {}
        void copying(const QString &name) override
        {
            m_display.show(QStringLiteral("Restoring  ") + QDir::toNativeSeparators(name));
        }
        void progress(qint64 done, qint64 total) override { m_display.progress(done, total); }
        bool insertDisk(const QString &path) override
        {
            QGuiApplication::restoreOverrideCursor();
            const bool ready = ui::ask(ui::MsgKind::Confirmation, insertDiskText(path), {ui::Answer::Ok, ui::Answer::Cancel})
                               == ui::Answer::Ok;
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
            return ready;
        }
        bool confirmRestore(const maintenance::SetRecord &record) override
        {
            QGuiApplication::restoreOverrideCursor();
            const bool yes = ui::confirm(questionText(m_form.sDBDirectory, record.taken));
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
            return yes;
        }

    private:
        TRestoreArchiveForm &m_form;
        RunDisplay &m_display;
    };

    // Without a chosen folder the set is looked for in the folder the list shows.
    const QString source = sSourceDrive.isEmpty() ? DirectoryListBox1->currentFolder()
                                                  : QDir::fromNativeSeparators(sSourceDrive);
    RestoreBtn->setEnabled(false);
    ExitBtn->setEnabled(false);
    m_running = true;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    RunDisplay display(StatusLabel, ProgressBar1);
    display.show(QStringLiteral("Recovering Tallyvane database."));
    ProgressBar1->setValue(0);
    Observer observer(*this, display);
    db::Database books = db::Database::forAlias(QStringLiteral("KDW"));
    m_outcome = maintenance::restore(books, source, observer);
    QGuiApplication::restoreOverrideCursor();
    m_running = false;
    RestoreBtn->setEnabled(true);
    ExitBtn->setEnabled(true);

    using R = maintenance::RestoreOutcome;
    switch (m_outcome.result) {
    case R::Restored:
        StatusLabel->setText(completedText());
        ui::showMessage(succeededText(), 1);
        break;
    case R::Declined:
        StatusLabel->clear();
        ProgressBar1->setValue(0);
        break;
    case R::Refused:
        StatusLabel->setText(refusedText());
        ui::error(m_outcome.message, 1);
        break;
    case R::InUse:
    case R::Cancelled:
        StatusLabel->setText(failedText());
        ui::beep();
        break;
    case R::Failed:
        StatusLabel->setText(failedText());
        ui::error(m_outcome.message, 1);
        break;
    }
}
