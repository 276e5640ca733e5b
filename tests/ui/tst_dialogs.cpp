// The password prompt and the information notice, driven by real key and
// mouse events while they run modally.

#include "ui/dialogs.h"

#include "uitest.h"
#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <QGuiApplication>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <functional>

using namespace vkt::ui;
using uitest::typeText;
using uitest::whenModal;

namespace {

// The text as wide as the label must be to show it whole.
bool showsWhole(const QLabel *label)
{
    // The text is measured in the label's own font inside a box as wide as the label but 100000
    // pixels tall. Wrapped text can then grow downward freely, and a label that is too short shows
    // up as the measured height exceeding height(). Without word wrap the text is measured as one
    // line, so its width is what fails.
    const QFontMetrics fm(label->font());
    const QRect needed =
        fm.boundingRect(QRect(0, 0, label->width(), 100000), label->wordWrap() ? Qt::TextWordWrap : 0, label->text());
    // Fitting its own text is not enough: the label must also lie wholly inside its parent, or the
    // dialog would still cut it off.
    return needed.width() <= label->width() && needed.height() <= label->height()
        && label->parentWidget()->rect().contains(label->geometry());
}

// These are the ways a modal dialog gets ended in the data-driven tests. The prompt rows use all
// six; the notice rows use only Enter, Escape, ClickOk and CloseBox.
enum class End { Enter, Escape, CloseBox, ClickOk, ClickCancel, EnterOnCancel };

} // namespace

// This registers End with the meta-type system, which QTest::addColumn<End> and QFETCH need to
// carry it in a data table.
Q_DECLARE_METATYPE(End)

class TstDialogs : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs each private slot as a test, and a slot named X_data supplies the rows for the
    // slot X.
    void promptLooks();
    void promptEnds_data();
    void promptEnds();
    void promptRefusesCharacter256();
    void promptKeepsOutWhatThePasswordCannotBe();
    void noticeLooks_data();
    void noticeLooks();
    void noticeCloses_data();
    void noticeCloses();
    void widgetDialogsAnswerTheCommands();
    void questionAnswers_data();
    void questionAnswers();
};

