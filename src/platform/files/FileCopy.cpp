/*
 * Copies, checksums, writes, moves and replaces files and folders, and turns an errno into a
 * sentence for the user. On Unix the copy and the small write use raw descriptors in a fixed
 * order, write, fsync, close, and a failure at one of these steps unlinks the target. A copy
 * hashes the bytes as they pass, so its checksum can be compared with what fileChecksum later
 * reads back. Folders are replaced by renames, then a sync of the parent, then removal of the old
 * tree. Elsewhere, copying and writing use Qt's file classes and report fixed causes.
 */
#include "FileCopy.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace files {

namespace {

// 1 << 20 is 1,048,576 bytes. It bounds the memory one step needs and sets how often progress is
// called: 2.5 MiB read in full chunks gives three calls.
constexpr qint64 kChunk = 1 << 20;

QString shown(const QString &path) { return QDir::toNativeSeparators(path); }

#ifdef Q_OS_UNIX

// An open file descriptor that closes itself.
struct Fd {
    // -1 means there is nothing to close: open failed, or the caller has already closed it.
    int fd = -1;
    explicit Fd(int f) : fd(f) {}
    ~Fd()
    {
        if (fd >= 0)
            ::close(fd);
    }
    // A copy would close the same number twice, and the second close could hit a file opened
    // since.
    Fd(const Fd &) = delete;
    Fd &operator=(const Fd &) = delete;
};

// write may take fewer bytes than asked. If it takes 4,096 of 10,000, the loop goes on 4,096 bytes
// further with 5,904 left. On false, errno still holds the cause, so callers read it before doing
// anything else.
bool writeAll(int fd, const char *data, qint64 size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size_t(size));
        if (n < 0) {
            // A signal came before a byte was written, so the same bytes are tried again.
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= n;
    }
    return true;
}

#endif

}  // namespace

QString causeOf(int errorNumber)
{
    switch (errorNumber) {
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
        return QStringLiteral("The disk is full.");
    case EFBIG:
        return QStringLiteral("The file is too large for the disk.");
    case EROFS:
        return QStringLiteral("The disk is read-only.");
    case EACCES:
    case EPERM:
        return QStringLiteral("Permission is denied.");
    case ENOENT:
        return QStringLiteral("The file or folder is not there.");
    case EIO:
        return QStringLiteral("The disk could not be read or written.");
    case ENOTDIR:
    case EISDIR:
        return QStringLiteral("A file stands where a folder should be, or a folder where a file should be.");
    case ENAMETOOLONG:
        return QStringLiteral("The name is too long for the disk.");
    case EXDEV:
        return QStringLiteral("The files are on different disks.");
    default:
        // The system's text comes in the local 8-bit encoding. The full stop makes it end like the
        // sentences above.
        return QString::fromLocal8Bit(std::strerror(errorNumber)) + QLatin1Char('.');
    }
}

bool copyFile(const QString &from, const QString &to, Copied *copied, QString *error, const ByteProgress &progress)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    qint64 total = 0;
    // The cause is a parameter because cleanup that runs before this call may overwrite errno.
    const auto fail = [&](const QString &what, int cause) {
        if (error)
            *error = what + QLatin1Char(' ') + causeOf(cause);
        return false;
    };
