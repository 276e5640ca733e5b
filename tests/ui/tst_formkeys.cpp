// The form from the keyboard, driven by real key events: the sheet keys, the
// tab bar's arrows, the Tab ring of a sheet, the date picker's calendar, the
// tables and the list of findings.

#include "uitest.h"

#include "ui/datepicker.h"
#include "ui/fieldwidgets.h"
#include "ui/guidewindow.h"
#include "ui/mainwindow.h"
#include "ui/reviewlist.h"
#include "ui/stringgrid.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDateEdit>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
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
        press(QStringLiteral("Tab")); // from the focus holder to the tabs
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
        press(QStringLiteral("Tab")); // the tabs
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
