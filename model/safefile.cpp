#include "safefile.h"

#include "error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vkt::files {

namespace {

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

Error cannotWrite(const QString &path, const QString &reason)
{
    return Error(QStringLiteral("Cannot create file \"%1\". %2").arg(shown(path), reason));
}

// What the path is when it is no regular file, in the words of the error.
QString kindOf(mode_t mode)
{
    if (S_ISDIR(mode))
        return QStringLiteral("egy mappa");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("egy eszköz");
    if (S_ISFIFO(mode))
        return QStringLiteral("egy névvel ellátott cső");
    if (S_ISSOCK(mode))
        return QStringLiteral("egy foglalat");
    return QStringLiteral("nem közönséges fájl");
}

Error notRegular(const QString &path, const QString &what)
{
    return Error(QStringLiteral("A(z) „%1” nem írható: %2, nem közönséges fájl.").arg(shown(path), what));
}

// Closes the descriptor when it goes out of scope.
struct Descriptor {
    int fd = -1;
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
    int release()
    {
        const int r = ::close(fd);
        fd = -1;
        return r;
    }
};

bool writeAll(int fd, const QByteArray &bytes)
{
    const char *p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        left -= n;
    }
    return true;
}

void syncFolder(const QString &folder, const QString &path)
{
    Descriptor dir{::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (dir.fd < 0 || (::fsync(dir.fd) != 0 && errno != EINVAL))
        throw cannotWrite(path, systemReason(errno));
}

// A new file beside `path` with the given mode holding the bytes, flushed
// to the disk; returns its name.
QString writeBeside(const QString &path, const QByteArray &bytes, mode_t mode)
{
    const QFileInfo info(path);
    QByteArray pattern = QFile::encodeName(info.absolutePath() + QStringLiteral("/.") + info.fileName()
                                           + QStringLiteral(".XXXXXX"));
    Descriptor temp{::mkstemp(pattern.data())};
    if (temp.fd < 0)
        throw cannotWrite(path, systemReason(errno));
    const QString name = QFile::decodeName(pattern);
    const auto fail = [&](int error) {
        ::unlink(pattern.constData());
        return cannotWrite(path, systemReason(error));
    };
    if (::fchmod(temp.fd, mode) != 0)
        throw fail(errno);
    if (!writeAll(temp.fd, bytes)) {
        ::unlink(pattern.constData());
        throw cannotWrite(path, QStringLiteral("The file could not be written completely."));
    }
    if (::fsync(temp.fd) != 0)
        throw fail(errno);
    if (temp.release() != 0)
        throw fail(errno);
    return name;
}

} // namespace

void requireRegularFileOrNothing(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    if (::stat(name.constData(), &st) == 0) {
        if (!S_ISREG(st.st_mode))
            throw notRegular(path, kindOf(st.st_mode));
        return;
    }
    struct stat link {};
    if (::lstat(name.constData(), &link) == 0 && S_ISLNK(link.st_mode))
        throw notRegular(path, QStringLiteral("egy sehová sem mutató hivatkozás"));
}

void writeAtomically(const QString &path, const QByteArray &bytes, const WriteOptions &options)
{
    requireRegularFileOrNothing(path);
    if (!options.backupPath.isEmpty())
        requireRegularFileOrNothing(options.backupPath);

    // A link to a regular file is written at its target.
    const QFileInfo info(path);
    const bool exists = info.exists();
    const QString target = exists ? info.canonicalFilePath() : info.absoluteFilePath();
    const QByteArray targetName = QFile::encodeName(target);

    mode_t mode = 0;
    struct stat st {};
    if (exists && ::stat(targetName.constData(), &st) == 0) {
        mode = st.st_mode & 07777;
    } else if (options.newFileMode) {
        mode = mode_t(*options.newFileMode);
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }

    const QString temp = writeBeside(target, bytes, mode);
    const QByteArray tempName = QFile::encodeName(temp);
    const auto fail = [&](int error) {
        ::unlink(tempName.constData());
        return cannotWrite(path, systemReason(error));
    };

    if (exists && !options.backupPath.isEmpty()) {
        // The old file becomes the backup under a second name first (a hard
        // link keeps its bytes and mode), then replaces the earlier backup
        // in one rename.
        const QFileInfo backup(options.backupPath);
        QByteArray linkName = QFile::encodeName(backup.absolutePath() + QStringLiteral("/.") + backup.fileName()
                                                + QStringLiteral(".XXXXXX"));
        Descriptor placeholder{::mkstemp(linkName.data())};
        if (placeholder.fd < 0)
            throw fail(errno);
        placeholder.release();
        ::unlink(linkName.constData());
        if (::link(targetName.constData(), linkName.constData()) != 0) {
            // A file system without hard links: a copy with the same mode.
            QFile old(target);
            if (!old.open(QIODevice::ReadOnly))
                throw fail(EIO);
            const QByteArray oldBytes = old.readAll();
            if (oldBytes.size() != old.size())
                throw fail(EIO);
            try {
                linkName = QFile::encodeName(writeBeside(options.backupPath, oldBytes, mode));
            } catch (...) {
                ::unlink(tempName.constData()); // the new filling's temporary file goes too
                throw;
            }
        }
        if (::rename(linkName.constData(), QFile::encodeName(backup.absoluteFilePath()).constData()) != 0) {
            const int error = errno;
            ::unlink(linkName.constData());
            throw fail(error);
        }
    }

    if (::rename(tempName.constData(), targetName.constData()) != 0)
        throw fail(errno);
    syncFolder(QFileInfo(target).absolutePath(), path);
}

} // namespace vkt::files
