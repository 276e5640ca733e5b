#pragma once

// Writing a file so that it is either the old file or the whole new one:
// the saved filling, its backup and the printed PDF.

#include "error.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

namespace vkt::files {

// The path as messages show it: absolute, in the system's separators.
QString shownPath(const QString &path);

// The cause of an operating-system error in Hungarian words ("betelt a
// lemez", "nincs hozzá jogosultság", …), without a full stop.
QString reasonOf(int error);

// "A(z) „/abs/path” nem írható: REASON." and "… nem olvasható: REASON.".
Error writeError(const QString &path, int error);
Error readError(const QString &path, int error);

// Throws vkt::Error naming the file when the path is, or links to,
// something other than a regular file (a device, a named pipe, a socket, a
// folder) or is a link that leads nowhere. A path where nothing is yet
// passes.
void requireRegularFileOrNothing(const QString &path);

// Where a write to the path lands: the path itself (made absolute), or,
// when it is a symbolic link, its final target. A link is followed only
// when it belongs to the user, or to root outside a world-writable sticky
// folder of someone else (what the kernel's protected links allow); a link
// planted by another user is refused with vkt::Error naming the link.
QString writeTarget(const QString &path);

// Throws vkt::Error ("A(z) „…” csak olvasható.") when the file exists and
// its mode gives the user no write bit (as owner, group member or other).
void requireWriteBit(const QString &path);

// What becomes of the file being replaced.
enum class OldFile {
    Dropped,   // nothing keeps it
    Backup,    // it replaces keepPath in one rename (one generation)
    KeptAside, // it is kept under keepPath, or, when that name is taken,
               // under the first free "NAME-2.EXT", "NAME-3.EXT", …
};

struct WriteOptions {
    // The mode of a file that does not exist yet; without one, 0666 less
    // the process's umask. An existing file keeps its mode.
    std::optional<unsigned> newFileMode;
    OldFile oldFile = OldFile::Dropped;
    QString keepPath;
};

// Writes the bytes to writeTarget(path): into a new file beside it,
// flushed to the disk, renamed over it, and then the folder is flushed
// too, so that the rename survives a power cut. Only regular files are
// written (requireRegularFileOrNothing, for keepPath too): otherwise, or
// when any step fails, nothing is written and vkt::Error names the file
// and the cause. Leftovers of earlier writes of the same file that were
// cut short (removeLeftovers) go first. Returns where the old file was
// kept, empty when it was not (or there was none).
QString writeAtomically(const QString &path, const QByteArray &bytes, const WriteOptions &options = {});

// The program's own temporary names beside a file: ".NAME.vkt-new-XXXXXX"
// for the file being written and ".NAME.vkt-bak-XXXXXX" for a backup on its
// way (NAME shortened so that the whole stays within the system's limit).
// Removes those of the file and of its keepPath that are older than the
// given age and that no writer holds open.
void removeLeftovers(const QString &path, const QString &keepPath, int olderThanSeconds);

// For tests: a function called at each step of writeAtomically
// ("new-written", "old-linked", "backup-renamed", "renamed"), so that a
// test can kill the process there, and how old (by its status change) a
// leftover must be before a write removes it.
struct WriterSettings {
    std::function<void(const char *step)> stepHook;
    int leftoverAgeSeconds = 5 * 60;
};
WriterSettings &writerSettings();

} // namespace vkt::files
