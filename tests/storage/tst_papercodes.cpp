// The return as the codes of its printed pages carry it: cut into the codes
// of a print and put together again in any order, it imports as the return
// it was; pages missing, foreign, mixed or damaged are refused by name and
// change nothing; a return larger than the codes hold is said, not cut.

#include "filling_fixture.h"

#include "model/error.h"
#include "model/returnmodel.h"
#include "rules/rules.h"
#include "storage/exchange.h"
#include "storage/filling.h"
#include "storage/papercodes.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTest>

#include <algorithm>
#include <random>

using namespace vkt;
using namespace vkt::storage;

namespace {

const RegionalSettings hu = RegionalSettings::hungarian();

QStringList dump(const ReturnModel &m) { return test::fieldValues(m, test::Dates::Included); }

const PrintStamp stampA{u"5382091527"_qs, QDateTime(QDate(2010, 3, 1), QTime(10, 30, 5))};
const PrintStamp stampB{u"5382091527"_qs, QDateTime(QDate(2010, 3, 1), QTime(10, 31, 0))};

// The three pages of the main sheet and eight sheets, as the templates'
// codes hold them.
const std::vector<int> elevenPages{258, 151, 241, 241, 241, 241, 241, 258, 241, 241, 258};

// A return with texts, amounts, choices and table rows.
std::unique_ptr<ReturnModel> filled(const QString &name = u"Kerekvárdai Fűszer- és Gyarmatáru Kft."_qs)
{
    auto m = rules::createReturn(hu);
    m->field(u"Edit1").setText(name);
    m->field(u"Edit2").setText(u"9999 Kerekvárda, Kossuth Lajos utca 112/B."_qs);
    m->field(u"Edit5").setText(u"12345678-2-08"_qs);
    m->field(u"LMDRadioGroup5").choose(3);
    m->field(u"PBNumEdit30").setValue(987654321);
    m->field(u"PBNumEdit36").setValue(5000000);
    m->field(u"AdvStringGrid2").setCell(1, 1, u"Alvállalkozó Bt."_qs);
    m->field(u"AdvStringGrid2").setCell(4, 1, u"1\u00a0250\u00a0000"_qs);
    return m;
}

std::vector<QByteArray> codesOf(const ReturnModel &m, const PrintStamp &stamp, const std::vector<int> &capacities)
{
    const std::optional<std::vector<QByteArray>> codes =
        splitIntoPaperCodes(paperCodeWhole(paperCodeDocument(m), stamp), capacities);
    if (!codes)
        qFatal("the return does not fit the codes");
    return *codes;
}

std::vector<ScannedPage> pagesOf(const std::vector<QByteArray> &codes, const QString &file)
{
    std::vector<ScannedPage> pages;
    for (std::size_t i = 0; i < codes.size(); ++i)
        pages.push_back({QStringLiteral("%1 %2. oldala").arg(file).arg(i + 1), {codes[i]}});
    return pages;
}

} // namespace

class TestPaperCodes : public QObject {
    Q_OBJECT
private slots:
    // The codes of many returns, cut for prints of 3 to 11 pages and read in
    // a shuffled order: the return comes back value for value, with no
    // finding, and every code stays within what its page holds.
    void returnsComeBackFromCodesInAnyOrder()
    {
        std::mt19937 shuffle(7);
        for (quint32 seed = 1; seed <= 300; ++seed) {
            QRandomGenerator random(seed);
            auto source = filled(QString(int(random.bounded(40)), u'Ő'));
            source->field(u"PBNumEdit31").setValue(random.bounded(1000000));
            source->field(u"LMDRadioGroup4").choose(int(random.bounded(5)));
            source->field(u"AdvStringGrid1").setCell(2, 1 + int(random.bounded(5)), u"gépjárműadó"_qs);
            const std::vector<int> capacities(elevenPages.begin(), elevenPages.begin() + 3 + int(random.bounded(9)));
            const std::vector<QByteArray> codes = codesOf(*source, stampA, capacities);
            QCOMPARE(codes.size(), capacities.size());
            for (std::size_t i = 0; i < codes.size(); ++i)
                QVERIFY(codes[i].size() <= capacities[i]);
            std::vector<ScannedPage> pages = pagesOf(codes, u"lap.png"_qs);
            std::shuffle(pages.begin(), pages.end(), shuffle);

            auto target = rules::createReturn(hu);
            target->field(u"Edit1").setText(u"előző ügyfél"_qs);
            const ImportResult result = importScannedPages(*target, pages);
            QVERIFY2(result.findings.isEmpty(), qPrintable(result.findings.join(u'\n')));
            QCOMPARE(dump(*target), dump(*source));
            QCOMPARE(writePlaintext(*target), writePlaintext(*source));
        }
    }

