#pragma once

#include "ui/fieldcontrol.h"
#include "ui/layout.h"

#include <QAbstractTableModel>
#include <QStyledItemDelegate>
#include <QTableView>

#include <vector>

namespace vkt::ui {

// The cells of a TAdvStringGrid for a table view: data rows and columns map to
// the field's cells (1, 1) and on; the fixed row and column are the headers.
class GridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    GridModel(Field &field, QObject *parent = nullptr);
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    void reload();

private:
    Field &m_field;
};

// The cell editor of a table: a line that keeps out what the saved filling
// cannot hold.
class CellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

// TAdvStringGrid: fixed caption row and row-number column, cells edited in
// place. With the focus, the wheel moves the current row. Tab moves cell by
// cell through the filled rows and leaves the table after the last cell of
// the last filled row (the first row while none is filled); Shift+Tab leaves
// it before the first cell. The arrows reach every cell.
class StringGrid : public QTableView, public FieldControl {
    Q_OBJECT
public:
    StringGrid(Field &field, const layout::GridLayout *look, QWidget *parent = nullptr);
    void showValue() override;
    // The wheel while the table has the focus: one row per notch.
    void wheelRows(int angleDelta);
    bool hasFocusWithin() const;
    // The last data row (from 0) that holds anything but the start values;
    // -1 when none does.
    int lastFilledRow() const;

protected:
    void wheelEvent(QWheelEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    void fitColumns();

    GridModel *m_model;
    std::vector<int> m_columnWidths; // the data columns of the form description
    int m_wheelRest = 0;
};

} // namespace vkt::ui
