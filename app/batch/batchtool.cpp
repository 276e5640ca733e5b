/*
 * Runs a script of text commands against one return model. run() splits the bytes into lines,
 * decodes each line as UTF-8 and passes it to runLine(). runLine() looks up the first word among
 * the registered verbs and lets that verb read the rest of the line through Args. A verb throws
 * ScriptError for a line it cannot understand; that line is reported and makes the run
 * ScriptFailed. A verb throws Error for a failure of the program; printError() prints it and sets
 * m_commandFailed, which makes the run CommandFailed. The constructor builds the model, installs
 * the rules and applies the start state, then registers the three verb groups.
 */
#include "batchtool.h"

#include "model/error.h"
#include "model/safefile.h"
#include "rules/rules.h"

#include <QStringDecoder>
#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <limits>

namespace vkt::batch {

// --- Args ---

QString Args::word(const char *what)
{
    // Once m_atEnd is set or the position is past the text, no word is left. For "a b", the first
    // call gives "a" with m_pos 2, the second gives "b" and sets m_atEnd, and a third call throws.
    if (m_atEnd || m_pos >= m_text.size())
        throw ScriptError{QStringLiteral("missing %1").arg(QLatin1String(what))};
    qsizetype blank = m_text.indexOf(QLatin1Char(' '), m_pos);
    if (blank < 0)
        blank = m_text.size();
    QString w = m_text.mid(m_pos, blank - m_pos);
    // Two adjacent blanks or a leading blank give an empty word. For "a  b", the second call gets
    // "" at position 2 and throws instead of skipping the blank.
    if (w.isEmpty())
        throw ScriptError{QStringLiteral("missing %1").arg(QLatin1String(what))};
    // When no blank was found, blank equals the size, so m_pos goes one past the end and m_atEnd
    // is set below.
    m_pos = blank + 1;
    if (blank >= m_text.size())
        m_atEnd = true;
    return w;
}

int Args::integer(const char *what)
{
    const QString w = word(what);
    bool ok = false;
    // Only base 10 is read, so "0x1F" fails. A value outside the int range also leaves ok false
    // and throws.
    const int value = w.toInt(&ok, 10);
    if (!ok)
        throw ScriptError{QStringLiteral("%1 is not a whole number: %2").arg(QLatin1String(what), w)};
    return value;
}

QString Args::rest()
{
    // Calling rest() with nothing left returns "" and marks the end, so a later end() passes.
    if (m_atEnd || m_pos >= m_text.size()) {
        m_atEnd = true;
        return {};
    }
    // Leading and repeated blanks are kept. For "x  y" after word() has read "x", rest() returns "
    // y".
    QString r = m_text.mid(m_pos);
    m_pos = m_text.size();
    m_atEnd = true;
    return r;
}

void Args::end()
{
    // A single trailing blank passes. For "a ", word() leaves m_pos at 2, which equals the size.
    if (!m_atEnd && m_pos < m_text.size())
        throw ScriptError{QStringLiteral("unexpected argument: %1").arg(m_text.mid(m_pos))};
}

// --- BatchTool ---

BatchTool::BatchTool(RegionalSettings regional, QTextStream &out) : m_regional(std::move(regional)), m_out(out)
{
    // Start-up as the desktop program does it; an error of the start-up rule
    // is shown and the tool goes on with the state reached.
    m_model = std::make_unique<ReturnModel>(m_regional);
    rules::install(*m_model);
    try {
        // An error here goes through printError(), so it sets m_commandFailed. The whole run then
        // ends with CommandFailed even if every script line succeeds.
        m_model->applyStartState();
    } catch (const Error &e) {
        printError(boxMessage(e.message()));
    }
    addModelVerbs(*this);
    addStorageVerbs(*this);
    addReportVerbs(*this);
}

BatchTool::~BatchTool() = default;

void BatchTool::addVerb(const QString &name, const QString &summary, Verb verb)
{
    // Adding an existing name again replaces its function and summary but keeps its first place in
    // the help order.
    if (!m_verbs.contains(name))
        m_verbOrder.append(name);
    m_verbs.insert(name, {std::move(verb), summary});
}

// An unknown name gives a default entry with an empty summary, so helpText prints the verb name
// alone.
QString BatchTool::verbSummary(const QString &name) const { return m_verbs.value(name).summary; }

QString usageLine() { return QStringLiteral("usage: vkt10002-batch [--regional hu|system] [SCRIPT]"); }

QString helpText(const BatchTool &tool)
{
    QString text = usageLine()
        + QStringLiteral("\n"
                         "       vkt10002-batch -h | --help | --version\n"
                         "\n"
                         "Runs the commands of SCRIPT (standard input without it), one a line, on a\n"
                         "return of the data-entry program, and prints their results on standard output.\n"
                         "\n"
                         "  --regional hu      Hungarian number and date formats (the default)\n"
                         "  --regional system  the system's regional settings, as the desktop program uses\n"
                         "  -h, --help         this text\n"
                         "  --version          the program's version\n"
                         "\n"
                         "Verbs:\n");
    for (const QString &verb : tool.verbNames()) {
        QString line = QStringLiteral("  ") + verb;
        const QString summary = tool.verbSummary(verb);
        if (!summary.isEmpty())
            line += QString(std::max<qsizetype>(1, 11 - verb.size()), QLatin1Char(' ')) + summary;
        text += line + QLatin1Char('\n');
    }
    text += QStringLiteral("\n"
                           "NAME is a control name (Edit1, PBNumEdit30 ...). The exchange format of export\n"
                           "and import names the form's row codes instead; vkt10002-batch(1) documents it\n"
                           "and share/vkt10002/vkt10002-exchange.schema.json, installed with it, is its schema.\n"
                           "\n"
                           "Exit status:\n"
                           "  0  every line was understood and every command did what it says\n"
                           "  3  every line was understood, but a command printed error: or notice:\n"
                           "  2  a line was not understood (script error:), or the command line was not\n"
                           "  1  the tool itself failed (an unreadable script, output that cannot be written)\n"
                           "See vkt10002-batch(1).\n");
    return text;
}

void BatchTool::println(const QString &line) { m_out << line << '\n'; }

namespace {

// A message on one line: its line breaks as blanks, any other control
// character (one that a file's text brought in) escaped, so that nothing
// reaches the terminal as a command.
QString oneLine(const QString &message)
{
    return files::shownText(QString(message).replace(QLatin1Char('\n'), QLatin1Char(' ')),
                            std::numeric_limits<qsizetype>::max());
}

} // namespace

void BatchTool::printError(const QString &message)
{
    // The flag is never reset, so one error or notice anywhere in the script decides the exit
    // status.
    m_commandFailed = true;
    println(QStringLiteral("error: ") + oneLine(message));
}

void BatchTool::printNotice(const QString &message)
{
    m_commandFailed = true;
    println(QStringLiteral("notice: ") + oneLine(message));
}

Field &BatchTool::fieldArg(Args &args)
{
    const QString name = args.word("NAME");
    Field *f = m_model->find(name);
    // An unknown name is a script error, so the line counts toward ScriptFailed rather than
    // CommandFailed.
    if (!f)
        throw ScriptError{QStringLiteral("unknown name: %1").arg(name)};
    return *f;
}

bool BatchTool::personMayChange(Field &f)
{
    if (f.isEditable())
        return true;
    // A refusal is printed without setting m_commandFailed, so it leaves the exit status
    // unchanged.
    println(QStringLiteral("refused: ") + f.name());
    return false;
}

bool BatchTool::runLine(const QString &rawLine, int lineNumber)
{
    const QString &line = rawLine;
    // Empty lines and lines starting with '#' count as understood. A line starting with a blank is
    // not skipped: its verb name is empty and it fails as an unknown verb.
    if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
        return true;
    const qsizetype blank = line.indexOf(QLatin1Char(' '));
    const QString verbName = blank < 0 ? line : line.left(blank);
    Args args(blank < 0 ? QString() : line.mid(blank + 1));
    // Without a blank the verb gets empty Args already marked at the end, so its first word()
    // reports the missing argument.
    if (blank < 0)
        args.rest(); // no arguments at all
    try {
        const auto it = m_verbs.constFind(verbName);
        if (it == m_verbs.constEnd())
            throw ScriptError{QStringLiteral("unknown verb: %1").arg(verbName)};
        // Only ScriptError makes the line not understood. An Error is printed and the line still
        // counts as understood. Any other exception leaves run() for its caller.
        it->run(*this, args);
    } catch (const ScriptError &e) {
        println(QStringLiteral("script error: line %1: %2").arg(lineNumber).arg(e.what));
        return false;
    } catch (const Error &e) {
        printError(boxMessage(e.message()));
    }
    return true;
}

int BatchTool::run(const QByteArray &script)
{
    // A byte-order mark before the first line is no part of it.
    const QByteArrayView text =
        QByteArrayView(script).startsWith("\xEF\xBB\xBF") ? QByteArrayView(script).sliced(3) : QByteArrayView(script);
    bool scriptFailed = false;
    int lineNumber = 0;
    qsizetype start = 0;
    while (start < text.size()) {
        // The line ends at LF, CR LF or CR; the last one may have no end.
        qsizetype end = start;
        while (end < text.size() && text[end] != '\n' && text[end] != '\r')
            ++end;
        const QByteArrayView bytes = text.sliced(start, end - start);
        // CR LF counts as one line end, and a lone CR or LF each end a line. So "a\r\rb" is three
        // lines with an empty middle one, and a final LF adds no extra empty line.
        start = end + 1;
        if (end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n')
            ++start;
        ++lineNumber;
        // A new stateless decoder for each line keeps a bad sequence in one line from affecting
        // the next. An invalid line is reported and not run.
        QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
        const QString line = utf8(bytes);
        if (utf8.hasError()) {
            println(QStringLiteral("script error: line %1: not valid UTF-8").arg(lineNumber));
            scriptFailed = true;
        } else if (!runLine(line, lineNumber)) {
            scriptFailed = true;
        }
        // Flushing after every line writes each line's output before the next line runs.
        m_out.flush();
    }
    // A line not understood outranks any command failure.
    if (scriptFailed)
        return ScriptFailed;
    return m_commandFailed ? CommandFailed : Done;
}

} // namespace vkt::batch
