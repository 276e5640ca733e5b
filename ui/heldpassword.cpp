/*
 * Holds one file's password and uses Linux prctl to keep the process non-dumpable while it is
 * held. clear wipes the characters and restores the saved flag; hold calls it first, and so does
 * the destructor.
 */
#include "ui/heldpassword.h"

#include <sys/prctl.h>

namespace vkt::ui {

HeldPassword::~HeldPassword() { clear(); }

void HeldPassword::hold(const QString &filePath, const QString &password)
{
    clear();
    // An empty password leaves nothing held, the old one already dropped by clear.
    if (password.isEmpty())
        return;
    // The current flag is saved before being set to 0, for clear to put back.
    m_dumpableBefore = ::prctl(PR_GET_DUMPABLE, 0, 0, 0, 0);
    ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
    m_filePath = filePath;
    m_password = QString(password.constData(), password.size()); // a copy of its own, overwritten by clear()
}

QString HeldPassword::offeredFor(const QString &filePath) const
{
    return isHeld() && filePath == m_filePath ? m_password : QString();
}

void HeldPassword::clear()
{
    if (!m_password.isEmpty()) {
        m_password.fill(QChar(u'\0')); // detaches only when a copy is still out
        m_password.clear();
    }
    m_filePath.clear();
    // Restored only when positive: a saved 0 leaves the process non-dumpable, and -1 means nothing
    // was held.
    if (m_dumpableBefore > 0)
        ::prctl(PR_SET_DUMPABLE, m_dumpableBefore, 0, 0, 0);
    m_dumpableBefore = -1;
}

// True only for 1; the dumpable value 2 counts as false.
bool HeldPassword::processDumpable() { return ::prctl(PR_GET_DUMPABLE, 0, 0, 0, 0) == 1; }

} // namespace vkt::ui