#ifdef Q_OS_UNIX
    Fd in(::open(QFile::encodeName(from).constData(), O_RDONLY | O_CLOEXEC));
    if (in.fd < 0)
        return fail(QStringLiteral("%1 cannot be read.").arg(shown(from)), errno);
    // Taken before the first read, which may itself move the access time.
    struct stat st{};
    ::fstat(in.fd, &st);
    // The old name is unlinked so that the copy becomes a new file; other hard links to the old
    // one keep their bytes. The source is already open here, so an unreadable source leaves the
    // old target in place.
    const QByteArray target = QFile::encodeName(to);
    ::unlink(target.constData());
    Fd out(::open(target.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (out.fd < 0)
        return fail(QStringLiteral("%1 cannot be written.").arg(shown(to)), errno);
    std::vector<char> buffer(static_cast<size_t>(kChunk));
    for (;;) {
        const ssize_t n = ::read(in.fd, buffer.data(), buffer.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            // Saved first, because unlink may change errno.
            const int cause = errno;
            ::unlink(target.constData());
            return fail(QStringLiteral("%1 cannot be read.").arg(shown(from)), cause);
        }
        if (n == 0)
            break;
        // Only the n bytes just read count; the buffer may hold older data behind them.
        hash.addData(QByteArrayView(buffer.data(), n));
        if (!writeAll(out.fd, buffer.data(), n)) {
            const int cause = errno;
            ::unlink(target.constData());
            return fail(QStringLiteral("%1 cannot be written.").arg(shown(to)), cause);
        }
        total += n;
        if (progress)
            progress(total);
    }
    // write may only reach the kernel's cache, so a disk error can show up first here.
    if (::fsync(out.fd) != 0) {
        const int cause = errno;
        ::unlink(target.constData());
        return fail(QStringLiteral("%1 cannot be written.").arg(shown(to)), cause);
    }
    // Closed by hand because the destructor cannot report an error, and some file systems, NFS
    // among them, report a failed write only at close.
    const int closed = ::close(out.fd);
    // Cleared even when close failed, so that the destructor does not close the number again.
    out.fd = -1;
    if (closed != 0) {
        const int cause = errno;
        ::unlink(target.constData());
        return fail(QStringLiteral("%1 cannot be written.").arg(shown(to)), cause);
    }
    // Set after the last write, which would otherwise move the modification time again.
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    ::utimensat(AT_FDCWD, target.constData(), times, 0);
#else
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("%1 cannot be read.").arg(shown(from)), EACCES);
    QFile::remove(to);
    QFile out(to);
    if (!out.open(QIODevice::WriteOnly))
        return fail(QStringLiteral("%1 cannot be written.").arg(shown(to)), EACCES);
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(kChunk);
        hash.addData(chunk);
        if (out.write(chunk) != chunk.size()) {
            // Closed before the removal, since Windows as a rule refuses to delete an open file.
            out.close();
            QFile::remove(to);
            return fail(QStringLiteral("%1 cannot be written.").arg(shown(to)), ENOSPC);
        }
        total += chunk.size();
        if (progress)
            progress(total);
    }
    out.close();
    QFile(to).setFileTime(QFileInfo(from).lastModified(), QFileDevice::FileModificationTime);
#endif
    // Filled only on success; after a failure the caller's values are as they were.
    if (copied) {
        copied->size = total;
        copied->checksum = QString::fromLatin1(hash.result().toHex());
    }
    return true;
}

bool fileChecksum(const QString &path, Copied *read, QString *error, const ByteProgress &progress)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("%1 cannot be read. %2")
                         .arg(shown(path), f.exists() ? causeOf(EACCES) : causeOf(ENOENT));
        return false;
    }
    QCryptographicHash hash(QCryptographicHash::Sha256);
    qint64 total = 0;
    while (true) {
        const QByteArray chunk = f.read(kChunk);
        // An empty read means the end or an error, and only error() tells them apart. Without that
        // test a failed read would pass for a shorter file with a good checksum.
        if (chunk.isEmpty()) {
            if (f.error() != QFileDevice::NoError) {
                if (error)
                    *error = QStringLiteral("%1 cannot be read. %2").arg(shown(path), causeOf(EIO));
                return false;
            }
            break;
        }
        hash.addData(chunk);
        total += chunk.size();
        if (progress)
            progress(total);
    }
    if (read) {
        read->size = total;
        read->checksum = QString::fromLatin1(hash.result().toHex());
    }
    return true;
}

