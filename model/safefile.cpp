#include "safefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

namespace vkt::files {

namespace {

void step(const char *name)
{
    if (writerSettings().stepHook)
        writerSettings().stepHook(name);
}

QString absolute(const QString &path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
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
    return Error(QStringLiteral("A(z) „%1” nem írható: %2, nem közönséges fájl.").arg(shownPath(path), what));
}

// Closes the descriptor when it goes out of scope.
struct Descriptor {
    int fd = -1;
    Descriptor() = default;
    explicit Descriptor(int f) : fd(f) {}
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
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

// Writes every byte; returns 0 or the error (a write that takes nothing
// more means the disk is full).
int writeAll(int fd, const char *p, qsizetype left)
{
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        if (n == 0)
            return ENOSPC;
        p += n;
        left -= n;
    }
    return 0;
}

void syncFolder(const QString &folder, const QString &path)
{
    Descriptor dir{::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (dir.fd < 0 || (::fsync(dir.fd) != 0 && errno != EINVAL))
        throw writeError(path, errno);
}

// The longest file name the folders of the program take, in bytes.
constexpr qsizetype nameMax = 255;

// ".NAME.vkt-TAG-" with NAME cut (at a whole UTF-8 character) so that the
// name with its six random characters stays within nameMax.
QByteArray leftoverPrefix(const QString &fileName, const char *tag)
{
    const QByteArray suffix = QByteArray(".vkt-") + tag + '-';
    QByteArray name = QFile::encodeName(fileName);
    const qsizetype room = nameMax - 1 - suffix.size() - 6;
    if (name.size() > room) {
        qsizetype cut = room;
        while (cut > 0 && (uchar(name[cut]) & 0xC0) == 0x80)
            --cut;
        name.truncate(cut);
    }
    return '.' + name + suffix;
}

// A file being written beside its final name, locked while it is in use.
struct NewFile {
    Descriptor fd;
    QByteArray name;
};

// A new file in the folder of `beside` named ".NAME.vkt-new-XXXXXX", with
// the given mode, holding the bytes, flushed to the disk; it stays open
// (and locked) until the caller lets it go.
void writeNew(NewFile &out, const QString &beside, const QByteArray &bytes, mode_t mode, const QString &shown)
{
    const QFileInfo info(beside);
    QByteArray pattern = QFile::encodeName(info.absolutePath()) + '/'
        + leftoverPrefix(info.fileName(), "new") + "XXXXXX";
    out.fd.fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (out.fd.fd < 0)
        throw writeError(shown, errno);
    out.name = pattern;
    ::flock(out.fd.fd, LOCK_EX);
    const auto fail = [&](int error) {
        ::unlink(pattern.constData());
        return writeError(shown, error);
    };
    if (::fchmod(out.fd.fd, mode) != 0)
        throw fail(errno);
    if (const int error = writeAll(out.fd.fd, bytes.constData(), bytes.size()))
        throw fail(error);
    if (::fsync(out.fd.fd) != 0)
        throw fail(errno);
}

QByteArray readWhole(const QByteArray &name, int &error)
{
    QFile file(QFile::decodeName(name));
    if (!file.open(QIODevice::ReadOnly)) {
        error = EIO;
        return {};
    }
    const QByteArray bytes = file.readAll();
    if (bytes.size() != file.size())
        error = EIO;
    return bytes;
}

// "NAME.EXT" as "NAME-n.EXT".
QString numbered(const QString &path, int n)
{
    const QFileInfo info(path);
    const QString suffix = info.suffix();
    const QString base = suffix.isEmpty() ? info.fileName() : info.completeBaseName();
    return info.dir().filePath(base + u'-' + QString::number(n) + (suffix.isEmpty() ? QString() : u'.' + suffix));
}

// Whether the user's ids (effective, and the groups) may write by the mode.
bool hasWriteBit(const struct stat &st)
{
    const uid_t me = ::geteuid();
    if (st.st_uid == me)
        return st.st_mode & S_IWUSR;
    bool member = st.st_gid == ::getegid();
    if (!member) {
        const int n = ::getgroups(0, nullptr);
        std::vector<gid_t> groups(size_t(std::max(n, 0)));
        if (n > 0 && ::getgroups(n, groups.data()) == n)
            member = std::find(groups.begin(), groups.end(), st.st_gid) != groups.end();
    }
    return st.st_mode & (member ? S_IWGRP : S_IWOTH);
}

} // namespace

QString shownPath(const QString &path)
{
    return QDir::toNativeSeparators(absolute(path));
}

QString reasonOf(int error)
{
    switch (error) {
    case ENOSPC:
        return QStringLiteral("betelt a lemez, nincs rajta több szabad hely");
    case EDQUOT:
        return QStringLiteral("elfogyott a felhasználónak engedélyezett lemezterület (kvóta)");
    case EFBIG:
        return QStringLiteral("a fájl nagyobb lenne, mint amekkorát a rendszer megenged");
    case EACCES:
    case EPERM:
        return QStringLiteral("nincs hozzá jogosultsága");
    case ENOENT:
        return QStringLiteral("nincs ilyen mappa vagy fájl");
    case ENOTDIR:
        return QStringLiteral("az útvonal egyik tagja nem mappa");
    case EISDIR:
        return QStringLiteral("ez egy mappa");
    case ENAMETOOLONG:
        return QStringLiteral("túl hosszú a név");
    case EROFS:
        return QStringLiteral("a fájlrendszer csak olvasható");
    case EIO:
        return QStringLiteral("a lemez olvasása vagy írása nem sikerült (bemeneti/kimeneti hiba)");
    case ELOOP:
        return QStringLiteral("túl sok egymásra mutató hivatkozás");
    case EMLINK:
        return QStringLiteral("a fájlnak túl sok neve van");
    case ETXTBSY:
    case EBUSY:
        return QStringLiteral("a fájlt más használja");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("túl sok a megnyitott fájl");
    case ENOMEM:
        return QStringLiteral("elfogyott a memória");
    default:
        return QStringLiteral("a rendszer %1. számú hibát jelzett (%2)")
            .arg(error)
            .arg(QString::fromLocal8Bit(std::strerror(error)));
    }
}

Error writeError(const QString &path, int error)
{
    return Error(QStringLiteral("A(z) „%1” nem írható: %2.").arg(shownPath(path), reasonOf(error)));
}

Error readError(const QString &path, int error)
{
    return Error(QStringLiteral("A(z) „%1” nem olvasható: %2.").arg(shownPath(path), reasonOf(error)));
}

WriterSettings &writerSettings()
{
    static WriterSettings settings;
    return settings;
}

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

QString writeTarget(const QString &path)
{
    QString current = absolute(path);
    const uid_t me = ::geteuid();
    for (int hops = 0; hops < 40; ++hops) {
        const QByteArray name = QFile::encodeName(current);
        struct stat link {};
        if (::lstat(name.constData(), &link) != 0 || !S_ISLNK(link.st_mode))
            return current;
        const QString folder = QFileInfo(current).absolutePath();
        struct stat dir {};
        if (::stat(QFile::encodeName(folder).constData(), &dir) != 0)
            throw writeError(path, errno);
        const bool sharedSticky = (dir.st_mode & S_ISVTX) && (dir.st_mode & S_IWOTH);
        const bool trusted = link.st_uid == me || (link.st_uid == 0 && !(sharedSticky && dir.st_uid != 0));
        if (!trusted)
            throw Error(QStringLiteral("A(z) „%1” egy másik felhasználó hivatkozása egy közös mappában; "
                                       "a program nem ír rajta keresztül. Válasszon másik fájlnevet.")
                            .arg(shownPath(current)));
        QByteArray target(4096, '\0');
        const ssize_t n = ::readlink(name.constData(), target.data(), size_t(target.size()));
        if (n < 0)
            throw writeError(path, errno);
        target.truncate(n);
        current = QDir::cleanPath(QDir(folder).absoluteFilePath(QFile::decodeName(target)));
    }
    throw writeError(path, ELOOP);
}

void requireWriteBit(const QString &path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) == 0 && !hasWriteBit(st))
        throw Error(QStringLiteral("A(z) „%1” csak olvasható: a program nem írja felül. "
                                   "Mentse másik néven, vagy tegye írhatóvá a fájlt.")
                        .arg(shownPath(path)));
}

