// The checks of a return before printing: each check against a full valid
// return changed in one place, the sheets that the choices make mandatory,
// and the check-digit algorithms of the identifiers.
#include "returnfixture.h"
#include "returnwrites.h"

#include "rules/checks.h"

#include "model/catalogue.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTest>

using namespace vkt;
using Fault = rules::ids::Fault;
Q_DECLARE_METATYPE(Fault)

namespace {

// "LEVEL NAME" and a word of the sentence, for each finding.
// The review of a return, checked to lead each finding to a control the
// taxpayer can change: enabled and shown.
std::vector<Finding> reviewLeadingToControls(const ReturnModel &model)
{
    std::vector<Finding> findings = rules::reviewReturn(model);
    for (const Finding &f : findings) {
        const Field &field = model.field(f.field);
        if (!field.isEnabled() || !field.isVisible()) {
            qWarning("finding on a control that cannot be changed: %s", qPrintable(f.name()));
            return {};
        }
    }
    return findings;
}

QStringList described(const std::vector<Finding> &findings, const QStringList &expected)
{
    QStringList out;
    for (std::size_t i = 0; i < findings.size(); ++i) {
        const Finding &f = findings[i];
        QString line = levelName(f.level) + QLatin1Char(' ') + f.name();
        // Show the expected word when the sentence holds it, else the sentence.
        const QString word =
            i < std::size_t(expected.size()) ? expected[qsizetype(i)].section(QLatin1Char(' '), 2) : QString();
        line += QLatin1Char(' ') + (!word.isEmpty() && f.text.contains(word) ? word : f.text);
        out << line;
    }
    return out;
}

// Sheet "E" under methods 0 to 2 replaces the rows 911 to 914 (zero now);
// the valid return's 9131 and subcontractor go with them, and so do its
// rows 920 and 922. The advances paid then exceed the tax: the overpayment
// is kept for later tax (sheet "H", option 1).
QStringList simplifiedMethod(int method)
{
    QStringList changes{QStringLiteral("LMDRadioGroup5=%1").arg(method),
                        "AdvStringGrid2[1,1]=",
                        "AdvStringGrid2[2,1]=",
                        "AdvStringGrid2[3,1]=",
                        "AdvStringGrid2[4,1]=0",
                        "PBNumEdit10=0",
                        "PBNumEdit14=0",
                        "Edit7=8123456786",
                        "LMDRadioGroup1=0"};
    // An EVA taxpayer's tax number carries the VAT code 3.
    if (method == 2)
        changes << "Edit5=10625790-3-44";
    return changes;
}

// Rows 9111-9115 of section V left for one of sheets "A" to "D".
const QStringList mainRowsEmpty{"PBNumEdit30=0"};

} // namespace

class Checks : public QObject {
    Q_OBJECT
    static void addMandatorySheetRows();
private slots:
    void findings_data();
    void findings();
    void validReturnHasNoFindingsAndStaysUnchanged();
    void lawfulReturnsHaveNoError_data();
    void lawfulReturnsHaveNoError();
    void exemptionAtItsLimit_data();
    void exemptionAtItsLimit();
    void identifiers_data();
    void identifiers();
    void exactlyOneCheckDigitFits();
    void everyCheckNamesFieldsAndExamplesThatHold();
    void manualPagesGiveTaxNumbersThatHold();
};

