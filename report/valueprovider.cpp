/*
 * Turns a filled return model into the printed text of named report variables. A table built once
 * maps each variable name to a function. Each function reads model fields (text, dates, amounts,
 * grid cells or the item chosen in a group) and formats them with the model's regional settings.
 * Amounts go through bareAmountText, which rounds to whole forints and groups the digits in
 * threes. valueOf finds the name's function and calls it with a Request holding the model, the
 * print identifier and the current time. An unknown name gives no value, and a grid amount cell
 * that does not read as an amount throws Error.
 */
#include "report/valueprovider.h"

#include "model/choices.h"
#include "model/error.h"
#include "rules/declaredrows.h"

#include <QHash>
#include <cmath>
#include <cstdio>
#include <functional>

namespace vkt::report {

namespace {

// The digits of a whole number held in a long double (exact for every value
// the 64-bit significand holds).
QString wholeDigits(Amount absRounded)
{
    // Below 9e18 the value fits in an unsigned 64-bit integer, so the conversion keeps every
    // digit. Larger values are printed by snprintf with no decimals instead.
    if (absRounded < Amount(9.0e18))
        return QString::number(static_cast<qulonglong>(absRounded));
    char buffer[6000];
    std::snprintf(buffer, sizeof buffer, "%.0Lf", absRounded);
    return QString::fromLatin1(buffer);
}

} // namespace

QString bareAmountText(Amount x, const RegionalSettings &regional)
{
    // A NaN prints as "0", the same as a zero amount.
    if (std::isnan(x))
        return QStringLiteral("0");
    // Rounding happens before every other test, so 0.4 and -0.4 both become zero, and 2.5 becomes
    // 3.
    const Amount rounded = std::round(x); // halves away from zero
    // A rounded -0.4 is a negative zero, which compares equal to 0, so it prints "0" and never
    // "-0".
    if (rounded == 0)
        return QStringLiteral("0");
    // Infinity has no digits to group, so only its sign and the infinity symbol are written.
    if (std::isinf(rounded))
        return rounded < 0 ? QStringLiteral("-\u221E") : QStringLiteral("\u221E");
    const QString digits = wholeDigits(std::fabs(rounded));
    QString out;
    // Reserves room for one separator per three digits, plus one place for the sign.
    out.reserve(digits.size() + digits.size() / 3 + 1);
    if (rounded < 0)
        out += QLatin1Char('-');
    const qsizetype n = digits.size();
    for (qsizetype i = 0; i < n; ++i) {
        // A separator goes before digit i when the digits still left, n - i, are a multiple of
        // three. For "1234567" (n = 7) that happens at i = 1 (6 left) and i = 4 (3 left), giving
        // "1 234 567" when the separator is a blank.
        if (i > 0 && (n - i) % 3 == 0)
            out += regional.thousandsSeparator;
        out += digits[i];
    }
    return out;
}

QString amountText(Amount x, const RegionalSettings &regional)
{
    return bareAmountText(x, regional) + QStringLiteral(" Ft.");
}

QString tableAmountText(const QString &cell, const QString &sheet, int row, const RegionalSettings &regional)
{
    // readTableAmount gives an empty optional when the cell does not read as an amount; that case
    // falls through to the throw.
    if (const std::optional<Amount> x = numeric::readTableAmount(cell, regional))
        return amountText(*x, regional);
    throw Error(QStringLiteral("\"%1\" lap, %2. sor: '%3' nem összeg").arg(sheet, QString::number(row), cell));
}

namespace {

// Holds references to valueOf's arguments. It is built and used only within one valueOf call, so
// the references stay valid for as long as an answer runs.
struct Request {
    const ReturnModel &model;
    const QString &printIdentifier;
    const QDateTime &now;
    const RegionalSettings &regional() const { return model.regional(); }
};

using Answer = std::function<QString(const Request &)>;

QString dateOf(const Request &r, const char *field)
{
    return r.regional().formatDate(r.model.field(QLatin1String(field)).date());
}

QString amountOf(const Request &r, const char *field)
{
    return amountText(r.model.field(QLatin1String(field)).value(), r.regional());
}

// Joins the two formatted dates with the Hungarian "from" and "to" suffixes.
QString period(const Request &r, const char *from, const char *to)
{
    return dateOf(r, from) + QStringLiteral("-tól ") + dateOf(r, to) + QStringLiteral("-ig");
}

// Indexed by the item number of the declaration-type group; the static_asserts below tie each
// table's length to its choice's item count.
const char *const kDeclarationTypes[] = {
    "Éves bevallás, ",
    "Záró bevallás, ",
    "Előtársasági bevallás, ",
    "Naptári évtől eltérő üzleti évet választó adózó bevallása, ",
    "Év közben kezdő adózó bevallása, ",
    "Naptári évtől eltérő üzleti évet választó adózó áttérésének évéről készült évközi bevallása, ",
    "A személyi jövedelemadóról szóló törvény szerint mezőgazdasági őstermelő bevallása, ",
    "A Htv. 37.§.(2) b. pontja alapján állandó jellegű iparűzési tevékenységgé váló tevékenység után benyújtott "
    "bevallás, ",
};

const char *const kClosingReasons[] = {
    "Felszámolás",
    "Végelszámolás",
    "Átalakulás",
    "A tevékenység saját elhatározásából történő megszüntetése",
    "Hatósági megszüntetés",
    "Előtársaságként működő társaság cégbejegyzés iránti kérelmét elutasították, vagy kérelmét a bejegyzés előtt "
    "visszavonta",
    "Székhely áthelyezése",
    "Telephely megszüntetése",
    "Egyszerűsített vállalkozói adó alanyiság megszűnése",
    "A települési önkormányzat adórendeletének hatályon kivül helyezése",
    "Egyéb",
};

const char *const kBookKeeping[] = {
    "egyszeres",
    "kettős",
    "bevételi és költségnyilvántartás",
    "bevételi nyilvántartás",
};

const char *const kApportionment[] = {
    "személyi jellegű ráfordítással arányos",
    "eszközérték arányos",
    "személyi jellegű ráfordítás és eszközérték arányos együtt",
    "Htv. 3. számú melléklet 2.2. pontja szerinti megosztás",
};

// By item of each choice; "nincs megosztás" is the last item and prints as nothing chosen does.
static_assert(std::size(kDeclarationTypes) == choices::declarationType::itemCount);
static_assert(std::size(kClosingReasons) == choices::closingReason::itemCount);
static_assert(std::size(kBookKeeping) == choices::bookKeeping::itemCount);
// The apportionment table stops before the "none" item, so pick() returns the m15 fallback text
// both for "none" and for nothing chosen.
static_assert(std::size(kApportionment) == choices::apportionment::none);

// An index outside 0 to N-1, such as -1 for nothing chosen, returns the fallback text instead of
// reading past the table.
template <std::size_t N>
QString pick(const char *const (&table)[N], int index, const QString &otherwise)
{
    if (index >= 0 && std::size_t(index) < N)
        return QString::fromUtf8(table[index]);
    return otherwise;
}

// names keeps the order in which variables are added, for providerVariableNames(); answers is the
// lookup used by valueOf().
struct VariableTable {
    QStringList names;
    QHash<QString, Answer> answers;

