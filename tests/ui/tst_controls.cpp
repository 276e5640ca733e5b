// The field controls driven by real key and mouse events, each bound to a
// field of a return in its start-up state.

#include "uitest.h"

#include "ui/datepicker.h"
#include "ui/fieldwidgets.h"
#include "ui/layout.h"
#include "ui/numedit.h"
#include "ui/stringgrid.h"
#include "ui/style.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

using namespace vkt;
using namespace vkt::ui;
using uitest::grouped;
using uitest::spaced;

// Each test builds only the controls it needs with createControl, on a plain host widget instead
// of the main window. Every control is bound to a field of the return that init() made fresh.
class TestControls : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ReturnModel> m_model;
    // cleanup resets the host first, so the controls are gone before the fields they were made
    // from.
    std::unique_ptr<QWidget> m_host;

    // Builds the control from the field's own layout entry and stacks it in the host's vertical
    // layout. The result is nullptr when the control is not a W, so asking for the wrong type
    // shows up as a null pointer.
    template <class W>
    W *make(const char *name)
    {
        Field &f = m_model->field(QString::fromLatin1(name));
        QWidget *w = createControl(f, layout::fieldLayout(f.name()), m_host.get());
        m_host->layout()->addWidget(w);
        return qobject_cast<W *>(w);
    }

    // Tests that depend on focus, clipboard shortcuts or mouse clicks call this first, and it
    // waits for both exposure and activation.
    void showHost()
    {
        m_host->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_host.get()));
        m_host->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_host.get()));
    }

    // '<' Home, '>' End, '#' Backspace, '~' Delete; other characters typed.
    static void typeKeys(QWidget *w, const QString &keys)
    {
        for (QChar c : keys) {
            switch (c.unicode()) {
            case '<':
                QTest::keyClick(w, Qt::Key_Home);
                break;
            case '>':
                QTest::keyClick(w, Qt::Key_End);
                break;
            case '#':
                QTest::keyClick(w, Qt::Key_Backspace);
                break;
            case '~':
                QTest::keyClick(w, Qt::Key_Delete);
                break;
            default:
                // toLatin1 gives 0 for a character outside Latin-1, so the key strings used here
                // are ASCII only.
                QTest::keyClick(w, c.toLatin1());
                break;
            }
        }
    }

