/*
 * Turns a finding's field into the form's own words for where it lies. It looks the field up in
 * the layout tables and tries, in order, a grid cell, a numbered form row, the field's own or
 * group caption, and last its panel.
 */
#include "ui/findingplace.h"

#include "model/catalogue.h"
#include "ui/layout.h"

namespace vkt::ui {

FindingPlace findingPlace(const Finding &finding)
{
    FindingPlace place;
    const layout::FieldLayout *fl = layout::fieldLayout(finding.field);
    // A field with no layout gives both parts empty.
    if (!fl)
        return place;
    if (const layout::TabSpec *t = layout::tab(fl->tab))
        place.sheet = t->caption;
    // A cell is named by its row number, plus the column caption only when the column index is
    // within the captions the grid has; without a grid, the row alone.
    if (finding.isCell()) {
        const layout::GridLayout *g = layout::gridLayout(finding.field);
        place.row = QStringLiteral("%1. sor").arg(finding.row);
        if (g && finding.column < g->columnCaptions.size())
            place.row += QStringLiteral(", ") + g->columnCaptions[finding.column];
        return place;
    }
    // An amount in a numbered row is named by its row; the tab already
    // names the sheet.
    if (const FormPlace where = placeOf(finding.field); *where.row) {
        place.row = QStringLiteral("%1. sor").arg(QString::fromUtf8(where.row));
        return place;
    }
    QString caption = fl->caption.present() ? fl->caption.text().simplified() : QString();
    if (caption.isEmpty())
        caption = fl->groupCaption.simplified();
    if (caption.endsWith(QLatin1Char(':')))
        caption.chop(1);
    if (!caption.isEmpty()) {
        place.row = caption; // whole: the list wraps it
        return place;
    }
    if (const layout::PanelSpec *p = layout::panel(fl->panel))
        place.row = fl->tab == QLatin1String("LMDTabSheet1") ? p->title + QStringLiteral(". szakasz")
                                                             : p->header.caption.trimmed();
    return place;
}

} // namespace vkt::ui