void removeLeftovers(const QString &path, const QString &keepPath, int olderThanSeconds)
{
    const QFileInfo info(path);
    std::vector<QByteArray> prefixes{leftoverPrefix(info.fileName(), "new")};
    if (!keepPath.isEmpty()) {
        const QString keepName = QFileInfo(keepPath).fileName();
        prefixes.push_back(leftoverPrefix(keepName, "new"));
        prefixes.push_back(leftoverPrefix(keepName, "bak"));
    }
    const QByteArray folder = QFile::encodeName(info.absolutePath());
    DIR *dir = ::opendir(folder.constData());
    if (!dir)
        return;
    const std::time_t now = std::time(nullptr);
    std::vector<QByteArray> old;
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name.size() < 8 || name[0] != '.')
            continue;
        for (const QByteArray &prefix : prefixes) {
            if (name.size() != prefix.size() + 6 || !name.startsWith(prefix))
                continue;
            const QByteArray full = folder + '/' + name;
            struct stat st {};
            if (::lstat(full.constData(), &st) == 0 && S_ISREG(st.st_mode) && now - st.st_ctime > olderThanSeconds)
                old.push_back(full);
        }
    }
    ::closedir(dir);
    for (const QByteArray &full : old) {
        // A writer holds its new file locked until it is renamed into place.
        Descriptor fd{::open(full.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC)};
        if (fd.fd >= 0 && ::flock(fd.fd, LOCK_EX | LOCK_NB) == 0)
            ::unlink(full.constData());
    }
}

