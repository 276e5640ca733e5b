#pragma once

// Where the filling guide speaks of a field, and how to find that place in
// the guide's text. The guide is plain text: its parts begin with heading
// lines in capitals, and the paragraphs about a row begin with the row
// number ("922. sor: ..."), so the headings and the openings of paragraphs
// serve as the anchors.

#include <QString>
#include <QStringList>
#include <QStringView>
#include <vector>

namespace vkt::ui {

struct GuidePlace {
    QString heading;   // a text that the heading line of the part contains
    QString paragraph; // the opening of the paragraph in that part; "" for the heading
    bool isValid() const { return !heading.isEmpty(); }
    friend bool operator==(const GuidePlace &, const GuidePlace &) = default;
};

// The guide's place for a field of the return; invalid for a field the
// guide does not speak of (the focus holder, the hidden working value).
GuidePlace guidePlaceOf(QStringView fieldName);

// The number of the row a field stands in on the form (922 for row 922),
// 0 for a field without a paragraph of its own row.
int rowOfField(QStringView fieldName);

// One entry of the guide's contents: a heading, or a row paragraph under it.
struct GuideEntry {
    QString title;
    int line = 0;  // 0-based line of the guide text
    int level = 0; // 0 heading, 1 paragraph under the heading before it
};

// The contents of a guide text: its headings and, under each, the
// paragraphs that open with a row number, a point of the return or a part
// of a sheet.
std::vector<GuideEntry> guideContents(const QStringList &lines);

// The line of the text where a place begins: the opening line of the
// paragraph, or the heading line when the part has no such paragraph;
// -1 when the text has no such heading.
int guideLineOf(const QStringList &lines, const GuidePlace &place);

} // namespace vkt::ui
