#include "ui/fieldcontrol.h"

#include "model/returnmodel.h"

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
    const QScopedValueRollback syncing(m_syncing, true);
    showValue();
    if (m_self.isEnabled() != m_field.isEnabled())
        m_self.setEnabled(m_field.isEnabled());
    if (m_self.isHidden() == m_field.isVisible())
        m_self.setHidden(!m_field.isVisible());
}

void FieldControl::followField()
{
    QObject::connect(&m_field.model(), &ReturnModel::fieldChanged, &m_self, [this](Field *changed) {
        if (changed == &m_field)
            fieldChangedNotice();
    });
}

FieldControl *controlOf(QWidget *widget) { return dynamic_cast<FieldControl *>(widget); }

} // namespace vkt::ui
