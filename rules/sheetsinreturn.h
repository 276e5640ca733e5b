#pragma once

// Which supplementary sheets belong to the return. The print command prints
// their pages and marks them under "Kiegészítő lapok"; the checks warn about
// a sheet that holds data but stays off the return. Both ask here, so what
// the checks say is what prints.

#include "model/returnmodel.h"

#include <array>

namespace vkt::rules {

// The supplementary sheets in form order.
enum class Sheet { A, B, C, D, E, F, G, H };
inline constexpr int kSheetCount = 8;

class SheetsInReturn {
public:
    bool contains(Sheet sheet) const { return m_in[std::size_t(sheet)]; }
    void add(Sheet sheet) { m_in[std::size_t(sheet)] = true; }

private:
    std::array<bool, kSheetCount> m_in{};
};

// A sheet belongs to the return when
//   "A" .. "D": its row 911 is not 0 (a negative result too);
//   "E": one of its three inputs is not 0 (its results alone do not count);
//   "F": one of its rows 101-108 is not 0;
//   "G": the first subcontractor's name is filled;
//   "H": an option of the statement is chosen, row 929 is negative (an
//        overpayment: the statement belongs to the return), one of the
//        option amounts is not 0, or the first public debt's institution is
//        filled.
// A name of blanks only is no name. Throws vkt::Error when an amount it
// reads is no number.
SheetsInReturn sheetsInReturn(const ReturnModel &model);

// The first-row name cell of the table of sheet "G" or "H" counts as filled.
bool nameFilled(const QString &cell);

} // namespace vkt::rules
