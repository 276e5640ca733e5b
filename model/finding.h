#pragma once

#include <QString>

namespace vkt {

// How serious a finding of the checks is.
enum class Level {
    Error,   // "hiba": the tax authority would reject or query the return
    Warning, // "figyelmeztetés": probably a slip
};

// "hiba" or "figyelmeztetés".
inline QString levelName(Level level)
{
    return level == Level::Error ? QStringLiteral("hiba") : QStringLiteral("figyelmeztetés");
}

// One thing the checks found wrong with the return: where, how serious, and a
// Hungarian sentence that says what is wrong and what to do.
struct Finding {
    Level level = Level::Error;
    QString field;   // control name
    int column = -1; // a table cell: its column and row; -1 for the whole field
    int row = -1;
    QString text;

    bool isCell() const { return column >= 0; }
    // The control name, a table cell written "NAME[COL,ROW]".
    QString name() const { return isCell() ? QStringLiteral("%1[%2,%3]").arg(field).arg(column).arg(row) : field; }
    bool operator==(const Finding &) const = default;
};

} // namespace vkt
