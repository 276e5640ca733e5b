// The open exchange format: export and import of whole returns, checked
// against the shipped JSON Schema, over many returns filled as people fill
// them; import is all or nothing, and computed rows that disagree with the
// program's rules are said and recomputed.

#include "filling_fixture.h"

#include "model/error.h"
#include "model/numeric.h"
#include "model/returnmodel.h"
#include "model/rows.h"
#include "rules/rules.h"
#include "rules/snapshot.h"
#include "storage/exchange.h"
#include "storage/filling.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTest>

using namespace vkt;
using namespace vkt::storage;

namespace {

// Every return in this file is created with these Hungarian settings, and generated amounts are
// shown in their display form through them, so the texts typed into table cells read as that
// locale writes numbers.
const RegionalSettings hu = RegionalSettings::hungarian();

// ---------------------------------------------------------------- schema

// Checks a JSON value against the part of JSON Schema (2020-12) that the
// shipped schema uses: type (one or a list), const, enum, properties,
// required, additionalProperties: false, items, maxItems, minimum,
// maximum, pattern, maxLength, oneOf and local $ref into $defs. Anything else in the schema
// is an error of the schema, so that a schema growing past this checker is
// noticed. Returns the places that do not fit, as JSON paths.
class SchemaChecker {
public:
    // The root is kept whole, because $ref paths are resolved from it and each oneOf alternative
    // is checked by a fresh checker built on the same root.
    explicit SchemaChecker(QJsonObject root) : m_root(std::move(root)) {}

    // Clears the errors of the last call, so one checker can serve every seed of a loop; an empty
    // list means the value fits.
    QStringList check(const QJsonValue &value)
    {
        m_errors.clear();
        visit(value, m_root, QStringLiteral("$"));
        return m_errors;
    }

private:
    // JSON numbers arrive as doubles, so "integer" means a double equal to its truncation: 3.0
    // passes, 2.5 fails. A type name not listed here never matches, which turns a misspelt type in
    // the schema into "wrong type" errors.
    static bool hasType(const QJsonValue &v, const QString &type)
    {
        if (type == QLatin1String("object"))
            return v.isObject();
        if (type == QLatin1String("array"))
            return v.isArray();
        if (type == QLatin1String("string"))
            return v.isString();
        if (type == QLatin1String("boolean"))
            return v.isBool();
        if (type == QLatin1String("null"))
            return v.isNull();
        if (type == QLatin1String("number"))
            return v.isDouble();
        if (type == QLatin1String("integer"))
            return v.isDouble() && v.toDouble() == std::trunc(v.toDouble());
        return false;
    }

