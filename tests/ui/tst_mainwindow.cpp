// The main window driven by real mouse, key and wheel events: section
// highlighting, wheel scrolling, tab change, the method choice of section III,
// the keyboard path through the sheet and the menu.

#include "uitest.h"

#include "model/error.h"
#include "model/interaction.h"
#include "storage/filling.h"
#include "ui/datepicker.h"
#include "ui/dialogs.h"
#include "ui/fieldwidgets.h"
#include "ui/fillingcommands.h"
#include "ui/guidewindow.h"
#include "ui/headerbar.h"
#include "ui/layout.h"
#include "ui/mainwindow.h"
#include "ui/printpreview.h"
#include "ui/reviewlist.h"
#include "ui/sheetbuilder.h"
#include "ui/stringgrid.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTime>
#include <QTimer>
#include <functional>

using namespace vkt;
using namespace vkt::ui;
using uitest::spaced;

namespace {

bool hasLook(HeaderBar *bar, const layout::HeaderLook &look)
{
    return bar->startColor() == QColor::fromRgb(QRgb(0xFF000000u | look.start))
        && bar->endColor() == QColor::fromRgb(QRgb(0xFF000000u | look.end))
        && (look.systemCaption || bar->captionColor() == QColor::fromRgb(QRgb(0xFF000000u | look.caption)));
}

// Takes the place of the window's dialogs and writes down what the commands
// asked: "prompt CAPTION" or "notice MESSAGE". Every prompt is cancelled, so
// no file is written or read.
class RecordingInteraction : public Interaction {
public:
    explicit RecordingInteraction(QStringList &log) : m_log(log) {}
    bool prompt(const QString &caption, const QString &, QString &) override
    {
        m_log << QStringLiteral("prompt ") + caption;
        return false;
    }
    void notice(const QString &message) override { m_log << QStringLiteral("notice ") + message.trimmed(); }
    QString chooseFile(FileChoice choice, const QString &caption, const QString &, const QStringList &) override
    {
        m_log << (choice == FileChoice::Save ? QStringLiteral("save file ") : QStringLiteral("open file ")) + caption;
        return {};
    }

private:
    QStringList &m_log;
};

} // namespace

