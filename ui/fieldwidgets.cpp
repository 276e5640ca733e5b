/*
 * Builds the widgets for text, tick and choice fields, each a Qt widget that is also a
 * FieldControl: its constructor refreshes from the field, connects the widget's user signal to
 * userWrite, then calls followField. ItemGroup places its buttons and wrapping labels by hand in
 * columns, and placeInGaps can swap an item's label for a flow of word labels with amount widgets
 * in its gaps. createControl picks the class by field kind, then applies fonts and an accessible
 * name.
 */
#include "ui/fieldwidgets.h"

#include "model/returnmodel.h"
#include "ui/datepicker.h"
#include "ui/flowlayout.h"
#include "ui/numedit.h"
#include "ui/spokennames.h"
#include "ui/stringgrid.h"
#include "ui/style.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QKeyEvent>
#include <QRadioButton>
#include <algorithm>

namespace vkt::ui {

namespace {

// The text with every run of blanks made one blank, and no blanks at the ends.
QString singleSpaced(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        // A blank is dropped at the start and after another blank, so at most one trailing blank
        // remains: "  a   b " becomes "a b".
        if (c == QLatin1Char(' ') && (out.isEmpty() || out.back() == QLatin1Char(' ')))
            continue;
        out.append(c);
    }
    if (out.endsWith(QLatin1Char(' ')))
        out.chop(1);
    return out;
}

// The pieces of an item text between its gaps (runs of ten or more blanks).
QStringList splitAtGaps(const QString &text)
{
    QStringList pieces;
    qsizetype start = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        if (text[i] != QLatin1Char(' ')) {
            ++i;
            continue;
        }
        qsizetype j = i;
        while (j < text.size() && text[j] == QLatin1Char(' '))
            ++j;
        // Shorter runs stay inside a piece. The last piece is always added, so n gaps give n+1
        // pieces and a leading gap gives an empty first piece: "Total", ten blanks, "Ft" gives
        // "Total" and "Ft".
        if (j - i >= 10) {
            pieces.append(text.mid(start, i - start));
            start = j;
        }
        i = j;
    }
    pieces.append(text.mid(start));
    return pieces;
}

} // namespace

// ---------------------------------------------------------------- TextEdit

TextEdit::TextEdit(Field &field, QWidget *parent) : QLineEdit(parent), FieldControl(field, *this)
{
    setObjectName(field.name());
    if (field.name().compare(u"Edit11", Qt::CaseInsensitive) == 0) {
        // The focus holder takes no typed text and shows nothing: no text
        // (its field keeps the start text "Edit11" for the saved filling,
        // which a screen reader would read out as its value), no frame, no
        // field colour, no focus mark in the corner of the window.
        m_focusHolder = true;
        setReadOnly(true);
        setFrame(false);
        QPalette pal = palette();
        for (QPalette::ColorRole role :
             {QPalette::Base, QPalette::Text, QPalette::Highlight, QPalette::HighlightedText})
            pal.setColor(role, Qt::transparent);
        setPalette(pal);
        setAttribute(Qt::WA_MacShowFocusRect, false);
        setAccessibleDescription(QStringLiteral("A Tab az első mezőre visz, a Ctrl+Tab és a Ctrl+PgDn a következő "
                                                "lapra, a Ctrl+Shift+Tab és a Ctrl+PgUp az előzőre."));
    }
    // Refreshing before the connection means the first setText reaches no handler.
    refresh();
    connect(this, &QLineEdit::textChanged, this, &TextEdit::onTextChanged);
    followField();
}

void TextEdit::showValue()
{
    if (m_focusHolder)
        return;
    // Equal text is left alone so the caret and the change signal are untouched; otherwise the old
    // caret is kept, clamped to the new length.
    if (text() != m_field.text()) {
        const int pos = cursorPosition();
        setText(m_field.text());
        setCursorPosition(std::min(pos, int(text().size())));
    }
}