    // Unknown keywords are reported but checking goes on. A $ref is followed first, at the same
    // path, and the keywords beside it still apply. A type mismatch returns at once, so a value of
    // the wrong kind gives one error rather than a cascade from its members.
    void visit(const QJsonValue &v, const QJsonObject &schema, const QString &path)
    {
        // A keyword the schema starts to use must be added here and given a check below; otherwise
        // every place it appears is reported.
        static const QStringList known{"$schema", "$id",         "$defs",    "$ref",
                                       "title",   "description", "type",     "const",
                                       "enum",    "properties",  "required", "additionalProperties",
                                       "items",   "maxItems",    "minimum",  "maximum",
                                       "pattern", "maxLength",   "oneOf"};
        for (auto it = schema.begin(); it != schema.end(); ++it)
            if (!known.contains(it.key()))
                m_errors << path + QStringLiteral(": the checker does not know the keyword ") + it.key();
        // Only local references of the form "#/a/b" are followed: mid(2) drops the "#/" and each
        // part steps one object deeper, so "#/$defs/x" walks "$defs", then "x".
        if (schema.contains(QLatin1String("$ref"))) {
            const QString ref = schema.value(QLatin1String("$ref")).toString();
            QJsonValue target = m_root;
            for (const QString &part : ref.mid(2).split(u'/'))
                target = target.toObject().value(part);
            // A reference not starting with "#/", or one whose walk ends on anything but an
            // object, is an error rather than a silent pass.
            if (!ref.startsWith(QLatin1String("#/")) || !target.isObject())
                m_errors << path + QStringLiteral(": unresolved $ref ") + ref;
            else
                visit(v, target.toObject(), path);
        }
        if (schema.contains(QLatin1String("type"))) {
            const QJsonValue t = schema.value(QLatin1String("type"));
            // A single type name is wrapped into a one-element list, so one loop serves both
            // forms.
            const QJsonArray types = t.isArray() ? t.toArray() : QJsonArray{t};
            bool any = false;
            for (const auto &type : types)
                any = any || hasType(v, type.toString());
            if (!any) {
                m_errors << path + QStringLiteral(": wrong type");
                return;
            }
        }
        // Each alternative is tried on a separate checker, so its misfits never reach this
        // checker's list. Exactly one must fit: a value that fits none, or two, is reported with
        // the count found.
        if (schema.contains(QLatin1String("oneOf"))) {
            int fits = 0;
            for (const auto &alternative : schema.value(QLatin1String("oneOf")).toArray()) {
                SchemaChecker one(m_root);
                one.visit(v, alternative.toObject(), path);
                fits += one.m_errors.isEmpty();
            }
            if (fits != 1)
                m_errors << path + QStringLiteral(": fits %1 of the alternatives, not one").arg(fits);
        }
        // Compared as QJsonValue, so the constant must match in kind as well as value.
        if (schema.contains(QLatin1String("const")) && v != schema.value(QLatin1String("const")))
            m_errors << path + QStringLiteral(": not the constant");
        if (schema.contains(QLatin1String("enum")) && !schema.value(QLatin1String("enum")).toArray().contains(v))
            m_errors << path + QStringLiteral(": not one of the enumerated values");
        // Bounds apply to numbers only; a string under a schema with a minimum is not judged by
        // it.
        if (v.isDouble()) {
            if (schema.contains(QLatin1String("minimum"))
                && v.toDouble() < schema.value(QLatin1String("minimum")).toDouble())
                m_errors << path + QStringLiteral(": below the minimum");
            if (schema.contains(QLatin1String("maximum"))
                && v.toDouble() > schema.value(QLatin1String("maximum")).toDouble())
                m_errors << path + QStringLiteral(": above the maximum");
        }
        // Length is counted in QString units, that is UTF-16 code units, against maxLength.
        if (v.isString() && schema.contains(QLatin1String("maxLength"))
            && v.toString().size() > schema.value(QLatin1String("maxLength")).toInteger())
            m_errors << path + QStringLiteral(": too long");
        // The pattern is searched for anywhere in the string, so it limits the whole text only if
        // it is anchored itself.
        if (v.isString() && schema.contains(QLatin1String("pattern"))
            && !QRegularExpression(schema.value(QLatin1String("pattern")).toString()).match(v.toString()).hasMatch())
            m_errors << path + QStringLiteral(": does not match the pattern");
        // Required members are checked first. Each present member is visited at its own path, such
        // as "$.sorok"; a member with no schema is an error only under additionalProperties false,
        // otherwise it passes unchecked.
        if (v.isObject()) {
            const QJsonObject o = v.toObject();
            const QJsonObject properties = schema.value(QLatin1String("properties")).toObject();
            for (const auto &name : schema.value(QLatin1String("required")).toArray())
                if (!o.contains(name.toString()))
                    m_errors << path + QStringLiteral(": missing ") + name.toString();
            for (auto it = o.begin(); it != o.end(); ++it) {
                const QString at = path + u'.' + it.key();
                if (properties.contains(it.key()))
                    visit(it.value(), properties.value(it.key()).toObject(), at);
                else if (schema.value(QLatin1String("additionalProperties")) == QJsonValue(false))
                    m_errors << at + QStringLiteral(": not in the schema");
            }
        }
        // One items schema applies to every element, each checked at a path with its index, such
        // as "$.G[0]".
        if (v.isArray()) {
            const QJsonArray a = v.toArray();
            if (schema.contains(QLatin1String("maxItems"))
                && a.size() > schema.value(QLatin1String("maxItems")).toInt())
                m_errors << path + QStringLiteral(": too many items");
            if (schema.contains(QLatin1String("items")))
                for (qsizetype i = 0; i < a.size(); ++i)
                    visit(a[i], schema.value(QLatin1String("items")).toObject(), path + QStringLiteral("[%1]").arg(i));
        }
    }

