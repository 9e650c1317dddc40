/*
 * Lets the user pick a backup folder and restores the books from it. Activation finds the data
 * folder, folderChosen records the source and decides whether "Restore" is enabled, and
 * RunRecovery does the work. During the run maintenance::restore calls back into a local observer,
 * which shows progress and puts the questions to the user. The outcome is kept in m_outcome and
 * then turned into a status text and, where needed, a message.
 */
#include "LQArRes.h"

#include "RunDisplay.h"
#include "SetWindows.h"

#include "platform/db/Database.h"
#include "platform/ui/Format.h"

#include <QDir>
#include <QGuiApplication>

using maintenance::RunDisplay;
using maintenance::withSeparator;

QString TRestoreArchiveForm::insertDiskText(const QString &path)
{
    return QStringLiteral("Please insert the correct ( ") + QDir::toNativeSeparators(path)
           + QStringLiteral(" ) disk in the drive. Click Ok when ready.");
}

QString TRestoreArchiveForm::questionText(const QString &dataFolder, const QDateTime &taken)
{
    // The three values go in through a single arg call, which replaces the markers in one pass, so
    // a folder name that itself contains "%2" is left as it is.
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

    const maintenance::DriveAndFolder lists = maintenance::addDriveAndFolder(
        *this, QStringLiteral("Select a drive to restore from"), QStringLiteral("Select folder to restore from"),
        [this] { bCanCont = false; });
    Label1 = lists.driveCaption;
    DriveComboBox1 = lists.drives;
    Label2 = lists.folderCaption;
    DirectoryListBox1 = lists.folders;
    connect(DirectoryListBox1, &ui::FolderList::folderChosen, this, &TRestoreArchiveForm::folderChosen);

    DBDirLabel = addLabel(body(), restoringToText(), QStringLiteral("DBDirLabel"));
    SourceLabel = addLabel(body(), {}, QStringLiteral("SourceLabel"));
    StatusLabel = addLabel(body(), {}, QStringLiteral("StatusLabel"));
    for (QLabel *l : {DBDirLabel, SourceLabel, StatusLabel})
        l->setWordWrap(true);
    ProgressBar1 = maintenance::addRunBar(*this);

    auto *buttons = addRow();
    HelpLabel = addLabel(buttons, QStringLiteral("F1 - Help"), QStringLiteral("HelpLabel"));
    buttons->addStretch();
    RestoreBtn = addButton(buttons, QStringLiteral("Restore"), QStringLiteral("RestoreBtn"), [this] { RunRecovery(); });
    ExitBtn = addButton(buttons, QStringLiteral("Exit"), QStringLiteral("ExitBtn"), [this] { close(); });
    // ExitBtn is disabled during a run as well, but that stops only the button; this guard refuses
    // the other ways of closing while m_running is set.
    refuseCloseWhile([this] { return m_running; }, QStringLiteral("Recovering Tallyvane database."),
                     ui::MsgKind::Information);
}

// Only the first activation sets the window up, so returning to it later does not reset what the
// user has chosen. Without a data folder there is nothing to restore into, and "Restore" is
// disabled.
void TRestoreArchiveForm::formActivate(bool first)
{
    if (!first)
        return;
    sDBDirectory = maintenance::booksShown();
    if (sDBDirectory.isEmpty()) {
        RestoreBtn->setEnabled(false);
        return;
    }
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

// Runs the whole restore before returning. The buttons, m_running and the wait cursor are set
// before the call to maintenance::restore and put back straight after it, ahead of the switch, so
// each outcome finds the window usable again.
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
        // Only Ok returns true; any other answer counts as a refusal to go on.
        bool insertDisk(const QString &path) override
        {
            return maintenance::askDuringRun(ui::MsgKind::Confirmation, insertDiskText(path),
                                             {ui::Answer::Ok, ui::Answer::Cancel})
                   == ui::Answer::Ok;
        }
        // The question is put from inside the restore because it names the date and time in the
        // set's own record, which this window does not have beforehand.
        bool confirmRestore(const maintenance::SetRecord &record) override
        {
            return maintenance::askDuringRun(ui::MsgKind::Confirmation, questionText(m_form.sDBDirectory, record.taken),
                                             {ui::Answer::Yes, ui::Answer::No})
                   == ui::Answer::Yes;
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
    // The observer keeps references to the form and the display, so the display is declared first
    // and outlives it.
    Observer observer(*this, display);
    db::Database books = db::Database::forAlias(QStringLiteral("KDW"));
    m_outcome = maintenance::restore(books, source, observer);
    // Restored before the outcome is reported, so that the message boxes below do not appear under
    // the wait cursor.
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
    // Answering No is not an error: the status and the bar are cleared without a beep or a
    // message.
    case R::Declined:
        StatusLabel->clear();
        ProgressBar1->setValue(0);
        break;
    case R::Refused:
        StatusLabel->setText(refusedText());
        ui::error(m_outcome.message, 1);
        break;
    // These two end with a beep and the status text alone; the refused and failed cases also show
    // the message that came with the outcome.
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
