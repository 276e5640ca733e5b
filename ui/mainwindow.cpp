#include "ui/mainwindow.h"

#include "rules/checks.h"
#include "ui/reviewlist.h"

#include "model/interaction.h"
#include "model/error.h"
#include "ui/layout.h"
#include "ui/errorbox.h"
#include "ui/fieldwidgets.h"
#include "ui/headerbar.h"
#include "ui/style.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QFontInfo>
#include <QFontMetrics>
#include <QFocusEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QScreen>
#include <QStatusBar>
#include <QTime>
#include <QTimer>
#include <QWheelEvent>
#include <limits>
#include <algorithm>

#include "storage/filling.h"
#include "ui/dialogs.h"
#include "ui/guidewindow.h"
#include "ui/printpreview.h"

namespace vkt::ui {

namespace {

// The section panels carry the name of the header they light when entered.
const char *const kHeaderProperty = "vktSectionHeader";

// The distance from one row of the form to the next.
constexpr int kRowPitch = 24;

QString key(QStringView name)
{
    return name.toString().toLower();
}

Qt::Alignment toAlignment(const layout::LabelSpec &def)
{
    Qt::Alignment a;
    switch (def.align) {
    case layout::Align::Left: a = Qt::AlignLeft; break;
    case layout::Align::Center: a = Qt::AlignHCenter; break;
    case layout::Align::Right: a = Qt::AlignRight; break;
    case layout::Align::Justify: a = Qt::AlignJustify; break;
    }
    switch (def.valign) {
    case layout::VAlign::Top: a |= Qt::AlignTop; break;
    case layout::VAlign::Center: a |= Qt::AlignVCenter; break;
    case layout::VAlign::Bottom: a |= Qt::AlignBottom; break;
    }
    return a;
}

// The height that a wrapping label needs at a width.
int neededHeight(const QLabel *label, int width)
{
    if (label->textFormat() != Qt::PlainText)
        return label->heightForWidth(width);
    return QFontMetrics(label->font())
        .boundingRect(QRect(0, 0, width, 100000), Qt::TextWordWrap | Qt::AlignLeft, label->text())
        .height();
}

// Where the text of a label stands inside it: its lines at their alignment.
QRect textBox(const QLabel *label)
{
    const QRect inner = label->contentsRect().translated(label->pos());
    const int h = label->wordWrap() ? std::min(neededHeight(label, inner.width()), inner.height())
                                    : std::min(label->sizeHint().height(), inner.height());
    int y = inner.top();
    if (label->alignment() & Qt::AlignBottom)
        y = inner.bottom() + 1 - h;
    else if (label->alignment() & Qt::AlignVCenter)
        y = inner.top() + (inner.height() - h) / 2;
    return QRect(inner.left(), y, inner.width(), h);
}

// A caption that grew upwards past its row onto the text above it moves down
// until it is clear of that text, as far as the next text below allows.
void clearOfTheRowAbove(QLabel *caption)
{
    const QRect own = caption->geometry();
    int above = std::numeric_limits<int>::min();
    int below = std::numeric_limits<int>::max();
    for (QObject *o : caption->parentWidget()->children()) {
        auto *other = qobject_cast<QWidget *>(o);
        if (!other || other == caption || other->isWindow())
            continue;
        const auto *label = qobject_cast<const QLabel *>(other);
        const QRect r = label ? textBox(label) : other->geometry();
        if (r.right() < own.left() || r.left() > own.right() || r.height() <= 0)
            continue;
        if (r.center().y() < own.center().y())
            above = std::max(above, r.bottom() + 1);
        else
            below = std::min(below, r.top());
    }
    if (above <= own.top())
        return;
    const int y = std::min(above, std::max(own.top(), below - own.height()));
    caption->move(own.x(), y);
}

// Sets the lines of a wrapping label one pixel height apart: the height of
// its face in pixels, without the face's own leading.
void tightenLines(QLabel *label, const layout::LabelSpec &def)
{
    const int pixels = QFontInfo(label->font()).pixelSize();
    QString html = def.html();
    html.replace(QStringLiteral("<p style=\"margin:0;"),
                 QStringLiteral("<p style=\"margin:0;-qt-line-height-type:fixed;line-height:%1px;").arg(pixels));
    label->setTextFormat(Qt::RichText);
    label->setText(html);
}

QLabel *makeLabel(const layout::LabelSpec &def, QWidget *parent)
{
    auto *label = new QLabel(parent);
    if (!def.name.isEmpty())
        label->setObjectName(def.name);
    label->setFont(toFont(def.font));
    // Only a text with runs of its own weight or size needs the rich-text
    // machinery; the others are drawn as plain text, which is far cheaper to
    // lay out and looks the same (runs of blanks kept).
    if (!def.runs.empty() || !def.boldRuns.isEmpty()) {
        label->setTextFormat(Qt::RichText);
        label->setText(def.html());
    } else {
        label->setTextFormat(Qt::PlainText);
        label->setText(def.text());
    }
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, toColor(def.color));
    pal.setColor(QPalette::Text, toColor(def.color));
    label->setPalette(pal);
    if (def.background == layout::kButtonFace)
        setBackground(label, buttonFace());
    else if (def.background >= 0)
        setBackground(label, toColor(layout::Rgb(def.background)));
    label->setAlignment(toAlignment(def));
    label->setWordWrap(def.wrap);
    label->setAccessibleName(def.text().simplified());
    if (def.rect.w <= 0) {
        label->move(def.rect.x, def.rect.y);
        label->adjustSize();
    } else {
        int h = def.rect.h;
        int y = def.rect.y;
        // (A text of runs of its own sizes, the heading, has room enough by design.)
        if (def.wrap && def.runs.empty() && neededHeight(label, def.rect.w) > h) {
            // More lines than the box holds at the face's own line spacing:
            // the lines closer together first (the letters keep their size),
            // then more room (upwards for a caption that stands on its
            // field's row).
            tightenLines(label, def);
            const int needed = neededHeight(label, def.rect.w);
            if (needed > h) {
                if (def.valign == layout::VAlign::Bottom)
                    y -= needed - h;
                h = needed;
            }
        } else if (def.wrap && def.runs.empty() && def.valign == layout::VAlign::Top && def.background == layout::kTransparent) {
            // A see-through text takes no more room than its lines need.
            h = std::min(h, std::max(neededHeight(label, def.rect.w), 1));
        }
        label->setGeometry(def.rect.x, y, def.rect.w, std::max(h, 1));
    }
    return label;
}

} // namespace

