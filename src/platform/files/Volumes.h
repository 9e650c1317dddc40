#pragma once

// The drives of the machine: its mounted volumes, whether each answers, and their room, through
// one service that tests replace (like the message and chooser services), so that a test can
// hand a window a "disk" of any size and change it for another.
//
//     const files::Volume target = files::volumeOf(folder);
//     if (!target.ready) ...                         // nothing mounted there
//     if (size > target.freeBytes) ...               // it does not fit
//
// A drive "answers" while it is mounted and ready. Free space is what this user may still write
// there, measured when asked.

#include <QList>
#include <QString>

namespace files {

struct Volume {
    QString root;           // where it is mounted ("/", "/media/anna/STICK"), "/"-separated
    QString name;           // its label, else its device, else its root
    bool ready = false;     // mounted and readable
    bool readOnly = false;
    qint64 freeBytes = 0;   // room this user may still write
    qint64 totalBytes = 0;

    // "STICK (/media/anna/STICK)" as a drive list shows it.
    QString caption() const;
};

class VolumeService {
public:
    virtual ~VolumeService();
    // The mounted volumes that hold files (not the system's own pseudo file systems), by root.
    virtual QList<Volume> volumes() = 0;
    // The volume that holds a path (a file or folder that need not exist yet: its nearest
    // existing folder is measured), measured now; not ready when none does.
    virtual Volume volumeOf(const QString &path) = 0;
};

// The service in use: the machine's own volumes unless a test installed another. Installing
// returns the one it replaces; the caller keeps ownership.
VolumeService *volumeService();
VolumeService *installVolumeService(VolumeService *service);

QList<Volume> mountedVolumes();
Volume volumeOf(const QString &path);
// Whether a volume is mounted and ready at exactly this root.
bool volumeAnswers(const QString &root);

// The nearest folder of a path that exists (the path itself when it is one); empty when none.
QString nearestExistingFolder(const QString &path);

}  // namespace files