    void add(const QString &name, Answer answer)
    {
        names << name;
        answers.emplace(name, std::move(answer));
    }
    // Each lambda captures the field name pointer, which here always points to a string literal.
    void text(const char *name, const char *field)
    {
        add(QLatin1String(name), [field](const Request &r) { return r.model.field(QLatin1String(field)).text(); });
    }
    void amount(const char *name, const RowField &row)
    {
        add(QLatin1String(name), [field = row.name](const Request &r) { return amountOf(r, field); });
    }
    // A row that the chosen simplified method takes out prints as 0 forints, whatever the field
    // still holds.
    void revenueRow(const char *name, const RowField &row)
    {
        add(QLatin1String(name), [field = row.name](const Request &r) {
            if (rules::takenOutByMethod(r.model, QLatin1String(field)))
                return amountText(0, r.regional());
            return amountOf(r, field);
        });
    }
    void date(const char *name, const char *field)
    {
        add(QLatin1String(name), [field](const Request &r) { return dateOf(r, field); });
    }
    void cell(const QString &name, const char *grid, int column, int row)
    {
        add(name, [=](const Request &r) { return r.model.field(QLatin1String(grid)).cell(column, row); });
    }
    // The grid row is passed on, so a cell that does not read throws an error naming the sheet and
    // the row.
    void amountCell(const QString &name, const char *grid, const char *sheet, int column, int row)
    {
        add(name, [=](const Request &r) {
            const QString text = r.model.field(QLatin1String(grid)).cell(column, row);
            return tableAmountText(text, QString::fromUtf8(sheet), row, r.regional());
        });
    }

