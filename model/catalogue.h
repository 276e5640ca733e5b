#pragma once

#include "field.h"
#include "rows.h"

#include <QDate>
#include <QStringList>
#include <span>

namespace vkt {

// One field of the form description: what the model is created from.
struct FieldSpec {
    int order;        // component order, 1..108
    const char *name; // control name
    FieldKind kind;
    const char *container; // section panel, tab sheet or group box
    const char *handler;   // change handler name, "" for none
    bool enabled;          // at start, after the start-up sequence
    bool visible;
    // Start values by kind:
    const char *text;             // TEdit start text ("" or "Edit11"); TPBNumEdit starts "0"
    int itemIndex;                // TLMDRadioGroup start index (-1 none)
    QDate date, minDate, maxDate; // TDateTimePicker (null limit: none)
    QStringList items;            // radio and check group items
    int columns;                  // radio group columns
    int columnCount, rowCount;    // TAdvStringGrid, fixed row and column included
    FormPlace place;              // sheet and section of every field; row and label of the amounts
};

// The 108 fields in component order.
std::span<const FieldSpec> fieldCatalogue();

struct ElementSpec {
    const char *name;
    bool enabled;
    bool visible;
};
// egyszvaluzenet, LMDRichLabel17, GroupBox1, GroupBox2, GroupBox3 and
// eloleguzenet at start.
std::span<const ElementSpec> elementCatalogue();

// The catalogue entry of a field (control name, ASCII letter case ignored),
// nullptr when there is none.
const FieldSpec *fieldSpec(QStringView name);

// Where a field stands on the form; an empty place for an unknown name.
FormPlace placeOf(QStringView name);

// The row of a field as a message names it: "922. sor" on the main sheet,
// "\"A\" lap 9111. sor" on a supplementary sheet; the label in quotation
// marks for a field without a row number ("\"E\" lap, „Nettó árbevétel”");
// "" for an unknown name.
QString rowCaption(QStringView name);

} // namespace vkt
