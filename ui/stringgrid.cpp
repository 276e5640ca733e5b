/*
 * Shows a table field in a QTableView. GridModel maps view cells onto the field's cells shifted by
 * one, so the field's row 0 gives the column captions and its column 0 the row captions.
 * CellDelegate passes line editors through keepEncodable before editing starts. StringGrid takes
 * fonts, row height and column widths from the layout, narrows the columns to fit its width on
 * every resize, and steers the wheel, Tab and incoming focus so the keyboard walks only through
 * the filled rows. Edits reach the field through setData, and showValue makes the view reread
 * every cell and caption.
 */
#include "ui/stringgrid.h"

#include "ui/spokennames.h"
#include "ui/style.h"

#include <QApplication>
#include <QFocusEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QStyle>
#include <QWheelEvent>
#include <algorithm>

namespace vkt::ui {

// The field is held by reference, so it must outlive the model.
GridModel::GridModel(Field &field, QObject *parent) : QAbstractTableModel(parent), m_field(field) {}

int GridModel::rowCount(const QModelIndex &parent) const
{
    // The field's row count includes its caption row, hence the minus one; std::max keeps a field
    // with no rows at 0 instead of -1. For example, a field with 4 rows shows 3.
    return parent.isValid() ? 0 : std::max(0, m_field.rowCount() - 1);
}

int GridModel::columnCount(const QModelIndex &parent) const
{
    // Same as the rows: the caption column is not counted.
    return parent.isValid() ? 0 : std::max(0, m_field.columnCount() - 1);
}

QVariant GridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    // Field cells are addressed column first, shifted past the captions, so view (row 0, column 0)
    // reads field cell(1, 1).
    const QString text = m_field.cell(index.column() + 1, index.row() + 1);
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return text;
    // Uses the 1-based row number and the caption from field row 0 of the same column.
    if (role == Qt::AccessibleTextRole) // "2. sor, Adószáma: 12345678-1-12"
        return cellName(index.row() + 1, m_field.cell(index.column() + 1, 0), text);
    return {};
}

bool GridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // Refuses other roles and fields that are not editable; false leaves the field unchanged.
    if (!index.isValid() || role != Qt::EditRole || !m_field.isEditable())
        return false;
    // The model's parent is the StringGrid that created it; this widget is handed to guarded
    // together with the write.
    auto *view = qobject_cast<QWidget *>(QObject::parent());
    guarded(view, [&] { m_field.setCell(index.column() + 1, index.row() + 1, value.toString()); });
    return true;
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    // A horizontal section s shows field cell(s + 1, 0), the caption row; a vertical section shows
    // cell(0, s + 1), the field's first column.
    return orientation == Qt::Horizontal ? m_field.cell(section + 1, 0) : m_field.cell(0, section + 1);
}

Qt::ItemFlags GridModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // Read on every call, so a change in isEditable shows without resetting the model.
    if (m_field.isEditable())
        f |= Qt::ItemIsEditable;
    return f;
}

void GridModel::reload()
{
    // Signals the whole range rather than tracking changes; with no cells there is no valid corner
    // index to send.
    if (rowCount() > 0 && columnCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
    emit headerDataChanged(Qt::Vertical, 0, rowCount() - 1);
}

QWidget *CellDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
    // Only line editors are passed to keepEncodable; any other editor is returned as it is.
    if (auto *line = qobject_cast<QLineEdit *>(editor))
        keepEncodable(line);
    return editor;
}

