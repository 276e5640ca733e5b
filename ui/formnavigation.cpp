#include "ui/formnavigation.h"

#include "ui/fieldwidgets.h"
#include "ui/sheetbuilder.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScopedValueRollback>
#include <QTabBar>
#include <QTabWidget>

namespace vkt::ui {

namespace {

// The choice group that a widget (one of its items) belongs to.
QWidget *groupOf(QWidget *w)
{
    for (; w; w = w->parentWidget())
        if (dynamic_cast<ItemGroup *>(w))
            return w;
    return nullptr;
}

// +1 for the keys that show the next sheet, -1 for those that show the one
// before, 0 for any other key.
int sheetStep(const QKeyEvent *key)
{
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    if (!(mods & Qt::ControlModifier) || (mods & (Qt::AltModifier | Qt::MetaModifier)))
        return 0;
    const bool shift = mods & Qt::ShiftModifier;
    switch (key->key()) {
    case Qt::Key_Tab:
        return shift ? -1 : 1;
    case Qt::Key_Backtab:
        return -1;
    case Qt::Key_PageDown:
        return shift ? 0 : 1;
    case Qt::Key_PageUp:
        return shift ? 0 : -1;
    default:
        return 0;
    }
}

} // namespace

FormNavigation::FormNavigation(QWidget *window, SheetBuilder &sheets)
    : QObject(window), m_window(window), m_sheets(sheets)
{
    // The focus holder is no Tab stop: it has the focus at start only.
    m_sheets.focusHolder()->setFocusPolicy(Qt::NoFocus);
    qApp->installEventFilter(this);
}

FormNavigation::~FormNavigation() { qApp->removeEventFilter(this); }

QTabWidget *FormNavigation::pageControl() const { return m_sheets.pageControl(); }

bool FormNavigation::isTabStop(QWidget *w) const
{
    QWidget *sheet = pageControl()->currentWidget();
    return w && sheet && sheet->isAncestorOf(w) && w->isEnabled() && w->isVisibleTo(m_window)
        && (w->focusPolicy() & Qt::TabFocus);
}

QWidget *FormNavigation::firstField() const
{
    for (QWidget *w : m_sheets.tabChain())
        if (isTabStop(w))
            return w;
    return nullptr;
}

QWidget *FormNavigation::lastField() const
{
    const QList<QWidget *> &chain = m_sheets.tabChain();
    for (auto it = chain.crbegin(); it != chain.crend(); ++it)
        if (isTabStop(*it))
            return *it;
    return nullptr;
}

QWidget *FormNavigation::neighbour(QWidget *widget, bool forward) const
{
    const QList<QWidget *> &chain = m_sheets.tabChain();
    qsizetype at = -1;
    for (QWidget *w = widget; w && at < 0; w = w->parentWidget()) // a table's cell editor: its table
        at = chain.indexOf(w);
    if (at < 0)
        return nullptr;
    for (qsizetype i = at + (forward ? 1 : -1); i >= 0 && i < chain.size(); i += forward ? 1 : -1)
        if (isTabStop(chain[i]))
            return chain[i];
    return nullptr;
}

bool FormNavigation::moveFocus(bool next)
{
    // Tab on the last field comes round to the first one; every other step
    // follows the window's tab chain (which leads from the first field back
    // to the tab bar and from the tab bar back to the last field).
    QWidget *from = QApplication::focusWidget();
    QWidget *last = lastField();
    if (!next || !from || !last)
        return false;
    const bool onLast = from == last || last->isAncestorOf(from) || (groupOf(from) && groupOf(from) == groupOf(last));
    if (!onLast)
        return false;
    if (QWidget *first = firstField()) {
        if (first == from)
            from->clearFocus(); // the one field of the sheet (a table): it is entered again, at its start
        first->setFocus(Qt::TabFocusReason);
        return true;
    }
    return false;
}

void FormNavigation::showSheet(int step)
{
    const int count = pageControl()->count();
    if (count == 0)
        return;
    const QScopedValueRollback toFirst(m_toFirstField, true);
    pageControl()->setCurrentIndex(((pageControl()->currentIndex() + step) % count + count) % count);
}

void FormNavigation::focusShownSheet()
{
    QTabBar *bar = pageControl()->tabBar();
    if (!m_toFirstField && QApplication::focusWidget() == bar)
        return;
    if (QWidget *first = firstField())
        first->setFocus(Qt::OtherFocusReason);
    else
        bar->setFocus(Qt::OtherFocusReason);
}

bool FormNavigation::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    auto *target = static_cast<QWidget *>(watched);
    if (target->window() != m_window || QApplication::activePopupWidget() || QApplication::activeModalWidget())
        return false;
    const int step = sheetStep(static_cast<QKeyEvent *>(event));
    if (step == 0)
        return false;
    showSheet(step);
    return true;
}

} // namespace vkt::ui
