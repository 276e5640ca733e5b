#pragma once

// The places of the amount fields on the form: which control is which row.
// This is the one table of it; the field catalogue, the rules and the report
// name the amount fields through it (rows::r922 is row 922, the control
// PBNumEdit14). Other code asks the catalogue (placeOf(), rowCaption() in
// catalogue.h) for the place of a field it knows by name.

namespace vkt {

// Where a field stands on the form.
struct FormPlace {
    const char *sheet = "";   // "" for the main sheet, "A" .. "H" for the supplementary sheets
    const char *section = ""; // "I" .. "VII" on the main sheet, "" on the others
    const char *row = "";     // the row number printed on the form ("922"), "" when there is none
    const char *label = "";   // a short Hungarian label ("Adóköteles adóalap")
};

// An amount field named by its place: `name` is the control name, the key
// of the model's lookup, the saved filling and the batch tool.
struct RowField {
    const char *name;
    FormPlace place;
};

namespace rows {

#define VKT_ROW(id, control, sheet, section, row, label) \
    inline constexpr RowField id{control, {sheet, section, row, label}};

// Section V, "AZ ADÓ KISZÁMITÁSA".
VKT_ROW(r9111, "PBNumEdit30", "", "V", "9111", "Számviteli nettó árbevétel")
VKT_ROW(r9112, "PBNumEdit31", "", "V", "9112", "Jogdíjbevétel")
VKT_ROW(r9113, "PBNumEdit32", "", "V", "9113", "Jövedéki adó")
VKT_ROW(r9114, "PBNumEdit33", "", "V", "9114", "Regisztrációs és energiaadó")
VKT_ROW(r9115, "PBNumEdit34", "", "V", "9115", "Felszolgálási díj árbevétele")
VKT_ROW(r911, "PBNumEdit1", "", "V", "911", "Nettó árbevétel")
// The 911 that section V's own rows 9111-9115 give; never shown.
VKT_ROW(r911Work, "PBNumEdit29", "", "V", "", "A 911. sor saját számítása")
VKT_ROW(r912, "PBNumEdit2", "", "V", "912", "Eladott áruk beszerzési értéke")
VKT_ROW(r913, "PBNumEdit3", "", "V", "913", "Közvetített szolgáltatások értéke")
VKT_ROW(r9131, "PBNumEdit4", "", "V", "9131", "Alvállalkozói teljesítmények értéke")
VKT_ROW(r914, "PBNumEdit5", "", "V", "914", "Anyagköltség")
VKT_ROW(r915, "PBNumEdit6", "", "V", "915", "Vállalkozási szintű adóalap")
VKT_ROW(r916, "PBNumEdit7", "", "V", "916", "Foglalkoztatás növeléséhez kapcsolódó mentesség")
VKT_ROW(r917, "PBNumEdit8", "", "V", "917", "Külföldi telephely mentessége")
VKT_ROW(r918, "PBNumEdit12", "", "V", "918", "Foglalkoztatás csökkentéséhez kapcsolódó növekmény")
VKT_ROW(r919, "PBNumEdit9", "", "V", "919", "Mentességekkel korrigált adóalap")
VKT_ROW(r920, "PBNumEdit10", "", "V", "920", "Települési szintű adóalap")
VKT_ROW(r921, "PBNumEdit11", "", "V", "921", "Adómentes adóalap")
VKT_ROW(r922, "PBNumEdit14", "", "V", "922", "Adóköteles adóalap")
VKT_ROW(r923, "PBNumEdit15", "", "V", "923", "Adóalapra jutó adó")
VKT_ROW(r924, "PBNumEdit16", "", "V", "924", "Levonható adóátalány")
VKT_ROW(r925, "PBNumEdit17", "", "V", "925", "Kommunális beruházási kedvezmény")
VKT_ROW(r926, "PBNumEdit18", "", "V", "926", "Adófizetési kötelezettség")
VKT_ROW(r927, "PBNumEdit19", "", "V", "927", "Adóelőlegre befizetett összeg")
VKT_ROW(r928, "PBNumEdit20", "", "V", "928", "Feltöltési kötelezettség miatt befizetett összeg")
VKT_ROW(r929, "PBNumEdit21", "", "V", "929", "Különbözet")
VKT_ROW(r10, "PBNumEdit28", "", "V", "10", "Adóátalány összege")

// Section VI, "ADÓELŐLEG BEVALLÁS": the three instalments, numbered 1 to 3.
VKT_ROW(advance1, "PBNumEdit72", "", "VI", "1", "2010. március 16-ig esedékes előleg")
VKT_ROW(advance2, "PBNumEdit73", "", "VI", "2", "Első előlegrészlet")
VKT_ROW(advance3, "PBNumEdit22", "", "VI", "3", "Második előlegrészlet")

// Sheets "A" to "D": the net revenue of credit institutions, insurers,
// investment firms and the others; each sheet's 911 is carried to the return's.
namespace sheetA {
VKT_ROW(r911, "PBNumEdit35", "A", "", "911", "Nettó árbevétel")
VKT_ROW(r9111, "PBNumEdit36", "A", "", "9111", "Kapott kamatok")
VKT_ROW(r9112, "PBNumEdit37", "A", "", "9112", "Egyéb pénzügyi szolgáltatás bevételei")
VKT_ROW(r9113, "PBNumEdit38", "A", "", "9113", "Nem pénzügyi szolgáltatás nettó árbevétele")
VKT_ROW(r9114, "PBNumEdit39", "A", "", "9114", "Befektetési szolgáltatás bevétele")
VKT_ROW(r9115, "PBNumEdit41", "A", "", "9115", "Fedezeti ügyletek eredménye")
VKT_ROW(r9116, "PBNumEdit40", "A", "", "9116", "Alapügyletek eredménye")
VKT_ROW(r9117, "PBNumEdit42", "A", "", "9117", "Fizetett kamatok")
} // namespace sheetA
namespace sheetB {
VKT_ROW(r911, "PBNumEdit43", "B", "", "911", "Nettó árbevétel")
VKT_ROW(r9111, "PBNumEdit44", "B", "", "9111", "Biztosítástechnikai eredmény")
VKT_ROW(r9112, "PBNumEdit45", "B", "", "9112", "Nettó működési költségek")
VKT_ROW(r9113, "PBNumEdit47", "B", "", "9113", "Befektetésekből származó bevételek")
VKT_ROW(r9114, "PBNumEdit48", "B", "", "9114", "Fedezeti ügyletek eredménye")
VKT_ROW(r9115, "PBNumEdit49", "B", "", "9115", "Alapügyletek eredménye")
VKT_ROW(r9116, "PBNumEdit46", "B", "", "9116", "Nem biztosítási tevékenység bevétele")
VKT_ROW(r9117, "PBNumEdit50", "B", "", "9117", "Levonható tételek")
} // namespace sheetB
namespace sheetC {
VKT_ROW(r911, "PBNumEdit51", "C", "", "911", "Nettó árbevétel")
VKT_ROW(r9111, "PBNumEdit52", "C", "", "9111", "Kapott kamatok")
VKT_ROW(r9112, "PBNumEdit53", "C", "", "9112", "Befektetési szolgáltatás bevétele")
VKT_ROW(r9113, "PBNumEdit54", "C", "", "9113", "Nem befektetési szolgáltatás bevétele")
VKT_ROW(r9114, "PBNumEdit55", "C", "", "9114", "Fedezeti ügyletek eredménye")
VKT_ROW(r9115, "PBNumEdit56", "C", "", "9115", "Alapügyletek eredménye")
} // namespace sheetC
namespace sheetD {
VKT_ROW(r911, "PBNumEdit57", "D", "", "911", "Nettó árbevétel")
VKT_ROW(r9111, "PBNumEdit58", "D", "", "9111", "Számviteli nettó árbevétel")
VKT_ROW(r9112, "PBNumEdit62", "D", "", "9112", "Befektetett pénzügyi eszközök árfolyamnyeresége")
VKT_ROW(r9113, "PBNumEdit59", "D", "", "9113", "Jogdíjbevétel")
VKT_ROW(r9114, "PBNumEdit61", "D", "", "9114", "Jövedéki adó")
VKT_ROW(r9115, "PBNumEdit60", "D", "", "9115", "Regisztrációs és energiaadó")
} // namespace sheetD

// Sheet "E": one group of rows per simplified method; the rows carry no numbers.
namespace sheetE {
VKT_ROW(flatRateIncome, "PBNumEdit23", "E", "", "", "Átalányadó alapja")
VKT_ROW(flatRateIncrease, "PBNumEdit13", "E", "", "", "Átalányadó alapjának 20%-a")
VKT_ROW(flatRateBase, "PBNumEdit24", "E", "", "", "Átalányadózók adóalapja")
VKT_ROW(netRevenue, "PBNumEdit26", "E", "", "", "Nettó árbevétel")
VKT_ROW(netRevenueBase, "PBNumEdit25", "E", "", "", "Nettó árbevétel 80%-a")
VKT_ROW(simplifiedTaxBase, "PBNumEdit69", "E", "", "", "Egyszerűsített vállalkozói adó alapja")
VKT_ROW(simplifiedTaxHalf, "PBNumEdit27", "E", "", "", "Egyszerűsített vállalkozói adó alapjának 50%-a")
} // namespace sheetE

// Sheet "F": the apportionment of the tax base.
namespace sheetF {
VKT_ROW(r101, "PBNumEdit63", "F", "", "101", "Összes személyi jellegű ráfordítás")
VKT_ROW(r102, "PBNumEdit67", "F", "", "102", "Személyi jellegű ráfordítás a településen")
VKT_ROW(r103, "PBNumEdit65", "F", "", "103", "Összes eszközérték")
VKT_ROW(r104, "PBNumEdit66", "F", "", "104", "Eszközérték a településen")
VKT_ROW(r105, "PBNumEdit68", "F", "", "105", "Összes energia-értékesítési árbevétel")
VKT_ROW(r106, "PBNumEdit64", "F", "", "106", "Energia-értékesítési árbevétel a településen")
VKT_ROW(r107, "PBNumEdit70", "F", "", "107", "Összes továbbított energia")
VKT_ROW(r108, "PBNumEdit71", "F", "", "108", "Továbbított energia a településen")
} // namespace sheetF

// Sheet "H": the amounts inside the statement on the overpayment.
namespace sheetH {
VKT_ROW(refund2, "PBNumEdit74", "H", "", "", "Visszatérítendő összeg (2. pont)")
VKT_ROW(refund3, "PBNumEdit75", "H", "", "", "Visszatérítendő összeg (3. pont)")
VKT_ROW(transfer3, "PBNumEdit76", "H", "", "", "Átvezetendő összeg (3. pont)")
VKT_ROW(transfer4, "PBNumEdit77", "H", "", "", "Átvezetendő összeg (4. pont)")
} // namespace sheetH

#undef VKT_ROW

} // namespace rows
} // namespace vkt