StringGrid::StringGrid(Field &field, const layout::GridLayout *look, QWidget *parent)
    : QTableView(parent), FieldControl(field, *this), m_model(new GridModel(field, this))
{
    setObjectName(field.name());
    setModel(m_model);
    setItemDelegate(new CellDelegate(this));
    setEditTriggers(QAbstractItemView::AllEditTriggers);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    // With the view's own Tab stepping off, Tab reaches the focusNextPrevChild override below.
    setTabKeyNavigation(false);
    setAccessibleDescription(QStringLiteral("Táblázat: a Tab cellánként lép, és az utolsó kitöltött sor végén "
                                            "továbblép a táblázatból; a nyilak a cellák között lépnek."));
    setWordWrap(false);
    horizontalHeader()->setHighlightSections(false);
    verticalHeader()->setHighlightSections(false);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
    if (look) {
        const QFont cellFont = toFont(look->font);
        const QFont fixedFont = toFont(look->fixedFont);
        setFont(cellFont);
        horizontalHeader()->setFont(fixedFont);
        verticalHeader()->setFont(fixedFont);
        verticalHeader()->setDefaultSectionSize(look->rowHeight);
        // Lowered to the row height when that is under 16, so small layout rows are not held up by
        // the minimum.
        verticalHeader()->setMinimumSectionSize(std::min(look->rowHeight, 16));
        horizontalHeader()->setFixedHeight(look->rowHeight + 2);
        // Width 0 belongs to the row-caption column; the rest are data columns. For example, {30,
        // 100, 200} gives a 30-pixel header and data columns of 100 and 200.
        for (int c = 0; c < int(look->columnWidths.size()); ++c) {
            if (c == 0)
                verticalHeader()->setFixedWidth(look->columnWidths[0]);
            else
                m_columnWidths.push_back(look->columnWidths[size_t(c)]);
        }
        // Captions that do not fit their column wrap onto a second line.
        horizontalHeader()->setDefaultAlignment(Qt::Alignment(Qt::AlignCenter | Qt::TextWordWrap));
        // Without a layout, m_columnWidths stays empty, and fitColumns then leaves Qt's default
        // widths.
        fitColumns();
    }
    refresh();
    followField();
}

void StringGrid::fitColumns()
{
    if (m_columnWidths.empty())
        return;
    // The columns of the form description, narrowed in proportion where the
    // table is narrower than their sum, so that every column shows without
    // scrolling sideways.
    int rowsHeight = horizontalHeader()->height();
    // The rows' total height decides whether a vertical scroll bar will take width. A hidden row
    // reports 0 and is counted at the default height.
    for (int r = 0; r < m_model->rowCount(); ++r)
        rowsHeight += rowHeight(r) > 0 ? rowHeight(r) : verticalHeader()->defaultSectionSize();
    const int frame = 2 * frameWidth();
    int room = width() - frame - verticalHeader()->width();
    // The room left for the columns shrinks by the scroll bar's width when the rows overflow.
    if (rowsHeight > height() - frame)
        room -= style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    int total = 0;
    for (int w : m_columnWidths)
        total += w;
    const int columns = int(m_columnWidths.size());
    int used = 0;
    int captionHeight = 0;
    const QFontMetrics fm(horizontalHeader()->font());
    for (int c = 0; c < columns; ++c) {
        int w = m_columnWidths[size_t(c)];
        // Only narrows, and only once the view has some width. For widths 100 and 200 (total 300)
        // in 240 pixels, the first gets 100*240/300 = 80 and the last gets 240 - 80 = 160, so
        // rounding losses land in the last column and the sum is exactly the room.
        if (total > room && room > 0)
            w = c + 1 < columns ? w * room / total : room - used;
        used += w;
        setColumnWidth(c, w);
        const QString caption = m_model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        // Each caption is wrapped in its column width less 8 pixels. The header takes the tallest
        // caption plus 6, but never less than one row height plus 2.
        captionHeight =
            std::max(captionHeight,
                     fm.boundingRect(QRect(0, 0, w - 8, 1000), Qt::TextWordWrap | Qt::AlignCenter, caption).height());
    }
    const int oneLine = verticalHeader()->defaultSectionSize() + 2;
    horizontalHeader()->setFixedHeight(std::max(oneLine, captionHeight + 6));
}

void StringGrid::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    fitColumns();
}

void StringGrid::showValue() { m_model->reload(); }

bool StringGrid::hasFocusWithin() const
{
    QWidget *focus = QApplication::focusWidget();
    // The cell editor is a descendant of the view, so focus in it counts too.
    return focus && (focus == this || isAncestorOf(focus));
}

