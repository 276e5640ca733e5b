// Where a finding of the checks lies, in the words of the form: the tab and
// the row, column or section that the list of findings shows.
#include "rules/checks.h"
#include "ui/findingplace.h"

#include <QTest>

using namespace vkt;

class FindingPlaces : public QObject {
    Q_OBJECT
private slots:
    void places_data();
    void places();
};

// The list shows where a finding lies in the words of the form.
void FindingPlaces::places_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<QString>("place");
    // clang-format off
    QTest::newRow("row of section V") << "PBNumEdit14" << -1 << -1 << "1. oldal" << "922. sor";
    QTest::newRow("row without full stop") << "PBNumEdit6" << -1 << -1 << "1. oldal" << "915. sor";
    QTest::newRow("caption") << "Edit5" << -1 << -1 << "1. oldal" << "Adószáma";
    QTest::newRow("group without caption") << "LMDRadioGroup5" << -1 << -1 << "1. oldal" << "III. szakasz";
    QTest::newRow("long caption, whole") << "PBNumEdit26" << -1 << -1 << "\"E\" lap" << "Helyi adókról szóló 1990. évi C. törvény szerinti nettó árbevétel";
    QTest::newRow("sheet F") << "PBNumEdit63" << -1 << -1 << "\"F\" lap" << "101. sor";
    QTest::newRow("table cell") << "AdvStringGrid2" << 3 << 2 << "\"G\" lap" << "2. sor, Adószáma";
    // clang-format on
}

void FindingPlaces::places()
{
    QFETCH(QString, field);
    QFETCH(int, column);
    QFETCH(int, row);
    QFETCH(QString, sheet);
    QFETCH(QString, place);
    const ui::FindingPlace p = ui::findingPlace({Level::Error, field, column, row, {}});
    QCOMPARE(p.sheet, sheet);
    QCOMPARE(p.row, place);
}

QTEST_GUILESS_MAIN(FindingPlaces)
#include "tst_findingplace.moc"
