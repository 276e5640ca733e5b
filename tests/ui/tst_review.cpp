// The "Ellenőrzés" list beside the form and the question before printing a
// return with findings, driven by keys and clicks.

#include "uitest.h"

#include "returnwrites.h"
#include "rules/checks.h"
#include "ui/fieldwidgets.h"
#include "ui/findingplace.h"
#include "ui/layout.h"
#include "ui/mainwindow.h"
#include "ui/printpreview.h"
#include "ui/reviewlist.h"
#include "ui/stringgrid.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QWheelEvent>

using namespace vkt;
using namespace vkt::ui;

namespace {

// A return as a new user types it: a tax number and a bank account with
// wrong check digits, no name, sheet "E" empty under the method that makes it
// mandatory, and a subcontractor's row without the name.
const QStringList fixture{
    QStringLiteral("Edit2=9999 Kerekvárda, Fő utca 1."), QStringLiteral("Edit5=12345678-2-13"),
    QStringLiteral("Edit8=10032000-06056354"),           QStringLiteral("LMDRadioGroup5=1"),
    QStringLiteral("AdvStringGrid2[2,3]=Budapest"),
};

} // namespace

class TestReview : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ReturnModel> m_model;
    std::unique_ptr<MainWindow> m_window;

    FindingList *list() const { return m_window->reviewDock()->list(); }

    QStringList shownLines() const
    {
        QStringList lines;
        for (int i = 0; i < list()->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *item = list()->topLevelItem(i);
            lines << item->text(0) + QLatin1Char('|') + item->text(1) + QLatin1Char('|') + item->text(2)
                    + QLatin1Char('|') + item->text(3);
        }
        return lines;
    }

    // The lines the list should show for the findings of the return now.
    QStringList expectedLines() const
    {
        QStringList lines;
        for (const Finding &f : rules::reviewReturn(*m_model)) {
            const FindingPlace p = findingPlace(f);
            lines << levelName(f.level) + QLatin1Char('|') + p.sheet + QLatin1Char('|') + p.row + QLatin1Char('|')
                    + f.text;
        }
        return lines;
    }

    int lineOf(const QString &name) const
    {
        const auto &findings = list()->findings();
        for (std::size_t i = 0; i < findings.size(); ++i)
            if (findings[i].name() == name)
                return int(i);
        return -1;
    }

