#pragma once

// The backup window "Corvanes Tallyvane - Backing up complete system": backs the whole system
// up (BackupSet.h) into the folder chosen in its drive and folder lists, on as many disks as
// it takes. Opened from the tools menu and, with no parameters, by the main window as it closes
// for a company that backs up on closing. The target is remembered in KDWCash.ini, section
// LQArchiveForm, keys Drive (the target's drive: the root of the volume that holds it) and
// Folder (the target, with a separator at its end).
//
// A target inside the data folder is refused as the data folder itself is. The capacity line
// shows the target's free space, which is what the space check uses.

#include "BackupSet.h"

#include "platform/ui/FolderLists.h"
#include "platform/ui/Form.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

class TLQArchiveForm : public ui::Form {
    Q_OBJECT
public:
    explicit TLQArchiveForm(QWidget *parent = nullptr);

    QString sSourceDir;   // the data folder, with a separator at its end
    QString sDriveStr;    // the target folder, with a separator at its end (a drive's root as it is)
    QString sDrive;       // the target's drive: the root of the volume that holds it
    qint64 wDiskSpace = 0;   // free space of the target's drive
    qint64 iTotalSaved = 0;  // bytes copied by the run so far
    int iCurrentDisk = 0;
    QString sDiskNumber;
    bool bCanCont = false;

    QLabel *Label1;  // "Select a drive to save to"
    ui::DriveList *DriveComboBox1;
    QLabel *Label2;  // "Select a folder to save to."
    ui::FolderList *DirectoryListBox1;
    QLabel *SourceLabel;
    QLabel *TargetLabel;
    QLabel *SpaceLabel;
    QLabel *StatusLabel;
    QProgressBar *ProgressBar1;
    QLabel *HelpLabel;
    QPushButton *BackupBtn;
    QPushButton *ExitBtn;

    // The outcome of the last run (tests).
    const maintenance::BackupOutcome &lastOutcome() const { return m_outcome; }

    // Runs the backup, as "Back Up" does.
    void RunArchive();

    static QString sourceText() { return QStringLiteral("Source Database is : "); }
    static QString targetText() { return QStringLiteral("Archiving to "); }
    static QString noDriveText() { return QStringLiteral("There is nothing connected to the selected drive."); }
    static QString invalidDriveText() { return QStringLiteral("Not a valid drive ID"); }
    static QString sameFolderText() { return QStringLiteral("Cannot archive to the same folder as the database!"); }
    static QString sameFolderRunText() { return QStringLiteral("Cannot backup to same folder as database. Please change folder."); }
    static QString noTargetText() { return QStringLiteral("There's a problem.  Make sure both lists show the correct drive."); }
    static QString failedOnText() { return QStringLiteral("Unable to proceed with archive! Failed on "); }
    static QString successText() { return QStringLiteral("Backup finished successfully."); }
    static QString failedText() { return QStringLiteral("Backup failed!"); }
    static QString replaceDiskText(int current, int next);
    static QString spaceText(qint64 bytes);

protected:
    void formActivate(bool first) override;
    void formClose() override;

private:
    void folderChosen(const QString &folder, bool readable);
    bool refusedTarget(const QString &folder) const;
    void CreateArchive();
    void GetDiskSpace();
    QString GetDriveLetter(const QString &folder) const;
    bool DiskInDrive(const QString &drive);

    maintenance::BackupOutcome m_outcome;
    bool m_running = false;
};
