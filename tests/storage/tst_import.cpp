// An import is a return typed in form order: the typed values of the file
// and the rules, never the computed rows of the file. Compared, field for
// field, with the window's return after a person typed the same values.

#include "filling_fixture.h"

#include "model/catalogue.h"
#include "model/choices.h"
#include "model/numeric.h"
#include "model/returnmodel.h"
#include "model/rows.h"
#include "rules/rules.h"
#include "storage/exchange.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTest>

using namespace vkt;
using namespace vkt::storage;

namespace {

const RegionalSettings hu = RegionalSettings::hungarian();

QStringList dump(const ReturnModel &m) { return test::fieldValues(m, test::Dates::Included); }

// A person's steps, one a line, as the batch tool's verbs take them:
// "choose NAME ITEM", "tick NAME ITEM on|off", "enter NAME TEXT" (typed and
// left), "text NAME TEXT", "cell NAME COL ROW TEXT", "date NAME YYYY-MM-DD".
// A step on a field that a person cannot change stops the test: the cases
// are returns a person can type.
void type(ReturnModel &m, const QStringList &steps)
{
    for (const QString &step : steps) {
        const QStringList w = step.split(u' ');
        Field &f = m.field(w.at(1));
        if (!f.isEditable())
            qFatal("not typeable: %s", qPrintable(step));
        const QString &verb = w.at(0);
        const QString rest = step.section(u' ', 2);
        if (verb == u"choose")
            f.choose(w.at(2).toInt());
        else if (verb == u"tick")
            f.setChecked(w.at(2).toInt(), w.at(3) == u"on");
        else if (verb == u"enter") {
            f.setText(rest);
            f.leave();
        } else if (verb == u"text")
            f.setText(rest);
        else if (verb == u"cell")
            f.setCell(w.at(2).toInt(), w.at(3).toInt(), step.section(u' ', 4));
        else if (verb == u"date")
            f.setDate(QDate::fromString(w.at(2), Qt::ISODate));
        else
            qFatal("unknown step: %s", qPrintable(step));
    }
}

std::unique_ptr<ReturnModel> typed(const QStringList &steps)
{
    auto m = rules::createReturn(hu);
    type(*m, steps);
    return m;
}

// The file that accounting software writes: the export without the computed
// rows (row 911 kept when asked: it is typed where no source holds an amount).
QByteArray typedOnly(const QByteArray &exported, bool keep911 = false)
{
    QJsonObject root = QJsonDocument::fromJson(exported).object();
    for (const auto &mark : root.take(QStringLiteral("szamitott_sorok")).toArray()) {
        const QString object = mark.toString().section(u'/', 0, 0), key = mark.toString().section(u'/', 1);
        if (keep911 && object == u"sorok" && key == u"911")
            continue;
        QJsonObject o = root.value(object).toObject();
        o.remove(key);
        root.insert(object, o);
    }
    return QJsonDocument(root).toJson();
}

QByteArray withAmount(const QByteArray &json, const QString &object, const QString &key, double value)
{
    QJsonObject root = QJsonDocument::fromJson(json).object();
    QJsonObject o = root.value(object).toObject();
    o.insert(key, value);
    root.insert(object, o);
    return QJsonDocument(root).toJson();
}

// A return that holds something of a previous client: an import replaces it all.
std::unique_ptr<ReturnModel> previousClient()
{
    return typed({u"text Edit1 Előző Ügyfél Bt."_qs, u"choose LMDRadioGroup5 3"_qs, u"enter PBNumEdit30 123456"_qs,
                  u"enter PBNumEdit14 777"_qs});
}

// ------------------------------------------------------- generated returns

const QStringList kTexts{u"Kovács és Társa Kft."_qs, u"Győr, Árpád út 12."_qs, u"12345678-2-41"_qs,
                         u"a_b $c „idézet” ŐŰőű"_qs, QString()};

QString randomAmount(QRandomGenerator &r)
{
    static constexpr qint64 magnitudes[] = {10, 1000, 1000000, 100000000, 10000000000};
    Amount a = Amount(r.bounded(magnitudes[r.bounded(5)]));
    if (r.bounded(6) == 0)
        a = -a;
    if (r.bounded(10) == 0)
        a += 0.5L;
    return numeric::displayForm(a, hu);
}

bool inSheet(const RowField &row, const char *sheet) { return qstrcmp(row.place.sheet, sheet) == 0; }

// A person types a return in form order: the declaration, the choices,
// the identity, the amounts of every row open to typing (the sheets "A" to
// "D" that the kind of taxpayer fills, sheet "E" under its method), the
// statement of sheet "H", the tables and the dates. Returns whether the
// person typed row 911 itself (only where no 911 source holds an amount).
bool typeRandomReturn(ReturnModel &m, QRandomGenerator &r)
{
    namespace c = choices;
    Field &types = m.field(c::declarationType::group);
    for (int item = 1; item < c::declarationType::itemCount; ++item)
        if (r.bounded(5) == 0)
            types.setChecked(item, true);
    if (r.bounded(8) == 0)
        types.setChecked(c::declarationType::annual, false);
    Field &reason = m.field(c::closingReason::group);
    if (reason.isEditable() && r.bounded(4) != 0)
        reason.choose(int(r.bounded(c::closingReason::itemCount)));
    // No choice, one of the simplified methods, or (twice as often) none of them.
    const int method = int(r.bounded(6)) - 1;
    m.field(c::method2009::group).choose(std::min(method, c::method2009::none));
    for (const char *group :
         {c::method2010::group, c::bookKeeping::group, c::apportionment::group, c::overpayment::group})
        if (r.bounded(2) == 0) {
            Field &g = m.field(group);
            g.choose(int(r.bounded(g.itemCount())));
        }
    for (const auto &f : m.fields())
        if (f->kind() == FieldKind::Edit && f->isEditable() && !f->isFocusHolder() && r.bounded(3) == 0)
            f->setText(kTexts[r.bounded(int(kTexts.size()))]);

    // Which sheets "A" to "D" hold amounts: none, one of them, or all.
    const int sheets = int(r.bounded(7));
    const auto sheetFilled = [&](const RowField &row) {
        const char *letters[] = {"A", "B", "C", "D"};
        for (int i = 0; i < 4; ++i)
            if (inSheet(row, letters[i]))
                return sheets == i + 1 || sheets == 5;
        if (inSheet(row, "E"))
            return c::method2009::isSimplified(m.field(c::method2009::group).itemIndex());
        return true;
    };
    const bool row911Typed = sheets == 0 && r.bounded(3) == 0;
    for (const RowField *row : rows::all) {
        Field &f = m.field(*row);
        const bool own911 = row == &rows::r911;
        const bool source = row == &rows::r9111 || row == &rows::r9112 || row == &rows::r9113 || row == &rows::r9114
            || row == &rows::r9115;
        if ((row->derived && !own911) || !f.isEditable() || !sheetFilled(*row))
            continue;
        if ((own911 && !row911Typed) || (source && row911Typed))
            continue;
        if (own911 || r.bounded(2) == 0) {
            f.setText(randomAmount(r));
            f.leave();
        }
    }
    for (const char *name : {"AdvStringGrid1", "AdvStringGrid2"}) {
        Field &grid = m.field(name);
        for (int n = int(r.bounded(4)); n > 0; --n) {
            const int col = 1 + int(r.bounded(grid.columnCount() - 1));
            const int row = 1 + int(r.bounded(grid.rowCount() - 1));
            grid.setCell(col, row, kTexts[r.bounded(int(kTexts.size()))]);
        }
    }
    for (const auto &f : m.fields())
        if (f->kind() == FieldKind::DateTimePicker && f->isEditable() && r.bounded(3) == 0) {
            const QDate from = f->minDate().isValid() ? f->minDate() : QDate(2008, 1, 1);
            const QDate to = f->maxDate().isValid() ? f->maxDate() : QDate(2010, 12, 31);
            f->setDate(from.addDays(r.bounded(int(from.daysTo(to)) + 1)));
        }
    return row911Typed && m.field(rows::r911).text() != u"0";
}

} // namespace