private slots:
    void init() { QVERIFY(uitest::showWindow(m_model, m_window, fixture)); }
    void cleanup()
    {
        setPreviewPresenter({});
        m_window.reset();
        m_model.reset();
    }

    // The wheel over the list scrolls the list, not the form; the window grows
    // for the list once, not again each time the list is closed and opened.
    void listBesideTheFormKeepsItsWheelAndTheWindowItsSize()
    {
        m_window->resize(300, m_window->height());
        QTest::keyClick(m_window.get(), Qt::Key_F9);
        QVERIFY(m_window->reviewDock() && m_window->reviewDock()->isVisible());
        const int grown = m_window->width();
        QVERIFY(grown > 300);

        QScrollBar *form = m_window->scrollArea()->verticalScrollBar();
        QWidget *over = list()->viewport();
        const QPointF at(over->width() / 2.0, over->height() / 2.0);
        QWheelEvent notch(at, over->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(over, &notch);
        QCOMPARE(form->value(), 0);

        m_window->reviewDock()->close();
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        QTest::keyClick(m_window.get(), Qt::Key_F9);
        QVERIFY(m_window->reviewDock()->isVisible());
        QCOMPARE(m_window->width(), grown);
    }

    void f9ListsTheFindingsBesideTheForm()
    {
        QAction *item = m_window->menuItem(u"Ellenrzs1");
        QVERIFY(item);
        QCOMPARE(item->text(), QStringLiteral("&Ellenőrzés"));
        QCOMPARE(item->shortcut(), QKeySequence(Qt::Key_F9));
        const QList<QAction *> menu = m_window->menuBar()->actions();
        QCOMPARE(menu.indexOf(item), menu.indexOf(m_window->menuItem(u"Nyomtats1")) + 1);

        QTest::keyClick(m_window.get(), Qt::Key_F9);
        QVERIFY(m_window->reviewDock() && m_window->reviewDock()->isVisible());
        QCOMPARE(m_window->dockWidgetArea(m_window->reviewDock()), Qt::RightDockWidgetArea);
        QVERIFY(m_window->scrollArea()->isVisible());
        QVERIFY(m_window->reviewDock()->x() >= m_window->scrollArea()->geometry().right());
        const QStringList lines = shownLines();
        QCOMPARE(lines, expectedLines());
        for (const char *name : {"Edit1", "Edit5", "Edit8", "PBNumEdit26", "AdvStringGrid2[1,3]"})
            QVERIFY2(lineOf(QString::fromLatin1(name)) >= 0, name);
        QCOMPARE(lines[lineOf(QStringLiteral("PBNumEdit26"))].section(QLatin1Char('|'), 0, 1),
                 QStringLiteral("hiba|\"E\" lap"));
        QCOMPARE(lines[lineOf(QStringLiteral("AdvStringGrid2[1,3]"))].section(QLatin1Char('|'), 0, 2),
                 QStringLiteral("hiba|\"G\" lap|3. sor, Alvállalkozó neve"));
        QVERIFY(m_window->reviewDock()->summary()->text().contains(QStringLiteral("hiba")));
    }

    void listFollowsTyping()
    {
        m_window->showReview();
        QVERIFY(lineOf(QStringLiteral("Edit1")) >= 0);
        QWidget *name = m_window->control(u"Edit1");
        m_window->scrollArea()->ensureWidgetVisible(name);
        QTest::mouseClick(name, Qt::LeftButton, {}, QPoint(8, name->height() / 2));
        QTest::keyClicks(name, QStringLiteral("Minta Kft."));
        QTRY_COMPARE(lineOf(QStringLiteral("Edit1")), -1);
        QCOMPARE(shownLines(), expectedLines());
        // No line stays behind the finding that is gone: one line a finding,
        // each with its level and sentence.
        QCOMPARE(list()->topLevelItemCount(), int(list()->findings().size()));
        for (int i = 0; i < list()->topLevelItemCount(); ++i)
            QVERIFY(!list()->topLevelItem(i)->text(0).isEmpty() && !list()->topLevelItem(i)->text(3).isEmpty());
        QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(name, Qt::Key_Delete);
        QTRY_VERIFY(lineOf(QStringLiteral("Edit1")) >= 0);
    }

    void enterOnAFindingGoesToItsField_data()
    {
        QTest::addColumn<QString>("finding");
        QTest::addColumn<QString>("tab");
        // clang-format off
        QTest::newRow("main sheet") << "Edit8" << "LMDTabSheet1";
        QTest::newRow("sheet E") << "PBNumEdit26" << "LMDTabSheet2";
        QTest::newRow("table cell") << "AdvStringGrid2[1,3]" << "LMDTabSheet9";
        // clang-format on
    }
    void enterOnAFindingGoesToItsField()
    {
        QFETCH(QString, finding);
        QFETCH(QString, tab);
        m_window->showReview();
        const int line = lineOf(finding);
        QVERIFY(line >= 0);
        list()->setFocus();
        list()->setCurrentItem(list()->topLevelItem(line));
        QTest::keyClick(list(), Qt::Key_Return);

        const Finding &f = list()->findings()[std::size_t(line)];
        QCOMPARE(m_window->pageControl()->currentIndex(), layout::tab(tab)->index);
        QWidget *control = m_window->control(f.field);
        QWidget *focus = QApplication::focusWidget();
        QVERIFY(focus && (focus == control || control->isAncestorOf(focus)));
        // In view: the field's rows lie inside the visible part of the form.
        const int top = m_window->scrollArea()->verticalScrollBar()->value();
        const int y = control->mapTo(m_window->scrollArea()->widget(), QPoint()).y();
        QVERIFY(y >= top && y + std::min(control->height(), 40) <= top + m_window->scrollArea()->viewport()->height());
        if (f.isCell()) {
            auto *grid = qobject_cast<StringGrid *>(control);
            QCOMPARE(grid->currentIndex().row(), f.row - 1);
            QCOMPARE(grid->currentIndex().column(), f.column - 1);
        }
        // The list stays open beside the form.
        QVERIFY(m_window->reviewDock()->isVisible());
    }

    // The level is a word that a screen reader says, not only an icon; a
    // long place wraps and keeps its whole text in a tooltip; lines of
    // several rows of text keep a gap between them.
    void linesSayTheirLevelWholePlacesAndKeepAGap()
    {
        m_window->showReview();
        FindingList *shown = list();
        QVERIFY(shown->topLevelItemCount() > 1);
        for (int i = 0; i < shown->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *item = shown->topLevelItem(i);
            const QString level = levelName(shown->findings()[std::size_t(i)].level);
            QCOMPARE(item->text(0), level);
            QCOMPARE(item->data(0, Qt::AccessibleTextRole).toString(), level);
            QCOMPARE(item->toolTip(2), item->text(2));
        }
        QCOMPARE(shown->headerItem()->text(0), QStringLiteral("Szint"));
        // A caption wider than the "Sor" column is wrapped, not cut.
        shown->setFindings({{Level::Warning, QStringLiteral("PBNumEdit26"), -1, -1, QStringLiteral("x")}});
        QTreeWidgetItem *item = shown->topLevelItem(0);
        const QFontMetrics metrics(shown->font());
        QVERIFY(metrics.horizontalAdvance(item->text(2)) > shown->columnWidth(2));
        QTRY_VERIFY(shown->visualItemRect(item).height() >= 2 * metrics.height());
        // A line of one row of text is taller than the text: the gap.
        shown->setFindings({{Level::Error, QStringLiteral("Edit1"), -1, -1, QStringLiteral("x")}});
        QTRY_VERIFY(shown->visualItemRect(shown->topLevelItem(0)).height() >= metrics.height() + 6);
    }

    void longSentencesWrapInTheList()
    {
        // A sentence wider than its column is shown whole: its line wraps
        // and grows, and follows the column when it widens.
        m_window->showReview();
        FindingList *shown = list();
        QVERIFY(shown->topLevelItemCount() > 1);
        const QFontMetrics metrics(shown->font());
        QTreeWidgetItem *longest = shown->topLevelItem(0);
        QTreeWidgetItem *shortest = longest;
        for (int i = 1; i < shown->topLevelItemCount(); ++i) {
            QTreeWidgetItem *item = shown->topLevelItem(i);
            if (item->text(3).size() > longest->text(3).size())
                longest = item;
            if (item->text(3).size() < shortest->text(3).size())
                shortest = item;
        }
        QDockWidget *dock = m_window->reviewDock();
        int previous = 0;
        for (const int width : {dock->width(), dock->width() * 3 / 2}) {
            m_window->resizeDocks({dock}, {width}, Qt::Horizontal);
            if (previous)
                QTRY_VERIFY(shown->columnWidth(3) > previous);
            const int column = previous = shown->columnWidth(3);
            const int advance = metrics.horizontalAdvance(longest->text(3));
            QVERIFY2(advance > column, qPrintable(longest->text(3)));
            QTRY_VERIFY2(shown->visualItemRect(longest).height() >= (advance / column + 1) * metrics.height(),
                         qPrintable(longest->text(3)));
            QVERIFY(shown->visualItemRect(longest).height() > shown->visualItemRect(shortest).height());
        }
    }

    void printingAsksFirst_data()
    {
        QTest::addColumn<bool>("printAnyway");
        // clang-format off
        QTest::newRow("Nyomtatás így is") << true;
        QTest::newRow("Vissza a javításhoz") << false;
        // clang-format on
    }
    void printingAsksFirst()
    {
        QFETCH(bool, printAnyway);
        int previews = 0;
        setPreviewPresenter([&](QWidget *, const report::PreparedReport &) { ++previews; });
        const std::vector<Finding> findings = rules::reviewReturn(*m_model);
        QStringList asked;
        uitest::whenModal([&](QDialog *dialog) {
            auto *question = qobject_cast<PrintQuestionDialog *>(dialog);
            if (!question) {
                dialog->reject();
                return;
            }
            asked << question->windowTitle();
            QCOMPARE(question->list()->findings(), findings);
            QCOMPARE(question->printButton()->text(), QStringLiteral("Nyomtatás így is"));
            QCOMPARE(question->backButton()->text(), QStringLiteral("Vissza a javításhoz"));
            QTest::mouseClick(printAnyway ? question->printButton() : question->backButton(), Qt::LeftButton);
        });
        m_window->menuItem(u"Nyomtats1")->trigger();
        QCOMPARE(asked, QStringList{QStringLiteral("Ellenőrzés")});
        QCOMPARE(previews, printAnyway ? 1 : 0);
        if (!printAnyway) {
            // Back to the first finding, with the list open beside the form.
            QVERIFY(m_window->reviewDock() && m_window->reviewDock()->isVisible());
            QWidget *first = m_window->control(findings.front().field);
            // The window's focus field, which takes the keys once the question has gone.
            QWidget *focus = m_window->focusWidget();
            QVERIFY(focus == first || first->isAncestorOf(focus));
        }
    }

    void escapeGoesBackToFixing()
    {
        int previews = 0;
        setPreviewPresenter([&](QWidget *, const report::PreparedReport &) { ++previews; });
        uitest::whenModal([](QDialog *dialog) { QTest::keyClick(dialog, Qt::Key_Escape); });
        m_window->menuItem(u"Nyomtats1")->trigger();
        QCOMPARE(previews, 0);
    }

    void returnWithoutFindingsGoesStraightToThePreview()
    {
        writeEntries(*m_model, validReturn() + QStringList{QStringLiteral("AdvStringGrid2[2,3]=")});
        QVERIFY(rules::reviewReturn(*m_model).empty());
        int previews = 0;
        setPreviewPresenter([&](QWidget *, const report::PreparedReport &) {
            QCOMPARE(QApplication::activeModalWidget(), nullptr); // nothing asked before
            ++previews;
        });
        m_window->menuItem(u"Nyomtats1")->trigger();
        QCOMPARE(previews, 1);
    }
};

QTEST_MAIN(TestReview)
#include "tst_review.moc"
