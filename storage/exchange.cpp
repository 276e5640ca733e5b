/*
 * Turns a return into the VKT10002 JSON exchange text and reads such text back into a return.
 * Export walks exchangeNames, which places each coded field and each row under a top-level object
 * and key, then adds the ticked declaration types, the two tables and the list of computed rows.
 * Import checks the raw number literals, parses the JSON, and lets a Reader check every key and
 * value while queueing setters; these run on a fresh return, and the whole filling's size is then
 * checked. importReturn recomputes that return on a copy, reports computed rows whose given text
 * differs, and only then fills the window's return.
 */
#include "storage/exchange.h"

#include "model/catalogue.h"
#include "model/choices.h"
#include "model/codepage.h"
#include "model/error.h"
#include "model/numeric.h"
#include "model/returnmodel.h"
#include "model/rows.h"
#include "model/safefile.h"
#include "rules/rules.h"
#include "rules/snapshot.h"
#include "storage/filling.h"
#include "storage/strictjson.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <cerrno>
#include <cmath>
#include <functional>
#include <span>
#include <sys/stat.h>
#include <vector>

namespace vkt::storage {

namespace {

// Written as "nyomtatvany" on export; import refuses a file whose value is not exactly this
// string, including one that lacks the key.
const QString kForm = QStringLiteral("VKT10002");
// Written as "formatum"; import compares it as a double, so any JSON number equal to 1 passes.
constexpr int kVersion = 1;
// The largest amount the format carries: fifteen digits, as many as a JSON
// number keeps exactly and more than any row of the form holds.
constexpr double kLargestAmount = 999999999999999.0;

// The two tables: their array, the object key of each data column and the
// column whose cells are amounts.
struct TableColumns {
    // The grid field's control name in the model.
    const char *control;
    // When non-empty, the table's array sits in this top-level object under `key`; when empty,
    // `key` is itself a top-level member.
    const char *object; // "" for the top level
    const char *key;
    // Keys for grid columns 1 onwards; column 0 is neither written nor read.
    std::initializer_list<const char *> columns; // columns 1, 2, ...
    // One-based index into `columns`; this cell is written as a number when it reads as an amount,
    // and a "0" there counts as empty.
    int amountColumn;
};
// The first table is the top-level array "G", which is why the Reader skips "G" in its object
// check; the second sits in "H" under "koztartozasok", which the Reader adds to H's allowed keys.
const TableColumns kTables[] = {
    {"AdvStringGrid2", "", "G", {"nev", "cim", "adoszam", "osszeg"}, 4},
    {"AdvStringGrid1", "H", "koztartozasok", {"intezmeny", "fajta", "osszeg", "szamlaszam"}, 3},
};
// The check group whose ticked items go to "bevallas"/"jelleg"; it is also listed in kChoiceCodes,
// so codesOf gives its codes.
const char *const kDeclarationTypes = choices::declarationType::group;

// Where a field stands in the file: `object` is the member of the top-level
// object that holds the field's `key`. Amount rows go by their code into
// their sheet's object, section VI's into "eloleg", the main sheet's into
// "sorok"; the other fields into their group.
struct ExchangeName {
    // Control name of the field in the model.
    const char *control;
    const char *object;
    const char *key;
    // True for rows the rules compute: export lists them in "szamitott_sorok", and import records
    // each one present so importReturn can compare it with the recomputed value.
    bool derived = false;
};

// A row with a sheet goes into the object named by that sheet; for example, a section VI row
// without a sheet goes to "eloleg", and any other row without a sheet goes to "sorok".
const char *objectOf(const RowField &row)
{
    if (*row.place.sheet)
        return row.place.sheet;
    return qstrcmp(row.place.section, "VI") == 0 ? "eloleg" : "sorok";
}

// Built once on first use, coded fields first and rows after; import queues its setters in this
// order, so it is also the order in which fields are set.
const std::vector<ExchangeName> &exchangeNames()
{
    static const std::vector<ExchangeName> names = [] {
        std::vector<ExchangeName> out;
        for (const CodedField &f : fields::coded)
            out.push_back({f.name, f.group, f.code});
        // Coded fields keep derived false; rows carry their own flag.
        for (const RowField *row : rows::all)
            out.push_back({row->name, objectOf(*row), row->code, row->derived});
        return out;
    }();
    return names;
}

// Links a choice field's control name to its codes; a code's position in the list is the field's
// item index.
struct ChoiceCodes {
    const char *control;
    std::span<const char *const> codes;
};
const ChoiceCodes kChoiceCodes[] = {
    {choices::declarationType::group, choices::declarationType::codes},
    {choices::closingReason::group, choices::closingReason::codes},
    {choices::method2009::group, choices::method2009::codes},
    {choices::method2010::group, choices::method2010::codes},
    {choices::bookKeeping::group, choices::bookKeeping::codes},
    {choices::apportionment::group, choices::apportionment::codes},
    {choices::overpayment::group, choices::overpayment::codes},
};

// Matches the control name case-insensitively. An unlisted control gives an empty list: its
// exported "kod" is then an empty string, and choiceAt refuses every code for it.
QStringList codesOf(QStringView control)
{
    for (const ChoiceCodes &c : kChoiceCodes)
        if (control.compare(QLatin1String(c.control), Qt::CaseInsensitive) == 0) {
            QStringList codes;
            for (const char *code : c.codes)
                codes << QLatin1String(code);
            return codes;
        }
    return {};
}

// The text of a choice as the paper spells it: the window's item, save the
// one that the window writes without its accent.
QString choiceText(const Field &f, int item)
{
    // Both the field name and the item must match; every other item uses the window's text.
    if (f.name().compare(QLatin1String(choices::bookKeeping::group), Qt::CaseInsensitive) == 0
        && item == choices::bookKeeping::doubleEntry)
        return QStringLiteral("Kettős");
    // simplified() trims the text and collapses runs of whitespace, so an item's line breaks or
    // padding do not reach the file.
    return f.items()[item].simplified();
}

// An index of -1 (nothing chosen), or any index out of range, gives null; choiceAt turns null back
// into -1 for radio groups.
QJsonValue choiceValue(const Field &f, int item)
{
    if (item < 0 || item >= f.itemCount())
        return QJsonValue::Null;
    return QJsonObject{{QStringLiteral("kod"), codesOf(f.name()).value(item)},
                       {QStringLiteral("szoveg"), choiceText(f, item)}};
}

// An amount as JSON: whole forints as integers, a fraction as a double.
QJsonValue amountValue(Amount value)
{
    // Example: 1500 gives the integer 1500; 1500.5 and 10^16 both go as doubles, because the first
    // has a fraction and the second is beyond fifteen digits.
    const long double whole = std::trunc(value);
    if (whole == value && std::fabs(value) <= kLargestAmount)
        return QJsonValue(qint64(whole));
    return QJsonValue(double(value));
}

// Reads the field's text with the return's regional settings; a text that does not read stops the
// whole export with the row's caption and the text.
Amount amountOfField(const Field &f)
{
    try {
        return numeric::read(f.text(), f.model().regional());
    } catch (const Error &e) {
        throw Error(
            QStringLiteral("A bevallás nem exportálható: %1 nem szám („%2”).").arg(rowCaption(f.name()), f.text()));
    }
}

// Check groups and grids give an undefined value, and QJsonObject::insert removes a key given an
// undefined value; the declaration types and the tables are written separately.
QJsonValue fieldValue(const Field &f)
{
    switch (f.kind()) {
    case FieldKind::Edit:
        return f.text();
    case FieldKind::NumEdit:
        return amountValue(amountOfField(f));
    case FieldKind::DateTimePicker:
        return f.date().toString(Qt::ISODate);
    case FieldKind::RadioGroup:
        return choiceValue(f, f.itemIndex());
    case FieldKind::CheckBox:
        return f.isChecked();
    case FieldKind::CheckGroup:
    case FieldKind::StringGrid:
        break;
    }
    return {};
}

// Row 0 is skipped, so "sor" is the 1-based row that import uses to place each item. A row is kept
// only if a text cell is non-empty or its amount cell is not "0", which is the start state
// readTable restores. Empty rows in between leave gaps in "sor".
QJsonArray tableRows(const Field &grid, const TableColumns &table)
{
    QJsonArray out;
    const QList<const char *> keys(table.columns.begin(), table.columns.end());
    for (int row = 1; row < grid.rowCount(); ++row) {
        bool filled = false;
        QJsonObject item{{QStringLiteral("sor"), row}};
        // Grid columns beyond the listed keys are not written.
        for (int col = 1; col < grid.columnCount() && col <= keys.size(); ++col) {
            const QString text = grid.cell(col, row);
            const QString key = QLatin1String(keys[col - 1]);
            if (col == table.amountColumn) {
                // An amount that reads goes as a number, any other text as typed.
                const std::optional<Amount> amount = numeric::readTableAmount(text, grid.model().regional());
                item.insert(key, amount ? amountValue(*amount) : QJsonValue(text));
                filled = filled || text != QLatin1String("0");
            } else {
                item.insert(key, text);
                filled = filled || !text.isEmpty();
            }
        }
        if (filled)
            out.append(item);
    }
    return out;
}

// --- import ------------------------------------------------------------

using json::element;
using json::member;

// The place is shown as a message shows a file's text: a key with control
// characters or of any length stays one short line.
[[noreturn]] void refuse(const QString &path, const QString &why)
{
    // Every import refusal goes through here and throws, so the Reader stops at the first problem
    // it finds.
    throw Error(QStringLiteral("A fájl nem importálható, %1: %2").arg(files::shownText(path, 120), why));
}

// Names a JSON type for the "X is needed here, not Y" messages.
QString typeName(const QJsonValue &v)
{
    switch (v.type()) {
    case QJsonValue::Null:
        return QStringLiteral("null");
    case QJsonValue::Bool:
        return QStringLiteral("logikai érték");
    case QJsonValue::Double:
        return QStringLiteral("szám");
    case QJsonValue::String:
        return QStringLiteral("szöveg");
    case QJsonValue::Array:
        return QStringLiteral("tömb");
    case QJsonValue::Object:
        return QStringLiteral("objektum");
    case QJsonValue::Undefined:
        break;
    }
    return QStringLiteral("semmi");
}

[[noreturn]] void wrongType(const QString &path, const QString &expected, const QJsonValue &v)
{
    refuse(path, QStringLiteral("%1 kell ide, nem %2.").arg(expected, typeName(v)));
}

QJsonObject objectAt(const QString &path, const QJsonValue &v)
{
    if (!v.isObject())
        wrongType(path, QStringLiteral("objektum"), v);
    return v.toObject();
}

// The longest text a one-line field of the window holds.
constexpr qsizetype kLongestText = 32767;

// A text as a one-line field holds it: Windows-1250 characters, no line
// break, no other control character but a tab, at most kLongestText.
QString textAt(const QString &path, const QJsonValue &v)
{
    // The checks run in order: type, length, code page, line breaks, other control characters. For
    // example, a tab passes, while U+0007 is refused and reported as "U+0007".
    if (!v.isString())
        wrongType(path, QStringLiteral("szöveg"), v);
    QString text = v.toString();
    if (text.size() > kLongestText)
        refuse(path,
               QStringLiteral("a szöveg legfeljebb %1 karakter lehet (ennyit tart egy mező), ez %2 karakteres.")
                   .arg(kLongestText)
                   .arg(text.size()));
    if (const std::optional<char32_t> c = codepage::firstUnencodable(text))
        refuse(path, codepage::refusalMessage(*c));
    if (text.contains(u'\n') || text.contains(u'\r'))
        refuse(path, QStringLiteral("a mező egysoros, sortörés nem lehet benne."));
    for (const QChar c : text)
        if ((c.unicode() < 0x20 && c != u'\t') || c.unicode() == 0x7F)
            refuse(path,
                   QStringLiteral("vezérlőkarakter (U+%1) nem lehet a szövegben.")
                       .arg(QString::number(c.unicode(), 16).toUpper().rightJustified(4, u'0')));
    return text;
}

// An amount: a number of at most fifteen whole digits (the literal was
// checked before any conversion, parseExchange).
Amount amountAt(const QString &path, const QJsonValue &v)
{
    // The fifteen-digit bound is checked again on the converted value. A whole number becomes an
    // integral Amount; for example, 12.0 gives qint64 12 and 12.5 stays fractional.
    if (!v.isDouble())
        wrongType(path, QStringLiteral("szám"), v);
    const double x = v.toDouble();
    if (!std::isfinite(x) || std::fabs(x) > kLargestAmount)
        refuse(path, QStringLiteral("az összeg legfeljebb 15 jegyű lehet."));
    return x == std::trunc(x) ? Amount(qint64(x)) : Amount(x);
}

// ISO parsing together with the exact length of ten keeps only the four-digit-year,
// two-digit-month, two-digit-day form.
QDate dateAt(const QString &path, const QJsonValue &v)
{
    if (!v.isString())
        wrongType(path, QStringLiteral("dátum (ÉÉÉÉ-HH-NN szöveg)"), v);
    const QDate date = QDate::fromString(v.toString(), Qt::ISODate);
    if (!date.isValid() || v.toString().size() != 10)
        refuse(path, QStringLiteral("nem ÉÉÉÉ-HH-NN alakú dátum: „%1”.").arg(files::shownText(v.toString())));
    return date;
}

// With nullAllowed, null means no choice (-1); the declaration-type array passes false, so null is
// refused there. Only "kod" and "szoveg" may appear, and "kod" is required. "szoveg" is checked as
// a one-line text but never compared with the code, so the code alone picks the item.
int choiceAt(const QString &path, const QJsonValue &v, const Field &f, bool nullAllowed)
{
    if (v.isNull() && nullAllowed)
        return -1;
    const QJsonObject o = objectAt(path, v);
    for (auto it = o.begin(); it != o.end(); ++it)
        if (it.key() != QLatin1String("kod") && it.key() != QLatin1String("szoveg"))
            refuse(member(path, it.key()), QStringLiteral("ismeretlen kulcs."));
    if (o.contains(QLatin1String("szoveg")))
        textAt(member(path, QStringLiteral("szoveg")), o.value(QLatin1String("szoveg")));
    const QString codePath = member(path, QStringLiteral("kod"));
    if (!o.contains(QLatin1String("kod")))
        refuse(codePath, QStringLiteral("hiányzik a választás kódja."));
    const QJsonValue code = o.value(QLatin1String("kod"));
    if (!code.isString())
        wrongType(codePath, QStringLiteral("szöveg"), code);
    const QStringList codes = codesOf(f.name());
    const int item = int(codes.indexOf(code.toString()));
    if (item < 0)
        refuse(codePath,
               QStringLiteral("ismeretlen kód: „%1”; lehetséges: %2.")
                   .arg(files::shownText(code.toString()), codes.join(QStringLiteral(", "))));
    return item;
}

// What the file says, checked and ready to be set.
struct Setting {
    // Path of the value in the file, in refusal messages.
    QString path;
    // Writes the checked value into its field of the scratch return.
    std::function<void()> set;
    // Date setters run in the second phase of the snapshot.
    bool date = false;
};

// Checks a parsed document against the exchange names and queues one Setting per value it finds.
// Nothing is written to the scratch return until its snapshot is restored.
class Reader {
public:
    // The setters hold references to fields of `scratch`, and the snapshot's functions capture
    // this Reader, so both must outlive restoreSnapshot.
    explicit Reader(ReturnModel &scratch) : m_model(scratch) {}

