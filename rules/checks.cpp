#include "rules/checks.h"

#include "model/catalogue.h"
#include "model/choices.h"
#include "model/error.h"
#include "model/numeric.h"
#include "model/rows.h"
#include "rules/sheetsinreturn.h"

#include <QDate>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

namespace vkt::rules {

// ---------------------------------------------------------------------------
// Identifiers

namespace ids {

namespace {

bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }
int digit(QChar c) { return c.unicode() - '0'; }

// Between groups of digits: a blank, a hyphen, an en dash or an em dash.
constexpr char16_t separators[] = u" -\u2013\u2014";
bool isSeparator(QChar c) { return QStringView(separators).contains(c); }

// Reads groups of digits of the given sizes; between two groups one
// separator may stand. Returns the digits, or an empty text when the text
// is not of that form.
QString groups(QStringView text, std::initializer_list<int> sizes)
{
    text = text.trimmed();
    QString out;
    qsizetype i = 0;
    bool first = true;
    for (int size : sizes) {
        if (!first && i < text.size() && isSeparator(text[i]))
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

bool allZero(QStringView digits)
{
    return std::all_of(digits.begin(), digits.end(), [](QChar c) { return c == QLatin1Char('0'); });
}

int number(QStringView digits) { return digits.toInt(); }

// The base number shared by the adószám and the statisztikai számjel.
Fault baseNumber(QStringView eight)
{
    if (allZero(eight))
        return Fault::Zero;
    // The check digit completes digits 1-7 (weights 9 7 3 1 9 7 3) to a
    // multiple of ten, which is weighs9731() of the first eight.
    return weighs9731(eight) ? Fault::None : Fault::CheckDigit;
}

// The codes of the tax directorates in the adószám's last two digits, as the
// tax authority publishes them: 02-20 the county directorates, 22-44 those
// of Budapest, 51 the directorate of the large taxpayers.
bool taxAreaInUse(int code) { return (code >= 2 && code <= 20) || (code >= 22 && code <= 44) || code == 51; }

// The county of the seat in the statisztikai számjel: 01 Budapest, 02-20
// the nineteen counties in alphabetical order.
bool countyInUse(int code) { return code >= 1 && code <= 20; }

} // namespace

Fault taxNumber(QStringView text)
{
    const QString d = groups(text, {8, 1, 2});
    if (d.isEmpty())
        return Fault::Form;
    if (const Fault f = baseNumber(QStringView(d).first(8)); f != Fault::None)
        return f;
    const int vat = digit(d[8]);
    if (vat < 1 || vat > 5)
        return Fault::Code;
    return taxAreaInUse(number(QStringView(d).sliced(9))) ? Fault::None : Fault::Area;
}

Fault personId(QStringView text)
{
    QString d;
    for (QChar c : text.trimmed())
        if (!isSeparator(c))
            d += c;
    if (d.size() != 10 || !std::all_of(d.begin(), d.end(), isDigit))
        return Fault::Form;
    if (allZero(d))
        return Fault::Zero;
    if (d[0] != QLatin1Char('8'))
        return Fault::None; // a technical number: only its form is known
    if (QDate(1867, 1, 1).addDays(number(QStringView(d).sliced(1, 5))) > QDate(2009, 12, 31))
        return Fault::BirthDate;
    int sum = 0;
    for (int i = 1; i <= 9; ++i)
        sum += i * digit(d[i - 1]);
    const int check = sum % 11;
    return check != 10 && check == digit(d[9]) ? Fault::None : Fault::CheckDigit;
}

Fault bankAccount(QStringView text)
{
    QString d = groups(text, {8, 8, 8});
    if (d.isEmpty())
        d = groups(text, {8, 8});
    if (d.isEmpty())
        return Fault::Form;
    const QStringView bank = QStringView(d).first(8), account = QStringView(d).sliced(8);
    if (allZero(bank) || allZero(account))
        return Fault::Zero;
    return weighs9731(bank) && weighs9731(account) ? Fault::None : Fault::CheckDigit;
}

Fault statisticalCode(QStringView text)
{
    const QString d = groups(text, {8, 4, 3, 2});
    if (d.isEmpty())
        return Fault::Form;
    if (const Fault f = baseNumber(QStringView(d).first(8)); f != Fault::None)
        return f;
    if (!countyInUse(number(QStringView(d).sliced(15))))
        return Fault::Area;
    if (allZero(QStringView(d).sliced(8, 4)))
        return Fault::Activity;
    if (allZero(QStringView(d).sliced(12, 3)))
        return Fault::LegalForm;
    return Fault::None;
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

    using Reader = ids::Fault (*)(QStringView);
    // What an identifier reader finds in a field or cell, read once: several
    // checks ask about each.
    ids::Fault fault(Reader read, const Field &f, int row, QStringView text) const
    {
        const auto key = std::make_tuple(read, f.order(), row);
        const auto known =
            std::find_if(m_faults.begin(), m_faults.end(), [&](const auto &entry) { return entry.first == key; });
        if (known != m_faults.end())
            return known->second;
        const ids::Fault found = read(text);
        m_faults.emplace_back(key, found);
        return found;
    }

    // The sheets that the print includes, found once; nothing when an amount
    // it reads is no number (that amount has a finding of its own, and
    // nothing prints).
    const std::optional<SheetsInReturn> &sheets() const
    {
        if (!m_sheetsFound) {
            m_sheetsFound = true;
            try {
                m_sheets = sheetsInReturn(m_model);
            } catch (const Error &) {
                m_sheets.reset();
            }
        }
        return m_sheets;
    }

private:
    struct Cached {
        bool read = false;
        std::optional<Amount> value;
    };
    const ReturnModel &m_model;
    mutable std::array<Cached, 128> m_amounts{};
    mutable std::vector<std::pair<std::tuple<Reader, int, int>, ids::Fault>> m_faults;
    mutable bool m_sheetsFound = false;
    mutable std::optional<SheetsInReturn> m_sheets;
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
bool idFault(const Review &r, const Spot &at)
{
    return !at.blank() && r.fault(read, at.field, at.row, at.text()) == fault;
}

bool statisticalCodeAgainstTaxNumber(const Review &r, const Spot &at)
{
    const QString taxNumber = r["Edit5"].text();
    if (at.blank() || ids::statisticalCode(at.text()) == Fault::Form || ids::taxNumber(taxNumber) == Fault::Form)
        return false;
    return ids::digitsOf(at.text()).first(8) != ids::digitsOf(taxNumber).first(8);
}

bool nothingTicked(const Review &, const Spot &at) { return at.field.checkValue() == 0; }

bool closingWithoutReason(const Review &r, const Spot &at)
{
    return r[choices::declarationType::group].isChecked(choices::declarationType::closingReturn)
        && at.field.itemIndex() < 0;
}

bool periodReversed(const Review &r, const Spot &) { return r["DateTimePicker2"].date() > r["DateTimePicker3"].date(); }

// A business year other than the calendar year lifts the limits.
bool outsideTheYear(const Review &r, const Spot &at)
{
    return !r[choices::declarationType::group].isChecked(choices::declarationType::otherBusinessYear)
        && at.field.date().year() != 2009;
}

bool nothingChosen(const Review &, const Spot &at) { return at.field.itemIndex() < 0; }

// Under the flat-rate method a base of 0 is lawful (a year without
// income), so only the other two methods call a zero part empty.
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

bool leftOff(const Review &r, Sheet sheet)
{
    const std::optional<SheetsInReturn> &in = r.sheets();
    return in && !in->contains(sheet);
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

// An overpayment (row 929 negative) puts sheet "H" in the return: its
// statement says what becomes of the overpayment.
bool overpaymentWithoutOption(const Review &r, const Spot &at)
{
    return r.amount(rows::r929).value_or(0) < 0 && at.field.itemIndex() < 0;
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

Amount columnTotal(const Review &r, const char *grid, int column)
{
    const Field &g = r[grid];
    Amount total = 0;
    for (int row = 1; row < g.rowCount(); ++row)
        total += r.cellAmount(g, column, row).value_or(0);
    return total;
}

bool apportioned(const Review &r)
{
    return choices::apportionment::isApportioned(r[choices::apportionment::group].itemIndex());
}

// Without apportionment sheet "G" lists all of row 9131; with it, only the
// share of Kerekvárda (the sheet's heading), which may be less.
bool subcontractorTotalDiffers(const Review &r, const Spot &at)
{
    return !apportioned(r)
        && std::fabs(columnTotal(r, "AdvStringGrid2", 4) - r.amount(at.field).value_or(0)) >= Amount(0.5);
}

bool subcontractorShareAbove9131(const Review &r, const Spot &at)
{
    return apportioned(r) && columnTotal(r, "AdvStringGrid2", 4) > r.amount(at.field).value_or(0) + Amount(0.5);
}

bool noNumber(const Review &r, const Spot &at)
{
    return at.column < 0 ? !r.amount(at.field) : !r.cellAmount(at.field, at.column, at.row);
}

// The paper prints an amount rounded to the forint, the tax is computed
// from it truncated: only a whole forint reads the same in both.
bool fraction(const Review &r, const Spot &at)
{
    const auto x = at.column < 0 ? r.amount(at.field) : r.cellAmount(at.field, at.column, at.row);
    return x && std::trunc(*x) != *x;
}

bool negative(const Review &r, const Spot &at)
{
    const auto x = at.column < 0 ? r.amount(at.field) : r.cellAmount(at.field, at.column, at.row);
    return x.value_or(0) < 0;
}

Amount value(const Review &r, const RowField &row) { return r.amount(row).value_or(0); }

// --- Section V: the rows 919-922 ---

bool row919Negative(const Review &r, const Spot &) { return value(r, rows::r919) < 0; }

// The base of 919 has reached neither 920-922: the tax would be 0 unnoticed.
bool noSettlementBase(const Review &r, const Spot &)
{
    return value(r, rows::r919) > 0 && value(r, rows::r920) == 0 && value(r, rows::r921) == 0
        && value(r, rows::r922) == 0;
}

bool row920Differs919(const Review &r, const Spot &)
{
    const Amount r919 = value(r, rows::r919), r920 = value(r, rows::r920);
    const int method = r[choices::apportionment::group].itemIndex();
    if (r920 == 0 || r919 < 0)
        return false;
    if (method == choices::apportionment::none)
        return r920 != r919;
    return choices::apportionment::isApportioned(method) && r920 > r919;
}

// The exemption of the decree (the caption of 921): a business whose
// enterprise-level base is not above 2.5 million.
constexpr Amount exemptionLimit = 2'500'000;

bool exemptionAboveLimit(const Review &r, const Spot &)
{
    return value(r, rows::r921) > 0 && value(r, rows::r919) > exemptionLimit;
}

bool exemptionAbove920(const Review &r, const Spot &) { return value(r, rows::r921) > value(r, rows::r920); }

// Within the limit the decree exempts the whole settlement base: 921 is all
// of 920, not a part of it, not 0.
bool exemptionNotWhole(const Review &r, const Spot &)
{
    const Amount r919 = value(r, rows::r919), r920 = value(r, rows::r920);
    return r919 > 0 && r919 <= exemptionLimit && r920 > 0 && value(r, rows::r921) < r920;
}

bool row922Differs(const Review &r, const Spot &)
{
    const Amount r920 = value(r, rows::r920), r921 = value(r, rows::r921);
    return r921 <= r920 && std::fabs(value(r, rows::r922) - (r920 - r921)) >= Amount(0.5);
}

bool simplifiedMethod(const Review &r)
{
    return choices::method2009::isSimplified(r[choices::method2009::group].itemIndex());
}

bool exemptionUnderSimplifiedMethod(const Review &r, const Spot &at)
{
    return simplifiedMethod(r) && r.amount(at.field).value_or(0) != 0;
}

// --- The simplified methods and the statements on them ---

constexpr Amount smallBusinessLimit = 4'000'000;

// The limit of the 80 % method; a taxpayer who started during the year has
// it in proportion to the days of the period (of the 365 of 2009).
Amount netRevenueLimit(const Review &r)
{
    if (!r[choices::declarationType::group].isChecked(choices::declarationType::startedDuringYear))
        return smallBusinessLimit;
    const qint64 days = r["DateTimePicker2"].date().daysTo(r["DateTimePicker3"].date()) + 1;
    return days >= 365 || days <= 0 ? smallBusinessLimit : smallBusinessLimit * Amount(days) / 365;
}

bool netRevenueAboveLimit(const Review &r, const Spot &at)
{
    return r[choices::method2009::group].itemIndex() == choices::method2009::netRevenue
        && r.amount(at.field).value_or(0) > netRevenueLimit(r);
}

// An EVA taxpayer's tax number carries the VAT code 3.
bool evaWithoutVatCode3(const Review &r, const Spot &at)
{
    if (r[choices::method2009::group].itemIndex() != choices::method2009::simplifiedEntrepreneurialTax || at.blank()
        || r.fault(ids::taxNumber, at.field, at.row, at.text()) == Fault::Form)
        return false;
    return ids::digitsOf(at.text()).at(8) != QLatin1Char('3');
}

// The 2009 revenue: row 911, or under the net-revenue method sheet "E".
bool statement2010AboveLimit(const Review &r, const Spot &at)
{
    return at.field.itemIndex() == choices::method2010::netRevenue
        && std::max(value(r, rows::r911), value(r, rows::sheetE::netRevenue)) > smallBusinessLimit;
}

bool privatePersonWithoutId(const Review &r, const Spot &at)
{
    return at.blank()
        && (r[choices::method2009::group].itemIndex() == choices::method2009::flatRateIncomeTax
            || value(r, rows::r925) != 0);
}

// --- Row 911 and its sources ---

// The sources of row 911 in the order the form lists them: section V's own
// rows 9111-9115, then sheets "A" to "D"; each stands for its first input.
struct RevenueSource {
    RowField total;
    RowField firstInput;
};
constexpr RevenueSource revenueSources[] = {
    {rows::r911Work, rows::r9111},
    {rows::sheetA::r911, rows::sheetA::r9111},
    {rows::sheetB::r911, rows::sheetB::r9111},
    {rows::sheetC::r911, rows::sheetC::r9111},
    {rows::sheetD::r911, rows::sheetD::r9111},
};

// A source after another one that is filled too.
bool secondRevenueSource(const Review &r, const Spot &at)
{
    bool earlier = false;
    for (const RevenueSource &s : revenueSources) {
        if (r[s.firstInput].order() == at.field.order())
            return earlier && value(r, s.total) != 0;
        earlier = earlier || value(r, s.total) != 0;
    }
    return false;
}

// A row 911 of sheets "A" to "D" decides whether its sheet is printed: a zero
// 911 leaves the sheet's other amounts off the return. Looks at the sheet of
// its first input (sources 1 to 4 are sheets "A" to "D").
bool sheetLeftOffTheReturn(const Review &r, const Spot &at)
{
    const auto source = std::find_if(std::begin(revenueSources), std::end(revenueSources),
                                     [&](const RevenueSource &s) { return &r[s.firstInput] == &at.field; });
    if (source == std::begin(revenueSources) || source == std::end(revenueSources)
        || !leftOff(r, Sheet(int(Sheet::A) + int(source - std::begin(revenueSources)) - 1)))
        return false;
    for (const auto &f : r.model().fields())
        if (f->kind() == FieldKind::NumEdit && f->container() == at.field.container() && r.amount(*f).value_or(0) != 0)
            return true;
    return false;
}

// --- Sheet "F" ---

// The pairs of sheet "F": a total and its part in Kerekvárda.
struct SharePair {
    RowField total;
    RowField part;
};
constexpr SharePair sharePairs[] = {
    {rows::sheetF::r101, rows::sheetF::r102},
    {rows::sheetF::r103, rows::sheetF::r104},
    {rows::sheetF::r105, rows::sheetF::r106},
    {rows::sheetF::r107, rows::sheetF::r108},
};

const SharePair *pairOf(const Review &r, const Field &f)
{
    for (const SharePair &p : sharePairs)
        if (&r[p.total] == &f || &r[p.part] == &f)
            return &p;
    return nullptr;
}

bool partAboveTotal(const Review &r, const Spot &at)
{
    const SharePair *p = pairOf(r, at.field);
    return p && value(r, p->part) > value(r, p->total);
}

// A row of the chosen method left 0 while the sheet holds other amounts: the
// personnel costs (101-102), the asset values (103-104), both, or under
// annex 3 point 2.2 a pair of energy rows (105-106 or 107-108) half filled.
bool methodRowMissing(const Review &r, const Spot &at)
{
    using namespace choices::apportionment;
    const int method = r[group].itemIndex();
    const SharePair *p = pairOf(r, at.field);
    if (!isApportioned(method) || !p || r.amount(at.field).value_or(0) != 0 || !anyNonZero<sheetFRows>(r))
        return false;
    const int pair = int(p - sharePairs);
    switch (method) {
    case personnelCosts:
        return pair == 0;
    case assetValue:
        return pair == 1;
    case personnelAndAssets:
        return pair <= 1;
    default:
        return pair >= 2 && (value(r, p->total) != 0 || value(r, p->part) != 0);
    }
}

// Annex point 2.1: above an enterprise-level base of 100 million only the
// combined method (personnel costs and asset values together) may be used.
constexpr Amount combinedMethodLimit = 100'000'000;

bool singleMethodAboveLimit(const Review &r, const Spot &at)
{
    using namespace choices::apportionment;
    const int method = at.field.itemIndex();
    return (method == personnelCosts || method == assetValue) && value(r, rows::r919) > combinedMethodLimit;
}

// --- Section VII and row 928 ---

bool topUpWithoutDeclaration(const Review &r, const Spot &)
{
    return value(r, rows::r928) != 0 && !r["LMDCheckBox1"].isChecked();
}

bool declarationWithoutTopUp(const Review &r, const Spot &at)
{
    return at.field.isChecked() && value(r, rows::r928) == 0;
}

// --- Sheet "G" ---

bool subcontractorWithoutTaxNumber(const Review &r, const Spot &at)
{
    return at.blank() && !at.field.cell(1, at.row).trimmed().isEmpty()
        && r.cellAmount(at.field, 4, at.row).value_or(0) != 0;
}

// --- Sheet "H": the option chosen and its amounts ---

// The amounts in the sentence of each option.
struct OptionAmounts {
    int item;
    RowField refund;   // name nullptr: none
    RowField transfer; // name nullptr: none
};
constexpr RowField noAmount{nullptr, {}};
constexpr OptionAmounts optionAmounts[] = {
    {choices::overpayment::refundPart, rows::sheetH::refund2, noAmount},
    {choices::overpayment::refundAndTransfer, rows::sheetH::refund3, rows::sheetH::transfer3},
    {choices::overpayment::transferPart, noAmount, rows::sheetH::transfer4},
};

const OptionAmounts *chosenOption(const Review &r)
{
    const int item = r[choices::overpayment::group].itemIndex();
    for (const OptionAmounts &o : optionAmounts)
        if (o.item == item)
            return &o;
    return nullptr;
}

bool belongsTo(const Review &r, const RowField &row, const Field &f) { return row.name && &r[row] == &f; }

bool optionAmountZero(const Review &r, const Spot &at)
{
    const OptionAmounts *o = chosenOption(r);
    return o && (belongsTo(r, o->refund, at.field) || belongsTo(r, o->transfer, at.field))
        && r.amount(at.field).value_or(0) == 0;
}

// The refund and the transfer together are at most the overpayment, the
// negative of row 929 (none while 929 is not negative).
bool optionAboveOverpayment(const Review &r, const Spot &at)
{
    const OptionAmounts *o = chosenOption(r);
    if (!o || !belongsTo(r, o->refund.name ? o->refund : o->transfer, at.field))
        return false;
    const Amount total = (o->refund.name ? value(r, o->refund) : 0) + (o->transfer.name ? value(r, o->transfer) : 0);
    return total > std::max<Amount>(0, -value(r, rows::r929));
}

// Options 2 and 5 ask for a refund and declare "lejárt esedékességű
// köztartozásom nincs": the table of public debts stays empty then.
bool debtsBesideNoDebtStatement(const Review &r, const Spot &at)
{
    const int item = at.field.itemIndex();
    if (item != choices::overpayment::refundPart && item != choices::overpayment::refundAll)
        return false;
    const Field &debts = r["AdvStringGrid1"];
    for (int row = 1; row < debts.rowCount(); ++row)
        for (int column = 1; column < debts.columnCount(); ++column)
            if (filled(debts.cell(column, row)))
                return true;
    return false;
}

// A statement without an overpayment in this return (929 not negative) can
// only be about an overpayment of earlier payments, which the return does
// not show.
bool statementWithoutOverpayment(const Review &r, const Spot &at)
{
    return at.field.itemIndex() >= 0 && value(r, rows::r929) >= 0;
}

bool transferDiffersDebts(const Review &r, const Spot &at)
{
    const OptionAmounts *o = chosenOption(r);
    return o && belongsTo(r, o->transfer, at.field)
        && std::fabs(r.amount(at.field).value_or(0) - columnTotal(r, "AdvStringGrid1", 3)) >= Amount(0.5);
}

// --- Section II: the period against the declaration type ---

bool shortPeriodAsAnnual(const Review &r, const Spot &at)
{
    using namespace choices::declarationType;
    return at.field.checkValue() == (1 << annual)
        && (r["DateTimePicker2"].date() != QDate(2009, 1, 1) || r["DateTimePicker3"].date() != QDate(2009, 12, 31));
}

// "Évközben kezdő": the activity started within the period of the return.
bool starterOutsidePeriod(const Review &r, const Spot &at)
{
    return r[choices::declarationType::group].isChecked(choices::declarationType::startedDuringYear)
        && (at.field.date() < r["DateTimePicker2"].date() || at.field.date() > r["DateTimePicker3"].date());
}

bool startAfterPeriodStart(const Review &r, const Spot &at)
{
    return at.field.date() > r["DateTimePicker2"].date() && !starterOutsidePeriod(r, at);
}

// --- Sheet "E": the taxpayer named again ---

QString simplified(const QString &text) { return text.simplified().toCaseFolded(); }

bool nameDiffers(const Review &r, const Spot &at)
{
    return !at.blank() && simplified(at.text()) != simplified(r["Edit1"].text());
}

template <const char *sectionI>
bool numberDiffers(const Review &r, const Spot &at)
{
    return !at.blank() && ids::digitsOf(at.text()) != ids::digitsOf(r[sectionI].text());
}
constexpr char taxNumberField[] = "Edit5";
constexpr char personIdField[] = "Edit7";

// The amounts that a person types (derived rows excluded): sections V and VI,
// sheets "A" to "F" and the option amounts of sheet "H". None of them may be
// negative, save the insurer's technical result (sheet "B" 9111), which is a
// loss in a bad year.
// clang-format off
#define VKT_NEVER_NEGATIVE \
    rows::r9111, rows::r9112, rows::r9113, rows::r9114, rows::r9115, rows::r912, rows::r913, rows::r9131, \
    rows::r914, rows::r916, rows::r917, rows::r918, rows::r920, rows::r921, rows::r922, rows::r924, \
    rows::r925, rows::r927, rows::r928, rows::r10, rows::advance1, rows::sheetA::r9111, rows::sheetA::r9112, \
    rows::sheetA::r9113, rows::sheetA::r9114, rows::sheetA::r9115, rows::sheetA::r9116, rows::sheetA::r9117, \
    rows::sheetB::r9112, rows::sheetB::r9113, rows::sheetB::r9114, rows::sheetB::r9115, \
    rows::sheetB::r9116, rows::sheetB::r9117, rows::sheetC::r9111, rows::sheetC::r9112, rows::sheetC::r9113, \
    rows::sheetC::r9114, rows::sheetC::r9115, rows::sheetD::r9111, rows::sheetD::r9112, rows::sheetD::r9113, \
    rows::sheetD::r9114, rows::sheetD::r9115, rows::sheetE::flatRateIncome, rows::sheetE::netRevenue, \
    rows::sheetE::simplifiedTaxBase, rows::sheetF::r101, rows::sheetF::r102, rows::sheetF::r103, \
    rows::sheetF::r104, rows::sheetF::r105, rows::sheetF::r106, rows::sheetF::r107, rows::sheetF::r108, \
    rows::sheetH::refund2, rows::sheetH::refund3, rows::sheetH::transfer3, rows::sheetH::transfer4
// The forint amounts that a person types: those above, the insurer's
// technical result too, but not the quantities of rows 107-108 of sheet "F".
#define VKT_WHOLE_FORINTS \
    rows::r9111, rows::r9112, rows::r9113, rows::r9114, rows::r9115, rows::r912, rows::r913, rows::r9131, \
    rows::r914, rows::r916, rows::r917, rows::r918, rows::r920, rows::r921, rows::r922, rows::r924, \
    rows::r925, rows::r927, rows::r928, rows::r10, rows::advance1, rows::sheetA::r9111, rows::sheetA::r9112, \
    rows::sheetA::r9113, rows::sheetA::r9114, rows::sheetA::r9115, rows::sheetA::r9116, rows::sheetA::r9117, \
    rows::sheetB::r9111, rows::sheetB::r9112, rows::sheetB::r9113, rows::sheetB::r9114, rows::sheetB::r9115, \
    rows::sheetB::r9116, rows::sheetB::r9117, rows::sheetC::r9111, rows::sheetC::r9112, rows::sheetC::r9113, \
    rows::sheetC::r9114, rows::sheetC::r9115, rows::sheetD::r9111, rows::sheetD::r9112, rows::sheetD::r9113, \
    rows::sheetD::r9114, rows::sheetD::r9115, rows::sheetE::flatRateIncome, rows::sheetE::netRevenue, \
    rows::sheetE::simplifiedTaxBase, rows::sheetF::r101, rows::sheetF::r102, rows::sheetF::r103, \
    rows::sheetF::r104, rows::sheetF::r105, rows::sheetF::r106, rows::sheetH::refund2, rows::sheetH::refund3, \
    rows::sheetH::transfer3, rows::sheetH::transfer4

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
     "Az adószám formája nem jó. Írja be 8, 1 és 2 számjegyben, például így: 12345676-1-12."},
    {{"Edit5", "Edit10", {"AdvStringGrid2", 3}}, hiba, idFault<ids::taxNumber, Fault::Zero>,
     "Az adószám első nyolc számjegye nem lehet csupa nulla. Írja be az adószámot."},
    {{"Edit5", "Edit10", {"AdvStringGrid2", 3}}, hiba, idFault<ids::taxNumber, Fault::CheckDigit>,
     "Az adószám nyolcadik (ellenőrző) számjegye nem illik az első hét számjegyhez, "
     "valószínűleg elírás. Ellenőrizze az adószámot."},
    {{"Edit5", "Edit10", {"AdvStringGrid2", 3}}, hiba, idFault<ids::taxNumber, Fault::Code>,
     "Az adószám kilencedik számjegye (az áfakód) csak 1 és 5 között lehet. Javítsa az adószámot."},
    {{"Edit5", "Edit10", {"AdvStringGrid2", 3}}, figyelmeztetes, idFault<ids::taxNumber, Fault::Area>,
     "Az adószám utolsó két számjegye (a területi kód) nem tartozik az adóhatóság egyik "
     "igazgatóságához sem (02–20 megyei, 22–44 budapesti, 51 kiemelt adózók). Ellenőrizze az "
     "adószámot."},

    // Tax identification numbers (section I and sheet "E").
    {{"Edit7", "Edit13"}, hiba, idFault<ids::personId, Fault::Form>,
     "Az adóazonosító jel (vagy technikai szám) tíz számjegyből áll. Javítsa a számot."},
    {{"Edit7", "Edit13"}, hiba, idFault<ids::personId, Fault::Zero>,
     "Az adóazonosító jel nem lehet csupa nulla. Írja be az adóazonosító jelet."},
    {{"Edit7", "Edit13"}, hiba, idFault<ids::personId, Fault::BirthDate>,
     "Az adóazonosító jel 2–6. számjegye a születés napját adja meg, és ez itt 2009 utáni "
     "napra esik, valószínűleg elírás. Ellenőrizze az adóazonosító jelet."},
    {{"Edit7", "Edit13"}, hiba, idFault<ids::personId, Fault::CheckDigit>,
     "Az adóazonosító jel utolsó (ellenőrző) számjegye nem illik az előző kilenchez, "
     "valószínűleg elírás. Ellenőrizze az adóazonosító jelet."},

    // Bank accounts: the taxpayer's and those of the public debts on sheet "H".
    {{"Edit8", {"AdvStringGrid1", 4}}, hiba, idFault<ids::bankAccount, Fault::Form>,
     "A bankszámlaszám kétszer vagy háromszor nyolc számjegyből áll. Írja be így: "
     "12345676-12345676 vagy 12345676-12345676-12345676."},
    {{"Edit8", {"AdvStringGrid1", 4}}, hiba, idFault<ids::bankAccount, Fault::Zero>,
     "A bankszámlaszám egyik része sem lehet csupa nulla. Írja be a teljes számlaszámot."},
    {{"Edit8", {"AdvStringGrid1", 4}}, hiba, idFault<ids::bankAccount, Fault::CheckDigit>,
     "A bankszámlaszám ellenőrző számjegye nem egyezik, valószínűleg elírás. "
     "Ellenőrizze a számlaszámot."},

    // Statistical code.
    {{"Edit6"}, hiba, idFault<ids::statisticalCode, Fault::Form>,
     "A statisztikai számjel 8, 4, 3 és 2 számjegyből áll, például így: 12345676-6920-113-12. "
     "Javítsa a számjelet."},
    {{"Edit6"}, hiba, idFault<ids::statisticalCode, Fault::Zero>,
     "A statisztikai számjel első nyolc számjegye (az adószám első nyolc számjegye) nem lehet "
     "csupa nulla. Javítsa a számjelet."},
    {{"Edit6"}, hiba, idFault<ids::statisticalCode, Fault::CheckDigit>,
     "A statisztikai számjel első nyolc számjegye az adószám törzsszáma, de a nyolcadik "
     "(ellenőrző) számjegye nem illik az első hét számjegyéhez, valószínűleg elírás. Javítsa a számjelet."},
    {{"Edit6"}, figyelmeztetes, idFault<ids::statisticalCode, Fault::Area>,
     "A statisztikai számjel utolsó két számjegye a székhely megyéjének kódja (01 Budapest, "
     "02–20 a megyék). Ellenőrizze a számjelet."},
    {{"Edit6"}, figyelmeztetes, idFault<ids::statisticalCode, Fault::Activity>,
     "A statisztikai számjel második része (a fő tevékenység TEÁOR-száma) nem lehet 0000. "
     "Ellenőrizze a számjelet."},
    {{"Edit6"}, figyelmeztetes, idFault<ids::statisticalCode, Fault::LegalForm>,
     "A statisztikai számjel harmadik része (a gazdálkodási forma kódja) nem lehet 000. "
     "Ellenőrizze a számjelet."},
    {{"Edit6"}, figyelmeztetes, statisticalCodeAgainstTaxNumber,
     "A statisztikai számjel első nyolc számjegye eltér az adószám első nyolc számjegyétől. "
     "Ellenőrizze mindkettőt."},

    {{"Edit5"}, figyelmeztetes, evaWithoutVatCode3,
     "Az egyszerűsített vállalkozói adó alanyának (III. szakasz) adószámában az áfakód, a "
     "kilencedik számjegy, 3. Ellenőrizze az adószámot vagy a III. szakasz választását."},

    // Sheet "E" names the taxpayer again; the print takes section I.
    {{"Edit12"}, figyelmeztetes, nameDiffers,
     "Az „E” lapon megadott név eltér az I. szakaszban megadott névtől. A nyomtatott bevallás az "
     "I. szakasz adatait tartalmazza: javítsa az eltérést, vagy törölje az „E” lapon a nevet."},
    {{"Edit10"}, figyelmeztetes, numberDiffers<taxNumberField>,
     "Az „E” lapon megadott adószám eltér az I. szakaszban megadottól. Javítsa az eltérést, vagy "
     "törölje az „E” lapon az adószámot."},
    {{"Edit13"}, figyelmeztetes, numberDiffers<personIdField>,
     "Az „E” lapon megadott adóazonosító jel eltér az I. szakaszban megadottól. Javítsa az "
     "eltérést, vagy törölje az „E” lapon az adóazonosító jelet."},
    // A private person's relief or method, without the private person's number.
    {{"Edit7"}, figyelmeztetes, privatePersonWithoutId,
     "Átalányadózó magánszemélyként (III. szakasz) vagy a 925. sor kedvezményével az "
     "adóazonosító jel is kell. Írja be az adóazonosító jelet, ha egyéni vállalkozó vagy "
     "magánszemély."},

    // Section II: the nature of the return.
    {{choices::declarationType::group}, hiba, nothingTicked,
     "Nincs megjelölve a bevallás jellege. Jelölje meg legalább az egyik pontot."},
    {{choices::closingReason::group}, hiba, closingWithoutReason,
     "Záró bevallásnál meg kell adni a záró bevallás okát. Válassza ki az okot."},
    {{"DateTimePicker2"}, hiba, periodReversed,
     "A bevallási időszak kezdete későbbi, mint a vége. Javítsa a két dátumot."},
    {{"DateTimePicker2", "DateTimePicker3"}, hiba, outsideTheYear,
     "Ez a dátum nem 2009-es, pedig a bevallási időszak a 2009. adóévre esik. Írjon be 2009-es "
     "dátumot, vagy naptári évtől eltérő üzleti évnél jelölje meg ezt a bevallás jellegénél."},
    {{choices::declarationType::group}, figyelmeztetes, shortPeriodAsAnnual,
     "A bevallási időszak rövidebb a teljes 2009. évnél, de a bevallás jellegénél csak az „Éves "
     "bevallás” van megjelölve. Évközben kezdő, záró vagy más évközi bevallásnál jelölje meg azt "
     "a pontot is; egész évi működésnél az időszak 2009.01.01-től 2009.12.31-ig tart."},
    {{"DateTimePicker1"}, hiba, starterOutsidePeriod,
     "Évközben kezdő adózónál a tevékenység megkezdésének időpontja a bevallási időszakba esik, itt "
     "viszont azon kívül van. Javítsa a kezdés napját vagy az időszakot; ha a tevékenység nem 2009-ben "
     "kezdődött, törölje az „Évközben kezdő adózó bevallása” jelölést."},
    {{"DateTimePicker1"}, figyelmeztetes, startAfterPeriodStart,
     "Az iparűzési tevékenység megkezdésének időpontja későbbi, mint a bevallási időszak "
     "kezdete. Ellenőrizze a kezdés napját; évközben kezdő adózónál a bevallási időszak a kezdés "
     "napjától tart."},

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
    {{rows::sheetE::netRevenue}, hiba, methodPartEmpty<choices::method2009::netRevenue>,
     "A nettó árbevétel 80%-át választotta adóalapnak, de az „E” lap II. része üres. "
     "Írja be a nettó árbevételt."},
    {{rows::sheetE::simplifiedTaxBase}, hiba, methodPartEmpty<choices::method2009::simplifiedEntrepreneurialTax>,
     "Az egyszerűsített vállalkozói adó szerinti adóalapot választotta, de az „E” lap III. része "
     "üres. Írja be az egyszerűsített vállalkozói adó alapját."},
    {{rows::sheetE::netRevenue}, figyelmeztetes, netRevenueAboveLimit,
     "A nettó árbevétel 80%-a szerinti módot a legfeljebb 4 millió forint (év közben kezdőnél a "
     "bevallási időszak napjaival arányos rész) nettó árbevételű vállalkozó választhatja, az „E” "
     "lapon megadott nettó árbevétel ennél több. Ellenőrizze, "
     "hogy jogosult-e erre a módra, és ha nem, válassza a „Nem választok egyszerűsített "
     "meghatározási módot” pontot."},
    {{choices::method2010::group}, figyelmeztetes, statement2010AboveLimit,
     "A 2010. évre a „b.” pontot a 2009-ben legfeljebb 4 millió forint nettó árbevételű vállalkozó "
     "jelölheti meg, a 2009. évi nettó árbevétel (911. sor vagy „E” lap) ennél több. Ellenőrizze "
     "a választást."},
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
    {{rows::sheetA::r9111, rows::sheetB::r9111, rows::sheetC::r9111, rows::sheetD::r9111}, figyelmeztetes,
     sheetLeftOffTheReturn,
     "A lapon vannak összegek, de a 911. sora 0, ezért a lap nem kerül a bevallásba, és a "
     "„Kiegészítő lapok” között sem lesz megjelölve. Ellenőrizze a lap sorait."},
    {{{"AdvStringGrid2", 1}}, figyelmeztetes, subcontractorsLeftOff,
     "A táblázat első sora üres, ezért a „G” lap nem kerül a bevallásba. Kezdje a felsorolást "
     "az első sorban."},
    {{{"AdvStringGrid1", 1}}, figyelmeztetes, publicDebtsLeftOff,
     "A táblázat első sora üres, ezért a „H” lap nem kerül a bevallásba. Kezdje a felsorolást "
     "az első sorban."},

    {{choices::overpayment::group}, hiba, overpaymentWithoutOption,
     "Túlfizetés esetén a „H” lapon válassza ki, mi legyen a túlfizetéssel."},
    {{choices::overpayment::group}, hiba, debtsBesideNoDebtStatement,
     "A választott pontban azt nyilatkozza, hogy lejárt esedékességű köztartozása nincs, a "
     "köztartozások táblázatában mégis van tétel. Ha van köztartozása, válassza az átvezetést kérő "
     "3. vagy 4. pontot; ha nincs, törölje a táblázat sorait."},
    {{choices::overpayment::group}, figyelmeztetes, statementWithoutOverpayment,
     "A 929. sor szerint ebben a bevallásban nincs túlfizetés, így a „H” lap nyilatkozata csak "
     "korábbi befizetésekből fennálló túlfizetésről szólhat. Ha ilyen nincs, ne válasszon pontot."},

    // Sheet "F": the rows of the chosen method, each part within its total.
    {{rows::sheetF::r101, rows::sheetF::r102, rows::sheetF::r103, rows::sheetF::r104, rows::sheetF::r105,
      rows::sheetF::r106, rows::sheetF::r107, rows::sheetF::r108},
     figyelmeztetes, methodRowMissing,
     "A választott megosztási módszerhez ez a sor is kell, de 0. Írja be az összeget, vagy "
     "válassza a kitöltött sorokhoz illő módszert a IV. szakaszban."},
    {{rows::sheetF::r102, rows::sheetF::r104, rows::sheetF::r106, rows::sheetF::r108}, hiba, partAboveTotal,
     "A településre jutó rész nem lehet nagyobb az előző sor összesenjénél. Javítsa a két sort."},
    {{choices::apportionment::group}, figyelmeztetes, singleMethodAboveLimit,
     "A 919. sor szerint a vállalkozási szintű adóalap 100 millió forint fölött van; ekkor a "
     "Htv. melléklete szerint a személyi jellegű ráfordítás és az eszközérték együttes arányával "
     "kell megosztani. Ellenőrizze a módszert."},

    // Row 911 has one source: section V's rows 9111-9115 or one of sheets "A" to "D".
    {{rows::sheetA::r9111, rows::sheetB::r9111, rows::sheetC::r9111, rows::sheetD::r9111}, hiba,
     secondRevenueSource,
     "A nettó árbevétel több helyen is ki van töltve (az V. szakasz 9111–9115. sora vagy egy "
     "másik lap), és a 911. sorba közülük csak egy kerül: a nyomtatvány sorrendjében (az V. "
     "szakasz, majd az „A”, „B”, „C”, „D” lap) az utolsó. Egy vállalkozás csak egy helyen számítja "
     "a nettó árbevételét: törölje a fölösleges lap összegeit."},

    // Section V: the rows 916-922.
    {{rows::r916}, hiba, row919Negative,
     "A 916. és 917. sor mentessége nagyobb, mint a 915. sor adóalapja (a 918. sorral együtt), így "
     "a 919. sor negatív. A mentesség legfeljebb az adóalapig terjed: csökkentse a 916. vagy a "
     "917. sort."},
    {{rows::r916, rows::r917, rows::r918}, figyelmeztetes, exemptionUnderSimplifiedMethod,
     "Egyszerűsített adóalap-megállapításnál (III. szakasz) a 916–918. sor nem alkalmazható. "
     "Írjon 0-t, vagy ha mégis jogosult rá, ellenőrizze a jogszabályban."},
    {{rows::r920}, hiba, noSettlementBase,
     "A 919. sorban adóalap van, de a 920–922. sor 0, így az adó is 0 lenne. Írja be a 920. sorba "
     "a települési adóalapot (megosztás nélkül a 919. sor összegét), a 922. sorba a 920. és 921. "
     "sor különbözetét."},
    {{rows::r920}, hiba, row920Differs919,
     "A 920. sor nem illik a 919. sorhoz: megosztás nélkül a kettő egyenlő, megosztással a 920. "
     "sor legfeljebb a 919. sor összege. Javítsa a 920. sort, vagy válassza ki a megosztás "
     "módszerét."},
    {{rows::r921}, hiba, exemptionAboveLimit,
     "A 921. sor mentessége csak annak jár, akinek a vállalkozási szintű adóalapja (919. sor) "
     "legfeljebb 2,5 millió forint, a 919. sor ennél több. Írjon 0-t a 921. sorba, és a 922. sorba "
     "a 920. sor összegét."},
    {{rows::r921}, hiba, exemptionNotWhole,
     "A vállalkozási szintű adóalap (919. sor) legfeljebb 2,5 millió forint, így a rendelet szerint "
     "a teljes települési adóalap mentes: a 921. sorba a 920. sor teljes összege kell, a 922. sorba "
     "0. Javítsa a 921. és a 922. sort."},
    {{rows::r921}, hiba, exemptionAbove920,
     "A 921. sor (adómentes adóalap) nem lehet nagyobb a 920. sornál. Javítsa a 921. sort."},
    {{rows::r922}, hiba, row922Differs,
     "A 922. sor a 920. és a 921. sor különbözete. Javítsa a 922. sort."},

    // Row 928 and section VII.
    {{rows::r928}, figyelmeztetes, topUpWithoutDeclaration,
     "A 928. sorban feltöltési befizetés áll, de a VII. szakaszban nincs megjelölve a feltöltési "
     "kötelezettség. Jelölje meg, vagy ellenőrizze a 928. sort."},
    {{"LMDCheckBox1"}, figyelmeztetes, declarationWithoutTopUp,
     "A VII. szakaszban a feltöltési kötelezettség meg van jelölve, de a 928. sor 0. Írja be a "
     "feltöltésként befizetett összeget, vagy ellenőrizze a jelölést."},

    // Sheet "H": the chosen option and its amounts.
    {{rows::sheetH::refund2, rows::sheetH::refund3, rows::sheetH::transfer3, rows::sheetH::transfer4}, hiba,
     optionAmountZero,
     "A túlfizetésről választott pont összege 0. Írja be az összeget, vagy válasszon másik "
     "pontot."},
    {{rows::sheetH::refund2, rows::sheetH::refund3, rows::sheetH::transfer4}, figyelmeztetes,
     optionAboveOverpayment,
     "A visszatérítés és az átvezetés együtt több, mint ennek a bevallásnak a túlfizetése (a 929. "
     "sor negatív összege). Ez csak korábbi befizetésekből fennálló túlfizetéssel együtt helyes; "
     "ha ilyen nincs, csökkentse az összegeket."},
    {{rows::sheetH::transfer3, rows::sheetH::transfer4}, hiba, transferDiffersDebts,
     "Az átvezetendő összeg nem egyezik a köztartozások táblázatának összegével. Javítsa az "
     "összeget vagy a táblázatot."},

    // Rows that the form's own captions bound.
    {{rows::r9131}, hiba, above913,
     "A 9131. sor a 913. sor része, ezért nem lehet nagyobb nála. Javítsa a 913. vagy a 9131. "
     "sort."},
    {{rows::r9131}, figyelmeztetes, subcontractorTotalDiffers,
     "A „G” lapon az alvállalkozóknak kifizetett összegek együtt nem adják ki a 9131. sort. "
     "Sorolja fel az alvállalkozókat a „G” lapon, vagy javítsa a 9131. sort."},
    {{rows::r9131}, figyelmeztetes, subcontractorShareAbove9131,
     "A „G” lapon a településre jutó alvállalkozói teljesítések együtt több, mint a 9131. sor. "
     "Javítsa a „G” lap összegeit vagy a 9131. sort."},
    {{VKT_NEVER_NEGATIVE, rows::sheetB::r9111}, hiba, noNumber,
     "Ebben a mezőben nem szám áll, ezért a bevallás nem nyomtatható. Írjon be számot."},
    {{VKT_NEVER_NEGATIVE}, hiba, negative,
     "Ez az összeg nem lehet negatív. Írja be előjel nélkül, vagy 0-t, ha nincs ilyen tétel."},
    {{VKT_WHOLE_FORINTS}, hiba, fraction,
     "Az összeg csak egész forint lehet: a nyomtatvány kerekítve mutatná, az adó számítása viszont "
     "egész forintra csonkítva veszi. Írja be egész forintra kerekítve."},
    {{{"AdvStringGrid2", 4}, {"AdvStringGrid1", 3}}, hiba, noNumber,
     "Az összeg nem olvasható számként, ezért a lap nem nyomtatható. Írjon be számot "
     "(ha nincs összeg, 0-t)."},
    {{{"AdvStringGrid2", 4}, {"AdvStringGrid1", 3}}, hiba, negative,
     "Az összeg nem lehet negatív. Írja be előjel nélkül."},
    {{{"AdvStringGrid2", 4}, {"AdvStringGrid1", 3}}, hiba, fraction,
     "Az összeg csak egész forint lehet. Írja be egész forintra kerekítve."},

    // Every filled row of a table has its name.
    {{{"AdvStringGrid2", 1}}, hiba, rowWithoutName,
     "A sorban vannak adatok, de hiányzik az alvállalkozó neve. Írja be a nevét, vagy törölje "
     "a sor adatait."},
    {{{"AdvStringGrid2", 3}}, hiba, subcontractorWithoutTaxNumber,
     "Az alvállalkozó sorából hiányzik az adószám. Írja be az alvállalkozó adószámát."},
    {{{"AdvStringGrid1", 1}}, hiba, rowWithoutName,
     "A sorban vannak adatok, de hiányzik a köztartozást nyilvántartó intézmény neve. Írja be, "
     "vagy törölje a sor adatait."},
};
// clang-format on
#undef VKT_NEVER_NEGATIVE
#undef VKT_WHOLE_FORINTS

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

std::vector<CheckRow> checkTable()
{
    std::vector<CheckRow> out;
    for (const Check &check : checks) {
        CheckRow row{{}, check.level, QString::fromUtf8(check.text)};
        for (const Where &where : check.places)
            row.places << (where.column < 0
                               ? QString::fromLatin1(where.name)
                               : QStringLiteral("%1[%2]").arg(QLatin1String(where.name)).arg(where.column));
        out.push_back(std::move(row));
    }
    return out;
}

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
        out.push_back({checks[f.check].level, model.fields()[std::size_t(f.order - 1)]->name(), f.column, f.row,
                       QString::fromUtf8(checks[f.check].text)});
    return out;
}

} // namespace vkt::rules
