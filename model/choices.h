#pragma once

// The choices of the form and the items that the program reads: which
// control is which group, and what each item index means. This is the one
// table of it; the rules, the checks and the report test a choice through
// these names, never by a bare number (the item indexes are also the values
// of the saved filling and the batch tool, so they never change). `codes`
// name the items in the exchange format (storage/exchange.h), in item order.
//
//     model.field(choices::method2009::group).itemIndex() == choices::method2009::none

namespace vkt::choices {

// clang-format off
// Section II, "Bevallás jellege" (LMDCheckGroup1): independent ticks.
namespace declarationType {
inline constexpr char group[] = "LMDCheckGroup1";
inline constexpr int annual = 0;               // "Éves bevallás"
inline constexpr int closingReturn = 1;        // "Záró bevallás"
inline constexpr int preCompany = 2;           // "Előtársasági bevallás"
inline constexpr int otherBusinessYear = 3;    // "Naptári évtől eltérő üzleti évet választó adózó bevallása"
inline constexpr int startedDuringYear = 4;    // "Évközben kezdő adózó bevallása"
inline constexpr int changeoverInterim = 5;    // "… áttérésének évérol készült évközi bevallása"
inline constexpr int primaryProducer = 6;      // "… mezőgazdasági őstermelő bevallása"
inline constexpr int becamePermanent = 7;      // "A Htv. 37. § (2) b) pontja alapján …"
inline constexpr int itemCount = 8;
inline constexpr const char *codes[itemCount] = {
    "eves", "zaro", "elotarsasagi", "elteru_uzleti_ev", "evkozben_kezdo", "elteru_uzleti_ev_atteres",
    "mezogazdasagi_ostermelo", "allando_jellegu_tevekenyseg"};
} // namespace declarationType

// Section II, "Záró bevallás oka" (LMDRadioGroup2): open only for a closing return.
namespace closingReason {
inline constexpr char group[] = "LMDRadioGroup2";
inline constexpr int liquidation = 0;          // "Felszámolás"
inline constexpr int windingUp = 1;            // "Végelszámolás"
inline constexpr int transformation = 2;       // "Átalakulás"
inline constexpr int endedByOwnDecision = 3;
inline constexpr int endedByAuthority = 4;
inline constexpr int preCompanyRefused = 5;
inline constexpr int seatMoved = 6;            // "Székhely áthelyezése"
inline constexpr int siteClosed = 7;           // "Telephely megszüntetése"
inline constexpr int simplifiedTaxEnded = 8;
inline constexpr int decreeRepealed = 9;
inline constexpr int other = 10;               // "Egyéb"
inline constexpr int itemCount = 11;
inline constexpr const char *codes[itemCount] = {
    "felszamolas", "vegelszamolas", "atalakulas", "sajat_megszuntetes", "hatosagi_megszuntetes",
    "elotarsasag_bejegyzes_elmaradt", "szekhely_athelyezes", "telephely_megszuntetes", "eva_alanyisag_megszunese",
    "adorendelet_hatalyon_kivul", "egyeb"};
} // namespace closingReason

// Section III: the simplified determination of the tax base, for 2009
// (LMDRadioGroup5, whose choice switches the main sheet and sheet "E") and
// for 2010 (LMDRadioGroup6, a statement only). Both groups have the same
// four items in the same order.
namespace method {
inline constexpr int flatRateIncomeTax = 0;            // flat-rate income tax payer, sheet "E" part I
inline constexpr int netRevenue = 1;                   // net revenue not above 4 million, sheet "E" part II
inline constexpr int simplifiedEntrepreneurialTax = 2; // simplified entrepreneurial tax, sheet "E" part III
inline constexpr int none = 3;                         // "Nem választok egyszerűsített meghatározási módot"
inline constexpr int itemCount = 4;
inline constexpr const char *codes[itemCount] = {"atalanyado", "arbevetel_4_millio_alatt", "eva", "nem_valaszt"};
// Items 0 to 2 take the tax base from sheet "E".
constexpr bool isSimplified(int item) { return item >= flatRateIncomeTax && item <= simplifiedEntrepreneurialTax; }
} // namespace method
namespace method2009 {
inline constexpr char group[] = "LMDRadioGroup5";
using namespace method;
} // namespace method2009
namespace method2010 {
inline constexpr char group[] = "LMDRadioGroup6";
using namespace method;
} // namespace method2010

// Section IV, "Könyvvezetés módja" (LMDRadioGroup3).
namespace bookKeeping {
inline constexpr char group[] = "LMDRadioGroup3";
inline constexpr int singleEntry = 0;          // "Egyszeres"
inline constexpr int doubleEntry = 1;          // "Kettos"
inline constexpr int revenueAndCosts = 2;      // "Bevételi és költségnyilvántartás"
inline constexpr int revenueOnly = 3;          // "Bevételi nyilvántartás"
inline constexpr int itemCount = 4;
inline constexpr const char *codes[itemCount] = {"egyszeres", "kettos", "beveteli_es_koltseg", "beveteli"};
} // namespace bookKeeping

// Section IV, "Alkalmazott adóalap megosztás módszere" (LMDRadioGroup4);
// items 0 to 3 apportion the tax base and need sheet "F".
namespace apportionment {
inline constexpr char group[] = "LMDRadioGroup4";
inline constexpr int personnelCosts = 0;       // rows 101-102
inline constexpr int assetValue = 1;           // rows 103-104
inline constexpr int personnelAndAssets = 2;   // rows 101-104
inline constexpr int energySupply = 3;         // "Htv. 3. számú melléklet 2.2. pontja szerinti megosztás", rows 105-108
inline constexpr int none = 4;                 // "nincs megosztás"
inline constexpr int itemCount = 5;
inline constexpr const char *codes[itemCount] = {
    "szemelyi_raforditas", "eszkozertek", "szemelyi_raforditas_es_eszkozertek", "htv_3_melleklet_2_2", "nincs"};
constexpr bool isApportioned(int item) { return item >= personnelCosts && item <= energySupply; }
} // namespace apportionment

// Sheet "H", "NYILATKOZAT TÚLFIZETÉSRŐL" (LMDRadioGroup1): what becomes of
// an overpayment, with the amounts that stand in each item's sentence.
namespace overpayment {
inline constexpr char group[] = "LMDRadioGroup1";
inline constexpr int keepAll = 0;              // all for later local business tax
inline constexpr int refundPart = 1;           // refund PBNumEdit74, keep the rest
inline constexpr int refundAndTransfer = 2;    // refund PBNumEdit75, transfer PBNumEdit76, keep the rest
inline constexpr int transferPart = 3;         // transfer PBNumEdit77, keep the rest
inline constexpr int refundAll = 4;            // refund the whole overpayment
inline constexpr int itemCount = 5;
inline constexpr const char *codes[itemCount] = {
    "felhasznalas", "reszben_visszateritest", "visszateritest_es_atvezetest", "atvezetest", "teljes_visszateritest"};
} // namespace overpayment
// clang-format on

} // namespace vkt::choices