// Each case changes the valid return and lists every finding expected, in
// order: "LEVEL NAME word-of-the-sentence". The cases of single fields come
// first, then those of the sheets that the choices make mandatory.
void Checks::findings_data()
{
    QTest::addColumn<QStringList>("changes");
    QTest::addColumn<QStringList>("expected");
    const auto row = [](const char *name, const QStringList &changes, const QStringList &expected) {
        QTest::newRow(name) << changes << expected;
    };

    row("valid", {}, {});
    // Section I.
    row("name empty", {"Edit1="}, {"hiba Edit1 neve"});
    row("address blanks only", {"Edit2=   "}, {"hiba Edit2 címe"});
    row("neither tax number nor id", {"Edit5="}, {"hiba Edit5 Sem az adószám"});
    row("tax id instead of tax number", {"Edit5=", "Edit7=8123456786"}, {});
    // Tax numbers: the taxpayer's, sheet "E" and the subcontractors'.
    row("tax number check digit", {"Edit5=12345678-2-13"}, {"hiba Edit5 ellenőrző", "figyelmeztetés Edit6 első nyolc"});
    row("tax number without hyphens", {"Edit5=10625790444"}, {});
    row("tax number short", {"Edit5=1062579-4-44"}, {"hiba Edit5 formája"});
    row("tax number letters", {"Edit5=1062579O-4-44"}, {"hiba Edit5 formája"});
    row("tax number VAT code 6", {"Edit5=10625790-6-44"}, {"hiba Edit5 áfakód"});
    row("tax number VAT code 0", {"Edit5=10625790-0-44"}, {"hiba Edit5 áfakód"});
    row("sheet E tax number", {"Edit10=10625791-4-44"}, {"hiba Edit10 ellenőrző", "figyelmeztetés Edit10 eltér"});
    row("subcontractor's tax number", {"AdvStringGrid2[3,1]=10537914-4-4"}, {"hiba AdvStringGrid2[3,1] formája"});
    // Tax identification numbers.
    row("tax id check digit", {"Edit7=8123456787"}, {"hiba Edit7 ellenőrző"});
    row("tax id remainder 10", {"Edit7=8000000300"}, {"hiba Edit7 ellenőrző"});
    row("tax id nine digits", {"Edit7=812345678"}, {"hiba Edit7 tíz számjegy"});
    row("technical number", {"Edit7=1234567890"}, {});
    row("sheet E tax id", {"Edit13=8123456780"}, {"hiba Edit13 ellenőrző", "figyelmeztetés Edit13 eltér"});
    // Bank accounts.
    row("account with blank", {"Edit8=10032000 06056353"}, {});
    row("account of three groups", {"Edit8=10032000-06056353-00000000"}, {});
    row("account without separators", {"Edit8=1003200006056353"}, {});
    row("account first group", {"Edit8=10032001-06056353"}, {"hiba Edit8 ellenőrző"});
    row("account second group", {"Edit8=10032000-06056354"}, {"hiba Edit8 ellenőrző"});
    row("account short", {"Edit8=10032000-0605635"}, {"hiba Edit8 kétszer vagy háromszor"});
    row("public debt's account",
        {"AdvStringGrid1[1,1]=NAV", "AdvStringGrid1[3,1]=5000", "AdvStringGrid1[4,1]=10032000-06056354"},
        {"hiba AdvStringGrid1[4,1] ellenőrző"});
    // Statistical code.
    row("statistical code without separators", {"Edit6=10625790192011401"}, {});
    row("statistical code short", {"Edit6=10625790-1920-114"}, {"hiba Edit6 8, 4, 3 és 2"});
    row("statistical code of another firm", {"Edit6=10537914-6419-114-01"}, {"figyelmeztetés Edit6 első nyolc"});
    // Section II.
    row("no declaration type", {"LMDCheckGroup1=00000000"}, {"hiba LMDCheckGroup1 jellege"});
    row("closing return with its reason", {"LMDCheckGroup1=11000000", "LMDRadioGroup2=1"}, {});
    // Ticking "Záró bevallás" chooses no reason: the taxpayer picks one.
    row("closing return without reason", {"LMDCheckGroup1=11000000"}, {"hiba LMDRadioGroup2 okát"});
    row("period reversed", {"DateTimePicker2=2009-12-01", "DateTimePicker3=2009-06-30"},
        {"hiba DateTimePicker2 későbbi", "figyelmeztetés LMDCheckGroup1 rövidebb"});
    row("period outside 2009", {"DateTimePicker2=2008-07-01!"},
        {"hiba DateTimePicker2 Ez a dátum nem 2009-es", "figyelmeztetés LMDCheckGroup1 rövidebb"});
    row("business year other than the calendar year",
        {"LMDCheckGroup1=10010000", "DateTimePicker2=2008-07-01", "DateTimePicker3=2009-06-30"}, {});
    // Choices left empty.
    row("no method for 2009", {"LMDRadioGroup5=-1!"}, {"hiba LMDRadioGroup5 2009"});
    row("no method for 2010", {"LMDRadioGroup6=-1!"}, {"hiba LMDRadioGroup6 2010"});
    row("no book-keeping", {"LMDRadioGroup3=-1!"}, {"figyelmeztetés LMDRadioGroup3 könyvvezetés"});
    row("no apportionment choice", {"LMDRadioGroup4=-1!"}, {"figyelmeztetés LMDRadioGroup4 megosztás"});
    // The sheets in use agree with the sheets that hold data.
    // Method 0 cleared rows 912-914, so row 9131 no longer matches sheet "G".
    row("sheet E left filled", {"LMDRadioGroup5=0", "PBNumEdit23=100000", "LMDRadioGroup5=3"},
        {"figyelmeztetés LMDRadioGroup5 „E” lapon", "figyelmeztetés PBNumEdit4 9131"});
    row("sheet F without apportionment", {"LMDRadioGroup4=4"},
        {"figyelmeztetés LMDRadioGroup4 „F” lapon", "hiba PBNumEdit10 megosztás nélkül"});
    row("sheet A adding up to 0", {"PBNumEdit36=100", "PBNumEdit42=100"}, {"figyelmeztetés PBNumEdit36 911. sora 0"});
    row("subcontractors from the second row",
        {"AdvStringGrid2[1,2]=Alvállalkozó Bt.", "AdvStringGrid2[3,2]=10537914-4-44", "AdvStringGrid2[4,2]=1000000",
         "AdvStringGrid2[1,1]=", "AdvStringGrid2[2,1]=", "AdvStringGrid2[3,1]=", "AdvStringGrid2[4,1]=0"},
        {"figyelmeztetés AdvStringGrid2[1,1] első sora"});
    row("public debts from the second row", {"AdvStringGrid1[1,2]=NAV", "AdvStringGrid1[3,2]=5000"},
        {"figyelmeztetés AdvStringGrid1[1,1] első sora"});
    row("public debts from the second row with an option amount",
        {"PBNumEdit19=500000", "LMDRadioGroup1=3", "PBNumEdit77=5000", "AdvStringGrid1[1,2]=NAV",
         "AdvStringGrid1[3,2]=5000"},
        {});
    // An overpayment asks what becomes of it.
    row("overpayment without an option", {"PBNumEdit19=999999999"}, {"hiba LMDRadioGroup1 Túlfizetés esetén"});
    row("overpayment kept for later tax", {"PBNumEdit19=999999999", "LMDRadioGroup1=0"}, {});
    row("overpayment refunded in full", {"PBNumEdit19=999999999", "LMDRadioGroup1=4"}, {});
    // Rows bound by the form's captions.
    row("9131 above 913", {"PBNumEdit3=500000"}, {"hiba PBNumEdit4 913"});
    row("subcontractors' total without apportionment",
        {"LMDRadioGroup4=4", "PBNumEdit63=0", "PBNumEdit67=0", "PBNumEdit10=35000000", "PBNumEdit14=35000000",
         "AdvStringGrid2[4,1]=999999"},
        {"figyelmeztetés PBNumEdit4 nem adják ki"});
    row("Kerekvárda's share of subcontractors with apportionment", {"AdvStringGrid2[4,1]=600000"}, {});
    row("share of subcontractors above 9131", {"AdvStringGrid2[4,1]=1200000"},
        {"figyelmeztetés PBNumEdit4 településre jutó"});
    row("negative amount", {"PBNumEdit16=-5"}, {"hiba PBNumEdit16 negatív"});
    row("negative amount on sheet H", {"PBNumEdit77=-1"}, {"hiba PBNumEdit77 negatív"});
    row("amount that is no number", {"PBNumEdit74=12a"}, {"hiba PBNumEdit74 nem szám"});
    row("table amount in digit groups", {"AdvStringGrid2[4,1]=1 000 000"}, {});
    row("table amount emptied", {"AdvStringGrid2[4,3]="}, {"hiba AdvStringGrid2[4,3] olvasható"});
    row("table amount with a letter", {"AdvStringGrid2[4,5]=5OO"},
        {"hiba AdvStringGrid2[1,5] alvállalkozó neve", "hiba AdvStringGrid2[4,5] olvasható"});
    row("negative public debt", {"AdvStringGrid1[1,1]=NAV", "AdvStringGrid1[3,1]=-10"},
        {"hiba AdvStringGrid1[3,1] negatív"});
    // Section V, rows 916-922: what the tax is computed from.
    // Where a change leaves the paid advances above the tax, the overpayment is
    // kept for later tax (sheet "H", option 1).
    row("920 and 922 left at 0", {"LMDRadioGroup1=0", "PBNumEdit10=0", "PBNumEdit14=0"}, {"hiba PBNumEdit10 adó is 0"});
    row("920 above 919 with apportionment", {"PBNumEdit10=40000000", "PBNumEdit14=40000000"},
        {"hiba PBNumEdit10 legfeljebb"});
    row("920 unlike 919 without apportionment",
        {"LMDRadioGroup4=4", "PBNumEdit63=0", "PBNumEdit67=0", "PBNumEdit10=30000000", "PBNumEdit14=30000000"},
        {"hiba PBNumEdit10 megosztás nélkül"});
    row("922 not 920 - 921", {"PBNumEdit14=19000000"}, {"hiba PBNumEdit14 különbözete"});
    row("exemption above its limit", {"LMDRadioGroup1=0", "PBNumEdit11=20000000", "PBNumEdit14=0"},
        {"hiba PBNumEdit11 2,5 millió"});
    row("exemption of a small business", // 919 = 2 000 000, all of it exempt
        {"LMDRadioGroup1=0", "PBNumEdit30=17000000", "PBNumEdit10=2000000", "PBNumEdit11=2000000", "PBNumEdit14=0"},
        {});
    row("exemption above 920",
        {"LMDRadioGroup1=0", "PBNumEdit30=17000000", "PBNumEdit10=1000000", "PBNumEdit11=2000000", "PBNumEdit14=0"},
        {"hiba PBNumEdit11 nem lehet nagyobb"});
    row("919 negative", {"LMDRadioGroup1=0", "PBNumEdit7=40000000", "PBNumEdit10=0", "PBNumEdit14=0"},
        {"hiba PBNumEdit7 919. sor negatív"});
    row("employment relief under a simplified method",
        {"LMDRadioGroup1=0", "LMDRadioGroup5=1", "PBNumEdit26=3000000", "PBNumEdit7=100000", "PBNumEdit12=50000",
         "AdvStringGrid2[1,1]=", "AdvStringGrid2[2,1]=", "AdvStringGrid2[3,1]=", "AdvStringGrid2[4,1]=0",
         "PBNumEdit10=2350000", "PBNumEdit11=2350000", "PBNumEdit14=0"},
        {"figyelmeztetés PBNumEdit7 916–918", "figyelmeztetés PBNumEdit12 916–918"});
    // The simplified methods and their limits.
    row("80 % method above 4 million",
        {"LMDRadioGroup1=0", "LMDRadioGroup5=1", "PBNumEdit26=6000000", "AdvStringGrid2[1,1]=", "AdvStringGrid2[2,1]=",
         "AdvStringGrid2[3,1]=", "AdvStringGrid2[4,1]=0", "PBNumEdit10=4800000", "PBNumEdit14=4800000"},
        {"figyelmeztetés PBNumEdit26 4 millió"});
    row("2010 statement b. above 4 million", {"LMDRadioGroup6=1"}, {"figyelmeztetés LMDRadioGroup6 4 millió"});
    row("private person's relief without tax id", {"PBNumEdit17=1000"}, {"figyelmeztetés Edit7 925"});
    row("private person's relief with tax id", {"PBNumEdit17=1000", "Edit7=8123456786"}, {});
    // Row 911 has one source.
    row("sheet A beside the main rows", {"PBNumEdit36=1000000"},
        {"hiba PBNumEdit36 a nyomtatvány sorrendjében (az V. szakasz, majd az „A”, „B”, „C”, „D” lap) az utolsó"});
    row("sheets A and D",
        {"LMDRadioGroup1=0", "PBNumEdit36=1000000", "PBNumEdit58=2000000", "PBNumEdit30=0", "PBNumEdit2=0",
         "PBNumEdit3=0", "PBNumEdit4=0", "PBNumEdit5=0", "AdvStringGrid2[4,1]=0", "PBNumEdit10=2000000",
         "PBNumEdit11=2000000", "PBNumEdit14=0"},
        {"hiba PBNumEdit58 több helyen"});
    row("insurer's technical loss", // sheet B only: 911 = -1 000 000 + 9 000 000
        {"LMDRadioGroup1=0", "PBNumEdit30=0", "PBNumEdit2=0", "PBNumEdit3=0", "PBNumEdit4=0", "PBNumEdit5=0",
         "AdvStringGrid2[1,1]=", "AdvStringGrid2[2,1]=", "AdvStringGrid2[3,1]=", "AdvStringGrid2[4,1]=0",
         "PBNumEdit44=-1000000", "PBNumEdit45=9000000", "PBNumEdit10=4000000", "PBNumEdit14=4000000"},
        {});
    // Row 928 and section VII.
    row("top-up paid, not declared", {"PBNumEdit20=50000"}, {"figyelmeztetés PBNumEdit20 VII."});
    row("top-up declared, not paid", {"LMDCheckBox1=1"}, {"figyelmeztetés LMDCheckBox1 928"});
    row("top-up declared and paid", {"PBNumEdit20=50000", "LMDCheckBox1=1"}, {});
    // Section II: the period and the start against the declaration type.
    row("part of the year as an annual return", {"DateTimePicker2=2009-04-01"},
        {"figyelmeztetés LMDCheckGroup1 rövidebb"});
    row("part of the year, started during the year",
        {"LMDCheckGroup1=10001000", "DateTimePicker1=2009-04-01", "DateTimePicker2=2009-04-01"}, {});
    row("started after the period's start", {"DateTimePicker1=2009-04-01"},
        {"figyelmeztetés DateTimePicker1 megkezdésének"});
    // A starter's start lies within the period.
    row("starter who started years before", {"LMDCheckGroup1=10001000", "DateTimePicker1=2005-03-01!"},
        {"hiba DateTimePicker1 Évközben kezdő"});
    row("starter who starts after the period", {"LMDCheckGroup1=10001000", "DateTimePicker1=2010-01-04!"},
        {"hiba DateTimePicker1 Évközben kezdő"});
    // Sheet "G": a subcontractor needs a tax number.
    row("subcontractor without tax number", {"AdvStringGrid2[3,1]="}, {"hiba AdvStringGrid2[3,1] adószám"});
    // Sheet "H": the option and its amounts (929 = -600 000 after 927 = 1 000 000).
    row("refund within the overpayment", {"PBNumEdit19=1000000", "LMDRadioGroup1=1", "PBNumEdit74=600000"}, {});
    // Above this return's overpayment a refund is right only with an
    // overpayment of earlier payments, which the return does not show.
    row("refund above the overpayment", {"PBNumEdit19=1000000", "LMDRadioGroup1=1", "PBNumEdit74=700000"},
        {"figyelmeztetés PBNumEdit74 korábbi befizetésekből"});
    row("refund option with 0", {"PBNumEdit19=1000000", "LMDRadioGroup1=1"}, {"hiba PBNumEdit74 összege 0"});
    row("refund and transfer above the overpayment",
        {"PBNumEdit19=1000000", "LMDRadioGroup1=2", "PBNumEdit75=400000", "PBNumEdit76=300000",
         "AdvStringGrid1[1,1]=NAV", "AdvStringGrid1[3,1]=300000"},
        {"figyelmeztetés PBNumEdit75 korábbi befizetésekből"});
    row("transfer unlike the debts",
        {"PBNumEdit19=1000000", "LMDRadioGroup1=3", "PBNumEdit77=300000", "AdvStringGrid1[1,1]=NAV",
         "AdvStringGrid1[3,1]=200000"},
        {"hiba PBNumEdit77 köztartozások"});
    row("transfer equal to the debts",
        {"PBNumEdit19=1000000", "LMDRadioGroup1=3", "PBNumEdit77=300000", "AdvStringGrid1[1,1]=NAV",
         "AdvStringGrid1[3,1]=200000", "AdvStringGrid1[1,2]=Vám", "AdvStringGrid1[3,2]=100000"},
        {});
    // Options 2 and 5 declare that there is no public debt.
    for (const char *option : {"1", "4"})
        QTest::addRow("option %s beside a public debt", option)
            << QStringList{"PBNumEdit19=1000000", QStringLiteral("LMDRadioGroup1=%1").arg(QLatin1String(option)),
                           "PBNumEdit74=600000", "AdvStringGrid1[1,1]=NAV", "AdvStringGrid1[3,1]=30000"}
            << QStringList{"hiba LMDRadioGroup1 köztartozása nincs"};
    // A statement without an overpayment in the return (929 = 300 000).
    for (const char *option : {"0", "4"})
        QTest::addRow("option %s without an overpayment", option)
            << QStringList{QStringLiteral("LMDRadioGroup1=%1").arg(QLatin1String(option))}
            << QStringList{"figyelmeztetés LMDRadioGroup1 nincs túlfizetés"};
    // Amounts in whole forints; the energy quantities of sheet "F" may have
    // decimals.
    row("fraction of a forint", {"PBNumEdit16=10,7"}, {"hiba PBNumEdit16 egész forint"});
    row("fraction of a forint in a table", {"AdvStringGrid2[4,1]=1000000,5"},
        {"hiba AdvStringGrid2[4,1] egész forint"});
    row("fraction of a quantity", {"PBNumEdit70=10,5", "PBNumEdit71=2,25"}, {});
    // EVA: the tax number's VAT code is 3.
    row("EVA with VAT code 4",
        simplifiedMethod(2)
            + QStringList{"PBNumEdit69=400000", "PBNumEdit10=200000", "PBNumEdit11=200000", "Edit5=10625790-4-44"},
        {"figyelmeztetés Edit5 kilencedik számjegy, 3"});
    // A starter's limit of the 80 % method is in proportion to its period
    // (184 days: 2 016 438 forints).
    const QStringList starterFromJuly{"LMDCheckGroup1=10001000", "DateTimePicker1=2009-07-01",
                                      "DateTimePicker2=2009-07-01"};
    row("starter's net revenue above its part of 4 million",
        simplifiedMethod(1) + starterFromJuly
            + QStringList{"PBNumEdit26=2100000", "PBNumEdit10=1680000", "PBNumEdit11=1680000"},
        {"figyelmeztetés PBNumEdit26 napjaival arányos"});
    row("starter's net revenue within its part of 4 million",
        simplifiedMethod(1) + starterFromJuly
            + QStringList{"PBNumEdit26=2000000", "PBNumEdit10=1600000", "PBNumEdit11=1600000"},
        {});

    // Sheet "E" repeats the taxpayer's data; the print takes section I's.
    row("sheet E repeats section I", {"Edit12= minta kereskedelmi  kft. ", "Edit10=10625790 4 44"}, {});
    row("sheet E names another taxpayer", {"Edit12=Más Kft."}, {"figyelmeztetés Edit12 eltér"});
    // Identifiers.
    row("tax number with blanks", {"Edit5=10625790 4 44"}, {});
    row("tax number of an unknown area", {"Edit5=10625790-4-45"}, {"figyelmeztetés Edit5 területi kód"});
    row("tax number all zeros", {"Edit5=00000000-1-02"}, {"hiba Edit5 csupa nulla", "figyelmeztetés Edit6 első nyolc"});
    row("tax id born after the tax year", {"Edit7=8999999999"}, {"hiba Edit7 születés"});
    row("statistical code without TEÁOR", {"Edit6=10625790-0000-114-01"}, {"figyelmeztetés Edit6 TEÁOR"});
    row("statistical code's base alone", {"Edit5=", "Edit7=8123456786", "Edit6=10625791-1920-114-01"},
        {"hiba Edit6 nem illik az első hét számjegyéhez"});

    // Every filled table row has its name.
    row("subcontractor without name", {"AdvStringGrid2[2,2]=Budapest"}, {"hiba AdvStringGrid2[1,2] alvállalkozó neve"});
    row("public debt without institution", {"AdvStringGrid1[3,1]=5000"}, {"hiba AdvStringGrid1[1,1] intézmény neve"});
    row("cells of blanks or 0 are empty", {"AdvStringGrid1[2,4]=  ", "AdvStringGrid2[4,5]= 0 "}, {});
    // Several at once: component order, then a table's cells row by row.
    row("component order",
        {"PBNumEdit16=-5", "AdvStringGrid2[2,3]=x", "AdvStringGrid2[4,2]=", "Edit5=12345678-2-13", "Edit1="},
        {"hiba Edit1 neve", "hiba Edit5 ellenőrző", "figyelmeztetés Edit6 első nyolc", "hiba PBNumEdit16 negatív",
         "hiba AdvStringGrid2[4,2] olvasható", "hiba AdvStringGrid2[1,3] alvállalkozó neve"});
    addMandatorySheetRows();
}