    // The whole schema, the base of every $ref walk.
    QJsonObject m_root;
    // Misfits gathered by the current check call.
    QStringList m_errors;
};

// The path comes from the VKT_EXCHANGE_SCHEMA build definition. An unreadable file stops the run;
// a file that is no JSON gives an empty object, which would accept everything, hence the first
// check in the round-trip test.
QJsonObject shippedSchema()
{
    QFile f(QStringLiteral(VKT_EXCHANGE_SCHEMA));
    if (!f.open(QIODevice::ReadOnly))
        qFatal("cannot read the schema");
    return QJsonDocument::fromJson(f.readAll()).object();
}

// ---------------------------------------------------------------- returns

// Every value of the return, dates included.
QStringList dump(const ReturnModel &m) { return test::fieldValues(m, test::Dates::Included); }

// A return filled as a person fills one: choices, ticks, amounts typed into
// the rows open for typing, texts, table cells and dates, in a random order.
std::unique_ptr<ReturnModel> generatedReturn(quint32 seed)
{
    // Seeded, so each seed rebuilds the same return and a failure message naming the seed can be
    // replayed.
    QRandomGenerator random(seed);
    // Starts from the start state the rules create, as every return in these tests does.
    auto m = rules::createReturn(hu);
    // The empty text clears a field; the others bring accents, doubled and edge spaces,
    // punctuation and digits with dashes into the exported texts.
    static const QStringList texts{QString(),
                                   u"Kovács és Társa Kft."_qs,
                                   u"Győr, Árpád út 12."_qs,
                                   u"12345678-2-41"_qs,
                                   u"a_b $c „idézet” ŐŰőű"_qs,
                                   u"  két  szóköz "_qs,
                                   u"11773016-11111018"_qs};
    // The magnitude is one of five limits, from 10 to 10^11, and the value is drawn below it. One
    // draw in six is negated and one in eight gains a half, e.g. 437 under 1000, negated to -437,
    // plus 0.5 gives -436.5.
    const auto amount = [&] {
        const qint64 magnitude = std::array<qint64, 5>{10, 1000, 1000000, 1000000000, 100000000000}[random.bounded(5)];
        Amount a = Amount(random.bounded(magnitude));
        if (random.bounded(6) == 0)
            a = -a;
        if (random.bounded(8) == 0)
            a += 0.5L;
        return a;
    };
    // Between 10 and 69 picks; a pick that lands on a field that cannot be typed into is skipped
    // but still counts.
    const int steps = 10 + int(random.bounded(60));
    for (int step = 0; step < steps; ++step) {
        // Any field may be picked, so fields are visited in random order, not form order, which is
        // what makes computed rows in typed disagree with the rules.
        Field &f = *m->fields()[std::size_t(random.bounded(int(m->fields().size())))];
        // Read-only fields and focus holders are left as the rules set them.
        if (!f.isEditable() || f.isFocusHolder())
            continue;
        switch (f.kind()) {
        case FieldKind::Edit:
            f.setText(texts[random.bounded(int(texts.size()))]);
            break;
        case FieldKind::NumEdit:
            f.setValue(amount());
            break;
        case FieldKind::RadioGroup:
            // Picks an item index between 0 and itemCount - 1.
            f.choose(int(random.bounded(f.itemCount())));
            break;
        case FieldKind::CheckBox:
            // Toggled rather than set, so a box picked twice goes back to its start.
            f.setChecked(!f.isChecked());
            break;
        case FieldKind::CheckGroup: {
            const int item = int(random.bounded(f.itemCount()));
            f.setChecked(item, !f.isChecked(item));
            break;
        }
        case FieldKind::StringGrid: {
            // Column 0 and row 0 are never written; bounded(count - 1) plus 1 gives 1 to count -
            // 1, e.g. 1 to 4 for five columns.
            const int col = 1 + int(random.bounded(f.columnCount() - 1));
            const int row = 1 + int(random.bounded(f.rowCount() - 1));
            // The amount column is the last one, or the second to last in AdvStringGrid1. There,
            // three draws in four write an amount in display form; the rest write a text, so
            // amount columns also meet texts.
            const bool amountColumn = col == f.columnCount() - (f.name() == QLatin1String("AdvStringGrid1") ? 2 : 1);
            f.setCell(col, row,
                      amountColumn && random.bounded(4) != 0 ? numeric::displayForm(amount(), hu)
                                                             : texts[random.bounded(int(texts.size()))]);
            break;
        }
        case FieldKind::DateTimePicker: {
            // Dates stay inside the field's own limits, or 2000-01-01 to 2020-12-31 where it has
            // none; daysTo + 1 makes both ends reachable.
            const QDate from = f.minDate().isValid() ? f.minDate() : QDate(2000, 1, 1);
            const QDate to = f.maxDate().isValid() ? f.maxDate() : QDate(2020, 12, 31);
            f.setDate(from.addDays(random.bounded(int(from.daysTo(to)) + 1)));
            break;
        }
        }
    }
    return m;
}

// Sets one member at the top when object is empty, else inside the named top member, which is
// created if absent. The result is rewritten by Qt's writer, so it cannot hold a duplicate key or
// a number Qt would not write.
QByteArray withMember(const QByteArray &json, const QString &object, const QString &key, const QJsonValue &value)
{
    QJsonObject root = QJsonDocument::fromJson(json).object();
    if (object.isEmpty()) {
        root.insert(key, value);
    } else {
        QJsonObject o = root.value(object).toObject();
        o.insert(key, value);
        root.insert(object, o);
    }
    return QJsonDocument(root).toJson();
}

} // namespace

