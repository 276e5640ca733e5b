#pragma once

// Where the desktop program keeps its filling "VKT10002.txt": in the
// program's own folder when that folder is the user's own and writable (a
// copy run from a USB stick or from a folder of its own), otherwise in the
// user's data folder. An installed program (its folder a system folder such
// as /usr/bin) never writes beside itself, not even run by root.

#include <QString>

namespace vkt::storage {

// The file name of the filling in either folder.
QString fillingFileName();

// Whether files can be created in the folder (false for a folder that does
// not exist, a read-only one or one on a read-only file system).
bool isWritableFolder(const QString &folder);

// Whether the folder is one of the system's (under /usr, /bin, /sbin, /lib…,
// /opt, /snap, /app, /nix/store), where an installed program lies.
bool isSystemFolder(const QString &folder);

// Whether the program may keep its filling in its own folder: a writable
// folder of the user's own that is not a system folder.
bool isProgramFolderUsable(const QString &folder);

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
