// The checks of a return before printing: each check against a full valid
// return changed in one place, the sheets that the choices make mandatory,
// and the check-digit algorithms of the identifiers.
#include "returnfixture.h"
#include "returnwrites.h"

#include "rules/checks.h"

#include <QRandomGenerator>
#include <QTest>

using namespace vkt;
using rules::Finding;
using Fault = rules::ids::Fault;
Q_DECLARE_METATYPE(Fault)

namespace {

// "LEVEL NAME" and a word of the sentence, for each finding.
QStringList described(const std::vector<Finding> &findings, const QStringList &expected)
{
    QStringList out;
    for (std::size_t i = 0; i < findings.size(); ++i) {
        const Finding &f = findings[i];
        QString line = rules::levelName(f.level) + QLatin1Char(' ') + f.name();
        // Show the expected word when the sentence holds it, else the sentence.
        const QString word = i < std::size_t(expected.size()) ? expected[i].section(QLatin1Char(' '), 2) : QString();
        line += QLatin1Char(' ') + (!word.isEmpty() && f.text.contains(word) ? word : f.text);
        out << line;
    }
    return out;
}

} // namespace

class Checks : public QObject {
    Q_OBJECT
private slots:
    void findings_data();
    void findings();
    void validReturnHasNoFindingsAndStaysUnchanged();
    void mandatorySheets_data();
    void mandatorySheets();
    void identifiers_data();
    void identifiers();
    void exactlyOneCheckDigitFits();
};

