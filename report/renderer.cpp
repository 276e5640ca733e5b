#include "report/renderer.h"

#include "report/papercode.h"
#include "report/preparedreport.h"

#include <QFile>
#include <QFontDatabase>
#include <QGlyphRun>
#include <QHash>
#include <QMutex>
#include <QPainter>
#include <QPen>
#include <QRawFont>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <memory>

static void initReportResources() { Q_INIT_RESOURCE(report_resources); }

namespace vkt::report {

namespace {

struct FaceFile {
    const char *family; // the family the file registers
    const char *path;
};

// Candidate faces of each template family, best first.
struct FamilyChoice {
    const char *templateFamily;
    std::vector<FaceFile> candidates;
};

const std::vector<FamilyChoice> &familyChoices()
{
    static const std::vector<FamilyChoice> choices = {
        {"Tahoma",
         {{"Tahoma", "/usr/share/wine/fonts/tahoma.ttf"},
          {"Liberation Sans", "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf"},
          {"Liberation Sans", "/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf"},
          {"DejaVu Sans", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"},
          {"DejaVu Sans", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"}}},
        {"Arial",
         {{"Liberation Sans", "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf"},
          {"Liberation Sans", "/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf"},
          {"DejaVu Sans", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"}}},
        {"Franklin Gothic Medium",
         {{"Liberation Sans", "/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf"},
          {"Liberation Sans", "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf"},
          {"DejaVu Sans", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"}}},
    };
    return choices;
}

struct FontState {
    QMutex mutex;
    bool registered = false;
    QHash<QString, QString> resolved; // template family -> family used
    QHash<QString, QFont> fonts;      // font key -> font
};

FontState &fontState()
{
    static FontState state;
    return state;
}

void registerLocked(FontState &state)
{
    if (state.registered)
        return;
    state.registered = true;
    QHash<QString, QStringList> loaded; // path -> families it registered
    for (const FamilyChoice &choice : familyChoices()) {
        QString used;
        for (const FaceFile &face : choice.candidates) {
            const QString path = QString::fromLatin1(face.path);
            if (!loaded.contains(path)) {
                QStringList families;
                if (QFile::exists(path)) {
                    const int id = QFontDatabase::addApplicationFont(path);
                    if (id >= 0)
                        families = QFontDatabase::applicationFontFamilies(id);
                }
                loaded.insert(path, families);
            }
            const QString family = QString::fromLatin1(face.family);
            if (used.isEmpty() && loaded.value(path).contains(family))
                used = family;
        }
        if (used.isEmpty()) {
            // None of our files: whatever the system offers under the name,
            // else its default sans-serif face.
            const QString wanted = QString::fromLatin1(choice.templateFamily);
            used = QFontDatabase::families().contains(wanted)
                ? wanted
                : QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
        }
        state.resolved.insert(QString::fromLatin1(choice.templateFamily), used);
    }
}

} // namespace

void registerReportFonts()
{
    FontState &state = fontState();
    QMutexLocker lock(&state.mutex);
    registerLocked(state);
}

QString resolvedFamily(const QString &templateFamily)
{
    FontState &state = fontState();
    QMutexLocker lock(&state.mutex);
    registerLocked(state);
    return state.resolved.value(templateFamily, templateFamily);
}

QFont reportFont(const QString &fontKey)
{
    FontState &state = fontState();
    QMutexLocker lock(&state.mutex);
    registerLocked(state);
    const auto it = state.fonts.constFind(fontKey);
    if (it != state.fonts.cend())
        return it.value();
    const FontSpec *def = findFont(fontKey);
    QFont font;
    if (def) {
        font.setFamily(state.resolved.value(def->family, def->family));
        font.setPixelSize(def->pixelSize);
        font.setBold(def->bold);
    } else {
        font.setFamily(state.resolved.value(QStringLiteral("Tahoma")));
        font.setPixelSize(11);
    }
    font.setStyleHint(QFont::SansSerif);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(false);
    state.fonts.insert(fontKey, font);
    return font;
}

const QImage &logoImage()
{
    static const QImage image = [] {
        initReportResources();
        QImage img(QStringLiteral(":/vkt/report/logo.jpg"));
        return img;
    }();
    return image;
}

QPageLayout pageLayoutOf(const PageTemplate &page)
{
    return QPageLayout(QPageSize(QPageSize::A4),
                       page.orientation == Orientation::Landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

namespace {

QRectF px(const QRectF &mm)
{
    return QRectF(mm.x() * kPixelsPerMm, mm.y() * kPixelsPerMm, mm.width() * kPixelsPerMm, mm.height() * kPixelsPerMm);
}

QPointF px(const QPointF &mm) { return mm * kPixelsPerMm; }

// A text box's text laid out for one size: the lines as far as the box can
// show them. Laying out stops two lines below the visible height, and of a
// long text only a beginning is laid out, made longer until its lines reach
// that far: a line depends only on the text up to the line after it, so the
// visible lines are those of the whole text. The work is bounded by what the
// box can show, not by the length of the text (a word without a break
// opportunity is scanned to its end for every line).
struct BoxLayout {
    std::unique_ptr<QTextLayout> layout;
    double height = 0;      // of all lines laid out, gaps between them included
    double inkedHeight = 0; // the same without empty lines at the end
    bool complete = false;  // every line of the text is laid out
};

BoxLayout layOutBox(const QString &text, const QFont &font, const QTextOption &option,
                    const QList<QTextLayout::FormatRange> &formats, double width, double lineGap, double visibleHeight)
{
    constexpr qsizetype kFirstLength = 1024;
    constexpr int kLinesBeyond = 2;
    BoxLayout out;
    qsizetype length = std::min(text.size(), kFirstLength);
    for (;;) {
        // Never end a beginning between the two halves of a surrogate pair.
        if (length < text.size() && length > 0 && text[length - 1].isHighSurrogate())
            ++length;
        out.layout = std::make_unique<QTextLayout>(length == text.size() ? text : text.left(length), font);
        out.layout->setTextOption(option);
        if (!formats.isEmpty()) {
            QList<QTextLayout::FormatRange> clipped;
            for (QTextLayout::FormatRange f : formats) {
                f.length = int(std::min<qsizetype>(f.start + f.length, length)) - f.start;
                if (f.length > 0)
                    clipped << f;
            }
            out.layout->setFormats(clipped);
        }
        double y = 0;
        int beyond = 0;
        out.layout->beginLayout();
        for (;;) {
            QTextLine line = out.layout->createLine();
            if (!line.isValid())
                break;
            line.setLineWidth(width);
            line.setPosition(QPointF(0, y));
            if (y > visibleHeight && ++beyond >= kLinesBeyond) {
                y += line.height() + lineGap;
                break;
            }
            y += line.height() + lineGap;
        }
        out.layout->endLayout();
        const int count = out.layout->lineCount();
        out.height = count > 0 ? y - lineGap : 0;
        out.complete = beyond < kLinesBeyond && length == text.size();
        if (out.complete || beyond >= kLinesBeyond)
            break;
        length = std::min(text.size(), length * 4);
    }
    // Empty lines at the end take room only when there is room for them.
    out.inkedHeight = out.height;
    for (int n = out.layout->lineCount(); n > 1 && out.layout->lineAt(n - 1).textLength() == 0; --n)
        out.inkedHeight = out.layout->lineAt(n - 2).rect().bottom();
    return out;
}

// How the lines of a box run: wrapped or not, at the box's alignment.
QTextOption textOptionOf(const TextBox &box)
{
    QTextOption option;
    option.setWrapMode(box.wordWrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    option.setUseDesignMetrics(true);
    switch (box.hAlign) {
    case HAlign::Left:
        option.setAlignment(Qt::AlignLeft);
        break;
    case HAlign::Center:
        option.setAlignment(Qt::AlignHCenter);
        break;
    case HAlign::Right:
        option.setAlignment(Qt::AlignRight);
        break;
    case HAlign::Justify:
        option.setAlignment(Qt::AlignJustify);
        break;
    }
    return option;
}

// The bold parts of the text drawn, of `length` characters. They index the
// template text; once slots have changed the text only a part that spans the
// whole text still applies.
QList<QTextLayout::FormatRange> boldRanges(const TextBox &box, const QString &text, qsizetype length)
{
    QList<QTextLayout::FormatRange> formats;
    const bool sameText = text == box.text;
    for (const TextRange &range : box.bold) {
        QTextLayout::FormatRange f;
        const bool whole = range.start == 0 && range.length >= box.text.size();
        if (!sameText && !whole)
            continue;
        f.start = whole ? 0 : int(range.start);
        f.length = whole ? int(length) : int(range.length);
        f.format.setFontWeight(QFont::Bold);
        formats << f;
    }
    return formats;
}

// A text that does not fit its box is drawn smaller: first the whole font
// (down to 80 %), then also narrower (down to 60 % of the width), until the
// wrapped lines fit the inner height. The last steps, down to 45 %, are for
// the longest choice texts (all eight declaration types on one row) so that
// they do not run over the rows around them.
struct Fit {
    double size;   // scale of the font
    double narrow; // extra horizontal scale
};
constexpr Fit kFits[] = {{1.0, 1.0},  {0.95, 1.0}, {0.9, 1.0}, {0.85, 1.0}, {0.8, 1.0},  {0.8, 0.92}, {0.8, 0.84},
                         {0.8, 0.76}, {0.8, 0.68}, {0.8, 0.6}, {0.7, 0.6},  {0.6, 0.55}, {0.5, 0.5},  {0.45, 0.45}};

// The text laid out at the first step of kFits whose lines fit the box, or
// at the last step when none does.
struct FittedText {
    Fit fit = kFits[0];
    BoxLayout laid;
    double block = 0;  // height of its lines at that step
    bool fits = false; // false: even the last step is too high
};

FittedText fitToBox(const QString &text, const QFont &font, const QTextOption &option,
                    const QList<QTextLayout::FormatRange> &formats, const QRectF &inner, double gap)
{
    const double available = inner.height() + 0.25;
    FittedText out;
    for (const Fit &candidate : kFits) {
        out.fit = candidate;
        const double sx = candidate.size * candidate.narrow;
        out.laid = layOutBox(text, font, option, formats, std::max(1.0, inner.width() / sx), gap / candidate.size,
                             available / candidate.size);
        out.block = out.laid.height * candidate.size;
        if (!out.laid.complete)
            continue;
        if (out.block <= available) {
            out.fits = true;
            break;
        }
        if (out.laid.inkedHeight * candidate.size <= available) {
            out.block = std::min(out.block, inner.height());
            out.fits = true;
            break;
        }
    }
    return out;
}

// How far the ink of the first line rises above the line's top, in the
// layout's units: the marks over capitals ("Ű", "É") in a face whose ascent
// does not hold them.
double inkAboveFirstLine(const QTextLayout &layout)
{
    if (layout.lineCount() == 0)
        return 0;
    const QTextLine line = layout.lineAt(0);
    // Only a capital with a mark over it ("Á", "Ő") rises above the ascent;
    // a line without one needs no glyph lookup.
    const QStringView text = QStringView(layout.text()).mid(line.textStart(), line.textLength());
    if (std::none_of(text.begin(), text.end(), [](QChar c) { return c.isUpper() && !c.decomposition().isEmpty(); }))
        return 0;
    double top = line.y();
    for (const QGlyphRun &run : line.glyphRuns()) {
        const QRawFont face = run.rawFont();
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype i = 0; i < glyphs.size() && i < positions.size(); ++i)
            top = std::min(top, positions[i].y() + face.boundingRect(glyphs[i]).top());
    }
    return line.y() - top;
}

// Where the lines go: the top of the first line, and the clip rectangle.
struct Placement {
    double top;
    QRectF clip;
};

// A text that fits stands at the box's vertical alignment. One that does
// not fit even at the last step shows its beginning: as many whole lines as
// the inner height holds (at least the first), from its top, and nothing
// outside the box.
Placement placeInBox(const TextBox &box, const QRectF &outer, const QRectF &inner, const FittedText &fitted, double gap)
{
    Placement at{inner.top(), outer};
    if (fitted.fits) {
        switch (box.vAlign) {
        case VAlign::Top:
            break;
        case VAlign::Middle:
            at.top += (inner.height() - fitted.block) / 2;
            break;
        case VAlign::Bottom:
            at.top += inner.height() - fitted.block;
            break;
        }
        // The marks over the first line's capitals stay inside the box: the
        // lines move down as far as the room under them allows.
        const double rise = inkAboveFirstLine(*fitted.laid.layout) * fitted.fit.size;
        if (at.top - rise < outer.top())
            at.top = std::max(at.top, std::min(outer.top() + rise, inner.bottom() - fitted.block));
        return at;
    }
    const double available = inner.height() + 0.25;
    const double size = fitted.fit.size;
    const QTextLayout &layout = *fitted.laid.layout;
    double shown = layout.lineAt(0).rect().bottom();
    for (int i = 1; i < layout.lineCount(); ++i) {
        const double bottom = layout.lineAt(i).rect().bottom();
        if (bottom * size > available)
            break;
        shown = bottom;
    }
    at.clip.setBottom(std::min(outer.bottom(), at.top + (shown + gap / size / 2) * size));
    return at;
}

// A text box: its fill, then its text at the largest step that fits.
void drawText(QPainter &painter, const TextBox &box, const QString &text)
{
    const QRectF outer = px(box.mm);
    if (box.fillColor.isValid())
        painter.fillRect(outer, box.fillColor);
    if (text.isEmpty())
        return;
    const QRectF inner = outer.adjusted(box.insetMm.left() * kPixelsPerMm, box.insetMm.top() * kPixelsPerMm,
                                        -box.insetMm.right() * kPixelsPerMm, -box.insetMm.bottom() * kPixelsPerMm);
    QString laidOut = text;
    laidOut.replace(QLatin1Char('\n'), QChar::LineSeparator);

    const double gap = box.lineGapMm * kPixelsPerMm;
    const FittedText fitted = fitToBox(laidOut, reportFont(box.fontKey), textOptionOf(box),
                                       boldRanges(box, text, laidOut.size()), inner, gap);
    const Placement at = placeInBox(box, outer, inner, fitted, gap);

    painter.save();
    painter.setClipRect(at.clip, Qt::IntersectClip);
    painter.setPen(box.textColor);
    painter.translate(inner.left(), at.top);
    painter.scale(fitted.fit.size * fitted.fit.narrow, fitted.fit.size);
    fitted.laid.layout->draw(&painter, QPointF(0, 0));
    painter.restore();
}

} // namespace

void renderPage(QPainter &painter, const PreparedPage &prepared)
{
    const PageTemplate &page = *prepared.page;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.translate(page.marginsMm.left() * kPixelsPerMm, page.marginsMm.top() * kPixelsPerMm);

    QPen thin(Qt::black);
    thin.setWidthF(1.0); // one pixel of 1/96 inch
    thin.setCapStyle(Qt::FlatCap);

    // Boxes first: their grey lies under everything inside them.
    for (const Box &box : page.boxes) {
        const QRectF r = px(box.mm);
        if (box.grey)
            painter.fillRect(r, box.fillColor());
        painter.setPen(thin);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(r);
    }

    // Rules and the X marks that are shown.
    for (const Line &line : page.lines) {
        if (line.isRule()) {
            if (!line.visible)
                continue;
        } else if (!prepared.shownLines.contains(line.name, Qt::CaseInsensitive)) {
            continue;
        }
        QPen pen = thin;
        pen.setWidthF(line.widthMm * kPixelsPerMm);
        painter.setPen(pen);
        painter.drawLine(px(line.from), px(line.to));
    }

    for (const Picture &picture : page.pictures) {
        if (!picture.visible)
            continue;
        if (picture.source == QLatin1String("logo") && !logoImage().isNull())
            painter.drawImage(px(picture.mm), logoImage());
    }

    // Text boxes (barcodes are hidden and never drawn).
    for (std::size_t i = 0; i < page.texts.size(); ++i) {
        const TextBox &box = page.texts[i];
        if (!box.visible)
            continue;
        drawText(painter, box, i < prepared.texts.size() ? prepared.texts[i] : box.text);
    }

    // The page's code and its caption in the strip's small type.
    if (prepared.code && page.code) {
        drawCodeSymbol(painter, *prepared.code);
        TextBox caption;
        caption.name = QStringLiteral("CodeCaption");
        caption.mm = page.code->captionMm();
        caption.fontKey = QStringLiteral("S6");
        caption.hAlign = HAlign::Center;
        caption.vAlign = VAlign::Bottom;
        drawText(painter, caption, prepared.code->caption);
    }
    painter.restore();
}

} // namespace vkt::report