void TextEdit::onTextChanged(const QString &)
{
    // Changes made by showValue run with m_syncing set and are no user input.
    if (m_syncing)
        return;
    // dropUnencodable rewrites the line with signals blocked, so this handler is not re-entered,
    // and text() below reads the filtered text.
    dropUnencodable(this); // what the saved filling cannot hold does not go in
    userWrite([&] { m_field.setText(text()); });
}

// ---------------------------------------------------------------- TickBox

TickBox::TickBox(Field &field, const QString &caption, QWidget *parent)
    : QCheckBox(caption, parent), FieldControl(field, *this)
{
    setObjectName(field.name());
    setAccessibleName(caption.simplified());
    refresh();
    // clicked, unlike toggled, is not emitted by the setChecked of showValue.
    connect(this, &QCheckBox::clicked, this, [this](bool on) { userWrite([&] { m_field.setChecked(on); }); });
    followField();
}

void TickBox::showValue()
{
    if (isChecked() != m_field.isChecked())
        setChecked(m_field.isChecked());
}

// ---------------------------------------------------------------- ItemGroup

void ClickLabel::mousePressEvent(QMouseEvent *event)
{
    QLabel::mousePressEvent(event);
    if (isEnabled())
        emit clicked();
}

ItemGroup::ItemGroup(Field &field, const QString &caption, QWidget *parent)
    : QGroupBox(caption, parent), FieldControl(field, *this)
{
    setObjectName(field.name());
    // Without a caption the field name is the accessible name.
    setAccessibleName(caption.isEmpty() ? field.name() : caption);
}

void ItemGroup::build()
{
    // Items are placed by hand (layoutItems): the groups hold many wrapping
    // texts, and the layout engine would measure each of them many times.
    const int n = m_field.itemCount();
    // Each item gets a row widget holding its button and label; the row has no layout, layoutItems
    // sets all geometry.
    for (int i = 0; i < n; ++i) {
        auto *row = new QWidget(this);
        QAbstractButton *button = makeButton(i);
        button->setParent(row);
        button->setAccessibleName(singleSpaced(m_field.items().at(i)));
        auto *text = new ClickLabel(singleSpaced(m_field.items().at(i)), row);
        text->setObjectName(QStringLiteral("%1_item%2").arg(m_field.name()).arg(i));
        text->setWordWrap(true);
        text->setTextFormat(Qt::PlainText);
        text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        // A click on the text focuses and clicks the button, so the group's own click handlers run
        // as for a direct click; a greyed button ignores it.
        QObject::connect(text, &ClickLabel::clicked, button, [button] {
            if (!button->isEnabled())
                return;
            button->setFocus(Qt::MouseFocusReason);
            button->click();
        });
        m_buttons.append(button);
        m_texts.append(text);
        m_rows.append(row);
    }
}

void ItemGroup::resizeEvent(QResizeEvent *event)
{
    QGroupBox::resizeEvent(event);
    layoutItems();
}