void Checks::findings()
{
    QFETCH(QStringList, changes);
    QFETCH(QStringList, expected);
    Return r;
    writeEntries(r.model(), validReturn() + changes);
    QCOMPARE(described(reviewLeadingToControls(r.model()), expected).join(u'\n'), expected.join(u'\n'));
}

void Checks::validReturnHasNoFindingsAndStaysUnchanged()
{
    Return r;
    writeEntries(r.model(), validReturn());
    const QStringList before = r.snapshot();
    QCOMPARE(described(rules::reviewReturn(r.model()), {}), QStringList());
    QCOMPARE(r.snapshot(), before);
}

// Returns of every kind that an adviser signs: each a variation of the
// valid return, and none with an error (a warning may ask to look again).
void Checks::lawfulReturnsHaveNoError_data()
{
    QTest::addColumn<QStringList>("changes");
    const auto kind = [](const char *name, const QStringList &changes) { QTest::newRow(name) << changes; };
    kind("main rows only",
         {"LMDRadioGroup4=4", "PBNumEdit63=0", "PBNumEdit67=0", "PBNumEdit10=35000000", "PBNumEdit14=35000000"});
    kind("bank on sheet A", mainRowsEmpty + QStringList{"PBNumEdit36=60000000", "PBNumEdit42=10000000"});
    kind("leasing firm on sheet A",
         mainRowsEmpty + QStringList{"PBNumEdit36=20000000", "PBNumEdit37=35000000", "PBNumEdit42=5000000"});
    kind("insurer with a technical loss", mainRowsEmpty + QStringList{"PBNumEdit44=-1000000", "PBNumEdit45=51000000"});
    kind("investment firm on sheet C", mainRowsEmpty + QStringList{"PBNumEdit52=20000000", "PBNumEdit53=30000000"});
    kind("venture capital on sheet D", mainRowsEmpty + QStringList{"PBNumEdit58=50000000"});
    kind("flat-rate",
         simplifiedMethod(0) + QStringList{"PBNumEdit23=1500000", "PBNumEdit10=1800000", "PBNumEdit11=1800000"});
    kind("80 %",
         simplifiedMethod(1) + QStringList{"PBNumEdit26=3200000", "PBNumEdit10=2560000", "PBNumEdit14=2560000"});
    kind("EVA", simplifiedMethod(2) + QStringList{"PBNumEdit69=6000000", "PBNumEdit10=3000000", "PBNumEdit14=3000000"});
    kind("apportioning with sheets F and G", {"LMDRadioGroup4=2", "PBNumEdit65=10000000", "PBNumEdit66=5000000"});
    kind("gas trader, annex point 2.2",
         {"LMDRadioGroup4=3", "PBNumEdit63=0", "PBNumEdit67=0", "PBNumEdit68=90000000", "PBNumEdit64=30000000"});
    kind("starter", {"LMDCheckGroup1=10001000", "DateTimePicker1=2009-04-01", "DateTimePicker2=2009-04-01"});
    kind("closing return", {"LMDCheckGroup1=11000000", "LMDRadioGroup2=1", "DateTimePicker3=2009-08-31"});
    kind("pre-company", {"LMDCheckGroup1=00100000", "DateTimePicker2=2009-03-01", "DateTimePicker3=2009-06-30"});
    kind("other business year",
         {"LMDCheckGroup1=10010000", "DateTimePicker2=2008-07-01", "DateTimePicker3=2009-06-30"});
    kind("921 exemption",
         {"LMDRadioGroup1=0", "PBNumEdit30=17000000", "PBNumEdit10=2000000", "PBNumEdit11=2000000", "PBNumEdit14=0"});
    // Each statement of sheet "H" on an overpayment of 600 000.
    const QStringList overpaid{"PBNumEdit19=1000000"};
    const QStringList debt{"AdvStringGrid1[1,1]=NAV", "AdvStringGrid1[2,1]=általános forgalmi adó",
                           "AdvStringGrid1[3,1]=300000", "AdvStringGrid1[4,1]=10032000-06056353"};
    kind("H 1: kept for later tax", overpaid + QStringList{"LMDRadioGroup1=0"});
    kind("H 2: part refunded", overpaid + QStringList{"LMDRadioGroup1=1", "PBNumEdit74=600000"});
    kind("H 3: refunded and transferred",
         overpaid + debt + QStringList{"LMDRadioGroup1=2", "PBNumEdit75=300000", "PBNumEdit76=300000"});
    kind("H 4: transferred", overpaid + debt + QStringList{"LMDRadioGroup1=3", "PBNumEdit77=300000"});
    kind("H 5: all refunded", overpaid + QStringList{"LMDRadioGroup1=4"});
}

