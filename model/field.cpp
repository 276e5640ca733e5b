/*
 * Keeps the value and state of one input field of a return, and of the display elements the rules
 * switch. A Field copies its name, kind and layout from a FieldSpec but keeps a reference to it,
 * so the spec must outlive the field; restoreStart and restoreStartState read the start values
 * from it again. Each write that changes something calls changed, which emits the model's
 * fieldChanged. A NumEdit text, a radio choice through choose and a check group tick then call
 * runHandler, which passes the field to the model's named handler. DisplayElement keeps its own
 * start state and emits elementChanged instead.
 */
#include "field.h"

#include "catalogue.h"
#include "error.h"
#include "returnmodel.h"

#include <algorithm>

namespace vkt {

// Text without CR or LF is returned as it is; otherwise each break becomes one blank, with CR LF
// counting as one: "a\r\nb" gives "a b", "a\n\nb" gives "a  b".
QString singleLine(const QString &text)
{
    if (!text.contains(u'\r') && !text.contains(u'\n'))
        return text;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\r' || c == u'\n') {
            out += u' ';
            // Skipping the LF after a CR is what keeps CR LF from turning into two blanks.
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
        } else {
            out += c;
        }
    }
    return out;
}

QString kindName(FieldKind kind)
{
    switch (kind) {
    case FieldKind::Edit:
        return QStringLiteral("TEdit");
    case FieldKind::NumEdit:
        return QStringLiteral("TPBNumEdit");
    case FieldKind::DateTimePicker:
        return QStringLiteral("TDateTimePicker");
    case FieldKind::RadioGroup:
        return QStringLiteral("TLMDRadioGroup");
    case FieldKind::CheckGroup:
        return QStringLiteral("TLMDCheckGroup");
    case FieldKind::CheckBox:
        return QStringLiteral("TLMDCheckBox");
    case FieldKind::StringGrid:
        return QStringLiteral("TAdvStringGrid");
    }
    // Reached only for a value outside the enumerators; the result is then empty.
    return {};
}

Field::Field(ReturnModel &model, const FieldSpec &def)
    : m_model(model), m_def(def), m_name(QString::fromLatin1(def.name)), m_kind(def.kind), m_order(def.order),
      m_container(QString::fromLatin1(def.container)), m_handler(QString::fromLatin1(def.handler)),
      m_enabled(def.enabled), m_visible(def.visible)
{
    switch (m_kind) {
    case FieldKind::RadioGroup:
        m_items = def.items;
        // A radio group lays out at least one column, so a spec with 0 columns gets 1.
        m_columns = std::max(1, def.columns);
        break;
    case FieldKind::CheckGroup:
        m_items = def.items;
        break;
    case FieldKind::StringGrid:
        m_columnCount = def.columnCount;
        m_rowCount = def.rowCount;
        m_items = def.items;
        break;
    default:
        break;
    }
    // Runs last because the grid and group start values need the items and counts set above.
    setStartValue();
}

void Field::setStartValue()
{
    // Sets members directly without notifying; restoreStart notifies once afterwards, and the
    // constructor needs no notice.
    const FieldSpec &def = m_def;
    m_enabled = def.enabled;
    m_visible = def.visible;
    switch (m_kind) {
    case FieldKind::Edit:
        m_text = QString::fromUtf8(def.text);
        break;
    case FieldKind::NumEdit:
        m_text = QStringLiteral("0");
        break;
    case FieldKind::DateTimePicker:
        m_date = def.date;
        m_minDate = def.minDate;
        m_maxDate = def.maxDate;
        break;
    case FieldKind::RadioGroup:
        // Clamped into -1 to count-1: a start index of 5 with three items becomes 2, and with no
        // items the range is -1 to -1.
        m_itemIndex = std::clamp(def.itemIndex, -1, int(m_items.size()) - 1);
        break;
    case FieldKind::CheckGroup:
        m_checks.assign(size_t(m_items.size()), false);
        break;
    case FieldKind::CheckBox:
        m_checked = false;
        break;
    case FieldKind::StringGrid:
        // Column-major: with 4 rows, the caption of column 2 sits at index 8 and the number of row
        // 3 at index 3. items[0] is never written, so cell (0, 0) stays empty.
        m_cells.assign(size_t(m_columnCount * m_rowCount), QString());
        // Fixed row 0: the column captions; fixed column 0: the row numbers.
        for (int c = 1; c < m_columnCount && c < def.items.size(); ++c)
            m_cells[size_t(c * m_rowCount)] = def.items[c];
        for (int r = 1; r < m_rowCount; ++r)
            m_cells[size_t(r)] = QString::number(r);
        break;
    }
}

