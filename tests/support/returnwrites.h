#pragma once

#include "model/returnmodel.h"

#include <QStringList>

// Writes "NAME=VALUE" entries into the return, in order:
//   a text or amount field: the text, then leaving it when it reads;
//   a radio group: the item chosen by a person, "NAME=-1!" a program write;
//   a check group: one tick per item, "01000000";
//   a tick box: "1" ticked, "0" not;
//   a date: "yyyy-MM-dd", with "!" after it the limits are lifted first;
//   a table cell: "NAME[COL,ROW]=TEXT".
// Amounts are written with blanks for the thousands separator.
void writeEntries(vkt::ReturnModel &model, const QStringList &entries);

// A return that passes every check: every section filled, no simplified
// method, apportionment by personnel costs (sheet "F"), one subcontractor on
// sheet "G" whose amount is row 9131.
QStringList validReturn();
