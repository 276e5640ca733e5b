#pragma once

#include <QObject>

class QTabWidget;
class QWidget;

namespace vkt::ui {

class SheetBuilder;

// The keyboard's way through the form of the main window:
//  - Ctrl+Tab and Ctrl+PgDn show the next sheet, Ctrl+Shift+Tab and Ctrl+PgUp
//    the one before (round the ends), from any control of the window, a
//    table's cell included; the focus goes to the first field of the sheet;
//  - Tab on the last field of a sheet comes round to its first field;
//    Shift+Tab on the first field goes to the tab bar, and on the tab bar to
//    the last field; Tab on the tab bar goes to the first field;
//  - the focus holder at the top of the window has the focus at start only:
//    no Tab leads back to it.
class FormNavigation : public QObject {
    Q_OBJECT
public:
    // `window` is the main window; its key presses pass through this object.
    FormNavigation(QWidget *window, SheetBuilder &sheets);
    ~FormNavigation() override;

    // The first and the last field of the shown sheet that Tab reaches.
    QWidget *firstField() const;
    QWidget *lastField() const;
    // The Tab stop of the shown sheet after (before) `widget`; nullptr at the end.
    QWidget *neighbour(QWidget *widget, bool forward) const;

    // Tab (next) or Shift+Tab from the control with the focus; false when
    // the window's own tab chain decides.
    bool moveFocus(bool next);
    // Shows the sheet `step` tabs on (back for a negative step), round the
    // ends; the focus goes to its first field.
    void showSheet(int step);
    // Another sheet is shown: the focus goes to its first field, or stays on
    // the tab bar when the arrows there moved along the tabs.
    void focusShownSheet();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool isTabStop(QWidget *widget) const;
    QTabWidget *pageControl() const;

    QWidget *m_window;
    SheetBuilder &m_sheets;
    bool m_toFirstField = false; // the sheet keys, not the tab bar, changed the sheet
};

} // namespace vkt::ui
