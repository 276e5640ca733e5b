#pragma once

#include "ui/guideplaces.h"

#include <QDialog>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextBlock>
#include <functional>

class QTreeWidget;
class QTreeWidgetItem;

namespace vkt::ui {

// The memo of the guide window: wraps at its width, tab width 4, a thin
// right-margin line, selected text white on navy.
class GuideMemo : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit GuideMemo(QWidget *parent = nullptr);
    static constexpr int kMarginColumn = 80;

    // The line shown at the top of the memo.
    int topLine() const { return firstVisibleBlock().blockNumber(); }

protected:
    void paintEvent(QPaintEvent *event) override;
};

// The filling guide. Made when it is first asked for and kept until the end,
// so that the scroll position and the selection remain from one showing to
// the next. The text is read only and never stored anywhere.
class GuideWindow : public QDialog {
    Q_OBJECT
public:
    explicit GuideWindow(QWidget *parent = nullptr);

    GuideMemo *memo() const { return m_memo; }
    QWidget *panel() const { return m_panel; }
    // The contents beside the text: the headings, and the rows under them.
    QTreeWidget *contents() const { return m_contents; }

    // showGuide: shows the guide modally until the user closes it.
    void showModally();
    // The same, opened at a place of the guide (its top for an invalid place).
    void showModallyAt(const GuidePlace &place);

    // Shows a line of the text at the top of the memo, with the caret at its
    // start and its paragraph marked.
    void goToLine(int line);
    // The line of the memo's text where a place begins; -1 when not found.
    int lineOf(const GuidePlace &place) const;

    // The guide text as the program carries it.
    static QString guideText();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void fillContents();
    void markParagraph(int line);

    QWidget *m_panel;
    GuideMemo *m_memo;
    QTreeWidget *m_contents;
    int m_pendingLine = -1; // shown at the top once the window is up
};

// The name of the field that a widget shows (the widget itself or one of its
// parts, such as a radio item or a table's viewport); "" for any other widget.
QString fieldNameOf(QWidget *widget);

// Pointer help (Shift+F1): the pointer turns into a question mark until the
// next click; a click in the window hands the widget under the pointer to
// `picked` (once the click is over), Esc or a click elsewhere ends it.
class PointerHelp : public QObject {
public:
    static void start(QWidget *window, std::function<void(QWidget *)> picked);
    static bool isActive();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    PointerHelp(QWidget *window, std::function<void(QWidget *)> picked);
    void finish();

    QPointer<QWidget> m_window;
    std::function<void(QWidget *)> m_picked;
};

} // namespace vkt::ui
