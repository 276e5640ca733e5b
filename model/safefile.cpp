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

QString absolute(const QString &path) { return QDir::cleanPath(QFileInfo(path).absoluteFilePath()); }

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
    QByteArray pattern =
        QFile::encodeName(info.absolutePath()) + '/' + leftoverPrefix(info.fileName(), "new") + "XXXXXX";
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
    QByteArray bytes = file.readAll();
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

QString shownPath(const QString &path) { return QDir::toNativeSeparators(absolute(path)); }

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

namespace {

// The mode of the file on the path, when there is one.
std::optional<mode_t> modeOf(const QByteArray &name)
{
    struct stat st {};
    if (::stat(name.constData(), &st) != 0)
        return std::nullopt;
    return st.st_mode & 07777;
}

// The mode the new file gets: the old file's, else the one asked for, else
// 0666 less the process's umask.
mode_t modeOfNewFile(const std::optional<mode_t> &oldMode, const WriteOptions &options)
{
    if (oldMode)
        return *oldMode;
    if (options.newFileMode)
        return mode_t(*options.newFileMode);
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// The new file, written beside the target and not yet renamed into place:
// a failure before the rename removes it.
struct PendingFile {
    NewFile file;
    QString shown; // the path as the caller named it, for the messages

    explicit PendingFile(const QString &shownPath) : shown(shownPath) {}
    Error fail(int error) const
    {
        ::unlink(file.name.constData());
        return writeError(shown, error);
    }
};

// A free name beside the backup, ".NAME.vkt-bak-XXXXXX": made by mkostemp
// and given up at once, so that a link can take it.
QByteArray freeBackupName(const QString &keepPath, const PendingFile &pending)
{
    const QFileInfo keep(keepPath);
    QByteArray name = QFile::encodeName(keep.absolutePath()) + '/' + leftoverPrefix(keep.fileName(), "bak") + "XXXXXX";
    Descriptor placeholder{::mkostemp(name.data(), O_CLOEXEC)};
    if (placeholder.fd < 0)
        throw pending.fail(errno);
    placeholder.release();
    ::unlink(name.constData());
    return name;
}

// The old file under a second name beside the backup: a hard link, which
// keeps its bytes and mode, or, on a file system without hard links, a copy
// with the same mode (held open in `copy`). Returns the second name.
QByteArray secondName(const QByteArray &targetName, const QString &keepPath, mode_t mode, const PendingFile &pending,
                      NewFile &copy)
{
    QByteArray linkName = freeBackupName(keepPath, pending);
    if (::link(targetName.constData(), linkName.constData()) == 0)
        return linkName;
    int error = 0;
    const QByteArray oldBytes = readWhole(targetName, error);
    if (error)
        throw pending.fail(error);
    try {
        writeNew(copy, keepPath, oldBytes, mode, pending.shown);
    } catch (...) {
        ::unlink(pending.file.name.constData()); // the new file goes too
        throw;
    }
    return copy.name;
}

// The old file becomes the backup under a second name first, then replaces
// the earlier backup in one rename. Returns the backup's path.
QString keepAsBackup(const QByteArray &targetName, const QString &keepPath, mode_t mode, const PendingFile &pending)
{
    NewFile copy;
    const QByteArray linkName = secondName(targetName, keepPath, mode, pending, copy);
    step("old-linked");
    QString keepAbsolute = absolute(keepPath);
    if (::rename(linkName.constData(), QFile::encodeName(keepAbsolute).constData()) != 0) {
        const int error = errno;
        ::unlink(linkName.constData());
        throw pending.fail(error);
    }
    // A rename between two names of one file (another save linked the same
    // file as the backup first) leaves both names: the second goes.
    ::unlink(linkName.constData());
    step("backup-renamed");
    return keepAbsolute;
}

// Copies the old file under a name where nothing is (on a file system
// without hard links). Returns 0 or the error, EEXIST when the name is taken.
int copyAside(const QByteArray &targetName, const QByteArray &copyName, mode_t mode)
{
    int error = 0;
    const QByteArray oldBytes = readWhole(targetName, error);
    Descriptor out{error ? -1 : ::open(copyName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode)};
    if (!error && out.fd < 0)
        error = errno;
    if (error == EEXIST)
        return error;
    if (!error)
        error = writeAll(out.fd, oldBytes.constData(), oldBytes.size());
    if (!error && ::fsync(out.fd) != 0)
        error = errno;
    if (error && out.fd >= 0)
        ::unlink(copyName.constData());
    return error;
}

// The old file kept aside under keepPath or, when that name is taken, under
// the first free numbered name beside it, never replacing a file. Returns
// where it was kept.
QString keepAside(const QByteArray &targetName, const QString &keepPath, mode_t mode, const PendingFile &pending)
{
    const QString keepAbsolute = absolute(keepPath);
    for (int n = 1;; ++n) {
        QString candidate = n == 1 ? keepAbsolute : numbered(keepAbsolute, n);
        const QByteArray candidateName = QFile::encodeName(candidate);
        if (::link(targetName.constData(), candidateName.constData()) == 0)
            return candidate;
        if (errno == EEXIST && n < 100)
            continue;
        if (errno == EEXIST)
            throw pending.fail(EEXIST);
        // A file system without hard links: a copy that replaces nothing.
        const int error = copyAside(targetName, candidateName, mode);
        if (error == EEXIST)
            continue;
        if (error)
            throw pending.fail(error);
        return candidate;
    }
}

} // namespace

QString writeAtomically(const QString &path, const QByteArray &bytes, const WriteOptions &options)
{
    requireRegularFileOrNothing(path);
    const QString target = writeTarget(path);
    const bool keeping = options.oldFile != OldFile::Dropped && !options.keepPath.isEmpty();
    if (keeping)
        requireRegularFileOrNothing(options.keepPath);
    removeLeftovers(target, keeping ? options.keepPath : QString(), writerSettings().leftoverAgeSeconds);
    const QByteArray targetName = QFile::encodeName(target);
    const std::optional<mode_t> oldMode = modeOf(targetName);
    const mode_t mode = modeOfNewFile(oldMode, options);

    PendingFile pending(path);
    writeNew(pending.file, target, bytes, mode, path);
    step("new-written");
    QString kept;
    if (oldMode && keeping)
        kept = options.oldFile == OldFile::Backup ? keepAsBackup(targetName, options.keepPath, mode, pending)
                                                  : keepAside(targetName, options.keepPath, mode, pending);
    if (::rename(pending.file.name.constData(), targetName.constData()) != 0)
        throw pending.fail(errno);
    step("renamed");
    pending.file.fd.release();
    syncFolder(QFileInfo(target).absolutePath(), path);
    return kept;
}

} // namespace vkt::files
