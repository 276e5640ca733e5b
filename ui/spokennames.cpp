/*
 * Picks what a screen reader says for a field's control, from two fixed tables keyed by field name
 * and from the field's layout. spokenName tries the own-name table first, then the caption, then
 * the group caption. computedRowHint looks a field up in the computed-row table, and amountHint
 * builds on its empty result for typed rows. dateHint and the amount hint take their separator and
 * date form from the regional settings. cellName builds a grid cell's name from its row, its
 * column caption and its text.
 */
#include "ui/spokennames.h"

#include "model/datetext.h"
#include "model/returnmodel.h"
#include "ui/layout.h"

#include <QStringView>

namespace vkt::ui {

namespace {

// Pairs a field name from the form description with UTF-8 text; both are string literals, so the
// pointers handed out stay valid for the whole run.
struct Spoken {
    const char *field;
    const char *name;
};

// The fields whose caption does not name them alone.
constexpr Spoken kOwnNames[] = {
    {"Edit11", "Az űrlap eleje"},
    // Section II: one caption, "Bevallási időszak:", before both pickers.
    {"DateTimePicker2", "Bevallási időszak kezdete"},
    {"DateTimePicker3", "Bevallási időszak vége"},
    // Section III: two groups without a frame caption.
    {"LMDRadioGroup5", "Egyszerűsített adóalap-meghatározás a 2009. adóévre"},
    {"LMDRadioGroup6", "Egyszerűsített adóalap-meghatározás a 2010. adóévre"},
    // Section VI: the period behind one caption, the due dates under a column caption.
    {"DateTimePicker4", "Előlegfizetési időszak kezdete"},
    {"DateTimePicker5", "Előlegfizetési időszak vége"},
    {"DateTimePicker6", "1. előleg esedékessége"},
    {"DateTimePicker7", "2. előleg (első előlegrészlet) esedékessége"},
    {"DateTimePicker8", "3. előleg (második előlegrészlet) esedékessége"},
    // Sheet "G".
    {"AdvStringGrid2", "Alvállalkozói teljesítmények (9131. sor)"},
    // Sheet "H": the declaration, the amounts by the sentence they complete,
    // the table of the debts.
    {"LMDRadioGroup1", "Nyilatkozat túlfizetésről"},
    {"PBNumEdit74", "Visszatérítendő összeg, a fennmaradó összeg későbbi adóra"},
    {"PBNumEdit75", "Visszatérítendő összeg, köztartozásra átvezetés mellett"},
    {"PBNumEdit76", "Köztartozásra átvezetendő összeg, visszatérítés mellett"},
    {"PBNumEdit77", "Köztartozásra átvezetendő összeg, a fennmaradó összeg későbbi adóra"},
    {"AdvStringGrid1", "Köztartozásra átvezetendő összegek"},
};

// What the computed rows are made of.
constexpr Spoken kComputed[] = {
    {"PBNumEdit1", "9111-9112-9113-9114-9115, vagy a kitöltött \"A\"–\"D\" lap 911. sora"},
    {"PBNumEdit6", "911-(912+913+914), egyszerűsített meghatározásnál az \"E\" lap adóalapja"},
    {"PBNumEdit9", "(915-916-917)+918, egyszerűsített meghatározásnál az \"E\" lap adóalapja"},
    {"PBNumEdit15", "a 922. sor 2 %-a"},
    {"PBNumEdit18", "923-(924+925), százasokra kerekítve"},
    {"PBNumEdit21", "926-(927+928)"},
    {"PBNumEdit73", "a 926. sor és az 1. előleg különbözete"},
    {"PBNumEdit22", "a 926. sor fele"},
    {"PBNumEdit35", "(9111+9112+9113+9114+9115+9116)-9117"},
    {"PBNumEdit43", "(9111+9112+9113+9114+9115+9116)-9117"},
    {"PBNumEdit51", "9111+9112+9113+9114+9115"},
    {"PBNumEdit57", "9111+9112-(9113+9114+9115)"},
    {"PBNumEdit13", "az átalányadó alapjának 20 %-a"},
    {"PBNumEdit24", "az átalányadó alapja és annak 20 %-a együtt"},
    {"PBNumEdit25", "a nettó árbevétel 80 %-a"},
    {"PBNumEdit27", "az egyszerűsített vállalkozói adó alapjának 50 %-a"},
};

// Scans the table in order and ignores case, so "pbnumedit1" finds "PBNumEdit1". A name listed
// twice yields its first entry. The texts are UTF-8, so callers convert them with fromUtf8, never
// as Latin-1.
template <size_t N>
const char *lookUp(const Spoken (&table)[N], QStringView field)
{
    for (const Spoken &s : table)
        if (field.compare(QLatin1String(s.field), Qt::CaseInsensitive) == 0)
            return s.name;
    return nullptr;
}

} // namespace

// A table entry wins even when a layout is given. Without a layout, an unlisted field gets "".
// simplified() folds a caption's line breaks and runs of spaces into single spaces.
QString spokenName(const Field &field, const layout::FieldLayout *look)
{
    if (const char *own = lookUp(kOwnNames, field.name()))
        return QString::fromUtf8(own);
    if (!look)
        return QString();
    if (look->caption.present())
        return look->caption.text().simplified();
    // Reached when the field has no caption of its own. An empty group caption gives "".
    return look->groupCaption.simplified();
}

QString computedRowHint(const Field &field)
{
    // An empty result is how callers tell a typed row from a computed one.
    if (const char *made = lookUp(kComputed, field.name()))
        return QStringLiteral("Számított sor, nem írható: %1.").arg(QString::fromUtf8(made));
    return QString();
}

QString amountHint(const Field &field, const RegionalSettings &regional)
{
    // A computed row gets only what it is made of, not the typing rules, since it cannot be typed
    // into.
    if (QString computed = computedRowHint(field); !computed.isEmpty())
        return computed;
    // The separator comes from the regional settings, so with "," the text reads "(,)".
    return QStringLiteral("Összeg forintban: számjegyek, egy tizedesjel (%1), előjelnek mínusz; "
                          "az ezreseket a mező maga csoportosítja.")
        .arg(regional.decimalSeparator);
}

QString dateHint(const RegionalSettings &regional, const QDate &lowest, const QDate &highest)
{
    QString hint = QStringLiteral("Dátum, alakja %1").arg(spelledDateFormat(regional.shortDateFormat));
    // The range is added only when both bounds are valid; a single valid bound adds nothing.
    if (lowest.isValid() && highest.isValid())
        hint += QStringLiteral(", %1 és %2 között").arg(regional.formatDate(lowest), regional.formatDate(highest));
    return hint + QStringLiteral(". A fel és le nyíl a kijelölt részt lépteti; a naptár: Alt+Le vagy F4.");
}

QString radioKeysHint() { return QStringLiteral("Egy lehetőség választható. Nyilak: lépés, Szóköz: kiválasztás."); }

QString cellName(int row, const QString &columnCaption, const QString &text)
{
    // The single arg() fills %1, and the two-argument arg() fills %2 and %3. For example, row 2,
    // caption " Adószáma ", empty text gives "2. sor, Adószáma: üres".
    return QStringLiteral("%1. sor, %2: %3")
        .arg(row)
        .arg(columnCaption.simplified(), text.isEmpty() ? QStringLiteral("üres") : text);
}

} // namespace vkt::ui
