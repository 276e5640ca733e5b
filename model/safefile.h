#pragma once

// Writing a file so that it is either the old file or the whole new one:
// the saved filling, its backup and the printed PDF.

#include <QByteArray>
#include <QString>

#include <optional>

namespace vkt::files {

// Throws vkt::Error naming the file when the path is, or links to,
// something other than a regular file (a device, a named pipe, a socket, a
// folder) or is a link that leads nowhere. A path where nothing is yet
// passes.
void requireRegularFileOrNothing(const QString &path);

struct WriteOptions {
    // The mode of a file that does not exist yet; without one, 0666 less
    // the process's umask. An existing file keeps its mode.
    std::optional<unsigned> newFileMode;
    // Where the file being replaced is kept (one generation, replaced
    // atomically, its mode kept); empty: not kept.
    QString backupPath;
};

// Writes the bytes to the path: into a new file beside it, flushed to the
// disk, renamed over the path (a link to a regular file is written at its
// target), and then the folder is flushed too, so that the rename survives
// a power cut. Only regular files are written (requireRegularFileOrNothing,
// for the backup path too): otherwise, or when any step fails, nothing is
// written and vkt::Error names the file.
void writeAtomically(const QString &path, const QByteArray &bytes, const WriteOptions &options = {});

} // namespace vkt::files