void ItemGroup::layoutItems()
{
    const int n = int(m_rows.size());
    if (n == 0)
        return;
    // Rows round up: 7 items in 2 columns give 4 rows.
    const int columns = std::max(1, m_field.columns());
    const int rows = (n + columns - 1) / columns;
    const QRect inner = contentsRect().adjusted(6, title().isEmpty() ? 4 : 2, -6, -2);
    const int spacing = 12;
    // An inner width of 400 in 2 columns gives (400 - 12) / 2 = 194 per column; with a 16-pixel
    // button the text gets 194 - 16 - 4 = 174.
    const int columnWidth = (inner.width() - (columns - 1) * spacing) / columns;
    const QSize box = m_buttons.front()->sizeHint();
    const int textWidth = std::max(1, columnWidth - box.width() - 4);

    struct Place {
        int buttonY, textY, height;
    };
    std::vector<Place> places(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        QWidget *text = m_texts[i];
        const QFontMetrics fm(text->font());
        const int lineHeight = fm.height();
        int textHeight;
        // A label's height is measured with word wrap at the text width, in a rect tall enough
        // never to clip.
        if (auto *label = qobject_cast<QLabel *>(text))
            textHeight =
                fm.boundingRect(QRect(0, 0, textWidth, 100000), Qt::TextWordWrap | Qt::AlignLeft, label->text())
                    .height();
        else
            textHeight = text->hasHeightForWidth() ? text->heightForWidth(textWidth) : text->sizeHint().height();
        // Accented capitals ("Éves") reach above the face's ascent: the
        // label keeps that much room above its first line, or it would cut
        // the accents off.
        int accentRoom = 0;
        if (auto *label = qobject_cast<QLabel *>(text)) {
            // How far the unwrapped text's bounding box reaches above the ascent.
            const int above = -fm.boundingRect(label->text()).top() - fm.ascent();
            accentRoom = above > 0 ? above + 1 : 0; // one pixel for the accent's smoothed edge
            label->setContentsMargins(0, accentRoom, 0, 0);
            textHeight += accentRoom;
        }
        Place &p = places[size_t(i)];
        int firstLine = lineHeight;
        if (!qobject_cast<QLabel *>(text)) {
            // A sentence with amounts: its lines are as tall as the amounts.
            for (QObject *child : text->children())
                if (auto *w = qobject_cast<QWidget *>(child))
                    firstLine = std::max(firstLine, w->sizeHint().height());
        }
        // The button is centred on the first line: a 24-pixel line and a 16-pixel button give
        // buttonY 4.
        p.buttonY = std::max(0, (firstLine - box.height()) / 2);
        // The label is centred on the button and raised by its accent margin, so its first line
        // keeps its place.
        p.textY = std::max(0, (box.height() - lineHeight) / 2 - accentRoom);
        if (!qobject_cast<QLabel *>(text))
            p.textY = 0;
        p.height = std::max(p.buttonY + box.height(), p.textY + textHeight);
    }
    // The items fill the columns top down; the columns share their row
    // lines, each row as tall as its tallest item, and the rows spread
    // evenly over the height of the group.
    std::vector<int> rowHeight(static_cast<size_t>(rows), 0);
    // Item i sits in column i / rows and row i % rows: with 4 rows item 5 is in column 1, row 1.
    for (int i = 0; i < n; ++i)
        rowHeight[size_t(i % rows)] = std::max(rowHeight[size_t(i % rows)], places[size_t(i)].height);
    int total = 0;
    for (int h : rowHeight)
        total += h;
    // Rows summing to 120 in an inner height of 200 over 4 rows give a gap of 20, the first row 10
    // below the top; too little height gives no gap.
    const int gap = std::max(0, (inner.height() - total) / rows);
    std::vector<int> rowTop(static_cast<size_t>(rows), 0);
    for (int r = 0, y = inner.top() + gap / 2; r < rows; ++r) {
        rowTop[size_t(r)] = y;
        y += rowHeight[size_t(r)] + gap;
    }
    for (int i = 0; i < n; ++i) {
        const Place &p = places[size_t(i)];
        const int x = inner.left() + (i / rows) * (columnWidth + spacing);
        // A row widget is as tall as its own item, not its row, so shorter items sit at the row's
        // top.
        m_rows[i]->setGeometry(x, rowTop[size_t(i % rows)], columnWidth, p.height);
        m_buttons[i]->setGeometry(0, p.buttonY, box.width(), box.height());
        m_texts[i]->setGeometry(box.width() + 4, p.textY, textWidth, p.height - p.textY);
    }
}

void ItemGroup::showLockNote(const QString &note)
{
    FieldControl::showLockNote(note);
    // An item's own description (the keys of a choice) comes back with the group's.
    if (m_openItemDescriptions.isEmpty())
        for (QAbstractButton *b : std::as_const(m_buttons))
            m_openItemDescriptions.append(b->accessibleDescription());
    for (qsizetype i = 0; i < m_buttons.size(); ++i) {
        m_buttons[i]->setToolTip(note);
        // value(i) gives an empty description for an index beyond the saved list.
        m_buttons[i]->setAccessibleDescription(note.isEmpty() ? m_openItemDescriptions.value(i) : note);
    }
}

QAbstractButton *ItemGroup::button(int item) const { return m_buttons.value(item); }

