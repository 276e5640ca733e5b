/*
 * Shows the filling guide in a modal dialog: a read-only monospaced memo with the guide text and,
 * beside it, a contents tree built from guideContents whose items carry a line number and jump
 * there. goToLine scrolls a line to the top and marks its paragraph; while the window is still
 * hidden it also keeps that line in m_pendingLine, and showEvent applies it again once the view
 * has its final size. PointerHelp is a separate one-shot mode: an application-wide event filter
 * and override cursor that hand the next clicked widget of the window to a callback and then
 * remove themselves.
 */
#include "ui/guidewindow.h"

#include "ui/fieldwidgets.h"
#include "ui/style.h"

#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QPalette>
#include <QRegularExpression>
#include <QScreen>
#include <QTextBlock>
#include <QTimer>
#include <QTreeWidget>
#include <algorithm>

// The guide text is a resource of the data library.
static void initGuideResource() { Q_INIT_RESOURCE(guide); }

namespace vkt::ui {

namespace {

// Width of the contents tree; the constructor derives the window's width and the tree's x position
// from it.
constexpr int kContentsWidth = 250;

// A heading in capitals as a title: small letters after the first one, the
// sheet letters kept and put in Hungarian quotation marks; the guide to a
// sheet by the sheet's name alone.
QString asTitle(const QString &heading)
{
    // A sheet's own guide is named by its letter alone: "KITÖLTÉSI ÚTMUTATÓ AZ "E" JELŰ ..."
    // becomes „E” jelű kiegészítő lap.
    static const QRegularExpression sheetGuide(QStringLiteral("^KITÖLTÉSI ÚTMUTATÓ AZ? \"(\\w)\" JELŰ"));
    if (const QRegularExpressionMatch m = sheetGuide.match(heading); m.hasMatch())
        return QStringLiteral("\u201E%1\u201D jelű kiegészítő lap").arg(m.captured(1));
    static const QRegularExpression sheet(QStringLiteral("\"(\\w)\""));
    QString title = heading.toLower();
    // The first letter, not the first character, is raised, so a leading number or quote is
    // skipped: `"A" JELŰ KIEGÉSZÍTŐ LAPHOZ` lowers to `"a" jelű ...` and index 1 becomes "A"
    // again.
    const int letter = title.indexOf(QRegularExpression(QStringLiteral("[^\\W\\d_]")));
    if (letter >= 0)
        title[letter] = title.at(letter).toUpper();
    QRegularExpressionMatchIterator it = sheet.globalMatch(title);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        // Three characters are replaced by three, so the offsets of later matches, taken from the
        // unchanged copy the iterator holds, still fit: `"a" jelű` gives „A” jelű.
        title.replace(m.capturedStart(), m.capturedLength(),
                      QStringLiteral("\u201E%1\u201D").arg(m.captured(1).toUpper()));
    }
    return title;
}

// The colour goes in through the palette's Window role; without autoFillBackground a plain QWidget
// would not paint it.
void paintBackground(QWidget *widget, const QColor &color)
{
    QPalette pal = widget->palette();
    pal.setColor(QPalette::Window, color);
    widget->setPalette(pal);
    widget->setAutoFillBackground(true);
}

} // namespace

GuideMemo::GuideMemo(QWidget *parent) : QPlainTextEdit(parent)
{
    QFont mono(QStringLiteral("Courier New"));
    mono.setStyleHint(QFont::TypeWriter);
    mono.setPointSize(10);
    setFont(mono);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // Tab stops fall every four spaces of the monospaced font.
    setTabStopDistance(4 * QFontMetricsF(mono).horizontalAdvance(QLatin1Char(' ')));
    // Read-only: the guide is for reading; the keyboard still moves the
    // caret and selects, and Esc closes the window.
    setReadOnly(true);
    // These flags leave out editing and links, so the keyboard moves the caret and selects, but
    // the text cannot change.
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);

    QPalette pal = palette();
    pal.setColor(QPalette::Base, Qt::white);
    pal.setColor(QPalette::Text, Qt::black);
    // The same selection colours in both groups keep a selection looking alike when the memo loses
    // focus.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        pal.setColor(group, QPalette::Highlight, QColor(0, 0, 128));
        pal.setColor(group, QPalette::HighlightedText, Qt::white);
    }
    setPalette(pal);
}

void GuideMemo::paintEvent(QPaintEvent *event)
{
    QPlainTextEdit::paintEvent(event);
    // The right-margin line, when the memo is wide enough to show it.
    const qreal x = contentOffset().x() + document()->documentMargin()
        + kMarginColumn * QFontMetricsF(font()).horizontalAdvance(QLatin1Char('M'));
    // The position counts from the text's left edge with the scroll offset: with an 8-pixel "M"
    // and a 4-pixel document margin the line stands at 644; beyond the viewport's width nothing is
    // drawn.
    if (x < viewport()->width()) {
        QPainter p(viewport());
        p.setPen(QColor(226, 226, 226));
        p.drawLine(QPointF(x, 0), QPointF(x, viewport()->height()));
    }
}

