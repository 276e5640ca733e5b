/*
 * Writes "NAME=VALUE" entries into a model field by field, dispatching on each field's kind. A
 * name ending in "[c,r]" addresses one grid cell. A value ending in '!' is written the way program
 * code sets it rather than the way a person would. validReturn supplies a small entry list for the
 * same function.
 */
#include "returnwrites.h"

#include "model/error.h"

#include <QDate>

using namespace vkt;

void writeEntries(ReturnModel &model, const QStringList &entries)
{
    for (const QString &entry : entries) {
        const qsizetype eq = entry.indexOf(QLatin1Char('='));
        // The name ends at the first '=', so the value may itself contain '='.
        const QString name = entry.first(eq);
        QString value = entry.sliced(eq + 1);
        const bool program = value.endsWith(QLatin1Char('!'));
        if (program)
            value.chop(1);
        if (name.endsWith(QLatin1Char(']'))) {
            const qsizetype open = name.indexOf(QLatin1Char('['));
            // For "AdvStringGrid2[3,1]", the text between the brackets is "3,1", so setCell gets
            // column 3 and row 1.
            const QStringList at = name.sliced(open + 1).chopped(1).split(QLatin1Char(','));
            model.field(name.first(open)).setCell(at[0].toInt(), at[1].toInt(), value);
            continue;
        }
        Field &f = model.field(name);
        switch (f.kind()) {
        case FieldKind::Edit:
            f.setText(value);
            break;
        case FieldKind::NumEdit:
            // Plain blanks become the regional thousands separator, so "1 500 000" is typed as the
            // settings show it.
            f.setText(QString(value).replace(QLatin1Char(' '), model.regional().thousandsSeparator));
            try {
                // An Error thrown by leave() is caught here, so one entry does not stop the
                // remaining entries.
                f.leave();
            } catch (const Error &) {
                // left as typed: the text is no number
            }
            break;
        case FieldKind::RadioGroup:
            // With '!' the index is set directly; otherwise choose() is called with it.
            if (program)
                f.setItemIndex(value.toInt());
            else
                f.choose(value.toInt());
            break;
        case FieldKind::CheckGroup:
            // The value holds one character per item, and '1' checks that item. For "00001000",
            // only item 4 (counting from 0) is checked. The value must have at least itemCount
            // characters.
            for (int i = 0; i < f.itemCount(); ++i)
                f.setChecked(i, value.at(i) == QLatin1Char('1'));
            break;
        case FieldKind::CheckBox:
            f.setChecked(value == QLatin1String("1"));
            break;
        case FieldKind::DateTimePicker:
            // A '!' date first resets both limits to an invalid QDate before the date is set.
            if (program) {
                f.setMinDate(QDate());
                f.setMaxDate(QDate());
            }
            f.setDate(QDate::fromString(value, Qt::ISODate));
            break;
        default:
            // Any kind not handled above stops the run. A grid written without the "[c,r]" form
            // ends here.
            qFatal("cannot write %s", qPrintable(name));
        }
    }
}

QStringList validReturn()
{
    return {
        QStringLiteral("Edit1=Minta Kereskedelmi Kft."),
        QStringLiteral("Edit2=9999 Kerekvárda, Fő utca 1."),
        QStringLiteral("Edit5=10625790-4-44"),
        QStringLiteral("Edit6=10625790-1920-114-01"),
        QStringLiteral("Edit8=10032000-06056353"),
        QStringLiteral("Edit9=Minta Mária, 06 1 555 0101"),
        QStringLiteral("LMDRadioGroup5=3"),
        QStringLiteral("LMDRadioGroup6=3"),
        QStringLiteral("LMDRadioGroup3=1"),
        QStringLiteral("LMDRadioGroup4=0"),
        QStringLiteral("PBNumEdit30=50000000"),
        QStringLiteral("PBNumEdit2=10000000"),
        QStringLiteral("PBNumEdit3=3000000"),
        QStringLiteral("PBNumEdit4=1000000"),
        QStringLiteral("PBNumEdit5=2000000"),
        QStringLiteral("PBNumEdit10=20000000"),
        QStringLiteral("PBNumEdit14=20000000"),
        QStringLiteral("PBNumEdit19=100000"),
        QStringLiteral("PBNumEdit63=40000000"),
        QStringLiteral("PBNumEdit67=20000000"),
        QStringLiteral("AdvStringGrid2[1,1]=Alvállalkozó Bt."),
        QStringLiteral("AdvStringGrid2[2,1]=9999 Kerekvárda, Kossuth utca 2."),
        QStringLiteral("AdvStringGrid2[3,1]=10537914-4-44"),
        QStringLiteral("AdvStringGrid2[4,1]=1000000"),
    };
}
