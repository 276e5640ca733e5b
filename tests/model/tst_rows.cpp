#include "model/catalogue.h"
#include "model/choices.h"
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

    // The named choice items are the items of the form: each group has the
    // named number of items, and the item a name stands for has that text.
    void choiceItemsAreTheFormsItems_data()
    {
        QTest::addColumn<QString>("group");
        QTest::addColumn<int>("itemCount");
        QTest::addColumn<int>("item");
        QTest::addColumn<QString>("textStart");
        using namespace choices;
        QTest::newRow("closing return") << QString::fromLatin1(declarationType::group) << declarationType::itemCount
                                        << declarationType::closingReturn << "Záró bevallás";
        QTest::newRow("other business year") << QString::fromLatin1(declarationType::group) << declarationType::itemCount
                                             << declarationType::otherBusinessYear << "Naptári évtől eltérő";
        QTest::newRow("started during the year") << QString::fromLatin1(declarationType::group) << declarationType::itemCount
                                                 << declarationType::startedDuringYear << "Évközben kezdő";
        QTest::newRow("closing reason other") << QString::fromLatin1(closingReason::group) << closingReason::itemCount
                                              << closingReason::other << "Egyéb";
        QTest::newRow("2009 flat rate") << QString::fromLatin1(method2009::group) << method2009::itemCount
                                        << method2009::flatRateIncomeTax << "A 2009. adóévre";
        QTest::newRow("2009 net revenue") << QString::fromLatin1(method2009::group) << method2009::itemCount
                                          << method2009::netRevenue << "Más vállalkozó vagyok, akinek 2008.";
        QTest::newRow("2009 none") << QString::fromLatin1(method2009::group) << method2009::itemCount << method2009::none
                                   << "Nem választok";
        QTest::newRow("2010 net revenue") << QString::fromLatin1(method2010::group) << method2010::itemCount
                                          << method2010::netRevenue << "Más vállalkozó vagyok, akinek 2009.";
        QTest::newRow("2010 none") << QString::fromLatin1(method2010::group) << method2010::itemCount << method2010::none
                                   << "Nem választok";
        QTest::newRow("book-keeping") << QString::fromLatin1(bookKeeping::group) << bookKeeping::itemCount
                                      << bookKeeping::revenueOnly << "Bevételi nyilvántartás";
        QTest::newRow("energy apportionment") << QString::fromLatin1(apportionment::group) << apportionment::itemCount
                                              << apportionment::energySupply << "Htv. 3. számú";
        QTest::newRow("no apportionment") << QString::fromLatin1(apportionment::group) << apportionment::itemCount
                                          << apportionment::none << "nincs megosztás";
        QTest::newRow("refund and transfer") << QString::fromLatin1(overpayment::group) << overpayment::itemCount
                                             << overpayment::refundAndTransfer << "A túlfizetés összegéből";
        QTest::newRow("refund all") << QString::fromLatin1(overpayment::group) << overpayment::itemCount
                                    << overpayment::refundAll << "A túlfizetés teljes összegének";
    }
    void choiceItemsAreTheFormsItems()
    {
        QFETCH(QString, group);
        QFETCH(int, itemCount);
        QFETCH(int, item);
        QFETCH(QString, textStart);
        const FieldSpec *field = fieldSpec(group);
        QVERIFY(field);
        QCOMPARE(field->items.size(), itemCount);
        QVERIFY2(field->items.at(item).startsWith(textStart), qPrintable(field->items.at(item)));
    }
};

QTEST_GUILESS_MAIN(TstRows)
#include "tst_rows.moc"
