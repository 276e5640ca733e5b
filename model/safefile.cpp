#include "safefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <deque>
#include <limits>
#include <utility>
#include <vector>

namespace vkt::files {

namespace {

void step(const char *name)
{
    if (writerSettings().stepHook)
        writerSettings().stepHook(name);
}

// The error a test injects into the named call, 0 for none.
int injected(const char *call) { return writerSettings().failingCall ? writerSettings().failingCall(call) : 0; }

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

Error notRegular(const QString &path, const QString &what, bool reading = false)
{
    return Error(QStringLiteral("A(z) „%1” nem %2: %3, nem közönséges fájl.")
                     .arg(shownPath(path), reading ? QStringLiteral("olvasható") : QStringLiteral("írható"), what));
}

// Closes the descriptor when it goes out of scope.
struct Descriptor {
    int fd = -1;
    Descriptor() = default;
    explicit Descriptor(int f) : fd(f) {}
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    Descriptor(Descriptor &&other) noexcept : fd(std::exchange(other.fd, -1)) {}
    Descriptor &operator=(Descriptor &&other) noexcept
    {
        if (this != &other) {
            reset();
            fd = std::exchange(other.fd, -1);
        }
        return *this;
    }
    ~Descriptor() { reset(); }
    void reset()
    {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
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

// Reads at most limit bytes from the descriptor; returns 0 or the error.
// It asks in whole pages (some files of the system, such as
// /proc/self/pagemap, take reads of whole records only) and keeps limit.
int readUpTo(int fd, qint64 limit, QByteArray &out)
{
    constexpr qint64 page = 4096;
    constexpr qint64 chunk = 16 * page;
    const qint64 room = (limit + page - 1) / page * page;
    out.clear();
    while (out.size() < limit) {
        const qint64 want = std::min(chunk, room - out.size());
        const qsizetype had = out.size();
        out.resize(had + want);
        const ssize_t n = ::read(fd, out.data() + had, size_t(want));
        const int error = errno;
        out.truncate(had + std::max<ssize_t>(n, 0));
        if (n < 0 && error == EINTR)
            continue;
        if (n < 0)
            return error;
        if (n == 0)
            break;
    }
    out.truncate(std::min<qint64>(out.size(), limit));
    return 0;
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

// Six random characters of the portable file-name set.
QByteArray randomTail()
{
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray tail(6, '\0');
    for (char &c : tail)
        c = letters[QRandomGenerator::global()->bounded(int(sizeof(letters) - 1))];
    return tail;
}

// --- The walk along a path ----------------------------------------------

// A folder reached by the walk, open (O_PATH), and its real path (every
// link along the way replaced by what it leads to).
struct Place {
    Descriptor folder;
    QString folderPath;
    QByteArray name; // the last part; "" for the root itself
    QString path() const { return name.isEmpty() ? folderPath : QDir(folderPath).filePath(QFile::decodeName(name)); }
};

std::deque<QByteArray> partsOf(const QByteArray &path)
{
    std::deque<QByteArray> parts;
    for (const QByteArray &part : path.split('/'))
        if (!part.isEmpty() && part != ".")
            parts.push_back(part);
    return parts;
}

// Whether a link may be followed: the user's own, or root's outside a
// world-writable sticky folder that belongs to someone else.
bool trustedLink(const struct stat &link, const struct stat &folder)
{
    const uid_t me = ::geteuid();
    const bool sharedSticky = (folder.st_mode & S_ISVTX) && (folder.st_mode & S_IWOTH);
    return link.st_uid == me || (link.st_uid == 0 && !(sharedSticky && folder.st_uid != 0 && folder.st_uid != me));
}

Error plantedLink(const QString &link)
{
    return Error(QStringLiteral("A(z) „%1” egy másik felhasználó hivatkozása egy közös mappában; "
                                "a program nem ír rajta keresztül. Válasszon másik fájlnevet.")
                     .arg(QDir::toNativeSeparators(link)));
}

// Walks the path from the root one part at a time, each folder opened
// relative to the one before without following a link by itself: a link is
// read and followed only when trustedLink allows, so that what the walk
// reaches is what was checked, even if a part is swapped meanwhile. The
// last part is followed too when it is a link; otherwise (a file, anything
// else, or nothing) the walk ends there. Errors name `shown`.
Place walk(const QString &path, const QString &shown)
{
    const QString start = QFileInfo(path).absoluteFilePath();
    std::deque<QByteArray> parts = partsOf(QFile::encodeName(start));
    Place place;
    place.folder = Descriptor(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
    place.folderPath = QStringLiteral("/");
    if (place.folder.fd < 0)
        throw writeError(shown, errno);
    int hops = 0;
    while (!parts.empty()) {
        const QByteArray part = parts.front();
        parts.pop_front();
        if (part == "..") {
            Descriptor up(::openat(place.folder.fd, "..", O_PATH | O_DIRECTORY | O_CLOEXEC));
            if (up.fd < 0)
                throw writeError(shown, errno);
            place.folder = std::move(up);
            place.folderPath = QFileInfo(place.folderPath).path();
            continue;
        }
        const bool last = parts.empty();
        Descriptor next(::openat(place.folder.fd, part.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
        if (next.fd < 0) {
            if (errno == ENOENT && last) {
                place.name = part;
                return place;
            }
            throw writeError(shown, errno);
        }
        struct stat st {};
        if (::fstat(next.fd, &st) != 0)
            throw writeError(shown, errno);
        if (S_ISLNK(st.st_mode)) {
            const QString linkPath = QDir(place.folderPath).filePath(QFile::decodeName(part));
            struct stat folder {};
            if (::fstat(place.folder.fd, &folder) != 0)
                throw writeError(shown, errno);
            if (!trustedLink(st, folder))
                throw plantedLink(linkPath);
            if (++hops > 40)
                throw writeError(shown, ELOOP);
            QByteArray target(4096, '\0');
            const ssize_t n = ::readlinkat(next.fd, "", target.data(), size_t(target.size()));
            if (n < 0)
                throw writeError(shown, errno);
            target.truncate(n);
            std::deque<QByteArray> more = partsOf(target);
            parts.insert(parts.begin(), more.begin(), more.end());
            if (target.startsWith('/')) {
                place.folder = Descriptor(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
                place.folderPath = QStringLiteral("/");
            }
            if (parts.empty()) // a link to "/"
                throw notRegular(shown, kindOf(S_IFDIR));
            continue;
        }
        if (last) {
            place.name = part;
            return place;
        }
        if (!S_ISDIR(st.st_mode))
            throw writeError(shown, ENOTDIR);
        place.folder = std::move(next);
        place.folderPath = QDir(place.folderPath).filePath(QFile::decodeName(part));
    }
    throw notRegular(shown, kindOf(S_IFDIR)); // the root itself
}

// The status of a name in the walked folder (a link followed when follow),
// or nullopt when nothing is there.
std::optional<struct stat> statAt(int folder, const QByteArray &name, bool follow)
{
    struct stat st {};
    if (::fstatat(folder, name.constData(), &st, follow ? 0 : AT_SYMLINK_NOFOLLOW) != 0)
        return std::nullopt;
    return st;
}

// Refuses a name in the folder that is, or links to, no regular file.
void requireRegularAt(int folder, const QByteArray &name, const QString &shown)
{
    if (const std::optional<struct stat> st = statAt(folder, name, true)) {
        if (!S_ISREG(st->st_mode))
            throw notRegular(shown, kindOf(st->st_mode));
        return;
    }
    const std::optional<struct stat> link = statAt(folder, name, false);
    if (link && S_ISLNK(link->st_mode))
        throw notRegular(shown, QStringLiteral("egy sehová sem mutató hivatkozás"));
}

// --- Writing ------------------------------------------------------------

// A file being written beside its final name, locked while it is in use.
struct NewFile {
    Descriptor fd;
    QByteArray name; // in the walked folder
};

// A new file in the folder named ".NAME.vkt-TAG-XXXXXX", created 0600 and
// then given the mode, holding the bytes, flushed to the disk; it stays
// open (and locked) until the caller lets it go.
void writeNew(NewFile &out, int folder, const QString &beside, const QByteArray &bytes, mode_t mode,
              const QString &shown, const char *tag = "new")
{
    const QByteArray prefix = leftoverPrefix(beside, tag);
    for (int tries = 0; out.fd.fd < 0; ++tries) {
        out.name = prefix + randomTail();
        out.fd = Descriptor(::openat(folder, out.name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                                     S_IRUSR | S_IWUSR));
        if (out.fd.fd < 0 && (errno != EEXIST || tries > 100))
            throw writeError(shown, errno);
    }
    ::flock(out.fd.fd, LOCK_EX);
    const auto fail = [&](int error) {
        ::unlinkat(folder, out.name.constData(), 0);
        return writeError(shown, error);
    };
    if (::fchmod(out.fd.fd, mode) != 0)
        throw fail(errno);
    if (const int error = writeAll(out.fd.fd, bytes.constData(), bytes.size()))
        throw fail(error);
    if (::fsync(out.fd.fd) != 0)
        throw fail(errno);
}

// The bytes of a regular file in the folder, at most limit + 1 of them.
int readAt(int folder, const QByteArray &name, qint64 limit, QByteArray &out)
{
    Descriptor fd(::openat(folder, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (fd.fd < 0)
        return errno;
    struct stat st {};
    if (::fstat(fd.fd, &st) != 0)
        return errno;
    if (!S_ISREG(st.st_mode))
        return EINVAL;
    return readUpTo(fd.fd, limit + 1, out);
}

// "NAME.EXT" as "NAME-n.EXT".
QByteArray numbered(const QString &fileName, int n)
{
    const QFileInfo info(fileName);
    const QString suffix = info.suffix();
    const QString base = suffix.isEmpty() ? info.fileName() : info.completeBaseName();
    return QFile::encodeName(base + u'-' + QString::number(n) + (suffix.isEmpty() ? QString() : u'.' + suffix));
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

// The names in the walked folder.
std::vector<QByteArray> namesIn(int folder)
{
    std::vector<QByteArray> names;
    const int fd = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return names;
    DIR *dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return names;
    }
    while (const dirent *entry = ::readdir(dir))
        names.emplace_back(entry->d_name);
    ::closedir(dir);
    return names;
}

void removeLeftoversAt(int folder, const QString &fileName, const QString &keepName, int olderThanSeconds)
{
    std::vector<QByteArray> prefixes{leftoverPrefix(fileName, "new")};
    if (!keepName.isEmpty()) {
        prefixes.push_back(leftoverPrefix(keepName, "new"));
        prefixes.push_back(leftoverPrefix(keepName, "bak"));
    }
    const std::time_t now = std::time(nullptr);
    for (const QByteArray &name : namesIn(folder)) {
        if (name.size() < 8 || name[0] != '.')
            continue;
        for (const QByteArray &prefix : prefixes) {
            if (name.size() != prefix.size() + 6 || !name.startsWith(prefix))
                continue;
            const std::optional<struct stat> st = statAt(folder, name, false);
            if (!st || !S_ISREG(st->st_mode) || st->st_uid != ::geteuid() || now - st->st_ctime <= olderThanSeconds)
                continue;
            // A writer holds its new file locked until it is renamed into place.
            Descriptor fd(::openat(folder, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
            if (fd.fd >= 0 && ::flock(fd.fd, LOCK_EX | LOCK_NB) == 0)
                ::unlinkat(folder, name.constData(), 0);
        }
    }
}

// The new file, written beside the target and not yet renamed into place:
// a failure before the rename removes it.
struct PendingFile {
    int folder = -1;
    NewFile file;
    QString shown; // the path as the caller named it, for the messages

    Error fail(int error) const
    {
        ::unlinkat(folder, file.name.constData(), 0);
        return writeError(shown, error);
    }
};

// The old file under a second name beside the backup: a hard link, which
// keeps its bytes and mode, or, on a file system without hard links, a copy
// of the user's (held open in `copy`). Returns the second name.
QByteArray secondName(const Place &target, const QString &keepName, mode_t mode, const PendingFile &pending,
                      NewFile &copy)
{
    const QByteArray prefix = leftoverPrefix(keepName, "bak");
    for (int tries = 0; tries < 100; ++tries) {
        QByteArray linkName = prefix + randomTail();
        if (::linkat(target.folder.fd, target.name.constData(), target.folder.fd, linkName.constData(), 0) == 0)
            return linkName;
        if (errno != EEXIST)
            break;
    }
    QByteArray oldBytes;
    const int error = readAt(target.folder.fd, target.name, std::numeric_limits<qint32>::max() - 1, oldBytes);
    if (error)
        throw pending.fail(error);
    try {
        writeNew(copy, target.folder.fd, keepName, oldBytes, mode, pending.shown, "bak");
    } catch (...) {
        ::unlinkat(pending.folder, pending.file.name.constData(), 0); // the new file goes too
        throw;
    }
    return copy.name;
}

// Copies the old file under a name where nothing is (on a file system
// without hard links). Returns 0 or the error, EEXIST when the name is taken.
int copyAside(const Place &target, const QByteArray &copyName, mode_t mode)
{
    QByteArray oldBytes;
    int error = readAt(target.folder.fd, target.name, std::numeric_limits<qint32>::max() - 1, oldBytes);
    Descriptor out(error ? -1
                         : ::openat(target.folder.fd, copyName.constData(),
                                    O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR));
    if (!error && out.fd < 0)
        error = errno;
    if (error == EEXIST)
        return error;
    if (!error && ::fchmod(out.fd, mode) != 0)
        error = errno;
    if (!error)
        error = writeAll(out.fd, oldBytes.constData(), oldBytes.size());
    if (!error && ::fsync(out.fd) != 0)
        error = errno;
    if (error && out.fd >= 0)
        ::unlinkat(target.folder.fd, copyName.constData(), 0);
    return error;
}

// The copies kept aside before: the user's own regular files named
// PREFIX*SUFFIX in the folder, oldest first (by when they were kept).
struct AsideCopy {
    QByteArray name;
    struct stat st;
};
std::vector<AsideCopy> asideCopies(int folder, const WriteOptions &options)
{
    std::vector<AsideCopy> copies;
    const QByteArray prefix = QFile::encodeName(options.asidePrefix);
    const QByteArray suffix = QFile::encodeName(options.asideSuffix);
    for (const QByteArray &name : namesIn(folder)) {
        if (!name.startsWith(prefix) || !name.endsWith(suffix) || name.size() < prefix.size() + suffix.size())
            continue;
        const std::optional<struct stat> st = statAt(folder, name, false);
        if (st && S_ISREG(st->st_mode) && st->st_uid == ::geteuid())
            copies.push_back({name, *st});
    }
    std::sort(copies.begin(), copies.end(), [](const AsideCopy &a, const AsideCopy &b) {
        if (a.st.st_ctim.tv_sec != b.st.st_ctim.tv_sec)
            return a.st.st_ctim.tv_sec < b.st.st_ctim.tv_sec;
        if (a.st.st_ctim.tv_nsec != b.st.st_ctim.tv_nsec)
            return a.st.st_ctim.tv_nsec < b.st.st_ctim.tv_nsec;
        return a.name < b.name;
    });
    return copies;
}

// The old file kept aside under keepName or, when that name is taken, under
// the first free numbered name beside it (a random one when a thousand are
// taken), never replacing a file; an earlier copy of the same bytes is
// taken instead of a new one. Returns the name.
QByteArray keepAside(const Place &target, const QString &keepName, mode_t mode, const PendingFile &pending,
                     const WriteOptions &options, bool &before)
{
    before = false;
    if (!options.asidePrefix.isEmpty()) {
        const std::optional<struct stat> old = statAt(target.folder.fd, target.name, false);
        QByteArray oldBytes;
        if (old && readAt(target.folder.fd, target.name, old->st_size, oldBytes) == 0) {
            for (const AsideCopy &copy : asideCopies(target.folder.fd, options)) {
                QByteArray bytes;
                if (copy.st.st_size == old->st_size && readAt(target.folder.fd, copy.name, old->st_size, bytes) == 0
                    && bytes == oldBytes) {
                    before = true;
                    return copy.name;
                }
            }
        }
    }
    for (int n = 1;; ++n) {
        QByteArray candidate = n == 1 ? QFile::encodeName(keepName) : numbered(keepName, n);
        if (n > 1000)
            candidate = numbered(keepName, 0).replace("-0", '-' + randomTail());
        if (::linkat(target.folder.fd, target.name.constData(), target.folder.fd, candidate.constData(), 0) == 0)
            return candidate;
        if (errno == EEXIST)
            continue;
        // A file system without hard links: a copy that replaces nothing.
        const int error = copyAside(target, candidate, mode);
        if (error == EEXIST)
            continue;
        if (error)
            throw pending.fail(error);
        return candidate;
    }
}

// The oldest kept-aside copies beyond the bound go; returns their paths.
QStringList removeOldestAside(const Place &target, const WriteOptions &options)
{
    QStringList removed;
    if (options.asidePrefix.isEmpty())
        return removed;
    const std::vector<AsideCopy> copies = asideCopies(target.folder.fd, options);
    const qsizetype extra = qsizetype(copies.size()) - std::max(options.keepAtMost, 1);
    for (qsizetype i = 0; i < extra; ++i)
        if (::unlinkat(target.folder.fd, copies[size_t(i)].name.constData(), 0) == 0)
            removed << QDir(target.folderPath).filePath(QFile::decodeName(copies[size_t(i)].name));
    return removed;
}

int renameIn(int folder, const QByteArray &from, const QByteArray &to, const char *call)
{
    if (const int error = injected(call))
        return error;
    return ::renameat(folder, from.constData(), folder, to.constData()) == 0 ? 0 : errno;
}

} // namespace

QString shownPath(const QString &path) { return QDir::toNativeSeparators(absolute(path)); }

QString shownText(const QString &text, qsizetype longest)
{
    qsizetype kept = std::min(text.size(), longest);
    if (kept > 0 && kept < text.size() && text[kept - 1].isHighSurrogate())
        --kept; // a character is cut whole
    QString out;
    out.reserve(kept + 16);
    for (qsizetype i = 0; i < kept; ++i) {
        const char16_t c = text[i].unicode();
        if (c < 0x20 || (c >= 0x7F && c < 0xA0))
            out += QStringLiteral("\\x%1").arg(uint(c), 2, 16, QLatin1Char('0'));
        else if (c == 0x2028 || c == 0x2029)
            out += QStringLiteral("\\u%1").arg(uint(c), 4, 16, QLatin1Char('0'));
        else
            out += QChar(c);
    }
    if (kept < text.size())
        out += QStringLiteral("… (további %1 karakter)").arg(text.size() - kept);
    return out;
}

QString reasonOf(int error, const QString &folder)
{
    switch (error) {
    case ENOSPC: {
        struct statvfs fs {};
        if (!folder.isEmpty() && ::statvfs(QFile::encodeName(folder).constData(), &fs) == 0 && fs.f_files > 0
            && fs.f_favail == 0)
            return QStringLiteral("a fájlrendszeren nem hozható létre több fájl (elfogytak a fájlbejegyzések), "
                                  "bár szabad hely lehet még rajta");
        return QStringLiteral("betelt a lemez, nincs rajta több szabad hely");
    }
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
    return Error(QStringLiteral("A(z) „%1” nem írható: %2.")
                     .arg(shownPath(path), reasonOf(error, QFileInfo(absolute(path)).path())));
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
    // A folder that is not there is no link to refuse: the write says so.
    struct stat st {};
    if (::stat(QFile::encodeName(QFileInfo(absolute(path)).path()).constData(), &st) != 0 && errno == ENOENT)
        return absolute(path);
    return walk(path, path).path();
}

void requireWriteBit(const QString &path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) == 0 && !hasWriteBit(st))
        throw Error(QStringLiteral("A(z) „%1” csak olvasható: a program nem írja felül. "
                                   "Mentse másik néven, vagy tegye írhatóvá a fájlt.")
                        .arg(shownPath(path)));
}

QByteArray readAtMost(const QString &path, qint64 limit)
{
    // O_NONBLOCK: a named pipe is not waited for before it is refused.
    Descriptor fd(::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.fd < 0)
        throw readError(path, errno);
    struct stat st {};
    if (::fstat(fd.fd, &st) != 0)
        throw readError(path, errno);
    if (!S_ISREG(st.st_mode))
        throw notRegular(path, kindOf(st.st_mode), true);
    QByteArray bytes;
    if (const int error = readUpTo(fd.fd, limit + 1, bytes))
        throw readError(path, error);
    return bytes;
}

void removeLeftovers(const QString &path, const QString &keepPath, int olderThanSeconds)
{
    const Place place = walk(path, path);
    removeLeftoversAt(place.folder.fd, QFile::decodeName(place.name),
                      keepPath.isEmpty() ? QString() : QFileInfo(keepPath).fileName(), olderThanSeconds);
}

Written writeAtomically(const QString &path, const QByteArray &bytes, const WriteOptions &options)
{
    requireRegularFileOrNothing(path);
    const Place target = walk(path, path);
    const int folder = target.folder.fd;
    requireRegularAt(folder, target.name, path);
    const bool keeping = options.oldFile != OldFile::Dropped && !options.keepPath.isEmpty();
    const QString keepName = keeping ? QFileInfo(options.keepPath).fileName() : QString();
    if (keeping)
        requireRegularAt(folder, QFile::encodeName(keepName), QDir(target.folderPath).filePath(keepName));
    const QString fileName = QFile::decodeName(target.name);
    removeLeftoversAt(folder, fileName, keepName, writerSettings().leftoverAgeSeconds);

    // The old file's mode stays only when it is the user's own: a file
    // another user made beforehand must not lend its mode to the return.
    const std::optional<struct stat> old = statAt(folder, target.name, false);
    const mode_t mode = old && old->st_uid == ::geteuid() ? old->st_mode & 07777 : mode_t(options.newFileMode & 07777);

    PendingFile pending;
    pending.folder = folder;
    pending.shown = path;
    writeNew(pending.file, folder, fileName, bytes, mode, path);
    step("new-written");

    Written written;
    QByteArray backupLink; // the old file's second name until it becomes the backup
    NewFile backupCopy;
    if (old && keeping) {
        if (options.oldFile == OldFile::Backup) {
            backupLink = secondName(target, keepName, mode, pending, backupCopy);
        } else {
            const QByteArray kept = keepAside(target, keepName, mode, pending, options, written.keptBefore);
            written.kept = QDir(target.folderPath).filePath(QFile::decodeName(kept));
        }
        step("old-linked");
    }
    if (const int error = renameIn(folder, pending.file.name, target.name, "rename")) {
        if (!backupLink.isEmpty())
            ::unlinkat(folder, backupLink.constData(), 0);
        throw pending.fail(error);
    }
    step("renamed");
    pending.file.fd.reset();
    if (!backupLink.isEmpty()) {
        const QByteArray keep = QFile::encodeName(keepName);
        if (const int error = renameIn(folder, backupLink, keep, "rename-backup")) {
            ::unlinkat(folder, backupLink.constData(), 0);
            written.keepFailure = reasonOf(error, target.folderPath);
        } else {
            // A rename between two names of one file (another save linked
            // the same file as the backup first) leaves both: the second goes.
            ::unlinkat(folder, backupLink.constData(), 0);
            written.kept = QDir(target.folderPath).filePath(keepName);
            step("backup-renamed");
        }
    }
    if (options.oldFile == OldFile::KeptAside && !written.keptBefore)
        written.removed = removeOldestAside(target, options);

    // The rename is on the disk only once the folder is.
    Descriptor dir(::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    int error = dir.fd < 0 ? errno : injected("fsync-folder");
    if (!error && ::fsync(dir.fd) != 0 && errno != EINVAL)
        error = errno;
    if (error)
        throw UnconfirmedWrite(QStringLiteral("A(z) „%1” elmentve, de a mappa írása nem erősíthető meg: %2. "
                                              "Egy áramszünet vagy a gép leállása után a korábbi változat "
                                              "jelenhet meg; mentsen újra, ha a hiba elmúlt.")
                                   .arg(shownPath(path), reasonOf(error, target.folderPath)));
    return written;
}

} // namespace vkt::files
