#pragma once

#include "ui/fieldcontrol.h"

#include <QClipboard>
#include <QLineEdit>

namespace vkt::ui {

// TPBNumEdit: a right-aligned amount held as its display text.
//  - typing accepts digits, the minus sign (toggles the sign in front) and
//    one decimal separator (after a "0" when no digit is there yet); anything
//    else, the exponent key too, is refused with a beep; the copy and cut
//    keys pass;
//  - a paste (keys, context menu, middle button, drop) keeps what typing
//    would keep: digits, sign, decimal separator; blanks, the thousands
//    separator and a closing "Ft." go without a word; with no digit it beeps
//    and changes nothing;
//  - an edit that would leave a text that does not read as an amount is
//    refused with a beep, so the field never shows what the rows do not follow;
//  - a digit typed into a lone "0" replaces it;
//  - after each key the text is regrouped when its thousands grouping differs
//    from that of its display form, the caret keeping its place among the digits;
//  - leaving the field brings the text into display form (Field::leave).
class NumEdit : public QLineEdit, public FieldControl {
    Q_OBJECT
public:
    NumEdit(Field &field, QWidget *parent = nullptr);
    void showValue() override;

protected:
    // A greyed computed row says what it is made of, after its reason.
    QString lockNote() const override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void onTextChanged(const QString &text);
    bool readsAsAmount(const QString &text) const;
    void pasteFrom(QClipboard::Mode mode);
    void pasteText(const QString &pasted);
    // The text with the grouping of its display form when that differs.
    QString regrouped(const QString &text) const;
    void regroup();
    void toggleSign();
    void setTextKeepingCaret(const QString &text);
};

} // namespace vkt::ui