// Each case changes the valid return and lists every finding expected, in
// order: "LEVEL NAME word-of-the-sentence".
void Checks::findings_data()
{
    QTest::addColumn<QStringList>("changes");
    QTest::addColumn<QStringList>("expected");
    const auto row = [](const char *name, QStringList changes, QStringList expected) {
        QTest::newRow(name) << changes << expected;
    };

    row("valid", {}, {});
    // Section I.
    row("name empty", {"Edit1="}, {"hiba Edit1 neve"});
    row("address blanks only", {"Edit2=   "}, {"hiba Edit2 címe"});
    row("neither tax number nor id", {"Edit5="}, {"hiba Edit5 Sem az adószám"});
    row("tax id instead of tax number", {"Edit5=", "Edit7=8123456786"}, {});
    // Tax numbers: the taxpayer's, sheet "E" and the subcontractors'.
    row("tax number check digit", {"Edit5=12345678-2-13"},
        {"hiba Edit5 ellenőrző", "figyelmeztetés Edit6 első nyolc"});
    row("tax number without hyphens", {"Edit5=10625790444"}, {});
    row("tax number short", {"Edit5=1062579-4-44"}, {"hiba Edit5 formája"});
    row("tax number letters", {"Edit5=1062579O-4-44"}, {"hiba Edit5 formája"});
    row("tax number VAT code 6", {"Edit5=10625790-6-44"}, {"hiba Edit5 áfakód"});
    row("tax number VAT code 0", {"Edit5=10625790-0-44"}, {"hiba Edit5 áfakód"});
    row("sheet E tax number", {"Edit10=10625791-4-44"}, {"hiba Edit10 ellenőrző"});
    row("subcontractor's tax number", {"AdvStringGrid2[3,1]=10537914-4-4"},
        {"hiba AdvStringGrid2[3,1] formája"});
    // Tax identification numbers.
    row("tax id check digit", {"Edit7=8123456787"}, {"hiba Edit7 ellenőrző"});
    row("tax id remainder 10", {"Edit7=8000000300"}, {"hiba Edit7 ellenőrző"});
    row("tax id nine digits", {"Edit7=812345678"}, {"hiba Edit7 tíz számjegy"});
    row("technical number", {"Edit7=1234567890"}, {});
    row("sheet E tax id", {"Edit13=8123456780"}, {"hiba Edit13 ellenőrző"});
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
    row("statistical code of another firm", {"Edit6=10537914-6419-114-01"},
        {"figyelmeztetés Edit6 első nyolc"});
    // Section II.
    row("no declaration type", {"LMDCheckGroup1=00000000"}, {"hiba LMDCheckGroup1 jellege"});
    row("closing return with its reason", {"LMDCheckGroup1=11000000", "LMDRadioGroup2=1"}, {});
    // Ticking "Záró bevallás" chooses no reason: the taxpayer picks one.
    row("closing return without reason", {"LMDCheckGroup1=11000000"}, {"hiba LMDRadioGroup2 okát"});
    row("period reversed", {"DateTimePicker2=2009-12-01", "DateTimePicker3=2009-06-30"},
        {"hiba DateTimePicker2 későbbi"});
    row("period outside 2009", {"DateTimePicker2=2008-07-01!"}, {"hiba DateTimePicker2 2009"});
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
    row("sheet F without apportionment", {"LMDRadioGroup4=4"}, {"figyelmeztetés LMDRadioGroup4 „F” lapon"});
    row("sheet A adding up to 0", {"PBNumEdit36=100", "PBNumEdit42=100"},
        {"figyelmeztetés PBNumEdit35 911. sora 0"});
    row("subcontractors from the second row",
        {"AdvStringGrid2[1,2]=Alvállalkozó Bt.", "AdvStringGrid2[4,2]=1000000", "AdvStringGrid2[1,1]=",
         "AdvStringGrid2[2,1]=", "AdvStringGrid2[3,1]=", "AdvStringGrid2[4,1]=0"},
        {"figyelmeztetés AdvStringGrid2[1,1] első sora"});
    row("public debts from the second row", {"AdvStringGrid1[1,2]=NAV", "AdvStringGrid1[3,2]=5000"},
        {"figyelmeztetés AdvStringGrid1[1,1] első sora"});
    row("public debts from the second row with an option amount",
        {"LMDRadioGroup1=1", "PBNumEdit74=5000", "AdvStringGrid1[1,2]=NAV", "AdvStringGrid1[3,2]=5000"}, {});
    // An overpayment asks what becomes of it.
    row("overpayment without an option", {"PBNumEdit19=999999999"},
        {"hiba LMDRadioGroup1 Túlfizetés esetén"});
    row("overpayment kept for later tax", {"PBNumEdit19=999999999", "LMDRadioGroup1=0"}, {});
    row("overpayment refunded in full", {"PBNumEdit19=999999999", "LMDRadioGroup1=4"}, {});
    // Rows bound by the form's captions.
    row("9131 above 913", {"PBNumEdit3=500000"}, {"hiba PBNumEdit4 913"});
    row("subcontractors' total", {"AdvStringGrid2[4,1]=999999"}, {"figyelmeztetés PBNumEdit4 9131"});
    row("negative amount", {"PBNumEdit16=-5"}, {"hiba PBNumEdit16 negatív"});
    row("negative amount on sheet H", {"PBNumEdit77=-1"}, {"hiba PBNumEdit77 negatív"});
    row("amount that is no number", {"PBNumEdit74=12a"}, {"hiba PBNumEdit74 nem szám"});
    row("table amount in digit groups", {"AdvStringGrid2[4,1]=1 000 000"}, {});
    row("table amount emptied", {"AdvStringGrid2[4,3]="}, {"hiba AdvStringGrid2[4,3] olvasható"});
    row("table amount with a letter", {"AdvStringGrid2[4,5]=5OO"},
        {"hiba AdvStringGrid2[1,5] alvállalkozó neve", "hiba AdvStringGrid2[4,5] olvasható"});
    row("negative public debt", {"AdvStringGrid1[1,1]=NAV", "AdvStringGrid1[3,1]=-10"},
        {"hiba AdvStringGrid1[3,1] negatív"});
    // Every filled table row has its name.
    row("subcontractor without name", {"AdvStringGrid2[2,2]=Budapest"}, {"hiba AdvStringGrid2[1,2] alvállalkozó neve"});
    row("public debt without institution", {"AdvStringGrid1[3,1]=5000"},
        {"hiba AdvStringGrid1[1,1] intézmény neve"});
    row("cells of blanks or 0 are empty", {"AdvStringGrid1[2,4]=  ", "AdvStringGrid2[4,5]= 0 "}, {});
    // Several at once: component order, then a table's cells row by row.
    row("component order",
        {"PBNumEdit16=-5", "AdvStringGrid2[2,3]=x", "AdvStringGrid2[4,2]=", "Edit5=12345678-2-13", "Edit1="},
        {"hiba Edit1 neve", "hiba Edit5 ellenőrző", "figyelmeztetés Edit6 első nyolc",
         "hiba PBNumEdit16 negatív", "hiba AdvStringGrid2[4,2] olvasható",
         "hiba AdvStringGrid2[1,3] alvállalkozó neve"});
}

