// The window as a screen reader meets it, walked through Qt's accessibility
// interfaces in process: every input of every sheet has a name of its own on
// its sheet, the hints are in the descriptions, and the sheet is read in the
// order in which it is shown.

#include "uitest.h"

#include "ui/fieldwidgets.h"
#include "ui/layout.h"
#include "ui/mainwindow.h"
#include "ui/stringgrid.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QHash>
#include <QScrollArea>
#include <QTabWidget>
#include <QTest>

using namespace vkt;
using namespace vkt::ui;

namespace {

// One input as the screen reader finds it.
struct Input {
    QString name;
    QString description;
    QRect rect;      // on the screen
    QObject *object; // the widget (nullptr for a table cell)
};

bool isInputRole(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::EditableText:
    case QAccessible::SpinBox:
    case QAccessible::ComboBox:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::Cell:
        return true;
    default:
        return false;
    }
}

// The shown inputs under `iface`, depth first in the reader's order. A spin
// box (the date picker) is one input, not also its inner line.
void collectInputs(QAccessibleInterface *iface, QList<Input> &out)
{
    if (!iface || iface->state().invisible)
        return;
    const QAccessible::Role role = iface->role();
    if (isInputRole(role)) {
        out.append(
            {iface->text(QAccessible::Name), iface->text(QAccessible::Description), iface->rect(), iface->object()});
        if (role == QAccessible::SpinBox)
            return;
    }
    for (int i = 0; i < iface->childCount(); ++i)
        collectInputs(iface->child(i), out);
}

// The unit whose place the order is checked by: a choice group or a table
// is read as one block (its items in their own order, a column of items
// after the other), every other input by itself.
QObject *blockOf(QObject *object, QWidget *sheet)
{
    for (QObject *o = object; o && o != sheet; o = o->parent())
        if (dynamic_cast<ItemGroup *>(o) || qobject_cast<StringGrid *>(o))
            return o;
    return object;
}

} // namespace

class TestAccessibility : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ReturnModel> m_model;
    std::unique_ptr<MainWindow> m_window;

    // The shown inputs of a sheet, the sheet shown.
    QList<Input> inputsOf(int tab)
    {
        m_window->pageControl()->setCurrentIndex(tab);
        QWidget *sheet = m_window->pageControl()->widget(tab);
        m_window->panel(sheet->objectName()); // built
        QApplication::processEvents();
        QList<Input> inputs;
        collectInputs(QAccessible::queryAccessibleInterface(sheet), inputs);
        return inputs;
    }

