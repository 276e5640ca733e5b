// The print command without windows: the print identifier, the pages and X
// marks chosen before printing, and the prepared report.
#include "model/error.h"
#include "report/printcommand.h"
#include "reportfixture.h"
#include "rules/checks.h"

#include <QRegularExpression>
#include <QTest>

using namespace vkt;
using namespace vkt::report;

// Each test function starts from a fresh bare return set up by init. Most of them fill a few
// fields, call prepareReport with the fixed clock, and compare the printed page names, X marks or
// box texts with expected values.
class TestPrintCommand : public QObject {
    Q_OBJECT

    std::unique_ptr<ReturnModel> m;

    // Turns the visibility flags of a selection into page names, in report page index order. The
    // result can then be compared directly with the page lists of the data rows.
    QStringList visiblePages(const PrintSelection &s)
    {
        QStringList names;
        for (int i = 0; i < kReportPageCount; ++i)
            if (s.pageVisible[i])
                names << QLatin1String(reportPageNames()[i]);
        return names;
    }
    // Prints the current return with the fixed clock, so dates on the pages are the same on every
    // run. The identifier defaults to empty, which prints as empty parentheses.
    PreparedReport prepare(const QString &identifier = QString())
    {
        return prepareReport(*m, identifier, test::fixedNow());
    }
    // Finds a prepared text by page name and box name, with the box name matched
    // case-insensitively. It relies on a prepared page's texts lying at the same indices as its
    // template's text boxes.
    const QString &textOf(const PreparedReport &r, const char *page, const char *box)
    {
        for (const PreparedPage &p : r.pages) {
            if (p.page->name != QLatin1String(page))
                continue;
            // The index found in the template's box list is used to read the matching prepared
            // text.
            for (std::size_t i = 0; i < p.page->texts.size(); ++i)
                if (p.page->texts[i].name.compare(QLatin1String(box), Qt::CaseInsensitive) == 0)
                    return p.texts[i];
        }
        // A static sentinel lets the function return a reference even when the page or box is
        // absent. A missing box then shows up as "<missing>" in a failed comparison.
        static const QString none = QStringLiteral("<missing>");
        return none;
    }

private slots:
    // Qt Test calls init before every test function, so each one starts with an untouched return.
    void init() { m = test::bareReturn(); }

    // --- identifier ---

