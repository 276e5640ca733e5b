#pragma once

#include <QString>
#include <optional>

namespace vkt::app {

// What the command line of vkt10002 asks for:
//   vkt10002 [FILE]            the window, with FILE opened at start
//   vkt10002 -h | --help       the usage on standard output, status 0
//   vkt10002 -v | --version    the version on standard output, status 0
// Anything else (an unknown option, two files) is refused with the usage on
// standard error and status 2. Qt's own options (-platform, -style,
// -reverse, ...) are let through to the application object, which takes
// them off the command line itself.
struct DesktopCommandLine {
    // Set when the command line has been answered on the terminal and the
    // program ends with this status; the window is not started.
    std::optional<int> exitStatus;
    // The filling to open at start ("" for none).
    QString filling;
};

// Reads the command line without a display and without an application
// object; only an answer on the terminal makes one (for Qt's Hungarian texts).
DesktopCommandLine readDesktopCommandLine(int argc, char **argv);

} // namespace vkt::app
