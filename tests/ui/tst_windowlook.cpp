// The main window as a person sees it: every caption at the size of its
// catalogue entry, clear of the controls and of the other captions, and
// without a lone syllable on a line of its own; choice items on common row lines,
// readable disabled texts, tables whose columns all show, the window's size and
// place, and the keyboard focus kept in view.

#include "uitest.h"

#include "ui/fieldwidgets.h"
#include "ui/layout.h"
#include "ui/mainwindow.h"
#include "ui/style.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDateEdit>
#include <QFontInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <cmath>
#include <memory>
#include <tuple>

using namespace vkt;
using namespace vkt::ui;

namespace {

using uitest::contrast;

// The colour a widget stands on: its own filled background or that of the
// nearest ancestor that fills its own.
QColor backgroundOf(const QWidget *w, QPalette::ColorGroup group)
{
    for (const QWidget *p = w; p; p = p->parentWidget())
        if (p->autoFillBackground() || p->isWindow())
            return p->palette().color(group, p->backgroundRole());
    return w->palette().color(group, QPalette::Window);
}

// The caption measuring below is the test's own on purpose: the sheet builder
// sizes and moves the captions by its own measure (neededHeight, textBox), and
// a test that asked the same functions would agree with any fault in them.

// A rich-text label's text laid out at the label's width.
std::unique_ptr<QTextDocument> laidOutDocument(const QLabel *label)
{
    auto doc = std::make_unique<QTextDocument>();
    doc->setDefaultFont(label->font());
    doc->setDocumentMargin(0);
    doc->setHtml(label->text());
    doc->setTextWidth(label->contentsRect().width());
    doc->size(); // lays the blocks out
    return doc;
}

// The height the text of a label needs at its width.
int textHeight(const QLabel *label)
{
    if (label->textFormat() == Qt::RichText)
        return int(std::ceil(laidOutDocument(label)->size().height()));
    const int flags = label->wordWrap() ? Qt::TextWordWrap : 0;
    return QFontMetrics(label->font())
        .boundingRect(QRect(0, 0, label->contentsRect().width(), 100000), flags | Qt::AlignLeft, label->text())
        .height();
}

int textWidth(const QLabel *label)
{
    if (label->wordWrap())
        return 0;
    // Where the ink of its letters ends (blanks at the end leave none).
    return QFontMetrics(label->font()).tightBoundingRect(label->text().trimmed()).right() + 1;
}

// Where the text of a caption stands, in the coordinates of the window: its
// lines at the label's alignment.
QRect drawnText(const QLabel *label, const QWidget *window)
{
    const QRect inner = label->contentsRect();
    const int h = std::min(textHeight(label), inner.height());
    const int w = label->wordWrap() ? inner.width() : std::min(textWidth(label), inner.width());
    const Qt::Alignment vertical = label->alignment() & Qt::AlignVertical_Mask;
    const QRect box = QStyle::alignedRect(Qt::LeftToRight, Qt::AlignLeft | vertical, QSize(w, h), inner);
    return QRect(label->mapTo(window, box.topLeft()), box.size());
}

// The lines a wrapping caption is set on, as its text breaks at its width.
QStringList wrappedLines(const QLabel *label)
{
    QStringList lines;
    const auto addLines = [&lines](const QTextLayout &layout, const QString &text) {
        for (int i = 0; i < layout.lineCount(); ++i)
            lines << text.mid(layout.lineAt(i).textStart(), layout.lineAt(i).textLength());
    };
    if (label->textFormat() == Qt::RichText) {
        const auto doc = laidOutDocument(label);
        for (QTextBlock block = doc->begin(); block.isValid(); block = block.next())
            addLines(*block.layout(), block.text());
        return lines;
    }
    QTextLayout layout(label->text(), label->font());
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine())
        line.setLineWidth(label->contentsRect().width());
    layout.endLayout();
    addLines(layout, label->text());
    return lines;
}

