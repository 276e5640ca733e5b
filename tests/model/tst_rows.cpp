/*
 * Checks the field catalogue against the printed form and the exchange format, with no report or
 * rules involved. Data-driven slots pair each field or choice group with a value read off the
 * form. The table-wide slots walk fieldCatalogue(), rows::all and fields::coded to prove that each
 * amount has one place, one label and one code. A ReturnModel is built only to show that the named
 * row constants reach the model's fields. No state is shared between the slots, so they can run in
 * any order.
 */
#include "model/catalogue.h"
#include "model/choices.h"
#include "model/returnmodel.h"
#include "model/rows.h"

#include <QHash>
#include <QSet>
#include <QTest>

using namespace vkt;

// The rows of the form as messages name them. The expected captions are this
// test's own table, read off the printed form, not taken from the catalogue.
class TstRows : public QObject {
    Q_OBJECT
private slots:
    // Each row pairs a field name with the caption rowCaption() must produce. Sheet fields get the
    // quoted sheet letter in front of the row number. Fields with no row, and names the catalogue
    // lacks, must give an empty caption.
    void captionOfField_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        // clang-format off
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
        // The lower-case name shows that rowCaption() finds a field whatever its letter case.
        QTest::newRow("D 911") << "pbnumedit57" << "\"D\" lap 911. sor";
        QTest::newRow("F 102") << "PBNumEdit67" << "\"F\" lap 102. sor";
        // A sheet "E" amount with no row number is captioned by its quoted label instead of a
        // number.
        QTest::newRow("E without number") << "PBNumEdit26" << "\"E\" lap, „Nettó árbevétel”";
        QTest::newRow("no amount") << "Edit1" << "";
        QTest::newRow("unknown") << "PBNumEdit99" << "";
        // clang-format on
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
        // Fields are walked in catalogue order. Edit11 is skipped because it has no place on any
        // sheet or section.
        for (const FieldSpec &s : fieldCatalogue()) {
            if (qstrcmp(s.name, "Edit11") == 0)
                continue; // the focus holder above the sheets
            // Every other field needs a non-empty sheet or section. If both C strings are empty,
            // the check fails with the field name as its message.
            QVERIFY2(*s.place.sheet || *s.place.section, s.name);
            if (s.kind != FieldKind::NumEdit)
                continue;
            QVERIFY2(*s.place.label, s.name);
            // Amounts without a row number have nothing to collide on, so only numbered rows enter
            // the uniqueness check.
            if (!*s.place.row)
                continue;
            // The key joins sheet and row. Row 911 may therefore recur on sheets "A" to "D", but
            // never twice on one sheet.
            const QString key = QString::fromUtf8(s.place.sheet) + u'/' + QString::fromUtf8(s.place.row);
            QVERIFY2(!seen.contains(key), qPrintable(key));
            seen.insert(key);
        }
        // These lookups prove the rows constants address the model's fields. rows::r922 must land
        // on PBNumEdit14, the same field the caption table gives to row 922.
        QCOMPARE(model.field(rows::r922).name(), QStringLiteral("PBNumEdit14"));
        QCOMPARE(model.field(rows::sheetA::r9117).name(), QStringLiteral("PBNumEdit42"));
        // placeOf() also gives a section to fields that are not amounts, as the date picker shows.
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
        // clang-format off
        QTest::newRow("closing return") << QString::fromLatin1(declarationType::group) << declarationType::itemCount << declarationType::closingReturn << "Záró bevallás";
        QTest::newRow("other business year") << QString::fromLatin1(declarationType::group) << declarationType::itemCount << declarationType::otherBusinessYear << "Naptári évtől eltérő";
        QTest::newRow("started during the year") << QString::fromLatin1(declarationType::group) << declarationType::itemCount << declarationType::startedDuringYear << "Évközben kezdő";
        QTest::newRow("closing reason other") << QString::fromLatin1(closingReason::group) << closingReason::itemCount << closingReason::other << "Egyéb";
        QTest::newRow("2009 flat rate") << QString::fromLatin1(method2009::group) << method2009::itemCount << method2009::flatRateIncomeTax << "A 2009. adóévre";
        QTest::newRow("2009 net revenue") << QString::fromLatin1(method2009::group) << method2009::itemCount << method2009::netRevenue << "Más vállalkozó vagyok, akinek 2008.";
        QTest::newRow("2009 none") << QString::fromLatin1(method2009::group) << method2009::itemCount << method2009::none << "Nem választok";
        QTest::newRow("2010 net revenue") << QString::fromLatin1(method2010::group) << method2010::itemCount << method2010::netRevenue << "Más vállalkozó vagyok, akinek 2009.";
        QTest::newRow("2010 none") << QString::fromLatin1(method2010::group) << method2010::itemCount << method2010::none << "Nem választok";
        QTest::newRow("book-keeping") << QString::fromLatin1(bookKeeping::group) << bookKeeping::itemCount << bookKeeping::revenueOnly << "Bevételi nyilvántartás";
        QTest::newRow("energy apportionment") << QString::fromLatin1(apportionment::group) << apportionment::itemCount << apportionment::energySupply << "Htv. 3. számú";
        QTest::newRow("no apportionment") << QString::fromLatin1(apportionment::group) << apportionment::itemCount << apportionment::none << "nincs megosztás";
        QTest::newRow("refund and transfer") << QString::fromLatin1(overpayment::group) << overpayment::itemCount << overpayment::refundAndTransfer << "A túlfizetés összegéből";
        QTest::newRow("refund all") << QString::fromLatin1(overpayment::group) << overpayment::itemCount << overpayment::refundAll << "A túlfizetés teljes összegének";
        // clang-format on
    }
    void choiceItemsAreTheFormsItems()
    {
        QFETCH(QString, group);
        QFETCH(int, itemCount);
        QFETCH(int, item);
        QFETCH(QString, textStart);
        // fieldSpec() looks the group up by name. A null result fails here, before items is
        // touched.
        const FieldSpec *field = fieldSpec(group);
        QVERIFY(field);
        // The count is checked first, so items.at(item) below indexes a list of the expected
        // length.
        QCOMPARE(field->items.size(), itemCount);
        // Only the start of the item text is compared, so longer wording on the form still
        // matches.
        QVERIFY2(field->items.at(item).startsWith(textStart), qPrintable(field->items.at(item)));
    }
    // The exchange format's table: every field of the return but the tables,
    // the declaration-type ticks and the focus holder has exactly one code;
    // no two fields share a code within a group; a numbered row's code is its
    // number; every amount of the catalogue is a row of the table.
    void everyFieldHasOneCode()
    {
        // Maps each group-qualified code to the first field that claimed it. A second claim then
        // reports both the key and the earlier field.
        QHash<QString, QString> fieldOfCode; // "group/code" -> field
        // Counts codes per lower-cased field name, matching the lower-cased names used in the
        // catalogue loop below.
        QHash<QString, int> codesOfField;
        // Each call needs a non-empty code. Row fields and coded fields feed the same two tables,
        // so a clash between the two kinds is caught as well.
        const auto add = [&](const char *name, const QString &group, const char *code) {
            QVERIFY2(*code, name);
            const QString key = group + u'/' + QLatin1String(code);
            QVERIFY2(!fieldOfCode.contains(key), qPrintable(key + u' ' + fieldOfCode.value(key)));
            fieldOfCode.insert(key, QLatin1String(name));
            ++codesOfField[QString::fromLatin1(name).toLower()];
        };
        for (const RowField *row : rows::all) {
            // For a numbered row the code must equal the row text, so row 922 carries code 922.
            // Unnumbered rows may have any non-empty code.
            if (*row->place.row)
                QCOMPARE(QString::fromUtf8(row->code), QString::fromUtf8(row->place.row));
            // Row fields are grouped by sheet and section joined with a colon, so the same row
            // number on two sheets yields two distinct keys.
            add(row->name, QString::fromUtf8(row->place.sheet) + u':' + QString::fromUtf8(row->place.section),
                row->code);
        }
        for (const CodedField &f : fields::coded)
            add(f.name, QString::fromUtf8(f.group), f.code);
        for (const FieldSpec &s : fieldCatalogue()) {
            const QString name = QString::fromLatin1(s.name).toLower();
            // Grids, check groups and the focus holder must have no code. Every other catalogue
            // field must have exactly one.
            const bool uncoded =
                s.kind == FieldKind::StringGrid || s.kind == FieldKind::CheckGroup || name == QLatin1String("edit11");
            QVERIFY2(codesOfField.value(name) == (uncoded ? 0 : 1), s.name);
        }
        // The reverse check: each name that received a code must be a catalogue field, found here
        // by its lower-cased name.
        for (auto it = codesOfField.cbegin(); it != codesOfField.cend(); ++it)
            QVERIFY2(fieldSpec(it.key()), qPrintable(it.key()));
    }

    // Each choice names every item by a code of its own.
    void choiceCodesNameEveryItem_data()
    {
        QTest::addColumn<QString>("group");
        QTest::addColumn<QStringList>("codes");
        using namespace choices;
        // Turns a group's array of C strings into a QStringList, so each data row carries its
        // codes as a value.
        const auto list = [](const auto &codes) {
            QStringList out;
            for (const char *code : codes)
                out << QLatin1String(code);
            return out;
        };
        // clang-format off
        QTest::newRow("declaration type") << QString::fromLatin1(declarationType::group) << list(declarationType::codes);
        QTest::newRow("closing reason") << QString::fromLatin1(closingReason::group) << list(closingReason::codes);
        QTest::newRow("method 2009") << QString::fromLatin1(method2009::group) << list(method2009::codes);
        QTest::newRow("method 2010") << QString::fromLatin1(method2010::group) << list(method2010::codes);
        QTest::newRow("book-keeping") << QString::fromLatin1(bookKeeping::group) << list(bookKeeping::codes);
        QTest::newRow("apportionment") << QString::fromLatin1(apportionment::group) << list(apportionment::codes);
        QTest::newRow("overpayment") << QString::fromLatin1(overpayment::group) << list(overpayment::codes);
        // clang-format on
    }
    void choiceCodesNameEveryItem()
    {
        QFETCH(QString, group);
        QFETCH(QStringList, codes);
        const FieldSpec *field = fieldSpec(group);
        QVERIFY(field);
        // There must be one code per item, so the code list and the form's items have the same
        // length.
        QCOMPARE(codes.size(), field->items.size());
        // A set built from the codes keeps the list's size only if no code repeats.
        QCOMPARE(QSet<QString>(codes.begin(), codes.end()).size(), codes.size());
        for (const QString &code : codes)
            QVERIFY2(!code.isEmpty(), qPrintable(group));
    }
};

// Runs the slots without a GUI application object.
QTEST_GUILESS_MAIN(TstRows)
#include "tst_rows.moc"
