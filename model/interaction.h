#pragma once

#include "finding.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace vkt {

// The modal dialogs that commands use, behind an interface so that the
// desktop program answers them from its windows and the batch tool from the
// script.
class Interaction {
public:
    virtual ~Interaction() = default;
    // PromptDialog(caption, prompt, text): the entry starts with text. Returns
    // true after "OK" and sets text to the entry; false after "Mégsem", Esc or
    // the close box, leaving text unchanged. At most 255 characters.
    virtual bool prompt(const QString &caption, const QString &label, QString &text) = 0;
    // The password of a save, which must be typed twice alike; text starts
    // with the password the filling already has ("" for none) and holds the
    // new one after "OK". Where nobody is asked twice (the batch tool), the
    // prompt answers.
    virtual bool newPassword(const QString &caption, const QString &label, QString &text)
    {
        return prompt(caption, label, text);
    }
    // A password prompt that judges each password before it closes: `judge`
    // returns "" for a password it takes, otherwise why not ("Hibás
    // jelszó"); the prompt then says so and stays open for another one, up
    // to `tries` in all. Returns Refused when the last one was not taken
    // either. Where a script answers (the batch tool), its one password is
    // judged once. `judge` must not throw.
    enum class Judged { Taken, Cancelled, Refused };
    virtual Judged judgedPrompt(const QString &caption, const QString &label, int tries,
                                const std::function<QString(const QString &)> &judge)
    {
        (void)tries;
        QString text;
        if (!prompt(caption, label, text))
            return Judged::Cancelled;
        return judge(text).isEmpty() ? Judged::Taken : Judged::Refused;
    }
    // NoticeDialog: caption "Információ", the message, one "OK" button.
    virtual void notice(const QString &message) = 0;
    // Before printing, when the checks found something: the findings with
    // "Nyomtatás így is" (true) and "Vissza a javításhoz" (false). Where
    // nobody is asked, as in the batch tool's print, the answer is to print.
    virtual bool printDespiteFindings(const std::vector<Finding> &findings)
    {
        Q_UNUSED(findings);
        return true;
    }

    enum class Answer { Yes, No, Cancel };
    // A question with the buttons "Igen", "Nem" and "Mégse" ("Mégse" the
    // default, so that a key typed ahead gives nothing up); Esc and the
    // close box answer Cancel. Where nobody can be asked (a script) the
    // answer is Cancel: nothing is given up unasked.
    virtual Answer question(const QString &caption, const QString &message)
    {
        (void)caption;
        (void)message;
        return Answer::Cancel;
    }

    enum class FileChoice { Save, Open, Export, Import };
    // The file of "Mentés másként…" (Save), "Megnyitás…" (Open),
    // "Exportálás…" (Export) or "Importálás…" (Import), asked
    // under the given caption, starting at startPath; recent lists the last
    // fillings, newest first. Returns the chosen file, "" when cancelled.
    // Where nobody can be asked, nothing is chosen.
    virtual QString chooseFile(FileChoice choice, const QString &caption, const QString &startPath,
                               const QStringList &recent)
    {
        (void)choice;
        (void)caption;
        (void)startPath;
        (void)recent;
        return {};
    }

    // The scanned pages of "Beolvasás papírról…": one or more image or PDF
    // files, starting in startPath's folder. Nothing when cancelled or where
    // nobody can be asked.
    virtual QStringList chooseScans(const QString &caption, const QString &startPath)
    {
        (void)caption;
        (void)startPath;
        return {};
    }
};

} // namespace vkt