    // The codes' document is an exchange file that "import" reads: same
    // row codes, only what differs from a new return, choices by code.
    void documentIsAnAbridgedExchangeFile()
    {
        const auto m = filled();
        const QJsonObject doc = QJsonDocument::fromJson(paperCodeDocument(*m)).object();
        QCOMPARE(doc.value(u"nyomtatvany").toString(), u"VKT10002"_qs);
        QCOMPARE(doc.value(u"formatum").toInt(), 1);
        QCOMPARE(doc.value(u"sorok")[u"9111"].toInteger(), 987654321);
        QCOMPARE(doc.value(u"sorok")[u"911"].toInteger(), m->field(u"PBNumEdit1").value()); // computed rows too
        QCOMPARE(doc.value(u"A")[u"9111"].toInteger(), 5000000);
        QVERIFY(!doc.value(u"A").toObject().contains(u"9112"_qs)); // 0, as in a new return
        QVERIFY(!doc.contains(u"C"_qs));
        QVERIFY(doc.value(u"egyszerusitett_mod")[u"2009"].toObject().keys() == QStringList{u"kod"_qs});
        auto target = rules::createReturn(hu);
        QVERIFY(importReturn(*target, paperCodeDocument(*m)).findings.isEmpty());
        QCOMPARE(dump(*target), dump(*m));
    }

    // Each refusal names the page or the code, and the return in the window
    // stays as it was.
    void refusalsNameThePageAndChangeNothing_data()
    {
        QTest::addColumn<int>("damage");
        QTest::addColumn<QString>("message");
        QTest::newRow("one page missing") << 0 << u"A(z) 3/5. kód hiányzik"_qs;
        QTest::newRow("two pages missing") << 1 << u"A(z) 2/5., 4/5. kód hiányzik"_qs;
        QTest::newRow("a page of another print") << 2 << u"A(z) b.pdf 3. oldala másik nyomtatás lapja"_qs;
        QTest::newRow("two prints mixed") << 3 << u"A lapok több nyomtatásból valók (a.pdf 1. oldala"_qs;
        QTest::newRow("a code that does not read") << 4 << u"A(z) a.pdf 4. oldala: nincs rajta olvasható gépi kód"_qs;
        QTest::newRow("another program's code") << 5 << u"A(z) a.pdf 2. oldala: a kódja nem VKT10002"_qs;
        QTest::newRow("a slice altered") << 6 << u"ellenőrzőösszege nem egyezik"_qs;
        QTest::newRow("nothing given") << 7 << u"Nincs beolvasandó lap"_qs;
    }
    void refusalsNameThePageAndChangeNothing()
    {
        QFETCH(int, damage);
        QFETCH(QString, message);
        const std::vector<int> five(elevenPages.begin(), elevenPages.begin() + 5);
        std::vector<ScannedPage> a = pagesOf(codesOf(*filled(), stampA, five), u"a.pdf"_qs);
        const std::vector<ScannedPage> b = pagesOf(codesOf(*filled(u"Más Bt."_qs), stampB, five), u"b.pdf"_qs);
        switch (damage) {
        case 0:
            a.erase(a.begin() + 2);
            break;
        case 1:
            a.erase(a.begin() + 3);
            a.erase(a.begin() + 1);
            break;
        case 2:
            a[2] = b[2];
            break;
        case 3:
            a.resize(2);
            a.push_back(b[2]);
            a.push_back(b[3]);
            break;
        case 4:
            a[3].codes.clear();
            break;
        case 5:
            a[1].codes = {QByteArrayLiteral("https://example.org/")};
            break;
        case 6:
            a[1].codes[0][20] = char(a[1].codes[0][20] ^ 1);
            break;
        case 7:
            a.clear();
            break;
        }
        auto target = rules::createReturn(hu);
        target->field(u"Edit1").setText(u"előző ügyfél"_qs);
        const QByteArray before = writePlaintext(*target);
        const QString error = test::errorOf([&] { importScannedPages(*target, a); });
        QVERIFY2(error.contains(message), qPrintable(error));
        QVERIFY2(error.contains(u"semmi sem változott"_qs) || damage == 7, qPrintable(error));
        QCOMPARE(writePlaintext(*target), before);
    }

    // The whole goes into the codes while it fits, to the last byte; one
    // byte more and there are no codes at all.
    void aWholeLargerThanTheCodesHoldIsNotCut()
    {
        const std::vector<int> three{258, 151, 241};
        const int room = 258 + 151 + 241 - 3 * kPaperCodeHeaderSize;
        const QByteArray fits(room, 'x');
        const std::optional<std::vector<QByteArray>> codes = splitIntoPaperCodes(fits, three);
        QVERIFY(codes);
        QCOMPARE((*codes)[0].size(), 258);
        QCOMPARE((*codes)[1].size(), 151);
        QCOMPARE((*codes)[2].size(), 241);
        QVERIFY(!splitIntoPaperCodes(fits + 'x', three));
        // The header: "VK", the version, which part of how many.
        QCOMPARE((*codes)[1].left(5), QByteArray("VK\x01\x02\x03", 5));
    }
};

QTEST_GUILESS_MAIN(TestPaperCodes)
#include "tst_papercodes.moc"
