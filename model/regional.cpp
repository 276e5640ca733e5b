/*
 * Builds RegionalSettings either from fixed Hungarian defaults or from the system QLocale, whose
 * separators and short date format then replace the defaults field by field.
 */
#include "regional.h"

#include <QLocale>

namespace vkt {

RegionalSettings RegionalSettings::hungarian() { return RegionalSettings{}; }

RegionalSettings RegionalSettings::system()
{
    const QLocale locale = QLocale::system();
    if (locale.language() == QLocale::C)
        return hungarian();
    RegionalSettings settings;
    const QString group = locale.groupSeparator();
    const QString decimal = locale.decimalPoint();
    // Only the first character of each separator string is kept; an empty string leaves the
    // default in place.
    if (!group.isEmpty())
        settings.thousandsSeparator = group.front();
    if (!decimal.isEmpty())
        settings.decimalSeparator = decimal.front();
    settings.shortDateFormat = locale.dateFormat(QLocale::ShortFormat);
    return settings;
}

QString RegionalSettings::formatDate(const QDate &date) const { return date.toString(shortDateFormat); }

} // namespace vkt
