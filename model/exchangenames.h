#pragma once

// The open exchange format's names of the fields (storage/exchange.h): the
// rows table (model/rows.h) carried on to the keys of the JSON file. An
// amount row is keyed by its row code on the form, taken from the rows
// table; every other field by a name for what it holds.

#include "rows.h"

#include <initializer_list>

namespace vkt {

// Where each field of the return stands in the exchange format. `object`
// is the member of the top-level object that holds the field's key
// ("sorok", "A" ...); `key` is the form's row code for an amount row, else
// a name for what the field holds. A derived field
// is one that a rule writes: exported to be read, recomputed on import.
// The two tables and the declaration-type check group are arrays of their
// own (storage/exchange.cpp); every other field of the return is here,
// except the focus holder Edit11, which holds nothing of the return.
struct ExchangeName {
    const char *control;
    const char *object;
    const char *key;
    bool derived = false;
};

// The codes of the items of a choice, in item order, as the exchange
// format names them.
struct ChoiceCodes {
    const char *control;
    std::initializer_list<const char *> codes;
};

namespace exchange {

inline constexpr bool derived = true;

inline constexpr ExchangeName names[] = {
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
    // "II. BEVALLÁS JELLEGE" (the declaration types are the array "jelleg")
    {"LMDRadioGroup2", "bevallas", "zaro_bevallas_oka"},
    {"DateTimePicker2", "bevallas", "idoszak_kezdete"},
    {"DateTimePicker3", "bevallas", "idoszak_vege"},
    // "III." the simplified methods of 2009 and 2010, "IV. EGYÉB ADATOK"
    {"LMDRadioGroup5", "egyszerusitett_mod", "2009"},
    {"LMDRadioGroup6", "egyszerusitett_mod", "2010"},
    {"LMDRadioGroup3", "egyeb_adatok", "konyvvezetes"},
    {"LMDRadioGroup4", "egyeb_adatok", "adoalap_megosztas"},
    // "VII."
    {"LMDCheckBox1", "egyeb_adatok", "tarsasagi_adoeloleg_kiegeszites"},
    // "V. AZ ADÓ KISZÁMÍTÁSA"
    {rows::r9111.name, "sorok", rows::r9111.place.row},
    {rows::r9112.name, "sorok", rows::r9112.place.row},
    {rows::r9113.name, "sorok", rows::r9113.place.row},
    {rows::r9114.name, "sorok", rows::r9114.place.row},
    {rows::r9115.name, "sorok", rows::r9115.place.row},
    {rows::r911.name, "sorok", rows::r911.place.row, derived},
    {rows::r911Work.name, "sorok", "911_9111_9115", derived},
    {rows::r912.name, "sorok", rows::r912.place.row},
    {rows::r913.name, "sorok", rows::r913.place.row},
    {rows::r9131.name, "sorok", rows::r9131.place.row},
    {rows::r914.name, "sorok", rows::r914.place.row},
    {rows::r915.name, "sorok", rows::r915.place.row, derived},
    {rows::r916.name, "sorok", rows::r916.place.row},
    {rows::r917.name, "sorok", rows::r917.place.row},
    {rows::r918.name, "sorok", rows::r918.place.row},
    {rows::r919.name, "sorok", rows::r919.place.row, derived},
    {rows::r920.name, "sorok", rows::r920.place.row},
    {rows::r921.name, "sorok", rows::r921.place.row},
    {rows::r922.name, "sorok", rows::r922.place.row},
    {rows::r923.name, "sorok", rows::r923.place.row, derived},
    {rows::r924.name, "sorok", rows::r924.place.row},
    {rows::r925.name, "sorok", rows::r925.place.row},
    {rows::r926.name, "sorok", rows::r926.place.row, derived},
    {rows::r927.name, "sorok", rows::r927.place.row},
    {rows::r928.name, "sorok", rows::r928.place.row},
    {rows::r929.name, "sorok", rows::r929.place.row, derived},
    {rows::r10.name, "sorok", rows::r10.place.row},
    // "VI. ADÓELŐLEG BEVALLÁS"
    {"DateTimePicker4", "eloleg", "idoszak_kezdete"},
    {"DateTimePicker5", "eloleg", "idoszak_vege"},
    {"DateTimePicker6", "eloleg", "1_esedekesseg"},
    {rows::advance1.name, "eloleg", rows::advance1.place.row},
    {"DateTimePicker7", "eloleg", "2_esedekesseg"},
    {rows::advance2.name, "eloleg", rows::advance2.place.row, derived},
    {"DateTimePicker8", "eloleg", "3_esedekesseg"},
    {rows::advance3.name, "eloleg", rows::advance3.place.row, derived},
    // Sheets "A" to "D"
    {rows::sheetA::r911.name, "A", rows::sheetA::r911.place.row, derived},
    {rows::sheetA::r9111.name, "A", rows::sheetA::r9111.place.row},
    {rows::sheetA::r9112.name, "A", rows::sheetA::r9112.place.row},
    {rows::sheetA::r9113.name, "A", rows::sheetA::r9113.place.row},
    {rows::sheetA::r9114.name, "A", rows::sheetA::r9114.place.row},
    {rows::sheetA::r9115.name, "A", rows::sheetA::r9115.place.row},
    {rows::sheetA::r9116.name, "A", rows::sheetA::r9116.place.row},
    {rows::sheetA::r9117.name, "A", rows::sheetA::r9117.place.row},
    {rows::sheetB::r911.name, "B", rows::sheetB::r911.place.row, derived},
    {rows::sheetB::r9111.name, "B", rows::sheetB::r9111.place.row},
    {rows::sheetB::r9112.name, "B", rows::sheetB::r9112.place.row},
    {rows::sheetB::r9113.name, "B", rows::sheetB::r9113.place.row},
    {rows::sheetB::r9114.name, "B", rows::sheetB::r9114.place.row},
    {rows::sheetB::r9115.name, "B", rows::sheetB::r9115.place.row},
    {rows::sheetB::r9116.name, "B", rows::sheetB::r9116.place.row},
    {rows::sheetB::r9117.name, "B", rows::sheetB::r9117.place.row},
    {rows::sheetC::r911.name, "C", rows::sheetC::r911.place.row, derived},
    {rows::sheetC::r9111.name, "C", rows::sheetC::r9111.place.row},
    {rows::sheetC::r9112.name, "C", rows::sheetC::r9112.place.row},
    {rows::sheetC::r9113.name, "C", rows::sheetC::r9113.place.row},
    {rows::sheetC::r9114.name, "C", rows::sheetC::r9114.place.row},
    {rows::sheetC::r9115.name, "C", rows::sheetC::r9115.place.row},
    {rows::sheetD::r911.name, "D", rows::sheetD::r911.place.row, derived},
    {rows::sheetD::r9111.name, "D", rows::sheetD::r9111.place.row},
    {rows::sheetD::r9112.name, "D", rows::sheetD::r9112.place.row},
    {rows::sheetD::r9113.name, "D", rows::sheetD::r9113.place.row},
    {rows::sheetD::r9114.name, "D", rows::sheetD::r9114.place.row},
    {rows::sheetD::r9115.name, "D", rows::sheetD::r9115.place.row},
    // Sheet "E": its rows carry no numbers on the form
    {"Edit12", "E", "nev"},
    {"Edit10", "E", "adoszam"},
    {"Edit13", "E", "adoazonosito_jel"},
    {rows::sheetE::flatRateIncome.name, "E", "atalanyado_alap"},
    {rows::sheetE::flatRateIncrease.name, "E", "atalanyado_alap_20_szazaleka", derived},
    {rows::sheetE::flatRateBase.name, "E", "atalanyadozo_adoalap", derived},
    {rows::sheetE::netRevenue.name, "E", "netto_arbevetel"},
    {rows::sheetE::netRevenueBase.name, "E", "netto_arbevetel_80_szazaleka", derived},
    {rows::sheetE::simplifiedTaxBase.name, "E", "eva_alap"},
    {rows::sheetE::simplifiedTaxHalf.name, "E", "eva_alap_50_szazaleka", derived},
    // Sheet "F"
    {rows::sheetF::r101.name, "F", rows::sheetF::r101.place.row},
    {rows::sheetF::r102.name, "F", rows::sheetF::r102.place.row},
    {rows::sheetF::r103.name, "F", rows::sheetF::r103.place.row},
    {rows::sheetF::r104.name, "F", rows::sheetF::r104.place.row},
    {rows::sheetF::r105.name, "F", rows::sheetF::r105.place.row},
    {rows::sheetF::r106.name, "F", rows::sheetF::r106.place.row},
    {rows::sheetF::r107.name, "F", rows::sheetF::r107.place.row},
    {rows::sheetF::r108.name, "F", rows::sheetF::r108.place.row},
    // Sheet "H" (its table is the array "koztartozasok")
    {"LMDRadioGroup1", "H", "nyilatkozat"},
    {rows::sheetH::refund2.name, "H", "visszaterites_2"},
    {rows::sheetH::refund3.name, "H", "visszaterites_3"},
    {rows::sheetH::transfer3.name, "H", "atvezetes_3"},
    {rows::sheetH::transfer4.name, "H", "atvezetes_4"},
};

inline const ChoiceCodes choices[] = {
    {"LMDCheckGroup1",
     {"eves", "zaro", "elotarsasagi", "elteru_uzleti_ev", "evkozben_kezdo", "elteru_uzleti_ev_atteres",
      "mezogazdasagi_ostermelo", "allando_jellegu_tevekenyseg"}},
    {"LMDRadioGroup2",
     {"felszamolas", "vegelszamolas", "atalakulas", "sajat_megszuntetes", "hatosagi_megszuntetes",
      "elotarsasag_bejegyzes_elmaradt", "szekhely_athelyezes", "telephely_megszuntetes", "eva_alanyisag_megszunese",
      "adorendelet_hatalyon_kivul", "egyeb"}},
    {"LMDRadioGroup5", {"atalanyado", "arbevetel_4_millio_alatt", "eva", "nem_valaszt"}},
    {"LMDRadioGroup6", {"atalanyado", "arbevetel_4_millio_alatt", "eva", "nem_valaszt"}},
    {"LMDRadioGroup3", {"egyszeres", "kettos", "beveteli_es_koltseg", "beveteli"}},
    {"LMDRadioGroup4",
     {"szemelyi_raforditas", "eszkozertek", "szemelyi_raforditas_es_eszkozertek", "htv_3_melleklet_2_2", "nincs"}},
    {"LMDRadioGroup1",
     {"felhasznalas", "reszben_visszateritest", "visszateritest_es_atvezetest", "atvezetest", "teljes_visszateritest"}},
};

} // namespace exchange

} // namespace vkt
