// The saved-filling verbs: plaintext, save FILE PASSWORD, load FILE PASSWORD,
// and the exchange format: export FILE, import FILE.

#include "batchtool.h"

#include "model/codepage.h"
#include "model/error.h"
#include "model/interaction.h"
#include "storage/exchange.h"
#include "storage/filling.h"

namespace vkt::batch {

namespace {

// The password prompt answered with the script's PASSWORD; notices are
// printed.
class ScriptDialogs : public Interaction {
public:
    ScriptDialogs(BatchTool &tool, QString password) : m_tool(tool), m_password(std::move(password)) {}

    bool prompt(const QString &, const QString &, QString &text) override
    {
        text = m_password; // one longer than the prompt takes is refused, not cut
        return true;
    }

    void notice(const QString &message) override { m_tool.printNotice(message); }

private:
    BatchTool &m_tool;
    QString m_password;
};

// The script's PASSWORD: an empty one, which the window's prompt would
// answer by doing nothing, is an error here, so that an unattended run
// learns that nothing was written or read.
QString passwordArg(Args &args, const QString &whatNotDone)
{
    QString password = args.rest();
    if (password.isEmpty())
        throw Error(QStringLiteral("A jelszó üres: a kitöltés nem lett %1.").arg(whatNotDone));
    return password;
}

} // namespace

void addStorageVerbs(BatchTool &tool)
{
    tool.addVerb(QStringLiteral("plaintext"), QStringLiteral("prints the plaintext a save would encipher now"),
                 [](BatchTool &t, Args &args) {
        args.end();
        const QString text = codepage::decode(storage::writePlaintext(t.model()));
        QStringList lines = text.split(QStringLiteral("\r\n"));
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        for (const QString &line : lines)
            t.println(line);
    });
    tool.addVerb(QStringLiteral("save"),
                 QStringLiteral("FILE PASSWORD: saves the filling enciphered under PASSWORD into FILE"),
                 [](BatchTool &t, Args &args) {
        const QString file = args.word("FILE");
        ScriptDialogs dialogs(t, passwordArg(args, QStringLiteral("mentve")));
        // What the window shows in its status line beside a save (the file
        // replaced kept aside, a backup not kept) is a notice here.
        QString note;
        if (storage::saveFilling(t.model(), dialogs, file, &note) && !note.isEmpty())
            t.printNotice(note);
    });
    tool.addVerb(QStringLiteral("load"), QStringLiteral("FILE PASSWORD: loads the filling saved in FILE"),
                 [](BatchTool &t, Args &args) {
        const QString file = args.word("FILE");
        ScriptDialogs dialogs(t, passwordArg(args, QStringLiteral("betöltve")));
        storage::loadFilling(t.model(), dialogs, file);
    });
    tool.addVerb(QStringLiteral("export"),
                 QStringLiteral("FILE: writes the return into FILE in the open exchange format (JSON by row codes)"),
                 [](BatchTool &t, Args &args) {
        const QString file = args.word("FILE");
        args.end();
        storage::exportToFile(t.model(), file);
    });
    tool.addVerb(QStringLiteral("import"),
                 QStringLiteral("FILE: reads a return in the exchange format from FILE, all or nothing"),
                 [](BatchTool &t, Args &args) {
        const QString file = args.word("FILE");
        args.end();
        for (const QString &finding : storage::importFromFile(t.model(), file).findings)
            t.printNotice(finding);
    });
}

} // namespace vkt::batch