void Checks::lawfulReturnsHaveNoError()
{
    QFETCH(QStringList, changes);
    Return r;
    writeEntries(r.model(), validReturn() + changes);
    const std::vector<Finding> findings = rules::reviewReturn(r.model());
    const bool anyError =
        std::any_of(findings.begin(), findings.end(), [](const Finding &f) { return f.level == Level::Error; });
    QVERIFY2(!anyError, qPrintable(described(findings, {}).join(u'\n')));
}

// The exemption of the decree at 919 = 2 500 000 and one forint above: within
// the limit 921 is all of 920, above it 0.
void Checks::exemptionAtItsLimit_data()
{
    QTest::addColumn<int>("row919");
    QTest::addColumn<bool>("exempt"); // 921 = 920 (922 = 0), else 921 = 0 (922 = 920)
    QTest::addColumn<QString>("finding");
    QTest::newRow("at the limit, exempt") << 2'500'000 << true << QString();
    QTest::newRow("at the limit, not exempt") << 2'500'000 << false << "hiba PBNumEdit11 teljes települési";
    QTest::newRow("one above, exempt") << 2'500'001 << true << "hiba PBNumEdit11 2,5 millió";
    QTest::newRow("one above, not exempt") << 2'500'001 << false << QString();
}

void Checks::exemptionAtItsLimit()
{
    QFETCH(int, row919);
    QFETCH(bool, exempt);
    QFETCH(QString, finding);
    Return r;
    // 919 = 9111 - 15 000 000 of the valid return's rows 912-914.
    const QString base = QString::number(row919);
    writeEntries(r.model(),
                 validReturn()
                     + QStringList{"LMDRadioGroup1=0", "PBNumEdit30=" + QString::number(row919 + 15'000'000),
                                   "PBNumEdit10=" + base, "PBNumEdit11=" + (exempt ? base : "0"),
                                   "PBNumEdit14=" + (exempt ? "0" : base)});
    QCOMPARE(r.model().field(u"PBNumEdit9").text(), r.model().field(u"PBNumEdit10").text());
    const QStringList expected = finding.isEmpty() ? QStringList() : QStringList{finding};
    QCOMPARE(described(rules::reviewReturn(r.model()), expected), expected);
}