MainWindow::MainWindow(ReturnModel &model, QWidget *parent) : QMainWindow(parent), m_model(model)
{
    const layout::WindowSpec &def = layout::mainWindow();
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(def.caption);
    // Slim caption bar with the close box only.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFont(toFont(def.font));
    setPalette(withReadableDisabledText(palette()));
    setBackground(this, toColor(def.background));
    resize(def.width, def.height);

    m_dialogs = std::make_unique<WidgetDialogs>(this);
    m_fillingPath = storage::fillingPathBesideProgram();
    statusBar()->setObjectName(QStringLiteral("StatusLine"));

    buildMenu();
    buildContent();
    buildTabOrder();

    connect(&m_model, &ReturnModel::elementChanged, this, &MainWindow::onElementChanged);
    connect(qApp, &QApplication::focusChanged, this, &MainWindow::onFocusChanged);
    qApp->installEventFilter(this);

    highlight(QStringLiteral("LMDFill1"));
    takeSavedState(); // the start state counts as saved
    // The first control in tab order takes the focus when the window becomes active.
    m_focusHolder->setFocus(Qt::OtherFocusReason);
}

MainWindow::~MainWindow()
{
    // The children go after this part of the window: nothing may call back into it.
    qApp->removeEventFilter(this);
    disconnect(qApp, nullptr, this, nullptr);
    disconnect(&m_model, nullptr, this, nullptr);
    disconnect(m_pageControl, nullptr, this, nullptr);
    disconnect(m_scroll->verticalScrollBar(), nullptr, this, nullptr);
}

