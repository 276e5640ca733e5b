#include "rules/checks.h"

#include "model/catalogue.h"
#include "model/choices.h"
#include "model/error.h"
#include "model/numeric.h"
#include "model/rows.h"
#include "rules/sheetsinreturn.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace vkt::rules {

// ---------------------------------------------------------------------------
// Identifiers

namespace ids {

namespace {

bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }
int digit(QChar c) { return c.unicode() - '0'; }

QStringView trimmed(QStringView text) { return text.trimmed(); }

// Reads groups of digits of the given sizes; between two groups one of the
// separators may stand. Returns the digits, or an empty text when the text
// is not of that form.
QString groups(QStringView text, std::initializer_list<int> sizes, QStringView separators)
{
    text = trimmed(text);
    QString out;
    qsizetype i = 0;
    bool first = true;
    for (int size : sizes) {
        if (!first && i < text.size() && separators.contains(text[i]))
            ++i;
        first = false;
        for (int k = 0; k < size; ++k, ++i) {
            if (i >= text.size() || !isDigit(text[i]))
                return QString();
            out += text[i];
        }
    }
    return i == text.size() ? out : QString();
}

// Sum of the digits weighted 9 7 3 1, repeated, is a multiple of ten.
bool weighs9731(QStringView digits)
{
    static constexpr int weights[] = {9, 7, 3, 1};
    int sum = 0;
    for (qsizetype i = 0; i < digits.size(); ++i)
        sum += weights[i % 4] * digit(digits[i]);
    return sum % 10 == 0;
}

} // namespace

Fault taxNumber(QStringView text)
{
    const QString d = groups(text, {8, 1, 2}, u"-");
    if (d.isEmpty())
        return Fault::Form;
    // The check digit completes digits 1-7 (weights 9 7 3 1 9 7 3) to a
    // multiple of ten, which is weighs9731() of the first eight.
    if (!weighs9731(QStringView(d).first(8)))
        return Fault::CheckDigit;
    const int vat = digit(d[8]);
    if (vat < 1 || vat > 5)
        return Fault::Code;
    return Fault::None;
}

Fault personId(QStringView text)
{
    const QString d = groups(text, {10}, u"");
    if (d.isEmpty())
        return Fault::Form;
    if (d[0] != QLatin1Char('8'))
        return Fault::None; // a technical number: only its form is known
    int sum = 0;
    for (int i = 1; i <= 9; ++i)
        sum += i * digit(d[i - 1]);
    const int check = sum % 11;
    return check != 10 && check == digit(d[9]) ? Fault::None : Fault::CheckDigit;
}

Fault bankAccount(QStringView text)
{
    QString d = groups(text, {8, 8, 8}, u" -");
    if (d.isEmpty())
        d = groups(text, {8, 8}, u" -");
    if (d.isEmpty())
        return Fault::Form;
    return weighs9731(QStringView(d).first(8)) && weighs9731(QStringView(d).sliced(8))
        ? Fault::None
        : Fault::CheckDigit;
}

Fault statisticalCode(QStringView text)
{
    return groups(text, {8, 4, 3, 2}, u" -").isEmpty() ? Fault::Form : Fault::None;
}

QString digitsOf(QStringView text)
{
    QString out;
    for (QChar c : text)
        if (isDigit(c))
            out += c;
    return out;
}

} // namespace ids

// ---------------------------------------------------------------------------
// The review

namespace {

using ids::Fault;

// The fields of the catalogue by lower-case name: their index in component
// order, the same for every model.
int indexOf(QAnyStringView name)
{
    static const QHash<QString, int> byName = [] {
        QHash<QString, int> h;
        for (const FieldSpec &s : fieldCatalogue())
            h.insert(QString::fromLatin1(s.name).toLower(), s.order - 1);
        return h;
    }();
    const int i = byName.value(name.toString().toLower(), -1);
    Q_ASSERT(i >= 0);
    return i;
}

// One review of one model: the fields by name and each amount read once.
class Review {
public:
    explicit Review(const ReturnModel &model) : m_model(model) {}

    const ReturnModel &model() const { return m_model; }
    // Names are the literals of this file: each is looked up once.
    const Field &operator[](const char *name) const
    {
        thread_local QHash<const char *, int> known;
        auto it = known.constFind(name);
        if (it == known.constEnd())
            it = known.insert(name, indexOf(QLatin1StringView(name)));
        return *m_model.fields()[std::size_t(*it)];
    }