void ItemGroup::setItemFont(const QFont &font)
{
    // Only the rows get the font, so the group box keeps its caption font.
    for (QWidget *row : std::as_const(m_rows))
        row->setFont(font);
    if (isVisible())
        layoutItems(); // otherwise the resize on showing places them
}

void ItemGroup::placeInGaps(const QList<QWidget *> &widgets)
{
    int next = 0;
    // Widgets go one per gap in order; items without a gap are skipped, and the loop ends when the
    // widgets run out.
    for (int i = 0; i < m_rows.size() && next < widgets.size(); ++i) {
        const QString item = m_field.items().at(i);
        const QStringList pieces = splitAtGaps(item);
        if (pieces.size() < 2)
            continue;
        QWidget *row = m_rows[i];
        // Replace the wrapped text by the words of the sentence with the
        // amounts in its gaps.
        QWidget *old = m_texts[i];
        auto *sentence = new QWidget(row);
        auto *flow = new FlowLayout(sentence, 4, 2);
        QAbstractButton *button = m_buttons[i];
        for (int p = 0; p < pieces.size(); ++p) {
            // Each word is its own label so the FlowLayout can wrap between words, and a click on
            // any word acts like a click on the item's text.
            const QStringList words = pieces[p].split(QLatin1Char(' '), Qt::SkipEmptyParts);
            for (const QString &word : words) {
                auto *w = new ClickLabel(word, sentence);
                w->setTextFormat(Qt::PlainText);
                QObject::connect(w, &ClickLabel::clicked, button, [button] {
                    if (!button->isEnabled())
                        return;
                    button->setFocus(Qt::MouseFocusReason);
                    button->click();
                });
                flow->addWidget(w);
            }
            // An amount goes only between two pieces, none after the last.
            if (p + 1 < pieces.size() && next < widgets.size()) {
                QWidget *amount = widgets[next++];
                amount->setParent(sentence);
                // The amount's name tells which sentence it completes; its
                // description reads the sentence, "…" where amounts stand.
                amount->setAccessibleDescription(pieces.join(QStringLiteral(" … ")).simplified() + QLatin1Char(' ')
                                                 + amount->accessibleDescription());
                flow->addWidget(amount);
            }
        }
        if (old)
            old->deleteLater();
        // layoutItems now sees a widget that is not a QLabel and measures it by height for width.
        m_texts[i] = sentence;
        sentence->show();
    }
    if (isVisible())
        layoutItems();
}

// ---------------------------------------------------------------- RadioGroup

RadioGroup::RadioGroup(Field &field, const QString &caption, QWidget *parent)
    : ItemGroup(field, caption, parent), m_group(new QButtonGroup(this))
{
    m_group->setExclusive(true);
    setAccessibleDescription(radioKeysHint());
    build();
    // Buttons exist only after build, so each gets the hint here.
    for (QAbstractButton *button : std::as_const(m_buttons))
        button->setAccessibleDescription(radioKeysHint());
    refresh();
    // Only a choice of the user runs the rule, and only when it changes.
    connect(m_group, &QButtonGroup::idClicked, this, [this](int id) { userWrite([&] { m_field.choose(id); }); });
    followField();
}

QAbstractButton *RadioGroup::makeButton(int item)
{
    auto *button = new QRadioButton;
    button->setObjectName(QStringLiteral("%1_%2").arg(m_field.name()).arg(item));
    // The id equals the item index, so checkedId compares directly with itemIndex.
    m_group->addButton(button, item);
    button->installEventFilter(this);
    return button;
}

bool RadioGroup::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return ItemGroup::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    // With any modifier but the keypad one the key is left to Qt.
    if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    int step = 0;
    switch (key->key()) {
    case Qt::Key_Down:
    case Qt::Key_Right:
        step = 1;
        break;
    case Qt::Key_Up:
    case Qt::Key_Left:
        step = -1;
        break;
    default:
        return false;
    }
    // The focus goes to the next item that can be chosen; the choice stays.
    const auto at = m_buttons.indexOf(qobject_cast<QAbstractButton *>(watched));
    if (at < 0)
        return false;
    // The search stops at either end without wrapping and skips greyed and hidden items.
    for (qsizetype i = at + step; i >= 0 && i < m_buttons.size(); i += step) {
        if (m_buttons[i]->isEnabled() && m_buttons[i]->isVisibleTo(this)) {
            m_buttons[i]->setFocus(Qt::TabFocusReason);
            break;
        }
    }
    // Arrow keys are consumed even when no item is found, so Qt's own arrow handling of radio
    // buttons does not run.
    return true;
}

