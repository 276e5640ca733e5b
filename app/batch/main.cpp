// vkt10002-batch [--regional hu|system] [SCRIPT] | -h | --help | --version
#include "app/batch/batchtool.h"
#include "app/common/startup.h"
#include "model/error.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTextStream>
#include <cerrno>
#include <cstdio>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The report draws with fonts and a PDF writer, so a GUI application is
// needed, but never a display.
void prepareHeadlessRun()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Without a desktop session there is no runtime folder; take the one Qt
    // would fall back to, without its warning on every run.
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        const QByteArray dir = QDir::tempPath().toLocal8Bit() + "/runtime-" + QByteArray::number(getuid());
        if (::mkdir(dir.constData(), 0700) == 0 || errno == EEXIST)
            qputenv("XDG_RUNTIME_DIR", dir);
    }
}

struct CommandLine {
    bool understood = false;
    QString error; // what was not understood
    bool help = false;
    bool version = false;
    std::optional<QString> regional; // the value of --regional
    QStringList scripts;
};

CommandLine readCommandLine()
{
    QCommandLineParser parser;
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringLiteral("version"));
    const QCommandLineOption regionalOption(QStringLiteral("regional"), QString(), QStringLiteral("hu|system"));
    parser.addOptions({help, version, regionalOption});
    parser.addPositionalArgument(QStringLiteral("SCRIPT"), QString(), QStringLiteral("[SCRIPT]"));
    CommandLine line;
    line.understood = parser.parse(QCoreApplication::arguments());
    if (!line.understood) {
        line.error = parser.errorText();
        return line;
    }
    line.help = parser.isSet(help);
    line.version = parser.isSet(version);
    if (parser.isSet(regionalOption))
        line.regional = parser.value(regionalOption);
    line.scripts = parser.positionalArguments();
    return line;
}

// The settings that --regional names (Hungarian without it); none for a name
// the tool does not know.
std::optional<vkt::RegionalSettings> regionalSettings(const std::optional<QString> &name)
{
    if (!name || *name == QLatin1String("hu"))
        return vkt::RegionalSettings::hungarian();
    if (*name == QLatin1String("system"))
        return vkt::RegionalSettings::system();
    return std::nullopt;
}

int printHelpOrVersion(bool version)
{
    QFile output;
    output.open(stdout, QIODevice::WriteOnly);
    QTextStream out(&output);
    out.setEncoding(QStringConverter::Utf8);
    if (version) {
        out << "vkt10002-batch " << vkt::app::programVersion() << "\n";
    } else {
        QString discard;
        QTextStream none(&discard);
        out << vkt::batch::helpText(vkt::batch::BatchTool(vkt::RegionalSettings::hungarian(), none));
    }
    out.flush();
    return output.flush() && output.error() == QFileDevice::NoError ? 0 : 1;
}

// The script from its file, or from the standard input when none is named;
// none when it cannot be read (said on `err`).
std::optional<QByteArray> readScript(const QStringList &scripts, QTextStream &err)
{
    QFile file;
    if (scripts.isEmpty()) {
        if (!file.open(stdin, QIODevice::ReadOnly)) {
            err << "vkt10002-batch: cannot read standard input\n";
            return std::nullopt;
        }
    } else {
        file.setFileName(scripts.front());
        if (!file.open(QIODevice::ReadOnly)) {
            err << "vkt10002-batch: cannot open " << scripts.front() << ": " << file.errorString() << "\n";
            return std::nullopt;
        }
    }
    const QByteArray script = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        err << "vkt10002-batch: cannot read "
            << (scripts.isEmpty() ? QStringLiteral("standard input") : scripts.front()) << ": " << file.errorString()
            << "\n";
        return std::nullopt;
    }
    return script;
}

// Runs the script; returns the tool's exit status.
int runScript(const QByteArray &script, const vkt::RegionalSettings &regional, QTextStream &err)
{
    QFile output;
    output.open(stdout, QIODevice::WriteOnly);
    QTextStream out(&output);
    out.setEncoding(QStringConverter::Utf8);
    try {
        vkt::batch::BatchTool tool(regional, out);
        const int status = tool.run(script);
        out.flush();
        // Output that did not reach its reader (a full disk, a closed pipe)
        // is the tool's own failure, never a success.
        if (out.status() != QTextStream::Ok || !output.flush() || output.error() != QFileDevice::NoError) {
            err << "vkt10002-batch: cannot write standard output: " << output.errorString() << "\n";
            return 1;
        }
        return status;
    } catch (const std::exception &e) {
        out.flush();
        err << "vkt10002-batch: " << e.what() << "\n";
        return 1;
    }
}

} // namespace

int main(int argc, char **argv)
{
    prepareHeadlessRun();
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(vkt::applicationTitle());
    QGuiApplication::setApplicationVersion(vkt::app::programVersion());

    // The command line is read before Qt's texts turn Hungarian: the tool's
    // messages are English.
    const CommandLine line = readCommandLine();
    QTextStream err(stderr);
    // A command line not understood: what was wrong, the usage, status 2.
    const auto refuse = [&err](const QString &what) {
        err << "vkt10002-batch: " << what << "\n" << vkt::batch::usageLine() << "\n";
        return 2;
    };
    if (!line.understood)
        return refuse(line.error);
    vkt::app::useHungarian(app);

    if (line.help || line.version)
        return printHelpOrVersion(line.version);
    const std::optional<vkt::RegionalSettings> regional = regionalSettings(line.regional);
    if (!regional)
        return refuse(QStringLiteral("unknown regional settings: ") + *line.regional);
    if (line.scripts.size() > 1)
        return refuse(QStringLiteral("one script at most"));
    const std::optional<QByteArray> script = readScript(line.scripts, err);
    if (!script)
        return 1;
    return runScript(*script, *regional, err);
}
