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
#include <sys/stat.h>
#include <unistd.h>

int main(int argc, char **argv)
{
    // The report draws with fonts and a PDF writer, so a GUI application is
    // needed, but never a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Without a desktop session there is no runtime folder; take the one Qt
    // would fall back to, without its warning on every run.
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        const QByteArray dir = QDir::tempPath().toLocal8Bit() + "/runtime-" + QByteArray::number(getuid());
        if (::mkdir(dir.constData(), 0700) == 0 || errno == EEXIST)
            qputenv("XDG_RUNTIME_DIR", dir);
    }
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(vkt::applicationTitle());
    QGuiApplication::setApplicationVersion(vkt::app::programVersion());

    // The command line, read before Qt's texts turn Hungarian: the tool's
    // messages are English.
    QCommandLineParser parser;
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringLiteral("version"));
    const QCommandLineOption regionalOption(QStringLiteral("regional"), QString(), QStringLiteral("hu|system"));
    parser.addOptions({help, version, regionalOption});
    parser.addPositionalArgument(QStringLiteral("SCRIPT"), QString(), QStringLiteral("[SCRIPT]"));
    const bool understood = parser.parse(QCoreApplication::arguments());
    const QStringList args = parser.positionalArguments();
    const QString regionalName = parser.value(regionalOption);
    QTextStream err(stderr);
    // A command line not understood: what was wrong, the usage, status 2.
    const auto refuse = [&err](const QString &what) {
        err << "vkt10002-batch: " << what << "\n" << vkt::batch::usageLine() << "\n";
        return 2;
    };
    if (!understood)
        return refuse(parser.errorText());
    vkt::app::useHungarian(app);

    vkt::RegionalSettings regional = vkt::RegionalSettings::hungarian();
    if (parser.isSet(help) || parser.isSet(version)) {
        QFile output;
        output.open(stdout, QIODevice::WriteOnly);
        QTextStream out(&output);
        out.setEncoding(QStringConverter::Utf8);
        if (parser.isSet(version)) {
            out << "vkt10002-batch " << vkt::app::programVersion() << "\n";
        } else {
            QString discard;
            QTextStream none(&discard);
            out << vkt::batch::helpText(vkt::batch::BatchTool(regional, none));
        }
        out.flush();
        return output.flush() && output.error() == QFileDevice::NoError ? 0 : 1;
    }
    if (regionalName == QLatin1String("system"))
        regional = vkt::RegionalSettings::system();
    else if (parser.isSet(regionalOption) && regionalName != QLatin1String("hu"))
        return refuse(QStringLiteral("unknown regional settings: ") + regionalName);
    if (args.size() > 1)
        return refuse(QStringLiteral("one script at most"));

    QFile file;
    if (args.isEmpty()) {
        if (!file.open(stdin, QIODevice::ReadOnly)) {
            err << "vkt10002-batch: cannot read standard input\n";
            return 1;
        }
    } else {
        file.setFileName(args.front());
        if (!file.open(QIODevice::ReadOnly)) {
            err << "vkt10002-batch: cannot open " << args.front() << ": " << file.errorString() << "\n";
            return 1;
        }
    }
    const QByteArray script = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        err << "vkt10002-batch: cannot read " << (args.isEmpty() ? QStringLiteral("standard input") : args.front())
            << ": " << file.errorString() << "\n";
        return 1;
    }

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