    void read(const QJsonObject &root)
    {
        // "$" is the root of every path in messages; member and element extend it.
        const QString $ = QStringLiteral("$");
        // Which keys each object may hold.
        QHash<QString, QSet<QString>> allowed;
        // An object's allowed keys are the exchange keys placed in it, plus the declaration types
        // in "bevallas" and the second table in "H".
        for (const ExchangeName &n : exchangeNames())
            allowed[QLatin1String(n.object)].insert(QLatin1String(n.key));
        allowed[QStringLiteral("bevallas")].insert(QStringLiteral("jelleg"));
        allowed[QStringLiteral("H")].insert(QStringLiteral("koztartozasok"));
        // Top-level members that are not objects of fields: they are checked separately, or, for
        // "G", read as a table.
        const QSet<QString> topLevel{QStringLiteral("nyomtatvany"), QStringLiteral("formatum"),
                                     QStringLiteral("szamitott_sorok"), QStringLiteral("G")};

        if (root.value(QLatin1String("nyomtatvany")) != QJsonValue(kForm))
            refuse(member($, QStringLiteral("nyomtatvany")), QStringLiteral("a fájl nem VKT10002 bevallás."));
        const QJsonValue version = root.value(QLatin1String("formatum"));
        if (!version.isDouble() || version.toDouble() != kVersion)
            refuse(
                member($, QStringLiteral("formatum")),
                QStringLiteral("ismeretlen formátumváltozat (ez a program az %1. változatot olvassa).").arg(kVersion));
        // This list is optional and only type-checked; which given rows are computed comes from
        // the derived flags, not from this list.
        const QJsonValue marks = root.value(QLatin1String("szamitott_sorok"));
        if (!marks.isUndefined()) {
            if (!marks.isArray())
                wrongType(member($, QStringLiteral("szamitott_sorok")), QStringLiteral("tömb"), marks);
            const QJsonArray list = marks.toArray();
            for (qsizetype i = 0; i < list.size(); ++i)
                if (!list[i].isString())
                    wrongType(element(member($, QStringLiteral("szamitott_sorok")), i), QStringLiteral("szöveg"),
                              list[i]);
        }
        // Every other top-level member must be a known object holding only known keys, so a
        // misspelt key is refused rather than ignored.
        for (auto it = root.begin(); it != root.end(); ++it) {
            const QString path = member($, it.key());
            if (topLevel.contains(it.key()))
                continue;
            if (!allowed.contains(it.key()))
                refuse(path, QStringLiteral("ismeretlen kulcs."));
            const QJsonObject object = objectAt(path, it.value());
            for (auto m = object.begin(); m != object.end(); ++m)
                if (!allowed[it.key()].contains(m.key()))
                    refuse(member(path, m.key()), QStringLiteral("ismeretlen kulcs."));
        }

        // A key the file omits queues nothing, so that field keeps the fresh return's value.
        for (const ExchangeName &n : exchangeNames()) {
            const QString object = QLatin1String(n.object), key = QLatin1String(n.key);
            // Each present object has already been checked; a missing one reads as an empty
            // object, giving an undefined value.
            const QJsonValue v = root.value(object).toObject().value(key);
            if (v.isUndefined())
                continue;
            readField(member(member($, object), key), m_model.field(QLatin1String(n.control)), v);
            if (n.derived)
                m_computedGiven << QLatin1String(n.control);
        }
        const QJsonObject declaration = root.value(QLatin1String("bevallas")).toObject();
        if (declaration.contains(QLatin1String("jelleg")))
            readDeclarationTypes(member(member($, QStringLiteral("bevallas")), QStringLiteral("jelleg")),
                                 declaration.value(QLatin1String("jelleg")));
        // The holder is looked up at the place the table is written by export: inside its object,
        // or at the top level.
        for (const TableColumns &table : kTables) {
            const QJsonValue holder = *table.object
                ? root.value(QLatin1String(table.object)).toObject().value(QLatin1String(table.key))
                : root.value(QLatin1String(table.key));
            const QString path = *table.object
                ? member(member($, QLatin1String(table.object)), QLatin1String(table.key))
                : member($, QLatin1String(table.key));
            if (!holder.isUndefined())
                readTable(path, holder, table);
        }
    }