// Returns are built by the rules and passed through exportReturn, importReturn and writePlaintext,
// then compared by dump, which lists every field value with dates.
class TestExchange : public QObject {
    Q_OBJECT
private slots:
    // Export, import, export: the same file; the imported return is the
    // exported one, value for value and in its saved text; the export fits
    // the shipped schema; nothing in a program's own export of a computed
    // return is a finding. A return typed out of form order (a row typed
    // after the rows that follow it) imports as the rules compute it, each
    // computed row that moves said once.
    void roundTripOverGeneratedReturns()
    {
        // One checker serves all seeds, since check clears its errors.
        SchemaChecker schema(shippedSchema());
        // An empty object must misfit, proving the schema was read and has required members; an
        // empty schema would pass everything silently.
        QVERIFY(schema.check(QJsonObject{}).size() > 0); // the checker checks
        // A thousand seeds, each a different filling.
        for (quint32 seed = 1; seed <= 1000; ++seed) {
            const auto typed = generatedReturn(seed);
            // source is the typed return recomputed, so its computed rows agree with the rules;
            // typed keeps whatever its out-of-order typing left in them.
            const auto source = rules::copyReturn(*typed);
            rules::recomputeFromTyped(*source);
            const QByteArray exported = exportReturn(*source);
            // The export is parsed back and checked, so a misfit names its JSON path together with
            // the seed.
            const QStringList misfits = schema.check(QJsonDocument::fromJson(exported).object());
            QVERIFY2(misfits.isEmpty(), qPrintable(QStringLiteral("seed %1: ").arg(seed) + misfits.join(u'\n')));

            auto target = rules::createReturn(hu);
            // A value typed before import that must not survive it, since import replaces the
            // whole return.
            target->field(u"Edit1").setText(u"előző ügyfél"_qs);
            // source agrees with the rules, so its own export yields no finding.
            const ImportResult result = importReturn(*target, exported);
            QVERIFY2(result.findings.isEmpty(),
                     qPrintable(QStringLiteral("seed %1: ").arg(seed) + result.findings.join(u'\n')));
            // Export after import reproduces the file byte for byte.
            QCOMPARE(exportReturn(*target), exported);
            QCOMPARE(dump(*target), dump(*source));
            // The saved plaintext of the imported return equals that of the source.
            QCOMPARE(writePlaintext(*target), writePlaintext(*source));

            // Counts the computed fields whose text as typed differs from the recomputed source;
            // each is expected to give exactly one finding on import.
            int moved = 0;
            for (const auto &f : typed->fields())
                moved += rules::isComputed(*f) && f->text() != source->field(f->name()).text();
            // Imported over a return that already holds data, which import discards; afterwards
            // the target must equal the recomputed source.
            const ImportResult asTyped = importReturn(*target, exportReturn(*typed));
            QCOMPARE(asTyped.findings.size(), moved);
            QCOMPARE(dump(*target), dump(*source));
        }
    }