class TestMainWindow : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ReturnModel> m_model;
    std::unique_ptr<MainWindow> m_window;

    QScrollBar *scrollBar() const { return m_window->scrollArea()->verticalScrollBar(); }

    // A control by field name, or an item of a group as "Group_N".
    QWidget *find(const QString &name) const
    {
        if (QWidget *w = m_window->control(name))
            return w;
        m_window->control(name.section(u'_', 0, 0)); // made when first asked for
        return m_window->findChild<QWidget *>(name);
    }

    // A click as the user makes it: the target is scrolled into view first.
    void click(QWidget *w)
    {
        QVERIFY2(w, "no such widget");
        m_window->scrollArea()->ensureWidgetVisible(w, 0, 0);
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(std::min(8, w->width() / 2), w->height() / 2));
    }

    void clickTab(int index)
    {
        QTabBar *bar = m_window->pageControl()->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
        QCOMPARE(m_window->pageControl()->currentIndex(), index);
    }

    // "tab:N" clicks a tab; anything else names a control or a radio/tick item.
    void perform(const QString &step)
    {
        if (step.startsWith(u"tab:"))
            clickTab(step.mid(4).toInt());
        else
            click(find(step));
    }

    void wheel(QWidget *target, int notches)
    {
        const QPointF at(target->width() / 2.0, target->height() / 2.0);
        QWheelEvent e(at, target->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(target, &e);
    }

    QString highlighted() const
    {
        QStringList lit;
        for (int i = 1; i <= 6; ++i) {
            const QString name = QStringLiteral("LMDFill%1").arg(i);
            if (hasLook(m_window->header(name), layout::highlightedLook()))
                lit << name;
            else if (!hasLook(m_window->header(name), layout::dimmedLook()))
                lit << name + QStringLiteral("?");
        }
        return lit.join(u',');
    }

private slots:
    void init() { QVERIFY(uitest::showWindow(m_model, m_window)); }
    void cleanup()
    {
        m_window.reset();
        m_model.reset();
    }

    void windowAndTabs()
    {
        // The file in use and, while the return is unsaved, the desktop's mark.
        QCOMPARE(m_window->windowTitle(), QStringLiteral("VKT10002 – VKT10002.txt[*]"));
        QVERIFY(!m_window->isWindowModified());
        const QStringList captions{"1. oldal",  "\"A\" lap", "\"B\" lap", "\"C\" lap", "\"D\" lap",
                                   "\"E\" lap", "\"F\" lap", "\"G\" lap", "\"H\" lap"};
        QCOMPARE(m_window->pageControl()->count(), 9);
        for (int i = 0; i < 9; ++i)
            QCOMPARE(m_window->pageControl()->tabText(i), captions[i]);
        QCOMPARE(m_window->pageControl()->currentIndex(), 0);

        QStringList menu;
        for (QAction *a : m_window->menuBar()->actions())
            menu << a->text();
        QCOMPARE(menu,
                 (QStringList{"&Nyomtatás", "&Ellenőrzés", "Űrlap &mentése", "Kitöltött űrlap &betöltése",
                              "Men&tés másként…", "Me&gnyitás…", "Ú&j kitöltés", "E&xportálás…", "&Importálás…",
                              "Beolvasás &papírról…", "&Legutóbbiak", "&Kilépés", "&Súgó"}));
        QVERIFY(m_window->menuItem(u"Kilps1"));

        // The content scrolls over its whole height; Edit11 is the one-pixel holder at the top.
        QCOMPARE(m_window->scrollArea()->widget()->height(), 3424);
        QCOMPARE(m_window->control(u"Edit11")->geometry(), QRect(0, 0, 1, 21));
        QCOMPARE(m_window->scrollArea()->horizontalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    }

    void startState()
    {
        QCOMPARE(QApplication::focusWidget(), m_window->control(u"Edit1"));
        QCOMPARE(scrollBar()->value(), 0);
        QCOMPARE(highlighted(), QStringLiteral("LMDFill1"));
        // Section VI and the sheets keep the colours of the form description.
        QVERIFY(hasLook(m_window->header(u"LMDFill15"), layout::formLook()));
        QVERIFY(hasLook(m_window->header(u"LMDFill7"), layout::formLook()));
        // Warnings at start: section III shown, section IV hidden.
        QVERIFY(!m_window->label(u"egyszvaluzenet")->isHidden());
        QVERIFY(m_window->label(u"LMDRichLabel17")->isHidden());
        QVERIFY(m_window->control(u"PBNumEdit29")->isHidden());
    }

    void restOfTheMainSheetFollowsTheFirstPaint()
    {
        // The window starts with the first screen; once it is painted the rest
        // of the main sheet is built without anything asking for it (else Tab
        // would come round to the focus holder at the end of the first
        // screen). The other sheets wait until they are shown.
        QTRY_VERIFY(m_window->findChild<QWidget *>(QStringLiteral("LMDCheckBox1")));
        QVERIFY(m_window->findChild<QWidget *>(QStringLiteral("LMDCheckBox1"))->isVisibleTo(m_window.get()));
        QVERIFY(!m_window->findChild<QWidget *>(QStringLiteral("Panel14")));
        clickTab(8);
        QVERIFY(m_window->findChild<QWidget *>(QStringLiteral("Panel14")));
    }

    void headerHighlighting_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("expected");
        // clang-format off
        QTest::newRow("III") << QStringList{"LMDRadioGroup6_1"} << "LMDFill3";
        QTest::newRow("back to I") << QStringList{"LMDRadioGroup6_1", "Edit2"} << "LMDFill1";
        QTest::newRow("II by the date") << QStringList{"DateTimePicker3"} << "LMDFill2";
        QTest::newRow("IV by a radio item") << QStringList{"LMDRadioGroup3_2"} << "LMDFill4";
        QTest::newRow("V") << QStringList{"PBNumEdit2"} << "LMDFill5";
        QTest::newRow("VI lights VII") << QStringList{"PBNumEdit72"} << "LMDFill6";
        QTest::newRow("VII") << QStringList{"LMDCheckBox1"} << "LMDFill6";
        QTest::newRow("sheet B lights II") << QStringList{"tab:2", "PBNumEdit44", "tab:0"} << "LMDFill2";
        QTest::newRow("sheet H lights II") << QStringList{"tab:8", "PBNumEdit75", "tab:0"} << "LMDFill2";
        QTest::newRow("a disabled field is not entered") << QStringList{"PBNumEdit1"} << "LMDFill1";
        QTest::newRow("a tab change alone keeps the colours") << QStringList{"PBNumEdit2", "tab:3", "tab:0"} << "LMDFill5";
        // clang-format on
    }
    void headerHighlighting()
    {
        QFETCH(QStringList, steps);
        QFETCH(QString, expected);
        for (const QString &step : steps)
            perform(step);
        QCOMPARE(highlighted(), expected);
        QVERIFY(hasLook(m_window->header(u"LMDFill15"), layout::formLook()));
    }

    void enterRunsOnlyWhenComingFromOutside()
    {
        click(find(QStringLiteral("PBNumEdit2")));
        QCOMPARE(highlighted(), QStringLiteral("LMDFill5"));
        m_window->highlight(QStringLiteral("LMDFill3")); // paint another look to see whether entering lights it again
        click(find(QStringLiteral("PBNumEdit3")));
        QCOMPARE(highlighted(), QStringLiteral("LMDFill3")); // same section: nothing ran
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(highlighted(), QStringLiteral("LMDFill3"));
        // After a tab change the same section counts as entered again.
        clickTab(1);
        clickTab(0);
        click(find(QStringLiteral("PBNumEdit3")));
        QCOMPARE(highlighted(), QStringLiteral("LMDFill5"));
    }

    void wheelScrollsTwentyPixelsPerNotch()
    {
        auto *picker = qobject_cast<DatePicker *>(m_window->control(u"DateTimePicker1"));
        const QDate date = picker->date();
        // A wheel turned over a control gives it the focus when its policy
        // says so (Qt does it for the system's own events, which a test
        // cannot send): scrolling the form past a date picker does not enter it.
        QCOMPARE(picker->focusPolicy(), Qt::StrongFocus);
        wheel(picker, -1); // towards the user: content up
        QCOMPARE(scrollBar()->value(), 20);
        wheel(m_window->control(u"Edit1"), -2);
        QCOMPARE(scrollBar()->value(), 60);
        wheel(m_window->label(u"Label10"), 1);
        QCOMPARE(scrollBar()->value(), 40);
        QCOMPARE(picker->date(), date); // the picker under the mouse keeps its date
        wheel(m_window->pageControl()->tabBar(), -1);
        QCOMPARE(m_window->pageControl()->currentIndex(), 0); // the tab bar does not switch tabs
        QCOMPARE(scrollBar()->value(), 60);

        // At the ends the wheel does nothing more.
        scrollBar()->setValue(scrollBar()->maximum());
        wheel(m_window->control(u"PBNumEdit28"), -1);
        QCOMPARE(scrollBar()->value(), scrollBar()->maximum());
        scrollBar()->setValue(0);
        wheel(m_window->control(u"Edit1"), 1);
        QCOMPARE(scrollBar()->value(), 0);
    }

    void focusedTableKeepsTheWheel()
    {
        clickTab(7); // sheet "G"
        auto *grid = qobject_cast<StringGrid *>(m_window->control(u"AdvStringGrid2"));
        QVERIFY(grid);
        m_window->scrollArea()->ensureWidgetVisible(grid, 0, 0);
        const QModelIndex cell = grid->model()->index(3, 1);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
        QCOMPARE(grid->currentIndex().row(), 3);
        const int scrolled = scrollBar()->value();
        wheel(grid->viewport(), -1);
        QCOMPARE(grid->currentIndex().row(), 4);
        wheel(m_window->label(u"Label10"), 2); // anywhere in the window
        QCOMPARE(grid->currentIndex().row(), 2);
        QCOMPARE(scrollBar()->value(), scrolled);

        // Without the focus the table leaves the wheel to the window.
        m_window->pageControl()->tabBar()->setFocus(Qt::OtherFocusReason);
        scrollBar()->setValue(0);
        wheel(grid->viewport(), -1);
        QCOMPARE(scrollBar()->value(), 20);
        QCOMPARE(grid->currentIndex().row(), 2);
    }

    void tabChangeGoesBackToTheTop()
    {
        click(find(QStringLiteral("PBNumEdit28")));
        QVERIFY(scrollBar()->value() > 1000);
        clickTab(4);
        QCOMPARE(scrollBar()->value(), 0);
        // The focus is on the sheet's first field (row 911 is computed):
        // keys typed now go there, not into the focus holder.
        QCOMPARE(QApplication::focusWidget(), m_window->control(u"PBNumEdit58"));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("5"));
        QCOMPARE(m_model->field(u"PBNumEdit58").text(), QStringLiteral("5"));
        QCOMPARE(m_model->field(u"Edit11").text(), QStringLiteral("Edit11"));
    }

    void methodChoiceSwitchesTheRevenueRows_data()
    {
        QTest::addColumn<int>("method");
        QTest::addColumn<bool>("revenueRows"); // 9111 .. 9115
        QTest::addColumn<bool>("costRows");    // 912 .. 914
        QTest::addColumn<QString>("boxes");    // GroupBox1..3 enabled
        QTest::addColumn<bool>("warning");
        // clang-format off
        QTest::newRow("flat-rate") << 0 << false << false << "100" << true;
        QTest::newRow("80 %") << 1 << false << false << "010" << true;
        QTest::newRow("simplified tax") << 2 << false << false << "001" << true;
        QTest::newRow("none") << 3 << true << true << "100" << false;
        // clang-format on
    }
    void methodChoiceSwitchesTheRevenueRows()
    {
        QFETCH(int, method);
        QFETCH(bool, revenueRows);
        QFETCH(bool, costRows);
        QFETCH(QString, boxes);
        QFETCH(bool, warning);
        if (method == 0)
            click(find(QStringLiteral("LMDRadioGroup5_3"))); // leave 0 first, so that 0 is a change
        click(find(QStringLiteral("LMDRadioGroup5_%1").arg(method)));
        for (const char *name : {"PBNumEdit30", "PBNumEdit31", "PBNumEdit32", "PBNumEdit33", "PBNumEdit34"})
            QCOMPARE(m_window->control(QString::fromLatin1(name))->isEnabled(), revenueRows);
        for (const char *name : {"PBNumEdit2", "PBNumEdit3", "PBNumEdit4", "PBNumEdit5"})
            QCOMPARE(m_window->control(QString::fromLatin1(name))->isEnabled(), costRows);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(m_window->panel(QStringLiteral("GroupBox%1").arg(i + 1))->isEnabled(), boxes[i] == u'1');
        QCOMPARE(!m_window->label(u"egyszvaluzenet")->isHidden(), warning);
    }

    void typingRow9111FillsRows911And915()
    {
        uitest::ErrorRecorder errors;
        QWidget *row9111 = m_window->control(u"PBNumEdit30");
        QVERIFY(!row9111->isEnabled()); // until a method is chosen
        click(find(QStringLiteral("LMDRadioGroup5_3")));
        QVERIFY(row9111->isEnabled());
        click(row9111);
        QCOMPARE(QApplication::focusWidget(), row9111);
        QTest::keyClicks(row9111, QStringLiteral("1234567"));
        QCOMPARE(spaced(qobject_cast<QLineEdit *>(row9111)->text()), QStringLiteral("1 234 567"));
        auto shown = [&](const char *name) {
            return spaced(qobject_cast<QLineEdit *>(m_window->control(QString::fromLatin1(name)))->text());
        };
        QCOMPARE(shown("PBNumEdit1"), QStringLiteral("1 234 567")); // 911
        QCOMPARE(shown("PBNumEdit6"), QStringLiteral("1 234 567")); // 915
        QCOMPARE(highlighted(), QStringLiteral("LMDFill5"));
        // The minus key toggles the sign, and the rows follow.
        QTest::keyClick(row9111, '-');
        QCOMPARE(shown("PBNumEdit30"), QStringLiteral("-1 234 567"));
        QCOMPARE(spaced(m_model->field(u"PBNumEdit29").text()), QStringLiteral("-1 234 567"));
        QVERIFY(errors.messages.isEmpty());
    }

    void fieldInDisabledGroupBoxRefusesInput()
    {
        QWidget *netRevenue = m_window->control(u"PBNumEdit26"); // in GroupBox2, disabled at start
        clickTab(5);
        click(netRevenue);
        QVERIFY(QApplication::focusWidget() != netRevenue);
        QTest::keyClicks(netRevenue, QStringLiteral("500"));
        QCOMPARE(m_model->field(u"PBNumEdit26").text(), QStringLiteral("0"));
        // The enabled box takes input.
        QWidget *flatRate = m_window->control(u"PBNumEdit23");
        click(flatRate);
        QTest::keyClicks(flatRate, QStringLiteral("500"));
        QCOMPARE(m_model->field(u"PBNumEdit23").text(), QStringLiteral("500"));
    }

    void failingRuleShowsTheErrorBoxAndGoesOn()
    {
        // A rule that fails on one amount: the keystroke's write shows the
        // box, the window goes on and the next key is taken.
        uitest::ErrorRecorder errors;
        Field &row916 = m_model->field(u"PBNumEdit7");
        m_model->registerHandler(row916.handlerName(), [](Field &sender) {
            if (sender.text() == QLatin1String("2"))
                throw vkt::Error(QStringLiteral("A szabály nem futott le"));
        });
        QWidget *control = m_window->control(u"PBNumEdit7");
        click(control);
        QTest::keyClicks(control, QStringLiteral("2"));
        QCOMPARE(errors.messages, QStringList{QStringLiteral("A szabály nem futott le.")});
        QTest::keyClicks(control, QStringLiteral("3"));
        QCOMPARE(errors.messages.size(), 1);
        QCOMPARE(row916.text(), QStringLiteral("23"));
        QCOMPARE(qobject_cast<QLineEdit *>(control)->text(), QStringLiteral("23"));
    }

    void tabOrderFollowsTheSheet()
    {
        // Tab from the tabs (Shift+Tab from the first field, which has the
        // focus at start) walks every field of the sheet in reading order,
        // and comes round to the first; the disabled ones are passed over.
        QStringList expected;
        for (const layout::FieldLayout &look : layout::fieldLayouts()) {
            QWidget *w = m_window->control(look.name);
            if (look.tab == u"LMDTabSheet1" && w && w->isEnabled() && !w->isHidden())
                expected << look.name;
        }
        QStringList visited;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), m_window->pageControl()->tabBar());
        for (int i = 0; i < 400; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            const QString name = fieldNameOf(QApplication::focusWidget());
            if (name.isEmpty() || (!visited.isEmpty() && name == expected.first()))
                break; // round the sheet to its first field
            if (visited.isEmpty() || visited.last() != name)
                visited << name;
        }
        QCOMPARE(visited, expected);
    }

    void accessibleNamesAreTheCaptions_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("name");
        // clang-format off
        QTest::newRow("text") << "Edit1" << "Adózó neve (cégneve):";
        QTest::newRow("amount") << "PBNumEdit2" << "912. Eladott áruk beszerzési értéke";
        QTest::newRow("group") << "LMDRadioGroup3" << "Könyvvezetés módja";
        QTest::newRow("date") << "DateTimePicker1" << "Iparűzési tevékenység megkezdésének időpontja:";
        // clang-format on
    }
    void accessibleNamesAreTheCaptions()
    {
        QFETCH(QString, field);
        QFETCH(QString, name);
        QCOMPARE(m_window->control(field)->accessibleName(), name);
    }

    void everyFieldHasASpokenName()
    {
        for (const layout::FieldLayout &look : layout::fieldLayouts()) {
            if (look.name == u"Edit11" || !look.visible)
                continue;
            QWidget *w = m_window->control(look.name);
            QVERIFY2(w, qPrintable(look.name));
            QVERIFY2(!w->accessibleName().isEmpty() && w->accessibleName() != look.name, qPrintable(look.name));
        }
    }

    void sheetHAmountsStandInTheirSentences()
    {
        QWidget *group = m_window->control(u"LMDRadioGroup1");
        for (const char *name : {"PBNumEdit74", "PBNumEdit75", "PBNumEdit76", "PBNumEdit77"}) {
            QWidget *amount = m_window->control(QString::fromLatin1(name));
            QVERIFY2(group->isAncestorOf(amount), name);
            QVERIFY(amount->isEnabled());
        }
        // Item 2 holds two amounts, in the order of its sentence.
        QWidget *refund = m_window->control(u"PBNumEdit75");
        QWidget *transfer = m_window->control(u"PBNumEdit76");
        QCOMPARE(refund->parentWidget(), transfer->parentWidget());
        const QPoint a = refund->mapTo(group, QPoint());
        const QPoint b = transfer->mapTo(group, QPoint());
        QVERIFY(a.y() < b.y() || (a.y() == b.y() && a.x() < b.x()));
    }

    void noControlsOverlap()
    {
        // Within each panel and group box, no two field controls overlap and
        // no caption lies over a field. Every sheet is shown once first.
        for (int i = m_window->pageControl()->count() - 1; i >= 0; --i)
            clickTab(i);
        const auto containers = m_window->findChildren<QWidget *>();
        for (QWidget *c : containers) {
            if (!c->property(kSectionHeaderProperty).isValid() && !qobject_cast<QGroupBox *>(c))
                continue;
            QList<QWidget *> fields;
            QList<QLabel *> labels;
            for (QObject *o : c->children()) {
                auto *w = qobject_cast<QWidget *>(o);
                if (!w || w->isHidden())
                    continue;
                if (controlOf(w))
                    fields << w;
                else if (auto *l = qobject_cast<QLabel *>(w))
                    labels << l;
            }
            for (int i = 0; i < fields.size(); ++i) {
                for (int j = i + 1; j < fields.size(); ++j)
                    QVERIFY2(!fields[i]->geometry().intersects(fields[j]->geometry()),
                             qPrintable(fields[i]->objectName() + " / " + fields[j]->objectName()));
                for (QLabel *l : labels) {
                    QVERIFY2(!fields[i]->geometry().intersects(l->geometry()),
                             qPrintable(fields[i]->objectName() + " / " + l->text().left(40)));
                }
            }
        }
    }

    // Ends the program by "Kilépés" or the close box from inside the event
    // loop; `answer` takes the first dialog that comes up (and registers for
    // any that follow). The result: the program's exit code, or -1 when it
    // stayed with the form.
    int exitBy(bool closeBox, const std::function<void(QDialog *)> &answer = {})
    {
        bool ending = false;
        const auto connection = connect(m_window.get(), &MainWindow::ending, this, [&] { ending = true; });
        if (answer)
            uitest::whenModal(answer);
        QTimer::singleShot(0, m_window.get(), [&] {
            if (closeBox)
                m_window->close();
            else
                m_window->menuItem(u"Kilps1")->trigger();
            if (!ending)
                QCoreApplication::exit(-1); // back to the form
        });
        QTimer guard; // a question nobody answers
        guard.setSingleShot(true);
        connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(1); });
        guard.start(10000);
        const int code = QApplication::exec();
        disconnect(connection);
        return code;
    }

    // Makes the file the filling in use as a person does: "Mentés másként…",
    // the file's name typed into the file dialog, the password twice.
    void saveAs(const QString &path)
    {
        uitest::whenModal([path](QDialog *d) {
            uitest::whenModal([](QDialog *next) { uitest::typePassword(next, QStringLiteral("titok")); });
            uitest::typeFileName(d, path);
        });
        m_window->menuItem(u"Mentsmsknt1")->trigger();
        QCOMPARE(m_window->fillings()->fillingPathForSaving(), path);
        QVERIFY(!m_window->fillings()->hasUnsavedChanges());
    }

    // Types an amount into row 916 as a person does.
    void typeIntoRow916(const QString &keys)
    {
        QWidget *row916 = m_window->control(u"PBNumEdit7");
        click(row916);
        QTest::keyClicks(row916, keys);
    }

    void exitWithNothingChangedEndsAtOnce_data()
    {
        QTest::addColumn<bool>("closeBox");
        QTest::addColumn<QString>("keys"); // typed into row 916 before
        // clang-format off
        QTest::newRow("Kilépés, untouched") << false << "";
        QTest::newRow("close box, untouched") << true << "";
        QTest::newRow("Kilépés, typed and taken back") << false << "12##";
        QTest::newRow("close box, typed and taken back") << true << "12##";
        // clang-format on
    }
    void exitWithNothingChangedEndsAtOnce()
    {
        QFETCH(bool, closeBox);
        QFETCH(QString, keys);
        QString typed = keys;
        typeIntoRow916(typed.remove(u'#'));
        for (int i = 0; i < keys.count(u'#'); ++i)
            QTest::keyClick(m_window->control(u"PBNumEdit7"), Qt::Key_Backspace);
        QVERIFY(!m_window->fillings()->hasUnsavedChanges());
        QCOMPARE(exitBy(closeBox), 0); // a question would hold the program
    }

    void exitAsksWhenSomethingChanged_data()
    {
        QTest::addColumn<bool>("closeBox");
        QTest::addColumn<QString>("answer");   // a button of the question, "<Esc>" or "<close>"
        QTest::addColumn<QString>("password"); // typed at the save; empty: the prompt is cancelled
        QTest::addColumn<int>("code");         // -1: the program stays
        QTest::addColumn<bool>("saved");
        QTest::addColumn<bool>("sameLength"); // 916 saved as 1 233, then its last digit changed
        // clang-format off
        for (const bool closeBox : {false, true}) {
            const char *by = closeBox ? "close box" : "Kilépés";
            QTest::addRow("%s: Igen, saved", by) << closeBox << "Igen" << "titok" << 0 << true << false;
            QTest::addRow("%s: Igen, save cancelled", by) << closeBox << "Igen" << "" << -1 << false << false;
            QTest::addRow("%s: Nem", by) << closeBox << "Nem" << "" << 0 << false << false;
            QTest::addRow("%s: Mégse", by) << closeBox << "Mégse" << "" << -1 << false << false;
            QTest::addRow("%s: Esc", by) << closeBox << "<Esc>" << "" << -1 << false << false;
            QTest::addRow("%s: the question's close box", by) << closeBox << "<close>" << "" << -1 << false << false;
            QTest::addRow("%s: one digit changed, Mégse", by) << closeBox << "Mégse" << "" << -1 << false << true;
        }
        // clang-format on
    }
    void exitAsksWhenSomethingChanged()
    {
        QFETCH(bool, closeBox);
        QFETCH(QString, answer);
        QFETCH(QString, password);
        QFETCH(int, code);
        QFETCH(bool, saved);
        QFETCH(bool, sameLength);
        QTemporaryDir dir;
        if (sameLength)
            typeIntoRow916(QStringLiteral("1233"));
        saveAs(dir.filePath(QStringLiteral("VKT10002.txt")));
        if (sameLength) {
            QTest::keyClick(m_window->control(u"PBNumEdit7"), Qt::Key_Backspace);
            QTest::keyClicks(m_window->control(u"PBNumEdit7"), QStringLiteral("4"));
        } else {
            typeIntoRow916(QStringLiteral("1234"));
        }
        QVERIFY(m_window->fillings()->hasUnsavedChanges());

        const auto answerPrompt = [password](QDialog *dialog) { uitest::typePassword(dialog, password); };
        QStringList questions;
        const int ended = exitBy(closeBox, [&](QDialog *dialog) {
            auto *question = qobject_cast<QMessageBox *>(dialog);
            QVERIFY(question);
            questions << question->text();
            if (answer == QLatin1String("Igen"))
                uitest::whenModal(answerPrompt); // the save asks for its password
            if (answer == QLatin1String("<Esc>")) {
                uitest::waitUntilQuestionTakesKeys();
                QTest::keyClick(question, Qt::Key_Escape);
            } else if (answer == QLatin1String("<close>"))
                question->close();
            else
                for (QAbstractButton *b : question->buttons())
                    if (b->text().remove(u'&') == answer)
                        QTest::mouseClick(b, Qt::LeftButton);
        });
        QCOMPARE(ended, code);
        // The question names the file that "Igen" saves to.
        QCOMPARE(questions,
                 QStringList{QStringLiteral("A kitöltött adatok nincsenek mentve. Menti a kitöltést kilépés "
                                            "előtt?\n\nMentés ide: ")
                             + QDir::toNativeSeparators(m_window->fillings()->fillingPathForSaving())});
        QCOMPARE(!m_window->fillings()->hasUnsavedChanges(), saved); // the typed row went into the file
        if (code == -1) {
            QVERIFY(m_window->isVisible()); // back to the form, the input kept
            QCOMPARE(spaced(m_model->field(u"PBNumEdit7").text()), QStringLiteral("1 234"));
        }
    }

    void exitStaysWhenTheSaveFails()
    {
        uitest::ErrorRecorder errors;
        QTemporaryDir dir;
        // The filling in use is in a folder that is gone by the time of the exit.
        const QString folder = dir.filePath(QStringLiteral("ügyfél"));
        QVERIFY(QDir().mkpath(folder));
        saveAs(folder + QStringLiteral("/VKT10002.txt"));
        QVERIFY(QDir(folder).removeRecursively());
        typeIntoRow916(QStringLiteral("1234"));
        const int ended = exitBy(true, [](QDialog *dialog) {
            auto *question = qobject_cast<QMessageBox *>(dialog);
            QVERIFY(question);
            uitest::waitUntilQuestionTakesKeys();
            QTest::keyClick(question, Qt::Key_I); // "Igen"
            QTRY_VERIFY(!question->isVisible());  // its button pressed, then the save asks
            uitest::whenModal([](QDialog *next) { uitest::typePassword(next, QStringLiteral("titok")); });
        });
        QCOMPARE(ended, -1); // the error box said why; the return is still there
        QCOMPARE(errors.messages.size(), 1);
        QVERIFY(errors.messages.front().contains(QStringLiteral("VKT10002.txt")));
        QVERIFY(m_window->fillings()->hasUnsavedChanges());
    }

    void exitAfterSaveOrLoadAsksOnlyForLaterChanges()
    {
        QTemporaryDir dir;
        saveAs(dir.filePath(QStringLiteral("VKT10002.txt")));
        const auto answerPassword = [](QDialog *dialog) { uitest::typePassword(dialog, QStringLiteral("titok")); };
        typeIntoRow916(QStringLiteral("1234"));
        uitest::whenModal(answerPassword);
        m_window->menuItem(u"Kitltsmentse1")->trigger();
        QVERIFY(!m_window->fillings()->hasUnsavedChanges());

        typeIntoRow916(QStringLiteral("5"));
        QVERIFY(m_window->fillings()->hasUnsavedChanges());
        // The unsaved question first: "Nem", then the password.
        uitest::whenModal([&](QDialog *dialog) {
            auto *question = qobject_cast<QMessageBox *>(dialog);
            QVERIFY(question);
            uitest::whenModal(answerPassword);
            for (QAbstractButton *b : question->buttons())
                if (b->text().remove(u'&') == QLatin1String("Nem"))
                    QTest::mouseClick(b, Qt::LeftButton);
        });
        m_window->menuItem(u"Kitltttrlapbetltse1")->trigger(); // back to what was saved
        QCOMPARE(spaced(m_model->field(u"PBNumEdit7").text()), QStringLiteral("1 234"));
        QVERIFY(!m_window->fillings()->hasUnsavedChanges());

        QCOMPARE(exitBy(true), 0);
    }

    void statusLineTellsWhereAndWhen()
    {
        uitest::ErrorRecorder errors;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("VKT10002.txt"));
        const auto typePassword = [](const QString &password) {
            uitest::whenModal([password](QDialog *dialog) { uitest::typePassword(dialog, password); });
        };
        // "Mentve: /the/whole/path/VKT10002.txt, 14:05", the local time of the save.
        const auto expect = [&](const QString &what, const QTime &before) {
            const QString message = m_window->statusBar()->currentMessage();
            const QString prefix =
                what + QStringLiteral(": ") + QFileInfo(path).absoluteFilePath() + QStringLiteral(", ");
            QVERIFY2(message.startsWith(prefix), qPrintable(message));
            const QTime at = QTime::fromString(message.mid(prefix.size()), QStringLiteral("HH:mm"));
            QVERIFY2(at.isValid(), qPrintable(message));
            QVERIFY(at >= QTime(before.hour(), before.minute()) && at <= QTime::currentTime());
        };

        const QTime start = QTime::currentTime();
        saveAs(path);
        expect(QStringLiteral("Mentve"), start);

        typeIntoRow916(QStringLiteral("1234"));
        typePassword(QString()); // a cancelled save says nothing of its own
        m_window->menuItem(u"Kitltsmentse1")->trigger();
        QCOMPARE(m_window->statusBar()->currentMessage(), QStringLiteral("Módosítva"));

        QTime before = QTime::currentTime();
        typePassword(QStringLiteral("titok"));
        m_window->menuItem(u"Kitltsmentse1")->trigger();
        expect(QStringLiteral("Mentve"), before);

        // A wrong password at every try: the notice keeps its text and the
        // line stays.
        const QString afterSave = m_window->statusBar()->currentMessage();
        QString notice;
        uitest::whenModal([&](QDialog *dialog) {
            if (auto *prompt = qobject_cast<PromptDialog *>(dialog)) {
                for (int i = 0; i < storage::passwordTries; ++i) {
                    QTest::keyClicks(prompt->entry(), QStringLiteral("rossz"));
                    QTest::keyClick(prompt->entry(), Qt::Key_Return);
                }
                uitest::whenModal([&](QDialog *next) {
                    auto *n = qobject_cast<NoticeDialog *>(next);
                    QVERIFY(n);
                    notice = n->messageLabel()->text();
                    n->accept();
                });
            }
        });
        m_window->menuItem(u"Kitltttrlapbetltse1")->trigger();
        QTRY_COMPARE(notice, QStringLiteral("Hibás jelszó!           ."));
        QCOMPARE(m_window->statusBar()->currentMessage(), afterSave);

        before = QTime::currentTime();
        typePassword(QStringLiteral("titok"));
        m_window->menuItem(u"Kitltttrlapbetltse1")->trigger();
        expect(QStringLiteral("Betöltve"), before);
        QCOMPARE(errors.messages, QStringList());
    }

    void printMenuShowsThePreview()
    {
        int previews = 0;
        QStringList pages;
        setPreviewPresenter([&](QWidget *parent, const report::PreparedReport &report) {
            QCOMPARE(parent, m_window.get());
            pages = report.pageNames();
            ++previews;
        });
        m_model->field(u"Edit1").setText(QStringLiteral("Próba Kft."));
        // The return has findings: the question before printing is answered.
        uitest::whenModal(
            [](QDialog *question) { qobject_cast<PrintQuestionDialog *>(question)->printButton()->click(); });
        m_window->menuItem(u"Nyomtats1")->trigger();
        setPreviewPresenter({});
        QCOMPARE(previews, 1);
        QCOMPARE(pages.size(), 3); // the three pages of the main sheet
        QVERIFY(!m_window->printIdentifier().isEmpty());
    }

    // Each storage command of the menu asks the dialogs its own first question.
    void menuItemAsksItsCommandsQuestion_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("firstQuestion");
        // clang-format off
        QTest::newRow("save") << "Kitltsmentse1" << "prompt Kérek egy jelszót!";
        QTest::newRow("load") << "Kitltttrlapbetltse1" << "prompt Jelszóellenőrzés";
        QTest::newRow("save as") << "Mentsmsknt1" << "save file Mentés másként";
        QTest::newRow("open") << "Megnyits1" << "open file Megnyitás";
        // clang-format on
    }
    void menuItemAsksItsCommandsQuestion()
    {
        QFETCH(QString, item);
        QFETCH(QString, firstQuestion);
        QStringList asked;
        m_window->setInteraction(std::make_unique<RecordingInteraction>(asked));
        uitest::ErrorRecorder errors;
        QAction *action = m_window->menuItem(item);
        QVERIFY(action);
        action->trigger();
        QVERIFY(!asked.isEmpty());
        QCOMPARE(asked.first(), firstQuestion);
    }

    void guideMenuShowsTheGuideAndKeepsIt()
    {
        QTimer::singleShot(0, [] {
            if (QWidget *modal = QApplication::activeModalWidget())
                modal->close();
        });
        m_window->menuItem(u"Kitltsitmutat1")->trigger();
        GuideWindow *guide = m_window->guideWindow();
        QVERIFY(guide);
        QVERIFY(!guide->isVisible());
        QVERIFY(guide->memo()->toPlainText().contains(QStringLiteral("Figyelem!")));
        guide->memo()->setPlainText(QStringLiteral("saját jegyzet"));
        QTimer::singleShot(0, [] {
            if (QWidget *modal = QApplication::activeModalWidget())
                modal->close();
        });
        m_window->menuItem(u"Kitltsitmutat1")->trigger();
        QCOMPARE(m_window->guideWindow(), guide);
        QCOMPARE(guide->memo()->toPlainText(), QStringLiteral("saját jegyzet"));
    }

    // F1 in a field opens the guide at the field's paragraph, with it at the
    // top of the text; with no field in focus, at the top of the guide.
    void f1OpensTheGuideAtTheField_data()
    {
        QTest::addColumn<QString>("field");   // "" for the tab bar
        QTest::addColumn<QString>("opening"); // the line shown at the top
        QTest::addColumn<QString>("heading"); // the part it belongs to
        // clang-format off
        QTest::newRow("section V, row 922") << "PBNumEdit14" << "922. sor:" << "9. AZ ADÓ KISZÁMÍTÁSA";
        QTest::newRow("section I, tax number") << "Edit5" << "Adószáma:" << "1. AZONOSÍTÓ ADATOK";
        QTest::newRow("sheet G, the table") << "AdvStringGrid2" << "A lap egy táblázatból áll" << "KITÖLTÉSI ÚTMUTATÓ A \"G\" JELŰ KIEGÉSZÍTŐ LAPHOZ";
        QTest::newRow("sheet F, row 107") << "PBNumEdit70" << "107. sor:" << "KITÖLTÉSI ÚTMUTATÓ AZ \"F\" JELŰ KIEGÉSZÍTŐ LAPHOZ";
        QTest::newRow("section III, 2010") << "LMDRadioGroup6_1" << "6.2 A 2010. adóévre" << "6. A 2009. ÉS 2010. ÉVI";
        QTest::newRow("no field") << "" << "AZ IPARŰZÉSI ADÓBEVALLÁS BENYÚJTÁSÁRA KÖTELEZETTEK KÖRE" << "AZ IPARŰZÉSI ADÓBEVALLÁS";
        // clang-format on
    }

    void f1OpensTheGuideAtTheField()
    {
        QFETCH(QString, field);
        QFETCH(QString, opening);
        QFETCH(QString, heading);
        if (!field.isEmpty()) {
            const QString name = field.section(u'_', 0, 0);
            const layout::FieldLayout *look = layout::fieldLayout(name);
            QVERIFY(look);
            if (const int tab = layout::tab(look->tab)->index; tab != 0)
                clickTab(tab);
            click(find(field));
            QCOMPARE(fieldNameOf(QApplication::focusWidget()), name);
        } else {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
            QCOMPARE(QApplication::focusWidget(), m_window->pageControl()->tabBar());
        }
        QString top, above;
        uitest::whenModal([&](QDialog *dialog) {
            auto *guide = qobject_cast<GuideWindow *>(dialog);
            QVERIFY(guide);
            const QTextBlock block = guide->memo()->document()->findBlockByNumber(guide->memo()->topLine());
            top = block.text();
            for (QTextBlock b = block; b.isValid() && above.isEmpty(); b = b.previous())
                if (b.text().startsWith(heading))
                    above = b.text();
            QCOMPARE(guide->memo()->textCursor().block(), block);
            dialog->close();
        });
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
        QVERIFY2(top.startsWith(opening), qPrintable(top));
        QVERIFY2(!above.isEmpty(), qPrintable(heading));
        // The guide is closed again and the field keeps the window's focus.
        QVERIFY(!m_window->guideWindow()->isVisible());
        if (!field.isEmpty())
            QCOMPARE(fieldNameOf(m_window->focusWidget()), field.section(u'_', 0, 0));
    }

    // Shift+F1, then a click on a field: the guide at that field's paragraph;
    // Esc instead of the click leaves the pointer help without the guide.
    void pointerHelpOpensTheGuideAtTheClickedField()
    {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1, Qt::ShiftModifier);
        QVERIFY(PointerHelp::isActive());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!PointerHelp::isActive());

        QString top;
        bool opened = false;
        uitest::whenModal([&](QDialog *dialog) {
            opened = true;
            if (auto *guide = qobject_cast<GuideWindow *>(dialog))
                top = guide->memo()->document()->findBlockByNumber(guide->memo()->topLine()).text();
            dialog->close();
        });
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1, Qt::ShiftModifier);
        click(find(QStringLiteral("PBNumEdit20"))); // row 928
        QTRY_VERIFY(opened);
        QVERIFY2(top.startsWith(QStringLiteral("928. sor:")), qPrintable(top));
        QVERIFY(!PointerHelp::isActive());
        // The click only asked for help: it did not move the focus to the field.
        QVERIFY(fieldNameOf(QApplication::focusWidget()) != QStringLiteral("PBNumEdit20"));
    }
};

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