    VariableTable()
    {
        // "datum" and "m901" share one answer: the date part of the Request's time, formatted
        // regionally.
        auto today = [](const Request &r) { return r.regional().formatDate(r.now.date()); };
        add(QStringLiteral("datum"), today);
        add(QStringLiteral("m901"), today);
        add(QStringLiteral("azon"), [](const Request &r) { return r.printIdentifier; });

        // Section I.
        for (int i = 1; i <= 9; ++i) {
            static const char *const edits[] = {"Edit1", "Edit2", "Edit3", "Edit4", "Edit5",
                                                "Edit6", "Edit7", "Edit8", "Edit9"};
            static const char *const vars[] = {"m1", "m2", "m3", "m4", "m5", "m6", "m7", "m8", "m9"};
            // Maps m1 to m9 onto the text of Edit1 to Edit9, in the same order.
            text(vars[i - 1], edits[i - 1]);
        }
        date("m10", "DateTimePicker1");
        // Sheets "G" and "H": "Adószáma, adóazonosító jele:" holds both
        // numbers, or the one that is filled.
        add(QStringLiteral("m57"), [](const Request &r) {
            QStringList filled;
            // Each number is trimmed and kept only if something is left. Both filled gives "A, B";
            // one filled gives it alone; none gives an empty text.
            for (const char *field : {"Edit5", "Edit7"})
                if (const QString &text = r.model.field(QLatin1String(field)).text(); !text.trimmed().isEmpty())
                    filled << text.trimmed();
            return filled.join(QStringLiteral(", "));
        });

        // Sections II to IV.
        add(QStringLiteral("m11"), [](const Request &r) {
            const Field &group = r.model.field(choices::declarationType::group);
            QString out; // nothing ticked prints the empty text
            // Every ticked item adds its own text, and each text ends in ", ". Items 0 and 4
            // ticked give "Éves bevallás, Év közben kezdő adózó bevallása, ". The itemCount test
            // skips table entries that the group does not have.
            for (int i = 0; i < int(std::size(kDeclarationTypes)); ++i)
                if (i < group.itemCount() && group.isChecked(i))
                    out += QString::fromUtf8(kDeclarationTypes[i]);
            return out;
        });
        add(QStringLiteral("m12"), [](const Request &r) {
            // With no closing reason chosen, or an index beyond the table, "-" is printed.
            return pick(kClosingReasons, r.model.field(choices::closingReason::group).itemIndex(), QStringLiteral("-"));
        });
        add(QStringLiteral("m13"), [](const Request &r) { return period(r, "DateTimePicker2", "DateTimePicker3"); });
        add(QStringLiteral("m14"), [](const Request &r) {
            // No method chosen prints nothing.
            return pick(kBookKeeping, r.model.field(choices::bookKeeping::group).itemIndex(), QString());
        });
        add(QStringLiteral("m15"), [](const Request &r) {
            return pick(kApportionment, r.model.field(choices::apportionment::group).itemIndex(),
                        QStringLiteral("nincs megosztás"));
        });

        // Section V. Row 911 is the net revenue that 915 was computed from;
        // the rows a simplified method takes out print 0.
        add(QStringLiteral("a1"),
            [](const Request &r) { return amountText(rules::declaredRow911(r.model), r.regional()); });
        revenueRow("a2", rows::r9111);
        revenueRow("a3", rows::r9112);
        revenueRow("a4", rows::r9113);
        revenueRow("a5", rows::r9114);
        revenueRow("a6", rows::r9115);
        revenueRow("m911", rows::r911);
        revenueRow("m912", rows::r912);
        revenueRow("m913", rows::r913);
        revenueRow("m9131", rows::r9131);
        revenueRow("m914", rows::r914);
        // From row 915 on, amounts print as stored, with no taken-out check.
        amount("m915", rows::r915);
        amount("m916", rows::r916);
        amount("m917", rows::r917);
        amount("m918", rows::r918);
        amount("m919", rows::r919);
        amount("m920", rows::r920);
        amount("m921", rows::r921);
        amount("m922", rows::r922);
        amount("m923", rows::r923);
        amount("m924", rows::r924);
        amount("m925", rows::r925);
        amount("m926", rows::r926);
        amount("m927", rows::r927);
        amount("m928", rows::r928);
        amount("m929", rows::r929);
        amount("m1000", rows::r10);

        // Section VI.
        add(QStringLiteral("m12a1"), [](const Request &r) { return period(r, "DateTimePicker4", "DateTimePicker5"); });
        date("m12b1", "DateTimePicker6");
        date("m12b2", "DateTimePicker7");
        date("m12b3", "DateTimePicker8");
        amount("m12c1", rows::advance1);
        amount("m12c2", rows::advance2);
        amount("m12c3", rows::advance3);

        // Sheets "A" to "F", in the order of the printed rows.
        const std::pair<const char *, RowField> sheets[] = {
            {"b1", rows::sheetA::r911},
            {"b2", rows::sheetA::r9111},
            {"b3", rows::sheetA::r9112},
            {"b4", rows::sheetA::r9113},
            {"b5", rows::sheetA::r9114},
            {"b6", rows::sheetA::r9115},
            {"b7", rows::sheetA::r9116},
            {"b8", rows::sheetA::r9117},
            {"c1", rows::sheetB::r911},
            {"c2", rows::sheetB::r9111},
            {"c3", rows::sheetB::r9112},
            {"c4", rows::sheetB::r9113},
            {"c5", rows::sheetB::r9114},
            {"c6", rows::sheetB::r9115},
            {"c7", rows::sheetB::r9116},
            {"c8", rows::sheetB::r9117},
            {"d1", rows::sheetC::r911},
            {"d2", rows::sheetC::r9111},
            {"d3", rows::sheetC::r9112},
            {"d4", rows::sheetC::r9113},
            {"d5", rows::sheetC::r9114},
            {"d6", rows::sheetC::r9115},
            {"e1", rows::sheetD::r911},
            {"e2", rows::sheetD::r9111},
            {"e3", rows::sheetD::r9112},
            {"e4", rows::sheetD::r9113},
            {"e5", rows::sheetD::r9114},
            {"e6", rows::sheetD::r9115},
            {"h2_1", rows::sheetE::flatRateIncome},
            {"h2_2", rows::sheetE::flatRateIncrease},
            {"h2_3", rows::sheetE::flatRateBase},
            {"h2_4", rows::sheetE::netRevenue},
            {"h2_5", rows::sheetE::netRevenueBase},
            {"h2_6", rows::sheetE::simplifiedTaxBase},
            {"h2_7", rows::sheetE::simplifiedTaxHalf},
            {"f1", rows::sheetF::r101},
            {"f2", rows::sheetF::r102},
            {"f3", rows::sheetF::r103},
            {"f4", rows::sheetF::r104},
            {"f5", rows::sheetF::r105},
            {"f6", rows::sheetF::r106},
            {"f7", rows::sheetF::r107},
            {"f8", rows::sheetF::r108},
        };
        // Registers the sheet amounts in this array's order, which becomes their order in
        // providerVariableNames().
        for (const auto &s : sheets)
            amount(s.first, s.second);

        // Sheet "G": subcontractors, grid rows 1 to 10.
        for (int k = 1; k <= 10; ++k) {
            // For grid row k the columns 1 to 4 become hk, hkb, hkc and hkd; only column 4 is read
            // as an amount.
            const QString h = QStringLiteral("h") + QString::number(k);
            cell(h, "AdvStringGrid2", 1, k);
            cell(h + QLatin1Char('b'), "AdvStringGrid2", 2, k);
            cell(h + QLatin1Char('c'), "AdvStringGrid2", 3, k);
            amountCell(h + QLatin1Char('d'), "AdvStringGrid2", "G", 4, k);
        }
        // Sheet "H": public debts, grid rows 1 to 5.
        for (int k = 1; k <= 5; ++k) {
            // For grid row k the columns become gk, gkb, gkc (the amount) and gkd, so the amount
            // is column 3 here.
            const QString g = QStringLiteral("g") + QString::number(k);
            cell(g, "AdvStringGrid1", 1, k);
            cell(g + QLatin1Char('b'), "AdvStringGrid1", 2, k);
            amountCell(g + QLatin1Char('c'), "AdvStringGrid1", "H", 3, k);
            cell(g + QLatin1Char('d'), "AdvStringGrid1", 4, k);
        }
        // Sheet "H": the amounts inside the statement's options; only the
        // chosen option's amounts are printed, the others print "0".
        auto option = [](int index, const RowField &row) {
            // Builds one answer per option amount. These print without the " Ft." suffix, and g12
            // and g13 both belong to the same option.
            return [index, field = row.name](const Request &r) {
                if (r.model.field(choices::overpayment::group).itemIndex() != index)
                    return QStringLiteral("0");
                return bareAmountText(r.model.field(QLatin1String(field)).value(), r.regional());
            };
        };
        add(QStringLiteral("g11"), option(choices::overpayment::refundPart, rows::sheetH::refund2));
        add(QStringLiteral("g12"), option(choices::overpayment::refundAndTransfer, rows::sheetH::refund3));
        add(QStringLiteral("g13"), option(choices::overpayment::refundAndTransfer, rows::sheetH::transfer3));
        add(QStringLiteral("g14"), option(choices::overpayment::transferPart, rows::sheetH::transfer4));
    }
};

const VariableTable &variableTable()
{
    // The table is built on the first call and shared by every later call; C++ makes the
    // initialization of a function-local static thread-safe.
    static const VariableTable c;
    return c;
}

} // namespace

std::optional<QString> valueOf(const ReturnModel &model, const QString &variable, const QString &printIdentifier,
                               const QDateTime &now)
{
    const auto &answers = variableTable().answers;
    const auto it = answers.constFind(variable); // exact, letter case included
    if (it == answers.cend())
        return std::nullopt;
    // Calls the matched answer with a Request built from the arguments; it is the answer that may
    // throw.
    return it.value()(Request{model, printIdentifier, now});
}

// Names come in the order they were added in the VariableTable constructor.
const QStringList &providerVariableNames() { return variableTable().names; }

} // namespace vkt::report
