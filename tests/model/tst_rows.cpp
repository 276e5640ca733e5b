#include "model/catalogue.h"
#include "model/returnmodel.h"

#include <QSet>
#include <QTest>

using namespace vkt;

// The rows of the form as messages name them. The expected captions are this
// test's own table, read off the printed form, not taken from the catalogue.
class TstRows : public QObject {
    Q_OBJECT
private slots:
    void captionOfField_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::newRow("911") << "PBNumEdit1" << "911. sor";
        QTest::newRow("9131") << "PBNumEdit4" << "9131. sor";
        QTest::newRow("918") << "PBNumEdit12" << "918. sor";
        QTest::newRow("922") << "PBNumEdit14" << "922. sor";
        QTest::newRow("929") << "PBNumEdit21" << "929. sor";
        QTest::newRow("10") << "PBNumEdit28" << "10. sor";
        QTest::newRow("9115") << "PBNumEdit34" << "9115. sor";
        QTest::newRow("A 9115") << "PBNumEdit41" << "\"A\" lap 9115. sor";
        QTest::newRow("B 9117") << "PBNumEdit50" << "\"B\" lap 9117. sor";
        QTest::newRow("C 9112") << "PBNumEdit53" << "\"C\" lap 9112. sor";
        QTest::newRow("D 911") << "pbnumedit57" << "\"D\" lap 911. sor";
        QTest::newRow("F 102") << "PBNumEdit67" << "\"F\" lap 102. sor";
        QTest::newRow("E without number") << "PBNumEdit26" << "\"E\" lap, „Nettó árbevétel”";
        QTest::newRow("no amount") << "Edit1" << "";
        QTest::newRow("unknown") << "PBNumEdit99" << "";
    }
    void captionOfField()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QCOMPARE(rowCaption(name), caption);
    }

    // Every field but the focus holder has its place and every amount its
    // label; no two share a row of a sheet; the rows reach the model's fields.
    void everyAmountHasOnePlace()
    {
        ReturnModel model;
        QSet<QString> seen;
        for (const FieldSpec &s : fieldCatalogue()) {
            if (qstrcmp(s.name, "Edit11") == 0)
                continue; // the focus holder above the sheets
            QVERIFY2(*s.place.sheet || *s.place.section, s.name);
            if (s.kind != FieldKind::NumEdit)
                continue;
            QVERIFY2(*s.place.label, s.name);
            if (!*s.place.row)
                continue;
            const QString key = QString::fromUtf8(s.place.sheet) + u'/' + QString::fromUtf8(s.place.row);
            QVERIFY2(!seen.contains(key), qPrintable(key));
            seen.insert(key);
        }
        QCOMPARE(model.field(rows::r922).name(), QStringLiteral("PBNumEdit14"));
        QCOMPARE(model.field(rows::sheetA::r9117).name(), QStringLiteral("PBNumEdit42"));
        QCOMPARE(QString::fromUtf8(placeOf(u"PBNumEdit73").section), QStringLiteral("VI"));
        QCOMPARE(QString::fromUtf8(placeOf(u"DateTimePicker1").section), QStringLiteral("I"));
    }
};

QTEST_GUILESS_MAIN(TstRows)
#include "tst_rows.moc"
