#pragma once

// The program's only way to write a file (the saved filling, its backup and
// the copies kept aside, the exported JSON, the printed PDF) and to read one
// that may be anything (a filling to load, a JSON to import): either the old
// file or the whole new one, never through a link that another user could
// have planted, never readable by anyone but the user unless the user made
// it so.

#include "error.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace vkt::files {

// The path as messages show it: absolute, in the system's separators.
QString shownPath(const QString &path);

// A text that came from a file or a script, fit to stand in a message: every
// control character (C0, DEL, C1, and the line and paragraph separators)
// written as "\xNN" or "\uNNNN", and a text longer than `longest`
// characters cut there with "…" and the count of characters left out.
QString shownText(const QString &text, qsizetype longest = 80);

// The cause of an operating-system error in Hungarian words ("betelt a
// lemez", "nincs hozzá jogosultsága", …), without a full stop. A full file
// system (ENOSPC) is told apart from one that has no room for another file
// (no free inode) when the folder is given.
QString reasonOf(int error, const QString &folder = {});

// "A(z) „/abs/path” nem írható: REASON." and "… nem olvasható: REASON.".
Error writeError(const QString &path, int error);
Error readError(const QString &path, int error);

// Throws vkt::Error naming the file when the path is, or links to,
// something other than a regular file (a device, a named pipe, a socket, a
// folder) or is a link that leads nowhere. A path where nothing is yet
// passes.
void requireRegularFileOrNothing(const QString &path);

// Where a write to the path lands, with every link along it replaced by
// what it leads to (the path made absolute). Every part of the path, each
// folder as well as the file, is looked at as the writer walks it: a link
// is followed only when it belongs to the user, or to root outside a
// world-writable sticky folder of another user (what the kernel's
// protected links allow); any other link is refused with vkt::Error naming
// it. A folder that cannot be searched is refused too; a path whose folder
// is not there is returned as it is (the write then says so).
QString writeTarget(const QString &path);

// Throws vkt::Error ("A(z) „…” csak olvasható.") when the file exists and
// its mode gives the user no write bit (as owner, group member or other).
void requireWriteBit(const QString &path);

// The bytes of a regular file, at most limit + 1 of them whatever size the
// file reports (so a result longer than limit means "too large"). Anything
// but a regular file (a folder, a named pipe, a device) is refused before
// a byte is read; a pipe is not waited for. Throws vkt::Error naming the
// file and the cause ("… nem olvasható: …").
QByteArray readAtMost(const QString &path, qint64 limit);

// What becomes of the file being replaced.
enum class OldFile {
    Dropped,   // nothing keeps it
    Backup,    // it replaces keepPath once the new file is in place
    KeptAside, // it is kept under keepPath, or, when that name is taken,
               // under the first free "NAME-2.EXT", "NAME-3.EXT", …
};

struct WriteOptions {
    // The mode of a new file, whatever the process's umask. A file being
    // replaced keeps its mode only when it belongs to the user.
    unsigned newFileMode = 0600;
    OldFile oldFile = OldFile::Dropped;
    // Beside the file (only its name counts: it is made in the folder the
    // file is written to).
    QString keepPath;
    // For KeptAside: the names "PREFIX*SUFFIX" beside the file are copies
    // kept aside before. A copy of the same bytes is not made again, and
    // of those copies (the user's own regular files) at most keepAtMost
    // stay: the oldest go. Empty prefix: no bound.
    QString asidePrefix;
    QString asideSuffix;
    int keepAtMost = 3;
};

// What a write did beside writing the file.
struct Written {
    QString kept;            // where the old file was kept; "" when it was not (or there was none)
    bool keptBefore = false; // kept is an earlier copy of the same bytes
    QStringList removed;     // older kept-aside copies that went
    QString keepFailure;     // why the backup could not be kept after the new file was in place
};

// An error after the new file was in place (the folder could not be
// flushed): the file is written, but a power cut may still take it back.
class UnconfirmedWrite : public Error {
public:
    using Error::Error;
};

// Writes the bytes to the path: the path's folders are walked one by one
// (links checked as writeTarget says, and the folder opened so that a
// folder swapped for a link during the write cannot redirect it), the bytes
// go into a new file in that folder, flushed to the disk, renamed over the
// file, and then the folder is flushed too, so that the rename survives a
// power cut. Only a regular file is replaced (requireRegularFileOrNothing,
// for keepPath too): otherwise, or when any step before the rename fails,
// nothing is written and vkt::Error names the file and the cause; a
// failure after it throws UnconfirmedWrite. A backup is renamed into place
// only after the new file is, so a failed write leaves the earlier backup
// as it was. Leftovers of earlier writes of the same file that were cut
// short (removeLeftovers) go first.
Written writeAtomically(const QString &path, const QByteArray &bytes, const WriteOptions &options = {});

// The program's own temporary names beside a file: ".NAME.vkt-new-XXXXXX"
// for the file being written and ".NAME.vkt-bak-XXXXXX" for a backup on its
// way (NAME shortened so that the whole stays within the system's limit).
// Removes those of the file and of its keepPath that are older than the
// given age and that no writer holds open.
void removeLeftovers(const QString &path, const QString &keepPath, int olderThanSeconds);

// For tests: a function called at each step of writeAtomically
// ("new-written", "old-linked", "renamed", "backup-renamed"), so that a
// test can kill the process there; a function that may make a system call
// of the writer fail ("rename" of the new file, "rename-backup",
// "fsync-folder") by returning an error number (0: go on); and how old (by
// its status change) a leftover must be before a write removes it.
struct WriterSettings {
    std::function<void(const char *step)> stepHook;
    std::function<int(const char *call)> failingCall;
    int leftoverAgeSeconds = 5 * 60;
};
WriterSettings &writerSettings();

} // namespace vkt::files