// Under every method of section III and every apportionment of section IV,
// with the sheet that the choice makes mandatory filled or left empty.
void Checks::addMandatorySheetRows()
{
    const char *sheetE[] = {"PBNumEdit23", "PBNumEdit26", "PBNumEdit69"};
    // A base of 400 000 on sheet "E" gives a 919 of 480 000, 320 000 or
    // 200 000, exempt under the decree (921 = 920).
    const char *base919[] = {"480000", "320000", "200000"};
    // clang-format off
    for (int method = 0; method < 3; ++method) {
        // A flat-rate base of 0 is lawful (a year without income).
        QTest::addRow("method %d, sheet E empty", method)
            << simplifiedMethod(method)
            << (method == 0 ? QStringList{}
                            : QStringList{QStringLiteral("hiba %1 „E” lap").arg(QLatin1String(sheetE[method]))});
        QTest::addRow("method %d, sheet E filled", method)
            << (simplifiedMethod(method)
                + QStringList{QStringLiteral("%1=400000").arg(QLatin1String(sheetE[method])),
                              QStringLiteral("PBNumEdit10=%1").arg(QLatin1String(base919[method])),
                              QStringLiteral("PBNumEdit11=%1").arg(QLatin1String(base919[method]))})
            << QStringList{};
    }
    QTest::newRow("method 3, sheet E empty") << QStringList{"LMDRadioGroup5=3"} << QStringList{};
    // Each method needs its rows of sheet "F"; a partial pair of energy rows
    // is a half-filled method 3.
    const QStringList energyOnly{"PBNumEdit63=0", "PBNumEdit67=0", "PBNumEdit70=10", "PBNumEdit71=5"};
    const QStringList missing[] = {{"PBNumEdit63", "PBNumEdit67"},
                                   {"PBNumEdit65", "PBNumEdit66"},
                                   {"PBNumEdit63", "PBNumEdit65", "PBNumEdit66", "PBNumEdit67"},
                                   {}};
    for (int apportionment = 0; apportionment < 4; ++apportionment) {
        const QString choose = QStringLiteral("LMDRadioGroup4=%1").arg(apportionment);
        QTest::addRow("apportionment %d, sheet F empty", apportionment)
            << QStringList{choose, "PBNumEdit63=0", "PBNumEdit67=0"} << QStringList{"hiba PBNumEdit63 „F” lap üres"};
        QStringList expected;
        for (const QString &name : missing[apportionment])
            expected << QStringLiteral("figyelmeztetés %1 módszerhez").arg(name);
        QTest::addRow("apportionment %d, only the energy rows 107-108", apportionment) << (QStringList{choose} + energyOnly) << expected;
    }
    QTest::newRow("apportionment 3, row 108 without 107") << QStringList{"LMDRadioGroup4=3", "PBNumEdit63=0", "PBNumEdit67=0", "PBNumEdit71=5"} << QStringList{"figyelmeztetés PBNumEdit70 módszerhez", "hiba PBNumEdit71 nem lehet nagyobb"};
    QTest::newRow("part above its total") << QStringList{"PBNumEdit67=50000000"} << QStringList{"hiba PBNumEdit67 nem lehet nagyobb"};
    QTest::newRow("no apportionment, sheet F empty") << QStringList{"LMDRadioGroup4=4", "PBNumEdit63=0", "PBNumEdit67=0", "PBNumEdit10=35000000", "PBNumEdit14=35000000"} << QStringList{};
    QTest::newRow("one method above 100 million") << QStringList{"PBNumEdit30=150000000"} << QStringList{"figyelmeztetés LMDRadioGroup4 100 millió"};
    QTest::newRow("combined method above 100 million") << QStringList{"PBNumEdit30=150000000", "LMDRadioGroup4=2", "PBNumEdit65=10000000", "PBNumEdit66=5000000"} << QStringList{};
    // clang-format on
}