void MainWindow::buildMenu()
{
    struct Item {
        const char *name;
        const char *caption;
        void (MainWindow::*handler)();
    };
    static const Item items[] = {
        {"Nyomtats1", "Nyomtatás", &MainWindow::printReturn},
        {"Ellenrzs1", "Ellenőrzés", &MainWindow::showReview},
        {"Kitltsmentse1", "Űrlap mentése", &MainWindow::saveFilling},
        {"Kitltttrlapbetltse1", "Kitöltött űrlap betöltése", &MainWindow::loadFilling},
        {"Kitltsitmutat1", "Kitöltési útmutató", &MainWindow::showGuide},
        {"Kilps1", "Kilépés", &MainWindow::exitProgram},
    };
    QMenuBar *bar = menuBar();
    bar->setObjectName(QStringLiteral("AdvMainMenu1"));
    for (const Item &item : items) {
        QAction *action = bar->addAction(QString::fromUtf8(item.caption));
        action->setObjectName(QString::fromLatin1(item.name));
        const auto handler = item.handler;
        connect(action, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
        m_menu.insert(key(action->objectName()), action);
    }
    m_menu.value(key(u"Ellenrzs1"))->setShortcut(QKeySequence(Qt::Key_F9));
    // Help at the field: F1 opens the guide at the focused field's paragraph,
    // Shift+F1 at the paragraph of the field clicked next.
    if (QAction *guide = menuItem(u"Kitltsitmutat1"); guide && guide->shortcut().isEmpty())
        guide->setShortcut(QKeySequence(Qt::Key_F1));
    auto *pointerHelp = new QAction(this);
    pointerHelp->setObjectName(QStringLiteral("PointerHelp"));
    pointerHelp->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F1));
    connect(pointerHelp, &QAction::triggered, this, &MainWindow::pickFieldForGuide);
    addAction(pointerHelp);
}

void MainWindow::buildContent()
{
    const layout::WindowSpec &def = layout::mainWindow();

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("ScrollBox"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    // The scrolling area is no stop of its own: Tab after the last field
    // comes round to the focus holder.
    m_scroll->setFocusPolicy(Qt::NoFocus);
    // A window narrower than the form scrolls sideways too, so that the
    // amount column can always be reached.
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scroll->setWidgetResizable(false);
    setBackground(m_scroll->viewport(), toColor(def.background));
    setCentralWidget(m_scroll);

    m_content = new QWidget;
    m_content->setObjectName(QStringLiteral("Content"));
    setBackground(m_content, toColor(def.background));
    const int contentWidth = def.panel1.right() + def.panel1.x;
    m_content->setFixedSize(contentWidth, def.contentHeight);

    auto *panel1 = new QFrame(m_content);
    panel1->setObjectName(QStringLiteral("Panel1"));
    panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel1->setLineWidth(1);
    panel1->setGeometry(def.panel1.x, def.panel1.y, def.panel1.w, def.panel1.h);
    setBackground(panel1, toColor(def.panel1Color));
    m_panels.insert(key(u"Panel1"), panel1);
    for (const layout::LabelSpec *l : layout::labelsIn(u"Panel1")) {
        QLabel *label = makeLabel(*l, panel1);
        if (!l->name.isEmpty())
            m_labels.insert(key(l->name), label);
    }

    m_pageControl = new QTabWidget(panel1);
    m_pageControl->setObjectName(QStringLiteral("LMDPageControl1"));
    m_pageControl->setGeometry(def.pageControl.x, def.pageControl.y, def.pageControl.w,
                               def.pageControl.h);
    m_pageControl->setDocumentMode(false);
    m_pageControl->tabBar()->setFont(toFont(def.font));
    m_pageControl->tabBar()->setAccessibleName(QStringLiteral("Lapok"));

    // The tab sheets; each is filled when it is first shown (or asked for).
    for (const layout::TabSpec &tab : layout::tabs()) {
        auto *sheet = new QWidget;
        sheet->setObjectName(tab.sheet);
        setBackground(sheet, toColor(def.panel1Color));
        m_pageControl->addTab(sheet, tab.caption);
        m_panels.insert(key(tab.sheet), sheet);
    }

    // The focus holder lies in the content itself, above the sheets.
    for (const layout::FieldLayout &look : layout::fieldLayouts()) {
        if (!look.tab.isEmpty())
            continue;
        if (Field *field = m_model.find(look.name)) {
            QWidget *w = createControl(*field, &look, m_content);
            w->setGeometry(look.rect.x, look.rect.y, look.rect.w, look.rect.h);
            m_controls.insert(key(field->name()), w);
        }
    }
    m_focusHolder = qobject_cast<TextEdit *>(m_controls.value(key(u"Edit11")));
    Q_ASSERT(m_focusHolder);

    m_scroll->setWidget(m_content);
    m_scroll->verticalScrollBar()->setSingleStep(def.wheelStep);
    // The main sheet: what the first screen shows now, the rest as soon as
    // the window has been painted (or when anything asks for it).
    const QString first = layout::tabs().front().sheet;
    int screenHeight = def.height;
    if (QScreen *screen = QGuiApplication::primaryScreen())
        screenHeight = screen->availableGeometry().height();
    buildPanels(first, screenHeight - def.panel1.y - def.pageControl.y);
    if (!m_builtSheets.contains(first))
        m_content->installEventFilter(this);
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        if (QWidget *page = m_pageControl->currentWidget())
            buildSheet(page->objectName());
    });
    connect(m_pageControl, &QTabWidget::currentChanged, this, [this](int index) {
        if (QWidget *page = m_pageControl->widget(index))
            buildSheet(page->objectName());
        m_shownTab = index;
        onTabChanged();
    });
}