GuideWindow::GuideWindow(QWidget *parent)
    : QDialog(parent,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                  | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Kitöltési útmutató"));
    // The form's own colours, whatever the system's scheme.
    setPalette(formPalette());
    paintBackground(this, QColor(197, 182, 152));
    // The text panel as on the form, the contents to its right.
    resize(685 + kContentsWidth + 8, 451);

    m_panel = new QWidget(this);
    m_panel->setObjectName(QStringLiteral("Panel1"));
    // Fixed pixel geometry: the 657×417 panel at (16,16), the memo inset 8 pixels in it (8+641+8 =
    // 657), the tree at x 681 (16+657+8), in a window 943 (685+250+8) by 451.
    m_panel->setGeometry(16, 16, 657, 417);
    paintBackground(m_panel, QColor(246, 244, 231));

    m_memo = new GuideMemo(m_panel);
    m_memo->setObjectName(QStringLiteral("AdvMemo1"));
    m_memo->setAccessibleName(QStringLiteral("A kitöltési útmutató szövege"));
    m_memo->setGeometry(8, 8, 641, 401);
    m_memo->setPlainText(guideText());

    m_contents = new QTreeWidget(this);
    m_contents->setObjectName(QStringLiteral("Contents"));
    m_contents->setGeometry(16 + 657 + 8, 16, kContentsWidth, 417);
    m_contents->setColumnCount(1);
    m_contents->setHeaderLabels({QStringLiteral("Tartalom")});
    m_contents->header()->setSectionsClickable(false);
    m_contents->setAccessibleName(QStringLiteral("Tartalom"));
    m_contents->setWordWrap(false);
    m_contents->setTextElideMode(Qt::ElideRight);
    m_contents->setToolTipDuration(-1);
    fillContents();
    // A click or Enter on an entry shows its place in the text.
    const auto go = [this](QTreeWidgetItem *item) {
        // The tree may report no item, for instance a click on empty space.
        if (item)
            goToLine(item->data(0, Qt::UserRole).toInt());
    };
    // itemClicked serves the mouse, itemActivated Enter; both jump to the line fillContents stored
    // under Qt::UserRole.
    connect(m_contents, &QTreeWidget::itemClicked, this, go);
    connect(m_contents, &QTreeWidget::itemActivated, this, go);
    setTabOrder(m_memo, m_contents);
}

void GuideWindow::fillContents()
{
    QTreeWidgetItem *heading = nullptr;
    // A level-1 entry hangs under the last heading; one before any heading becomes a top-level
    // item. Only headings go through asTitle, and the tooltip repeats the title because long ones
    // are elided at the tree's fixed width.
    for (const GuideEntry &entry : guideContents(guideText().split(QLatin1Char('\n')))) {
        QTreeWidgetItem *item =
            entry.level == 0 || !heading ? new QTreeWidgetItem(m_contents) : new QTreeWidgetItem(heading);
        if (entry.level == 0)
            heading = item;
        const QString title = entry.level == 0 ? asTitle(entry.title) : entry.title;
        item->setText(0, title);
        item->setToolTip(0, title);
        item->setData(0, Qt::UserRole, entry.line);
    }
}

int GuideWindow::lineOf(const GuidePlace &place) const
{
    // Splitting the memo's text at '\n' gives one string per text block, so the index guideLineOf
    // returns serves goToLine as a block number.
    return guideLineOf(m_memo->toPlainText().split(QLatin1Char('\n')), place);
}

void GuideWindow::goToLine(int line)
{
    QTextDocument *doc = m_memo->document();
    // The clamp keeps any number inside the document: -1 shows the first block, a line past the
    // end the last; blockCount is at least 1 even for an empty text.
    const QTextBlock block = doc->findBlockByNumber(std::clamp(line, 0, doc->blockCount() - 1));
    // Past the end first, then back: the line comes to the top of the view.
    m_memo->moveCursor(QTextCursor::End);
    // ensureCursorVisible scrolls only as far as needed, so after the jump to the end, moving back
    // up stops with the line on the top row; straight from above, it would stop at the bottom.
    m_memo->ensureCursorVisible();
    m_memo->setTextCursor(QTextCursor(block));
    m_memo->ensureCursorVisible();
    markParagraph(block.blockNumber());
    // While hidden the view's size is not final, so the block number waits for showEvent; when
    // visible nothing waits.
    m_pendingLine = isVisible() ? -1 : block.blockNumber();
}