// The ink of a text drawn black on white: the sum of its darkness, in pixels.
double inkOf(const QFont &font, const QString &text)
{
    const QFontMetrics fm(font);
    QImage image(fm.horizontalAdvance(text) + 8, fm.height() + 8, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(4, 4 + fm.ascent(), text);
    p.end();
    double ink = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ink += (255 - qGray(image.pixel(x, y))) / 255.0;
    return ink;
}

} // namespace

class TestWindowLook : public QObject {
    Q_OBJECT

    std::unique_ptr<ReturnModel> m_model;
    std::unique_ptr<MainWindow> m_window;

    // The least room between the lines of two captions, in pixels.
    static constexpr int kCaptionGap = 2;

    // The window's size when it does not fill the work area, from the layout
    // catalogue.
    static QSize formSize() { return {layout::mainWindow().width, layout::mainWindow().height}; }

    void showEverySheet()
    {
        for (int i = m_window->pageControl()->count() - 1; i >= 0; --i)
            m_window->pageControl()->setCurrentIndex(i);
    }

private slots:
    void init() { QVERIFY(uitest::showWindow(m_model, m_window, {}, formSize())); }
    void cleanup()
    {
        m_window.reset();
        m_model.reset();
    }

    void captionsAtTheirOwnSizeAndClearOfTheControls()
    {
        showEverySheet();
        QStringList faults;
        QList<std::tuple<QString, QString, QRect>> drawnCaptions;
        for (const layout::FieldLayout &look : layout::fieldLayouts()) {
            if (!look.caption.present())
                continue;
            QWidget *field = m_window->control(look.name);
            auto *caption = m_window->findChild<QLabel *>(look.name + QStringLiteral("_caption"));
            if (!field || !caption)
                continue; // a tick box carries its own caption
            const int wanted = toFont(look.caption.font).pixelSize();
            const int drawn = QFontInfo(caption->font()).pixelSize();
            if (drawn != wanted)
                faults << QStringLiteral("%1: drawn at %2 px, not %3").arg(look.name).arg(drawn).arg(wanted);
            const QRect inner = caption->contentsRect();
            if (textHeight(caption) > inner.height() || textWidth(caption) > inner.width())
                faults << QStringLiteral("%1: text of %2x%3 in %4x%5")
                              .arg(look.name)
                              .arg(textWidth(caption))
                              .arg(textHeight(caption))
                              .arg(inner.width())
                              .arg(inner.height());
            // Over no field control of its panel.
            QWidget *panel = caption->parentWidget();
            const QRect at(caption->mapTo(m_window.get(), QPoint()), caption->size());
            for (QWidget *other : m_window->findChildren<QWidget *>()) {
                if (!controlOf(other) || other->isHidden() || !panel->isAncestorOf(other)
                    || other->isAncestorOf(caption))
                    continue;
                const QRect r(other->mapTo(m_window.get(), QPoint()), other->size());
                if (r.intersects(at))
                    faults << QStringLiteral("%1: caption over %2").arg(look.name, other->objectName());
            }
            // Its lines over no other caption's lines, nor touching them: a
            // caption set right under another reads as the end of that one.
            // (Each sheet on its own: the sheets share the window's place.)
            if (caption->isHidden())
                continue;
            const QRect text = drawnText(caption, m_window.get());
            for (const auto &[name, sheet, other] : std::as_const(drawnCaptions))
                if (sheet == look.tab && other.adjusted(0, -kCaptionGap, 0, kCaptionGap).intersects(text))
                    faults << QStringLiteral("%1: lines over or against those of %2").arg(look.name, name);
            drawnCaptions.append({look.name, look.tab, text});
            // A wrapped caption ends on more than a lone syllable or suffix
            // ("…alapjának 20%-" over "a").
            const QStringList lines = caption->wordWrap() ? wrappedLines(caption) : QStringList();
            if (lines.size() > 1 && lines.last().trimmed().size() < 3)
                faults << QStringLiteral("%1: last line \"%2\"").arg(look.name, lines.last().trimmed());
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }

    void boldCaptionsDrawnWithABoldFace_data()
    {
        QTest::addColumn<QString>("name");
        // clang-format off
        QTest::newRow("header bar of section IV") << "LMDFill4";
        QTest::newRow("group caption") << "LMDRadioGroup3";
        // clang-format on
    }
    void boldCaptionsDrawnWithABoldFace()
    {
        // The letters of a bold caption are heavier than those of the same
        // face drawn regular: more ink for the same text, not only more width.
        QFETCH(QString, name);
        showEverySheet();
        auto *w = m_window->findChild<QWidget *>(name);
        QVERIFY(w);
        QVERIFY(w->font().bold());
        QFont regular = w->font();
        regular.setBold(false);
        const QString text = QStringLiteral("IV. EGYÉB ADATOK Könyvvezetés módja");
        const double bold = inkOf(w->font(), text), plain = inkOf(regular, text);
        QVERIFY2(bold >= 1.25 * plain,
                 qPrintable(QStringLiteral("%1 against %2 in %3 %4")
                                .arg(bold)
                                .arg(plain)
                                .arg(QFontInfo(w->font()).family(), QFontInfo(w->font()).styleName())));
    }

    void itemsOfBothColumnsOnCommonRowLines()
    {
        // Every group of more than one column; the second column's items
        // stand level with the first column's.
        bool seen = false;
        for (const layout::FieldLayout &look : layout::fieldLayouts()) {
            auto *group = qobject_cast<ItemGroup *>(m_window->control(look.name));
            if (!group || group->field().columns() < 2)
                continue;
            seen = true;
            const int n = group->buttonCount();
            const int rows = (n + group->field().columns() - 1) / group->field().columns();
            for (int i = rows; i < n; ++i) {
                QWidget *mine = group->button(i);
                QWidget *left = group->button(i % rows);
                QCOMPARE(mine->mapTo(group, QPoint()).y(), left->mapTo(group, QPoint()).y());
                QVERIFY(mine->mapTo(group, QPoint()).x() > left->mapTo(group, QPoint()).x());
            }
        }
        QVERIFY(seen); // LMDRadioGroup4
    }

    void itemTextsKeepTheirAccents()
    {
        // The accents of capitals ("Éves bevallás") stand above the face's
        // ascent; an item text must not cut them off at its top edge.
        showEverySheet();
        int looked = 0;
        for (QLabel *text : m_window->findChildren<QLabel *>(QRegularExpression(QStringLiteral("_item\\d+$")))) {
            if (!text->isVisible() || !text->text().contains(QRegularExpression(QStringLiteral("^[ÁÉÍÓÖŐÚÜŰ]"))))
                continue;
            ++looked;
            const QImage image = text->grab().toImage();
            const QColor back = image.pixelColor(image.width() - 1, image.height() - 1);
            for (int x = 0; x < image.width(); ++x)
                QVERIFY2(contrast(image.pixelColor(x, 0), back) < 1.5,
                         qPrintable(text->objectName() + QStringLiteral(": ink at the top edge, x = ")
                                    + QString::number(x)));
        }
        QVERIFY(looked > 0); // "Éves bevallás", "Évközben kezdő adózó bevallása"
    }

    void disabledTextsReadable()
    {
        // Over the palette the window gives its controls: every disabled
        // text at least 3:1 against what it stands on. At start the reasons
        // of a closing return and the boxes II and III of sheet "E" are
        // disabled.
        showEverySheet();
        QVERIFY(!m_window->control(u"LMDRadioGroup2")->isEnabled());
        int checked = 0;
        QStringList faults;
        for (QWidget *w : m_window->findChildren<QWidget *>()) {
            if (w->isEnabled() || w->isWindow())
                continue;
            QColor text, back;
            if (qobject_cast<QLineEdit *>(w) || qobject_cast<QAbstractSpinBox *>(w)) {
                text = w->palette().color(QPalette::Disabled, QPalette::Text);
                back = w->palette().color(QPalette::Disabled, QPalette::Base);
            } else if (qobject_cast<QLabel *>(w) || qobject_cast<QAbstractButton *>(w)
                       || qobject_cast<QGroupBox *>(w)) {
                text = w->palette().color(QPalette::Disabled, w->foregroundRole());
                back = backgroundOf(w, QPalette::Disabled);
            } else {
                continue;
            }
            ++checked;
            const double ratio = contrast(text, back);
            if (ratio < 3.0)
                faults << QStringLiteral("%1 %2: %3 on %4 (%5:1)")
                              .arg(QString::fromLatin1(w->metaObject()->className()), w->objectName(), text.name(),
                                   back.name())
                              .arg(ratio, 0, 'f', 2);
        }
        QVERIFY(checked > 0);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
        // The colour itself holds on every background of the form.
        for (layout::Rgb rgb : {layout::mainWindow().background, layout::mainWindow().panel1Color,
                                layout::dimmedLook().start, layout::Rgb(0xFFFFFF), layout::Rgb(0xF0F0F0)})
            QVERIFY2(contrast(disabledTextColor(), toColor(rgb)) >= 3.0, qPrintable(toColor(rgb).name()));
    }

    void everyColumnOfTheTablesShows_data()
    {
        QTest::addColumn<QString>("grid");
        // clang-format off
        QTest::newRow("sheet G") << "AdvStringGrid2";
        QTest::newRow("sheet H") << "AdvStringGrid1";
        // clang-format on
    }
    void everyColumnOfTheTablesShows()
    {
        QFETCH(QString, grid);
        auto *table = qobject_cast<QTableView *>(m_window->control(grid));
        QVERIFY(table);
        m_window->pageControl()->setCurrentWidget(m_window->panel(layout::fieldLayout(grid)->tab));
        QTRY_VERIFY(table->isVisible());
        QCOMPARE(table->horizontalScrollBar()->maximum(), 0);
        QHeaderView *header = table->horizontalHeader();
        const QFontMetrics fm(header->font());
        for (int c = 0; c < header->count(); ++c) {
            QVERIFY2(header->sectionViewportPosition(c) + header->sectionSize(c) <= table->viewport()->width(),
                     qPrintable(QString::number(c)));
            // The caption fits its column, on two lines at most.
            const QString caption = table->model()->headerData(c, Qt::Horizontal).toString();
            const QRect need = fm.boundingRect(QRect(0, 0, header->sectionSize(c) - 8, 1000),
                                               Qt::TextWordWrap | Qt::AlignCenter, caption);
            QVERIFY2(need.height() <= header->height() - 4 && need.height() <= 2 * fm.height(), qPrintable(caption));
        }
    }

    void unmaximisedCentredAtTheFormsSize_data()
    {
        QTest::addColumn<QRect>("area");
        QTest::addColumn<QRect>("placed");
        // The form's size, its left and top gaps rounded down.
        const QSize form = formSize();
        const auto centred = [form](QRect area) {
            return QRect(
                area.topLeft() + QPoint((area.width() - form.width()) / 2, (area.height() - form.height()) / 2), form);
        };
        const QRect large(0, 0, 1280, 1024), panelLeft(48, 0, 1232, 1024), second(1920, 0, 1920, 1080);
        // clang-format off
        QTest::newRow("1280x1024") << large << centred(large);
        QTest::newRow("panel on the left") << panelLeft << centred(panelLeft);
        QTest::newRow("second screen") << second << centred(second);
        QTest::newRow("smaller than the form") << QRect(0, 0, 800, 600) << QRect(0, 0, 800, 600);
        // clang-format on
    }
    void unmaximisedCentredAtTheFormsSize()
    {
        QFETCH(QRect, area);
        QFETCH(QRect, placed);
        m_window->placeCentred(area);
        QCOMPARE(m_window->geometry(), placed);
        // Maximised and back: the window returns to that place.
        m_window->showMaximized();
        m_window->showNormal();
        QTRY_COMPARE(m_window->geometry(), placed);
    }

    void narrowWindowScrollsSideways()
    {
        m_window->resize(700, 600);
        QScrollBar *side = m_window->scrollArea()->horizontalScrollBar();
        QTRY_VERIFY(side->isVisible());
        // Tab onto an amount: it comes into view, the unit after it too.
        QWidget *amount = m_window->control(u"Edit6");
        amount->setFocus(Qt::TabFocusReason);
        QVERIFY(side->value() > 0);
        QWidget *viewport = m_window->scrollArea()->viewport();
        const QRect at(amount->mapTo(viewport, QPoint()), amount->size());
        QVERIFY(viewport->rect().contains(at));
        // At the end of the bar the whole width of the form is in view.
        side->setValue(side->maximum());
        const QWidget *content = m_window->scrollArea()->widget();
        QCOMPARE(content->mapTo(viewport, QPoint(content->width(), 0)).x(), viewport->width());
    }

    void keyboardFocusKeepsARowInView()
    {
        // Tab through the main sheet and back: every field comes into view
        // with a row after it (before it, going back) as far as the content
        // goes; Tab past the last field comes round to the first one, at the
        // top of the sheet.
        m_window->resize(formSize());
        QScrollArea *area = m_window->scrollArea();
        QWidget *content = area->widget();
        auto inViewWithMargin = [&](QWidget *w, bool forward) {
            if (!content->isAncestorOf(w))
                return false;
            QWidget *target = qobject_cast<QAbstractButton *>(w) ? w->parentWidget() : w;
            QRect r(target->mapTo(content, QPoint()), target->size());
            r = (forward ? r.adjusted(0, 0, 0, 24) : r.adjusted(0, -24, 0, 0)).intersected(content->rect());
            const QRect view(-content->pos(), area->viewport()->size());
            return view.contains(r);
        };
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); // the tabs
        QStringList faults;
        int steps = 0;
        for (; steps < 400; ++steps) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget *focus = QApplication::focusWidget();
            if (steps > 0 && focus == m_window->control(u"Edit1"))
                break;
            if (!inViewWithMargin(focus, true))
                faults << QStringLiteral("forward: ") + focus->objectName();
        }
        QVERIFY(steps > 40);
        QCOMPARE(QApplication::focusWidget(), m_window->control(u"Edit1"));
        QVERIFY(inViewWithMargin(m_window->control(u"Edit1"), true));
        QCOMPARE(area->horizontalScrollBar()->value(), 0);
        // Back again from the first field to the tabs, and on from the last field.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), m_window->pageControl()->tabBar());
        for (int i = 0; i < steps; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
            QWidget *focus = QApplication::focusWidget();
            if (!m_window->pageControl()->currentWidget()->isAncestorOf(focus))
                break;
            if (!inViewWithMargin(focus, false))
                faults << QStringLiteral("back: ") + focus->objectName();
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }

