#pragma once

#include "model/returnmodel.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <functional>
#include <memory>
#include <stdexcept>

namespace vkt::batch {

// A line that is not understood: printed as "script error: line N: WHAT".
struct ScriptError {
    QString what;
};

// The arguments of one script line, read left to right. Arguments are
// separated by single blanks; rest() is the whole remainder, verbatim (it may
// be empty or contain blanks).
class Args {
public:
    explicit Args(QString text) : m_text(std::move(text)) {}
    QString word(const char *what); // next argument; ScriptError when missing
    int integer(const char *what);  // next argument as a decimal int
    QString rest();                 // everything left, verbatim ("" when none)
    void end();                     // ScriptError if anything is left

private:
    QString m_text;
    qsizetype m_pos = 0;
    bool m_atEnd = false;
};

class BatchTool;
// A verb: reads its arguments from Args and prints through tool.out().
// Throw ScriptError for a line that is not understood, vkt::Error for an
// error of the program (printed "error: " + boxMessage()).
using Verb = std::function<void(BatchTool &tool, Args &args)>;

class BatchTool {
public:
    explicit BatchTool(RegionalSettings regional, QTextStream &out);
    ~BatchTool();

    ReturnModel &model() { return *m_model; }
    QTextStream &out() { return m_out; }
    const RegionalSettings &regional() const { return m_regional; }

    // A verb with its one-line summary for --help ("ARGS: what it does").
    void addVerb(const QString &name, const QString &summary, Verb verb);
    // The verbs the tool knows, in the order they were added.
    QStringList verbNames() const { return m_verbOrder; }
    QString verbSummary(const QString &name) const;

    // The exit statuses: every command did what it says; a command
    // reported an error or a notice; a line was not understood; the tool
    // itself failed (main's part).
    enum Status { Done = 0, ToolFailed = 1, ScriptFailed = 2, CommandFailed = 3 };

    // Runs the whole script, UTF-8 bytes whose lines end with LF, CR LF or
    // CR; a line that is no valid UTF-8 is not understood. Returns the exit
    // status: ScriptFailed when a line was not understood, else
    // CommandFailed when a command printed "error:" or "notice:", else Done.
    int run(const QByteArray &script);
    // Runs one line (lineNumber for messages); false when it was not understood.
    bool runLine(const QString &line, int lineNumber);

    // Finds a field or throws ScriptError("unknown name: ...").
    Field &fieldArg(Args &args);
    // Prints "refused: NAME" and returns false when a person cannot change f.
    bool personMayChange(Field &f);

    void println(const QString &line);
    // "error: MESSAGE" and "notice: MESSAGE" (line breaks as blanks): the
    // command did not do what it says, and the exit status tells it.
    void printError(const QString &message);
    void printNotice(const QString &message);

    // Extra state that verb groups keep (e.g. the print identifier).
    QString printIdentifier;

private:
    RegionalSettings m_regional;
    QTextStream &m_out;
    std::unique_ptr<ReturnModel> m_model;
    struct VerbEntry {
        Verb run;
        QString summary;
    };
    QHash<QString, VerbEntry> m_verbs;
    QStringList m_verbOrder;
    bool m_commandFailed = false;
};

// The command line: "usage: vkt10002-batch [--regional hu|system] [SCRIPT]".
QString usageLine();
// What --help prints: the usage, the options and one line for every verb of
// the tool.
QString helpText(const BatchTool &tool);

// Verb groups, each in its own file.
void addModelVerbs(
    BatchTool &tool); // text leave enter value choose index tick check cell date get getcell state dump review
void addStorageVerbs(BatchTool &tool); // plaintext save load export import
void addReportVerbs(BatchTool &tool);  // var print scan

} // namespace vkt::batch