QString writeAtomically(const QString &path, const QByteArray &bytes, const WriteOptions &options)
{
    requireRegularFileOrNothing(path);
    const QString target = writeTarget(path);
    const bool keeping = options.oldFile != OldFile::Dropped && !options.keepPath.isEmpty();
    if (keeping)
        requireRegularFileOrNothing(options.keepPath);
    removeLeftovers(target, keeping ? options.keepPath : QString(), writerSettings().leftoverAgeSeconds);
    const QByteArray targetName = QFile::encodeName(target);

    struct stat st {};
    const bool exists = ::stat(targetName.constData(), &st) == 0;
    mode_t mode = 0;
    if (exists) {
        mode = st.st_mode & 07777;
    } else if (options.newFileMode) {
        mode = mode_t(*options.newFileMode);
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }

    NewFile temp;
    writeNew(temp, target, bytes, mode, path);
    step("new-written");
    const auto fail = [&](int error) {
        ::unlink(temp.name.constData());
        return writeError(path, error);
    };

    QString kept;
    if (exists && keeping) {
        const QFileInfo keep(options.keepPath);
        const QString keepAbsolute = absolute(options.keepPath);
        if (options.oldFile == OldFile::Backup) {
            // The old file becomes the backup under a second name first (a
            // hard link keeps its bytes and mode), then replaces the earlier
            // backup in one rename.
            QByteArray linkName = QFile::encodeName(keep.absolutePath()) + '/'
                + leftoverPrefix(keep.fileName(), "bak") + "XXXXXX";
            Descriptor placeholder{::mkostemp(linkName.data(), O_CLOEXEC)};
            if (placeholder.fd < 0)
                throw fail(errno);
            placeholder.release();
            ::unlink(linkName.constData());
            NewFile copy;
            if (::link(targetName.constData(), linkName.constData()) != 0) {
                // A file system without hard links: a copy with the same mode.
                int error = 0;
                const QByteArray oldBytes = readWhole(targetName, error);
                if (error)
                    throw fail(error);
                try {
                    writeNew(copy, options.keepPath, oldBytes, mode, path);
                } catch (...) {
                    ::unlink(temp.name.constData()); // the new file goes too
                    throw;
                }
                linkName = copy.name;
            }
            step("old-linked");
            if (::rename(linkName.constData(), QFile::encodeName(keepAbsolute).constData()) != 0) {
                const int error = errno;
                ::unlink(linkName.constData());
                throw fail(error);
            }
            // A rename between two names of one file (another save linked
            // the same file as the backup first) leaves both names: the
            // second goes.
            ::unlink(linkName.constData());
            step("backup-renamed");
            kept = keepAbsolute;
        } else {
            // Kept aside under a name of its own, never replacing a file.
            for (int n = 1; kept.isEmpty(); ++n) {
                const QString candidate = n == 1 ? keepAbsolute : numbered(keepAbsolute, n);
                const QByteArray candidateName = QFile::encodeName(candidate);
                if (::link(targetName.constData(), candidateName.constData()) == 0) {
                    kept = candidate;
                    break;
                }
                if (errno == EEXIST && n < 100)
                    continue;
                if (errno == EEXIST)
                    throw fail(EEXIST);
                // A file system without hard links: a copy that replaces nothing.
                int error = 0;
                const QByteArray oldBytes = readWhole(targetName, error);
                Descriptor out{error ? -1
                                     : ::open(candidateName.constData(),
                                              O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode)};
                if (!error && out.fd < 0)
                    error = errno;
                if (error == EEXIST)
                    continue;
                if (!error)
                    error = writeAll(out.fd, oldBytes.constData(), oldBytes.size());
                if (!error && ::fsync(out.fd) != 0)
                    error = errno;
                if (error) {
                    if (out.fd >= 0)
                        ::unlink(candidateName.constData());
                    throw fail(error);
                }
                kept = candidate;
            }
        }
    }

    if (::rename(temp.name.constData(), targetName.constData()) != 0)
        throw fail(errno);
    step("renamed");
    temp.fd.release();
    syncFolder(QFileInfo(target).absolutePath(), path);
    return kept;
}

} // namespace vkt::files
