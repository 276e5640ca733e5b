/*
 * Makes Qt's own texts and formats Hungarian: it sets the Hungarian locale as the default and
 * installs Qt's qtbase_hu translations, taken from Qt's translations path or from a given folder.
 */
#include "app/common/startup.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace vkt::app {

QString programVersion() { return QStringLiteral(VKT_VERSION); }

bool useHungarian(QCoreApplication &app)
{
    return useHungarian(app, QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

bool useHungarian(QCoreApplication &app, const QString &translationsFolder)
{
    QLocale::setDefault(QLocale(QLocale::Hungarian, QLocale::Hungary));
    // The application owns the translator. A failed load deletes it at once, while the default
    // locale stays Hungarian anyway.
    auto *translator = new QTranslator(&app);
    if (!translator->load(QStringLiteral("qtbase_hu"), translationsFolder)) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    return true;
}

} // namespace vkt::app
