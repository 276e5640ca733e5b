#include "app/desktop/commandline.h"

#include "app/common/startup.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>

namespace vkt::app {

namespace {

// The options that QGuiApplication and QApplication take off the command
// line themselves, with whether each takes a value. They are accepted here
// and not shown in the usage.
struct QtOption {
    const char *name;
    bool takesValue;
};
constexpr QtOption qtOptions[] = {
    {"platform", true},     {"platformpluginpath", true}, {"platformtheme", true},
    {"plugin", true},       {"qwindowgeometry", true},    {"qwindowicon", true},
    {"qwindowtitle", true}, {"reverse", false},           {"session", true},
    {"display", true},      {"geometry", true},           {"style", true},
    {"stylesheet", true},   {"widgetcount", false},       {"nograb", false},
    {"dograb", false},
};

struct Parser {
    // The descriptions are the program's own; Qt's words (the headings of the
    // usage, the errors) are Hungarian when an application object with Qt's
    // Hungarian texts exists.
    QCommandLineParser parser;
    const QCommandLineOption help{QStringList{QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Kiírja ezt a leírást.")};
    const QCommandLineOption version{QStringList{QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Kiírja a program változatát.")};

    Parser()
    {
        // Qt's options are written with one dash ("-platform xcb"), so a
        // word after one dash is one option, not a row of letters.
        parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
        parser.setApplicationDescription(
            QStringLiteral("Kerekvárda 2009. évi helyi iparűzési adóbevallásának (VKT10002) kitöltőprogramja.\n"
                           "A kitöltés helye ~/.local/share/vkt10002/VKT10002.txt, ha a program mappája\n"
                           "nem írható; részletek: man vkt10002."));
        parser.addOptions({help, version});
        parser.addPositionalArgument(QStringLiteral("fájl"),
                                     QStringLiteral("Az induláskor megnyitandó kitöltés (a jelszavát a program kéri)."),
                                     QStringLiteral("[fájl]"));
        for (const QtOption &option : qtOptions) {
            QCommandLineOption qt(QString::fromLatin1(option.name));
            if (option.takesValue)
                qt.setValueName(QStringLiteral("érték"));
            qt.setFlags(QCommandLineOption::HiddenFromHelp);
            parser.addOption(qt);
        }
    }

    // True when the line asks for the window (and names at most one file).
    bool asksForWindow(const QStringList &arguments)
    {
        return parser.parse(arguments) && !parser.isSet(help) && !parser.isSet(version)
            && parser.positionalArguments().size() <= 1;
    }
};

bool write(std::FILE *stream, const QString &text)
{
    const QByteArray bytes = text.toLocal8Bit();
    return std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream) == size_t(bytes.size())
        && std::fflush(stream) == 0;
}

// Help, version or refusal, with Qt's texts in Hungarian.
int answerOnTerminal(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("vkt10002"));
    QCoreApplication::setApplicationVersion(programVersion());
    useHungarian(app);
    Parser line;
    const bool understood = line.parser.parse(QCoreApplication::arguments());
    if (understood && line.parser.isSet(line.help))
        return write(stdout, line.parser.helpText()) ? 0 : 1;
    if (understood && line.parser.isSet(line.version))
        return write(stdout, QStringLiteral("vkt10002 %1\n").arg(programVersion())) ? 0 : 1;
    const QString error = understood ? QStringLiteral("Egyszerre egy kitöltés nyitható meg.") : line.parser.errorText();
    write(stderr, QStringLiteral("vkt10002: %1\n\n%2").arg(error, line.parser.helpText()));
    return 2;
}

} // namespace

DesktopCommandLine readDesktopCommandLine(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    Parser line;
    if (!line.asksForWindow(arguments))
        return {answerOnTerminal(argc, argv), {}};
    return {std::nullopt, line.parser.positionalArguments().value(0)};
}

} // namespace vkt::app