void MainWindow::buildSheet(const QString &sheetName)
{
    buildPanels(sheetName, std::numeric_limits<int>::max());
}

void MainWindow::buildPanels(const QString &sheetName, int above)
{
    if (m_builtSheets.contains(sheetName))
        return;
    QWidget *sheet = m_panels.value(key(sheetName));
    if (!sheet)
        return;

    // Panels with their header bars, the group boxes, the fixed labels.
    QList<QWidget *> containers;
    QList<QWidget *> panels;
    QSet<QString> batch;
    bool complete = true;
    for (const layout::PanelSpec *p : layout::panelsOf(sheetName)) {
        if (m_panels.contains(key(p->name)))
            continue;
        if (p->rect.y >= above) {
            complete = false;
            continue;
        }
        batch.insert(p->name);
        auto *frame = new QFrame(sheet);
        frame->setObjectName(p->name);
        frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        frame->setLineWidth(1);
        frame->setGeometry(p->rect.x, p->rect.y, p->rect.w, p->rect.h);
        frame->setProperty(kHeaderProperty, p->highlights);
        frame->setAccessibleName(p->header.caption.trimmed());
        m_panels.insert(key(p->name), frame);
        containers.append(frame);
        panels.append(frame);
        auto *bar = new HeaderBar(p->header, frame);
        bar->setGeometry(p->header.rect.x, p->header.rect.y, p->header.rect.w, p->header.rect.h);
        m_headers.insert(p->header.name, bar);
        if (p->header.highlightable && !m_lit.isEmpty())
            bar->setLook(p->header.name == m_lit ? layout::highlightedLook() : layout::dimmedLook());
        for (const layout::GroupBoxSpec &g : layout::groupBoxes()) {
            if (g.panel != p->name)
                continue;
            auto *box = new QGroupBox(g.caption, frame);
            box->setObjectName(g.name);
            box->setFont(toFont(g.font));
            box->setGeometry(g.rect.x, g.rect.y, g.rect.w, g.rect.h);
            m_panels.insert(key(g.name), box);
            containers.append(box);
        }
    }
    for (QWidget *c : std::as_const(containers)) {
        for (const layout::LabelSpec *l : layout::labelsIn(c->objectName())) {
            QLabel *label = makeLabel(*l, c);
            if (!l->name.isEmpty())
                m_labels.insert(key(l->name), label);
        }
    }

    // The fields of the sheet in reading order.
    QList<QPair<layout::Rect, QWidget *>> gapAmounts;
    QList<QLabel *> grownCaptions;
    QString gapGroup;
    for (const layout::FieldLayout &look : layout::fieldLayouts()) {
        if (look.tab != sheetName || !batch.contains(look.panel))
            continue;
        Field *field = m_model.find(look.name);
        if (!field)
            continue;
        QWidget *container = m_panels.value(key(look.container), sheet);
        QLabel *caption = nullptr;
        if (look.caption.present() && field->kind() != FieldKind::CheckBox) {
            caption = makeLabel(look.caption, m_panels.value(key(look.caption.container), container));
            caption->setObjectName(field->name() + QStringLiteral("_caption"));
            // A one-line caption in front of its field ends where the field
            // begins (the blanks at its end may run under it); a text whose
            // letters reach further wraps onto lines set one face height
            // apart, its last line level with the field.
            const QRect r = caption->geometry();
            const int room = look.rect.x - r.x();
            if (look.caption.rect.w <= 0 && r.x() < look.rect.x && r.right() >= look.rect.x
                && r.bottom() >= look.rect.y && r.top() <= look.rect.bottom() && room > 0) {
                const QString ink = caption->text().trimmed();
                if (caption->fontMetrics().tightBoundingRect(ink).right() < room) {
                    caption->resize(room, caption->height());
                } else {
                    tightenLines(caption, look.caption);
                    caption->setWordWrap(true);
                    const int h = neededHeight(caption, room);
                    caption->setGeometry(r.x(), look.rect.bottom() - h, room, h);
                }
            }
        }
        QWidget *w = createControl(*field, &look, container);
        if (!w)
            continue;
        if (caption && caption->y() < look.caption.rect.y)
            grownCaptions.append(caption);
        w->setGeometry(look.rect.x, look.rect.y, look.rect.w, look.rect.h);
        m_controls.insert(key(field->name()), w);
        if (w->accessibleName() == field->name())
            if (const layout::PanelSpec *p = layout::panel(look.panel))
                w->setAccessibleName(p->header.caption.simplified()); // a table: its panel's title
        if (look.unit.present())
            makeLabel(look.unit, m_panels.value(key(look.unit.container), container));
        if (look.suffix.present())
            makeLabel(look.suffix, m_panels.value(key(look.suffix.container), container));
        if (!look.overlays.isEmpty()) {
            gapAmounts.append({look.rect, w});
            gapGroup = look.overlays;
        }
    }

    for (QLabel *caption : std::as_const(grownCaptions))
        clearOfTheRowAbove(caption);

    // The amounts of sheet "H" stand in the gaps of the sentences of their items.
    if (auto *group = dynamic_cast<ItemGroup *>(m_controls.value(key(gapGroup)))) {
        std::stable_sort(gapAmounts.begin(), gapAmounts.end(), [](const auto &a, const auto &b) {
            return a.first.y != b.first.y ? a.first.y < b.first.y : a.first.x < b.first.x;
        });
        QList<QWidget *> widgets;
        for (const auto &a : gapAmounts) {
            a.second->setFixedSize(a.first.w, a.first.h);
            widgets.append(a.second);
        }
        group->placeInGaps(widgets);
    }

    // Display elements: the warnings and the group boxes of sheet "E".
    for (const auto &element : m_model.elements())
        onElementChanged(element.get());
    for (QWidget *p : std::as_const(panels))
        p->show();
    if (complete)
        m_builtSheets.insert(sheetName);
    if (!batch.isEmpty())
        buildTabOrder();
}

