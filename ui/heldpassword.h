#pragma once

#include <QString>

namespace vkt::ui {

// The password of the filling open in the window, kept for this run so that
// the next save of that same file can offer it again (masked, never shown):
// only while that filling stays open, never written or shown anywhere.
// While one is held the process is not dumpable (no core file, no debugger
// of the same user attaching), as a copy of the password is in its memory.
class HeldPassword {
public:
    HeldPassword() = default;
    HeldPassword(const HeldPassword &) = delete;
    HeldPassword &operator=(const HeldPassword &) = delete;
    ~HeldPassword();

    // Keeps the password of the file (its whole path); the one held before
    // goes.
    void hold(const QString &filePath, const QString &password);
    // The password held for the file; "" for any other file or none.
    QString offeredFor(const QString &filePath) const;
    bool isHeld() const { return !m_password.isEmpty(); }
    // Forgets it, its characters overwritten first.
    void clear();

    // Whether the process may now be dumped (PR_GET_DUMPABLE).
    static bool processDumpable();

private:
    QString m_filePath;
    QString m_password;
    int m_dumpableBefore = -1; // the flag before the first hold, -1 while nothing is held
};

} // namespace vkt::ui