// Published numbers and their near misses.
void Checks::identifiers_data()
{
    QTest::addColumn<int>("kind"); // 0 tax number, 1 tax id, 2 bank account, 3 statistical code
    QTest::addColumn<QString>("text");
    QTest::addColumn<Fault>("fault");
    // clang-format off
    const auto tax = [](const QByteArray &t, Fault f) {
        QTest::addRow("tax number %s", t.constData()) << 0 << QString::fromUtf8(t) << f;
    };
    const auto id = [](const QByteArray &t, Fault f) {
        QTest::addRow("tax id %s", t.constData()) << 1 << QString::fromUtf8(t) << f;
    };
    const auto bank = [](const QByteArray &t, Fault f) {
        QTest::addRow("account %s", t.constData()) << 2 << QString::fromUtf8(t) << f;
    };
    const auto stat = [](const QByteArray &t, Fault f) {
        QTest::addRow("statistical %s", t.constData()) << 3 << QString::fromUtf8(t) << f;
    };
    // clang-format on
    // Tax numbers of large firms, as they print them on their invoices.
    for (const char *t : {"10625790-4-44", "10537914-4-44", "10773381-2-44", "10484878-2-44", "10856417-2-44"})
        tax(t, Fault::None);
    tax(" 10625790-4-44 ", Fault::None);
    tax("12345678-2-13", Fault::CheckDigit);
    tax("10625791-4-44", Fault::CheckDigit);
    tax("10625790-9-44", Fault::Code);
    tax("10625790--4-44", Fault::Form);
    tax("10625790-4-444", Fault::Form);
    tax("10625790 4 44", Fault::None);
    tax("10625790\u20134\u201344", Fault::None); // en dashes, as a word processor pastes them
    tax("10625790\u20144\u201444", Fault::None); // em dashes
    tax("10625790  4 44", Fault::Form);
    tax("00000000-1-02", Fault::Zero);
    tax("12345676-1-12", Fault::None); // the example of the message
    for (const char *area : {"-4-02", "-4-20", "-4-22", "-4-44", "-4-51"})
        tax(QByteArray("10625790").append(area), Fault::None);
    for (const char *area : {"-4-00", "-4-01", "-4-21", "-4-45", "-4-50", "-4-52", "-4-99"})
        tax(QByteArray("10625790").append(area), Fault::Area);
    id("8123456786", Fault::None);
    id("8000000300", Fault::CheckDigit); // the remainder is 10: no digit fits
    id("7123456789", Fault::None);       // a technical number
    id("81234567860", Fault::Form);
    id("812345678-6", Fault::None);
    id("8123 456 786", Fault::None);
    id("8123\u2013456\u2013786", Fault::None);
    id("0000000000", Fault::Zero);
    id("8522291233", Fault::None);      // born 2009-12-31, the last day of the tax year
    id("8522300003", Fault::BirthDate); // born 2010-01-01
    id("8999999999", Fault::BirthDate); // born in 2140
    id("8000000008", Fault::None);      // born 1867-01-01
    // Accounts of the state treasury published for paying taxes.
    for (const char *t : {"10032000-06056353", "10032000-01076019", "10032000-06055912", "10032000 06055912"})
        bank(t, Fault::None);
    bank("10032000-06055912-00000000", Fault::None);
    bank("10032000-06055912-00000001", Fault::CheckDigit);
    bank("10032000-06055921", Fault::CheckDigit);
    bank("10032000-0605591", Fault::Form);
    bank("10032000-06055912-0000000", Fault::Form);
    bank("10032000--06055912", Fault::Form);
    bank("10032000\u201306055912", Fault::None);
    bank("00000000-00000000", Fault::Zero);
    bank("10032000-00000000", Fault::Zero);
    bank("12345676-12345676", Fault::None); // the examples of the message
    bank("12345676-12345676-12345676", Fault::None);
    stat("10625790-1920-114-01", Fault::None);
    stat("10625790 1920 114 01", Fault::None);
    stat("10625790-19201-14-01", Fault::Form);
    stat("12345676-6920-113-12", Fault::None); // the example of the message
    stat("10625791-1920-114-01", Fault::CheckDigit);
    stat("00000000-1920-114-01", Fault::Zero);
    stat("10625790-1920-114-00", Fault::Area);
    stat("10625790-1920-114-21", Fault::Area);
    stat("10625790-1920-114-20", Fault::None);
    stat("10625790-0000-114-01", Fault::Activity);
    stat("10625790-1920-000-01", Fault::LegalForm);
}