    // One value per kind of field, then checks the member names and codes the export gives them.
    void exportNamesRowsByTheirCodes()
    {
        auto m = rules::createReturn(hu);
        // Item 3 of this group is exported as the code "nem_valaszt" under
        // egyszerusitett_mod/2009.
        m->field(u"LMDRadioGroup5").choose(3);
        // This one amount appears under both row 9111 and row 911, and only 911 is listed as
        // computed.
        m->field(u"PBNumEdit30").setValue(48350000);
        m->field(u"Edit1").setText(u"Kovács Kft."_qs);
        m->field(u"AdvStringGrid2").setCell(1, 2, u"Alvállalkozó Bt."_qs);
        // Typed in display form into column 4 of row 2; the export gives it as the number 1000000.
        m->field(u"AdvStringGrid2").setCell(4, 2, u"1 000 000"_qs);
        const QJsonObject root = QJsonDocument::fromJson(exportReturn(*m)).object();
        QCOMPARE(root.value(u"nyomtatvany").toString(), u"VKT10002"_qs);
        QCOMPARE(root.value(u"azonosito")[u"nev"].toString(), u"Kovács Kft."_qs);
        QCOMPARE(root.value(u"sorok")[u"9111"].toInteger(), 48350000);
        QCOMPARE(root.value(u"sorok")[u"911"].toInteger(), 48350000);
        QCOMPARE(root.value(u"egyszerusitett_mod")[u"2009"][u"kod"].toString(), u"nem_valaszt"_qs);
        // A choice never made is exported as null.
        QVERIFY(root.value(u"egyszerusitett_mod")[u"2010"].isNull());
        // Neither jelleg nor the period start is set here; these come from the start state.
        QCOMPARE(root.value(u"bevallas")[u"jelleg"][0][u"kod"].toString(), u"eves"_qs);
        QCOMPARE(root.value(u"bevallas")[u"idoszak_kezdete"].toString(), u"2009-01-01"_qs);
        const QJsonArray g = root.value(u"G").toArray();
        // Only the filled table row is exported, keeping its row number 2.
        QCOMPARE(g.size(), 1);
        QCOMPARE(g[0][u"sor"].toInt(), 2);
        QCOMPARE(g[0][u"osszeg"].toInteger(), 1000000);
        QVERIFY(root.value(u"szamitott_sorok").toArray().contains(u"sorok/911"_qs));
        QVERIFY(!root.value(u"szamitott_sorok").toArray().contains(u"sorok/9111"_qs));
    }

    // The schema says what each member is: every row by the label the
    // program gives it, every choice code with the text that an export
    // writes for it; its definitions are named for what they hold.
    void schemaNamesRowsAndChoices()
    {
        // For each row the program knows, the schema member must carry the row's label as title.
        const QJsonObject schema = shippedSchema();
        const QJsonObject objects = schema.value(u"properties").toObject();
        for (const RowField *row : rows::all) {
            // Rows belong to their sheet's object if they have a sheet, to "eloleg" if in section
            // VI, else to "sorok".
            const char *object = *row->place.sheet       ? row->place.sheet
                : qstrcmp(row->place.section, "VI") == 0 ? "eloleg"
                                                         : "sorok";
            const QJsonObject member =
                objects.value(QLatin1String(object))[u"properties"][QLatin1String(row->code)].toObject();
            QCOMPARE(member.value(u"title").toString(), QString::fromUtf8(row->place.label));
            // A numbered row's printed caption opens with its number.
            if (*row->place.row && qstrcmp(object, "E") != 0 && qstrcmp(object, "H") != 0)
                QVERIFY2(member.value(u"description").toString().startsWith(QLatin1String(row->code) + u'.'),
                         qPrintable(QLatin1String(object) + u'/' + QLatin1String(row->code)));
        }
        const QJsonObject defs = schema.value(u"$defs").toObject();
        // No definition name may contain these fragments of control names, so definitions are
        // named for their content.
        static const QRegularExpression control(QStringLiteral("Edit|LMD|Grid|Picker"));
        for (const QString &name : defs.keys())
            QVERIFY2(!control.match(name).hasMatch(), qPrintable(name));
        // Each item of each choice, exported on its own: its code and text
        // are one alternative of the schema, titled with that text.
        struct Choice {
            const char *group;
            const char *object;
            const char *key;
        };
        // Each radio group paired with the top member and key its choice is exported under.
        const Choice groups[] = {
            {"LMDRadioGroup2", "bevallas", "zaro_bevallas_oka"},     {"LMDRadioGroup5", "egyszerusitett_mod", "2009"},
            {"LMDRadioGroup6", "egyszerusitett_mod", "2010"},        {"LMDRadioGroup3", "egyeb_adatok", "konyvvezetes"},
            {"LMDRadioGroup4", "egyeb_adatok", "adoalap_megosztas"}, {"LMDRadioGroup1", "H", "nyilatkozat"},
        };
        // Follows the member's $ref by its last segment into $defs and takes the oneOf
        // alternatives of its "kod".
        const auto alternativesOf = [&](const QJsonObject &member) {
            const QString ref = member.value(u"$ref").toString();
            return defs.value(ref.section(u'/', -1))[u"properties"][u"kod"][u"oneOf"].toArray();
        };
        for (const Choice &c : groups) {
            auto m = rules::createReturn(hu);
            const QJsonArray alternatives =
                alternativesOf(objects.value(QLatin1String(c.object))[u"properties"][QLatin1String(c.key)].toObject());
            // The schema offers exactly as many alternatives as the group has items.
            QCOMPARE(alternatives.size(), m->field(QLatin1String(c.group)).itemCount());
            for (int item = 0; item < alternatives.size(); ++item) {
                // Each item is chosen on its own and exported; its code must equal the
                // alternative's const and its text the title, in the same order.
                m->field(QLatin1String(c.group)).setItemIndex(item);
                const QJsonObject root = QJsonDocument::fromJson(exportReturn(*m)).object();
                const QJsonValue chosen = root.value(QLatin1String(c.object))[QLatin1String(c.key)];
                QCOMPARE(alternatives[item][u"const"], chosen[u"kod"]);
                QCOMPARE(alternatives[item][u"title"], chosen[u"szoveg"]);
            }
        }
        // One choice text checked by value, so a wrong but consistent pair of text and title would
        // still be caught.
        auto m = rules::createReturn(hu);
        m->field(u"LMDRadioGroup3").setItemIndex(1);
        const QJsonObject root = QJsonDocument::fromJson(exportReturn(*m)).object();
        QCOMPARE(root.value(u"egyeb_adatok")[u"konyvvezetes"][u"szoveg"].toString(), u"Kettős"_qs);
    }