void MainWindow::buildSheetOf(const QString &container) const
{
    const QString sheet = layout::sheetOf(container);
    if (!sheet.isEmpty())
        const_cast<MainWindow *>(this)->buildSheet(sheet);
}

void MainWindow::placeCentred(const QRect &area)
{
    const layout::WindowSpec &def = layout::mainWindow();
    const QSize size(std::min(def.width, area.width()), std::min(def.height, area.height()));
    setGeometry(QRect(QPoint(area.x() + (area.width() - size.width()) / 2,
                             area.y() + (area.height() - size.height()) / 2),
                      size));
}

void MainWindow::buildTabOrder()
{
    // Edit11 first, then the tabs, then each sheet's fields in reading order.
    QList<QWidget *> chain{m_focusHolder, m_pageControl->tabBar()};
    for (const layout::FieldLayout &look : layout::fieldLayouts()) {
        QWidget *w = m_controls.value(key(look.name));
        if (!w || w == m_focusHolder)
            continue;
        if (auto *group = dynamic_cast<ItemGroup *>(w)) {
            for (int i = 0; i < group->buttonCount(); ++i)
                chain.append(group->button(i));
        } else {
            chain.append(w);
        }
    }
    for (int i = 0; i + 1 < chain.size(); ++i)
        QWidget::setTabOrder(chain[i], chain[i + 1]);
    m_tabChain = chain;
}

QWidget *MainWindow::lastTabStop() const
{
    for (auto it = m_tabChain.crbegin(); it != m_tabChain.crend(); ++it) {
        QWidget *w = *it;
        if (w && w != m_focusHolder && w->isEnabled() && w->isVisibleTo(this) && (w->focusPolicy() & Qt::TabFocus))
            return w;
    }
    return nullptr;
}

