/*
 * Stands in for the machine's volume service during a test: the constructor installs the object
 * and keeps the service it replaced, and the destructor puts that one back, so nested objects must
 * end in reverse order. Volumes are keyed by cleaned absolute root, and free space is worked out
 * from the files on disk at each query, so writing, deleting or changing disks needs no
 * bookkeeping.
 */
#include "TestVolumes.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

namespace tvtest {

namespace {

QString clean(const QString &path) { return QDir::cleanPath(QFileInfo(path).absoluteFilePath()); }

// The added slash keeps a neighbour out: /t/stick2 does not lie in /t/stick.
bool lies(const QString &path, const QString &root) { return path == root || path.startsWith(root + QLatin1Char('/')); }

void moveEntries(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    const QDir source(from);
    for (const QString &entry : source.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        QDir().rename(source.filePath(entry), QDir(to).filePath(entry));
}

}  // namespace

TestVolumes::TestVolumes() : m_previous(files::installVolumeService(this)) {}

TestVolumes::~TestVolumes() { files::installVolumeService(m_previous); }

void TestVolumes::addVolume(const QString &root, qint64 capacity, const QString &name)
{
    QDir().mkpath(root);
    m_volumes.insert(clean(root), {capacity, name.isEmpty() ? QFileInfo(root).fileName() : name, true});
}

void TestVolumes::setReady(const QString &root, bool ready) { m_volumes[clean(root)].ready = ready; }

QString TestVolumes::shelf(const QString &root, const QString &disk) const
{
    // The shelf is a sibling folder, such as "/t/stick disks/disk 0", so its files do not count in
    // bytesIn of the root.
    return clean(root) + QStringLiteral(" disks/") + disk;
}

void TestVolumes::changeDisk(const QString &root, const QString &out, const QString &in)
{
    // The old disk must leave first, or the new one's files would be shelved with it.
    moveEntries(clean(root), shelf(root, out));
    moveEntries(shelf(root, in), clean(root));
}

qint64 TestVolumes::bytesIn(const QString &folder)
{
    qint64 used = 0;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        // Rounds up to whole blocks: 1 byte takes 4096, 4097 bytes take 8192, an empty file 0.
        used += (it.fileInfo().size() + 4095) / 4096 * 4096;
    }
    return used;
}

files::Volume TestVolumes::measure(const QString &root, const Disk &disk) const
{
    files::Volume v;
    v.root = root;
    v.name = disk.name;
    v.ready = disk.ready;
    v.totalBytes = disk.ready ? disk.capacity : 0;
    v.freeBytes = disk.ready ? std::max<qint64>(disk.capacity - bytesIn(root), 0) : 0;
    return v;
}

QList<files::Volume> TestVolumes::volumes()
{
    QList<files::Volume> out;
    for (auto it = m_volumes.cbegin(); it != m_volumes.cend(); ++it)
        out << measure(it.key(), it.value());
    return out;
}

files::Volume TestVolumes::volumeOf(const QString &path)
{
    const QString target = clean(path);
    QString best;
    // The longest root wins, so a volume mounted inside another takes its own paths.
    for (auto it = m_volumes.cbegin(); it != m_volumes.cend(); ++it)
        if (lies(target, it.key()) && it.key().size() > best.size())
            best = it.key();
    if (best.isEmpty())
        return m_previous ? m_previous->volumeOf(path) : files::Volume{};
    return measure(best, m_volumes.value(best));
}

}  // namespace tvtest