void StringGrid::wheelRows(int angleDelta)
{
    // Small deltas from fine-grained wheels add up until they reach 120, a standard notch in Qt's
    // eighths of a degree. For example, 60 then 60 gives nothing, then one row. Division truncates
    // toward zero, so -130 gives -1 notch and keeps -10.
    m_wheelRest += angleDelta;
    const int notches = m_wheelRest / 120;
    m_wheelRest -= notches * 120;
    if (notches == 0 || m_model->rowCount() == 0)
        return;
    QModelIndex current = currentIndex();
    if (!current.isValid())
        current = m_model->index(0, 0);
    // Wheel up (a positive delta) moves to an earlier row. The row is clamped to the data rows and
    // the column is kept.
    const int row = std::clamp(current.row() - notches, 0, m_model->rowCount() - 1);
    setCurrentIndex(m_model->index(row, current.column()));
}

void StringGrid::wheelEvent(QWheelEvent *event)
{
    // A focused table moves its current row with the wheel; an unfocused one
    // leaves the wheel to the window.
    if (!hasFocusWithin()) {
        // An ignored event goes on to the parent, so the enclosing scroll area scrolls instead.
        event->ignore();
        return;
    }
    wheelRows(event->angleDelta().y());
    event->accept();
}

int StringGrid::lastFilledRow() const
{
    // Scans from the bottom, so the first row with content found is the last filled one. A cell
    // with only spaces or "0" counts as empty.
    for (int r = m_model->rowCount() - 1; r >= 0; --r) {
        for (int c = 0; c < m_model->columnCount(); ++c) {
            const QString text = m_field.cell(c + 1, r + 1).trimmed();
            if (!text.isEmpty() && text != QLatin1String("0")) // "0": the start value of the amounts
                return r;
        }
    }
    return -1;
}

bool StringGrid::focusNextPrevChild(bool next)
{
    // Cell by cell as far as the Tab key goes in the table, then out of it.
    const int columns = m_model->columnCount();
    const QModelIndex current = currentIndex();
    if (current.isValid() && columns > 0) {
        // Cell positions are counted row by row. With 3 columns and last filled row 1, last = (1 +
        // 1) * 3 - 1 = 5, which is row 1, column 2. With no filled row, the first row stays
        // reachable through std::max.
        const int last = (std::max(lastFilledRow(), 0) + 1) * columns - 1;
        const int to = current.row() * columns + current.column() + (next ? 1 : -1);
        // A target before the first cell or past last falls through to the base class, which moves
        // the focus out of the table.
        if (to >= 0 && to <= last) {
            setCurrentIndex(m_model->index(to / columns, to % columns));
            return true;
        }
    }
    return QTableView::focusNextPrevChild(next);
}

void StringGrid::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    // Tab in a cell's editor: the text is in the field already; the Tab
    // key's way through the table decides where it goes.
    if (hint == QAbstractItemDelegate::EditNextItem || hint == QAbstractItemDelegate::EditPreviousItem) {
        // NoHint stops the base class from opening the next cell itself. currentIndex is still the
        // edited cell, so the Tab path steps on from it.
        QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
        focusNextPrevChild(hint == QAbstractItemDelegate::EditNextItem);
        return;
    }
    QTableView::closeEditor(editor, hint);
}

void StringGrid::focusInEvent(QFocusEvent *event)
{
    // The base class runs first; the current cell is set after it.
    QTableView::focusInEvent(event);
    // Tab comes in at the first cell, Shift+Tab at the last one that Tab
    // reaches; the keyboard finds a current cell whatever brought it.
    const int columns = m_model->columnCount();
    // An empty table has no cell to make current.
    if (columns == 0 || m_model->rowCount() == 0)
        return;
    // The first test also catches any entry other than a mouse click while no cell is current. A
    // click leaves the current cell to the click itself. Shift+Tab lands on the cell where Tab's
    // path ends.
    if (event->reason() == Qt::TabFocusReason || (!currentIndex().isValid() && event->reason() != Qt::MouseFocusReason))
        setCurrentIndex(m_model->index(0, 0));
    else if (event->reason() == Qt::BacktabFocusReason)
        setCurrentIndex(m_model->index(std::max(lastFilledRow(), 0), columns - 1));
}

} // namespace vkt::ui