class TestImport : public QObject {
    Q_OBJECT
private slots:
    // The property: whatever a person typed, in form order, the file with
    // its typed rows only and the whole export both import to that return,
    // field for field, with nothing to say; and a computed row changed in
    // the export is said, by its row, and recomputed.
    void importEqualsTheReturnTypedInFormOrder()
    {
        for (quint32 seed = 1; seed <= 1000; ++seed) {
            QRandomGenerator r(seed);
            auto window = rules::createReturn(hu);
            const bool keep911 = typeRandomReturn(*window, r);
            const QByteArray exported = exportReturn(*window);
            const QString at = QStringLiteral("seed %1").arg(seed);

            for (const QByteArray &file : {exported, typedOnly(exported, keep911)}) {
                auto target = previousClient();
                const ImportResult result = importReturn(*target, file);
                QVERIFY2(result.findings.isEmpty(), qPrintable(at + u": "_qs + result.findings.join(u'\n')));
                QVERIFY2(dump(*target) == dump(*window), qPrintable(at));
            }

            // One computed row of the export made wrong.
            const QJsonArray marks = QJsonDocument::fromJson(exported).object().value(u"szamitott_sorok").toArray();
            const QString mark = marks[r.bounded(int(marks.size()))].toString();
            if (mark == u"sorok/911")
                continue; // typed where no source holds an amount
            const QString object = mark.section(u'/', 0, 0), key = mark.section(u'/', 1);
            const double old = QJsonDocument::fromJson(exported).object().value(object)[key].toDouble();
            auto target = previousClient();
            const ImportResult result = importReturn(*target, withAmount(exported, object, key, old + 1000));
            QVERIFY2(result.findings.size() == 1,
                     qPrintable(at + u" "_qs + mark + u": "_qs + result.findings.join(u'\n')));
            QVERIFY2(result.findings[0].contains(u": a fájlban "), qPrintable(result.findings[0]));
            QVERIFY2(dump(*target) == dump(*window), qPrintable(at + u" "_qs + mark));
        }
    }

