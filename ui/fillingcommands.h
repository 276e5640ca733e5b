#pragma once

#include "ui/heldpassword.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

class QLabel;
class QMainWindow;
class QMenu;

namespace vkt {
class Interaction;
class ReturnModel;
} // namespace vkt

namespace vkt::ui {

// The commands on whole fillings of the main window: "Űrlap mentése",
// "Mentés másként…", "Megnyitás…", "Legutóbbiak", "Kitöltött űrlap
// betöltése", "Új kitöltés", and the question before anything replaces the
// return or the program ends. They keep the file in use, the recent list,
// the status line's and the title's account of them, what the return was
// when last saved or loaded, and the password of the filling in use while
// it stays open.
class FillingCommands : public QObject {
    Q_OBJECT
public:
    // `dialogs` is the window's answerer of prompts, notices and file choices
    // (it may be replaced while the commands live); `recentMenu` is filled
    // with the last fillings; the status line's name of the file in use is
    // added to the window's status bar.
    FillingCommands(ReturnModel &model, QMainWindow *window, const std::unique_ptr<Interaction> &dialogs,
                    QMenu *recentMenu);

    // "Űrlap mentése" and "Kitöltött űrlap betöltése" on the file in use
    // (the first save into the program's own place makes its folder); a
    // return without a file of its own is saved as "Mentés másként…" does.
    // True when the file was written.
    bool saveFilling();
    void loadFilling();
    // "Mentés másként…": a file chosen in the file dialog, then the save
    // command into it. Once saved, that file is the one in use. For a return
    // without a file the dialog opens in the folder last used for fillings
    // and proposes a name made of the taxpayer's name ("kovacs_kft.txt").
    // True when the file was written.
    bool saveFillingAs();
    // "Megnyitás…": the unsaved question, a file chosen in the file dialog,
    // then the load command on it.
    void openFillingFromDialog();
    // A recent filling or the one named at start: the unsaved question, then
    // the load command on the file (asking its password); once applied, the
    // file is the one in use until another one is. A file that is not there
    // is named in the error box, and nothing is asked.
    void openFilling(const QString &filePath);
    // "Új kitöltés": the unsaved question, then the return in the state a
    // fresh program starts with, without a file of its own: the title says
    // "VKT10002 – új kitöltés" and "Űrlap mentése" asks where to save it.
    void newFilling();
    // "Exportálás…": the return into a JSON file of the open exchange format.
    void exportReturn();
    // "Importálás…": the unsaved question, then a return from such a file,
    // all or nothing; what the import found is shown in a notice. The
    // imported return is unsaved, and has no file of its own until it is
    // saved ("Űrlap mentése" asks where, as after "Új kitöltés").
    void importReturn();
    // "Beolvasás papírról…": the unsaved question, then the return read from
    // the codes of scanned pages (images or PDF, in any order) and imported
    // as "Importálás…" imports; a page missing, foreign or unreadable is
    // named in the error box and nothing changes.
    void scanReturn();

    // The file that "Űrlap mentése" writes and "Kitöltött űrlap betöltése"
    // reads: the one opened or saved as, or the program's place for it.
    QString fillingPathForSaving() const;
    QString fillingPathForLoading() const;
    // Whether the return has no file of its own (after "Új kitöltés" and
    // "Importálás…", until it is saved or another filling is opened).
    bool hasNoFile() const { return m_noFile; }
    // Where "Mentés másként…" starts for a return without a file: the folder
    // last used for fillings and a name made of the taxpayer's name.
    QString proposedFillingPath() const;
    // The last fillings opened or saved as, newest first (at most five).
    static QStringList recentFillings();
    QLabel *fileInUseLabel() const { return m_fileLabel; }

    // The save and load commands on a file. After a save or a load that went
    // through, the status line says what was done, where and when, and the
    // return counts as saved. True when the file was written or applied.
    // Saving over an existing filling other than the one this return was
    // loaded from or saved to in this run asks first ("A(z) „…” már
    // létezik. Lecseréli?"); the password is offered only for that one.
    bool saveFillingTo(const QString &path);
    bool loadFillingFrom(const QString &path);

    // Whether the return differs from what was last saved or loaded, or from
    // the start state when neither happened (compared by its saved text).
    bool hasUnsavedChanges() const;
    // The question at the exit when something is unsaved; true when the
    // program may end (nothing unsaved, "Nem", or "Igen" and the save went through).
    bool mayEnd();
    // The same question before a command replaces the return in the window;
    // true when it may go on.
    bool mayReplace(const QString &command);

    // Whether a password is held for the filling in the window.
    bool holdsPassword() const { return m_password.isHeld(); }

    // The window's title: "VKT10002 – FILE" with the modified mark while
    // the return is unsaved (QWidget::isWindowModified).
    void showTitle();

private:
    Interaction &dialogs() const { return *m_dialogs; }
    // The question with the file that "Igen" saves to; true when the caller
    // may go on.
    bool askToSave(const QString &caption, const QString &question);
    void openExistingFile(const QString &filePath);
    void useFile(const QString &filePath);
    // The return has no file of its own from now on.
    void leaveFile();
    // Whether `path` is the file this return was loaded from or saved to.
    bool isOwnFile(const QString &path) const;
    // After any change: the title's mark and, at the first change after a
    // save or a load, "Módosítva" in the status line (once per turn of the
    // event loop, however many fields a rule changed).
    void noteChange();
    void showModified();
    void showFileInUse();
    void showRecentFillings();
    void takeSavedState();
    void reportDone(const QString &what, const QString &path, const QString &note = {});

    ReturnModel &m_model;
    QMainWindow *m_window;
    const std::unique_ptr<Interaction> &m_dialogs;
    QMenu *m_recentMenu;           // the last fillings, newest first
    QLabel *m_fileLabel = nullptr; // the status line's name of the file in use
    QString m_fileInUse;           // "" while the program's own place is used
    bool m_noFile = false;         // the return has no file of its own
    bool m_fileOwned = false;      // the file in use was loaded or saved in this run
    QString m_lastFolder;          // where fillings were last opened or saved
    QByteArray m_savedText;        // the saved text of the return when last saved or loaded
    bool m_changePending = false;  // showModified is queued
    bool m_shownModified = false;
    // The password the filling in the window was loaded or saved under,
    // offered again when that file is saved; forgotten when another return
    // takes the window ("Új kitöltés", an opened or imported one) and at the
    // end.
    HeldPassword m_password;
};

} // namespace vkt::ui
