#include "ui/sheetbuilder.h"

#include "model/returnmodel.h"
#include "ui/fieldwidgets.h"
#include "ui/headerbar.h"
#include "ui/layout.h"
#include "ui/style.h"

#include <QAbstractButton>
#include <QFontInfo>
#include <QFontMetrics>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QTabBar>
#include <QTabWidget>
#include <algorithm>
#include <limits>

namespace vkt::ui {

namespace {

QString key(QStringView name) { return name.toString().toLower(); }

Qt::Alignment toAlignment(const layout::LabelSpec &def)
{
    Qt::Alignment a;
    switch (def.align) {
    case layout::Align::Left:
        a = Qt::AlignLeft;
        break;
    case layout::Align::Center:
        a = Qt::AlignHCenter;
        break;
    case layout::Align::Right:
        a = Qt::AlignRight;
        break;
    case layout::Align::Justify:
        a = Qt::AlignJustify;
        break;
    }
    switch (def.valign) {
    case layout::VAlign::Top:
        a |= Qt::AlignTop;
        break;
    case layout::VAlign::Center:
        a |= Qt::AlignVCenter;
        break;
    case layout::VAlign::Bottom:
        a |= Qt::AlignBottom;
        break;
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

// The least room between the lines of two captions: a caption set right
// under another reads as the end of that one.
constexpr int kCaptionsApart = 4;

// A caption that grew upwards past its row onto the text above it, its lines
// set closer together, moves down until it is clear of that text. Where the
// room down to the next text below holds its lines at the face's own spacing,
// it takes that spacing back (its last line then may stand lower than its
// field's text); otherwise it keeps its lines close and moves as far as the
// text below allows.
void clearOfTheRowAbove(QLabel *caption, const layout::FieldLayout &look)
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
    if (above + kCaptionsApart <= own.top())
        return;
    const QString close = caption->text();
    caption->setText(look.caption.html());
    const int natural = neededHeight(caption, own.width());
    const int top = std::max(above + kCaptionsApart, own.bottom() + 1 - natural);
    if (below == std::numeric_limits<int>::max() || top + natural + kCaptionsApart <= below) {
        caption->setGeometry(own.x(), top, own.width(), natural);
        return;
    }
    caption->setText(close);
    const int y = std::min(above + kCaptionsApart, std::max(own.top(), below - own.height()));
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

// Sets the blanks of a wrapping label a pixel narrower when its text then
// fits the height at its width (a line that misses its box by a letter keeps
// it instead of leaving the letter alone on a line below); returns whether
// it fits.
bool narrowBlanksToFit(QLabel *label, int width, int height)
{
    const QFont own = label->font();
    QFont narrower = own;
    narrower.setWordSpacing(-1);
    label->setFont(narrower);
    if (neededHeight(label, width) <= height)
        return true;
    label->setFont(own);
    return false;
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
        if (def.wrap && def.runs.empty() && neededHeight(label, def.rect.w) > h
            && !narrowBlanksToFit(label, def.rect.w, h)) {
            // More lines than the box holds at the face's own line spacing,
            // even with narrower blanks: the lines closer together first (the
            // letters keep their size), then more room (upwards for a caption
            // that stands on its field's row).
            tightenLines(label, def);
            const int needed = neededHeight(label, def.rect.w);
            if (needed > h) {
                if (def.valign == layout::VAlign::Bottom)
                    y -= needed - h;
                h = needed;
            }
        } else if (def.wrap && def.runs.empty() && def.valign == layout::VAlign::Top
                   && def.background == layout::kTransparent) {
            // A see-through text takes no more room than its lines need.
            h = std::min(h, std::max(neededHeight(label, def.rect.w), 1));
        }
        label->setGeometry(def.rect.x, y, def.rect.w, std::max(h, 1));
    }
    return label;
}

// A one-line caption in front of its field ends where the field begins (the
// blanks at its end may run under it); a text whose letters reach further
// wraps onto lines set one face height apart, its last line level with the
// field.
void fitBeforeItsField(QLabel *caption, const layout::FieldLayout &look)
{
    const QRect r = caption->geometry();
    const int room = look.rect.x - r.x();
    if (look.caption.rect.w > 0 || r.x() >= look.rect.x || r.right() < look.rect.x || r.bottom() < look.rect.y
        || r.top() > look.rect.bottom() || room <= 0)
        return;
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

// Puts the children of a container in the order in which they are shown,
// top to bottom, left to right: the order in which a screen reader reads
// them. (The children list is also the stacking order: a label that then
// lies over a control it overlaps goes back under it.)
void orderAsShown(QWidget *container)
{
    QList<QWidget *> children;
    for (QObject *o : container->children())
        if (auto *w = qobject_cast<QWidget *>(o); w && !w->isWindow())
            children.append(w);
    std::stable_sort(children.begin(), children.end(), [](const QWidget *a, const QWidget *b) {
        return a->y() != b->y() ? a->y() < b->y() : a->x() < b->x();
    });
    for (QWidget *w : std::as_const(children))
        w->raise();
    for (int i = 0; i < children.size(); ++i) {
        if (!qobject_cast<QLabel *>(children[i]))
            continue;
        for (int j = 0; j < i; ++j) {
            if (!qobject_cast<QLabel *>(children[j]) && children[j]->geometry().intersects(children[i]->geometry())) {
                children[i]->stackUnder(children[j]);
                break;
            }
        }
    }
}

// The amounts of sheet "H" stand in the gaps of the sentences of their
// items, in reading order.
void placeInGaps(ItemGroup *group, QList<QPair<layout::Rect, QWidget *>> amounts)
{
    std::stable_sort(amounts.begin(), amounts.end(), [](const auto &a, const auto &b) {
        return a.first.y != b.first.y ? a.first.y < b.first.y : a.first.x < b.first.x;
    });
    QList<QWidget *> widgets;
    for (const auto &a : amounts) {
        a.second->setFixedSize(a.first.w, a.first.h);
        widgets.append(a.second);
    }
    group->placeInGaps(widgets);
}

} // namespace

SheetBuilder::SheetBuilder(ReturnModel &model, QWidget *content) : m_model(model)
{
    buildFrame(content);
    buildTabOrder();
}

void SheetBuilder::buildFrame(QWidget *content)
{
    const layout::WindowSpec &def = layout::mainWindow();

    auto *panel1 = new QFrame(content);
    panel1->setObjectName(QStringLiteral("Panel1"));
    panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel1->setLineWidth(1);
    panel1->setGeometry(def.panel1.x, def.panel1.y, def.panel1.w, def.panel1.h);
    setBackground(panel1, toColor(def.panel1Color));
    m_panels.insert(key(u"Panel1"), panel1);
    buildLabelsIn(panel1);

    m_pageControl = new QTabWidget(panel1);
    m_pageControl->setObjectName(QStringLiteral("LMDPageControl1"));
    m_pageControl->setGeometry(def.pageControl.x, def.pageControl.y, def.pageControl.w, def.pageControl.h);
    m_pageControl->setDocumentMode(false);
    m_pageControl->tabBar()->setFont(toFont(def.font));
    m_pageControl->tabBar()->setAccessibleName(QStringLiteral("Lapok"));

    // The tab sheets, empty until they are built.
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
            QWidget *w = createControl(*field, &look, content);
            w->setGeometry(look.rect.x, look.rect.y, look.rect.w, look.rect.h);
            m_controls.insert(key(field->name()), w);
        }
    }
    m_focusHolder = qobject_cast<TextEdit *>(m_controls.value(key(u"Edit11")));
    Q_ASSERT(m_focusHolder);
}

void SheetBuilder::buildSheet(const QString &sheetName) { buildPanels(sheetName, std::numeric_limits<int>::max()); }

// What one call of buildPanels builds: the panels whose top lies above the
// height asked for, with their group boxes.
struct SheetBuilder::PanelBatch {
    QSet<QString> names; // of the panels
    QList<QWidget *> panels;
    QList<QWidget *> containers; // the panels and their group boxes
    bool complete = true;        // no panel of the sheet is left for later
};

void SheetBuilder::buildPanels(const QString &sheetName, int above)
{
    if (m_builtSheets.contains(sheetName))
        return;
    QWidget *sheet = m_panels.value(key(sheetName));
    if (!sheet)
        return;

    PanelBatch batch;
    for (const layout::PanelSpec *p : layout::panelsOf(sheetName)) {
        if (m_panels.contains(key(p->name)))
            continue;
        if (p->rect.y >= above)
            batch.complete = false;
        else
            buildPanel(*p, sheet, batch);
    }
    for (QWidget *c : std::as_const(batch.containers))
        buildLabelsIn(c);
    buildFields(sheetName, sheet, batch.names);

    // Display elements: the warnings and the group boxes of sheet "E".
    for (const auto &element : m_model.elements())
        showState(*element);
    // A screen reader reads the sheet as it is shown.
    for (QWidget *c : std::as_const(batch.containers))
        orderAsShown(c);
    for (QWidget *p : std::as_const(batch.panels))
        p->show();
    if (batch.complete) {
        m_builtSheets.insert(sheetName);
        nameItemsApart(sheet);
    }
    if (!batch.names.isEmpty())
        buildTabOrder();
}

void SheetBuilder::buildPanel(const layout::PanelSpec &p, QWidget *sheet, PanelBatch &batch)
{
    batch.names.insert(p.name);
    auto *frame = new QFrame(sheet);
    frame->setObjectName(p.name);
    frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    frame->setLineWidth(1);
    frame->setGeometry(p.rect.x, p.rect.y, p.rect.w, p.rect.h);
    frame->setProperty(kSectionHeaderProperty, p.highlights);
    frame->setAccessibleName(p.header.caption.trimmed());
    m_panels.insert(key(p.name), frame);
    batch.containers.append(frame);
    batch.panels.append(frame);

    auto *bar = new HeaderBar(p.header, frame);
    bar->setGeometry(p.header.rect.x, p.header.rect.y, p.header.rect.w, p.header.rect.h);
    m_headers.insert(p.header.name, bar);
    if (p.header.highlightable && !m_litHeader.isEmpty())
        bar->setLook(p.header.name == m_litHeader ? layout::highlightedLook() : layout::dimmedLook());

    for (const layout::GroupBoxSpec &g : layout::groupBoxes()) {
        if (g.panel != p.name)
            continue;
        auto *box = new QGroupBox(g.caption, frame);
        box->setObjectName(g.name);
        box->setFont(toFont(g.font));
        box->setGeometry(g.rect.x, g.rect.y, g.rect.w, g.rect.h);
        m_panels.insert(key(g.name), box);
        batch.containers.append(box);
    }
}

void SheetBuilder::buildLabelsIn(QWidget *container)
{
    for (const layout::LabelSpec *l : layout::labelsIn(container->objectName())) {
        QLabel *label = makeLabel(*l, container);
        if (!l->name.isEmpty())
            m_labels.insert(key(l->name), label);
    }
}

void SheetBuilder::buildFields(const QString &sheetName, QWidget *sheet, const QSet<QString> &panelNames)
{
    QList<QPair<layout::Rect, QWidget *>> gapAmounts;
    QList<QPair<QLabel *, const layout::FieldLayout *>> grownCaptions;
    QString gapGroup;
    for (const layout::FieldLayout &look : layout::fieldLayouts()) {
        if (look.tab != sheetName || !panelNames.contains(look.panel))
            continue;
        Field *field = m_model.find(look.name);
        if (!field)
            continue;
        QWidget *w = buildField(look, *field, sheet, grownCaptions);
        if (w && !look.overlays.isEmpty()) {
            gapAmounts.append({look.rect, w});
            gapGroup = look.overlays;
        }
    }

    for (const auto &[caption, grownLook] : std::as_const(grownCaptions))
        clearOfTheRowAbove(caption, *grownLook);
    if (auto *group = dynamic_cast<ItemGroup *>(m_controls.value(key(gapGroup))))
        placeInGaps(group, gapAmounts);
}

QWidget *SheetBuilder::buildField(const layout::FieldLayout &look, Field &field, QWidget *sheet,
                                  QList<QPair<QLabel *, const layout::FieldLayout *>> &grownCaptions)
{
    QWidget *container = m_panels.value(key(look.container), sheet);
    const auto containerOf = [&](const layout::LabelSpec &l) { return m_panels.value(key(l.container), container); };
    QLabel *caption = nullptr;
    if (look.caption.present() && field.kind() != FieldKind::CheckBox) {
        caption = makeLabel(look.caption, containerOf(look.caption));
        caption->setObjectName(field.name() + QStringLiteral("_caption"));
        fitBeforeItsField(caption, look);
    }
    QWidget *w = createControl(field, &look, container);
    if (!w)
        return nullptr;
    if (caption && caption->y() < look.caption.rect.y)
        grownCaptions.append({caption, &look});
    w->setGeometry(look.rect.x, look.rect.y, look.rect.w, look.rect.h);
    m_controls.insert(key(field.name()), w);
    if (look.unit.present())
        makeLabel(look.unit, containerOf(look.unit));
    if (look.suffix.present())
        makeLabel(look.suffix, containerOf(look.suffix));
    return w;
}

void SheetBuilder::nameItemsApart(QWidget *sheet)
{
    // An item whose text stands in another group of the sheet too ("Nem
    // választok egyszerűsített meghatározási módot" for 2009 and for 2010)
    // is named with its group.
    QHash<QString, int> count;
    QList<QPair<ItemGroup *, QAbstractButton *>> items;
    for (QWidget *w : std::as_const(m_controls)) {
        auto *group = dynamic_cast<ItemGroup *>(w);
        if (!group || !sheet->isAncestorOf(group))
            continue;
        for (int i = 0; i < group->buttonCount(); ++i) {
            items.append({group, group->button(i)});
            ++count[group->button(i)->accessibleName()];
        }
    }
    for (const auto &[group, button] : std::as_const(items))
        if (count.value(button->accessibleName()) > 1)
            button->setAccessibleName(QStringLiteral("%1 (%2)").arg(button->accessibleName(), group->accessibleName()));
}

void SheetBuilder::buildSheetOf(const QString &container)
{
    const QString sheet = layout::sheetOf(container);
    if (!sheet.isEmpty())
        buildSheet(sheet);
}

void SheetBuilder::buildTabOrder()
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

QWidget *SheetBuilder::control(QStringView fieldName)
{
    if (!m_controls.contains(key(fieldName)))
        if (const layout::FieldLayout *look = layout::fieldLayout(fieldName))
            buildSheetOf(look->tab);
    return m_controls.value(key(fieldName));
}

HeaderBar *SheetBuilder::header(QStringView name)
{
    if (!m_headers.contains(name.toString()))
        for (const layout::PanelSpec &p : layout::panels())
            if (p.header.name == name)
                buildSheetOf(p.tab);
    return m_headers.value(name.toString());
}

QWidget *SheetBuilder::panel(QStringView name)
{
    if (!m_panels.contains(key(name)))
        buildSheetOf(name.toString());
    return m_panels.value(key(name));
}

QLabel *SheetBuilder::label(QStringView name)
{
    if (!m_labels.contains(key(name)))
        if (const layout::LabelSpec *l = layout::label(name))
            buildSheetOf(l->container);
    return m_labels.value(key(name));
}

void SheetBuilder::lightHeader(const QString &name)
{
    m_litHeader = name;
    for (const layout::PanelSpec &p : layout::panels()) {
        if (!p.header.highlightable)
            continue;
        if (HeaderBar *bar = m_headers.value(p.header.name))
            bar->setLook(p.header.name == name ? layout::highlightedLook() : layout::dimmedLook());
    }
}

void SheetBuilder::showState(const DisplayElement &element)
{
    if (QWidget *box = m_panels.value(key(element.name()))) {
        box->setEnabled(element.isEnabled());
        // Its fields say why they are greyed, or no longer.
        for (QWidget *child : box->findChildren<QWidget *>())
            if (FieldControl *control = controlOf(child))
                control->refresh();
        return;
    }
    if (QLabel *label = m_labels.value(key(element.name())))
        label->setHidden(!element.isVisible());
}

} // namespace vkt::ui