void TstDialogs::promptLooks()
{
    PromptDialog d(QStringLiteral("Kérek egy jelszót!"),
                   QStringLiteral("A jelszó a későbbi visszatöltésnél kell majd:"), QStringLiteral("régi"));
    // The prompt is built and shown directly, not through ask(), so its widgets can be inspected
    // without a modal loop.
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    QCOMPARE(d.windowTitle(), QStringLiteral("Kérek egy jelszót!"));
    QCOMPARE(d.entry()->text(), QStringLiteral("régi"));
    // The start text comes up fully selected, so the first keystroke replaces it; promptEnds
    // relies on this.
    QCOMPARE(d.entry()->selectedText(), QStringLiteral("régi"));
    // Normal echo means the password is shown in clear text, not masked.
    QCOMPARE(d.entry()->echoMode(), QLineEdit::Normal);
    QCOMPARE(d.okButton()->text(), QStringLiteral("OK"));
    QCOMPARE(d.cancelButton()->text(), QStringLiteral("Mégsem"));
    QVERIFY(d.okButton()->isDefault());
    QVERIFY(!d.cancelButton()->isDefault());
    QCOMPARE(QApplication::focusWidget(), d.entry());
    QVERIFY(!(d.windowFlags() & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(d.windowFlags() & Qt::WindowMaximizeButtonHint));

    // 180 x 63 dialog units at least; nothing cut off or overlapping.
    const DialogUnits u = DialogUnits::of(d.font());
    // Dialog units scale with the font, so u.x(180) and u.y(63) depend on d.font() and grow with
    // it.
    QVERIFY(d.width() >= u.x(180) && d.height() >= u.y(63));
    QVERIFY(showsWhole(d.promptLabel()));
    for (QWidget *w : {static_cast<QWidget *>(d.entry()), static_cast<QWidget *>(d.okButton()),
                       static_cast<QWidget *>(d.cancelButton())})
        QVERIFY(d.rect().contains(w->geometry()));
    // The strict comparisons require a gap: label above entry, entry above the buttons, OK left of
    // the cancel button, with no touching or overlap.
    QVERIFY(d.promptLabel()->geometry().bottom() < d.entry()->geometry().top());
    QVERIFY(d.entry()->geometry().bottom() < d.okButton()->geometry().top());
    QVERIFY(d.okButton()->geometry().right() < d.cancelButton()->geometry().left());
    // The OK button must be exactly 50 × 14 dialog units, not just at least that.
    QCOMPARE(d.okButton()->width(), u.x(50));
    QCOMPARE(d.okButton()->height(), u.y(14));
}

void TstDialogs::promptEnds_data()
{
    // The columns are how the dialog is ended, the expected result of ask(), and the string left
    // in value. Rows that do not accept expect "régi", showing that value stays untouched unless
    // the dialog is accepted.
    QTest::addColumn<End>("end");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("text");
    // The entry starts with "régi" selected: typing replaces it.
    // clang-format off
    QTest::newRow("Enter") << End::Enter << true << "tűz és titok 123";
    QTest::newRow("OK clicked") << End::ClickOk << true << "tűz és titok 123";
    QTest::newRow("Esc") << End::Escape << false << "régi";
    QTest::newRow("Mégsem clicked") << End::ClickCancel << false << "régi";
    QTest::newRow("close box") << End::CloseBox << false << "régi";
    // Return while the cancel button has focus must press that button, not the default OK.
    QTest::newRow("Enter on Mégsem") << End::EnterOnCancel << false << "régi";
    // clang-format on
}

void TstDialogs::promptEnds()
{
    QFETCH(End, end);
    QFETCH(bool, accepted);
    QFETCH(QString, text);
    QString seenWhileTyping;
    // ask() runs the dialog modally, so the code that drives it is registered before the call. The
    // lambda receives the dialog and ends it in the way the row asks for.
    whenModal([&](QDialog *dialog) {
        auto *prompt = qobject_cast<PromptDialog *>(dialog);
        QVERIFY(prompt);
        typeText(prompt->entry(), QStringLiteral("tűz és titok 123"));
        // This is read inside the lambda, while the dialog still exists, and checked after ask()
        // returns.
        seenWhileTyping = prompt->entry()->displayText();
        switch (end) {
        case End::Enter:
            QTest::keyClick(prompt->entry(), Qt::Key_Return);
            break;
        case End::Escape:
            QTest::keyClick(prompt->entry(), Qt::Key_Escape);
            break;
        case End::CloseBox:
            prompt->close();
            break;
        case End::ClickOk:
            QTest::mouseClick(prompt->okButton(), Qt::LeftButton);
            break;
        case End::ClickCancel:
            QTest::mouseClick(prompt->cancelButton(), Qt::LeftButton);
            break;
        case End::EnterOnCancel:
            // The tab order runs entry, OK, then cancel. Each QCOMPARE confirms focus has moved
            // before the next key is sent.
            QTest::keyClick(prompt->entry(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), prompt->okButton());
            QTest::keyClick(prompt->okButton(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), prompt->cancelButton());
            QTest::keyClick(prompt->cancelButton(), Qt::Key_Return);
            break;
        }
    });
    QString value = QStringLiteral("régi");
    const bool result = PromptDialog::ask(QStringLiteral("Jelszóellenőrzés"), QStringLiteral("Kérem a jelszót"), value);
    QCOMPARE(result, accepted);
    QCOMPARE(value, text);
    QCOMPARE(seenWhileTyping, QStringLiteral("tűz és titok 123")); // the password is shown as typed
    // No modal widget may remain, so the dialog was really closed, whichever way it ended.
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
}

void TstDialogs::promptRefusesCharacter256()
{
    const QString full(255, QLatin1Char('x'));
    PromptDialog d(QStringLiteral("C"), QStringLiteral("P"), QString());
    d.show();
    // Exactly 255 characters fill the entry to its limit.
    QTest::keyClicks(d.entry(), full);
    QCOMPARE(d.entry()->text(), full);
    // The 256th character is ignored and the text stays at 255.
    QTest::keyClick(d.entry(), Qt::Key_Y);
    QCOMPARE(d.entry()->text(), full);
    QTest::keyClick(d.entry(), Qt::Key_Backspace);
    QTest::keyClick(d.entry(), Qt::Key_Y);
    // Backspace drops the text to 254 'x', so the next Y fits again, giving 254 'x' plus 'y', 255
    // in all.
    QCOMPARE(d.entry()->text(), QString(254, QLatin1Char('x')) + QLatin1Char('y'));

    // A longer start text is cut to 255 characters too.
    PromptDialog longer(QStringLiteral("C"), QStringLiteral("P"), QString(300, QLatin1Char('z')));
    // Even start text passed to the constructor is cut, here from 300 to 255 characters.
    QCOMPARE(longer.entry()->text().size(), 255);

    // A paste that would go beyond is refused whole, with a beep and the
    // limit said, not cut.
    uitest::BeepCounter beeper;
    PromptDialog pasted(QStringLiteral("C"), QStringLiteral("P"), QString());
    pasted.show();
    QTest::keyClicks(pasted.entry(), QStringLiteral("ab"));
    // "ab" plus 254 pasted characters would make 256, one over the limit. The whole paste is
    // therefore refused and the text stays "ab".
    QGuiApplication::clipboard()->setText(QString(254, QLatin1Char('p')));
    QTest::keyClick(pasted.entry(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(pasted.entry()->text(), QStringLiteral("ab"));
    // Exactly one beep is expected for the refused paste.
    QCOMPARE(beeper.count, 1);
    QCOMPARE(QToolTip::text(), QStringLiteral("A jelszó legfeljebb 255 karakter lehet."));
}

void TstDialogs::promptKeepsOutWhatThePasswordCannotBe()
{
    // The password is taken as Windows-1250 bytes: a character outside it
    // would be the same password as any other such character.
    uitest::BeepCounter beeper;
    PromptDialog d(QStringLiteral("Kérek egy jelszót!"), QStringLiteral("P"), QString());
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    // The Cyrillic letter is dropped on typing with one beep, while the characters before it stay.
    typeText(d.entry(), QStringLiteral("tűzЖ"));
    QCOMPARE(d.entry()->text(), QStringLiteral("tűz"));
    QCOMPARE(beeper.count, 1);
    // This paste holds two characters that cannot be taken. Unlike an overlong paste it is not
    // refused whole: only "titok" goes in, and the count rises by a single beep for the paste, not
    // one per dropped character.
    QGuiApplication::clipboard()->setText(QStringLiteral("Жtitok😀"));
    QTest::keyClick(d.entry(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(d.entry()->text(), QStringLiteral("tűztitok"));
    QCOMPARE(beeper.count, 2);
    // "ő" is accepted, so the text grows and the beep count stays at 2.
    typeText(d.entry(), QStringLiteral("ő"));
    QCOMPARE(d.entry()->text(), QStringLiteral("tűztitokő"));
    QCOMPARE(beeper.count, 2);
}

void TstDialogs::noticeLooks_data()
{
    // The short messages end in blanks and a full stop that must survive as given. The long one
    // forces the label to wrap.
    QTest::addColumn<QString>("message");
    // clang-format off
    QTest::newRow("no save") << QStringLiteral("Nincs mentés!           .");
    QTest::newRow("wrong password") << QStringLiteral("Hibás jelszó!           .");
    // Twelve copies of the sentence are far wider than half a screen, so the wrap limit checked at
    // the end of noticeLooks applies.
    QTest::newRow("long") << QString(QStringLiteral("Nagyon hosszú üzenet, amely több sorba tördelődik. ")).repeated(12);
    // clang-format on
}

void TstDialogs::noticeLooks()
{
    QFETCH(QString, message);
    NoticeDialog d(message);
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    QCOMPARE(d.windowTitle(), QStringLiteral("Információ"));
    QCOMPARE(d.messageLabel()->text(), message); // trailing blanks and full stop kept
    QVERIFY(d.messageLabel()->font().bold());
    QCOMPARE(d.okButton()->text(), QStringLiteral("OK"));
    QVERIFY(d.okButton()->isDefault());
    // The notice has a single push button, the OK.
    QCOMPARE(d.findChildren<QPushButton *>().size(), 1);
    // A non-null pixmap means an icon is actually shown beside the message.
    QVERIFY(!d.iconLabel()->pixmap().isNull());
    QVERIFY(showsWhole(d.messageLabel()));
    QVERIFY(d.rect().contains(d.okButton()->geometry()));
    QVERIFY(d.iconLabel()->geometry().right() < d.messageLabel()->geometry().left());
    QVERIFY(d.messageLabel()->geometry().bottom() < d.okButton()->geometry().top());
    // Centred button; wrapped at half the screen width.
    QVERIFY(qAbs(d.okButton()->geometry().center().x() - d.rect().center().x()) <= 1);
    QVERIFY(d.messageLabel()->width() <= d.screen()->geometry().width() / 2 + 2);
}

void TstDialogs::noticeCloses_data()
{
    // The notice has only OK, so none of the cancel rows apply.
    QTest::addColumn<End>("end");
    // clang-format off
    QTest::newRow("Enter") << End::Enter;
    QTest::newRow("Esc") << End::Escape;
    QTest::newRow("OK clicked") << End::ClickOk;
    QTest::newRow("close box") << End::CloseBox;
    // clang-format on
}

void TstDialogs::noticeCloses()
{
    QFETCH(End, end);
    bool seen = false;
    whenModal([&](QDialog *dialog) {
        auto *notice = qobject_cast<NoticeDialog *>(dialog);
        QVERIFY(notice);
        seen = true;
        switch (end) {
        case End::Enter:
            // Keys go to the dialog itself, since the notice has no entry to hold focus.
            QTest::keyClick(notice, Qt::Key_Return);
            break;
        case End::Escape:
            QTest::keyClick(notice, Qt::Key_Escape);
            break;
        case End::ClickOk:
            QTest::mouseClick(notice->okButton(), Qt::LeftButton);
            break;
        // The close-box row is the only one left that reaches here.
        default:
            notice->close();
            break;
        }
    });
    NoticeDialog::inform(QStringLiteral("Hibás jelszó!           ."));
    // seen proves the lambda ran; without it, inform() returning alone would let the test pass
    // with no dialog ever seen.
    QVERIFY(seen);
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
}

void TstDialogs::widgetDialogsAnswerTheCommands()
{
    QWidget owner;
    WidgetDialogs dialogs(&owner);
    // Calls go through the vkt::Interaction reference, so WidgetDialogs is tested through that
    // interface.
    vkt::Interaction &api = dialogs;

    QString caption, prompt;
    whenModal([&](QDialog *dialog) {
        auto *p = qobject_cast<PromptDialog *>(dialog);
        QVERIFY(p);
        caption = p->windowTitle();
        prompt = p->promptLabel()->text();
        typeText(p->entry(), QStringLiteral("jelszó"));
        // Key_Enter is used here where promptEnds uses Key_Return; the accepted result checked
        // below shows it ends the prompt the same way.
        QTest::keyClick(p->entry(), Qt::Key_Enter);
    });
    QString text;
    QVERIFY(api.prompt(QStringLiteral("Kérek egy jelszót!"),
                       QStringLiteral("A jelszó a későbbi visszatöltésnél kell majd:"), text));
    QCOMPARE(text, QStringLiteral("jelszó"));
    QCOMPARE(caption, QStringLiteral("Kérek egy jelszót!"));
    QCOMPARE(prompt, QStringLiteral("A jelszó a későbbi visszatöltésnél kell majd:"));

    QString shown;
    whenModal([&](QDialog *dialog) {
        auto *n = qobject_cast<NoticeDialog *>(dialog);
        QVERIFY(n);
        shown = n->messageLabel()->text();
        // notice() returns nothing, so only the text that was shown can be checked.
        QTest::keyClick(n, Qt::Key_Escape);
    });
    api.notice(QStringLiteral("Nincs mentés!           ."));
    QCOMPARE(shown, QStringLiteral("Nincs mentés!           ."));
}

void TstDialogs::questionAnswers_data()
{
    // A plain value names the button to click, compared without '&'. A three-character "<X>" value
    // presses the letter X. "<Enter>", "<Esc>" and "<close>" press that key or close the dialog.
    QTest::addColumn<QString>("press"); // a button's text, or a key or the close box
    QTest::addColumn<int>("answer");
    using A = vkt::Interaction::Answer;
    // clang-format off
    QTest::newRow("Igen") << "Igen" << int(A::Yes);
    QTest::newRow("Nem") << "Nem" << int(A::No);
    QTest::newRow("Mégse") << "Mégse" << int(A::Cancel);
    // Enter picks Mégse, not Igen.
    QTest::newRow("Enter presses Mégse") << "<Enter>" << int(A::Cancel);
    // The single letters I, N and M are the first letters of the buttons and are sent without any
    // modifier.
    QTest::newRow("I") << "<I>" << int(A::Yes);
    QTest::newRow("N") << "<N>" << int(A::No);
    QTest::newRow("M") << "<M>" << int(A::Cancel);
    QTest::newRow("Esc") << "<Esc>" << int(A::Cancel);
    QTest::newRow("close box") << "<close>" << int(A::Cancel);
    // clang-format on
}

void TstDialogs::questionAnswers()
{
    QFETCH(QString, press);
    QFETCH(int, answer);
    QWidget owner;
    WidgetDialogs dialogs(&owner);
    vkt::Interaction &api = dialogs;
    QString caption, message;
    QStringList buttons;
    whenModal([&](QDialog *dialog) {
        auto *q = qobject_cast<QuestionDialog *>(dialog);
        QVERIFY(q);
        caption = q->windowTitle();
        message = q->text();
        for (QAbstractButton *b : q->buttons())
            buttons << b->text();
        QCOMPARE(q->icon(), QMessageBox::Question);
        // Keys count once the question has been up for a moment.
        uitest::waitUntilQuestionTakesKeys();
        // "<N>" has size 3 and starts with '<', so at(1) gives 'N' and that key is clicked. The
        // longer "<Enter>", "<Esc>" and "<close>" fail the size test and fall through to their own
        // branches.
        if (press.size() == 3 && press.front() == u'<')
            QTest::keyClick(q, press.at(1).toLatin1());
        else if (press == QLatin1String("<Enter>"))
            QTest::keyClick(q, Qt::Key_Return);
        else if (press == QLatin1String("<Esc>"))
            QTest::keyClick(q, Qt::Key_Escape);
        else if (press == QLatin1String("<close>"))
            q->close();
        else
            for (QAbstractButton *b : q->buttons())
                if (b->text().remove(u'&') == press)
                    QTest::mouseClick(b, Qt::LeftButton);
    });
    const auto got = api.question(QStringLiteral("Kilépés"), QStringLiteral("Menti a kitöltést?"));
    QCOMPARE(int(got), answer);
    QCOMPARE(caption, QStringLiteral("Kilépés"));
    QCOMPARE(message, QStringLiteral("Menti a kitöltést?"));
    // Sorting makes the check independent of the buttons' order on screen. The expected list is in
    // sorted order, each item marked with '&' before its first letter.
    buttons.sort();
    QCOMPARE(buttons, (QStringList{QStringLiteral("&Igen"), QStringLiteral("&Mégse"), QStringLiteral("&Nem")}));
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
}

// QTEST_MAIN builds the application object and runs the slots. The included moc file is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TstDialogs)
#include "tst_dialogs.moc"
