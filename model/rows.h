#pragma once

// The places of the fields on the form: which control is which row, and the
// code that names it outside the program. This is the one table of it; the
// field catalogue, the rules, the report and the exchange format
// (storage/exchange.h) name the fields through it (rows::r922 is row 922,
// the control PBNumEdit14, the code "922" of the object "sorok"). Other code
// asks the catalogue (placeOf(), rowCaption() in catalogue.h) for the place
// of a field it knows by name.

namespace vkt {

// Where a field stands on the form.
struct FormPlace {
    const char *sheet = "";   // "" for the main sheet, "A" .. "H" for the supplementary sheets
    const char *section = ""; // "I" .. "VII" on the main sheet, "" on the others
    const char *row = "";     // the row number printed on the form ("922"), "" when there is none
    const char *label = "";   // a short Hungarian label ("Adóköteles adóalap")
};

// An amount field named by its place: `name` is the control name, the key
// of the model's lookup, the saved filling and the batch tool. `code` is the
// row number where the form prints one, else a name for what the row holds
// ("atalanyado_alap"); a `derived` row is one that a rule writes.
struct RowField {
    const char *name;
    FormPlace place;
    const char *code = "";
    bool derived = false;
};

namespace rows {

inline constexpr bool typed = false;
inline constexpr bool derived = true;

// A row with its number on the form: the number is its code.
#define VKT_ROW(id, control, sheet, section, row, kind, label) \
    inline constexpr RowField id{control, {sheet, section, row, label}, row, kind};
// A row the form prints without a number, named by its code.
#define VKT_UNNUMBERED(id, control, sheet, section, code, kind, label) \
    inline constexpr RowField id{control, {sheet, section, "", label}, code, kind};

// clang-format off
// Section V, "AZ ADÓ KISZÁMITÁSA".
VKT_ROW(r9111, "PBNumEdit30", "", "V", "9111", typed, "Számviteli nettó árbevétel")
VKT_ROW(r9112, "PBNumEdit31", "", "V", "9112", typed, "Jogdíjbevétel")
VKT_ROW(r9113, "PBNumEdit32", "", "V", "9113", typed, "Jövedéki adó")
VKT_ROW(r9114, "PBNumEdit33", "", "V", "9114", typed, "Regisztrációs és energiaadó")
VKT_ROW(r9115, "PBNumEdit34", "", "V", "9115", typed, "Felszolgálási díj árbevétele")
VKT_ROW(r911, "PBNumEdit1", "", "V", "911", derived, "Nettó árbevétel")
// The 911 that section V's own rows 9111-9115 give; never shown.
VKT_UNNUMBERED(r911Work, "PBNumEdit29", "", "V", "911_9111_9115", derived, "A 911. sor saját számítása")
VKT_ROW(r912, "PBNumEdit2", "", "V", "912", typed, "Eladott áruk beszerzési értéke")
VKT_ROW(r913, "PBNumEdit3", "", "V", "913", typed, "Közvetített szolgáltatások értéke")
VKT_ROW(r9131, "PBNumEdit4", "", "V", "9131", typed, "Alvállalkozói teljesítmények értéke")
VKT_ROW(r914, "PBNumEdit5", "", "V", "914", typed, "Anyagköltség")
VKT_ROW(r915, "PBNumEdit6", "", "V", "915", derived, "Vállalkozási szintű adóalap")
VKT_ROW(r916, "PBNumEdit7", "", "V", "916", typed, "Foglalkoztatás növeléséhez kapcsolódó mentesség")
VKT_ROW(r917, "PBNumEdit8", "", "V", "917", typed, "Külföldi telephely mentessége")
VKT_ROW(r918, "PBNumEdit12", "", "V", "918", typed, "Foglalkoztatás csökkentéséhez kapcsolódó növekmény")
VKT_ROW(r919, "PBNumEdit9", "", "V", "919", derived, "Mentességekkel korrigált adóalap")
VKT_ROW(r920, "PBNumEdit10", "", "V", "920", typed, "Települési szintű adóalap")
VKT_ROW(r921, "PBNumEdit11", "", "V", "921", typed, "Adómentes adóalap")
VKT_ROW(r922, "PBNumEdit14", "", "V", "922", typed, "Adóköteles adóalap")
VKT_ROW(r923, "PBNumEdit15", "", "V", "923", derived, "Adóalapra jutó adó")
VKT_ROW(r924, "PBNumEdit16", "", "V", "924", typed, "Levonható adóátalány")
VKT_ROW(r925, "PBNumEdit17", "", "V", "925", typed, "Kommunális beruházási kedvezmény")
VKT_ROW(r926, "PBNumEdit18", "", "V", "926", derived, "Adófizetési kötelezettség")
VKT_ROW(r927, "PBNumEdit19", "", "V", "927", typed, "Adóelőlegre befizetett összeg")
VKT_ROW(r928, "PBNumEdit20", "", "V", "928", typed, "Feltöltési kötelezettség miatt befizetett összeg")
VKT_ROW(r929, "PBNumEdit21", "", "V", "929", derived, "Különbözet")
VKT_ROW(r10, "PBNumEdit28", "", "V", "10", typed, "Adóátalány összege")

// Section VI, "ADÓELŐLEG BEVALLÁS": the three instalments, numbered 1 to 3.
VKT_ROW(advance1, "PBNumEdit72", "", "VI", "1", typed, "2010. március 16-ig esedékes előleg")
VKT_ROW(advance2, "PBNumEdit73", "", "VI", "2", derived, "Első előlegrészlet")
VKT_ROW(advance3, "PBNumEdit22", "", "VI", "3", derived, "Második előlegrészlet")

// Sheets "A" to "D": the net revenue of credit institutions, insurers,
// investment firms and the others; each sheet's 911 is carried to the return's.
namespace sheetA {
VKT_ROW(r911, "PBNumEdit35", "A", "", "911", derived, "Nettó árbevétel")
VKT_ROW(r9111, "PBNumEdit36", "A", "", "9111", typed, "Kapott kamatok")
VKT_ROW(r9112, "PBNumEdit37", "A", "", "9112", typed, "Egyéb pénzügyi szolgáltatás bevételei")
VKT_ROW(r9113, "PBNumEdit38", "A", "", "9113", typed, "Nem pénzügyi szolgáltatás nettó árbevétele")
VKT_ROW(r9114, "PBNumEdit39", "A", "", "9114", typed, "Befektetési szolgáltatás bevétele")
VKT_ROW(r9115, "PBNumEdit41", "A", "", "9115", typed, "Fedezeti ügyletek eredménye")
VKT_ROW(r9116, "PBNumEdit40", "A", "", "9116", typed, "Alapügyletek eredménye")
VKT_ROW(r9117, "PBNumEdit42", "A", "", "9117", typed, "Fizetett kamatok")
} // namespace sheetA
namespace sheetB {
VKT_ROW(r911, "PBNumEdit43", "B", "", "911", derived, "Nettó árbevétel")
VKT_ROW(r9111, "PBNumEdit44", "B", "", "9111", typed, "Biztosítástechnikai eredmény")
VKT_ROW(r9112, "PBNumEdit45", "B", "", "9112", typed, "Nettó működési költségek")
VKT_ROW(r9113, "PBNumEdit47", "B", "", "9113", typed, "Befektetésekből származó bevételek")
VKT_ROW(r9114, "PBNumEdit48", "B", "", "9114", typed, "Fedezeti ügyletek eredménye")
VKT_ROW(r9115, "PBNumEdit49", "B", "", "9115", typed, "Alapügyletek eredménye")
VKT_ROW(r9116, "PBNumEdit46", "B", "", "9116", typed, "Nem biztosítási tevékenység bevétele")
VKT_ROW(r9117, "PBNumEdit50", "B", "", "9117", typed, "Levonható tételek")
} // namespace sheetB
namespace sheetC {
VKT_ROW(r911, "PBNumEdit51", "C", "", "911", derived, "Nettó árbevétel")
VKT_ROW(r9111, "PBNumEdit52", "C", "", "9111", typed, "Kapott kamatok")
VKT_ROW(r9112, "PBNumEdit53", "C", "", "9112", typed, "Befektetési szolgáltatás bevétele")
VKT_ROW(r9113, "PBNumEdit54", "C", "", "9113", typed, "Nem befektetési szolgáltatás bevétele")
VKT_ROW(r9114, "PBNumEdit55", "C", "", "9114", typed, "Fedezeti ügyletek eredménye")
VKT_ROW(r9115, "PBNumEdit56", "C", "", "9115", typed, "Alapügyletek eredménye")
} // namespace sheetC
namespace sheetD {
VKT_ROW(r911, "PBNumEdit57", "D", "", "911", derived, "Nettó árbevétel")
VKT_ROW(r9111, "PBNumEdit58", "D", "", "9111", typed, "Számviteli nettó árbevétel")
VKT_ROW(r9112, "PBNumEdit62", "D", "", "9112", typed, "Befektetett pénzügyi eszközök árfolyamnyeresége")
VKT_ROW(r9113, "PBNumEdit59", "D", "", "9113", typed, "Jogdíjbevétel")
VKT_ROW(r9114, "PBNumEdit61", "D", "", "9114", typed, "Jövedéki adó")
VKT_ROW(r9115, "PBNumEdit60", "D", "", "9115", typed, "Regisztrációs és energiaadó")
} // namespace sheetD

// Sheet "E": one group of rows per simplified method; the rows carry no numbers.
namespace sheetE {
VKT_UNNUMBERED(flatRateIncome, "PBNumEdit23", "E", "", "atalanyado_alap", typed, "Átalányadó alapja")
VKT_UNNUMBERED(flatRateIncrease, "PBNumEdit13", "E", "", "atalanyado_alap_20_szazaleka", derived, "Átalányadó alapjának 20%-a")
VKT_UNNUMBERED(flatRateBase, "PBNumEdit24", "E", "", "atalanyadozo_adoalap", derived, "Átalányadózók adóalapja")
VKT_UNNUMBERED(netRevenue, "PBNumEdit26", "E", "", "netto_arbevetel", typed, "Nettó árbevétel")
VKT_UNNUMBERED(netRevenueBase, "PBNumEdit25", "E", "", "netto_arbevetel_80_szazaleka", derived, "Nettó árbevétel 80%-a")
VKT_UNNUMBERED(simplifiedTaxBase, "PBNumEdit69", "E", "", "eva_alap", typed, "Egyszerűsített vállalkozói adó alapja")
VKT_UNNUMBERED(simplifiedTaxHalf, "PBNumEdit27", "E", "", "eva_alap_50_szazaleka", derived, "Egyszerűsített vállalkozói adó alapjának 50%-a")
} // namespace sheetE

// Sheet "F": the apportionment of the tax base.
namespace sheetF {
VKT_ROW(r101, "PBNumEdit63", "F", "", "101", typed, "Összes személyi jellegű ráfordítás")
VKT_ROW(r102, "PBNumEdit67", "F", "", "102", typed, "Személyi jellegű ráfordítás a településen")
VKT_ROW(r103, "PBNumEdit65", "F", "", "103", typed, "Összes eszközérték")
VKT_ROW(r104, "PBNumEdit66", "F", "", "104", typed, "Eszközérték a településen")
VKT_ROW(r105, "PBNumEdit68", "F", "", "105", typed, "Összes energia-értékesítési árbevétel")
VKT_ROW(r106, "PBNumEdit64", "F", "", "106", typed, "Energia-értékesítési árbevétel a településen")
VKT_ROW(r107, "PBNumEdit70", "F", "", "107", typed, "Összes továbbított energia")
VKT_ROW(r108, "PBNumEdit71", "F", "", "108", typed, "Továbbított energia a településen")
} // namespace sheetF

// Sheet "H": the amounts inside the statement on the overpayment.
namespace sheetH {
VKT_UNNUMBERED(refund2, "PBNumEdit74", "H", "", "visszaterites_2", typed, "Visszatérítendő összeg (2. pont)")
VKT_UNNUMBERED(refund3, "PBNumEdit75", "H", "", "visszaterites_3", typed, "Visszatérítendő összeg (3. pont)")
VKT_UNNUMBERED(transfer3, "PBNumEdit76", "H", "", "atvezetes_3", typed, "Átvezetendő összeg (3. pont)")
VKT_UNNUMBERED(transfer4, "PBNumEdit77", "H", "", "atvezetes_4", typed, "Átvezetendő összeg (4. pont)")
} // namespace sheetH

#undef VKT_ROW
#undef VKT_UNNUMBERED

// Every amount row above, in the order of the form.
inline constexpr const RowField *all[] = {
    &r9111, &r9112, &r9113, &r9114, &r9115, &r911, &r911Work, &r912, &r913, &r9131, &r914, &r915, &r916,
    &r917, &r918, &r919, &r920, &r921, &r922, &r923, &r924, &r925, &r926, &r927, &r928, &r929, &r10,
    &advance1, &advance2, &advance3,
    &sheetA::r911, &sheetA::r9111, &sheetA::r9112, &sheetA::r9113, &sheetA::r9114, &sheetA::r9115,
    &sheetA::r9116, &sheetA::r9117,
    &sheetB::r911, &sheetB::r9111, &sheetB::r9112, &sheetB::r9113, &sheetB::r9114, &sheetB::r9115,
    &sheetB::r9116, &sheetB::r9117,
    &sheetC::r911, &sheetC::r9111, &sheetC::r9112, &sheetC::r9113, &sheetC::r9114, &sheetC::r9115,
    &sheetD::r911, &sheetD::r9111, &sheetD::r9112, &sheetD::r9113, &sheetD::r9114, &sheetD::r9115,
    &sheetE::flatRateIncome, &sheetE::flatRateIncrease, &sheetE::flatRateBase, &sheetE::netRevenue,
    &sheetE::netRevenueBase, &sheetE::simplifiedTaxBase, &sheetE::simplifiedTaxHalf,
    &sheetF::r101, &sheetF::r102, &sheetF::r103, &sheetF::r104, &sheetF::r105, &sheetF::r106,
    &sheetF::r107, &sheetF::r108,
    &sheetH::refund2, &sheetH::refund3, &sheetH::transfer3, &sheetH::transfer4,
};
// clang-format on

} // namespace rows

// The fields other than amounts, tables and the declaration-type ticks,
// named by their code within a group of the form: "azonosito" for the
// identity of section I, "bevallas" for section II, "eloleg" for section VI,
// a sheet's letter for what stands on that sheet. The focus holder Edit11
// holds nothing of the return and has no code.
struct CodedField {
    const char *name;
    const char *group;
    const char *code;
};

namespace fields {
inline constexpr CodedField coded[] = {
    // "I. AZONOSÍTÓ ADATOK"
    {"Edit1", "azonosito", "nev"},
    {"Edit2", "azonosito", "cim"},
    {"Edit3", "azonosito", "telephely"},
    {"Edit4", "azonosito", "levelezesi_cim"},
    {"Edit5", "azonosito", "adoszam"},
    {"Edit6", "azonosito", "statisztikai_szamjel"},
    {"Edit7", "azonosito", "adoazonosito_jel"},
    {"Edit8", "azonosito", "bankszamlaszam"},
    {"Edit9", "azonosito", "kitolto"},
    {"DateTimePicker1", "azonosito", "tevekenyseg_kezdete"},
    // "II. BEVALLÁS JELLEGE"
    {"LMDRadioGroup2", "bevallas", "zaro_bevallas_oka"},
    {"DateTimePicker2", "bevallas", "idoszak_kezdete"},
    {"DateTimePicker3", "bevallas", "idoszak_vege"},
    // "III." the simplified methods of 2009 and 2010, "IV. EGYÉB ADATOK", "VII."
    {"LMDRadioGroup5", "egyszerusitett_mod", "2009"},
    {"LMDRadioGroup6", "egyszerusitett_mod", "2010"},
    {"LMDRadioGroup3", "egyeb_adatok", "konyvvezetes"},
    {"LMDRadioGroup4", "egyeb_adatok", "adoalap_megosztas"},
    {"LMDCheckBox1", "egyeb_adatok", "tarsasagi_adoeloleg_kiegeszites"},
    // "VI. ADÓELŐLEG BEVALLÁS": the dates beside the instalments
    {"DateTimePicker4", "eloleg", "idoszak_kezdete"},
    {"DateTimePicker5", "eloleg", "idoszak_vege"},
    {"DateTimePicker6", "eloleg", "1_esedekesseg"},
    {"DateTimePicker7", "eloleg", "2_esedekesseg"},
    {"DateTimePicker8", "eloleg", "3_esedekesseg"},
    // Sheet "E": the identity of the simplified taxpayer
    {"Edit12", "E", "nev"},
    {"Edit10", "E", "adoszam"},
    {"Edit13", "E", "adoazonosito_jel"},
    // Sheet "H": the statement's choice
    {"LMDRadioGroup1", "H", "nyilatkozat"},
};
} // namespace fields

} // namespace vkt
