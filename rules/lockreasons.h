#pragma once

// Why a field is greyed, and what opens it: said by the window as the tooltip
// and the description of the greyed control. One line per field here; a rule
// that greys a field gives it a line.

#include <QString>
#include <QStringView>

namespace vkt::rules {

// The reason for the field `fieldName` (its control name, in any letter case)
// while it is greyed, e.g. "A 9111–9114. sor a III. szakasz „Nem választok
// egyszerűsített meghatározási módot” pontjával nyílik meg."; "" for a field
// without one (a computed row says what it is made of instead).
QString lockReason(QStringView fieldName);

} // namespace vkt::rules