    // The number of an amount field; nothing when its text is no number.
    std::optional<Amount> amount(const Field &f) const
    {
        Cached &c = m_amounts[std::size_t(f.order() - 1)];
        if (!c.read) {
            c.read = true;
            try {
                c.value = numeric::read(f.text(), m_model.regional());
            } catch (const Error &) {
                c.value.reset();
            }
        }
        return c.value;
    }
    const Field &operator[](const RowField &row) const { return (*this)[row.name]; }
    std::optional<Amount> amount(const RowField &row) const { return amount((*this)[row.name]); }
    bool nonZero(const RowField &row) const { return amount(row).value_or(0) != 0; }

    // A table amount, read as the printed return reads it.
    std::optional<Amount> cellAmount(const Field &grid, int column, int row) const
    {
        return numeric::readTableAmount(grid.cell(column, row), m_model.regional());
    }

private:
    struct Cached {
        bool read = false;
        std::optional<Amount> value;
    };
    const ReturnModel &m_model;
    mutable std::array<Cached, 128> m_amounts{};
};

// Where a check looks: a field, or one column of a table in every data row.
struct Where {
    constexpr Where(const char *field, int column = -1) : name(field), column(column) {}
    constexpr Where(const RowField &row) : name(row.name) {}
    const char *name;
    int column = -1;
};

// A field or table cell as a check sees it.
struct Spot {
    const Field &field;
    int column; // -1: the field itself
    int row;

