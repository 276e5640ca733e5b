#pragma once

// The common part of the controls that show the fields of the return. Each
// control shows one Field and keeps no value of its own: it reads the field,
// writes through the field's methods (so the change handlers run), and
// refreshes itself whenever the model reports a change of its field. Every
// write from a user action runs inside guarded(): a failing rule shows the
// error box and the control shows what the field holds afterwards.

#include "model/field.h"
#include "ui/errorbox.h"

#include <utility>

class QWidget;

namespace vkt::ui {

// The field and the refresh on its changes.
class FieldControl {
public:
    // `self` is the control's own widget.
    FieldControl(Field &field, QWidget &self) : m_field(field), m_self(self) {}
    virtual ~FieldControl() = default;
    Field &field() const { return m_field; }
    // Shows what the field holds (value, enabled, visible, and while it is
    // greyed the reason as tooltip and description). The control's own
    // change signals that this causes are not writes of the user.
    void refresh();
    // The model reports a change of the field.
    void fieldChangedNotice();

protected:
    // Shows the field's value; runs inside refresh().
    virtual void showValue() = 0;
    // Runs a write of the user; a refresh that the write causes is held back
    // until the write has returned, then the control refreshes once.
    template <class F>
    void userWrite(F &&write);
    // From now on the control refreshes on every change of its field.
    void followField();
    // What the greyed control says of why it takes no input: the field's
    // lock reason (rules::lockReason; a computed amount says what it is made
    // of instead).
    virtual QString lockNote() const;
    // Shows `note` as the tooltip and the description of the control (""
    // gives back the description it had while open).
    virtual void showLockNote(const QString &note);

    Field &m_field;
    bool m_syncing = false; // the control is being set from the field

    QWidget &m_self;

private:
    void updateLockNote();

    bool m_writing = false;    // a user write is running
    QString m_lockShown;       // the lock note shown ("" while open)
    QString m_openDescription; // the description the control has while open
};

template <class F>
void FieldControl::userWrite(F &&write)
{
    const bool outer = !m_writing;
    m_writing = true;
    guarded(&m_self, std::forward<F>(write));
    if (outer) {
        m_writing = false;
        refresh();
    }
}

// The field control behind a widget; nullptr for any other widget.
FieldControl *controlOf(QWidget *widget);

} // namespace vkt::ui
