// Keystroke to screen: one real key event into row 9111 of a fully filled
// return in the shown main window, timed until the event loop is idle and
// every derived row in view has been repainted (rows 911 to 929 and the
// instalments of section VI, whatever the window shows of them).
//
// Runs on the offscreen platform unless another is chosen. The window is as
// large as the 1280 x 1024 screen it was tried on, scrolled to section V.

#include "bench/common/fullreturn.h"
#include "ui/layout.h"
#include "ui/mainwindow.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>

#include <vector>

using namespace vkt;

namespace {

// Counts the paint events of the widgets it watches.
class PaintWatch : public QObject {
public:
    explicit PaintWatch(std::vector<QWidget *> widgets) : m_widgets(std::move(widgets))
    {
        for (QWidget *w : m_widgets)
            w->installEventFilter(this);
    }
    // A new round: the rows whose text differs from `texts` must paint.
    void reset(const std::vector<QString> &texts)
    {
        m_painted.clear();
        m_due.clear();
        for (size_t i = 0; i < m_widgets.size(); ++i)
            if (static_cast<QLineEdit *>(m_widgets[i])->text() != texts[i])
                m_due.insert(m_widgets[i]);
    }
    std::vector<QString> texts() const
    {
        std::vector<QString> out;
        for (QWidget *w : m_widgets)
            out.push_back(static_cast<QLineEdit *>(w)->text());
        return out;
    }
    bool allPainted() const
    {
        for (QObject *w : m_due)
            if (!m_painted.contains(w))
                return false;
        return true;
    }
    size_t due() const { return size_t(m_due.size()); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            m_painted.insert(watched);
        return false;
    }

private:
    std::vector<QWidget *> m_widgets;
    QSet<QObject *> m_painted;
    QSet<QObject *> m_due;
};

void settle()
{
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void BM_KeystrokeToScreen(benchmark::State &state, bool sheetsAtoDEmpty)
{
    auto model = bench::fullReturn();
    if (sheetsAtoDEmpty) {
        // Row 911 then comes from row 9111, and every derived row changes.
        for (const layout::FieldLayout &look : layout::fieldLayouts()) {
            const layout::TabSpec *tab = layout::tab(look.tab);
            Field *f = model->find(look.name);
            if (tab && tab->index >= 1 && tab->index <= 4 && f && f->kind() == FieldKind::NumEdit && f->isEnabled()) {
                f->setText(QStringLiteral("0"));
                f->leave();
            }
        }
    }
    ui::MainWindow window(*model);
    window.resize(1280, 1024);
    window.show();
    window.activateWindow();
    settle();

    auto *row9111 = qobject_cast<QLineEdit *>(window.control(u"PBNumEdit30"));
    if (!row9111 || !row9111->isEnabled()) {
        state.SkipWithError("row 9111 is not open for typing");
        return;
    }
    QScrollBar *bar = window.scrollArea()->verticalScrollBar();
    bar->setValue(row9111->mapTo(window.scrollArea()->widget(), QPoint()).y() - 40);
    row9111->setFocus(Qt::MouseFocusReason);
    row9111->end(false);
    settle();

    // The derived rows of the main sheet that the window shows.
    std::vector<QWidget *> derived{row9111};
    for (const layout::FieldLayout &look : layout::fieldLayouts()) {
        if (!look.bold || look.tab != layout::tabs().front().sheet || !look.visible)
            continue;
        QWidget *w = window.control(look.name);
        if (w && !w->visibleRegion().isEmpty())
            derived.push_back(w);
    }
    PaintWatch watch(derived);

    // A digit typed and taken back again: each key changes the row.
    const int keys[2] = {Qt::Key_7, Qt::Key_Backspace};
    const QString texts[2] = {QStringLiteral("7"), QString()};
    const QString before = row9111->text();
    int which = 0;
    long long spins = 0;
    long long changed = 0;
    for (auto _ : state) {
        const std::vector<QString> shown = watch.texts();
        QKeyEvent press(QEvent::KeyPress, keys[which], Qt::NoModifier, texts[which]);
        QKeyEvent release(QEvent::KeyRelease, keys[which], Qt::NoModifier, texts[which]);
        QApplication::sendEvent(row9111, &press);
        QApplication::sendEvent(row9111, &release);
        // The rules ran inside the key: these rows now show new values.
        watch.reset(shown);
        changed += (long long)watch.due();
        // Until every watched row has been painted, then the loop runs dry.
        for (int i = 0; i < 1000 && !watch.allPainted(); ++i, ++spins)
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (!watch.allPainted()) {
            state.SkipWithError("a derived row was not repainted");
            break;
        }
        which ^= 1;
    }
    state.counters["rows_changed"] = benchmark::Counter(double(changed), benchmark::Counter::kAvgIterations);
    state.counters["loop_runs"] = benchmark::Counter(double(spins), benchmark::Counter::kAvgIterations);
    if (which == 0 && row9111->text() != before)
        state.SkipWithError("row 9111 did not come back to its text");
}
BENCHMARK_CAPTURE(BM_KeystrokeToScreen, fullReturn, false)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(BM_KeystrokeToScreen, fullMainSheetEmptySheetsAtoD, true)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
