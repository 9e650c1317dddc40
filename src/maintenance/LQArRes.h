#pragma once

// The restore window "Corvanes Tallyvane : Restoring full system": restores the whole system
// from a backup set (BackupSet.h) in the folder chosen in its drive and folder lists (the set's
// own folder or the folder that holds it), asking first, and for each disk of the set it needs.
// A set that is not whole, or not of these books, is refused with what is wrong with which
// file, and the data folder stays as it was; so it does while another desktop or program has
// the books open. Opened from the tools menu; the main window reads the restored books when
// the menu closes.

#include "BackupSet.h"

#include "platform/ui/FolderLists.h"
#include "platform/ui/Form.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

class TRestoreArchiveForm : public ui::Form {
    Q_OBJECT
public:
    explicit TRestoreArchiveForm(QWidget *parent = nullptr);

    QString sDBDirectory;  // the data folder, with a separator at its end
    QString sSourceDrive;  // the chosen folder, with a separator at its end; empty until chosen
    bool bCanCont = true;

    QLabel *Label1;  // "Select a drive to restore from"
    ui::DriveList *DriveComboBox1;
    QLabel *Label2;  // "Select folder to restore from"
    ui::FolderList *DirectoryListBox1;
    QLabel *DBDirLabel;
    QLabel *SourceLabel;
    QLabel *StatusLabel;
    QProgressBar *ProgressBar1;
    QLabel *HelpLabel;
    QPushButton *RestoreBtn;
    QPushButton *ExitBtn;

    const maintenance::RestoreOutcome &lastOutcome() const { return m_outcome; }

    // Runs the restore, as "Restore" does.
    void RunRecovery();

    static QString restoringToText() { return QStringLiteral("Restoring to : "); }
    static QString recoveringFromText() { return QStringLiteral("Recovering from  "); }
    static QString fromDatabaseText() { return QStringLiteral("Cannot recover from the database!"); }
    static QString completedText() { return QStringLiteral("Recovery completed."); }
    static QString succeededText() { return QStringLiteral("Recovery succeeded."); }
    static QString failedText() { return QStringLiteral("Recovery failed. Was the database in use?"); }
    static QString refusedText() { return QStringLiteral("Recovery failed."); }
    static QString insertDiskText(const QString &path);
    static QString questionText(const QString &dataFolder, const QDateTime &taken);

protected:
    void formActivate(bool first) override;

private:
    void folderChosen(const QString &folder, bool readable);

    maintenance::RestoreOutcome m_outcome;
    bool m_running = false;
};