    void datePickerIsOneTabStop()
    {
        auto *from = qobject_cast<QDateEdit *>(m_window->control(u"DateTimePicker2"));
        QWidget *to = m_window->control(u"DateTimePicker3");
        from->setFocus(Qt::TabFocusReason);
        QCOMPARE(from->currentSection(), from->sectionAt(0));
        // The separator moves on to the next part of the date.
        const QChar separator =
            from->displayFormat().at(from->displayFormat().indexOf(QRegularExpression(QStringLiteral("[^yMd]"))));
        QTest::keyClick(QApplication::focusWidget(), separator.toLatin1());
        QCOMPARE(from->currentSection(), from->sectionAt(1));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right, Qt::ControlModifier);
        QCOMPARE(from->currentSection(), from->sectionAt(2));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left, Qt::ControlModifier);
        QCOMPARE(from->currentSection(), from->sectionAt(1));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), to);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), from);
    }

    void focusHolderDrawsNothing()
    {
        // The one-pixel focus holder in the corner shows the window's colour
        // only, with the focus on it.
        QWidget *edit11 = m_window->control(u"Edit11");
        QVERIFY(edit11->hasFocus());
        const QImage image = edit11->grab().toImage();
        const QColor window = toColor(layout::mainWindow().background);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                QVERIFY2(image.pixelColor(x, y).rgb() == window.rgb(),
                         qPrintable(image.pixelColor(x, y).name() + QStringLiteral(" at y=%1").arg(y)));
    }
};

QTEST_MAIN(TestWindowLook)
#include "tst_windowlook.moc"