    QString text() const { return column < 0 ? field.text() : field.cell(column, row); }
    bool blank() const { return text().trimmed().isEmpty(); }
};

using Test = bool (*)(const Review &r, const Spot &at);

// One check of the table below: the places it looks at, how serious a
// finding is, when the value is wrong, and what the taxpayer reads.
struct Check {
    std::initializer_list<Where> places;
    Level level;
    Test wrong;
    const char *text;
};

// --- the tests -------------------------------------------------------------

bool blank(const Review &, const Spot &at) { return at.blank(); }

bool noTaxNumberNorId(const Review &r, const Spot &)
{
    return r["Edit5"].text().trimmed().isEmpty() && r["Edit7"].text().trimmed().isEmpty();
}

template <Fault (*read)(QStringView), Fault fault>
bool idFault(const Review &, const Spot &at)
{
    return !at.blank() && read(at.text()) == fault;
}

bool statisticalCodeAgainstTaxNumber(const Review &r, const Spot &at)
{
    const QString taxNumber = r["Edit5"].text();
    if (at.blank() || ids::statisticalCode(at.text()) != Fault::None
        || ids::taxNumber(taxNumber) == Fault::Form)
        return false;
    return ids::digitsOf(at.text()).first(8) != ids::digitsOf(taxNumber).first(8);
}

bool nothingTicked(const Review &, const Spot &at) { return at.field.checkValue() == 0; }

bool closingWithoutReason(const Review &r, const Spot &at)
{
    return r[choices::declarationType::group].isChecked(choices::declarationType::closingReturn)
        && at.field.itemIndex() < 0;
}

bool periodReversed(const Review &r, const Spot &)
{
    return r["DateTimePicker2"].date() > r["DateTimePicker3"].date();
}

// A business year other than the calendar year lifts the limits.
bool outsideTheYear(const Review &r, const Spot &at)
{
    return !r[choices::declarationType::group].isChecked(choices::declarationType::otherBusinessYear)
        && at.field.date().year() != 2009;
}

bool nothingChosen(const Review &, const Spot &at) { return at.field.itemIndex() < 0; }

template <int method>
bool methodPartEmpty(const Review &r, const Spot &at)
{
    return r[choices::method2009::group].itemIndex() == method && r.amount(at.field).value_or(0) == 0;
}

constexpr RowField sheetEInputs[] = {rows::sheetE::flatRateIncome, rows::sheetE::netRevenue,
                                     rows::sheetE::simplifiedTaxBase};
constexpr RowField sheetFRows[] = {rows::sheetF::r101, rows::sheetF::r102, rows::sheetF::r103, rows::sheetF::r104,
                                   rows::sheetF::r105, rows::sheetF::r106, rows::sheetF::r107, rows::sheetF::r108};

template <const auto &rowList>
bool anyNonZero(const Review &r)
{
    return std::any_of(std::begin(rowList), std::end(rowList), [&](const RowField &row) { return r.nonZero(row); });
}

bool apportionedWithoutSheetF(const Review &r, const Spot &)
{
    return choices::apportionment::isApportioned(r[choices::apportionment::group].itemIndex())
        && !anyNonZero<sheetFRows>(r);
}

bool sheetEWithoutMethod(const Review &r, const Spot &at)
{
    return !choices::method2009::isSimplified(at.field.itemIndex()) && anyNonZero<sheetEInputs>(r);
}

bool sheetFWithoutApportionment(const Review &r, const Spot &at)
{
    return at.field.itemIndex() == choices::apportionment::none && anyNonZero<sheetFRows>(r);
}

// The sheets that the print includes; nothing when an amount it reads is no
// number (that amount has a finding of its own, and nothing prints).
std::optional<SheetsInReturn> sheetsOf(const Review &r)
{
    try {
        return sheetsInReturn(r.model());
    } catch (const Error &) {
        return std::nullopt;
    }
}

bool leftOff(const Review &r, Sheet sheet)
{
    const std::optional<SheetsInReturn> in = sheetsOf(r);
    return in && !in->contains(sheet);
}

// A row 911 of sheets "A" to "D" decides whether its sheet is printed: a zero
// 911 leaves the sheet's other amounts off the return.
bool sheetLeftOffTheReturn(const Review &r, const Spot &at)
{
    Sheet sheet = Sheet::D;
    for (const auto &[row, of] : {std::pair{rows::sheetA::r911, Sheet::A}, std::pair{rows::sheetB::r911, Sheet::B},
                                  std::pair{rows::sheetC::r911, Sheet::C}})
        if (at.field.name() == QLatin1String(row.name))
            sheet = of;
    if (!leftOff(r, sheet))
        return false;
    for (const auto &f : r.model().fields())
        if (f.get() != &at.field && f->kind() == FieldKind::NumEdit
            && f->container() == at.field.container() && r.amount(*f).value_or(0) != 0)
            return true;
    return false;
}

// A cell counts as filled when it holds more than blanks or a lone 0.
bool filled(const QString &cell)
{
    const QString t = cell.trimmed();
    return !t.isEmpty() && t != QLatin1String("0");
}

bool laterRowFilled(const Field &grid)
{
    for (int row = 2; row < grid.rowCount(); ++row)
        for (int column = 1; column < grid.columnCount(); ++column)
            if (filled(grid.cell(column, row)))
                return true;
    return false;
}

// The first row's name decides whether sheet "G" is printed.
bool subcontractorsLeftOff(const Review &r, const Spot &at)
{
    return at.row == 1 && laterRowFilled(at.field) && leftOff(r, Sheet::G);
}

// Sheet "H" is printed for its amounts, its option or the first row's
// institution.
bool publicDebtsLeftOff(const Review &r, const Spot &at)
{
    return at.row == 1 && laterRowFilled(at.field) && leftOff(r, Sheet::H);
}

bool rowWithoutName(const Review &, const Spot &at)
{
    if (!at.blank())
        return false;
    for (int column = 1; column < at.field.columnCount(); ++column)
        if (column != at.column && filled(at.field.cell(column, at.row)))
            return true;
    return false;
}

bool above913(const Review &r, const Spot &at)
{
    return r.amount(at.field).value_or(0) > r.amount(rows::r913).value_or(0);
}

bool subcontractorTotalDiffers(const Review &r, const Spot &at)
{
    const Field &grid = r["AdvStringGrid2"];
    Amount total = 0;
    for (int row = 1; row < grid.rowCount(); ++row)
        total += r.cellAmount(grid, 4, row).value_or(0);
    return std::fabs(total - r.amount(at.field).value_or(0)) >= Amount(0.5);
}

bool noNumber(const Review &r, const Spot &at)
{
    return at.column < 0 ? !r.amount(at.field) : !r.cellAmount(at.field, at.column, at.row);
}

bool negative(const Review &r, const Spot &at)
{
    const auto x = at.column < 0 ? r.amount(at.field) : r.cellAmount(at.field, at.column, at.row);
    return x.value_or(0) < 0;
}

// The amounts that a person types (derived rows excluded): sections V and VI,
// sheets "A" to "F" and the option amounts of sheet "H". A list for two rows
// of the table below.
#define VKT_TYPED_AMOUNTS \
    rows::r9111, rows::r9112, rows::r9113, rows::r9114, rows::r9115, rows::r912, rows::r913, rows::r9131, \
    rows::r914, rows::r916, rows::r917, rows::r918, rows::r920, rows::r921, rows::r922, rows::r924, \
    rows::r925, rows::r927, rows::r928, rows::r10, rows::advance1, rows::sheetA::r9111, rows::sheetA::r9112, \
    rows::sheetA::r9113, rows::sheetA::r9114, rows::sheetA::r9115, rows::sheetA::r9116, rows::sheetA::r9117, \
    rows::sheetB::r9111, rows::sheetB::r9112, rows::sheetB::r9113, rows::sheetB::r9114, rows::sheetB::r9115, \
    rows::sheetB::r9116, rows::sheetB::r9117, rows::sheetC::r9111, rows::sheetC::r9112, rows::sheetC::r9113, \
    rows::sheetC::r9114, rows::sheetC::r9115, rows::sheetD::r9111, rows::sheetD::r9112, rows::sheetD::r9113, \
    rows::sheetD::r9114, rows::sheetD::r9115, rows::sheetE::flatRateIncome, rows::sheetE::netRevenue, \
    rows::sheetE::simplifiedTaxBase, rows::sheetF::r101, rows::sheetF::r102, rows::sheetF::r103, \
    rows::sheetF::r104, rows::sheetF::r105, rows::sheetF::r106, rows::sheetF::r107, rows::sheetF::r108, \
    rows::sheetH::refund2, rows::sheetH::refund3, rows::sheetH::transfer3, rows::sheetH::transfer4

// --- the table -------------------------------------------------------------
//
// Read it against the form: where each check looks, how serious a finding is,
// and the sentence the taxpayer reads.
constexpr Level hiba = Level::Error;
constexpr Level figyelmeztetes = Level::Warning;

const Check checks[] = {
    // Section I: "FIGYELEM!!! A ROVAT KITÖLTÉSE KÖTELEZŐ!"
    {{"Edit1"}, hiba, blank,
     "Az adózó neve (cégneve) nincs kitöltve. Írja be az adózó nevét."},
    {{"Edit2"}, hiba, blank,
     "Az adózó címe (lakóhelye, székhelye) nincs kitöltve. Írja be a címet."},
    {{"Edit5"}, hiba, noTaxNumberNorId,
     "Sem az adószám, sem az adóazonosító jel nincs kitöltve. Írja be legalább az egyiket."},

    // Tax numbers: the taxpayer's (section I and sheet "E") and the subcontractors'.
    {{"Edit5", "Edit10", {"AdvStringGrid2", 3}}, hiba, idFault<ids::taxNumber, Fault::Form>,
     "Az adószám formája nem jó. Írja be 8, 1 és 2 számjegyben, például így: 12345678-1-12."},
    {{"Edit5", "Edit10", {"AdvStringGrid2", 3}}, hiba, idFault<ids::taxNumber, Fault::CheckDigit>,
     "Az adószám nyolcadik (ellenőrző) számjegye nem illik az első hét számjegyhez, "
     "valószínűleg elírás. Ellenőrizze az adószámot."},
    {{"Edit5", "Edit10", {"AdvStringGrid2", 3}}, hiba, idFault<ids::taxNumber, Fault::Code>,
     "Az adószám kilencedik számjegye (az áfakód) csak 1 és 5 között lehet. Javítsa az adószámot."},

    // Tax identification numbers (section I and sheet "E").
    {{"Edit7", "Edit13"}, hiba, idFault<ids::personId, Fault::Form>,
     "Az adóazonosító jel (vagy technikai szám) tíz számjegyből áll. Javítsa a számot."},
    {{"Edit7", "Edit13"}, hiba, idFault<ids::personId, Fault::CheckDigit>,
     "Az adóazonosító jel utolsó (ellenőrző) számjegye nem illik az előző kilenchez, "
     "valószínűleg elírás. Ellenőrizze az adóazonosító jelet."},

    // Bank accounts: the taxpayer's and those of the public debts on sheet "H".
    {{"Edit8", {"AdvStringGrid1", 4}}, hiba, idFault<ids::bankAccount, Fault::Form>,
     "A bankszámlaszám kétszer vagy háromszor nyolc számjegyből áll. Írja be így: "
     "12345678-12345678 vagy 12345678-12345678-12345678."},
    {{"Edit8", {"AdvStringGrid1", 4}}, hiba, idFault<ids::bankAccount, Fault::CheckDigit>,
     "A bankszámlaszám ellenőrző számjegye nem egyezik, valószínűleg elírás. "
     "Ellenőrizze a számlaszámot."},

    // Statistical code.
    {{"Edit6"}, hiba, idFault<ids::statisticalCode, Fault::Form>,
     "A statisztikai számjel 8, 4, 3 és 2 számjegyből áll, például így: 12345678-1234-123-12. "
     "Javítsa a számjelet."},
    {{"Edit6"}, figyelmeztetes, statisticalCodeAgainstTaxNumber,
     "A statisztikai számjel első nyolc számjegye eltér az adószám első nyolc számjegyétől. "
     "Ellenőrizze mindkettőt."},

    // Section II: the nature of the return.
    {{choices::declarationType::group}, hiba, nothingTicked,
     "Nincs megjelölve a bevallás jellege. Jelölje meg legalább az egyik pontot."},
    {{choices::closingReason::group}, hiba, closingWithoutReason,
     "Záró bevallásnál meg kell adni a záró bevallás okát. Válassza ki az okot."},
    {{"DateTimePicker2"}, hiba, periodReversed,
     "A bevallási időszak kezdete későbbi, mint a vége. Javítsa a két dátumot."},
    {{"DateTimePicker2", "DateTimePicker3"}, hiba, outsideTheYear,
     "A bevallási időszak 2009-re esik. Írjon be 2009-es dátumot, vagy naptári évtől eltérő "
     "üzleti évnél jelölje meg ezt a bevallás jellegénél."},

    // Sections III and IV: the choices (they may be left empty).
    {{choices::method2009::group}, hiba, nothingChosen,
     "Nincs kiválasztva, hogyan határozza meg a 2009. évi adóalapot. Válasszon egy pontot, "
     "egyszerűsített mód nélkül a „Nem választok egyszerűsített meghatározási módot” pontot."},
    {{choices::method2010::group}, hiba, nothingChosen,
     "Nincs kiválasztva, hogyan határozza meg a 2010. évi adóalapot. Válasszon egy pontot, "
     "egyszerűsített mód nélkül a „Nem választok egyszerűsített meghatározási módot” pontot."},
    {{choices::bookKeeping::group}, figyelmeztetes, nothingChosen,
     "Nincs kiválasztva a könyvvezetés módja. Válassza ki, hogyan vezeti a könyveit."},
    {{choices::apportionment::group}, figyelmeztetes, nothingChosen,
     "Nincs kiválasztva az adóalap megosztás módszere. Válassza ki, vagy jelölje a "
     "„nincs megosztás” pontot."},

    // The sheets a choice makes mandatory ("FIGYELEM!!! ... KITÖLTÉSE KÖTELEZŐ").
    {{rows::sheetE::flatRateIncome}, hiba, methodPartEmpty<choices::method2009::flatRateIncomeTax>,
     "Átalányadózóként az egyszerűsített adóalapot választotta, de az „E” lap I. része üres. "
     "Írja be a személyi jövedelemadó szerinti átalányadó alapját."},
    {{rows::sheetE::netRevenue}, hiba, methodPartEmpty<choices::method2009::netRevenue>,
     "A nettó árbevétel 80%-át választotta adóalapnak, de az „E” lap II. része üres. "
     "Írja be a nettó árbevételt."},
    {{rows::sheetE::simplifiedTaxBase}, hiba, methodPartEmpty<choices::method2009::simplifiedEntrepreneurialTax>,
     "Az egyszerűsített vállalkozói adó szerinti adóalapot választotta, de az „E” lap III. része "
     "üres. Írja be az egyszerűsített vállalkozói adó alapját."},
    {{rows::sheetF::r101}, hiba, apportionedWithoutSheetF,
     "Adóalap-megosztást választott, de az „F” lap üres. Töltse ki a megosztás módszeréhez "
     "tartozó sorokat."},

    // The sheets in use ("Kiegészítő lapok") agree with the sheets that hold data.
    {{choices::method2009::group}, figyelmeztetes, sheetEWithoutMethod,
     "Az „E” lapon van összeg, de nem választott egyszerűsített meghatározási módot, így az "
     "„E” lap is a bevallás része lesz. Válasszon módot, vagy írjon 0-t az „E” lap összegei "
     "helyére."},
    {{choices::apportionment::group}, figyelmeztetes, sheetFWithoutApportionment,
     "Az „F” lapon van összeg, de a megosztás módszere „nincs megosztás”, így az „F” lap is a "
     "bevallás része lesz. Válassza ki a megosztás módszerét, vagy írjon 0-t az „F” lap "
     "összegei helyére."},
    {{rows::sheetA::r911, rows::sheetB::r911, rows::sheetC::r911, rows::sheetD::r911}, figyelmeztetes,
     sheetLeftOffTheReturn,
     "A lapon vannak összegek, de a 911. sora 0, ezért a lap nem kerül a bevallásba, és a "
     "„Kiegészítő lapok” között sem lesz megjelölve. Ellenőrizze a lap sorait."},
    {{{"AdvStringGrid2", 1}}, figyelmeztetes, subcontractorsLeftOff,
     "A táblázat első sora üres, ezért a „G” lap nem kerül a bevallásba. Kezdje a felsorolást "
     "az első sorban."},
    {{{"AdvStringGrid1", 1}}, figyelmeztetes, publicDebtsLeftOff,
     "A táblázat első sora üres, ezért a „H” lap nem kerül a bevallásba. Kezdje a felsorolást "
     "az első sorban."},

    // Rows that the form's own captions bound.
    {{rows::r9131}, hiba, above913,
     "A 9131. sor a 913. sor része, ezért nem lehet nagyobb nála. Javítsa a 913. vagy a 9131. "
     "sort."},
    {{rows::r9131}, figyelmeztetes, subcontractorTotalDiffers,
     "A „G” lapon az alvállalkozóknak kifizetett összegek együtt nem adják ki a 9131. sort. "
     "Sorolja fel az alvállalkozókat a „G” lapon, vagy javítsa a 9131. sort."},
    {{VKT_TYPED_AMOUNTS}, hiba, noNumber,
     "Ebben a mezőben nem szám áll, ezért a bevallás nem nyomtatható. Írjon be számot."},
    {{VKT_TYPED_AMOUNTS}, hiba, negative,
     "Ez az összeg nem lehet negatív. Írja be előjel nélkül, vagy 0-t, ha nincs ilyen tétel."},
    {{{"AdvStringGrid2", 4}, {"AdvStringGrid1", 3}}, hiba, noNumber,
     "Az összeg nem olvasható számként, ezért a lap nem nyomtatható. Írjon be számot "
     "(ha nincs összeg, 0-t)."},
    {{{"AdvStringGrid2", 4}, {"AdvStringGrid1", 3}}, hiba, negative,
     "Az összeg nem lehet negatív. Írja be előjel nélkül."},

    // Every filled row of a table has its name.
    {{{"AdvStringGrid2", 1}}, hiba, rowWithoutName,
     "A sorban vannak adatok, de hiányzik az alvállalkozó neve. Írja be a nevét, vagy törölje "
     "a sor adatait."},
    {{{"AdvStringGrid1", 1}}, hiba, rowWithoutName,
     "A sorban vannak adatok, de hiányzik a köztartozást nyilvántartó intézmény neve. Írja be, "
     "vagy törölje a sor adatait."},
};
#undef VKT_TYPED_AMOUNTS

// A place of a check resolved: the field's index and the column (-1: none).
struct Place {
    int index;
    int column;
};

// The places of each check, resolved once.
const std::vector<std::vector<Place>> &placesOfChecks()
{
    static const std::vector<std::vector<Place>> all = [] {
        std::vector<std::vector<Place>> out;
        for (const Check &check : checks) {
            std::vector<Place> places;
            for (const Where &where : check.places)
                places.push_back({indexOf(QLatin1StringView(where.name)), where.column});
            out.push_back(std::move(places));
        }
        return out;
    }();
    return all;
}

} // namespace