void Checks::identifiers()
{
    QFETCH(int, kind);
    QFETCH(QString, text);
    QFETCH(Fault, fault);
    using namespace rules::ids;
    Fault (*const read[])(QStringView) = {taxNumber, personId, bankAccount, statisticalCode};
    QCOMPARE(read[kind](text), fault);
}

// For any leading digits exactly one check digit fits (the tax id: at most
// one, none when the remainder is 10). The digits come from a generator whose
// seed the log shows; VKT_TEST_SEED=N runs the same digits again.
void Checks::exactlyOneCheckDigitFits()
{
    const quint32 seed = qEnvironmentVariableIsSet("VKT_TEST_SEED")
        ? quint32(qEnvironmentVariable("VKT_TEST_SEED").toUInt())
        : QRandomGenerator::system()->generate();
    qInfo("seed %u (VKT_TEST_SEED=%u draws the same digits)", seed, seed);
    QRandomGenerator random(seed);
    const auto digits = [&](int n) {
        QString s;
        for (int i = 0; i < n; ++i)
            s += QChar(u'0' + int(random.bounded(10)));
        return s;
    };
    for (int round = 0; round < 500; ++round) {
        const QString seven = digits(7), account = QStringLiteral("10032000-") + digits(15);
        // A birth date up to 2009-12-31 (day 52 229 from 1867-01-01).
        const QString nine =
            QLatin1Char('8') + QStringLiteral("%1").arg(random.bounded(52230), 5, 10, QLatin1Char('0')) + digits(3);
        int taxFits = 0, accountFits = 0, idFits = 0;
        for (int d = 0; d < 10; ++d) {
            const QString c = QString::number(d);
            taxFits += rules::ids::taxNumber(seven + c + QStringLiteral("-2-41")) == Fault::None;
            accountFits += rules::ids::bankAccount(account + c) == Fault::None;
            idFits += rules::ids::personId(nine + c) == Fault::None;
        }
        const QString replay = QStringLiteral(" (seed %1)").arg(seed);
        QVERIFY2(taxFits == 1, qPrintable(seven + replay));
        QVERIFY2(accountFits == 1, qPrintable(account + replay));
        int sum = 0;
        for (int i = 0; i < 9; ++i)
            sum += (i + 1) * nine[i].digitValue();
        QVERIFY2(idFits == (sum % 11 == 10 ? 0 : 1), qPrintable(nine + replay));
    }
}