bool MainWindow::focusNextPrevChild(bool next)
{
    // The tab order is a ring through the focus holder: Tab after the last
    // field of the sheet goes to Edit11, Shift+Tab on Edit11 to that field.
    QWidget *from = QApplication::focusWidget();
    QWidget *last = lastTabStop();
    auto groupOf = [](QWidget *w) -> QWidget * {
        for (; w; w = w->parentWidget())
            if (dynamic_cast<ItemGroup *>(w))
                return w;
        return nullptr;
    };
    if (next && from && last
        && (from == last || last->isAncestorOf(from) || (groupOf(from) && groupOf(from) == groupOf(last)))) {
        m_focusHolder->setFocus(Qt::TabFocusReason);
        return true;
    }
    if (!next && from == m_focusHolder && last) {
        last->setFocus(Qt::BacktabFocusReason);
        return true;
    }
    return QMainWindow::focusNextPrevChild(next);
}

QWidget *MainWindow::control(QStringView fieldName) const
{
    if (!m_controls.contains(key(fieldName)))
        if (const layout::FieldLayout *look = layout::fieldLayout(fieldName))
            buildSheetOf(look->tab);
    return m_controls.value(key(fieldName));
}

HeaderBar *MainWindow::header(QStringView name) const
{
    if (!m_headers.contains(name.toString()))
        for (const layout::PanelSpec &p : layout::panels())
            if (p.header.name == name)
                buildSheetOf(p.tab);
    return m_headers.value(name.toString());
}

QWidget *MainWindow::panel(QStringView name) const
{
    if (!m_panels.contains(key(name)))
        buildSheetOf(name.toString());
    return m_panels.value(key(name));
}

QLabel *MainWindow::label(QStringView name) const
{
    if (!m_labels.contains(key(name)))
        if (const layout::LabelSpec *l = layout::label(name))
            buildSheetOf(l->container);
    return m_labels.value(key(name));
}

void MainWindow::setInteraction(std::unique_ptr<Interaction> interaction)
{
    m_dialogs = std::move(interaction);
}

QAction *MainWindow::menuItem(QStringView name) const
{
    return m_menu.value(key(name));
}

void MainWindow::onElementChanged(DisplayElement *element)
{
    if (QWidget *box = m_panels.value(key(element->name()))) {
        box->setEnabled(element->isEnabled());
        return;
    }
    if (QLabel *label = m_labels.value(key(element->name())))
        label->setHidden(!element->isVisible());
}

// ------------------------------------------------------------ highlighting

void MainWindow::highlight(const QString &headerName)
{
    m_lit = headerName;
    static const char *const highlightable[] = {"LMDFill1", "LMDFill2", "LMDFill3",
                                                "LMDFill4", "LMDFill5", "LMDFill6"};
    for (const char *name : highlightable) {
        if (HeaderBar *bar = m_headers.value(QString::fromLatin1(name)))
            bar->setLook(headerName == QLatin1String(name) ? layout::highlightedLook()
                                                           : layout::dimmedLook());
    }
}

QWidget *MainWindow::panelOf(QWidget *widget) const
{
    for (QWidget *w = widget; w && w != this; w = w->parentWidget())
        if (w->property(kHeaderProperty).isValid())
            return w;
    return nullptr;
}

void MainWindow::onFocusChanged(QWidget *, QWidget *now)
{
    if (!now || now->window() != this)
        return; // a dialog, a menu or the calendar: the window keeps its state
    // Bring the focused control into view: the focus holder with the top of
    // the form; a control reached by the keyboard with a row around it, so
    // that the row after it (or before it, going back) shows too.
    if (now == m_focusHolder) {
        m_scroll->verticalScrollBar()->setValue(0);
        m_scroll->horizontalScrollBar()->setValue(0);
    } else if (m_content->isAncestorOf(now)) {
        QWidget *target = now;
        // A radio or tick item shows with its text: keep the whole item in view.
        if (qobject_cast<QAbstractButton *>(now) && now->parentWidget())
            target = now->parentWidget();
        const bool byKeyboard = m_focusReason == Qt::TabFocusReason || m_focusReason == Qt::BacktabFocusReason;
        scrollIntoView(target, byKeyboard ? kRowPitch : 0);
    }
    QWidget *entered = panelOf(now);
    if (m_pageControl->currentIndex() != m_shownTab) {
        // The tab control moves the focus onto the new sheet while it switches;
        // that is no entering: onTabChanged follows at once.
        m_lastPanel = nullptr;
        return;
    }
    if (entered && entered != m_lastPanel.data())
        highlight(entered->property(kHeaderProperty).toString());
    m_lastPanel = entered;
}