    // A file that does not fit: the message names the place, nothing
    // changes, and the shipped schema refuses it too wherever JSON Schema
    // can say it (a file that is no JSON, a key twice, a date outside the
    // declared period and a table row twice it cannot).
    void badFilesChangeNothing_data()
    {
        // Each row gives the file, the start of the expected error and whether the schema is
        // expected to refuse it.
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("schemaRefuses");
        auto m = rules::createReturn(hu);
        m->field(u"Edit1").setText(u"Minta Kft."_qs);
        // A valid export of a start return with one name set; every row built with set changes one
        // member of it.
        const QByteArray good = exportReturn(*m);
        const auto set = [&](const char *object, const char *key, const QJsonValue &v) {
            return withMember(good, QLatin1String(object), QLatin1String(key), v);
        };
        // A file written by hand, where Qt's writer could not write it.
        const auto raw = [](const QByteArray &members) {
            return QByteArray(R"({"nyomtatvany": "VKT10002", "formatum": 1, )") + members + '}';
        };
        // Every refusal message opens with this text, followed by the JSON path of the fault.
        const QString refused = u"A fájl nem importálható, "_qs;
        // clang-format off
        QTest::newRow("not JSON") << QByteArray("{\"nyomtatvany\": ") << refused + u"$.nyomtatvany: a fájl itt véget ér, érték kellene"_qs << false;
        QTest::newRow("another form") << set("", "nyomtatvany", u"VKT10003"_qs) << refused + u"$.nyomtatvany: a fájl nem VKT10002 bevallás."_qs << true;
        QTest::newRow("unknown key at the top") << set("", "megjegyzes", u"x"_qs) << refused + u"$.megjegyzes: ismeretlen kulcs."_qs << true;
        QTest::newRow("unknown row code") << set("sorok", "9999", 1) << refused + u"$.sorok[\"9999\"]: ismeretlen kulcs."_qs << true;
        QTest::newRow("an amount as a text") << set("sorok", "922", u"1 000"_qs) << refused + u"$.sorok[\"922\"]: szám kell ide, nem szöveg."_qs << true;
        QTest::newRow("a name as a number") << set("azonosito", "nev", 12) << refused + u"$.azonosito.nev: szöveg kell ide, nem szám."_qs << true;
        QTest::newRow("a line break in a one-line field") << set("azonosito", "cim", u"Fő utca 1.\nKerekvárda"_qs) << refused + u"$.azonosito.cim: a mező egysoros, sortörés nem lehet benne."_qs << true;
        // The schema cannot express a character set, so this one passes the schema and only import
        // refuses it.
        QTest::newRow("a character outside Windows-1250") << set("azonosito", "nev", u"Иван Kft."_qs) << refused + u"$.azonosito.nev: Ez a karakter nem használható: „И” (U+0418). A kitöltés csak Windows-1250 kódolású karaktereket tárolhat."_qs << false;
        // 1e16 has seventeen digits, beyond the fifteen allowed; the schema refuses it by its
        // maximum.
        QTest::newRow("an amount beyond fifteen digits") << set("sorok", "922", 1e16) << refused + u"$.sorok[\"922\"]: a szám legfeljebb 15 jegyű lehet."_qs << true;
        QTest::newRow("a code of no item") << set("egyszerusitett_mod", "2009", QJsonObject{{u"kod"_qs, u"mas"_qs}}) << refused + u"$.egyszerusitett_mod[\"2009\"].kod: ismeretlen kód: „mas”; lehetséges: atalanyado, arbevetel_4_millio_alatt, eva, nem_valaszt."_qs << true;
        // The allowed period depends on the chosen kind of return, which the schema does not tie
        // to the date.
        QTest::newRow("a date outside the period") << set("bevallas", "idoszak_kezdete", u"2010-01-01"_qs) << refused + u"$.bevallas.idoszak_kezdete: a dátum a választott bevallásnál 2009-01-01 és 2009-12-31 közé eshet."_qs << false;
        // The schema cannot require item members to differ, so only import finds the repeated row
        // number.
        QTest::newRow("a table row twice") << set("", "G", QJsonArray{QJsonObject{{u"sor"_qs, 1}}, QJsonObject{{u"sor"_qs, 1}}}) << refused + u"$.G[1]: a(z) 1. sor kétszer szerepel."_qs << false;
        // The row number 1e10 is refused by the schema's maximum and by import, which allows 1 to
        // 10.
        QTest::newRow("a table row number far beyond") << set("", "G", QJsonArray{QJsonObject{{u"sor"_qs, 1e10}}}) << refused + u"$.G[0].sor: a sor száma 1 és 10 közé esik."_qs << true;
        // Qt's reader keeps one of the duplicates, so the schema sees a valid file; only import
        // refuses.
        QTest::newRow("a key twice at the top") << raw(R"("sorok": {"922": 1000}, "sorok": {"924": 5})") << refused + u"$.sorok: a(z) „sorok” kulcs kétszer szerepel ebben az objektumban"_qs << false;
        QTest::newRow("a key twice in a sheet") << raw(R"("sorok": {"922": 1000, "922": 2000})") << refused + u"$.sorok[\"922\"]: a(z) „922” kulcs kétszer szerepel ebben az objektumban"_qs << false;
        QTest::newRow("a key twice in a choice") << raw(R"("egyszerusitett_mod": {"2009": {"kod": "eva", "kod": "atalanyado"}})") << refused + u"$.egyszerusitett_mod[\"2009\"].kod: a(z) „kod” kulcs kétszer szerepel ebben az objektumban"_qs << false;
        QTest::newRow("a number without its whole part") << raw(R"("sorok": {"922": .5})") << refused + u"$.sorok[\"922\"]: nem JSON szám"_qs << false;
        QTest::newRow("a number without its fraction") << raw(R"("sorok": {"922": 1.})") << refused + u"$.sorok[\"922\"]: nem JSON szám"_qs << false;
        QTest::newRow("a raw tab in a text") << raw("\"azonosito\": {\"nev\": \"Kovács\tKft.\"}") << refused + u"$.azonosito.nev: nyers vezérlőkarakter (U+0009) áll a szövegben"_qs << false;
        // The length is passed so the QByteArray keeps the embedded NUL instead of stopping at it.
        QTest::newRow("a NUL in a text") << raw(QByteArray("\"azonosito\": {\"nev\": \"Kov\0cs\"}", 29)) << refused + u"$.azonosito.nev: nyers vezérlőkarakter (U+0000)"_qs << false;
        QTest::newRow("a control character in a text") << set("azonosito", "nev", u"Kovács\u0001Kft."_qs) << refused + u"$.azonosito.nev: vezérlőkarakter (U+0001) nem lehet a szövegben."_qs << true;
        // 40000 characters, over the limit of 32767 that import names and the schema's maxLength.
        QTest::newRow("a text too long to save") << set("azonosito", "kitolto", QString(40000, u'x')) << refused + u"$.azonosito.kitolto: a szöveg legfeljebb 32767 karakter lehet"_qs << true;
        // Expected to fail like 1e16, with the same message and with the schema refusing it too.
        QTest::newRow("1e400 as an amount") << raw(R"("sorok": {"922": 1e400})") << refused + u"$.sorok[\"922\"]: a szám legfeljebb 15 jegyű lehet."_qs << true;
        // clang-format on
    }
    // The target already holds a typed value, so an import that changed anything before refusing
    // would show in dump.
    void badFilesChangeNothing()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, message);
        QFETCH(bool, schemaRefuses);
        auto m = rules::createReturn(hu);
        m->field(u"Edit2").setText(u"gépelt cím"_qs);
        const QStringList before = dump(*m);
        // errorOf returns the text of the error the call throws; only its start is compared, so
        // the message may go on past the expected part.
        const QString error = test::errorOf([&] { importReturn(*m, file); });
        QVERIFY2(error.startsWith(message), qPrintable(error));
        // All or nothing: the refused import leaves every value as it was.
        QCOMPARE(dump(*m), before);

        // The schema column: a file that Qt's reader cannot read at all is
        // refused by any validator; one it reads is judged by the schema.
        QJsonParseError parsed{};
        // A file Qt cannot parse is refused by any validator, so the schema column is checked only
        // for files it reads.
        const QJsonDocument document = QJsonDocument::fromJson(file, &parsed);
        if (parsed.error != QJsonParseError::NoError)
            return;
        const QStringList misfits = SchemaChecker(shippedSchema()).check(document.object());
        // An empty misfit list must go with schemaRefuses false, a non-empty one with true.
        QVERIFY2(misfits.isEmpty() != schemaRefuses, qPrintable(misfits.join(u'\n')));
    }

    // A computed row that disagrees with the rules: imported with a
    // finding, and the rules' value stands.
    void computedRowThatDisagreesIsSaid()
    {
        // One typed amount, whose computed rows the rules fill before export.
        auto m = rules::createReturn(hu);
        m->field(u"PBNumEdit14").setValue(1000000); // row 922
        QByteArray file = exportReturn(*m);
        // Row 923 and row 911 on sheet A are computed; these values disagree with the rules.
        file = withMember(file, u"sorok"_qs, u"923"_qs, 5);
        file = withMember(file, u"A"_qs, u"911"_qs, 7);
        auto target = rules::createReturn(hu);
        const ImportResult result = importReturn(*target, file);
        // One finding per disagreeing row, with the file's value and the computed one; amounts are
        // in display form with a no-break space between thousands, as in 20 000.
        QCOMPARE(result.findings,
                 (QStringList{u"V. 923. sor: a fájlban 5, számítva 20\u00a0000"_qs,
                              u"\"A\" lap 911. sor: a fájlban 7, számítva 0"_qs}));
        // The rules' value stands in the field, not the 5 from the file.
        QCOMPARE(target->field(u"PBNumEdit15").text(), u"20\u00a0000"_qs);
        // After import the target equals the consistent source in every value.
        QCOMPARE(dump(*target), dump(*m));
    }

    // Members left out keep the start state's values.
    void leftOutMembersKeepTheStart()
    {
        // A typed value the import below leaves out.
        auto m = rules::createReturn(hu);
        m->field(u"Edit1").setText(u"gépelt"_qs);
        // A file with only the required members and one row.
        importReturn(*m, R"({"nyomtatvany": "VKT10002", "formatum": 1, "sorok": {"922": 1000}})");
        // Edit1 is left out of the file, so import clears it to its start value rather than
        // keeping the typed one.
        QCOMPARE(m->field(u"Edit1").text(), QString());
        // The one given amount, shown in display form.
        QCOMPARE(m->field(u"PBNumEdit14").text(), u"1\u00a0000"_qs);
        // Item 0 of jelleg is checked in the start state and stays so when the file says nothing
        // of it.
        QCOMPARE(m->field(u"LMDCheckGroup1").isChecked(0), true); // "jelleg" left out: "Éves bevallás" as at start
    }
};

// Runs the tests under a QCoreApplication with no GUI.
QTEST_GUILESS_MAIN(TestExchange)
#include "tst_exchange.moc"
