/*
 * Keeps a widget in step with its Field: followField subscribes to the model's change signal, and
 * refresh copies value, enabled and visible state and the lock note onto the widget, held back
 * while a user write runs.
 */
#include "ui/fieldcontrol.h"

#include "model/returnmodel.h"
#include "rules/lockreasons.h"

#include <QScopedValueRollback>
#include <QWidget>

namespace vkt::ui {

void FieldControl::fieldChangedNotice()
{
    if (!m_writing)
        refresh();
}

void FieldControl::refresh()
{
    // The rollback restores the previous flag, so a nested refresh leaves it set.
    const QScopedValueRollback syncing(m_syncing, true);
    showValue();
    if (m_self.isEnabled() != m_field.isEnabled())
        m_self.setEnabled(m_field.isEnabled());
    if (m_self.isHidden() == m_field.isVisible())
        m_self.setHidden(!m_field.isVisible());
    updateLockNote();
}

QString FieldControl::lockNote() const { return rules::lockReason(m_field.name()); }

void FieldControl::showLockNote(const QString &note)
{
    m_self.setToolTip(note);
    m_self.setAccessibleDescription(note.isEmpty() ? m_openDescription : note);
}

void FieldControl::updateLockNote()
{
    // Greyed by its own state or by its group box (the window's widget
    // state says both).
    const QString note = m_self.isEnabled() || m_field.isFocusHolder() ? QString() : lockNote();
    if (note.isEmpty() && m_lockShown.isEmpty())
        return;
    // The open description is taken when a lock first shows, or when something set a new
    // description while greyed.
    if (m_lockShown.isEmpty() || m_self.accessibleDescription() != m_lockShown)
        m_openDescription = m_self.accessibleDescription(); // set anew while greyed (a date's range)
    if (note != m_lockShown || m_self.accessibleDescription() != note)
        showLockNote(note);
    m_lockShown = note;
}

void FieldControl::followField()
{
    QObject::connect(&m_field.model(), &ReturnModel::fieldChanged, &m_self, [this](Field *changed) {
        if (changed == &m_field)
            fieldChangedNotice();
    });
}

// A cross-cast through the multiple inheritance; nullptr for a widget that is no FieldControl.
FieldControl *controlOf(QWidget *widget) { return dynamic_cast<FieldControl *>(widget); }

} // namespace vkt::ui
