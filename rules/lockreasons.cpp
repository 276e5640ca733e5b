/*
 * Maps a control name to the Hungarian sentence that the window shows while that control is
 * greyed. A fixed table of names and sentences is built on each call and searched in order,
 * ignoring letter case. The first matching entry wins, and a name that is not in the table gets an
 * empty QString.
 */
#include "rules/lockreasons.h"

#include "model/choices.h"
#include "model/rows.h"

#include <QLatin1String>
#include <utility>

namespace vkt::rules {

QString lockReason(QStringView fieldName)
{
    // The wording of the "no simplified method" item is built once and spliced into both revenue
    // sentences, so the two quote it identically.
    const QString noMethod = QStringLiteral("„Nem választok egyszerűsített meghatározási módot”");
    const QString revenueRows = QStringLiteral("A 911–914. sor egyszerűsített adóalap-meghatározásnál nem írható; "
                                               "a III. szakasz %1 pontjával nyílik meg.")
                                    .arg(noMethod);
    const QString itemRows = QStringLiteral("A 9111–9114. sor a III. szakasz %1 pontjával nyílik meg.").arg(noMethod);
    // sheetEPart keeps three placeholders, filled for each part with its Roman numeral, the
    // ordinal of the matching choice item and that item's name.
    const QString sheetEPart =
        QStringLiteral("Az „E” lap %1 része a III. szakasz 2009. évi választásának %2 pontjával (%3) nyílik meg.");
    namespace E = rows::sheetE;
    // clang-format off
    const std::pair<const char *, QString> reasons[] = {
        {rows::r911.name,           revenueRows},
        {rows::r912.name,           revenueRows},
        {rows::r913.name,           revenueRows},
        {rows::r9131.name,          revenueRows},
        {rows::r914.name,           revenueRows},
        {rows::r9115.name,          revenueRows},
        {rows::r9111.name,          itemRows},
        {rows::r9112.name,          itemRows},
        {rows::r9113.name,          itemRows},
        {rows::r9114.name,          itemRows},
        {E::flatRateIncome.name,    sheetEPart.arg(QStringLiteral("I."), QStringLiteral("első"), QStringLiteral("átalányadózó"))},
        {E::netRevenue.name,        sheetEPart.arg(QStringLiteral("II."), QStringLiteral("második"), QStringLiteral("4 millió Ft alatti nettó árbevétel"))},
        {E::simplifiedTaxBase.name, sheetEPart.arg(QStringLiteral("III."), QStringLiteral("harmadik"), QStringLiteral("egyszerűsített vállalkozói adó"))},
        {rows::advance1.name,
         QStringLiteral("Záró bevallásnál nincs előleg: a sor a II. szakasz „Záró bevallás” jelölésének törlésével nyílik meg.")},
        {choices::closingReason::group,
         QStringLiteral("A záró bevallás oka a II. szakasz „Záró bevallás” jelölésével nyílik meg.")},
    };
    // clang-format on
    for (const auto &[name, reason] : reasons)
        if (fieldName.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return reason;
    // Every name without a line in the table, including computed rows, ends here.
    return QString();
}

} // namespace vkt::rules