// ------------------------------------------------------------ wheel and tabs

void MainWindow::scrollIntoView(QWidget *widget, int margin)
{
    // Just so far that the whole control and its margin are in view (the top
    // and left of it when it is larger than the view).
    const QRect r = QRect(widget->mapTo(m_content, QPoint(0, 0)), widget->size())
                        .adjusted(0, -margin, 0, margin)
                        .intersected(m_content->rect());
    auto bring = [](QScrollBar *bar, int first, int last, int view) {
        int value = bar->value();
        if (last >= value + view)
            value = last - view + 1;
        if (first < value)
            value = first;
        bar->setValue(value);
    };
    bring(m_scroll->verticalScrollBar(), r.top(), r.bottom(), m_scroll->viewport()->height());
    bring(m_scroll->horizontalScrollBar(), r.left(), r.right(), m_scroll->viewport()->width());
}

void MainWindow::wheelDown()
{
    QScrollBar *bar = m_scroll->verticalScrollBar();
    bar->setValue(bar->value() + layout::mainWindow().wheelStep);
}

void MainWindow::wheelUp()
{
    QScrollBar *bar = m_scroll->verticalScrollBar();
    bar->setValue(bar->value() - layout::mainWindow().wheelStep);
}

void MainWindow::onTabChanged()
{
    m_focusHolder->setFocus(Qt::OtherFocusReason);
    scrollIntoView(m_focusHolder);
    m_lastPanel = nullptr;
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn)
        m_focusReason = static_cast<QFocusEvent *>(event)->reason();
    if (watched == m_content && event->type() == QEvent::Paint) {
        // The first screen is painted: the rest of the main sheet follows.
        m_content->removeEventFilter(this);
        QTimer::singleShot(0, this, [this] { buildSheet(layout::tabs().front().sheet); });
        return false;
    }
    if (event->type() != QEvent::Wheel || !watched->isWidgetType())
        return QMainWindow::eventFilter(watched, event);
    auto *target = static_cast<QWidget *>(watched);
    if (target->window() != this)
        return false;
    auto *wheel = static_cast<QWheelEvent *>(event);
    // The control with the focus has the first say: a focused table moves its
    // current row; every other control leaves the wheel to the window.
    QWidget *focus = QApplication::focusWidget();
    for (QWidget *w = focus; w && w != this; w = w->parentWidget()) {
        if (auto *grid = qobject_cast<StringGrid *>(w)) {
            grid->wheelRows(wheel->angleDelta().y());
            wheel->accept();
            return true;
        }
    }
    m_wheelRest += wheel->angleDelta().y();
    while (m_wheelRest <= -120) {
        m_wheelRest += 120;
        wheelDown();
    }
    while (m_wheelRest >= 120) {
        m_wheelRest -= 120;
        wheelUp();
    }
    wheel->accept();
    return true;
}

// ------------------------------------------------------------ menu

void MainWindow::printReturn()
{
    // The checks come first; their findings never block printing.
    guarded(this, [&] {
        const std::vector<Finding> findings = rules::reviewReturn(m_model);
        if (!findings.empty() && !m_dialogs->printDespiteFindings(findings)) {
            showReview();
            goToFinding(findings.front());
            return;
        }
        runPrintCommand(this, m_model, m_printIdentifier);
    });
}

void MainWindow::showReview()
{
    if (!m_review) {
        m_review = new ReviewDock(m_model, this);
        m_review->setMinimumWidth(360);
        addDockWidget(Qt::RightDockWidgetArea, m_review);
        connect(m_review->list(), &FindingList::findingActivated, this, &MainWindow::goToFinding);
        m_review->hide();
    }
    if (m_review->isHidden()) {
        // The form keeps its width: the window grows by the list where the
        // screen has room.
        if (!isMaximized() && !isFullScreen()) {
            const QRect room = screen() ? screen()->availableGeometry() : QRect();
            const int wanted = width() + m_review->minimumWidth() + 80;
            resize(room.isValid() ? std::min(wanted, room.width()) : wanted, height());
        }
        m_review->show();
    }
    m_review->raise();
    m_review->list()->setFocus(Qt::OtherFocusReason);
    if (!m_review->list()->currentItem() && m_review->list()->topLevelItemCount() > 0)
        m_review->list()->setCurrentItem(m_review->list()->topLevelItem(0));
}