// Flushes the file's content but not the folder entry that names it; a caller that needs the new
// name on the disk as well calls syncFolder on the folder.
bool writeFileDurably(const QString &path, const QByteArray &bytes, QString *error)
{
#ifdef Q_OS_UNIX
    const QByteArray name = QFile::encodeName(path);
    Fd out(::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    // Must run straight after the failing call: it takes errno first, before unlink can change it.
    const auto fail = [&] {
        const int cause = errno;
        ::unlink(name.constData());
        if (error)
            *error = QStringLiteral("%1 cannot be written. %2").arg(shown(path), causeOf(cause));
        return false;
    };
    if (out.fd < 0)
        return fail();
    if (!writeAll(out.fd, bytes.constData(), bytes.size()) || ::fsync(out.fd) != 0)
        return fail();
    const int closed = ::close(out.fd);
    out.fd = -1;
    if (closed != 0)
        return fail();
    return true;
#else
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.flush()) {
        out.close();
        QFile::remove(path);
        if (error)
            *error = QStringLiteral("%1 cannot be written. %2").arg(shown(path), causeOf(ENOSPC));
        return false;
    }
    return true;
#endif
}

// Flushing a file does not promise that its name is on the disk, as that is kept in the folder.
// This is best effort: a folder that cannot be opened is passed over.
void syncFolder(const QString &folder)
{
#ifdef Q_OS_UNIX
    Fd dir(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.fd >= 0)
        ::fsync(dir.fd);
#else
    Q_UNUSED(folder)
#endif
}

// Takes one of three ways: a plain rename when there is no target, an exchange, or two renames.
// The old tree is removed only after the new one has its name. Both folders must be on one file
// system, or rename fails with EXDEV.
bool replaceFolder(const QString &fresh, const QString &target, QString *error)
{
    const QByteArray from = QFile::encodeName(fresh);
    const QByteArray to = QFile::encodeName(target);
    const QString parent = QFileInfo(target).absolutePath();
    const auto fail = [&](int cause) {
        if (error)
            *error = QStringLiteral("%1 cannot be put in place. %2").arg(shown(target), causeOf(cause));
        return false;
    };
    if (!QFileInfo(target).exists()) {
        if (::rename(from.constData(), to.constData()) != 0)
            return fail(errno);
        syncFolder(parent);
        return true;
    }
#if defined(Q_OS_LINUX) && defined(RENAME_EXCHANGE)
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_EXCHANGE) == 0) {
        syncFolder(parent);
        removeTree(fresh);  // now the old folder
        return true;
    }
    // These three mean that the kernel or the file system does not offer the exchange, so the two
    // renames follow. Another errno is a real refusal and is reported, with nothing changed so
    // far.
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
        return fail(errno);
#endif
    // Without an exchange: the old folder steps aside, the new one takes its name, and the old
    // one comes back if it cannot.
    QString aside = target + QStringLiteral(".previous");
    // With Books.previous and Books.previous2 taken, Books steps aside as Books.previous3. The
    // name lies beside the target, so the rename stays in one folder.
    for (int n = 2; QFileInfo::exists(aside); ++n)
        aside = target + QStringLiteral(".previous%1").arg(n);
    const QByteArray asideName = QFile::encodeName(aside);
    if (::rename(to.constData(), asideName.constData()) != 0)
        return fail(errno);
    if (::rename(from.constData(), to.constData()) != 0) {
        // Saved before the way back, whose own rename may change errno.
        const int cause = errno;
        ::rename(asideName.constData(), to.constData());
        return fail(cause);
    }
    syncFolder(parent);
    removeTree(aside);
    return true;
}

// Does not fall back to copying: across two file systems rename fails with EXDEV and the file
// stays where it was.
bool moveFile(const QString &from, const QString &to, QString *error)
{
    const QString folder = QFileInfo(to).absolutePath();
    // mkpath also succeeds when the folder is already there. It gives no errno, so a fixed cause
    // is reported.
    if (!QDir().mkpath(folder)) {
        if (error)
            *error = QStringLiteral("%1 cannot be made. %2").arg(shown(folder), causeOf(EACCES));
        return false;
    }
    if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0) {
        if (error)
            *error = QStringLiteral("%1 cannot be moved to %2. %3").arg(shown(from), shown(to), causeOf(errno));
        return false;
    }
    return true;
}

bool removeTree(const QString &folder)
{
    QDir dir(folder);
    if (!dir.exists())
        return true;
    return dir.removeRecursively();
}

}  // namespace files