void RadioGroup::showValue()
{
    const int index = m_field.itemIndex();
    if (m_group->checkedId() != index) {
        if (QAbstractButton *b = m_group->button(index)) {
            b->setChecked(true);
        } else {
            // An exclusive group keeps one button checked, so it is made non-exclusive while every
            // mark is cleared, for an index with no button such as -1.
            m_group->setExclusive(false);
            for (QAbstractButton *b : m_group->buttons())
                b->setChecked(false);
            m_group->setExclusive(true);
        }
    }
}

// ---------------------------------------------------------------- CheckGroup

CheckGroup::CheckGroup(Field &field, const QString &caption, QWidget *parent) : ItemGroup(field, caption, parent)
{
    setAccessibleDescription(QStringLiteral("Több tétel is bejelölhető: a szóköz jelöl vagy töröl."));
    build();
    refresh();
    followField();
}

QAbstractButton *CheckGroup::makeButton(int item)
{
    auto *button = new QCheckBox;
    button->setObjectName(QStringLiteral("%1_%2").arg(m_field.name()).arg(item));
    // The item is captured by value, so each box writes its own index.
    connect(button, &QCheckBox::clicked, this,
            [this, item](bool on) { userWrite([&] { m_field.setChecked(item, on); }); });
    return button;
}

void CheckGroup::showValue()
{
    for (int i = 0; i < m_buttons.size(); ++i)
        if (m_buttons[i]->isChecked() != m_field.isChecked(i))
            m_buttons[i]->setChecked(m_field.isChecked(i));
}

// ---------------------------------------------------------------- factory

QWidget *createControl(Field &field, const layout::FieldLayout *look, QWidget *parent)
{
    QWidget *w = nullptr;
    switch (field.kind()) {
    case FieldKind::Edit:
        w = new TextEdit(field, parent);
        break;
    case FieldKind::NumEdit:
        w = new NumEdit(field, parent);
        break;
    case FieldKind::DateTimePicker:
        w = new DatePicker(field, parent);
        break;
    case FieldKind::RadioGroup: {
        auto *g = new RadioGroup(field, look ? look->groupCaption : QString(), parent);
        if (look) {
            // The group's own font shows only in its caption, so it is set only when there is one;
            // the items take the look's font.
            if (!look->groupCaption.isEmpty())
                g->setFont(toFont(look->groupCaptionFont));
            g->setItemFont(toFont(look->font));
        }
        w = g;
        break;
    }
    case FieldKind::CheckGroup: {
        auto *g = new CheckGroup(field, look ? look->groupCaption : QString(), parent);
        if (look) {
            if (!look->groupCaption.isEmpty())
                g->setFont(toFont(look->groupCaptionFont));
            g->setItemFont(toFont(look->font));
        }
        w = g;
        break;
    }
    case FieldKind::CheckBox:
        w = new TickBox(field, look ? look->caption.text() : QString(), parent);
        break;
    case FieldKind::StringGrid:
        w = new StringGrid(field, layout::gridLayout(field.name()), parent);
        break;
    }
    if (w && look) {
        // Groups and the grid are left out: a group's own font is its caption font, and the grid
        // gets no look font here.
        if (field.kind() != FieldKind::RadioGroup && field.kind() != FieldKind::CheckGroup
            && field.kind() != FieldKind::StringGrid)
            w->setFont(toFont(look->font));
    }
    if (w) {
        // A spoken name wins; else a name the control already set, such as a caption, stays; else
        // the field name.
        const QString name = spokenName(field, look);
        if (!name.isEmpty())
            w->setAccessibleName(name);
        else if (w->accessibleName().isEmpty())
            w->setAccessibleName(field.name());
    }
    return w;
}

} // namespace vkt::ui
