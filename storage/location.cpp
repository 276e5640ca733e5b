#include "storage/location.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <unistd.h>

namespace vkt::storage {

QString fillingFileName() { return QStringLiteral("VKT10002.txt"); }

bool isWritableFolder(const QString &folder)
{
    // access() also knows read-only mounts, which the permission bits do not show.
    return !folder.isEmpty() && QFileInfo(folder).isDir()
        && ::access(QFile::encodeName(folder).constData(), W_OK | X_OK) == 0;
}

FillingPlaces fillingPlaces()
{
    FillingPlaces places;
    places.programFolder = QCoreApplication::applicationDirPath();
    places.programWritable = isWritableFolder(places.programFolder);
    places.userFolder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return places;
}

QString fillingPathForSaving(const FillingPlaces &places)
{
    return QDir(places.programWritable ? places.programFolder : places.userFolder).filePath(fillingFileName());
}

QString fillingPathForLoading(const FillingPlaces &places)
{
    const QString path = fillingPathForSaving(places);
    const QString left = QDir(places.programFolder).filePath(fillingFileName());
    if (path != left && !QFileInfo::exists(path) && QFileInfo::exists(left))
        return left;
    return path;
}

} // namespace vkt::storage
