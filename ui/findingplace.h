#pragma once

#include "model/finding.h"

#include <QString>

namespace vkt::ui {

// Where a finding lies, in the words of the form: the tab ("1. oldal",
// "\"G\" lap") and the row ("922. sor", "Adószáma", "3. sor, Adószáma",
// "III. szakasz").
struct FindingPlace {
    QString sheet;
    QString row;
};
FindingPlace findingPlace(const Finding &finding);

} // namespace vkt::ui
