/*
 * Drives a rules-installed model the way a person uses the program, and records what it does. type
 * sets a field's text and then calls leave(). typeAll and mismatch parse "NAME=TEXT" items and
 * pass both typed and expected text through hu. snapshot serialises every field and display
 * element for before-and-after comparisons. ChangeLog listens to the model's two change signals
 * and appends one normalised line per notification.
 */
#include "returnfixture.h"

#include "rules/rules.h"

#include <QTest>

using namespace vkt;

Return::Return() : m_model(rules::createReturn(RegionalSettings::hungarian())) {}

// Every blank is replaced, not only blanks inside numbers, so text fields are affected too. type
// and mismatch both use it, so their comparisons agree.
QString hu(const QString &text)
{
    QString t = text;
    t.replace(QLatin1Char(' '), QChar(0x00A0));
    return t;
}

bool Return::type(const char *name, const QString &text)
{
    // operator[] converts the name from Latin-1 and looks it up in the model.
    Field &f = (*this)[name];
    if (!f.isEditable()) {
        qWarning("%s cannot be typed into", name);
        return false;
    }
    // setText comes before leave(), so whatever leave() does sees the new text.
    f.setText(hu(text));
    f.leave();
    return true;
}

bool Return::typeAll(const QStringList &entries)
{
    for (const QString &entry : entries) {
        const auto parts = entry.split(QLatin1Char('='));
        // The first failing item stops the loop, and later items are not typed. parts.value(1)
        // gives an empty text for an item without '='.
        if (!type(parts.at(0).toLatin1().constData(), parts.value(1)))
            return false;
    }
    return true;
}

QString Return::mismatch(const QStringList &expected)
{
    for (const QString &entry : expected) {
        const auto parts = entry.split(QLatin1Char('='));
        const QString &name = parts.at(0);
        const QString want = hu(parts.value(1));
        const QString got = m_model->field(name).text();
        // Only the first differing item is reported, as "NAME=actual (expected TEXT)".
        if (got != want)
            return QStringLiteral("%1=%2 (expected %3)").arg(name, got, want);
    }
    return {};
}

QStringList Return::snapshot()
{
    QStringList all;
    for (const auto &f : m_model->fields()) {
        QString v;
        switch (f->kind()) {
        case FieldKind::Edit:
        case FieldKind::NumEdit:
            v = f->text();
            break;
        case FieldKind::RadioGroup:
            v = QString::number(f->itemIndex());
            break;
        case FieldKind::CheckGroup:
            v = QString::number(f->checkValue());
            break;
        case FieldKind::CheckBox:
            v = QString::number(f->isChecked());
            break;
        case FieldKind::DateTimePicker:
            v = f->date().toString(Qt::ISODate);
            break;
        case FieldKind::StringGrid:
            // Grid cells are read column by column, each followed by '|', so an empty cell still
            // shows as '|'.
            for (int c = 0; c < f->columnCount(); ++c)
                for (int r = 0; r < f->rowCount(); ++r)
                    v += f->cell(c, r) + QLatin1Char('|');
            break;
        }
        // The enabled flag is appended as e1 or e0, so a change in enabling alone also shows in a
        // comparison.
        all << QStringLiteral("%1=%2 e%3").arg(f->name(), v).arg(f->isEnabled());
    }
    for (const auto &e : m_model->elements())
        all << QStringLiteral("%1 e%2 v%3").arg(e->name()).arg(e->isEnabled()).arg(e->isVisible());
    return all;
}

ChangeLog::ChangeLog(ReturnModel &model)
{
    connect(&model, &ReturnModel::fieldChanged, this, [this](Field *f) {
        QString what;
        // Edit fields and other kinds leave what empty, so their entry holds only the name and the
        // enabled flag.
        if (f->kind() == FieldKind::NumEdit)
            what = f->text();
        else if (f->kind() == FieldKind::RadioGroup)
            what = QString::number(f->itemIndex());
        else if (f->kind() == FieldKind::DateTimePicker) {
            // An invalid date, for an unset limit, is written as "none" rather than as an empty
            // text.
            auto iso = [](const QDate &d) { return d.isValid() ? d.toString(Qt::ISODate) : QStringLiteral("none"); };
            what = QStringLiteral("%1 %2..%3").arg(iso(f->date()), iso(f->minDate()), iso(f->maxDate()));
        }
        QString entry = QStringLiteral("%1 e%2 %3").arg(f->name()).arg(f->isEnabled()).arg(what);
        // Non-breaking blanks are turned back into plain ones so that expected logs can be written
        // with ordinary spaces. trimmed removes the trailing blank left when what is empty.
        entry.replace(QChar(0x00A0), QLatin1Char(' '));
        entries << entry.trimmed();
    });
    connect(&model, &ReturnModel::elementChanged, this, [this](DisplayElement *e) {
        entries << QStringLiteral("%1 e%2 v%3").arg(e->name()).arg(e->isEnabled()).arg(e->isVisible());
    });
}
