/*
 * Picks the folder for the filling file. fillingPlaces gathers the executable's folder, whether it
 * passes isProgramFolderUsable, and the user's data folder. The saving path uses the program
 * folder only when it passed; the loading path starts from the saving path and falls back to a
 * copy left in the program folder.
 */
#include "storage/location.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <sys/stat.h>
#include <unistd.h>

namespace vkt::storage {

QString fillingFileName() { return QStringLiteral("VKT10002.txt"); }

bool isWritableFolder(const QString &folder)
{
    // access() also knows read-only mounts, which the permission bits do not show.
    return !folder.isEmpty() && QFileInfo(folder).isDir()
        && ::access(QFile::encodeName(folder).constData(), W_OK | X_OK) == 0;
}

bool isSystemFolder(const QString &folder)
{
    // canonicalFilePath follows links, so a link into /usr counts as a system folder; for a path
    // that does not exist it is empty, and the cleaned path is compared instead.
    const QString real = QFileInfo(folder).canonicalFilePath();
    const QString path = real.isEmpty() ? QDir::cleanPath(folder) : real;
    for (const char *system :
         {"/usr", "/bin", "/sbin", "/lib", "/lib32", "/lib64", "/libx32", "/opt", "/snap", "/app", "/nix/store"}) {
        const QString root = QString::fromLatin1(system);
        // Matching the root or the root plus a slash keeps "/optical" from counting as "/opt",
        // while "/opt/app" does.
        if (path == root || path.startsWith(root + u'/'))
            return true;
    }
    return false;
}

bool isProgramFolderUsable(const QString &folder)
{
    struct stat st {};
    // A writable folder owned by another account is refused: its owner must be the effective user
    // id.
    return isWritableFolder(folder) && !isSystemFolder(folder)
        && ::stat(QFile::encodeName(folder).constData(), &st) == 0 && st.st_uid == ::geteuid();
}

FillingPlaces fillingPlaces()
{
    FillingPlaces places;
    places.programFolder = QCoreApplication::applicationDirPath();
    places.programWritable = isProgramFolderUsable(places.programFolder);
    places.userFolder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return places;
}

QString fillingPathForSaving(const FillingPlaces &places)
{
    return QDir(places.programWritable ? places.programFolder : places.userFolder).filePath(fillingFileName());
}

QString fillingPathForLoading(const FillingPlaces &places)
{
    QString path = fillingPathForSaving(places);
    QString left = QDir(places.programFolder).filePath(fillingFileName());
    // The fallback can apply only when the program folder was unusable, since otherwise both paths
    // are the same file.
    if (path != left && !QFileInfo::exists(path) && QFileInfo::exists(left))
        return left;
    return path;
}

} // namespace vkt::storage
