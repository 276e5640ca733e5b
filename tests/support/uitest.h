#pragma once

// Shared pieces of the window tests: a return in its start-up state with the
// Hungarian regional settings, the main window shown over it, and a recorder
// that takes the place of the modal error box and the beep.

#include "model/returnmodel.h"

#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QColor;
class QDialog;
class QWidget;

namespace vkt::ui {
class MainWindow;
}

namespace uitest {

std::unique_ptr<vkt::ReturnModel> newReturn();

// The window tests' set-up: a new return (written with `entries` as
// writeEntries does, when given) and the main window over it, resized to
// `size` when it is valid, shown. Returns whether the window became active;
// the tests' init() checks it. The caller drops the window before the model.
[[nodiscard]] bool showWindow(std::unique_ptr<vkt::ReturnModel> &model, std::unique_ptr<vkt::ui::MainWindow> &window,
                              const QStringList &entries = {}, const QSize &size = {});

// While it lives, error boxes are recorded instead of shown.
class ErrorRecorder {
public:
    ErrorRecorder();
    ~ErrorRecorder();
    QStringList messages;
};

// While it lives, refusal beeps are counted instead of sounded.
class BeepCounter {
public:
    BeepCounter();
    ~BeepCounter();
    int count = 0;
};

// The text with blanks for the non-breaking thousands separator (readable test data).
QString spaced(const QString &text);
// The text with the thousands separator for the blanks.
QString grouped(const QString &text);

// Presses each key of a blank-separated list ("F10 Right Return", "Ctrl+S",
// "Shift+Tab") on the widget that has the focus at that moment; Shift+Tab
// comes as the back-tab key, as the keyboard delivers it.
void press(const QString &keys);

// Types the text key by key; letters beyond ASCII come as key events that
// carry their text, as a keyboard layout delivers them.
void typeText(QWidget *widget, const QString &text);

// The contrast ratio of two colours (1 to 21), as the readability rules
// for text define it from their relative luminance.
double contrast(const QColor &a, const QColor &b);

// Answers a password prompt as a person does: the load's PromptDialog (the
// password typed), or the save's PasswordDialog (typed into both entries,
// over what they held). An empty password presses Esc.
void typePassword(QDialog *dialog, const QString &password);

// Answers a file dialog as a person does: the file's name typed into its
// name field, then Enter.
void typeFileName(QDialog *dialog, const QString &path);

// Waits until a question (QuestionDialog) that is up takes keys: it
// ignores those that come in its first moments, typed before it was seen.
void waitUntilQuestionTakesKeys();

// Runs `act` on the modal dialog once it is up (the caller then opens it).
void whenModal(const std::function<void(QDialog *)> &act);

} // namespace uitest