void Checks::findings()
{
    QFETCH(QStringList, changes);
    QFETCH(QStringList, expected);
    Return r;
    writeEntries(r.model(), validReturn() + changes);
    QCOMPARE(described(rules::reviewReturn(r.model()), expected), expected);
}

void Checks::validReturnHasNoFindingsAndStaysUnchanged()
{
    Return r;
    writeEntries(r.model(), validReturn());
    const QStringList before = r.snapshot();
    QCOMPARE(described(rules::reviewReturn(r.model()), {}), QStringList());
    QCOMPARE(r.snapshot(), before);
}

// Under every method of section III and every apportionment of section IV,
// with the sheet that the choice makes mandatory filled or left empty.
void Checks::mandatorySheets_data()
{
    QTest::addColumn<QStringList>("changes");
    QTest::addColumn<QStringList>("expected");
    const char *sheetE[] = {"PBNumEdit23", "PBNumEdit26", "PBNumEdit69"};
    // Sheet "E" under methods 0 to 2 replaces the rows 911 to 914 (zero now);
    // the valid return's 9131 and subcontractor go with them.
    const QStringList simplified{"AdvStringGrid2[1,1]=", "AdvStringGrid2[2,1]=", "AdvStringGrid2[3,1]=",
                                 "AdvStringGrid2[4,1]=0"};
    for (int method = 0; method < 3; ++method) {
        QTest::addRow("method %d, sheet E empty", method)
            << (QStringList{QStringLiteral("LMDRadioGroup5=%1").arg(method)} + simplified)
            << QStringList{QStringLiteral("hiba %1 „E” lap").arg(QLatin1String(sheetE[method]))};
        QTest::addRow("method %d, sheet E filled", method)
            << (QStringList{QStringLiteral("LMDRadioGroup5=%1").arg(method),
                            QStringLiteral("%1=400000").arg(QLatin1String(sheetE[method]))}
                + simplified)
            << QStringList{};
    }
    QTest::newRow("method 3, sheet E empty") << QStringList{"LMDRadioGroup5=3"} << QStringList{};
    const QStringList emptyF{"PBNumEdit63=0", "PBNumEdit67=0"};
    for (int apportionment = 0; apportionment < 4; ++apportionment) {
        const QString choose = QStringLiteral("LMDRadioGroup4=%1").arg(apportionment);
        QTest::addRow("apportionment %d, sheet F empty", apportionment)
            << (QStringList{choose} + emptyF) << QStringList{"hiba PBNumEdit63 „F” lap üres"};
        QTest::addRow("apportionment %d, only row 108 filled", apportionment)
            << (QStringList{choose, "PBNumEdit71=5"} + emptyF) << QStringList{};
    }
    QTest::newRow("no apportionment, sheet F empty")
        << (QStringList{"LMDRadioGroup4=4"} + emptyF) << QStringList{};
}

void Checks::mandatorySheets()
{
    QFETCH(QStringList, changes);
    QFETCH(QStringList, expected);
    Return r;
    writeEntries(r.model(), validReturn() + changes);
    QCOMPARE(described(rules::reviewReturn(r.model()), expected), expected);
}