    void checksum_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<uint>("sum");
        QTest::addColumn<QString>("hex");
        // clang-format off
        QTest::newRow("AB") << "AB" << 196u << "C4";
        // A single "Á" gives 193 * 2 = 386, written in hex as "182". The hex part is uppercase and
        // is not padded to a fixed width.
        QTest::newRow("Á is 193 in the code page") << "Á" << 386u << "182";
        QTest::newRow("one letter counts twice") << "a" << 194u << "C2";
        QTest::newRow("ő and ű") << "őű" << (245u * 2 + 251u) << "2E5";
        QTest::newRow("euro sign is 0x80") << "€" << 256u << "100";
        // A character missing from the code page is counted as '?', which is 63, so it gives 63 *
        // 2 = 126, or "7E".
        QTest::newRow("outside the code page counts as ?") << "\u4E2D" << 126u << "7E";
        // Leading and trailing blanks are not trimmed before summing: 32 * 2 + 65 + 32 = 161,
        // which is "A1".
        QTest::newRow("blanks count") << " A " << (32u * 2 + 65 + 32) << "A1";
        // clang-format on
    }
    // Checks the raw sum and the full identifier built from it. The identifier takes the last six
    // processor digits followed by the hex sum, so "98765432101" with "AB" gives "432101" + "C4".
    void checksum()
    {
        QFETCH(QString, name);
        QFETCH(uint, sum);
        QFETCH(QString, hex);
        QCOMPARE(nameChecksum(name), sum);
        QCOMPARE(printIdentifierFor(name, QStringLiteral("98765432101")), QStringLiteral("432101") + hex);
    }

    void processorPart()
    {
        // The processor part must be digits only; the failure message prints the digits that were
        // read.
        const QString digits = processorDigits();
        QVERIFY(!digits.isEmpty());
        QVERIFY2(QRegularExpression(QStringLiteral("^[0-9]+$")).match(digits).hasMatch(), qPrintable(digits));
#if defined(__x86_64__) || defined(__i386__)
        // On x86 the processor value always yields at least six digits, so right(6) never takes a
        // shorter string there.
        QVERIFY(digits.size() >= 6);
#endif
        // The identifier's part is the same on every core: EBX names the core
        // that answers (its APIC identifier), but the last six digits come
        // from EAX, the processor's version signature.
        for (int i = 0; i < 50; ++i)
            QCOMPARE(processorDigits().right(6), digits.right(6));
        // Fewer than six digits are taken whole.
        QCOMPARE(printIdentifierFor(QStringLiteral("AB"), QStringLiteral("123")), QStringLiteral("123C4"));
    }

    void identifierFromTheName()
    {
        QString identifier;
        // The identifier is passed by reference and updated in place. With an empty name it is
        // left untouched, so here it stays empty.
        updatePrintIdentifier(*m, identifier); // empty name: nothing computed
        QCOMPARE(identifier, QString());

        m->field(u"Edit1").setText(QStringLiteral("AB"));
        updatePrintIdentifier(*m, identifier);
        QCOMPARE(identifier.left(6), processorDigits().right(6));
        QVERIFY(identifier.endsWith(QLatin1String("C4")));
        // Six processor digits plus the two hex digits of 196 give eight characters.
        QCOMPARE(identifier.size(), 8);

        m->field(u"Edit1").setText(QStringLiteral("Á"));
        updatePrintIdentifier(*m, identifier);
        QCOMPARE(identifier, processorDigits().right(6) + QStringLiteral("182"));

        // An empty name keeps the identifier of the last print with a name.
        m->field(u"Edit1").setText(QString());
        updatePrintIdentifier(*m, identifier);
        QCOMPARE(identifier, processorDigits().right(6) + QStringLiteral("182"));
    }

    // --- pages and X marks ---

    void selection_data()
    {
        // Each write is parsed by selection() in this order: a grid cell first, then an item index
        // after '#', then a checked box ending in ":on", and otherwise a field=text pair.
        QTest::addColumn<QStringList>("writes"); // NAME=TEXT, NAME#INDEX, NAME:on, GRID(c,r)=TEXT
        QTest::addColumn<QStringList>("pages");
        QTest::addColumn<QStringList>("lines");
        // These three pages print in every case; every other page is added only when its rule
        // fires.
        const QStringList main{"Page1", "Page2", "Page2b"};
        // An untouched return declares no statement: no mark is drawn.
        // clang-format off
        QTest::newRow("start: main sheet only, no statement mark") << QStringList{} << main << QStringList{};
        // Choosing index 0 in both radio groups draws two X-mark lines for each statement.
        QTest::newRow("statements 6.1 a. and 6.2 a.") << QStringList{"LMDRadioGroup5#0", "LMDRadioGroup6#0"} << main << QStringList{"Line78", "Line79", "Line82", "Line83"};
        QTest::newRow("no statement chosen") << QStringList{"LMDRadioGroup5#3", "LMDRadioGroup6#3"} << main << QStringList{};
        QTest::newRow("6.1 b. and 6.2 b.") << QStringList{"LMDRadioGroup5#1", "LMDRadioGroup6#1"} << main << QStringList{"Line80", "Line81", "Line84", "Line85"};
        QTest::newRow("6.3 a. and 6.4 b.") << QStringList{"LMDRadioGroup5#2", "LMDRadioGroup6#2"} << main << QStringList{"Line56", "Line8", "Line57", "Line58"};
        QTest::newRow("statement 11") << QStringList{"LMDRadioGroup5#3", "LMDRadioGroup6#3", "LMDCheckBox1:on"} << main << QStringList{"Line89", "Line90"};
        // Index 3 in both radio groups chooses no statement, so only the marks of the sheet under
        // test remain.
        QTest::newRow("sheet B") << QStringList{"LMDRadioGroup5#3", "LMDRadioGroup6#3", "PBNumEdit43=1000"} << (main + QStringList{"Page6"}) << QStringList{"Line64", "Line65"};
        QTest::newRow("negative sheet A counts") << QStringList{"LMDRadioGroup5#3", "LMDRadioGroup6#3", "PBNumEdit35=-1"} << (main + QStringList{"Page5"}) << QStringList{"Line138", "Line139"};
        // The value is written with a decimal comma, and 0.1 is enough to count as a filled
        // amount.
        QTest::newRow("a fraction counts") << QStringList{"LMDRadioGroup5#3", "LMDRadioGroup6#3", "PBNumEdit51=0,1"} << (main + QStringList{"Page7"}) << QStringList{"Line66", "Line67"};
        QTest::newRow("sheet D") << QStringList{"LMDRadioGroup5#3", "LMDRadioGroup6#3", "PBNumEdit57=5"} << (main + QStringList{"Page8"}) << QStringList{"Line68", "Line69"};
        for (const char *f : {"PBNumEdit63", "PBNumEdit67", "PBNumEdit65", "PBNumEdit66", "PBNumEdit68", "PBNumEdit64",
                              "PBNumEdit70", "PBNumEdit71"})
            QTest::addRow("sheet F by %s", f)
                << QStringList{"LMDRadioGroup5#3", "LMDRadioGroup6#3", QLatin1String(f) + QStringLiteral("=3")}
                << (main + QStringList{"Page9"}) << QStringList{"Line72", "Line73"};
        for (const char *f : {"PBNumEdit74", "PBNumEdit75", "PBNumEdit76", "PBNumEdit77"})
            QTest::addRow("sheet H by %s", f)
                << QStringList{"LMDRadioGroup5#3", "LMDRadioGroup6#3", QLatin1String(f) + QStringLiteral("=3")}
                << (main + QStringList{"Page10"}) << QStringList{"Line76", "Line77"};
        QTest::newRow("sheet H by its first public debt") << QStringList{"LMDRadioGroup5#3", "LMDRadioGroup6#3", "AdvStringGrid1(1,1)=NAV"} << (main + QStringList{"Page10"}) << QStringList{"Line76", "Line77"};
        // For sheet H, only the first debt row's institution cell counts. Row 2 and other columns
        // alone leave the page off.
        QTest::newRow("sheet H: a later public debt alone does not count") << QStringList{"LMDRadioGroup5#3", "LMDRadioGroup6#3", "AdvStringGrid1(1,2)=NAV", "AdvStringGrid1(2,1)=adó"} << main << QStringList{};
        QTest::newRow("sheet G by its first subcontractor") << QStringList{"LMDRadioGroup5#3", "LMDRadioGroup6#3", "AdvStringGrid2(1,1)=Építő Bt."} << (main + QStringList{"Page11"}) << QStringList{"Line74", "Line75"};
        QTest::newRow("sheet G: a name of blanks is no name") << QStringList{"LMDRadioGroup5#3", "LMDRadioGroup6#3", "AdvStringGrid2(1,1)=  "} << main << QStringList{};
        QTest::newRow("sheet H: a debt institution of blanks is none") << QStringList{"LMDRadioGroup5#3", "LMDRadioGroup6#3", "AdvStringGrid1(1,1)= "} << main << QStringList{};
        // The chosen option of the statement is crossed on page "H".
        for (int option = 0; option <= 4; ++option)
            QTest::addRow("sheet H by option %d, its mark", option + 1)
                << QStringList{"LMDRadioGroup5#3", "LMDRadioGroup6#3", QStringLiteral("LMDRadioGroup1#%1").arg(option)}
                << (main + QStringList{"Page10"})
                << QStringList{"Line76", "Line77", QStringLiteral("Line%1").arg(140 + 2 * option),
                               QStringLiteral("Line%1").arg(141 + 2 * option)};
        QTest::newRow("sheet H by an overpayment, no option chosen: no option mark") << QStringList{"LMDRadioGroup5#3", "LMDRadioGroup6#3", "PBNumEdit21=-4000000"} << (main + QStringList{"Page10"}) << QStringList{"Line76", "Line77"};
        // Option 1 (index 0) maps to Line140 and Line141, and option 5 (index 4) to Line148 and
        // Line149. This follows the 140 + 2 * index pattern of the loop above.
        QTest::newRow("overpayment kept for later tax (option 1)") << QStringList{"LMDRadioGroup5#3", "LMDRadioGroup6#3", "PBNumEdit21=-4000000", "LMDRadioGroup1#0"} << (main + QStringList{"Page10"}) << QStringList{"Line76", "Line77", "Line140", "Line141"};
        QTest::newRow("overpayment refunded in full (option 5)") << QStringList{"LMDRadioGroup5#3", "LMDRadioGroup6#3", "PBNumEdit21=-4000000", "LMDRadioGroup1#4"} << (main + QStringList{"Page10"}) << QStringList{"Line76", "Line77", "Line148", "Line149"};
        // A positive amount in this field is a tax to pay, not an overpayment, so page H stays
        // off.
        QTest::newRow("sheet H: a tax to pay is no overpayment") << QStringList{"LMDRadioGroup5#3", "LMDRadioGroup6#3", "PBNumEdit21=4000000"} << main << QStringList{};
        QTest::newRow("sheet G: later rows alone do not count") << QStringList{"LMDRadioGroup5#3", "LMDRadioGroup6#3", "AdvStringGrid2(1,2)=Építő Bt.", "AdvStringGrid2(4,1)=5"} << main << QStringList{};
        for (const char *f : {"PBNumEdit23", "PBNumEdit26", "PBNumEdit69"})
            QTest::addRow("sheet E by %s", f)
                << QStringList{"LMDRadioGroup5#3", "LMDRadioGroup6#3", QLatin1String(f) + QStringLiteral("=3")}
                << (main + QStringList{"Page4"}) << QStringList{"Line70", "Line71"};
        // Filling these fields does not bring page E, unlike the three fields that do.
        QTest::newRow("sheet E: its results alone do not count") << QStringList{"LMDRadioGroup5#3", "LMDRadioGroup6#3", "PBNumEdit13=3", "PBNumEdit24=3", "PBNumEdit25=3", "PBNumEdit27=3"} << main << QStringList{};
        // The expected pages and marks follow the order in which the rules are evaluated, not the
        // order of the writes.
        QTest::newRow("everything, in rule order") << QStringList{"LMDRadioGroup5#0", "LMDRadioGroup6#2", "LMDCheckBox1:on", "PBNumEdit35=1", "PBNumEdit43=1", "PBNumEdit51=1", "PBNumEdit57=1", "PBNumEdit71=1", "PBNumEdit77=1", "AdvStringGrid2(1,1)=x", "PBNumEdit69=1"} << QStringList{"Page1", "Page2", "Page2b", "Page5", "Page6", "Page7", "Page8", "Page4", "Page9", "Page11", "Page10"} << QStringList{"Line78", "Line79", "Line57", "Line58", "Line89", "Line90", "Line138", "Line139", "Line64", "Line65", "Line66", "Line67", "Line68", "Line69", "Line72", "Line73", "Line76", "Line77", "Line74", "Line75", "Line70", "Line71"};
        // clang-format on
    }
    void selection()
    {
        QFETCH(QStringList, writes);
        QFETCH(QStringList, pages);
        QFETCH(QStringList, lines);
        // Without anchors on the whole pattern, a grid cell text containing '=' or '#' could be
        // split by the later branches. Matching the cell form first keeps the text after '='
        // whole, even when empty.
        static const QRegularExpression cell(QStringLiteral("^(\\w+)\\((\\d+),(\\d+)\\)=(.*)$"));
        for (const QString &w : writes) {
            if (const auto c = cell.match(w); c.hasMatch())
                m->field(c.captured(1)).setCell(c.captured(2).toInt(), c.captured(3).toInt(), c.captured(4));
            else if (w.contains(QLatin1Char('#')))
                m->field(w.section(QLatin1Char('#'), 0, 0)).setItemIndex(w.section(QLatin1Char('#'), 1).toInt());
            else if (w.endsWith(QLatin1String(":on")))
                m->field(w.chopped(3)).setChecked(true);
            else
                m->field(w.section(QLatin1Char('='), 0, 0)).setText(w.section(QLatin1Char('='), 1));
        }
        // The selection is computed only from the fields; nothing else is printed at this point.
        const PrintSelection s = selectPages(*m);
        QCOMPARE(visiblePages(s), pages);
        QCOMPARE(s.shownLines, lines);
        // isLineShown is queried with lowercase names, so it must match names regardless of case.
        for (const QString &l : lines)
            QVERIFY(s.isLineShown(l.toLower()));

        // The prepared report prints the same pages in report order and
        // draws the same marks, in the order of the templates.
        const PreparedReport r = prepare();
        QVERIFY2(r.ok, qPrintable(r.errorMessage()));
        QCOMPARE(r.pageNames(), pages);
        // The report lists marks in template order, while the selection lists them in rule order.
        // Both lists are sorted so only their contents are compared.
        QStringList sorted = r.shownMarks;
        QStringList expected = lines;
        std::sort(sorted.begin(), sorted.end());
        std::sort(expected.begin(), expected.end());
        QCOMPARE(sorted, expected);
    }

    // The checks warn that a sheet stays off the return exactly when its
    // page is not printed: both ask the same question.
    void checksAgreeWithThePages_data()
    {
        QTest::addColumn<QString>("grid");
        QTest::addColumn<QString>("firstName");
        QTest::addColumn<QString>("page");
        QTest::addColumn<bool>("printed");
        // clang-format off
        for (const auto &[grid, page] :
             {std::pair{"AdvStringGrid2", "Page11"}, std::pair{"AdvStringGrid1", "Page10"}}) {
            // The first row's name decides; a blank-only name counts as empty.
            QTest::addRow("%s: empty first name", grid) << grid << "" << page << false;
            QTest::addRow("%s: blanks only", grid) << grid << "   " << page << false;
            QTest::addRow("%s: a name", grid) << grid << "Építő Bt." << page << true;
        }
        // clang-format on
    }
    void checksAgreeWithThePages()
    {
        QFETCH(QString, grid);
        QFETCH(QString, firstName);
        QFETCH(QString, page);
        QFETCH(bool, printed);
        // A full return is used here instead of the bare one, so the review rules run on a
        // complete set of fields.
        auto full = test::newReturn();
        full->field(grid).setCell(1, 1, firstName);
        // The second row always has a name, showing that only the first row decides whether the
        // sheet prints.
        full->field(grid).setCell(1, 2, QStringLiteral("Második Kft."));
        const PreparedReport r = prepareReport(*full, QString(), test::fixedNow());
        QVERIFY2(r.ok, qPrintable(r.errorMessage()));
        QCOMPARE(r.pageNames().contains(page), printed);
        // Looks for the warning on the same grid whose text says the sheet stays off the return;
        // it must appear exactly when the page is missing.
        bool saysLeftOff = false;
        for (const Finding &f : rules::reviewReturn(*full))
            if (f.field == grid && f.text.contains(u"nem kerül a bevallásba"))
                saysLeftOff = true;
        QCOMPARE(saysLeftOff, !printed);
    }

    // "Adószáma, adóazonosító jele:" on pages "G" and "H": the tax number,
    // the tax identifier, or both.
    void identityOnSheetsGAndH_data()
    {
        QTest::addColumn<QString>("taxNumber");
        QTest::addColumn<QString>("personId");
        QTest::addColumn<QString>("printed");
        // clang-format off
        QTest::newRow("tax number only") << "12345678-2-08" << "" << "12345678-2-08";
        QTest::newRow("tax identifier only") << "" << "8312345678" << "8312345678";
        QTest::newRow("both") << "12345678-2-08" << "8312345678" << "12345678-2-08, 8312345678";
        // Both values are trimmed. A blank-only tax number is treated as absent, so no separator
        // is printed.
        QTest::newRow("blanks are not a number") << "  " << " 8312345678 " << "8312345678";
        QTest::newRow("neither") << "" << "" << "";
        // clang-format on
    }
    void identityOnSheetsGAndH()
    {
        QFETCH(QString, taxNumber);
        QFETCH(QString, personId);
        QFETCH(QString, printed);
        m->field(u"Edit5").setText(taxNumber);
        m->field(u"Edit7").setText(personId);
        // A subcontractor makes page G (Page11) print and option 5 makes page H (Page10) print.
        // Without them, textOf would return "<missing>" for both boxes.
        m->field(u"AdvStringGrid2").setCell(1, 1, QStringLiteral("Építő Bt."));
        m->field(u"LMDRadioGroup1").setItemIndex(4);
        const PreparedReport r = prepare();
        QVERIFY2(r.ok, qPrintable(r.errorMessage()));
        QCOMPARE(textOf(r, "Page11", "Memo464"), printed);
        QCOMPARE(textOf(r, "Page10", "Memo383"), printed);
        // The first page keeps the tax number alone in its own box.
        QCOMPARE(textOf(r, "Page1", "Memo45"), taxNumber);
    }

    // Every print decides afresh from the fields as they are.
    void secondPrintForgetsTheFirst()
    {
        m->field(u"LMDRadioGroup5").setItemIndex(0);
        m->field(u"LMDRadioGroup6").setItemIndex(0);
        m->field(u"PBNumEdit43").setText(QStringLiteral("1000"));
        PreparedReport first = prepare();
        QCOMPARE(first.pageNames(), (QStringList{"Page1", "Page2", "Page2b", "Page6"}));
        QVERIFY(first.shownMarks.contains(QLatin1String("Line78")));
        QVERIFY(first.shownMarks.contains(QLatin1String("Line64")));

        m->field(u"LMDRadioGroup5").setItemIndex(1);
        m->field(u"PBNumEdit43").setText(QStringLiteral("0"));
        PreparedReport second = prepare();
        QCOMPARE(second.pageNames(), (QStringList{"Page1", "Page2", "Page2b"}));
        QVERIFY(second.shownMarks.contains(QLatin1String("Line80")));
        QVERIFY(!second.shownMarks.contains(QLatin1String("Line78")));
        QVERIFY(!second.shownMarks.contains(QLatin1String("Line64")));
        // The marks of Page1 are drawn on Page1 only, statement 11 on Page2b.
        m->field(u"LMDCheckBox1").setChecked(true);
        PreparedReport third = prepare();
        // Only the main pages print here, so indices 0, 1 and 2 are Page1, Page2 and Page2b. Page1
        // holds both statement mark pairs; Page2 holds none.
        QCOMPARE(third.pages[0].shownLines, (QStringList{"Line80", "Line81", "Line82", "Line83"}));
        QCOMPARE(third.pages[1].shownLines, QStringList{});
        QCOMPARE(third.pages[2].shownLines, (QStringList{"Line89", "Line90"}));
    }

    // --- the prepared texts ---

    void slotsAreFilled()
    {
        m->field(u"Edit1").setText(QStringLiteral("Próba Kft."));
        m->field(u"PBNumEdit30").setText(QStringLiteral("1234567"));
        // The identifier is passed straight in, without a processor part being computed, so the
        // expected strings do not depend on the machine.
        const PreparedReport r = prepare(QStringLiteral("123456C4"));
        QVERIFY(r.ok);
        QCOMPARE(r.barcodeText, QStringLiteral("123456C4"));
        QCOMPARE(textOf(r, "Page1", "Memo47"), QStringLiteral("Próba Kft."));
        // Amounts are grouped by threes with no-break spaces and followed by " Ft.".
        QCOMPARE(textOf(r, "Page2", "Memo173"), QStringLiteral("1\u00A0234\u00A0567 Ft."));
        // A bracketed text that is no variable stays as it is.
        QVERIFY(textOf(r, "Page2", "Memo100").endsWith(QLatin1String("[(915-916-917)+918]")));
        QCOMPARE(textOf(r, "Page2b", "Memo153"), QStringLiteral("Kerekvárda, 2010.03.01."));
        // Every page strip shows the identifier in parentheses and the date.
        for (const PreparedPage &p : r.pages) {
            // The texts of a page are joined with '|' so a single contains() call can search all
            // of its boxes.
            const QString all = QStringList(p.texts.begin(), p.texts.end()).join(QLatin1Char('|'));
            QVERIFY2(all.contains(QLatin1String("(123456C4)")), qPrintable(p.page->name));
            QVERIFY2(all.contains(QLatin1String("2010.03.01.")), qPrintable(p.page->name));
            QVERIFY2(!all.contains(QLatin1String("[azon]")), qPrintable(p.page->name));
        }
    }

    void noIdentifierYetPrintsEmptyParentheses()
    {
        const PreparedReport r = prepare();
        QVERIFY(r.ok);
        for (const PreparedPage &p : r.pages) {
            const QString all = QStringList(p.texts.begin(), p.texts.end()).join(QLatin1Char('|'));
            // The surrounding separators require "()" to fill a whole box that is neither the
            // first nor the last text of the page.
            QVERIFY2(all.contains(QLatin1String("|()|")), qPrintable(all));
        }
    }

    // --- failures ---

    void failures_data()
    {
        QTest::addColumn<QStringList>("writes");
        QTest::addColumn<QString>("message"); // empty: the print succeeds
        // clang-format off
        QTest::newRow("emptied amount of sheet G while G prints") << QStringList{"AdvStringGrid2(1,1)=Építő Bt.", "AdvStringGrid2(4,3)="} << "A következő hiba történt:\n\"G\" lap, 3. sor: '' nem összeg";
        // Sheet G's amounts are checked only when G prints, so the same empty cell passes without
        // a subcontractor.
        QTest::newRow("emptied amount of sheet G while G does not print") << QStringList{"AdvStringGrid2(4,3)="} << "";
        // A blank thousands separator inside an amount is accepted; only trailing text makes it
        // invalid.
        QTest::newRow("grouped amount of sheet H") << QStringList{"AdvStringGrid1(1,1)=NAV", "AdvStringGrid1(3,2)=1 000"} << "";
        QTest::newRow("amount of sheet H with a word after it") << QStringList{"AdvStringGrid1(1,1)=NAV", "AdvStringGrid1(3,2)=1 000 x"} << "A következő hiba történt:\n\"H\" lap, 2. sor: '1 000 x' nem összeg";
        // The number parser's own message is passed through after the common prefix, both for
        // fields the rules read and for those only a page reads.
        QTest::newRow("a numeric field the rules read") << QStringList{"PBNumEdit35=12x"} << "A következő hiba történt:\n'12x' is not a valid floating point value";
        QTest::newRow("a numeric field only a page reads") << QStringList{"PBNumEdit2=abc"} << "A következő hiba történt:\n'abc' is not a valid floating point value";
        // clang-format on
    }
    void failures()
    {
        QFETCH(QStringList, writes);
        QFETCH(QString, message);
        // The cell pattern allows an empty text after '=', which is how a cell is emptied.
        static const QRegularExpression cell(QStringLiteral("^(\\w+)\\((\\d+),(\\d+)\\)=(.*)$"));
        for (const QString &w : writes) {
            if (const auto c = cell.match(w); c.hasMatch())
                m->field(c.captured(1)).setCell(c.captured(2).toInt(), c.captured(3).toInt(), c.captured(4));
            else
                m->field(w.section(QLatin1Char('='), 0, 0)).setText(w.section(QLatin1Char('='), 1));
        }
        const PreparedReport r = prepare();
        if (message.isEmpty()) {
            QVERIFY2(r.ok, qPrintable(r.errorMessage()));
            return;
        }
        QVERIFY(!r.ok);
        QCOMPARE(r.errorMessage(), message);
        // A failed print carries no pages at all, so nothing partial can be printed.
        QVERIFY(r.pages.empty());
    }

    // Printing changes no field, whether it succeeds or fails.
    void printingChangesNothing()
    {
        auto filled = test::newReturn();
        test::fillCompletely(*filled);
        // Records, for each field, its name, enabled and visible flags, and the value that belongs
        // to its kind. Grid cells are taken column by column, so any change made by printing
        // alters the list.
        const auto snapshot = [&] {
            QStringList s;
            for (const auto &f : filled->fields()) {
                QString line =
                    f->name() + QLatin1Char('|') + QString::number(f->isEnabled()) + QString::number(f->isVisible());
                switch (f->kind()) {
                case FieldKind::Edit:
                case FieldKind::NumEdit:
                    line += f->text();
                    break;
                case FieldKind::DateTimePicker:
                    line += f->date().toString(Qt::ISODate);
                    break;
                case FieldKind::RadioGroup:
                    line += QString::number(f->itemIndex());
                    break;
                case FieldKind::CheckGroup:
                    line += QString::number(f->checkValue());
                    break;
                case FieldKind::CheckBox:
                    line += QString::number(f->isChecked());
                    break;
                case FieldKind::StringGrid:
                    for (int c = 0; c < f->columnCount(); ++c)
                        for (int r = 0; r < f->rowCount(); ++r)
                            line += QLatin1Char('|') + f->cell(c, r);
                    break;
                }
                s << line;
            }
            return s;
        };
        const QStringList before = snapshot();
        int changes = 0;
        // The counter stays connected for the second print as well. It is reset after the grid is
        // broken, because setCell may itself emit fieldChanged.
        connect(filled.get(), &ReturnModel::fieldChanged, this, [&] { ++changes; });
        QVERIFY(prepareReport(*filled, QString(), test::fixedNow()).ok);
        QCOMPARE(changes, 0);
        QCOMPARE(snapshot(), before);

        Field &grid = filled->field(u"AdvStringGrid2");
        // Putting a non-amount text into an amount column of sheet G makes the print fail while G
        // prints, as the failures test shows.
        grid.setCell(4, 2, QStringLiteral("x")); // sheet "G" cannot print now
        const QStringList broken = snapshot();
        changes = 0;
        QVERIFY(!prepareReport(*filled, QString(), test::fixedNow()).ok);
        QCOMPARE(changes, 0);
        QCOMPARE(snapshot(), broken);
    }

    void pdfOfAFailedPrintIsNotWritten()
    {
        // The batch tool and the preview never write a failed report; the
        // writer itself still refuses a file it cannot create.
        const PreparedReport r = prepare();
        QString error;
        // The report here printed successfully, so only the path that cannot be created makes
        // writing fail. The error text must then be filled.
        QVERIFY(!writePdf(r, QStringLiteral("/nonexistent-dir/x.pdf"), &error));
        QVERIFY(!error.isEmpty());
    }
};

// Builds the test runner's main function, which runs the private slots in declaration order.
QTEST_MAIN(TestPrintCommand)
#include "tst_printcommand.moc"
