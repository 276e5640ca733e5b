// The verbs that act on the model: a person's typing, choosing and ticking,
// the program's writes, and what the fields hold.
#include "batchtool.h"

#include "model/codepage.h"
#include "model/error.h"
#include "rules/checks.h"

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <locale.h>

namespace vkt::batch {

namespace {

Field &fieldOfKind(BatchTool &tool, Args &args, std::initializer_list<FieldKind> kinds)
{
    // fieldArg has already thrown for an unknown name. This loop only rejects a field of the wrong
    // kind, as a script error that names its actual kind.
    Field &f = tool.fieldArg(args);
    for (FieldKind k : kinds)
        if (f.kind() == k)
            return f;
    throw ScriptError{QStringLiteral("%1 is a %2").arg(f.name(), kindName(f.kind()))};
}

bool onOff(Args &args)
{
    // The match is exact and case-sensitive, so "On" is a script error.
    const QString w = args.word("on|off");
    if (w == QLatin1String("on"))
        return true;
    if (w == QLatin1String("off"))
        return false;
    throw ScriptError{QStringLiteral("expected on or off: %1").arg(w)};
}

long double cNumber(const QString &w)
{
    // The C locale is created once, so the decimal point stays '.' whatever locale the process
    // runs in.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    // Characters outside Latin-1 become '?'. strtold_l stops there, so the end check below fails.
    const QByteArray ascii = w.toLatin1();
    char *end = nullptr;
    const long double v = ascii.isEmpty() ? 0 : strtold_l(ascii.constData(), &end, cLocale);
    // Rejected are: empty input, anything strtold_l did not consume (e.g. "12abc" stops at 'a'),
    // infinities and NaN, blanks, and hexadecimal forms that strtold_l would otherwise accept.
    // "1e3" passes as 1000.
    if (ascii.isEmpty() || end != ascii.constData() + ascii.size() || !std::isfinite(v) || w.contains(QLatin1Char(' '))
        || ascii.contains('x') || ascii.contains('X'))
        throw ScriptError{QStringLiteral("not a number: %1").arg(w)};
    return v;
}

// A data cell: column 1.., row 1.. inside the grid.
void cellArgs(Args &args, const Field &grid, int &column, int &row, int first)
{
    // first is 1 for writing a cell and 0 for reading one; both counts are exclusive. For a grid
    // of 4 columns and 3 rows with first 1, columns 1..3 and rows 1..2 are allowed.
    column = args.integer("COL");
    row = args.integer("ROW");
    if (column < first || column >= grid.columnCount() || row < first || row >= grid.rowCount())
        throw ScriptError{QStringLiteral("no cell %1,%2 in %3").arg(column).arg(row).arg(grid.name())};
}

// isoDate prints "none" for an invalid date, whereas valueText prints an empty text for one.
QString isoDate(const QDate &d) { return d.isValid() ? d.toString(Qt::ISODate) : QStringLiteral("none"); }

QString valueText(const Field &f)
{
    switch (f.kind()) {
    case FieldKind::Edit:
    case FieldKind::NumEdit:
        return f.text();
    case FieldKind::RadioGroup:
        // A radio group prints its chosen index. A check group prints one digit per item in order:
        // with items 0 and 2 of three ticked, it prints "101".
        return QString::number(f.itemIndex());
    case FieldKind::CheckGroup: {
        QString bits;
        for (int i = 0; i < f.itemCount(); ++i)
            bits += f.isChecked(i) ? QLatin1Char('1') : QLatin1Char('0');
        return bits;
    }
    case FieldKind::CheckBox:
        return f.isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    case FieldKind::DateTimePicker:
        return f.date().toString(Qt::ISODate);
    case FieldKind::StringGrid:
        // A grid prints only its size; getcell reads the contents.
        return QStringLiteral("grid %1x%2").arg(f.columnCount()).arg(f.rowCount());
    }
    return {};
}

// The person types the whole text of a field: refused where nobody can type.
bool typeText(BatchTool &tool, Field &f, const QString &text)
{
    // A focus holder is refused even when editable. The false return stops enter from leaving the
    // field, and it does not change the exit status.
    if (f.isFocusHolder() || !f.isEditable()) {
        tool.println(QStringLiteral("refused: ") + f.name());
        return false;
    }
    // The code-page check runs on the raw text before line breaks are turned into blanks and
    // before setText.
    codepage::requireEncodable(text);
    f.setText(singleLine(text)); // a one-line field: a line break is a blank
    return true;
}

} // namespace

void addModelVerbs(BatchTool &tool)
{
    tool.addVerb(QStringLiteral("text"),
                 QStringLiteral("NAME TEXT: types TEXT into an edit or amount field (before leaving it)"),
                 [](BatchTool &t, Args &a) {
        Field &f = fieldOfKind(t, a, {FieldKind::Edit, FieldKind::NumEdit});
        // TEXT may be empty or contain blanks, because all of the remainder is typed.
        typeText(t, f, a.rest());
    });
    tool.addVerb(QStringLiteral("leave"),
                 QStringLiteral("NAME: the field loses the focus (an amount takes its display form)"),
                 [](BatchTool &t, Args &a) {
        Field &f = t.fieldArg(a);
        // Extra arguments are a script error even when the field would be refused.
        a.end();
        if (t.personMayChange(f))
            f.leave();
    });
    tool.addVerb(QStringLiteral("enter"), QStringLiteral("NAME TEXT: text, then leave"), [](BatchTool &t, Args &a) {
        Field &f = fieldOfKind(t, a, {FieldKind::Edit, FieldKind::NumEdit});
        if (typeText(t, f, a.rest()))
            f.leave();
    });
    tool.addVerb(QStringLiteral("value"),
                 QStringLiteral("NAME NUMBER: the program writes the number of an amount field"),
                 [](BatchTool &t, Args &a) {
        Field &f = fieldOfKind(t, a, {FieldKind::NumEdit});
        // A program write: no personMayChange check, so a field a person cannot edit is written
        // too.
        const long double v = cNumber(a.word("NUMBER"));
        a.end();
        f.setValue(v);
    });
    tool.addVerb(QStringLiteral("choose"), QStringLiteral("NAME INDEX: a person chooses item INDEX of a radio group"),
                 [](BatchTool &t, Args &a) {
        Field &f = fieldOfKind(t, a, {FieldKind::RadioGroup});
        const int index = a.integer("INDEX");
        a.end();
        // The range is checked before permission, so a bad index is a script error even on a
        // refused field.
        if (index < 0 || index >= f.itemCount())
            throw ScriptError{QStringLiteral("%1 has no item %2").arg(f.name()).arg(index)};
        if (t.personMayChange(f))
            f.choose(index);
    });
    tool.addVerb(QStringLiteral("index"),
                 QStringLiteral("NAME INDEX: the program sets the chosen item of a radio group"),
                 [](BatchTool &t, Args &a) {
        Field &f = fieldOfKind(t, a, {FieldKind::RadioGroup});
        const int index = a.integer("INDEX");
        a.end();
        // Unlike choose, this verb passes the index to setItemIndex unchecked and without a
        // permission test.
        f.setItemIndex(index);
    });
    tool.addVerb(QStringLiteral("tick"),
                 QStringLiteral("NAME ITEM on|off: a person ticks or unticks an item of a check group"),
                 [](BatchTool &t, Args &a) {
        Field &f = fieldOfKind(t, a, {FieldKind::CheckGroup});
        const int item = a.integer("ITEM");
        const bool on = onOff(a);
        a.end();
        // ITEM is read before on|off. An out-of-range item fails as a script error before the
        // permission test.
        if (item < 0 || item >= f.itemCount())
            throw ScriptError{QStringLiteral("%1 has no item %2").arg(f.name()).arg(item)};
        if (t.personMayChange(f))
            f.setChecked(item, on);
    });
    tool.addVerb(QStringLiteral("check"), QStringLiteral("NAME on|off: a person ticks or unticks a tick box"),
                 [](BatchTool &t, Args &a) {
        Field &f = fieldOfKind(t, a, {FieldKind::CheckBox});
        const bool on = onOff(a);
        a.end();
        if (t.personMayChange(f))
            f.setChecked(on);
    });
    tool.addVerb(QStringLiteral("cell"),
                 QStringLiteral("NAME COL ROW TEXT: a person types TEXT into a cell of a table"),
                 [](BatchTool &t, Args &a) {
        Field &f = fieldOfKind(t, a, {FieldKind::StringGrid});
        int column = 0, row = 0;
        // Only data cells can be written: column and row 0 are rejected here.
        cellArgs(a, f, column, row, 1);
        const QString text = a.rest();
        // Bad coordinates are a script error before the refusal check. The code-page check runs
        // only once the change is allowed.
        if (!t.personMayChange(f))
            return;
        codepage::requireEncodable(text);
        f.setCell(column, row, singleLine(text));
    });
    tool.addVerb(QStringLiteral("date"), QStringLiteral("NAME YYYY-MM-DD: a person picks a date"),
                 [](BatchTool &t, Args &a) {
        Field &f = fieldOfKind(t, a, {FieldKind::DateTimePicker});
        const QString w = a.word("YYYY-MM-DD");
        a.end();
        const QDate d = QDate::fromString(w, Qt::ISODate);
        // The length check allows only the ten characters of YYYY-MM-DD.
        if (!d.isValid() || w.size() != 10)
            throw ScriptError{QStringLiteral("not a date: %1").arg(w)};
        if (t.personMayChange(f))
            f.setDate(d);
    });
    tool.addVerb(QStringLiteral("get"), QStringLiteral("NAME: prints NAME=VALUE"), [](BatchTool &t, Args &a) {
        Field &f = t.fieldArg(a);
        a.end();
        // Prints the field's own name, not the word typed in the script.
        t.println(f.name() + QLatin1Char('=') + valueText(f));
    });
    tool.addVerb(QStringLiteral("getcell"), QStringLiteral("NAME COL ROW: prints NAME[COL,ROW]=TEXT"),
                 [](BatchTool &t, Args &a) {
        Field &f = fieldOfKind(t, a, {FieldKind::StringGrid});
        int column = 0, row = 0;
        // Reading starts at 0, so column 0 and row 0 can be read but not written.
        cellArgs(a, f, column, row, 0);
        a.end();
        t.println(QStringLiteral("%1[%2,%3]=%4").arg(f.name()).arg(column).arg(row).arg(f.cell(column, row)));
    });
    tool.addVerb(QStringLiteral("state"),
                 QStringLiteral("NAME: prints whether the field or element is enabled and visible"),
                 [](BatchTool &t, Args &a) {
        const QString name = a.word("NAME");
        a.end();
        auto flags = [](bool enabled, bool visible) {
            return QStringLiteral(" enabled=%1 visible=%2").arg(int(enabled)).arg(int(visible));
        };
        // Fields are searched before display elements, so a name found as both prints the field.
        if (const Field *f = t.model().find(name)) {
            QString line = f->name() + flags(f->isEnabled(), f->isVisible());
            if (f->kind() == FieldKind::DateTimePicker)
                line += QStringLiteral(" min=%1 max=%2").arg(isoDate(f->minDate()), isoDate(f->maxDate()));
            t.println(line);
        } else if (const DisplayElement *e = t.model().findElement(name)) {
            t.println(e->name() + flags(e->isEnabled(), e->isVisible()));
        } else {
            throw ScriptError{QStringLiteral("unknown name: %1").arg(name)};
        }
    });
    tool.addVerb(QStringLiteral("dump"), QStringLiteral("prints get for every field in component order"),
                 [](BatchTool &t, Args &a) {
        a.end();
        // Uses the order in which the model's fields() lists them.
        for (const auto &f : t.model().fields())
            t.println(f->name() + QLatin1Char('=') + valueText(*f));
    });
    // review: the findings of the checks, as the window's list shows them.
    tool.addVerb(QStringLiteral("review"), QStringLiteral("prints the findings of the checks of the return"),
                 [](BatchTool &t, Args &a) {
        a.end();
        const std::vector<Finding> findings = rules::reviewReturn(t.model());
        for (const Finding &f : findings)
            t.println(QStringLiteral("finding: %1 %2 %3").arg(levelName(f.level), f.name(), f.text));
        // The count line is always printed, "findings: 0" when there are none.
        t.println(QStringLiteral("findings: %1").arg(findings.size()));
    });
}

} // namespace vkt::batch
