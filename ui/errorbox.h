#pragma once

#include "model/error.h"

#include <QString>
#include <exception>
#include <functional>
#include <utility>

class QLineEdit;
class QWidget;

namespace vkt::ui {

// The error box: a modal message box with the error icon, the application
// title as caption and the message with its full stop (boxMessage).
void showErrorBox(QWidget *parent, const QString &message);

// Replaces the error box by another presenter (tests record the messages
// instead of opening a modal box). An empty function restores the box.
// The presenter receives the text as the box would show it.
// Why a process-wide hook and not the injected Interaction that answers the
// commands' prompts: the box is where every failure ends (guarded() below),
// raised by field controls, the sheet builder's handlers and the commands
// alike, most of which hold no window or Interaction; and nothing answers it.
using ErrorPresenter = std::function<void(QWidget *parent, const QString &text)>;
void setErrorPresenter(ErrorPresenter presenter);

// The refusal sound: a key, a paste or a character that a control does not
// take. Tests replace it to hear it; an empty function restores the bell.
// Process-wide for the same reason as the error box: the field controls
// sound it, and it is no dialog that anything could answer.
void beep();
using BeepPresenter = std::function<void()>;
void setBeepPresenter(BeepPresenter presenter);

// Characters the saved filling cannot hold (outside Windows-1250) do not go
// into a line: after a user's edit (a key, a paste, a drop) they are taken
// out again, with one beep, and the caret stays behind what was kept. The
// rest of a paste stays. A line break of a paste becomes one blank
// (singleLine), without a beep: the line showed it so. Returns whether
// anything was taken out.
bool dropUnencodable(QLineEdit *edit);
// Makes every user's edit of the line go through dropUnencodable.
void keepEncodable(QLineEdit *edit);

// Runs one step that a widget event starts (a write into the model, a rule, a
// command) and stops any failure there: the error box shows it and the
// program goes on. No exception ever leaves an event handler of the window.
// Returns whether the step ran to its end.
template <class F>
bool guarded(QWidget *parent, F &&step) noexcept
{
    try {
        std::forward<F>(step)();
        return true;
    } catch (const vkt::Error &e) {
        showErrorBox(parent, e.message());
    } catch (const std::exception &e) {
        showErrorBox(parent, QString::fromLocal8Bit(e.what()));
    } catch (...) {
        showErrorBox(parent, QStringLiteral("Ismeretlen hiba"));
    }
    return false;
}

} // namespace vkt::ui
