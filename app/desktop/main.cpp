// vkt10002: the data-entry program of the local business tax return.

#include "app/common/startup.h"
#include "app/desktop/commandline.h"
#include "model/error.h"
#include "model/regional.h"
#include "rules/rules.h"
#include "ui/errorbox.h"
#include "ui/fillingcommands.h"
#include "ui/mainwindow.h"
#include "ui/style.h"

#include <QApplication>
#include <QScreen>
#include <QTimer>
#ifdef VKT_STARTUP_PROFILE
#include <cstdio>
#include <ctime>
// Milliseconds since the process began (CLOCK_MONOTONIC against the start
// time the kernel keeps, at clock-tick resolution, so used only for phases).
static double phaseMs()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}
#define VKT_PHASE(name) std::fprintf(stderr, "%-12s %8.2f\n", name, phaseMs())
#else
#define VKT_PHASE(name)
#endif

int main(int argc, char *argv[])
{
    VKT_PHASE("main");
    // --help, --version and a command line not understood need no display.
    const vkt::app::DesktopCommandLine commandLine = vkt::app::readDesktopCommandLine(argc, argv);
    if (commandLine.exitStatus)
        return *commandLine.exitStatus;
    QApplication app(argc, argv);
    VKT_PHASE("application");
    // The program's name for its folders (the user's data folder
    // ~/.local/share/vkt10002) and its desktop entry; the application title
    // stays the caption of the error boxes.
    QApplication::setApplicationName(QStringLiteral("vkt10002"));
    QGuiApplication::setDesktopFileName(QStringLiteral("hu.kerekvarda.vkt10002"));
    // The platform's style, with the menu bar's overflow icon fetched when it is needed.
    QApplication::setStyle(new vkt::ui::ProgramStyle);
    QApplication::setApplicationVersion(vkt::app::programVersion());
    // Qt's own texts (print and file dialogs, calendar, buttons) in Hungarian.
    vkt::app::useHungarian(app);

    const vkt::RegionalSettings regional = vkt::RegionalSettings::system();
    std::unique_ptr<vkt::ReturnModel> model;
    try {
        model = vkt::rules::createReturn(regional);
    } catch (const vkt::Error &) {
        // The start state failed (a date format that does not read the period
        // limits): start again and let the failure show where it happens; the
        // rest of the start state is skipped and the start goes on.
        model = std::make_unique<vkt::ReturnModel>(regional);
        vkt::rules::install(*model);
        vkt::ui::guarded(nullptr, [&] { model->applyStartState(); });
    }

    VKT_PHASE("model");
    vkt::ui::MainWindow window(*model);
    VKT_PHASE("window");
    // The window fills the desktop's work area; un-maximised it has the size
    // of the form description, centred on its screen.
    if (QScreen *screen = QGuiApplication::primaryScreen())
        window.placeCentred(screen->availableGeometry());
    window.showMaximized();
    VKT_PHASE("shown");
    // vkt10002 FILE: that filling is opened at start (its password asked).
    if (!commandLine.filling.isEmpty()) {
        const QString file = commandLine.filling;
        QTimer::singleShot(0, &window, [&window, file] { window.fillings()->openFilling(file); });
    }
#ifdef VKT_STARTUP_PROFILE
    // The profiling build of bench/startup ends as soon as the window is up.
    QTimer::singleShot(0, &app, &QCoreApplication::quit);
#endif
    return QApplication::exec();
}