void Field::restoreStartState()
{
    // Goes through the setters, so only a state that differs is notified.
    setEnabled(m_def.enabled);
    setVisible(m_def.visible);
}

void Field::restoreStart()
{
    setStartValue();
    // Notifies even when nothing differed, and runs no handler.
    changed();
}

void Field::changed() { emit m_model.fieldChanged(this); }

void Field::runHandler()
{
    // An empty handler name means the field has none.
    if (!m_handler.isEmpty())
        m_model.runHandler(m_handler, *this);
}

void Field::setEnabled(bool enabled)
{
    // Writing the same state is a no-op and emits nothing.
    if (m_enabled == enabled)
        return;
    m_enabled = enabled;
    changed();
}

void Field::setVisible(bool visible)
{
    if (m_visible == visible)
        return;
    m_visible = visible;
    changed();
}

bool Field::isEditable() const
{
    if (!m_enabled || !m_visible)
        return false;
    // A container that names no element of the model leaves only the field's own state to decide.
    if (const DisplayElement *box = m_model.findElement(m_container))
        return box->isEnabled();
    return true;
}

// The focus holder is the field whose component order is 1.
bool Field::isFocusHolder() const { return m_order == 1; }

void Field::setText(const QString &text)
{
    Q_ASSERT(m_kind == FieldKind::Edit || m_kind == FieldKind::NumEdit);
    if (m_text == text)
        return;
    // The model hears of the new text before the handler runs, so the handler and the views both
    // see it.
    m_text = text;
    changed();
    if (m_kind == FieldKind::NumEdit)
        runHandler();
}

Amount Field::value() const
{
    Q_ASSERT(m_kind == FieldKind::NumEdit);
    // Parses the current text with the model's regional settings; a text that is no number throws.
    return numeric::read(m_text, m_model.regional());
}

std::int64_t Field::truncatedValue() const
{
    Q_ASSERT(m_kind == FieldKind::NumEdit);
    return numeric::readTruncated(m_text, m_model.regional());
}

void Field::setValue(Amount value)
{
    Q_ASSERT(m_kind == FieldKind::NumEdit);
    // Goes through setText, so a display form equal to the text changes nothing and runs no
    // handler.
    setText(numeric::displayForm(value, m_model.regional()));
}

void Field::leave()
{
    // value() runs first, so a text that is no number throws before anything is written.
    if (m_kind == FieldKind::NumEdit)
        setValue(value());
}

// --- TDateTimePicker ---

void Field::setDate(const QDate &date)
{
    Q_ASSERT(m_kind == FieldKind::DateTimePicker);
    // A null date is ignored. Otherwise the date is pulled up to the minimum and then down to the
    // maximum, so a date one day before the minimum becomes the minimum.
    if (!date.isValid())
        return;
    QDate d = date;
    if (m_minDate.isValid() && d < m_minDate)
        d = m_minDate;
    if (m_maxDate.isValid() && d > m_maxDate)
        d = m_maxDate;
    if (d == m_date)
        return;
    m_date = d;
    changed();
}

void Field::setMinDate(const QDate &date)
{
    Q_ASSERT(m_kind == FieldKind::DateTimePicker);
    // The check runs before any member changes, so a refused limit leaves the field as it was; a
    // null date clears the limit.
    if (date.isValid() && m_maxDate.isValid() && date > m_maxDate)
        throw Error(QStringLiteral("Date exceeds maximum of %1").arg(m_model.regional().formatDate(m_maxDate)));
    const bool limitChanged = date != m_minDate;
    m_minDate = date;
    // Notifies when the limit changed or the date was moved, and stays silent when neither
    // happened.
    if (m_minDate.isValid() && m_date < m_minDate)
        m_date = m_minDate;
    else if (!limitChanged)
        return;
    changed();
}

