/*
 * Builds the table of the form's 108 fields in component order, with each field's start state, and
 * looks fields up by control name. Each field is made by a small factory. The `edit` factory sets
 * the common defaults and the others override only what their kind needs. `buildCatalogue` pushes
 * the fields in order, then gives every field that has no sheet or section yet the place of its
 * container. `fieldCatalogue` builds the vector once and hands out a span over it; `fieldSpec`,
 * `placeOf` and `rowCaption` all search that span. `elementCatalogue` is a separate fixed list of
 * start states for form elements that are not fields.
 */
#include "catalogue.h"

#include <vector>

namespace vkt {

namespace {

// Spaces used to pad item captions, so the text inside one caption keeps its gaps.
QString blanks(int n) { return QString(n, QLatin1Char(' ')); }

// The literals hold accented Hungarian letters, so they are decoded as UTF-8 rather than Latin-1.
QString u(const char *text) { return QString::fromUtf8(text); }

// Base factory that every other factory starts from. It sets the defaults each kind shares:
// enabled, visible, no handler and no radio selection.
FieldSpec edit(int order, const char *name, const char *container, const char *text = "")
{
    // Value-initialising with `{}` leaves the members this factory does not set at zero or null:
    // the dates, `columns`, `columnCount` and `rowCount`.
    FieldSpec s{};
    s.order = order;
    s.name = name;
    s.kind = FieldKind::Edit;
    s.container = container;
    s.handler = "";
    s.enabled = true;
    s.visible = true;
    s.text = text;
    s.itemIndex = -1;
    return s;
}

// Amount field. The text stays "" here; per the header, a NumEdit starts as "0" whatever `text`
// says. A disabled entry with no handler is a value the user cannot type.
FieldSpec num(int order, const char *name, const char *container, bool enabled, const char *handler = "")
{
    FieldSpec s = edit(order, name, container);
    s.kind = FieldKind::NumEdit;
    s.handler = handler;
    s.enabled = enabled;
    return s;
}

// Takes the place from the row definition, so amount rows carry their own sheet, section, row and
// label. Because of that, the container pass at the end of `buildCatalogue` skips them.
FieldSpec num(int order, const RowField &row, const char *container, bool enabled, const char *handler = "")
{
    FieldSpec s = num(order, row.name, container, enabled, handler);
    s.place = row.place;
    return s;
}

// A default QDate is null, and for `minDate`/`maxDate` a null date means no limit on that side.
FieldSpec picker(int order, const char *name, const char *container, QDate date, QDate min = {}, QDate max = {})
{
    FieldSpec s = edit(order, name, container);
    s.kind = FieldKind::DateTimePicker;
    s.date = date;
    s.minDate = min;
    s.maxDate = max;
    return s;
}

// `index` -1 starts the group with nothing selected. `columns` is the layout width and is 1 unless
// given.
FieldSpec radio(int order, const char *name, const char *container, bool enabled, int index, QStringList items,
                const char *handler = "", int columns = 1)
{
    FieldSpec s = edit(order, name, container);
    s.kind = FieldKind::RadioGroup;
    s.enabled = enabled;
    s.itemIndex = index;
    s.items = std::move(items);
    s.handler = handler;
    s.columns = columns;
    return s;
}

// `columns` and `rows` include the fixed column and fixed row. `captions` heads each column,
// starting with the fixed one.
FieldSpec grid(int order, const char *name, const char *container, int columns, int rows, QStringList captions)
{
    FieldSpec s = edit(order, name, container);
    s.kind = FieldKind::StringGrid;
    s.columnCount = columns;
    s.rowCount = rows;
    s.items = std::move(captions);
    return s;
}

std::vector<FieldSpec> buildCatalogue()
{
    std::vector<FieldSpec> c;
    // 108 is the highest `order` pushed below, so the vector is filled without reallocating.
    c.reserve(108);
    // Short names for the two section panels that many amount rows below share.
    const char *v = "Panel6";   // section V
    const char *vi = "Panel16"; // section VI

    // Window top: the focus holder.
    c.push_back(edit(1, "Edit11", "Form1", "Edit11"));

    // Section I, "I. AZONOSITÓ ADATOK".
    c.push_back(edit(2, "Edit1", "Panel2"));
    c.push_back(edit(3, "Edit2", "Panel2"));
    c.push_back(edit(4, "Edit3", "Panel2"));
    c.push_back(edit(5, "Edit4", "Panel2"));
    c.push_back(edit(6, "Edit5", "Panel2"));
    c.push_back(edit(7, "Edit6", "Panel2"));
    c.push_back(edit(8, "Edit7", "Panel2"));
    c.push_back(edit(9, "Edit8", "Panel2"));
    c.push_back(edit(10, "Edit9", "Panel2"));
    c.push_back(picker(11, "DateTimePicker1", "Panel2", QDate(2008, 1, 1)));

    // Section II, "II. BEVALLÁS JELLEGE".
    c.push_back(radio(12, "LMDRadioGroup2", "Panel3", false, -1,
                      {u("Felszámolás"), u("Végelszámolás"), u("Átalakulás"),
                       u("A tevékenység saját elhatározásából történő megszüntetése"), u("Hatósági megszüntetés"),
                       u("Előtársaságként működő társaság cégbejegyzés iránti kérelmét elutasították vagy "
                         "kérelmét a bejegyzés előtt visszavonta"),
                       u("Székhely áthelyezése "), u("Telephely megszüntetése"),
                       u("Egyszerűsített vállalkozói adó alanyiság megszűnése"),
                       u("A települési önkormányzat adórendeletének hatályon kívül helyezése "), u("Egyéb")}));
    // Both period pickers are limited to 2009: DateTimePicker2 starts at January 1 and
    // DateTimePicker3 at December 31.
    const QDate jan1(2009, 1, 1), dec31(2009, 12, 31);
    c.push_back(picker(13, "DateTimePicker2", "Panel3", jan1, jan1, dec31));
    c.push_back(picker(14, "DateTimePicker3", "Panel3", dec31, jan1, dec31));
    {
        // There is no factory for check groups, so this entry is built on `edit` and its kind,
        // handler and items are set by hand.
        FieldSpec s = edit(15, "LMDCheckGroup1", "Panel3");
        s.kind = FieldKind::CheckGroup;
        s.handler = "applyDeclarationType";
        s.items = {u("Éves bevallás"),
                   u("Záró bevallás"),
                   u("Előtársasági bevallás"),
                   u("Naptári évtől eltérő üzleti évet választó adózó bevallása"),
                   u("Évközben kezdő adózó bevallása"),
                   u("Naptári évtől eltérő üzleti évet választó adózó áttérésének évérol készült évközi "
                     "bevallása")
                       + blanks(5),
                   u("A személyi jövedelemadóról szóló törvény szerint mezőgazdasági őstermelő bevallása") + blanks(10),
                   u("A Htv. 37. § (2) b) pontja alapján állandó jellegű iparűzési tevékenységgé váló "
                     "tevékenység után benyújtott")
                       + blanks(3)};
        c.push_back(s);
    }

    // Section III: the simplified methods for 2009 and 2010.
    c.push_back(radio(16, "LMDRadioGroup5", "Panel4", true, -1,
                      {u("A 2009. adóévre az adóalap egyszerűsített meghatározási módját választottam, és a "
                         "személyi jövedelemadóban átalányadózást")
                           + blanks(8)
                           + u("választó adózó vagyok ( az adó alapja a személyi jövedelemadóról szóló törvény "
                               "szerinti átalányadó alapjának 20 %-kal növelt")
                           + blanks(9) + u("összege)"),
                       u("Más vállalkozó vagyok, akinek 2008. adóévben a nettó árbevétele a 4 millió Ft-ot nem "
                         "haladta meg (az adó alapja a nettó árbevétel 80 %-a)."),
                       u("A 2009. adóévben, mint az egyszerűsített vállalkozói adó alanya az adóalap "
                         "egyszerűsített megállapítási módját választottam"),
                       u("Nem választok egyszerűsített meghatározási módot")},
                      "applyMethod"));
    // Same four items as LMDRadioGroup5 but no change handler, so a choice here triggers nothing.
    c.push_back(radio(17, "LMDRadioGroup6", "Panel4", true, -1,
                      {u("A 2010 adóévre az adóalap egyszerűsített meghatározási módját választom, és a "
                         "személyi jövedelemadóban átalányadózást választó adózó vagyok (az adó alapja a "
                         "személyi jövedelemadóról szóló törvény szerinti átalányadó alapjának 20 %-kal növelt "
                         "összege)"),
                       u("Más vállalkozó vagyok, akinek 2009. adóévben a nettó árbevétele a 4 millió Ft-ot nem "
                         "haladta meg (az adó alapja a nettó árbevétel 80 %-a)"),
                       u("A 2010. adóévre, mint az egyszerűsített vállalkozói adó alanya az iparűzési adónál az "
                         "egyszerűsített adóalap meghatározási módot választom"),
                       u("Nem választok egyszerűsített meghatározási módot")}));

    // Section IV, "IV. EGYÉB ADATOK".
    c.push_back(
        radio(18, "LMDRadioGroup3", "Panel5", true, -1,
              {u("Egyszeres"), u("Kettos"), u("Bevételi és költségnyilvántartás"), u("Bevételi nyilvántartás")}));
    // Starts at index 4, the last item, "nincs megosztás". It is laid out in two columns.
    c.push_back(radio(19, "LMDRadioGroup4", "Panel5", true, 4,
                      {u("személyi jellegű ráfordítással arányos"), u("eszközérték arányos"),
                       u("személyi jellegű ráfordítás és eszközérték arányos együtt"),
                       u("Htv. 3. számú melléklet 2.2. pontja szerinti megosztás"), u("nincs megosztás")},
                      "applyApportionment", 2));

    // Section VII comes before V and VI in the component order.
    {
        // Order 20 puts this section VII check box ahead of every section V and VI field.
        FieldSpec s = edit(20, "LMDCheckBox1", "Panel7");
        s.kind = FieldKind::CheckBox;
        c.push_back(s);
    }

    // Section V, "V. AZ ADÓ KISZÁMITÁSA".
    const char *recompute = "recomputeRows";
    const char *revenue = "computeNetRevenue";
    // A disabled row with no handler cannot be typed into; editable rows pass `recompute` as their
    // handler.
    c.push_back(num(21, rows::r911, v, false));
    c.push_back(num(22, rows::r912, v, true, recompute));
    c.push_back(num(23, rows::r913, v, true, recompute));
    c.push_back(num(24, rows::r9131, v, true, recompute));
    c.push_back(num(25, rows::r914, v, true, recompute));
    c.push_back(num(26, rows::r915, v, false));
    c.push_back(num(27, rows::r916, v, true, recompute));
    c.push_back(num(28, rows::r917, v, true, recompute));
    c.push_back(num(29, rows::r919, v, false));
    c.push_back(num(30, rows::r920, v, true, recompute));
    c.push_back(num(31, rows::r921, v, true, recompute));
    c.push_back(num(32, rows::r922, v, true, recompute));
    c.push_back(num(33, rows::r923, v, false));
    c.push_back(num(34, rows::r924, v, true, recompute));
    c.push_back(num(35, rows::r925, v, true, recompute));
    c.push_back(num(36, rows::r926, v, false));
    c.push_back(num(37, rows::r927, v, true, recompute));
    c.push_back(num(38, rows::r928, v, true, recompute));
    c.push_back(num(39, rows::r929, v, false));
    c.push_back(num(40, rows::r10, v, true, recompute));
    c.push_back(num(41, rows::r918, v, true, recompute));
    // Rows 9111–9114 are disabled yet still name `computeNetRevenue`. Row 9115 is the only one of
    // these five that the user can edit.
    c.push_back(num(42, rows::r9111, v, false, revenue));
    c.push_back(num(43, rows::r9112, v, false, revenue));
    c.push_back(num(44, rows::r9113, v, false, revenue));
    c.push_back(num(45, rows::r9114, v, false, revenue));
    c.push_back(num(46, rows::r9115, v, true, revenue));
    {
        // Keeps order 47 in the sequence although it is hidden. It is the only catalogue entry
        // with `visible` false.
        FieldSpec s = num(47, rows::r911Work, v, false); // the 911 working value, never shown
        s.visible = false;
        c.push_back(s);
    }

    // Section VI, "VI. ADÓELŐLEG BEVALLÁS".
    c.push_back(picker(48, "DateTimePicker4", vi, QDate(2010, 7, 1), QDate(2010, 7, 1), QDate(2011, 3, 15)));
    c.push_back(picker(49, "DateTimePicker5", vi, QDate(2011, 6, 30), QDate(2009, 1, 1), QDate(2015, 12, 31)));
    c.push_back(picker(50, "DateTimePicker6", vi, QDate(2010, 3, 16), QDate(2010, 1, 1), QDate(2015, 1, 1)));
    // Only the first advance amount is editable, and it has its own handler. The second and third
    // are disabled and name `recompute`.
    c.push_back(num(51, rows::advance1, vi, true, "recomputeAdvance2"));
    c.push_back(picker(52, "DateTimePicker7", vi, QDate(2010, 9, 15), QDate(2010, 1, 1), QDate(2015, 12, 31)));
    c.push_back(num(53, rows::advance2, vi, false, recompute));
    c.push_back(picker(54, "DateTimePicker8", vi, QDate(2011, 3, 15), QDate(2010, 1, 1), QDate(2015, 12, 31)));
    c.push_back(num(55, rows::advance3, vi, false, recompute));

    // Sheet "A".
    const char *a = "carrySheetA";
    // On each supplementary sheet A to D, the first row is disabled with no handler, and every
    // other row is editable and shares the sheet's carry handler.
    c.push_back(num(56, rows::sheetA::r911, "Panel9", false));
    c.push_back(num(57, rows::sheetA::r9111, "Panel9", true, a));
    c.push_back(num(58, rows::sheetA::r9112, "Panel9", true, a));
    c.push_back(num(59, rows::sheetA::r9113, "Panel9", true, a));
    c.push_back(num(60, rows::sheetA::r9114, "Panel9", true, a));
    c.push_back(num(61, rows::sheetA::r9115, "Panel9", true, a));
    c.push_back(num(62, rows::sheetA::r9116, "Panel9", true, a));
    c.push_back(num(63, rows::sheetA::r9117, "Panel9", true, a));

    // Sheet "B".
    const char *b = "carrySheetB";
    c.push_back(num(64, rows::sheetB::r911, "Panel10", false));
    c.push_back(num(65, rows::sheetB::r9111, "Panel10", true, b));
    c.push_back(num(66, rows::sheetB::r9112, "Panel10", true, b));
    c.push_back(num(67, rows::sheetB::r9113, "Panel10", true, b));
    c.push_back(num(68, rows::sheetB::r9114, "Panel10", true, b));
    c.push_back(num(69, rows::sheetB::r9115, "Panel10", true, b));
    // Orders follow component order, not row numbers: here 9117 comes before 9116, as in sheets C
    // and D below.
    c.push_back(num(70, rows::sheetB::r9117, "Panel10", true, b));
    c.push_back(num(71, rows::sheetB::r9116, "Panel10", true, b));

    // Sheet "C".
    const char *cc = "carrySheetC";
    c.push_back(num(72, rows::sheetC::r911, "Panel11", false));
    c.push_back(num(73, rows::sheetC::r9111, "Panel11", true, cc));
    c.push_back(num(74, rows::sheetC::r9113, "Panel11", true, cc));
    c.push_back(num(75, rows::sheetC::r9114, "Panel11", true, cc));
    c.push_back(num(76, rows::sheetC::r9115, "Panel11", true, cc));
    c.push_back(num(77, rows::sheetC::r9112, "Panel11", true, cc));

    // Sheet "D".
    const char *d = "carrySheetD";
    c.push_back(num(78, rows::sheetD::r911, "Panel12", false));
    c.push_back(num(79, rows::sheetD::r9111, "Panel12", true, d));
    c.push_back(num(80, rows::sheetD::r9113, "Panel12", true, d));
    c.push_back(num(81, rows::sheetD::r9114, "Panel12", true, d));
    c.push_back(num(82, rows::sheetD::r9112, "Panel12", true, d));
    c.push_back(num(83, rows::sheetD::r9115, "Panel12", true, d));

    // Sheet "E": identification, then one group box per simplified method.
    c.push_back(edit(84, "Edit12", "Panel8"));
    c.push_back(edit(85, "Edit10", "Panel8"));
    c.push_back(edit(86, "Edit13", "Panel8"));
    // Each of the three group boxes holds the amount rows of one simplified method. Only the
    // flat-rate income row (88) is editable; the other rows are disabled.
    c.push_back(num(87, rows::sheetE::flatRateIncrease, "GroupBox1", false));
    c.push_back(num(88, rows::sheetE::flatRateIncome, "GroupBox1", true, "carryFlatRateBase"));
    c.push_back(num(89, rows::sheetE::flatRateBase, "GroupBox1", false));
    c.push_back(num(90, rows::sheetE::netRevenueBase, "GroupBox2", false));
    c.push_back(num(91, rows::sheetE::netRevenue, "GroupBox2", false, "carryNetRevenueBase"));
    c.push_back(num(92, rows::sheetE::simplifiedTaxHalf, "GroupBox3", false));
    c.push_back(num(93, rows::sheetE::simplifiedTaxBase, "GroupBox3", false, "carrySimplifiedTaxBase"));

    // Sheet "F": inputs only.
    for (auto [order, row] : {std::pair{94, &rows::sheetF::r101},
                              {95, &rows::sheetF::r103},
                              {96, &rows::sheetF::r104},
                              {97, &rows::sheetF::r102},
                              {98, &rows::sheetF::r105},
                              {99, &rows::sheetF::r106},
                              {100, &rows::sheetF::r107},
                              {101, &rows::sheetF::r108}})
        c.push_back(num(order, *row, "Panel13", true));

    // Sheet "G": the subcontractors.
    c.push_back(grid(102, "AdvStringGrid2", "Panel15", 5, 11,
                     {QString(), u("Alvállalkozó neve"), u("Pontos címe"), u("Adószáma"), u("Kifizetett összeg")}));

    // Sheet "H": the declaration on overpayment and the debts to transfer to.
    c.push_back(radio(103, "LMDRadioGroup1", "Panel14", true, -1,
                      {u("A túlfizetés összegét később esedékes iparűzési adó fizetési kötelezettségre kívánom "
                         "felhasználni"),
                       u("A túlfizetés összegéből") + blanks(40)
                           + u("forintot kérek visszatéríteni, a fennmaradó összeget később esedékes iparűzési "
                               "adó fizetési kötelezettségre kívánom felhasználni, egyúttal nyilatkozom, hogy "
                               "lejárt esedékességű köztartozásom nincs"),
                       u("A túlfizetés összegéből") + blanks(40) + u("forintot kérek visszatéríteni,") + blanks(40)
                           + u("forintot kérek más adónemben/hatóságnál nyilvántartott lejárt esedékességű "
                               "köztartozásra átvezetni, a fennmaradó összeget később esedékes iparűzési adó "
                               "fizetési kötelezettségre kívánom felhasználni"),
                       u("A túlfizetés összegéből") + blanks(40)
                           + u("forintot kérek más adónemben/hatóságnál nyilvántartott lejárt esedékességű "
                               "köztartozásra átvezetni, a fennmaradó összeget később esedékes iparűzési adó "
                               "fizetési kötelezettségre kívánom felhasználni"),
                       u("A túlfizetés teljes összegének visszatérítését kérem, egyúttal nyilatkozom, hogy "
                         "lejárt esedékességű köztartozásom nincs")}));
    // Amounts written into the sentences of the overpayment items on sheet "H". They are all
    // editable and recompute on change.
    c.push_back(num(104, rows::sheetH::refund2, "Panel14", true, recompute));
    c.push_back(num(105, rows::sheetH::refund3, "Panel14", true, recompute));
    c.push_back(num(106, rows::sheetH::transfer3, "Panel14", true, recompute));
    c.push_back(num(107, rows::sheetH::transfer4, "Panel14", true, recompute));
    // Second grid: the debts to transfer to. It has 6 rows including its fixed row, against 11 for
    // the subcontractor grid.
    c.push_back(grid(108, "AdvStringGrid1", "Panel17", 5, 6,
                     {QString(), u("Köztartozást nyilvántartó intézmény"), u("Köztartozás fajtája"), u("Összege"),
                      u("Köztartozáshoz tartozó pénzintézeti számlaszám")}));

    // Sheet and section of the fields that are no amount rows.
    static const std::pair<const char *, FormPlace> containers[] = {
        {"Panel2", {"", "I"}}, {"Panel3", {"", "II"}},  {"Panel4", {"", "III"}}, {"Panel5", {"", "IV"}},
        {"Panel6", {"", "V"}}, {"Panel16", {"", "VI"}}, {"Panel7", {"", "VII"}}, {"Panel8", {"E"}},
        {"Panel13", {"F"}},    {"Panel15", {"G"}},      {"Panel14", {"H"}},      {"Panel17", {"H"}},
    };
    // Fills in the place only for fields still without a sheet or section. A field that already
    // has either is left as it is, which covers every amount row built from a RowField.
    for (FieldSpec &s : c) {
        if (*s.place.sheet || *s.place.section)
            continue;
        for (const auto &[container, place] : containers)
            if (qstrcmp(s.container, container) == 0)
                s.place = place;
    }
    return c;
}

} // namespace

// The static is initialised once, on the first call, and lives until the program exits. The
// returned span, and the pointers `fieldSpec` returns into it, therefore stay valid.
std::span<const FieldSpec> fieldCatalogue()
{
    static const std::vector<FieldSpec> catalogue = buildCatalogue();
    return catalogue;
}

// Linear search over the whole catalogue that ignores letter case, so "edit1" finds "Edit1". The
// first matching entry wins.
const FieldSpec *fieldSpec(QStringView name)
{
    for (const FieldSpec &s : fieldCatalogue())
        if (QLatin1StringView(s.name).compare(name, Qt::CaseInsensitive) == 0)
            return &s;
    return nullptr;
}

// An unknown name gives a default-constructed FormPlace.
FormPlace placeOf(QStringView name)
{
    const FieldSpec *s = fieldSpec(name);
    return s ? s->place : FormPlace{};
}

// Worked cases: sheet "A" with row "9111" gives "\"A\" lap 9111. sor". A main-sheet row "922"
// gives "922. sor". Sheet "E" with only a label gives "\"E\" lap, „label”".
QString rowCaption(QStringView name)
{
    const FieldSpec *s = fieldSpec(name);
    if (!s)
        return QString();
    const FormPlace &p = s->place;
    QString out;
    if (*p.sheet)
        out = QStringLiteral("\"%1\" lap").arg(QString::fromUtf8(p.sheet));
    // When a field has both a row and a label, the row number wins and the label is not used.
    if (*p.row) {
        if (!out.isEmpty())
            out += QLatin1Char(' ');
        out += QStringLiteral("%1. sor").arg(QString::fromUtf8(p.row));
    } else if (*p.label) {
        if (!out.isEmpty())
            out += QStringLiteral(", ");
        // With no sheet and no row, the result is just the quoted label. With none of sheet, row
        // or label, it is "".
        out += QStringLiteral("„%1”").arg(QString::fromUtf8(p.label));
    }
    return out;
}

std::span<const ElementSpec> elementCatalogue()
{
    // Start state of form elements that are not fields. GroupBox2 and GroupBox3 start visible but
    // disabled, while GroupBox1 starts enabled.
    static const ElementSpec elements[] = {
        {"egyszvaluzenet", true, true},
        {"LMDRichLabel17", true, false},
        {"GroupBox1", true, true},
        {"GroupBox2", false, true},
        {"GroupBox3", false, true},
        // Section VI: why a closing return declares no advances.
        {"eloleguzenet", true, false},
    };
    return elements;
}

} // namespace vkt
