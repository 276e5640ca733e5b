#pragma once

// Where the desktop program keeps its filling "VKT10002.txt": in the
// program's own folder when that folder is writable (a copy run from a USB
// stick or from a folder of its own), otherwise in the user's data folder.

#include <QString>

namespace vkt::storage {

// The file name of the filling in either folder.
QString fillingFileName();

// Whether files can be created in the folder (false for a folder that does
// not exist, a read-only one or one on a read-only file system).
bool isWritableFolder(const QString &folder);

// The two folders of the program: the folder of its executable, whether
// files can be made there, and the user's data folder.
struct FillingPlaces {
    QString programFolder;
    bool programWritable = false;
    QString userFolder;
};

// This program's places: QCoreApplication::applicationDirPath() and
// QStandardPaths::AppDataLocation.
FillingPlaces fillingPlaces();

// The file that "Űrlap mentése" writes: VKT10002.txt in the program's folder
// when that is writable, otherwise in the user's folder (which the save makes).
QString fillingPathForSaving(const FillingPlaces &places);

// The file that "Kitöltött űrlap betöltése" reads: the one saving writes,
// except that a filling left in the program's folder by an earlier copy is
// read while the user's folder holds none yet.
QString fillingPathForLoading(const FillingPlaces &places);

} // namespace vkt::storage