void MainWindow::goToFinding(const Finding &finding)
{
    const layout::FieldLayout *look = layout::fieldLayout(finding.field);
    QWidget *widget = control(finding.field);
    if (!look || !widget)
        return;
    if (const layout::TabSpec *tab = layout::tab(look->tab); tab && m_pageControl->currentIndex() != tab->index)
        m_pageControl->setCurrentIndex(tab->index);
    QWidget *target = widget;
    if (auto *group = dynamic_cast<ItemGroup *>(widget)) {
        // The chosen item, else the first one.
        const Field &f = m_model.field(finding.field);
        const int item = f.kind() == FieldKind::RadioGroup ? std::max(0, f.itemIndex()) : 0;
        if (QAbstractButton *button = group->button(item))
            target = button;
    } else if (auto *grid = qobject_cast<StringGrid *>(widget); grid && finding.isCell()) {
        const QModelIndex cell = grid->model()->index(finding.row - 1, finding.column - 1);
        grid->setCurrentIndex(cell);
        grid->scrollTo(cell);
    }
    target->setFocus(Qt::OtherFocusReason);
    scrollIntoView(target);
}

void MainWindow::saveFilling()
{
    saveFillingTo(m_fillingPath);
}

void MainWindow::loadFilling()
{
    loadFillingFrom(m_fillingPath);
}

bool MainWindow::saveFillingTo(const QString &path)
{
    bool saved = false;
    guarded(this, [&] { saved = storage::saveFilling(m_model, *m_dialogs, path); });
    if (saved) {
        takeSavedState();
        reportDone(QStringLiteral("Mentve"), path);
    }
    return saved;
}

bool MainWindow::loadFillingFrom(const QString &path)
{
    bool loaded = false;
    guarded(this, [&] { loaded = storage::loadFilling(m_model, *m_dialogs, path); });
    if (loaded) {
        takeSavedState();
        reportDone(QStringLiteral("Betöltve"), path);
    }
    return loaded;
}

void MainWindow::reportDone(const QString &what, const QString &path)
{
    // "Mentve: /home/anna/VKT10002.txt, 14:05": the whole path, local time.
    const QString file = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
    statusBar()->showMessage(QStringLiteral("%1: %2, %3").arg(what, file,
                                                              QTime::currentTime().toString(QStringLiteral("HH:mm"))));
}

void MainWindow::takeSavedState()
{
    try {
        m_savedText = storage::writePlaintext(m_model);
    } catch (...) {
        m_savedText.clear(); // no text to compare: the exit asks
    }
}

bool MainWindow::hasUnsavedChanges() const
{
    try {
        return storage::writePlaintext(m_model) != m_savedText;
    } catch (...) {
        return true;
    }
}

bool MainWindow::mayEnd()
{
    if (!hasUnsavedChanges())
        return true;
    switch (m_dialogs->question(QStringLiteral("Kilépés"),
                                QStringLiteral("A kitöltött adatok nincsenek mentve. Menti a kitöltést kilépés előtt?"))) {
    case Interaction::Answer::Yes:
        return saveFillingTo(m_fillingPath); // a cancelled or failed save stays
    case Interaction::Answer::No:
        return true;
    case Interaction::Answer::Cancel:
        break;
    }
    return false;
}

void MainWindow::showGuide()
{
    // At the paragraph of the focused field, if a field of this window has the focus.
    QWidget *focus = QApplication::focusWidget();
    showGuideAt(focus && focus->window() == this ? fieldNameOf(focus) : QString());
}

void MainWindow::showGuideAt(const QString &fieldName)
{
    // Modal: the main window waits until the guide is closed. The window is
    // made on first use and kept, with what the user typed into it, until
    // the program ends.
    guarded(this, [&] {
        if (!m_guide)
            m_guide = new GuideWindow(this);
        m_guide->showModallyAt(guidePlaceOf(fieldName));
    });
}

void MainWindow::pickFieldForGuide()
{
    PointerHelp::start(this, [this](QWidget *clicked) { showGuideAt(fieldNameOf(clicked)); });
}

void MainWindow::exitProgram()
{
    if (!mayEnd())
        return;
    emit ending();
    QCoreApplication::exit(0);
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    if (!mayEnd()) {
        event->ignore(); // back to the form
        return;
    }
    event->accept();
    emit ending();
    QCoreApplication::exit(0);
}

} // namespace vkt::ui