    // What was read, as a snapshot: the values, the states that the choices
    // give, then the dates onto those states' limits (a date outside them is
    // refused: the window could not hold it).
    rules::Snapshot snapshot() const
    {
        // The first function applies every non-date setting in queue order; the second applies the
        // date settings, whose range checks can throw from inside restoreSnapshot.
        return {[this](ReturnModel &) {
            for (const Setting &s : m_settings)
                if (!s.date)
                    s.set();
                },
                [this](ReturnModel &) {
            for (const Setting &s : m_settings)
                if (s.date)
                    s.set();
        }};
    }

    // The computed rows that the file gives, by control name.
    const QStringList &computedGiven() const { return m_computedGiven; }

private:
    // Each value is checked now and applied later. Setters capture the field by reference and the
    // checked value by copy.
    void readField(const QString &path, Field &f, const QJsonValue &v)
    {
        switch (f.kind()) {
        case FieldKind::Edit: {
            const QString text = textAt(path, v);
            m_settings.push_back({path, [&f, text] { f.setText(text); }});
            break;
        }
        case FieldKind::NumEdit: {
            // The amount is stored as the display text of the return's regional settings, since
            // the field holds text.
            const QString text = numeric::displayForm(amountAt(path, v), m_model.regional());
            m_settings.push_back({path, [&f, text] { f.setText(text); }});
            break;
        }
        case FieldKind::RadioGroup: {
            const int item = choiceAt(path, v, f, true);
            m_settings.push_back({path, [&f, item] { f.setItemIndex(item); }});
            break;
        }
        case FieldKind::CheckBox: {
            if (!v.isBool())
                wrongType(path, QStringLiteral("logikai érték (true vagy false)"), v);
            const bool ticked = v.toBool();
            m_settings.push_back({path, [&f, ticked] { f.setChecked(ticked); }});
            break;
        }
        case FieldKind::DateTimePicker: {
            const QDate date = dateAt(path, v);
            m_settings.push_back({path,
                                  [&f, date, path] {
                // The limits are read when the setter runs, not when the file is read, because the
                // first phase can change them; a date outside them is refused.
                if ((f.minDate().isValid() && date < f.minDate()) || (f.maxDate().isValid() && date > f.maxDate()))
                    refuse(path,
                           QStringLiteral("a dátum a választott bevallásnál %1 és %2 közé eshet.")
                               .arg(f.minDate().toString(Qt::ISODate), f.maxDate().toString(Qt::ISODate)));
                f.setDate(date);
                                  },
                                  true});
            break;
        }
        case FieldKind::CheckGroup:
        case FieldKind::StringGrid:
            break;
        }
    }

