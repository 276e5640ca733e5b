#include "ui/guideplaces.h"

#include "model/catalogue.h"
#include "ui/layout.h"

#include <QRegularExpression>

namespace vkt::ui {

namespace {

// The guide's part for each section of the main sheet and each
// supplementary sheet (the panel titles of the window), and the paragraph
// that speaks of the section when it has no heading of its own.
struct SectionPlace {
    const char *title;
    const char *heading;
    const char *paragraph;
};

constexpr SectionPlace kSections[] = {
    {"I", "1. AZONOSÍTÓ ADATOK", ""},
    {"II", "2. A BEVALLÁS JELLEGE", ""},
    {"III", "6. A 2009. ÉS 2010. ÉVI", ""},
    {"IV", "7. KÖNYVVEZETÉS MÓDJA", ""},
    {"V", "9. AZ ADÓ KISZÁMÍTÁSA", ""},
    {"VI", "9. AZ ADÓ KISZÁMÍTÁSA", "A VI. rovatban"},
    {"VII", "9. AZ ADÓ KISZÁMÍTÁSA", "A VII. rovatban"},
    {"A", "\"A\" JELŰ KIEGÉSZÍTŐ LAPHOZ", ""},
    {"B", "\"B\" JELŰ KIEGÉSZÍTŐ LAPHOZ", ""},
    {"C", "\"C\" JELŰ KIEGÉSZÍTŐ LAPHOZ", ""},
    {"D", "\"D\" JELŰ KIEGÉSZÍTŐ LAPHOZ", ""},
    {"E", "\"E\" JELŰ KIEGÉSZÍTŐ LAPHOZ", ""},
    {"F", "\"F\" JELŰ KIEGÉSZÍTŐ LAPHOZ", ""},
    {"G", "\"G\" JELŰ KIEGÉSZÍTŐ LAPHOZ", "A lap egy táblázatból áll"},
    {"H", "\"H\" JELŰ KIEGÉSZÍTŐ LAPHOZ", ""},
};

// Fields whose point of the return is not their section's first one, and
// the parts of sheet "H"; the group boxes of sheet "E" are found by their
// captions ("I. ...", "II. ...").
struct FieldPlace {
    const char *field; // a field, or a panel of sheet "H"
    const char *heading;
    const char *paragraph;
};

constexpr FieldPlace kFields[] = {
    {"LMDRadioGroup2", "3. ZÁRÓ BEVALLÁS BENYÚJTÁSÁNAK OKA", ""},
    {"DateTimePicker2", "4. BEVALLÁSI IDŐSZAK", ""},
    {"DateTimePicker3", "4. BEVALLÁSI IDŐSZAK", ""},
    {"LMDRadioGroup5", "6. A 2009. ÉS 2010. ÉVI", "6.1"},
    {"LMDRadioGroup6", "6. A 2009. ÉS 2010. ÉVI", "6.2"},
    {"LMDRadioGroup4", "8. ALKALMAZOTT ADÓALAP MEGOSZTÁS MÓDSZERE", ""},
    {"Panel14", "\"H\" JELŰ KIEGÉSZÍTŐ LAPHOZ", "A lap felső részén"},
    {"Panel17", "\"H\" JELŰ KIEGÉSZÍTŐ LAPHOZ", "A lap alsó részén"},
};

const FieldPlace *fieldPlace(QStringView name)
{
    for (const FieldPlace &p : kFields)
        if (name.compare(QLatin1String(p.field), Qt::CaseInsensitive) == 0)
            return &p;
    return nullptr;
}

GuidePlace place(const char *heading, const QString &paragraph) { return {QString::fromUtf8(heading), paragraph}; }

// A heading line: not indented, with letters and no small ones ("Figyelem!"
// is the closing part's heading).
bool headingLike(const QString &line)
{
    if (line == QLatin1String("Figyelem!"))
        return true;
    if (line.isEmpty() || line.front().isSpace())
        return false;
    bool letters = false;
    for (const QChar c : line) {
        if (c.isLower())
            return false;
        letters = letters || c.isLetter();
    }
    return letters;
}

// The first line of each heading (a heading may go on over the next lines).
std::vector<int> headingStarts(const QStringList &lines)
{
    std::vector<int> starts;
    for (int i = 0; i < lines.size(); ++i)
        if (headingLike(lines[i]) && (i == 0 || lines[i - 1].trimmed().isEmpty()))
            starts.push_back(i);
    return starts;
}

bool opensParagraph(const QStringList &lines, int i)
{
    return i > 0 && lines[i - 1].trimmed().isEmpty() && !lines[i].trimmed().isEmpty();
}

} // namespace

int rowOfField(QStringView fieldName)
{
    // Section VI numbers its instalments 1 to 3; the guide speaks of them
    // in the section's paragraph, not row by row.
    const FormPlace where = placeOf(fieldName);
    if (QLatin1String(where.section) == QLatin1String("VI"))
        return 0;
    return QString::fromUtf8(where.row).toInt();
}

GuidePlace guidePlaceOf(QStringView fieldName)
{
    const layout::FieldLayout *look = layout::fieldLayout(fieldName);
    if (!look || !look->visible || look->panel.isEmpty())
        return {};
    if (const FieldPlace *p = fieldPlace(fieldName))
        return place(p->heading, QString::fromUtf8(p->paragraph));
    if (const FieldPlace *p = fieldPlace(look->panel))
        return place(p->heading, QString::fromUtf8(p->paragraph));
    // The section of the main sheet, or the supplementary sheet.
    const FormPlace where = placeOf(fieldName);
    const QLatin1String part(*where.sheet ? where.sheet : where.section);
    for (const SectionPlace &s : kSections) {
        if (part != QLatin1String(s.title))
            continue;
        if (const int row = rowOfField(fieldName))
            return place(s.heading, QStringLiteral("%1. sor").arg(row));
        // The parts of sheet "E" are the group boxes, numbered in their captions.
        if (const layout::GroupBoxSpec *box = layout::groupBox(look->container))
            return place(s.heading, box->caption.section(QLatin1Char(' '), 0, 0) + QStringLiteral(" rész"));
        // The identification data: a paragraph that opens with the field's caption.
        if (part == QLatin1String("I") && look->caption.present())
            return place(s.heading, look->caption.text().trimmed());
        return place(s.heading, QString::fromUtf8(s.paragraph));
    }
    return {};
}

std::vector<GuideEntry> guideContents(const QStringList &lines)
{
    // A paragraph worth an entry: a row, a point of section III, a part of
    // sheet "E", sections VI and VII.
    static const QRegularExpression entry(
        QStringLiteral("^(\\d{2,4}\\. sor|\\d\\.\\d( [ab]\\.)?|[IVX]+\\. rész|A (VI|VII)\\. rovat(?=ban))"));
    std::vector<GuideEntry> contents;
    for (const int start : headingStarts(lines)) {
        QString title = lines[start];
        int i = start + 1;
        for (; i < lines.size() && headingLike(lines[i]); ++i)
            title += QLatin1Char(' ') + lines[i];
        contents.push_back({title, start, 0});
        for (; i < lines.size() && !(headingLike(lines[i]) && opensParagraph(lines, i)); ++i) {
            if (!opensParagraph(lines, i))
                continue;
            const QRegularExpressionMatch m = entry.match(lines[i]);
            if (m.hasMatch()) {
                QString name = m.captured(0);
                if (name.startsWith(QLatin1String("A ")))
                    name = name.mid(2); // "VI. rovat"
                contents.push_back({name, i, 1});
            }
        }
    }
    return contents;
}

int guideLineOf(const QStringList &lines, const GuidePlace &where)
{
    if (!where.isValid())
        return -1;
    const std::vector<int> starts = headingStarts(lines);
    for (std::size_t h = 0; h < starts.size(); ++h) {
        const int start = starts[h];
        int end = h + 1 < starts.size() ? starts[h + 1] : int(lines.size());
        // The heading may go on over the next lines.
        QString title = lines[start];
        for (int i = start + 1; i < end && headingLike(lines[i]); ++i)
            title += QLatin1Char(' ') + lines[i];
        if (!title.contains(where.heading))
            continue;
        if (where.paragraph.isEmpty())
            return start;
        // A sub-row that has no paragraph of its own ("9113. sor") is told
        // of in its main row's paragraph ("911. sor").
        static const QRegularExpression subRow(QStringLiteral("^(\\d{3})\\d(\\. sor)$"));
        QString opening = where.paragraph;
        while (!opening.isEmpty()) {
            for (int i = start + 1; i < end; ++i)
                if (opensParagraph(lines, i) && lines[i].startsWith(opening))
                    return i;
            const QRegularExpressionMatch m = subRow.match(opening);
            opening = m.hasMatch() ? m.captured(1) + m.captured(2) : QString();
        }
        return start;
    }
    return -1;
}

} // namespace vkt::ui