void Field::setMaxDate(const QDate &date)
{
    Q_ASSERT(m_kind == FieldKind::DateTimePicker);
    if (date.isValid() && m_minDate.isValid() && date < m_minDate)
        throw Error(QStringLiteral("Date is less than minimum of %1").arg(m_model.regional().formatDate(m_minDate)));
    const bool limitChanged = date != m_maxDate;
    m_maxDate = date;
    if (m_maxDate.isValid() && m_date > m_maxDate)
        m_date = m_maxDate;
    else if (!limitChanged)
        return;
    changed();
}

// --- TLMDRadioGroup ---

void Field::setItemIndex(int index)
{
    Q_ASSERT(m_kind == FieldKind::RadioGroup);
    // Out-of-range writes are clamped: 7 with four items becomes 3, and any negative becomes -1.
    index = std::clamp(index, -1, itemCount() - 1);
    if (index == m_itemIndex)
        return;
    m_itemIndex = index;
    changed();
}

bool Field::choose(int index)
{
    Q_ASSERT(m_kind == FieldKind::RadioGroup);
    index = std::clamp(index, -1, itemCount() - 1);
    // Any negative index clamps to -1 and is refused, so a person can pick an item but never clear
    // the choice.
    if (index == m_itemIndex || index < 0)
        return false;
    m_itemIndex = index;
    changed();
    runHandler(); // OnClick, then OnChange: each group has one of them
    return true;
}

// --- TLMDCheckGroup ---

bool Field::isChecked(int item) const
{
    Q_ASSERT(m_kind == FieldKind::CheckGroup);
    return item >= 0 && size_t(item) < m_checks.size() && m_checks[size_t(item)];
}

void Field::setChecked(int item, bool checked)
{
    Q_ASSERT(m_kind == FieldKind::CheckGroup);
    // Out-of-range items and unchanged ticks return early, so the handler runs only on a real
    // change.
    if (item < 0 || size_t(item) >= m_checks.size() || m_checks[size_t(item)] == checked)
        return;
    m_checks[size_t(item)] = checked;
    changed();
    runHandler();
}

int Field::checkValue() const
{
    Q_ASSERT(m_kind == FieldKind::CheckGroup);
    // Bit i stands for item i: ticks on items 0 and 2 give 1 + 4 = 5.
    int value = 0;
    for (size_t i = 0; i < m_checks.size(); ++i)
        if (m_checks[i])
            value |= 1 << i;
    return value;
}

// --- TLMDCheckBox ---

void Field::setChecked(bool checked)
{
    Q_ASSERT(m_kind == FieldKind::CheckBox);
    if (m_checked == checked)
        return;
    m_checked = checked;
    changed();
}

// --- TAdvStringGrid ---

QString Field::cell(int column, int row) const
{
    Q_ASSERT(m_kind == FieldKind::StringGrid);
    // An index outside the grid yields an empty string without touching m_cells.
    if (column < 0 || column >= m_columnCount || row < 0 || row >= m_rowCount)
        return {};
    return m_cells[size_t(column * m_rowCount + row)];
}

void Field::setCell(int column, int row, const QString &text)
{
    Q_ASSERT(m_kind == FieldKind::StringGrid);
    if (column < 0 || column >= m_columnCount || row < 0 || row >= m_rowCount)
        return;
    // A reference into m_cells, so the write below lands in the grid itself.
    QString &cell = m_cells[size_t(column * m_rowCount + row)];
    if (cell == text)
        return;
    cell = text;
    changed();
}

// --- DisplayElement ---

DisplayElement::DisplayElement(ReturnModel &model, QString name, bool enabled, bool visible)
    : m_model(model), m_name(std::move(name)), m_enabled(enabled), m_visible(visible), m_startEnabled(enabled),
      m_startVisible(visible)
{}

void DisplayElement::restoreStart()
{
    // Goes through the setters, so only a change from the current state emits elementChanged.
    setEnabled(m_startEnabled);
    setVisible(m_startVisible);
}

void DisplayElement::setEnabled(bool enabled)
{
    if (m_enabled == enabled)
        return;
    m_enabled = enabled;
    // Display elements report through elementChanged, not fieldChanged.
    emit m_model.elementChanged(this);
}

void DisplayElement::setVisible(bool visible)
{
    if (m_visible == visible)
        return;
    m_visible = visible;
    emit m_model.elementChanged(this);
}

} // namespace vkt