    // Every item the array does not list is unticked. A repeated code ticks the same item again.
    // An empty array unticks all of them.
    void readDeclarationTypes(const QString &path, const QJsonValue &v)
    {
        if (!v.isArray())
            wrongType(path, QStringLiteral("tömb"), v);
        Field &f = m_model.field(QLatin1String(kDeclarationTypes));
        std::vector<bool> ticked(std::size_t(f.itemCount()), false);
        const QJsonArray items = v.toArray();
        for (qsizetype i = 0; i < items.size(); ++i)
            ticked[std::size_t(choiceAt(element(path, i), items[i], f, false))] = true;
        m_settings.push_back({path, [&f, ticked] {
                                  for (int i = 0; i < f.itemCount(); ++i)
                                      f.setChecked(i, ticked[std::size_t(i)]);
                              }});
    }

    // The row count excludes the header row. Each row starts as an empty line with "0" in the
    // amount column; the file's cells overwrite it only where an item gives that key. A file with
    // more items than rows is refused before any row is placed.
    void readTable(const QString &path, const QJsonValue &v, const TableColumns &table)
    {
        if (!v.isArray())
            wrongType(path, QStringLiteral("tömb"), v);
        Field &grid = m_model.field(QLatin1String(table.control));
        const QList<const char *> keys(table.columns.begin(), table.columns.end());
        const int rows = grid.rowCount() - 1;
        // The cells of every row: the start state's unless the file names the row.
        std::vector<QStringList> cells;
        for (int row = 1; row <= rows; ++row) {
            QStringList line;
            for (int col = 1; col <= int(keys.size()); ++col)
                line << (col == table.amountColumn ? QStringLiteral("0") : QString());
            cells.push_back(line);
        }
        QSet<int> seen;
        const QJsonArray items = v.toArray();
        if (items.size() > rows)
            refuse(path, QStringLiteral("a táblázatnak %1 sora van, a fájlban %2 áll.").arg(rows).arg(items.size()));
        for (qsizetype i = 0; i < items.size(); ++i) {
            const QString itemPath = element(path, i);
            const QJsonObject item = objectAt(itemPath, items[i]);
            for (auto it = item.begin(); it != item.end(); ++it)
                if (it.key() != QLatin1String("sor") && !keys.contains(it.key().toLatin1()))
                    refuse(member(itemPath, it.key()), QStringLiteral("ismeretlen kulcs."));
            // "sor" places the row; without it the row after the previous one.
            int row = seen.isEmpty() ? 1 : *std::max_element(seen.begin(), seen.end()) + 1;
            if (item.contains(QLatin1String("sor"))) {
                const QJsonValue r = item.value(QLatin1String("sor"));
                const QString rowPath = member(itemPath, QStringLiteral("sor"));
                // A fractional or non-numeric "sor" is reported as a wrong type, before the range
                // is checked.
                if (!r.isDouble() || r.toDouble() != std::trunc(r.toDouble()))
                    wrongType(rowPath, QStringLiteral("egész szám"), r);
                // The range is checked before the number becomes an int.
                if (!(r.toDouble() >= 1 && r.toDouble() <= rows))
                    refuse(rowPath, QStringLiteral("a sor száma 1 és %1 közé esik.").arg(rows));
                row = int(r.toDouble());
            }
            // Reached only by implicit placement, when the previous row was the last one.
            if (row > rows)
                refuse(itemPath, QStringLiteral("a táblázatnak %1 sora van.").arg(rows));
            if (seen.contains(row))
                refuse(itemPath, QStringLiteral("a(z) %1. sor kétszer szerepel.").arg(row));
            seen.insert(row);
            for (int col = 1; col <= int(keys.size()); ++col) {
                const QString key = QLatin1String(keys[col - 1]);
                if (!item.contains(key))
                    continue;
                const QJsonValue cell = item.value(key);
                const QString cellPath = member(itemPath, key);
                // A numeric amount becomes its display form. A string amount passes as text, so it
                // reads back the way export writes an amount that did not read.
                if (col == table.amountColumn && cell.isDouble())
                    cells[std::size_t(row - 1)][col - 1] =
                        numeric::displayForm(amountAt(cellPath, cell), m_model.regional());
                else
                    cells[std::size_t(row - 1)][col - 1] = textAt(cellPath, cell);
            }
        }
        // The setter rewrites every cell of every row, so rows the file does not name return to
        // the start state.
        m_settings.push_back({path, [&grid, cells] {
                                  for (std::size_t row = 0; row < cells.size(); ++row)
                                      for (qsizetype col = 0; col < cells[row].size(); ++col)
                                          grid.setCell(int(col + 1), int(row + 1), cells[row][col]);
                              }});
    }

