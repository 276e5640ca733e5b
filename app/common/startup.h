#pragma once

#include <QString>

class QCoreApplication;

namespace vkt::app {

// The program's version, the project version of the build ("1.0").
QString programVersion();

// Makes the texts and formats of Qt itself Hungarian, whatever the system's
// language: Qt's Hungarian translations (qtbase_hu.qm from Qt's translations
// folder) and the Hungarian locale as the default one, so that the calendar
// pop-ups, the print and file dialogs and the message box buttons speak
// Hungarian. The program's own texts are Hungarian already and stay as they
// are; the system's regional settings (QLocale::system()) are not touched.
// Returns whether the translations were found; without them Qt speaks
// English and nothing else changes.
bool useHungarian(QCoreApplication &app);
// The same with the translations taken from the given folder.
bool useHungarian(QCoreApplication &app, const QString &translationsFolder);

} // namespace vkt::app