std::vector<Finding> reviewReturn(const ReturnModel &model)
{
    const Review review(model);
    const auto &places = placesOfChecks();
    struct Found {
        int order, row, column, check;
    };
    std::vector<Found> found;
    for (std::size_t c = 0; c < std::size(checks); ++c) {
        const Check &check = checks[c];
        for (const Place &p : places[c]) {
            const Field &f = *model.fields()[std::size_t(p.index)];
            if (p.column < 0) {
                if (check.wrong(review, Spot{f, -1, -1}))
                    found.push_back({f.order(), -1, -1, int(c)});
                continue;
            }
            for (int row = 1; row < f.rowCount(); ++row)
                if (check.wrong(review, Spot{f, p.column, row}))
                    found.push_back({f.order(), row, p.column, int(c)});
        }
    }
    std::stable_sort(found.begin(), found.end(), [](const Found &a, const Found &b) {
        return std::tie(a.order, a.row, a.column) < std::tie(b.order, b.row, b.column);
    });
    std::vector<Finding> out;
    out.reserve(found.size());
    for (const Found &f : found)
        out.push_back({checks[f.check].level, model.fields()[std::size_t(f.order - 1)]->name(),
                       f.column, f.row, QString::fromUtf8(checks[f.check].text)});
    return out;
}

} // namespace vkt::rules