// Every row of the check table looks at fields of the form, and every
// identifier that a sentence gives as an example passes its own check.
void Checks::everyCheckNamesFieldsAndExamplesThatHold()
{
    const QRegularExpression place(QStringLiteral("^(\\w+)(?:\\[(\\d+)\\])?$"));
    const QRegularExpression example(QStringLiteral("\\d{8}(?:-\\d+)+"));
    int examples = 0;
    for (const rules::CheckRow &check : rules::checkTable()) {
        QVERIFY(!check.places.isEmpty());
        for (const QString &p : check.places) {
            const auto m = place.match(p);
            QVERIFY2(m.hasMatch(), qPrintable(p));
            const FieldSpec *field = fieldSpec(m.captured(1));
            QVERIFY2(field, qPrintable(p));
            if (m.hasCaptured(2)) {
                QCOMPARE(field->kind, FieldKind::StringGrid);
                QVERIFY2(m.captured(2).toInt() >= 1 && m.captured(2).toInt() < field->columnCount, qPrintable(p));
            }
        }
        for (auto it = example.globalMatch(check.text); it.hasNext(); ++examples) {
            const QString text = it.next().captured();
            const QStringList groups = text.split(QLatin1Char('-'));
            using namespace rules::ids;
            const Fault fault = groups.size() == 3 && groups[1].size() == 1 ? taxNumber(text)
                : groups.size() == 4                                        ? statisticalCode(text)
                                                                            : bankAccount(text);
            QVERIFY2(fault == Fault::None, qPrintable(text));
        }
    }
    QCOMPARE(examples, 4);
}

// The tax numbers of the manual pages' examples (the exchange format's)
// pass the program's own check.
void Checks::manualPagesGiveTaxNumbersThatHold()
{
    const QRegularExpression taxNumber(QStringLiteral("\\b\\d{8}-\\d-\\d{2}\\b"));
    int examples = 0;
    for (const QFileInfo &page : QDir(QStringLiteral(VKT_MANUAL_PAGES)).entryInfoList({QStringLiteral("*.scd")})) {
        QFile file(page.filePath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        for (auto it = taxNumber.globalMatch(text); it.hasNext(); ++examples) {
            const QString number = it.next().captured();
            QVERIFY2(rules::ids::taxNumber(number) == Fault::None, qPrintable(page.fileName() + u' ' + number));
        }
    }
    QVERIFY(examples >= 2);
}

QTEST_GUILESS_MAIN(Checks)
#include "tst_checks.moc"