// Published numbers and their near misses.
void Checks::identifiers_data()
{
    QTest::addColumn<int>("kind"); // 0 tax number, 1 tax id, 2 bank account, 3 statistical code
    QTest::addColumn<QString>("text");
    QTest::addColumn<Fault>("fault");
    const auto tax = [](const char *t, Fault f) { QTest::addRow("tax number %s", t) << 0 << QString::fromLatin1(t) << f; };
    const auto id = [](const char *t, Fault f) { QTest::addRow("tax id %s", t) << 1 << QString::fromLatin1(t) << f; };
    const auto bank = [](const char *t, Fault f) { QTest::addRow("account %s", t) << 2 << QString::fromLatin1(t) << f; };
    const auto stat = [](const char *t, Fault f) { QTest::addRow("statistical %s", t) << 3 << QString::fromLatin1(t) << f; };
    // Tax numbers of large firms, as they print them on their invoices.
    for (const char *t : {"10625790-4-44", "10537914-4-44", "10773381-2-44", "10484878-2-44", "10856417-2-44"})
        tax(t, Fault::None);
    tax(" 10625790-4-44 ", Fault::None);
    tax("12345678-2-13", Fault::CheckDigit);
    tax("10625791-4-44", Fault::CheckDigit);
    tax("10625790-9-44", Fault::Code);
    tax("10625790--4-44", Fault::Form);
    tax("10625790-4-444", Fault::Form);
    tax("10625790 4 44", Fault::Form);
    id("8123456786", Fault::None);
    id("8000000300", Fault::CheckDigit); // the remainder is 10: no digit fits
    id("7123456789", Fault::None);       // a technical number
    id("81234567860", Fault::Form);
    id("812345678-6", Fault::Form);
    // Accounts of the state treasury published for paying taxes.
    for (const char *t : {"10032000-06056353", "10032000-01076019", "10032000-06055912", "10032000 06055912"})
        bank(t, Fault::None);
    bank("10032000-06055912-00000000", Fault::None);
    bank("10032000-06055912-00000001", Fault::CheckDigit);
    bank("10032000-06055921", Fault::CheckDigit);
    bank("10032000-0605591", Fault::Form);
    bank("10032000-06055912-0000000", Fault::Form);
    bank("10032000--06055912", Fault::Form);
    stat("10625790-1920-114-01", Fault::None);
    stat("10625790 1920 114 01", Fault::None);
    stat("10625790-19201-14-01", Fault::Form);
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
// one, none when the remainder is 10).
void Checks::exactlyOneCheckDigitFits()
{
    auto *random = QRandomGenerator::global();
    const auto digits = [&](int n) {
        QString s;
        for (int i = 0; i < n; ++i)
            s += QChar(u'0' + int(random->bounded(10)));
        return s;
    };
    for (int round = 0; round < 500; ++round) {
        const QString seven = digits(7), account = QStringLiteral("10032000-") + digits(15);
        const QString nine = QLatin1Char('8') + digits(8);
        int taxFits = 0, accountFits = 0, idFits = 0;
        for (int d = 0; d < 10; ++d) {
            const QString c = QString::number(d);
            taxFits += rules::ids::taxNumber(seven + c + QStringLiteral("-2-41")) == Fault::None;
            accountFits += rules::ids::bankAccount(account + c) == Fault::None;
            idFits += rules::ids::personId(nine + c) == Fault::None;
        }
        QVERIFY2(taxFits == 1, qPrintable(seven));
        QVERIFY2(accountFits == 1, qPrintable(account));
        int sum = 0;
        for (int i = 0; i < 9; ++i)
            sum += (i + 1) * nine[i].digitValue();
        QCOMPARE(idFits, sum % 11 == 10 ? 0 : 1);
    }
}

QTEST_GUILESS_MAIN(Checks)
#include "tst_checks.moc"
