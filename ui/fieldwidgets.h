#pragma once

// The controls of the text, tick and choice fields, and the one factory of
// every field's control (the amounts, dates and tables have files of their
// own: numedit.h, datepicker.h, stringgrid.h).

#include "ui/fieldcontrol.h"
#include "ui/layout.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

class QAbstractButton;
class QButtonGroup;

namespace vkt::ui {

// TEdit: one line of free text. The focus holder Edit11 takes no typed text.
// Characters outside Windows-1250 are dropped with a beep (dropUnencodable).
class TextEdit : public QLineEdit, public FieldControl {
    Q_OBJECT
public:
    TextEdit(Field &field, QWidget *parent = nullptr);
    void showValue() override;

private:
    void onTextChanged(const QString &text);

    bool m_focusHolder = false; // Edit11: its field's text is never shown
};

// TLMDCheckBox: one tick box.
class TickBox : public QCheckBox, public FieldControl {
    Q_OBJECT
public:
    TickBox(Field &field, const QString &caption, QWidget *parent = nullptr);
    void showValue() override;
};

// A framed group of items (radio or tick), each a button with a wrapping text.
class ItemGroup : public QGroupBox, public FieldControl {
    Q_OBJECT
public:
    ItemGroup(Field &field, const QString &caption, QWidget *parent = nullptr);
    QAbstractButton *button(int item) const;
    int buttonCount() const { return int(m_buttons.size()); }
    // The amounts of sheet "H" stand in the runs of blanks of the item texts:
    // the widgets go, in order, into the gaps of the items, first item first.
    void placeInGaps(const QList<QWidget *> &widgets);
    // The font of the item texts (the group's own font is that of its caption).
    void setItemFont(const QFont &font);

protected:
    void build();
    void layoutItems();
    // The items say it too: a reader meets them one by one.
    void showLockNote(const QString &note) override;
    void resizeEvent(QResizeEvent *event) override;
    virtual QAbstractButton *makeButton(int item) = 0;
    QList<QAbstractButton *> m_buttons;
    QList<QWidget *> m_texts; // the wrapped text (or the sentence with its amounts)
    QList<QWidget *> m_rows;
    QStringList m_openItemDescriptions; // the items' descriptions while the group is open
};

// TLMDRadioGroup: a choice by the user runs the rule (Field::choose); a choice
// set by the program only moves the mark. A choice runs rules that may clear
// typed amounts, so the arrows only move the focus from item to item and
// Space (or a click) chooses; the group's description says so.
class RadioGroup : public ItemGroup {
    Q_OBJECT
public:
    RadioGroup(Field &field, const QString &caption, QWidget *parent = nullptr);
    void showValue() override;

protected:
    QAbstractButton *makeButton(int item) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QButtonGroup *m_group;
};

// TLMDCheckGroup: every tick changed by the user runs the rule (Field::setChecked).
class CheckGroup : public ItemGroup {
    Q_OBJECT
public:
    CheckGroup(Field &field, const QString &caption, QWidget *parent = nullptr);
    void showValue() override;

protected:
    QAbstractButton *makeButton(int item) override;
};

// A label that reports clicks (the texts of the group items).
class ClickLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
};

// Makes the control of a field; nullptr for a kind without one.
QWidget *createControl(Field &field, const layout::FieldLayout *look, QWidget *parent);

} // namespace vkt::ui