private slots:
    void init()
    {
        m_model = uitest::newReturn();
        m_host = std::make_unique<QWidget>();
        // make() adds each control through m_host->layout(), so the layout has to be in place
        // before any control is built.
        new QVBoxLayout(m_host.get());
    }
    void cleanup()
    {
        m_host.reset();
        m_model.reset();
    }

    void numEditTyping_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("caret"); // -1: not checked
        QTest::addColumn<int>("beeps");

        // clang-format off
        QTest::newRow("grouped while typed") << "0" << "1234567" << "1 234 567" << 9 << 0;
        // The caret is counted in the shown text, separators included: in "1 234 567" the end is
        // at 9.
        QTest::newRow("a digit replaces a lone 0") << "0" << "5" << "5" << 1 << 0;
        QTest::newRow("a digit before a lone 0 replaces it") << "0" << "<5" << "5" << 1 << 0;
        QTest::newRow("minus toggles the sign") << "0" << "12-" << "-12" << 3 << 0;
        QTest::newRow("minus twice") << "0" << "12--" << "12" << 2 << 0;
        // "1234" then Home puts the caret at 0; the minus adds a sign, and the caret stays just
        // after it, at 1.
        QTest::newRow("minus with the caret in front") << "0" << "1234<-" << "-1 234" << 1 << 0;
        QTest::newRow("minus on a lone 0") << "0" << "-" << "-0" << -1 << 0;
        QTest::newRow("a digit goes behind the sign") << "0" << "5-<3" << "-35" << 2 << 0;
        QTest::newRow("decimal separator") << "0" << "1234,5" << "1 234,5" << 7 << 0;
        QTest::newRow("point is no separator here") << "0" << "12.5" << "125" << -1 << 1;
        QTest::newRow("letters and blanks refused") << "0" << "1x 2" << "12" << -1 << 2;
        // The e is refused with a beep and the 3 that follows is appended: 2500003 shows as "2 500
        // 003".
        QTest::newRow("exponent key refused") << "0" << "250000e3" << "2 500 003" << -1 << 1;
        QTest::newRow("capital exponent refused") << "0" << "1E3" << "13" << -1 << 1;
        QTest::newRow("one decimal separator") << "0" << "1,5,2" << "1,52" << -1 << 1;
        QTest::newRow("separator first begins with 0") << "0" << "#,5" << "0,5" << 3 << 0;
        QTest::newRow("separator after the sign") << "0" << "#-,5" << "-0,5" << 4 << 0;
        // "1," with Home and Delete would leave only ",", so the Delete is refused and counted as
        // one beep.
        QTest::newRow("an edit leaving no amount refused") << "0" << "1,<~" << "1," << -1 << 1;
        // Home then 567 inserts in front of 1234, giving "5 671 234"; the caret ends after "5 67",
        // at 4.
        QTest::newRow("caret keeps its digits") << "0" << "1234<567" << "5 671 234" << 4 << 0;
        QTest::newRow("backspace regroups") << "0" << "1234>#" << "123" << 3 << 0;
        QTest::newRow("delete regroups") << "0" << "12345<~" << "2 345" << 0 << 0;
        // A text written as "1000" stays ungrouped until a key reaches the edit; End alone is
        // enough to regroup it.
        QTest::newRow("loaded text regrouped by the next key") << "1000" << ">" << "1 000" << 5 << 0;
        QTest::newRow("fraction digits kept while typed") << "0" << "1,50" << "1,50" << -1 << 0;
        // clang-format on
    }
    void numEditTyping()
    {
        QFETCH(QString, start);
        QFETCH(QString, keys);
        QFETCH(QString, expected);
        QFETCH(int, caret);
        QFETCH(int, beeps);
        uitest::ErrorRecorder errors;
        uitest::BeepCounter beeper;
        auto *edit = make<NumEdit>("PBNumEdit7");
        Field &field = m_model->field(u"PBNumEdit7");
        field.setText(start);
        // The caret starts at the end of the start text, so keys append unless the key string
        // moves it with Home.
        edit->setCursorPosition(int(edit->text().size()));
        typeKeys(edit, keys);
        QCOMPARE(spaced(edit->text()), expected);
        // After the keys the edit and its field have to show the same text.
        QCOMPARE(spaced(field.text()), expected); // one value: the field's
        if (caret >= 0)
            QCOMPARE(edit->cursorPosition(), caret);
        // Each refused key is one beep, e.g. "1x 2" refuses the x and the blank, which is two.
        QCOMPARE(beeper.count, beeps);
        QCOMPARE(errors.messages, QStringList()); // typing never leaves a text that does not read
    }

    void numEditRowChainRunsOnEveryKey()
    {
        // Row 916 feeds 919; every key recomputes the chain.
        uitest::ErrorRecorder errors;
        auto *edit = make<NumEdit>("PBNumEdit12"); // 918 adds to 919
        // No focus-out event is sent, so the derived row's value can only come from the keystrokes
        // themselves.
        typeKeys(edit, QStringLiteral("2500"));
        QCOMPARE(spaced(m_model->field(u"PBNumEdit9").text()), QStringLiteral("2 500"));
        typeKeys(edit, QStringLiteral("-"));
        // The minus flips the sign of the typed amount, and the derived row follows it at once.
        QCOMPARE(spaced(m_model->field(u"PBNumEdit9").text()), QStringLiteral("-2 500"));
        QVERIFY(errors.messages.isEmpty());
    }

    // A keystroke writes the field once, already regrouped: its rules run once.
    void numEditWritesOncePerKeystroke_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        // clang-format off
        QTest::newRow("digit that adds a group") << "123" << "4" << "1 234";
        // "1234" plus "5" regroups from "1 234" to "12 345" within one keystroke.
        QTest::newRow("digit in a group") << "1234" << "5" << "12 345";
        QTest::newRow("backspace that drops a group") << "1234" << "#" << "123";
        QTest::newRow("minus") << "1234" << "-" << "-1 234";
        // clang-format on
    }
    void numEditWritesOncePerKeystroke()
    {
        QFETCH(QString, before);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        uitest::ErrorRecorder errors;
        auto *edit = make<NumEdit>("PBNumEdit7");
        typeKeys(edit, before);
        QStringList written;
        // Connected after the set-up keys, so only the writes caused by the single key under test
        // are collected.
        connect(m_model.get(), &ReturnModel::fieldChanged, this, [&](Field *f) {
            if (f->name() == QLatin1String("PBNumEdit7"))
                written << spaced(f->text());
        });
        typeKeys(edit, key);
        // The lambda holds the local list by reference, so it is disconnected before the list goes
        // out of scope.
        disconnect(m_model.get(), &ReturnModel::fieldChanged, this, nullptr);
        // Exactly one write is expected, e.g. "123" and "4" gives "1 234" once and never a passing
        // "1234".
        QCOMPARE(written, QStringList{expected});
        QVERIFY(errors.messages.isEmpty());
    }

    void numEditExponentKeyBeepsAndChangesNothing()
    {
        // "e" sits under "3" and "4": a slip must not multiply the amount.
        uitest::ErrorRecorder errors;
        uitest::BeepCounter beeper;
        auto *edit = make<NumEdit>("PBNumEdit12");
        typeKeys(edit, QStringLiteral("250000"));
        // Both the lowercase and the Shift form of E count as refusals, one beep each.
        QTest::keyClick(edit, Qt::Key_E, Qt::NoModifier);
        QCOMPARE(beeper.count, 1);
        QCOMPARE(spaced(edit->text()), QStringLiteral("250 000"));
        QTest::keyClick(edit, Qt::Key_E, Qt::ShiftModifier);
        QCOMPARE(beeper.count, 2);
        typeKeys(edit, QStringLiteral("3"));
        // 250000 followed by 3 gives 2500003; the refused e had no effect on the amount.
        QCOMPARE(spaced(m_model->field(u"PBNumEdit12").text()), QStringLiteral("2 500 003"));
        QCOMPARE(spaced(m_model->field(u"PBNumEdit9").text()), QStringLiteral("2 500 003")); // 919 follows
        QCOMPARE(errors.messages, QStringList());
    }

    void numEditPaste_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<bool>("selectAll");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("beeps");

        // clang-format off
        QTest::newRow("blanks between groups") << "0" << false << "1 000 000" << "1 000 000" << 0;
        QTest::newRow("with the currency") << "0" << false << "1 000 000 Ft." << "1 000 000" << 0;
        QTest::newRow("no digit") << "0" << false << "abc" << "0" << 1;
        QTest::newRow("no digit keeps a typed amount") << "123" << true << "Ft." << "123" << 1;
        // U+00A0 and U+202F act as group separators, and the trailing line end is dropped without
        // a beep.
        QTest::newRow("no-break separators and a line end") << "0" << false << QStringLiteral("1\u00A0234\u202F567\r\n") << "1 234 567" << 0;
        QTest::newRow("sign and fraction") << "0" << false << "-12 345,5 Ft" << "-12 345,5" << 0;
        // U+2212 is read as a minus sign.
        QTest::newRow("typographic minus") << "0" << false << QStringLiteral("\u22127 000") << "-7 000" << 0;
        QTest::newRow("letters dropped with a beep") << "0" << false << "12a3" << "123" << 1;
        QTest::newRow("appended at the caret") << "25" << false << "000" << "25 000" << 0;
        QTest::newRow("replaces the selection") << "999" << true << "1 000" << "1 000" << 0;
        // "1,5" plus the pasted "2,5" keeps the digits but drops the second comma, which is one
        // beep: "1,525".
        QTest::newRow("a second separator dropped") << "1,5" << false << "2,5" << "1,525" << 1;
        // clang-format on
    }
    void numEditPaste()
    {
        QFETCH(QString, start);
        QFETCH(bool, selectAll);
        QFETCH(QString, pasted);
        QFETCH(QString, expected);
        QFETCH(int, beeps);
        uitest::ErrorRecorder errors;
        uitest::BeepCounter beeper;
        auto *edit = make<NumEdit>("PBNumEdit12"); // 918 adds to 919
        showHost();
        edit->setFocus();
        // Backspace first removes the start-up lone 0, so "25" is typed as "#25"; for a start of
        // "0" nothing is typed.
        typeKeys(edit, start == QLatin1String("0") ? QString() : QStringLiteral("#") + start);
        // Ctrl+A makes the paste replace the whole text; End makes it append, e.g. "25" plus "000"
        // gives "25 000".
        if (selectAll)
            QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        else
            QTest::keyClick(edit, Qt::Key_End);
        // The edit has to be focused in a shown window for Ctrl+V to reach it.
        QGuiApplication::clipboard()->setText(pasted);
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(spaced(edit->text()), expected);
        QCOMPARE(spaced(m_model->field(u"PBNumEdit12").text()), expected);
        // The derived rows follow what the field shows.
        QCOMPARE(spaced(m_model->field(u"PBNumEdit9").text()), expected);
        QCOMPARE(beeper.count, beeps);
        QCOMPARE(errors.messages, QStringList());
    }

    // Checks Shift+Insert, the context menu's Paste and a drop of dragged text; each has to strip
    // " Ft." just as Ctrl+V does.
    void numEditEveryPasteRouteTakesTheRule()
    {
        uitest::BeepCounter beeper;
        auto *edit = make<NumEdit>("PBNumEdit12");
        Field &field = m_model->field(u"PBNumEdit12");
        showHost();
        edit->setFocus();
        // Writes "0" through the field and selects all, so each route replaces the text rather
        // than appending to the previous route's result.
        const auto reset = [&] {
            field.setText(QStringLiteral("0"));
            edit->selectAll();
        };
        QGuiApplication::clipboard()->setText(QStringLiteral("1 000 000 Ft."));

        reset();
        QTest::keyClick(edit, Qt::Key_Insert, Qt::ShiftModifier);
        QCOMPARE(spaced(field.text()), QStringLiteral("1 000 000"));

        // The context menu's "Paste".
        reset();
        // Queued before the menu event is sent, so it runs from the event loop while the menu is
        // up. It finds the menu as the active popup and triggers the item whose text contains
        // "Paste".
        QTimer::singleShot(0, [] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            QVERIFY(menu);
            const QList<QAction *> actions = menu->actions();
            const auto paste = std::find_if(actions.begin(), actions.end(),
                                            [](QAction *a) { return a->text().contains(QLatin1String("Paste")); });
            QVERIFY(paste != actions.end());
            (*paste)->trigger();
            menu->close();
        });
        QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, QPoint(4, 4), edit->mapToGlobal(QPoint(4, 4)));
        QApplication::sendEvent(edit, &menuEvent);
        // QTRY_COMPARE waits, because the paste happens from the event loop rather than inside
        // sendEvent.
        QTRY_COMPARE(spaced(field.text()), QStringLiteral("1 000 000"));

        // Text dropped in.
        reset();
        QMimeData data;
        data.setText(QStringLiteral("2 500 Ft."));
        // The drop point is inside the edit, four pixels from its right edge.
        const QPointF at(edit->width() - 4, edit->height() / 2.0);
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(edit, &enter);
        // The edit has to accept the drag-enter before the drop is sent to it.
        QVERIFY(enter.isAccepted());
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(edit, &drop);
        QCOMPARE(spaced(field.text()), QStringLiteral("2 500"));
        // None of the three routes beeps, since " Ft." is stripped rather than refused.
        QCOMPARE(beeper.count, 0);
    }

    void numEditLeave_data()
    {
        QTest::addColumn<int>("reason");
        QTest::addColumn<QString>("expected");
        // clang-format off
        QTest::newRow("tab to another field") << int(Qt::TabFocusReason) << "1 000";
        // Leaving by Tab or by a click regroups the text; losing focus to another window or to a
        // menu leaves it as written.
        QTest::newRow("click on another field") << int(Qt::MouseFocusReason) << "1 000";
        QTest::newRow("another window takes over") << int(Qt::ActiveWindowFocusReason) << "1000";
        QTest::newRow("menu opens") << int(Qt::PopupFocusReason) << "1000";
        // clang-format on
    }
    void numEditLeave()
    {
        QFETCH(int, reason);
        QFETCH(QString, expected);
        auto *edit = make<NumEdit>("PBNumEdit7");
        // Written without separators, as loading writes it; the edit shows it as it stands until
        // focus leaves.
        m_model->field(u"PBNumEdit7").setText(QStringLiteral("1000")); // as loading writes it
        QCOMPARE(edit->text(), QStringLiteral("1000"));
        // The focus-out event is sent straight to the edit, so no second widget is needed to take
        // the focus.
        QFocusEvent out(QEvent::FocusOut, Qt::FocusReason(reason));
        QApplication::sendEvent(edit, &out);
        QCOMPARE(spaced(m_model->field(u"PBNumEdit7").text()), expected);
        QCOMPARE(spaced(edit->text()), expected);
    }

    void numEditLeaveWithBadTextShowsError()
    {
        uitest::ErrorRecorder errors;
        auto *edit = make<NumEdit>("PBNumEdit28");
        m_model->field(u"PBNumEdit28").setText(QStringLiteral("12E"));
        // Clears anything the write itself reported, so only the message from leaving the field is
        // compared.
        errors.messages.clear();
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(edit, &out);
        QCOMPARE(errors.messages, QStringList{QStringLiteral("'12E' is not a valid floating point value.")});
        // The edit keeps the unreadable text instead of resetting it.
        QCOMPARE(edit->text(), QStringLiteral("12E")); // kept until corrected
    }

    void numEditDisabledRefusesInputAndShowsGrey()
    {
        auto *derived = make<NumEdit>("PBNumEdit1"); // row 911, derived
        QVERIFY(!derived->isEnabled());
        // Keys sent to the disabled derived control leave its field at "0".
        typeKeys(derived, QStringLiteral("55"));
        QCOMPARE(m_model->field(u"PBNumEdit1").text(), QStringLiteral("0"));
        QCOMPARE(derived->palette().color(QPalette::Disabled, QPalette::Base), buttonFace());
        QVERIFY(derived->alignment() & Qt::AlignRight);
        // A rule enabling the field enables the control.
        m_model->field(u"PBNumEdit1").setEnabled(true);
        QVERIFY(derived->isEnabled());
    }

    void numEditFollowsTheField()
    {
        auto *edit = make<NumEdit>("PBNumEdit6");
        m_model->field(u"PBNumEdit6").setValue(1234.5L);
        // The value 1234.5 shows with the Hungarian comma as the decimal separator and a group
        // separator: "1 234,5".
        QCOMPARE(spaced(edit->text()), QStringLiteral("1 234,5"));
        auto *hidden = make<NumEdit>("PBNumEdit29");
        // PBNumEdit29's control is already hidden right after it is built, before any write.
        QVERIFY(hidden->isHidden());
    }

    void textEdit()
    {
        auto *name = make<TextEdit>("Edit1");
        QTest::keyClicks(name, QStringLiteral("Kovacs Kft."));
        QCOMPARE(m_model->field(u"Edit1").text(), QStringLiteral("Kovacs Kft."));
        m_model->field(u"Edit1").setText(QStringLiteral("Más"));
        QCOMPARE(name->text(), QStringLiteral("Más"));
        // The accessible name comes from the caption, not from the object name.
        QCOMPARE(name->accessibleName(), QStringLiteral("Adózó neve (cégneve):"));
    }

    void textEditKeepsOutWhatTheFileCannotHold_data()
    {
        QTest::addColumn<QString>("typed");  // typed key by key
        QTest::addColumn<QString>("pasted"); // then pasted at the end
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("beeps");
        // clang-format off
        QTest::newRow("Cyrillic letter typed") << QStringLiteral("KovЖács") << "" << "Kovács" << 1;
        // Accented Central European letters and typographic dashes and quotes pass with no beep.
        QTest::newRow("Central European text typed") << QStringLiteral("Őrző–Védő „Kft.”") << "" << QStringLiteral("Őrző–Védő „Kft.”") << 0;
        // A paste is refused as a whole-paste event: the four Cyrillic letters cost one beep
        // together, and " Kft." is kept.
        QTest::newRow("paste: the rest kept") << "" << QStringLiteral("Иван Kft.") << " Kft." << 1;
        QTest::newRow("paste: emoji") << "Kft." << QStringLiteral(" 😀") << "Kft. " << 1;
        QTest::newRow("paste: nothing left") << "Kft." << QStringLiteral("公司") << "Kft." << 1;
        QTest::newRow("paste: Windows-1250 only") << "" << QStringLiteral("Szűcs és Társa") << "Szűcs és Társa" << 0;
        // A one-line field: each line break of a paste one blank, as it showed.
        QTest::newRow("paste: CR LF, CR and LF") << "" << QStringLiteral("1234 Kerekvárda,\r\nFő utca 12.\rII. emelet\n") << QStringLiteral("1234 Kerekvárda, Fő utca 12. II. emelet ") << 0;
        // clang-format on
    }
    void textEditKeepsOutWhatTheFileCannotHold()
    {
        QFETCH(QString, typed);
        QFETCH(QString, pasted);
        QFETCH(QString, expected);
        QFETCH(int, beeps);
        uitest::BeepCounter beeper;
        auto *name = make<TextEdit>("Edit1");
        showHost();
        name->setFocus();
        // typeText delivers non-ASCII characters as text-carrying events, so "Ж" arrives the way a
        // keyboard layout sends it.
        uitest::typeText(name, typed);
        if (!pasted.isEmpty()) {
            QGuiApplication::clipboard()->setText(pasted);
            QTest::keyClick(name, Qt::Key_V, Qt::ControlModifier);
        }
        QCOMPARE(name->text(), expected);
        QCOMPARE(m_model->field(u"Edit1").text(), expected);
        // After either typing or pasting, the caret ends after the last kept character.
        QCOMPARE(name->cursorPosition(), int(expected.size()));
        QCOMPARE(beeper.count, beeps);
    }

    void focusHolderTakesNoTypedText()
    {
        auto *holder = make<TextEdit>("Edit11");
        QTest::keyClicks(holder, QStringLiteral("abc"));
        // The keys leave the field's text unchanged.
        QCOMPARE(m_model->field(u"Edit11").text(), QStringLiteral("Edit11"));
        // Its field's text is not shown: a screen reader says its name only.
        QCOMPARE(holder->text(), QString());
        m_model->field(u"Edit11").setText(QStringLiteral("betöltve"));
        QCOMPARE(holder->text(), QString());
        // It still takes Tab focus, so it stays reachable while showing nothing.
        QVERIFY(holder->focusPolicy() & Qt::TabFocus);
    }

    void radioGroupRunsItsRuleOnlyForTheUser()
    {
        int runs = 0;
        // The counter is registered under the rule's name; it only counts runs and does not do the
        // rule's work.
        m_model->registerHandler(QStringLiteral("applyApportionment"), [&](Field &) { ++runs; });
        auto *group = make<RadioGroup>("LMDRadioGroup4");
        Field &field = m_model->field(u"LMDRadioGroup4");
        showHost();
        QVERIFY(group->button(4)->isChecked());

        // Clicking the item that is already chosen is no change, so the rule does not run.
        QTest::mouseClick(group->button(4), Qt::LeftButton); // already chosen
        QCOMPARE(runs, 0);
        QTest::mouseClick(group->button(1), Qt::LeftButton);
        QCOMPARE(runs, 1);
        QCOMPARE(field.itemIndex(), 1);

        field.setItemIndex(0); // by program: the mark moves, no rule
        QVERIFY(group->button(0)->isChecked());
        QCOMPARE(runs, 1);

        // The keyboard moves the mark: a change by the user.
        group->button(0)->setFocus();
        // Down moves the mark from item 0 to item 1, and that change comes from the user.
        QTest::keyClick(group->button(0), Qt::Key_Down);
        QCOMPARE(field.itemIndex(), 1);
        QCOMPARE(runs, 2);

        // -1 means no item is chosen, and every button has to show unchecked.
        field.setItemIndex(-1);
        for (int i = 0; i < group->buttonCount(); ++i)
            QVERIFY(!group->button(i)->isChecked());
    }

    void radioGroupItemTextClickChooses()
    {
        auto *group = make<RadioGroup>("LMDRadioGroup3");
        showHost();
        // The item's text label carries the name "<group>_item<index>"; clicking it chooses that
        // item, here 2.
        auto *text = group->findChild<ClickLabel *>(QStringLiteral("LMDRadioGroup3_item2"));
        QVERIFY(text);
        QTest::mouseClick(text, Qt::LeftButton);
        QCOMPARE(m_model->field(u"LMDRadioGroup3").itemIndex(), 2);
        QCOMPARE(group->button(2)->accessibleName(), QStringLiteral("Bevételi és költségnyilvántartás"));
    }

    void disabledRadioGroupIgnoresTheUser()
    {
        auto *group = make<RadioGroup>("LMDRadioGroup2"); // closing reason: disabled at start
        showHost();
        QVERIFY(!group->isEnabled());
        QTest::mouseClick(group->button(3), Qt::LeftButton);
        // The click on the disabled group leaves the field at -1, meaning no item chosen.
        QCOMPARE(m_model->field(u"LMDRadioGroup2").itemIndex(), -1);
    }

    void checkGroupTicksRunTheRule()
    {
        auto *types = make<CheckGroup>("LMDCheckGroup1");
        auto *reasons = make<RadioGroup>("LMDRadioGroup2");
        showHost();
        QVERIFY(types->button(0)->isChecked());
        QTest::mouseClick(types->button(1), Qt::LeftButton); // "Záró bevallás"
        QVERIFY(m_model->field(u"LMDCheckGroup1").isChecked(1));
        // Items 0 and 1 ticked give the value 1 + 2 = 3.
        QCOMPARE(m_model->field(u"LMDCheckGroup1").checkValue(), 3);
        // The rule enabled the closing reasons and chose none.
        QVERIFY(reasons->isEnabled());
        // The loop checks that none of the group's 11 reasons is chosen.
        for (int i = 0; i < 11; ++i)
            QVERIFY(!reasons->button(i)->isChecked());
        // "Végelszámolás" chosen, then "Évközben kezdő" ticked: the reason stays.
        QTest::mouseClick(reasons->button(1), Qt::LeftButton);
        QTest::mouseClick(types->button(4), Qt::LeftButton);
        QVERIFY(m_model->field(u"LMDCheckGroup1").isChecked(4));
        QCOMPARE(m_model->field(u"LMDRadioGroup2").itemIndex(), 1);
        QVERIFY(reasons->button(1)->isChecked());
        // Unticking item 1 again disables the reasons and clears the one that was chosen.
        QTest::mouseClick(types->button(1), Qt::LeftButton);
        QVERIFY(!reasons->isEnabled());
        QVERIFY(!reasons->button(1)->isChecked());
    }

    void tickBox()
    {
        auto *box = make<TickBox>("LMDCheckBox1");
        showHost();
        // The click lands six pixels from the left edge at mid height, not on the caption text.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
        QVERIFY(m_model->field(u"LMDCheckBox1").isChecked());
        m_model->field(u"LMDCheckBox1").setChecked(false);
        QVERIFY(!box->isChecked());
        QVERIFY(box->text().contains(QStringLiteral("kötelezett 2009-ben")));
    }

    void datePicker()
    {
        auto *from = make<DatePicker>("DateTimePicker2");
        Field &field = m_model->field(u"DateTimePicker2");
        QCOMPARE(from->text(), QStringLiteral("2009.01.01."));
        QCOMPARE(from->minimumDate(), QDate(2009, 1, 1));
        QCOMPARE(from->maximumDate(), QDate(2009, 12, 31));
        QVERIFY(from->calendarPopup());

        showHost();
        from->setFocus();
        // The year section is selected first, so Up asks for 2010, which is past the maximum; the
        // date stays at 2009-01-01.
        QTest::keyClick(from, Qt::Key_Up); // the year section: 2010 is past the limit
        QCOMPARE(field.date(), QDate(2009, 1, 1));
        from->setSelectedSection(QDateTimeEdit::MonthSection);
        QTest::keyClick(from, Qt::Key_Up);
        QCOMPARE(field.date(), QDate(2009, 2, 1));
        QCOMPARE(from->text(), QStringLiteral("2009.02.01."));

        // Limits removed by the rule: the picker offers any date.
        field.setMinDate({});
        field.setMaxDate({});
        QVERIFY(from->maximumDate() > QDate(2100, 1, 1));
        field.setDate(QDate(2011, 6, 30));
        QCOMPARE(from->date(), QDate(2011, 6, 30));
    }

    void grid()
    {
        auto *grid = make<StringGrid>("AdvStringGrid1");
        Field &field = m_model->field(u"AdvStringGrid1");
        showHost();
        QAbstractItemModel *cells = grid->model();
        // 5 rows and 4 columns; the vertical header numbers the rows from 1, so row index 4 reads
        // "5".
        QCOMPARE(cells->rowCount(), 5);
        QCOMPARE(cells->columnCount(), 4);
        QCOMPARE(cells->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Összege"));
        QCOMPARE(cells->headerData(4, Qt::Vertical).toString(), QStringLiteral("5"));
        QCOMPARE(cells->index(0, 2).data().toString(), QStringLiteral("0"));
        QCOMPARE(grid->verticalHeader()->width(), 20);

        // Edited in place.
        grid->setFocus();
        grid->setCurrentIndex(cells->index(1, 0));
        QTest::keyClick(grid, Qt::Key_F2);
        QWidget *editor = QApplication::focusWidget();
        QVERIFY(editor && editor != grid);
        QTest::keyClicks(editor, QStringLiteral("APEH"));
        QTest::keyClick(editor, Qt::Key_Return);
        // Field cells are (column, row) counted from 1, so the model index at row 1, column 0 is
        // field cell (1, 2).
        QTRY_COMPARE(field.cell(1, 2), QStringLiteral("APEH")); // committed from the event loop

        // The field's changes show.
        field.setCell(4, 5, QStringLiteral("11773016-12345678"));
        // By the same mapping, field cell (4, 5) shows at model row 4, column 3.
        QCOMPARE(cells->index(4, 3).data().toString(), QStringLiteral("11773016-12345678"));
    }

    void gridCellKeepsOutWhatTheFileCannotHold()
    {
        uitest::BeepCounter beeper;
        auto *grid = make<StringGrid>("AdvStringGrid1");
        Field &field = m_model->field(u"AdvStringGrid1");
        showHost();
        grid->setFocus();
        grid->setCurrentIndex(grid->model()->index(1, 0));
        QTest::keyClick(grid, Qt::Key_F2);
        auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        QVERIFY(editor);
        uitest::typeText(editor, QStringLiteral("AБPEH"));
        // The Б is refused with one beep and "APEH" is kept.
        QCOMPARE(beeper.count, 1);
        QGuiApplication::clipboard()->setText(QStringLiteral(" Ж Kft."));
        QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(beeper.count, 2);
        QTest::keyClick(editor, Qt::Key_Return);
        // The paste drops the Ж with a second beep and keeps both blanks around it: "APEH" + " " +
        // " Kft.".
        QTRY_COMPARE(field.cell(1, 2), QStringLiteral("APEH  Kft."));
    }

    void gridWheelMovesTheRowOnlyWithFocus()
    {
        auto *grid = make<StringGrid>("AdvStringGrid2");
        showHost();
        grid->setFocus();
        grid->setCurrentIndex(grid->model()->index(2, 1));
        // An angle delta of -120 is one notch down; with focus, it moves the current row from 2 to
        // 3 and the grid accepts the event.
        QWheelEvent down(QPointF(30, 30), grid->mapToGlobal(QPointF(30, 30)), QPoint(), QPoint(0, -120), Qt::NoButton,
                         Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(grid->viewport(), &down);
        QCOMPARE(grid->currentIndex().row(), 3);
        QVERIFY(down.isAccepted());

        m_host->setFocus();
        QWheelEvent again(QPointF(30, 30), grid->mapToGlobal(QPointF(30, 30)), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        // Focus is taken from the grid before the second notch, which then leaves the current row
        // at 3.
        grid->clearFocus();
        QApplication::sendEvent(grid->viewport(), &again);
        QCOMPARE(grid->currentIndex().row(), 3);
    }
};

QTEST_MAIN(TestControls)
#include "tst_controls.moc"