void GuideWindow::markParagraph(int line)
{
    // The lines of the paragraph up to the next empty line, on a pale ground.
    QTextDocument *doc = m_memo->document();
    QTextBlock first = doc->findBlockByNumber(line);
    QTextBlock last = first;
    // The paragraph runs down to the line before the next blank or whitespace-only line, or to the
    // end.
    while (last.next().isValid() && !last.next().text().trimmed().isEmpty())
        last = last.next();
    QTextEdit::ExtraSelection mark;
    mark.cursor = QTextCursor(first);
    // The end leaves out the block separator: a last block at position 100 with 20 characters has
    // length 21, so the mark ends at 120.
    mark.cursor.setPosition(last.position() + last.length() - 1, QTextCursor::KeepAnchor);
    mark.format.setBackground(QColor(255, 244, 190));
    // A list of one replaces the previous mark, so only one paragraph is marked at a time.
    m_memo->setExtraSelections({mark});
}

void GuideWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The view's size is final only now: show the asked-for line at the top.
    if (m_pendingLine >= 0) {
        // The pending line is taken and cleared first; goToLine, now seeing the window visible,
        // leaves it -1.
        const int line = m_pendingLine;
        m_pendingLine = -1;
        goToLine(line);
    }
}

void GuideWindow::showModally()
{
    // Centred on the screen each time it is shown.
    if (QScreen *s = screen()) {
        // Centred in the screen's full geometry by the frame size: a 943×451 frame on a 1920×1080
        // screen at (0,0) goes to (488, 314).
        const QRect area = s->geometry();
        const QSize outer = frameGeometry().size();
        move(area.x() + (area.width() - outer.width()) / 2, area.y() + (area.height() - outer.height()) / 2);
    }
    // exec runs a local event loop and returns only when the dialog closes.
    exec();
}

void GuideWindow::showModallyAt(const GuidePlace &place)
{
    goToLine(std::max(lineOf(place), 0));
    showModally();
}

QString GuideWindow::guideText()
{
    // Read on the first call only; the result, empty when the resource cannot be opened, serves
    // every later call. initGuideResource registers the library's resource before its path is
    // opened.
    static const QString text = [] {
        initGuideResource();
        QFile file(QStringLiteral(":/guide/guide.txt"));
        if (!file.open(QIODevice::ReadOnly))
            return QString();
        return QString::fromUtf8(file.readAll());
    }();
    return text;
}

QString fieldNameOf(QWidget *widget)
{
    // Walks up from the widget through its parents to the first one controlOf knows, so a part of
    // a control yields the control's field name.
    for (QWidget *w = widget; w; w = w->parentWidget())
        if (FieldControl *control = controlOf(w))
            return control->field().name();
    return {};
}

namespace {
// The QPointer turns null when the helper is deleted, so isActive follows it; start makes one only
// when none is active, so at most one runs at a time.
QPointer<PointerHelp> activePointerHelp;
}

PointerHelp::PointerHelp(QWidget *window, std::function<void(QWidget *)> picked)
    : QObject(window), m_window(window), m_picked(std::move(picked))
{
    // The filter on qApp sees every object's events before they arrive; finish removes it and
    // restores this cursor, pairing both calls.
    qApp->installEventFilter(this);
    QApplication::setOverrideCursor(Qt::WhatsThisCursor);
}

void PointerHelp::start(QWidget *window, std::function<void(QWidget *)> picked)
{
    if (!activePointerHelp)
        activePointerHelp = new PointerHelp(window, std::move(picked));
}

bool PointerHelp::isActive() { return !activePointerHelp.isNull(); }

void PointerHelp::finish()
{
    qApp->removeEventFilter(this);
    QApplication::restoreOverrideCursor();
    // Cleared at once, so isActive is false and start may run again before deleteLater lands.
    activePointerHelp = nullptr;
    deleteLater();
}

bool PointerHelp::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        // A press to a non-widget object passes on, so it reaches the widget, where this filter
        // catches it.
        if (!watched->isWidgetType())
            return false;
        QPointer<QWidget> target = static_cast<QWidget *>(watched);
        // Any press ends the mode, but only one inside the window hands on its widget. The
        // callback and window are copied first because the posted lambda must not use this object,
        // which finish schedules for deletion.
        const bool inWindow = m_window && target->window() == m_window;
        const auto picked = m_picked;
        QWidget *window = m_window;
        finish();
        // The guide opens once the click is over, not inside it.
        if (inWindow)
            QTimer::singleShot(0, window, [target, picked] {
                if (target)
                    picked(target);
            });
        // Swallowed, so the clicked control does not act on the press.
        return true;
    }
    case QEvent::MouseButtonRelease:
        // Releases to widgets are swallowed while the mode lasts.
        return watched->isWidgetType();
    case QEvent::KeyPress:
        // Esc ends the mode without calling back and is swallowed; other keys pass on.
        if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
            finish();
            return true;
        }
        return false;
    default:
        return false;
    }
}

} // namespace vkt::ui
