/*
 * Describes the mounted volumes through one replaceable service. The free functions ask
 * volumeService(), which is the installed service or, at first, one built on QStorageInfo. That
 * one builds its Volume values anew at each call and keeps none, so a caller that wants current
 * room asks again.
 */
#include "Volumes.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QStorageInfo>

#include <algorithm>

namespace files {

namespace {

// File systems that hold no user's files: the kernel's views of itself, and read-only images
// of installed software.
bool isSystemFileSystem(const QByteArray &type)
{
    static const QSet<QByteArray> system{
        "proc",     "sysfs",     "devtmpfs", "devpts",  "cgroup",  "cgroup2",  "securityfs", "debugfs",
        "tracefs",  "pstore",    "bpf",      "mqueue",  "hugetlbfs", "fusectl", "configfs", "binfmt_misc",
        "autofs",   "squashfs",  "efivarfs", "nsfs",    "ramfs",   "rpc_pipefs", "selinuxfs", "fuse.portal"};
    return system.contains(type);
}

Volume fromStorage(const QStorageInfo &storage)
{
    Volume v;
    v.root = QDir::fromNativeSeparators(storage.rootPath());
    v.name = storage.displayName();
    // displayName falls back to the root path when a volume has no label, hence the comparison. An
    // unlabelled stick then shows its device, such as /dev/sdb1, and the root only when that is
    // empty too.
    if (v.name.isEmpty() || v.name == storage.rootPath())
        v.name = storage.name().isEmpty() ? QString::fromLocal8Bit(storage.device()) : storage.name();
    if (v.name.isEmpty())
        v.name = v.root;
    v.ready = storage.isValid() && storage.isReady();
    v.readOnly = storage.isReadOnly();
    // Qt reports -1 when it has no figure. Zero keeps a size comparison on the side of "does not
    // fit".
    v.freeBytes = v.ready ? std::max<qint64>(storage.bytesAvailable(), 0) : 0;
    v.totalBytes = v.ready ? std::max<qint64>(storage.bytesTotal(), 0) : 0;
    return v;
}

class MachineVolumes : public VolumeService {
public:
    QList<Volume> volumes() override
    {
        QList<Volume> out;
        for (const QStorageInfo &storage : QStorageInfo::mountedVolumes()) {
            const bool isRoot = storage.isRoot();
            // The root volume stays whatever its type, as a live system may run from a squashfs. A
            // tmpfs at /run is dropped, one at /tmp is kept.
            if (!isRoot && (isSystemFileSystem(storage.fileSystemType())
                            || (storage.fileSystemType() == "tmpfs" && !storage.rootPath().startsWith(QLatin1String("/tmp")))))
                continue;
            if (!storage.isValid())
                continue;
            out << fromStorage(storage);
        }
        std::sort(out.begin(), out.end(), [](const Volume &a, const Volume &b) { return a.root < b.root; });
        return out;
    }

    Volume volumeOf(const QString &path) override
    {
        const QString folder = nearestExistingFolder(path);
        if (folder.isEmpty())
            return {};
        return fromStorage(QStorageInfo(folder));
    }
};

VolumeService *machine()
{
    static MachineVolumes volumes;
    return &volumes;
}

// Returns a reference to the pointer, so that installVolumeService can assign through it.
VolumeService *&current()
{
    static VolumeService *service = machine();
    return service;
}

}  // namespace

QString Volume::caption() const
{
    const QString shown = QDir::toNativeSeparators(root);
    return name.isEmpty() || name == root ? shown : name + QStringLiteral(" (") + shown + QLatin1Char(')');
}

VolumeService::~VolumeService() = default;

VolumeService *volumeService() { return current(); }

// Null brings the machine's volumes back. Neither service is deleted, and the returned one can be
// passed in again to restore it.
VolumeService *installVolumeService(VolumeService *service)
{
    VolumeService *previous = current();
    current() = service ? service : machine();
    return previous;
}

QList<Volume> mountedVolumes() { return volumeService()->volumes(); }

Volume volumeOf(const QString &path) { return volumeService()->volumeOf(path); }

bool volumeAnswers(const QString &root)
{
    // Both sides are cleaned, so "/media/STICK/" matches "/media/STICK"; a folder inside the
    // volume does not match.
    const QString wanted = QDir::cleanPath(QDir::fromNativeSeparators(root));
    for (const Volume &v : mountedVolumes())
        if (QDir::cleanPath(v.root) == wanted)
            return v.ready;
    return false;
}

// Climbs parent by parent: when only /media/a exists, /media/a/b/c.txt leads to /media/a/b and
// then /media/a. An existing file gives its folder.
QString nearestExistingFolder(const QString &path)
{
    if (path.isEmpty())
        return {};
    QString at = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    while (!at.isEmpty()) {
        const QFileInfo info(at);
        if (info.isDir())
            return at;
        const QString up = info.absolutePath();
        // A root is its own parent, so without this test a drive that is absent would loop
        // forever.
        if (up == at)
            break;
        at = up;
    }
    return {};
}

}  // namespace files