    // The scratch return that the queued setters write into.
    ReturnModel &m_model;
    std::vector<Setting> m_settings;
    // Filled by read for each derived field present in the file.
    QStringList m_computedGiven;
};

// A computed row as the form prints it, for a finding: "V. 915. sor",
// "VI. 2. sor", "\"A\" lap 911. sor", "\"E\" lap, „Nettó árbevétel 80%-a”".
QString formCaption(const QString &name)
{
    // A row with a sheet, or without a section, uses rowCaption alone; otherwise the section is
    // put in front, as in "V. 915. sor".
    const FormPlace place = placeOf(name);
    if (*place.sheet || !*place.section)
        return rowCaption(name);
    return QStringLiteral("%1. %2").arg(QLatin1String(place.section), rowCaption(name));
}

} // namespace

// Objects are gathered in a hash and then inserted into the root; QJsonObject keeps its keys
// sorted, so the hash's order does not reach the output.
QByteArray exportReturn(const ReturnModel &model)
{
    QJsonObject root{{QStringLiteral("nyomtatvany"), kForm}, {QStringLiteral("formatum"), kVersion}};
    QHash<QString, QJsonObject> objects;
    QJsonArray computed;
    for (const ExchangeName &n : exchangeNames()) {
        const Field &f = model.field(QLatin1String(n.control));
        objects[QLatin1String(n.object)].insert(QLatin1String(n.key), fieldValue(f));
        if (n.derived)
            computed.append(QStringLiteral("%1/%2").arg(QLatin1String(n.object), QLatin1String(n.key)));
    }
    const Field &types = model.field(QLatin1String(kDeclarationTypes));
    QJsonArray ticked;
    for (int i = 0; i < types.itemCount(); ++i)
        if (types.isChecked(i))
            ticked.append(choiceValue(types, i));
    // Written even when nothing is ticked, as an empty array.
    objects[QStringLiteral("bevallas")].insert(QStringLiteral("jelleg"), ticked);
    for (const TableColumns &table : kTables) {
        const QJsonArray rowsOfTable = tableRows(model.field(QLatin1String(table.control)), table);
        if (*table.object)
            objects[QLatin1String(table.object)].insert(QLatin1String(table.key), rowsOfTable);
        else
            root.insert(QLatin1String(table.key), rowsOfTable);
    }
    for (auto it = objects.begin(); it != objects.end(); ++it)
        root.insert(it.key(), it.value());
    // Entries are "object/key" strings; import only checks that each one is a string.
    root.insert(QStringLiteral("szamitott_sorok"), computed);
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

// The literal check runs on the raw bytes, before Qt converts any number, and json::Refusal
// becomes the same import error as the Reader's. The Reader then fills a fresh return with the
// given regional settings. Its snapshot is restored; the date range refusals are thrown here.
// Last, the size the saved filling would have is checked.
ParsedReturn parseExchange(const QByteArray &json, const RegionalSettings &regional)
{
    try {
        // No number of the format has more than fifteen whole digits: a
        // longer one is refused by its text, before it is converted.
        const json::NumberLiterals literals = json::requireStrict(json);
        for (auto it = literals.begin(); it != literals.end(); ++it)
            if (json::wholePartLongerThan(it.value(), 15))
                refuse(it.key(), QStringLiteral("a szám legfeljebb 15 jegyű lehet."));
    } catch (const json::Refusal &r) {
        refuse(r.path, r.reason);
    }
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError)
        throw Error(QStringLiteral("A fájl nem importálható: nem JSON (%1, a(z) %2. bájtnál).")
                        .arg(error.errorString())
                        .arg(error.offset + 1));
    if (!document.isObject())
        refuse(QStringLiteral("$"), QStringLiteral("objektum kell ide."));
    // The window's return is not touched while parsing; any refusal leaves it as it was.
    ParsedReturn parsed{rules::createReturn(regional), {}};
    Reader reader(*parsed.values);
    reader.read(document.object());
    rules::restoreSnapshot(*parsed.values, reader.snapshot());
    // Texts that each fit a field but together not a filling.
    const qint64 size = fillingFileSize(writeValueLines(*parsed.values).size());
    if (size > largestFillingFile)
        refuse(QStringLiteral("$"),
               QStringLiteral("a szövegek együtt túl hosszúak: a kitöltés %1 bájt lenne, a mentés "
                              "legfeljebb %2 bájtot ír.")
                   .arg(size)
                   .arg(largestFillingFile));
    parsed.computedGiven = reader.computedGiven();
    return parsed;
}

// Rules run on a copy of the parsed return, and each computed row the file gave is compared as
// text with the recomputed one. The window's return then takes the recomputed values, so differing
// given values show only as findings. Anything that throws before the restore leaves `model`
// unchanged.
ImportResult importReturn(ReturnModel &model, const ParsedReturn &parsed)
{
    // Computed on a return of its own; the window's return takes the result
    // only when all of it went through.
    const std::unique_ptr<ReturnModel> computed = rules::copyReturn(*parsed.values);
    rules::recomputeFromTyped(*computed);
    ImportResult result;
    for (const QString &name : parsed.computedGiven) {
        const QString &given = parsed.values->field(name).text();
        const QString &rulesSay = computed->field(name).text();
        if (given != rulesSay)
            result.findings << QStringLiteral("%1: a fájlban %2, számítva %3").arg(formCaption(name), given, rulesSay);
    }
    rules::restoreSnapshot(model, rules::snapshotOf(*computed));
    return result;
}

// Parses with the window's own regional settings, so amounts are displayed as that return displays
// them.
ImportResult importReturn(ReturnModel &model, const QByteArray &json)
{
    return importReturn(model, parseExchange(json, model.regional()));
}

void exportToFile(const ReturnModel &model, const QString &filePath)
{
    const QByteArray json = exportReturn(model);
    // writeAtomically puts the whole text in place in one step, so a failed write does not leave a
    // half-written file.
    files::writeAtomically(filePath, json);
}

ImportResult importFromFile(ReturnModel &model, const QString &filePath)
{
    // 1 << 20 is 1048576 bytes.
    constexpr qint64 largest = 1 << 20; // a return is a few kilobytes
    struct stat st {};
    // lstat only gives a clear "not found" message for a missing path; any other failure is left
    // for readAtMost to report.
    if (::lstat(QFile::encodeName(filePath).constData(), &st) != 0 && errno == ENOENT)
        throw Error(QStringLiteral("A fájl nem található: %1").arg(QDir::toNativeSeparators(filePath)));
    // Anything but a regular file is refused before a byte is read, and no
    // more than the limit is read whatever size the file reports.
    const QByteArray json = files::readAtMost(filePath, largest);
    // A result longer than the limit is refused instead of being parsed.
    if (json.size() > largest)
        throw Error(QStringLiteral("A fájl nem importálható: túl nagy ahhoz, hogy bevallás legyen."));
    return importReturn(model, json);
}

} // namespace vkt::storage