    // Every kind of return, typed in form order, and its typed rows only.
    void typedRowsOfEveryKind_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("computedRow"); // a computed row that the case fills
        const QString none = u"choose LMDRadioGroup5 3"_qs;
        const QStringList section5{u"enter PBNumEdit14 8000000"_qs, u"enter PBNumEdit16 10000"_qs,
                                   u"enter PBNumEdit19 50000"_qs, u"enter PBNumEdit72 40000"_qs};
        // clang-format off
        QTest::newRow("main rows only") << QStringList{none, u"enter PBNumEdit30 9800000"_qs, u"enter PBNumEdit31 200000"_qs, u"enter PBNumEdit2 1000000"_qs, u"enter PBNumEdit3 200000"_qs, u"enter PBNumEdit5 100000"_qs, u"enter PBNumEdit7 50000"_qs, u"enter PBNumEdit10 8000000"_qs} + section5 << u"PBNumEdit6"_qs;
        QTest::newRow("bank, sheet A") << QStringList{none, u"enter PBNumEdit2 300000"_qs, u"enter PBNumEdit36 50000000"_qs, u"enter PBNumEdit37 2000000"_qs, u"enter PBNumEdit40 700000"_qs, u"enter PBNumEdit42 20000000"_qs} + section5 << u"PBNumEdit35"_qs;
        QTest::newRow("insurer with a technical loss, sheet B") << QStringList{none, u"enter PBNumEdit44 -3000000"_qs, u"enter PBNumEdit47 40000000"_qs, u"enter PBNumEdit46 1500000"_qs, u"enter PBNumEdit50 1000000"_qs} + section5 << u"PBNumEdit43"_qs;
        QTest::newRow("investment firm, sheet C") << QStringList{none, u"enter PBNumEdit52 12000000"_qs, u"enter PBNumEdit53 3000000"_qs, u"enter PBNumEdit56 -200000"_qs} + section5 << u"PBNumEdit51"_qs;
        QTest::newRow("venture capital, sheet D") << QStringList{none, u"enter PBNumEdit58 30000000"_qs, u"enter PBNumEdit62 4000000"_qs, u"enter PBNumEdit59 1000000"_qs} + section5 << u"PBNumEdit57"_qs;
        QTest::newRow("simplified entrepreneurial tax (EVA)") << QStringList{u"choose LMDRadioGroup5 2"_qs, u"enter PBNumEdit69 7654321"_qs} + section5 << u"PBNumEdit27"_qs;
        QTest::newRow("flat-rate private entrepreneur") << QStringList{u"choose LMDRadioGroup5 0"_qs, u"enter PBNumEdit7 100000"_qs, u"enter PBNumEdit23 3189300"_qs} + section5 << u"PBNumEdit24"_qs;
        QTest::newRow("80 % of the net revenue") << QStringList{u"choose LMDRadioGroup5 1"_qs, u"enter PBNumEdit26 3500000"_qs} + section5 << u"PBNumEdit25"_qs;
        QTest::newRow("apportioning, sheets F and G") << QStringList{none, u"choose LMDRadioGroup4 2"_qs, u"enter PBNumEdit30 60000000"_qs, u"enter PBNumEdit10 24000000"_qs, u"enter PBNumEdit63 10000000"_qs, u"enter PBNumEdit67 4000000"_qs, u"enter PBNumEdit65 50000000"_qs, u"enter PBNumEdit66 20000000"_qs, u"cell AdvStringGrid2 1 1 Alvállalkozó Bt."_qs, u"cell AdvStringGrid2 3 1 12345678-2-41"_qs, u"cell AdvStringGrid2 4 1 1\u00a0000\u00a0000"_qs} + section5 << u"PBNumEdit6"_qs;
        QTest::newRow("in-year starter") << QStringList{u"tick LMDCheckGroup1 4 on"_qs, none, u"date DateTimePicker1 2009-05-04"_qs, u"date DateTimePicker2 2009-05-04"_qs, u"enter PBNumEdit30 5000000"_qs} + section5 << u"PBNumEdit9"_qs;
        // A closing return declares no advances: section VI is closed.
        QTest::newRow("closing return") << QStringList{u"tick LMDCheckGroup1 1 on"_qs, u"choose LMDRadioGroup2 1"_qs, none, u"date DateTimePicker3 2009-09-30"_qs, u"enter PBNumEdit30 5000000"_qs} + section5.mid(0, 3) << u"PBNumEdit18"_qs;
        for (int item = 0; item < choices::overpayment::itemCount; ++item)
            QTest::addRow("sheet H, statement %d", item) << QStringList{none, u"enter PBNumEdit30 5000000"_qs, u"enter PBNumEdit14 5000000"_qs, u"enter PBNumEdit19 400000"_qs, QStringLiteral("choose LMDRadioGroup1 %1").arg(item), u"enter PBNumEdit74 100000"_qs, u"enter PBNumEdit75 50000"_qs, u"enter PBNumEdit76 50000"_qs, u"enter PBNumEdit77 20000"_qs, u"cell AdvStringGrid1 1 1 NAV"_qs, u"cell AdvStringGrid1 3 1 20\u00a0000"_qs} << u"PBNumEdit21"_qs;
        QTest::newRow("exemption in row 921") << QStringList{none, u"enter PBNumEdit30 30000000"_qs, u"enter PBNumEdit10 30000000"_qs, u"enter PBNumEdit11 2500000"_qs, u"enter PBNumEdit14 27500000"_qs} << u"PBNumEdit15"_qs;
        // clang-format on
    }
    void typedRowsOfEveryKind()
    {
        QFETCH(QStringList, steps);
        QFETCH(QString, computedRow);
        const auto window = typed(steps);
        QVERIFY(window->field(computedRow).text() != u"0"); // the case computes something
        auto target = previousClient();
        const ImportResult result = importReturn(*target, typedOnly(exportReturn(*window)));
        QCOMPARE(result.findings, QStringList());
        QCOMPARE(dump(*target), dump(*window));
    }

    // One typed row changed in an export, its computed rows left as they
    // were: the import is the window after the same edit, and the stale
    // rows are said.
    void singleEditToAnExport_data()
    {
        QTest::addColumn<QStringList>("base");
        QTest::addColumn<QString>("object");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("control");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("said"); // the start of the first finding
        const QStringList main{u"choose LMDRadioGroup5 3"_qs,   u"enter PBNumEdit30 9800000"_qs,
                               u"enter PBNumEdit2 1000000"_qs,  u"enter PBNumEdit7 100000"_qs,
                               u"enter PBNumEdit14 8600000"_qs, u"enter PBNumEdit16 20000"_qs,
                               u"enter PBNumEdit19 50000"_qs,   u"enter PBNumEdit72 30000"_qs};
        const auto sheet = [&](const char *input) {
            return QStringList{u"choose LMDRadioGroup5 3"_qs, QStringLiteral("enter %1 20000000").arg(input),
                               u"enter PBNumEdit2 1000000"_qs, u"enter PBNumEdit14 8600000"_qs};
        };
        // clang-format off
        QTest::newRow("9111") << main << "sorok" << "9111" << "PBNumEdit30" << 9900000.0 << "V. 911. sor: a fájlban 9";
        QTest::newRow("A 9111") << sheet("PBNumEdit36") << "A" << "9111" << "PBNumEdit36" << 25000000.0 << "V. 911. sor";
        QTest::newRow("B 9111") << sheet("PBNumEdit44") << "B" << "9111" << "PBNumEdit44" << 25000000.0 << "V. 911. sor";
        QTest::newRow("C 9111") << sheet("PBNumEdit52") << "C" << "9111" << "PBNumEdit52" << 25000000.0 << "V. 911. sor";
        QTest::newRow("D 9111") << sheet("PBNumEdit58") << "D" << "9111" << "PBNumEdit58" << 25000000.0 << "V. 911. sor";
        QTest::newRow("EVA base") << QStringList{u"choose LMDRadioGroup5 2"_qs, u"enter PBNumEdit69 7654321"_qs, u"enter PBNumEdit14 3000000"_qs} << "E" << "eva_alap" << "PBNumEdit69" << 8000000.0 << "V. 915. sor";
        QTest::newRow("912") << main << "sorok" << "912" << "PBNumEdit2" << 2000000.0 << "V. 915. sor";
        QTest::newRow("916") << main << "sorok" << "916" << "PBNumEdit7" << 300000.0 << "V. 919. sor";
        QTest::newRow("922") << main << "sorok" << "922" << "PBNumEdit14" << 9000000.0 << "V. 923. sor";
        QTest::newRow("924") << main << "sorok" << "924" << "PBNumEdit16" << 90000.0 << "V. 926. sor";
        QTest::newRow("927") << main << "sorok" << "927" << "PBNumEdit19" << 100000.0 << "V. 929. sor";
        // clang-format on
    }
    void singleEditToAnExport()
    {
        QFETCH(QStringList, base);
        QFETCH(QString, object);
        QFETCH(QString, key);
        QFETCH(QString, control);
        QFETCH(double, value);
        QFETCH(QString, said);
        const QByteArray file = withAmount(exportReturn(*typed(base)), object, key, value);
        const auto window = typed(base + QStringList{QStringLiteral("enter %1 %2").arg(control).arg(qint64(value))});
        auto target = previousClient();
        const ImportResult result = importReturn(*target, file);
        QVERIFY2(!result.findings.isEmpty() && result.findings[0].startsWith(said),
                 qPrintable(result.findings.join(u'\n')));
        QCOMPARE(dump(*target), dump(*window));
    }

    // The saved filling and the exchange format know no rule: they restore
    // and recompute through the rules' own two functions, so a rule that
    // changes reaches every way into a return.
    void storageNamesNoHandlerOrRule()
    {
        QStringList names{u"applyChoiceStates"_qs, u"applySteps"_qs,      u"applyPeriodLimits"_qs, u"HandlersPaused"_qs,
                          u"runHandler"_qs,        u"registerHandler"_qs, u"handlerName"_qs,       u"TaxRules"_qs,
                          u"computeRow9"_qs,       u"refresh911"_qs,      u"carryOver911"_qs};
        for (const FieldSpec &field : fieldCatalogue())
            if (*field.handler && !names.contains(QLatin1String(field.handler)))
                names << QLatin1String(field.handler);
        QVERIFY(names.size() > 20);
        const QDir storage(QStringLiteral(VKT_SOURCE_DIR "/storage"));
        const QStringList sources = storage.entryList({u"*.h"_qs, u"*.cpp"_qs}, QDir::Files);
        QVERIFY(sources.contains(u"exchange.cpp"_qs) && sources.contains(u"filling.cpp"_qs));
        for (const QString &source : sources) {
            const QString text = QString::fromUtf8(test::readFile(storage.filePath(source)));
            for (const QString &name : names)
                QVERIFY2(!text.contains(name), qPrintable(source + u" names "_qs + name));
        }
    }

    // The example of the simplified method: 915 and 919 of 1 000 in an
    // export whose sheet "E" gives 3 827 160.
    void computedRowsOfSheetEAreCompared()
    {
        const auto window = typed({u"choose LMDRadioGroup5 0"_qs, u"enter PBNumEdit23 3189300"_qs});
        QByteArray file = withAmount(exportReturn(*window), u"sorok"_qs, u"915"_qs, 1000);
        file = withAmount(file, u"sorok"_qs, u"919"_qs, 1000);
        auto target = previousClient();
        const ImportResult result = importReturn(*target, file);
        QCOMPARE(result.findings,
                 (QStringList{u"V. 915. sor: a fájlban 1\u00a0000, számítva 3\u00a0827\u00a0160"_qs,
                              u"V. 919. sor: a fájlban 1\u00a0000, számítva 3\u00a0827\u00a0160"_qs}));
        QCOMPARE(target->field(rows::r915).text(), u"3\u00a0827\u00a0160"_qs);
        QCOMPARE(dump(*target), dump(*window));
    }
};

QTEST_GUILESS_MAIN(TestImport)
#include "tst_import.moc"
