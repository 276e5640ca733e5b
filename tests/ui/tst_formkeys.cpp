// The form from the keyboard, driven by real key events: the sheet keys, the
// tab bar's arrows, the Tab ring of a sheet, the date picker's calendar, the
// tables and the list of findings.

#include "uitest.h"

#include "ui/datepicker.h"
#include "ui/fieldwidgets.h"
#include "ui/fillingcommands.h"
#include "ui/guidewindow.h"
#include "ui/mainwindow.h"
#include "ui/reviewlist.h"
#include "ui/stringgrid.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDateEdit>
#include <QDialog>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace vkt;
using namespace vkt::ui;
using uitest::press;

namespace {

QWidget *focus() { return QApplication::focusWidget(); }

} // namespace

class TestFormKeys : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ReturnModel> m_model;
    std::unique_ptr<MainWindow> m_window;

    QTabWidget *tabs() const { return m_window->pageControl(); }
    // The field whose control (or one of whose items or cells) has the focus.
    QString focusedField() const { return fieldNameOf(focus()); }
    bool focusIn(QWidget *w) const { return focus() && (focus() == w || w->isAncestorOf(focus())); }

private slots:
    void init() { QVERIFY(uitest::showWindow(m_model, m_window, {}, QSize(824, 717))); }
    void cleanup()
    {
        m_window.reset();
        m_model.reset();
    }

    void sheetKeys_data()
    {
        QTest::addColumn<QString>("from"); // the field with the focus first
        QTest::addColumn<QString>("keys");
        QTest::addColumn<int>("tab");       // the sheet then shown
        QTest::addColumn<QString>("first"); // its first field, which has the focus
        // clang-format off
        QTest::newRow("Ctrl+Tab") << "Edit1" << "Ctrl+Tab" << 1 << "PBNumEdit36";
        QTest::newRow("Ctrl+PgDown") << "Edit1" << "Ctrl+PgDown" << 1 << "PBNumEdit36";
        QTest::newRow("twice") << "Edit1" << "Ctrl+Tab Ctrl+PgDown" << 2 << "PBNumEdit44";
        QTest::newRow("Ctrl+Shift+Tab round the start") << "Edit1" << "Ctrl+Shift+Tab" << 8 << "LMDRadioGroup1";
        QTest::newRow("Ctrl+PgUp round the start") << "Edit1" << "Ctrl+PgUp" << 8 << "LMDRadioGroup1";
        QTest::newRow("from an amount") << "PBNumEdit7" << "Ctrl+PgDown" << 1 << "PBNumEdit36";
        QTest::newRow("from a date: the date stays") << "DateTimePicker1" << "Ctrl+PgDown" << 1 << "PBNumEdit36";
        QTest::newRow("from a choice") << "LMDRadioGroup3" << "Ctrl+Tab" << 1 << "PBNumEdit36";
        QTest::newRow("from the focus holder at start") << "" << "Ctrl+Tab" << 1 << "PBNumEdit36";
        // clang-format on
    }
    void sheetKeys()
    {
        QFETCH(QString, from);
        QFETCH(QString, keys);
        QFETCH(int, tab);
        QFETCH(QString, first);
        if (!from.isEmpty()) {
            QWidget *w = m_window->control(from);
            if (auto *group = dynamic_cast<ItemGroup *>(w))
                w = group->button(0);
            w->setFocus(Qt::TabFocusReason);
        }
        const QDate before = m_model->field(u"DateTimePicker1").date();
        press(keys);
        QCOMPARE(tabs()->currentIndex(), tab);
        QCOMPARE(focusedField(), first);
        QCOMPARE(m_window->scrollArea()->verticalScrollBar()->value(), 0);
        QCOMPARE(m_model->field(u"DateTimePicker1").date(), before);
    }

    // At start, after "Új kitöltés" and after opening a filling the window
    // shows the main sheet from its top, and what is typed first is the
    // taxpayer's name; Tab goes on through section I, not to the tab bar.
    void firstKeystrokeLandsInTheTaxpayersName_data()
    {
        QTest::addColumn<QString>("after");
        QTest::newRow("start") << "";
        QTest::newRow("Új kitöltés") << "new";
        QTest::newRow("open") << "open";
    }
    void firstKeystrokeLandsInTheTaxpayersName()
    {
        QFETCH(QString, after);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("ugyfel.txt"));
        if (after == QLatin1String("open")) {
            uitest::whenModal([](QDialog *d) { uitest::typePassword(d, QStringLiteral("titok")); });
            QVERIFY(m_window->fillings()->saveFillingTo(file));
            m_window->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        }
        if (!after.isEmpty()) {
            // Somewhere down another sheet first.
            tabs()->setCurrentIndex(4);
            m_window->scrollArea()->verticalScrollBar()->setValue(300);
            QVERIFY(focus() && !m_window->panel(u"Panel2")->isAncestorOf(focus()));
        }
        if (after == QLatin1String("new"))
            press(QStringLiteral("Ctrl+N"));
        if (after == QLatin1String("open")) {
            uitest::whenModal([](QDialog *d) { uitest::typePassword(d, QStringLiteral("titok")); });
            m_window->fillings()->openFilling(file);
            m_window->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        }
        QCOMPARE(tabs()->currentIndex(), 0);
        QCOMPARE(m_window->scrollArea()->verticalScrollBar()->value(), 0);
        uitest::typeText(focus(), QStringLiteral("Kovács Kft"));
        QCOMPARE(m_model->field(u"Edit1").text(), QStringLiteral("Kovács Kft"));
        QCOMPARE(m_model->field(u"Edit11").text(), QStringLiteral("Edit11"));
        press(QStringLiteral("Tab"));
        QVERIFY(focus() != tabs()->tabBar());
        QVERIFY(m_window->panel(u"Panel2")->isAncestorOf(focus()));
        QVERIFY(focusedField() != QLatin1String("Edit1"));
    }

    void typingAfterASheetChangeGoesIntoItsFirstField()
    {
        // Sheet "F" with Ctrl+PgDown from sheet "E": the amount typed is row 101's.
        m_window->control(u"Edit12");
        tabs()->setCurrentIndex(5);
        press(QStringLiteral("Ctrl+PgDown"));
        QCOMPARE(tabs()->currentIndex(), 6);
        uitest::typeText(focus(), QStringLiteral("1500"));
        QCOMPARE(uitest::spaced(m_model->field(u"PBNumEdit63").text()), QStringLiteral("1 500"));
        // Sheet "G": the name goes into the first cell, nothing moves a column.
        press(QStringLiteral("Ctrl+Tab"));
        uitest::typeText(focus(), QStringLiteral("Kft"));
        press(QStringLiteral("Tab"));
        QCOMPARE(m_model->field(u"AdvStringGrid2").cell(1, 1), QStringLiteral("Kft"));
        QCOMPARE(m_model->field(u"AdvStringGrid2").cell(2, 1), QString());
    }

    void tabBarArrowsKeepTheFocusThere()
    {
        press(QStringLiteral("Shift+Tab")); // from the first field back to the tabs
        QTabBar *bar = tabs()->tabBar();
        QCOMPARE(focus(), bar);
        press(QStringLiteral("Right"));
        QCOMPARE(tabs()->currentIndex(), 1);
        QCOMPARE(focus(), bar);
        press(QStringLiteral("Right"));
        QCOMPARE(tabs()->currentIndex(), 2);
        QCOMPARE(focus(), bar);
        // Tab goes into the sheet shown, and what is typed stays there.
        press(QStringLiteral("Tab"));
        QCOMPARE(focusedField(), QStringLiteral("PBNumEdit44"));
        press(QStringLiteral("7"));
        QCOMPARE(m_model->field(u"PBNumEdit44").text(), QStringLiteral("7"));
        QCOMPARE(m_model->field(u"Edit11").text(), QStringLiteral("Edit11"));
    }

    void tabGoesRoundTheSheet_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        // clang-format off
        QTest::newRow("1. oldal") << 0 << "Edit1" << "LMDCheckBox1";
        QTest::newRow("E") << 5 << "Edit12" << "PBNumEdit23";
        QTest::newRow("H") << 8 << "LMDRadioGroup1" << "AdvStringGrid1";
        // clang-format on
    }
    void tabGoesRoundTheSheet()
    {
        QFETCH(int, tab);
        QFETCH(QString, first);
        QFETCH(QString, last);
        press(QStringLiteral("Shift+Tab")); // from the first field back to the tabs
        tabs()->setCurrentIndex(tab);
        QCOMPARE(focus(), tabs()->tabBar());
        // Forward round the whole sheet: never the focus holder, never another sheet.
        press(QStringLiteral("Tab"));
        QCOMPARE(focusedField(), first);
        QWidget *holder = m_window->control(u"Edit11");
        int steps = 0;
        for (; steps < 400 && focusedField() != last; ++steps) {
            press(QStringLiteral("Tab"));
            QVERIFY(focus() != holder);
            QVERIFY2(tabs()->currentWidget()->isAncestorOf(focus()), qPrintable(focus()->objectName()));
        }
        QCOMPARE(focusedField(), last);
        // Past the last field: the first one (a table is left at its last filled row first).
        for (int i = 0; i < 60 && focusedField() == last; ++i)
            press(QStringLiteral("Tab"));
        QCOMPARE(focusedField(), first);
        // Back: the tab bar, then the last field.
        press(QStringLiteral("Shift+Tab"));
        QCOMPARE(focus(), tabs()->tabBar());
        press(QStringLiteral("Shift+Tab"));
        QCOMPARE(focusedField(), last);
    }

    void focusedFieldBringsTheNextRowAlong()
    {
        // Section V by Tab: each field comes with the next one in view.
        QScrollArea *area = m_window->scrollArea();
        QWidget *content = area->widget();
        auto inView = [&](QWidget *w) {
            const QRect r(w->mapTo(content, QPoint()), w->size());
            return QRect(-content->pos(), area->viewport()->size()).contains(r);
        };
        m_window->control(u"PBNumEdit34")->setFocus(Qt::TabFocusReason);
        const QStringList rows = {"PBNumEdit2", "PBNumEdit3",  "PBNumEdit4",  "PBNumEdit5",  "PBNumEdit7",
                                  "PBNumEdit8", "PBNumEdit12", "PBNumEdit10", "PBNumEdit11", "PBNumEdit14"};
        for (qsizetype i = 0; i + 1 < rows.size(); ++i) {
            press(QStringLiteral("Tab"));
            QCOMPARE(focusedField(), rows[i]);
            QVERIFY2(inView(m_window->control(rows[i + 1])), qPrintable(rows[i]));
        }
    }

    void datePickerCalendarFromTheKeyboard_data()
    {
        QTest::addColumn<QString>("open");
        // clang-format off
        QTest::newRow("Alt+Down") << "Alt+Down";
        QTest::newRow("F4") << "F4";
        // clang-format on
    }
    void datePickerCalendarFromTheKeyboard()
    {
        QFETCH(QString, open);
        auto *picker = qobject_cast<DatePicker *>(m_window->control(u"DateTimePicker1"));
        picker->setFocus(Qt::TabFocusReason);
        const QDate start = m_model->field(u"DateTimePicker1").date(); // 2008.01.01.
        // The calendar drops down; the date stays until one is chosen.
        press(open);
        QCalendarWidget *calendar = picker->calendarWidget();
        QTRY_VERIFY(calendar->isVisible());
        QCOMPARE(m_model->field(u"DateTimePicker1").date(), start);
        // Esc closes it, the date as it was.
        QTest::keyClick(calendar, Qt::Key_Escape);
        QTRY_VERIFY(!calendar->isVisible());
        QCOMPARE(m_model->field(u"DateTimePicker1").date(), start);
        QCOMPARE(focus(), picker);
        // The next day chosen with the arrow and Enter.
        press(open);
        QTRY_VERIFY(calendar->isVisible());
        QTest::keyClick(focus(), Qt::Key_Right);
        QTest::keyClick(focus(), Qt::Key_Return);
        QTRY_VERIFY(!calendar->isVisible());
        QCOMPARE(m_model->field(u"DateTimePicker1").date(), start.addDays(1));
    }

    // A date typed as it is written, in each kind of picker (section I,
    // the return period, an advance date), read when Tab leaves the picker.
    void datesTypedAsWritten_data()
    {
        QTest::addColumn<QString>("picker");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QDate>("date");    // invalid: refused in place
        QTest::addColumn<QString>("range"); // a refusal names the field's range
        const struct {
            const char *picker;
            QDate date;
            const char *range;
        } pickers[] = {
            {"DateTimePicker1", QDate(2005, 3, 15), "A dátum alakja éééé.hh.nn."},
            {"DateTimePicker2", QDate(2009, 7, 1), "2009.01.01. és 2009.12.31. közötti"},
            {"DateTimePicker4", QDate(2010, 9, 5), "2010.07.01. és 2011.03.15. közötti"},
        };
        for (const auto &p : pickers) {
            const QDate d = p.date;
            for (const QString &form : {QStringLiteral("yyyy.MM.dd."), QStringLiteral("yyyy.M.d"),
                                        QStringLiteral("yyyyMMdd"), QStringLiteral("yyyy-MM-dd")})
                QTest::addRow("%s %s", p.picker, qPrintable(form))
                    << p.picker << d.toString(form) << d << QString::fromUtf8(p.range);
            QTest::addRow("%s month 13", p.picker)
                << p.picker << QStringLiteral("%1.13.01.").arg(d.year()) << QDate() << QString::fromUtf8(p.range);
            QTest::addRow("%s 31 April", p.picker)
                << p.picker << QStringLiteral("%1.04.31.").arg(d.year()) << QDate() << QString::fromUtf8(p.range);
        }
        QTest::newRow("period: past its range") << "DateTimePicker2"
                                                << "2010.01.01." << QDate() << "2009.01.01. és 2009.12.31. közötti";
    }
    void datesTypedAsWritten()
    {
        QFETCH(QString, picker);
        QFETCH(QString, typed);
        QFETCH(QDate, date);
        QFETCH(QString, range);
        uitest::ErrorRecorder errors;
        QWidget *control = m_window->control(picker);
        m_model->field(picker).setEnabled(true); // an advance date is open on a return that has them
        QVERIFY(control->isEnabled());
        // Reached by Tab: the year is marked.
        control->setFocus(Qt::TabFocusReason);
        const QDate before = m_model->field(picker).date();
        uitest::typeText(focus(), typed);
        press(QStringLiteral("Tab"));
        if (date.isValid()) {
            QVERIFY2(errors.messages.isEmpty(), qPrintable(errors.messages.join(u'\n')));
            QCOMPARE(m_model->field(picker).date(), date);
            QCOMPARE(qobject_cast<QDateEdit *>(control)->text(), m_model->regional().formatDate(date));
            QVERIFY(!focusIn(control));
        } else {
            // Refused in place: the reason and the range said, the date as it
            // was, the text and the focus kept for mending.
            QCOMPARE(errors.messages.size(), 1);
            QVERIFY2(errors.messages.front().contains(range), qPrintable(errors.messages.front()));
            QCOMPARE(m_model->field(picker).date(), before);
            QVERIFY(focusIn(control));
            QCOMPARE(control->findChild<QLineEdit *>()->text(), typed);
            // Esc drops the text: the date shows as it was.
            press(QStringLiteral("Escape"));
            QCOMPARE(qobject_cast<QDateEdit *>(control)->text(), m_model->regional().formatDate(before));
        }
    }

    // Typing with a later part marked keeps the parts before it; a letter is
    // refused with a beep; leaving by the mouse with a refused text shows
    // the date as it was.
    void typedDateKeepsThePartsBeforeTheMarkedOne()
    {
        auto *picker = qobject_cast<DatePicker *>(m_window->control(u"DateTimePicker2"));
        picker->setFocus(Qt::TabFocusReason);
        picker->setSelectedSection(QDateTimeEdit::DaySection);
        uitest::BeepCounter beeps;
        uitest::typeText(focus(), QStringLiteral("1x5"));
        QCOMPARE(beeps.count, 1);
        QCOMPARE(picker->findChild<QLineEdit *>()->text(), QStringLiteral("2009.01.15"));
        press(QStringLiteral("Return"));
        QCOMPARE(m_model->field(u"DateTimePicker2").date(), QDate(2009, 1, 15));
        QCOMPARE(focus(), picker);

        uitest::ErrorRecorder errors;
        uitest::typeText(focus(), QStringLiteral("2009.02.30"));
        m_window->control(u"Edit1")->setFocus(Qt::MouseFocusReason);
        QCOMPARE(errors.messages.size(), 1);
        QCOMPARE(m_model->field(u"DateTimePicker2").date(), QDate(2009, 1, 15));
        QCOMPARE(picker->text(), QStringLiteral("2009.01.15."));
        QVERIFY(!picker->isTyping());
    }

    void datePickerKeysChangeOnlyTheMarkedPart()
    {
        auto *picker = qobject_cast<QDateEdit *>(m_window->control(u"DateTimePicker1"));
        picker->setFocus(Qt::TabFocusReason);
        const QDate start = m_model->field(u"DateTimePicker1").date();
        for (const char *keys : {"Alt+Up", "Ctrl+Down", "Ctrl+Up", "Meta+Down"}) {
            press(QString::fromLatin1(keys));
            if (QWidget *popup = QApplication::activePopupWidget())
                QTest::keyClick(popup, Qt::Key_Escape);
            QTRY_VERIFY(!QApplication::activePopupWidget());
            QCOMPARE(m_model->field(u"DateTimePicker1").date(), start);
        }
        // The arrow without a modifier steps the marked part (the year), in sight.
        press(QStringLiteral("Down"));
        QCOMPARE(m_model->field(u"DateTimePicker1").date(), start.addYears(-1));
        QCOMPARE(picker->currentSection(), QDateTimeEdit::YearSection);
        QVERIFY(!picker->findChild<QLineEdit *>()->selectedText().isEmpty());
    }

    void tableTabStopsAfterTheLastFilledRow_data()
    {
        QTest::addColumn<int>("filledRow"); // 0: none
        QTest::addColumn<int>("cells");     // the cells Tab walks before it leaves
        // clang-format off
        QTest::newRow("empty table: the first row") << 0 << 4;
        QTest::newRow("row 3 filled: three rows") << 3 << 12;
        QTest::newRow("the last row filled: all") << 5 << 20;
        // clang-format on
    }
    void tableTabStopsAfterTheLastFilledRow()
    {
        QFETCH(int, filledRow);
        QFETCH(int, cells);
        Field &field = m_model->field(u"AdvStringGrid1");
        if (filledRow > 0)
            field.setCell(2, filledRow, QStringLiteral("Helyi adó"));
        auto *grid = qobject_cast<StringGrid *>(m_window->control(u"AdvStringGrid1"));
        tabs()->setCurrentIndex(8);
        grid->setFocus(Qt::TabFocusReason);
        QCOMPARE(grid->currentIndex(), grid->model()->index(0, 0));
        int walked = 1;
        while (walked < 100) {
            press(QStringLiteral("Tab"));
            if (!focusIn(grid))
                break;
            ++walked;
        }
        QCOMPARE(walked, cells);
        // The table is the last field of sheet "H": Tab came round to the
        // first. Shift+Tab from there goes to the tabs, then comes back into
        // the table at the last cell that Tab reaches, and leaves it before
        // the first.
        QCOMPARE(focusedField(), QStringLiteral("LMDRadioGroup1"));
        press(QStringLiteral("Shift+Tab Shift+Tab"));
        QVERIFY(focusIn(grid));
        const int rows = std::max(filledRow, 1);
        QCOMPARE(grid->currentIndex(), grid->model()->index(rows - 1, 3));
        for (int i = 1; i < cells; ++i)
            press(QStringLiteral("Shift+Tab"));
        QCOMPARE(grid->currentIndex(), grid->model()->index(0, 0));
        press(QStringLiteral("Shift+Tab"));
        QVERIFY(!focusIn(grid));
    }

    void tableKeepsWhatIsTypedAndCtrlTabLeavesIt()
    {
        // Sheet "G" shown: its table has the focus, in its first cell.
        tabs()->setCurrentIndex(7);
        uitest::typeText(focus(), QStringLiteral("Építő Bt."));
        press(QStringLiteral("Tab"));
        uitest::typeText(focus(), QStringLiteral("Kerekvárda"));
        QCOMPARE(m_model->field(u"AdvStringGrid2").cell(1, 1), QStringLiteral("Építő Bt."));
        // Ctrl+Tab leaves from a cell's editor, what it holds kept.
        press(QStringLiteral("Ctrl+Tab"));
        QCOMPARE(tabs()->currentIndex(), 8);
        QCOMPARE(m_model->field(u"AdvStringGrid2").cell(2, 1), QStringLiteral("Kerekvárda"));
    }

    void findingsListClosesFromTheKeyboard_data()
    {
        QTest::addColumn<QString>("close");
        // clang-format off
        QTest::newRow("Esc") << "Escape";
        QTest::newRow("F9 again") << "F9";
        // clang-format on
    }
    void findingsListClosesFromTheKeyboard()
    {
        QFETCH(QString, close);
        QWidget *row916 = m_window->control(u"PBNumEdit7");
        row916->setFocus(Qt::TabFocusReason);
        press(QStringLiteral("F9"));
        QVERIFY(m_window->reviewDock()->isVisible());
        QVERIFY(focusIn(m_window->reviewDock()));
        press(close);
        QVERIFY(!m_window->reviewDock()->isVisible());
        QCOMPARE(focus(), row916);
        // F9 opens it again, and F9 from the form closes it too.
        press(QStringLiteral("F9"));
        QVERIFY(m_window->reviewDock()->isVisible());
        row916->setFocus(Qt::MouseFocusReason);
        press(QStringLiteral("F9"));
        QVERIFY(!m_window->reviewDock()->isVisible());
        QCOMPARE(focus(), row916);
    }
};

QTEST_MAIN(TestFormKeys)
#include "tst_formkeys.moc"
