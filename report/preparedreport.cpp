/*
 * Two helpers on a prepared report: its page names in order, and the error box text built from the
 * collected errors.
 */
#include "report/preparedreport.h"

namespace vkt::report {

QStringList PreparedReport::pageNames() const
{
    QStringList names;
    for (const PreparedPage &p : pages)
        names << p.page->name;
    return names;
}

QString PreparedReport::errorMessage() const
{
    return QStringLiteral("A következő hiba történt:\n") + errors.join(QLatin1Char('\n'));
}

} // namespace vkt::report