private slots:
    void init() { QVERIFY(uitest::showWindow(m_model, m_window, {}, QSize(900, 800))); }
    void cleanup()
    {
        m_window.reset();
        m_model.reset();
    }

    void everySheet_data()
    {
        QTest::addColumn<int>("tab");
        for (const layout::TabSpec &t : layout::tabs())
            QTest::addRow("%s", qPrintable(t.caption)) << t.index;
    }
    // Every input has a name, no two inputs of a sheet share one, and the
    // reader meets them top to bottom, left to right.
    void everySheet()
    {
        QFETCH(int, tab);
        QWidget *sheet = m_window->pageControl()->widget(tab);
        const QList<Input> inputs = inputsOf(tab);
        QVERIFY(!inputs.isEmpty());
        QHash<QString, int> seen;
        QStringList faults;
        for (const Input &in : inputs) {
            const QString who = in.object ? in.object->objectName() : QStringLiteral("cell");
            if (in.name.trimmed().isEmpty())
                faults << who + QStringLiteral(": no name");
            else if (in.object && in.name == in.object->objectName())
                faults << who + QStringLiteral(": named by its control name");
            if (seen.contains(in.name))
                faults << QStringLiteral("%1: the name \"%2\" twice").arg(who, in.name);
            seen[in.name]++;
        }
        // The order of the blocks.
        QList<QPair<QObject *, QRect>> blocks;
        for (const Input &in : inputs) {
            QObject *block = in.object ? blockOf(in.object, sheet) : nullptr;
            if (!block) // a table cell: its table is the block before it
                continue;
            if (!blocks.isEmpty() && blocks.last().first == block)
                continue;
            const QWidget *w = qobject_cast<QWidget *>(block);
            blocks.append({block, QRect(w->mapToGlobal(QPoint()), w->size())});
        }
        for (int i = 1; i < blocks.size(); ++i) {
            const QRect a = blocks[i - 1].second;
            const QRect b = blocks[i].second;
            const bool above = b.bottom() < a.top();
            const bool sameLine = b.top() <= a.bottom() && a.top() <= b.bottom();
            if (above || (sameLine && b.right() < a.left()))
                faults << QStringLiteral("%1 is read after %2 but shown before it")
                              .arg(blocks[i].first->objectName(), blocks[i - 1].first->objectName());
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }

    void namesThatTheCaptionsDoNotGive_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("name");
        // clang-format off
        QTest::newRow("period from") << "DateTimePicker2" << "Bevallási időszak kezdete";
        QTest::newRow("period to") << "DateTimePicker3" << "Bevallási időszak vége";
        QTest::newRow("advance period to") << "DateTimePicker5" << "Előlegfizetési időszak vége";
        QTest::newRow("first due date") << "DateTimePicker6" << "1. előleg esedékessége";
        QTest::newRow("refund") << "PBNumEdit74" << "Visszatérítendő összeg, a fennmaradó összeg későbbi adóra";
        QTest::newRow("refund beside a transfer") << "PBNumEdit75" << "Visszatérítendő összeg, köztartozásra átvezetés mellett";
        QTest::newRow("transfer beside a refund") << "PBNumEdit76" << "Köztartozásra átvezetendő összeg, visszatérítés mellett";
        QTest::newRow("method 2009") << "LMDRadioGroup5" << "Egyszerűsített adóalap-meghatározás a 2009. adóévre";
        QTest::newRow("focus holder") << "Edit11" << "Az űrlap eleje";
        // clang-format on
    }
    void namesThatTheCaptionsDoNotGive()
    {
        QFETCH(QString, field);
        QFETCH(QString, name);
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(m_window->control(field));
        QVERIFY(iface);
        QCOMPARE(iface->text(QAccessible::Name), name);
    }

    void descriptionsCarryTheHints_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("contains");
        // clang-format off
        QTest::newRow("date: form and range") << "DateTimePicker2" << "éééé.hh.nn., 2009.01.01. és 2009.12.31. között";
        QTest::newRow("date: no range") << "DateTimePicker1" << "alakja éééé.hh.nn.. A fel";
        QTest::newRow("date: calendar keys") << "DateTimePicker6" << "Alt+Le vagy F4";
        QTest::newRow("amount") << "PBNumEdit2" << "tizedesjel (,)";
        QTest::newRow("911") << "PBNumEdit1" << "Számított sor, nem írható: 9111-9112-9113-9114-9115";
        QTest::newRow("926") << "PBNumEdit18" << "923-(924+925)";
        QTest::newRow("sheet D 911") << "PBNumEdit57" << "9111+9112-(9113+9114+9115)";
        QTest::newRow("sheet E 80 %") << "PBNumEdit25" << "80 %";
        QTest::newRow("sheet H: the sentence") << "PBNumEdit76" << "forintot kérek visszatéríteni, … forintot kérek más adónemben";
        QTest::newRow("table") << "AdvStringGrid2" << "utolsó kitöltött sor";
        QTest::newRow("focus holder") << "Edit11" << "A Tab az első mezőre";
        // clang-format on
    }
    void descriptionsCarryTheHints()
    {
        QFETCH(QString, field);
        QFETCH(QString, contains);
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(m_window->control(field));
        QVERIFY(iface);
        const QString description = iface->text(QAccessible::Description);
        QVERIFY2(description.contains(contains), qPrintable(description));
    }

    void everyAmountAndDateHasAHint()
    {
        for (const layout::FieldLayout &look : layout::fieldLayouts()) {
            const FieldKind kind = m_model->field(look.name).kind();
            if (kind != FieldKind::NumEdit && kind != FieldKind::DateTimePicker)
                continue;
            QWidget *w = m_window->control(look.name);
            QVERIFY2(!w->accessibleDescription().isEmpty(), qPrintable(look.name));
        }
    }

    void dateRangeInTheHintFollowsTheRule()
    {
        // A business year other than the calendar year lifts the limits; the hint says so.
        QWidget *from = m_window->control(u"DateTimePicker2");
        const QString before = from->accessibleDescription();
        m_model->field(u"LMDCheckGroup1").setChecked(3, true);
        QVERIFY(from->accessibleDescription() != before);
        QVERIFY2(!from->accessibleDescription().contains(QStringLiteral("2009.01.01. és 2009.12.31.")),
                 qPrintable(from->accessibleDescription()));
    }

    void tableCellsSayRowAndColumn()
    {
        m_model->field(u"AdvStringGrid2").setCell(3, 2, QStringLiteral("12345678-1-12"));
        auto *grid = qobject_cast<StringGrid *>(m_window->control(u"AdvStringGrid2"));
        QAccessibleInterface *table = QAccessible::queryAccessibleInterface(grid);
        QVERIFY(table && table->tableInterface());
        auto nameOf = [&](int row, int column) {
            QAccessibleInterface *cell = table->tableInterface()->cellAt(row, column);
            return cell ? cell->text(QAccessible::Name) : QString();
        };
        QCOMPARE(nameOf(1, 2), QStringLiteral("2. sor, Adószáma: 12345678-1-12"));
        QCOMPARE(nameOf(0, 0), QStringLiteral("1. sor, Alvállalkozó neve: üres"));
        QCOMPARE(nameOf(9, 3), QStringLiteral("10. sor, Kifizetett összeg: 0"));
    }
};

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
