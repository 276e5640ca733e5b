#pragma once

// The saved filling: the plaintext line format of a filled return and the
// save and load commands ("Űrlap mentése", "Kitöltött űrlap betöltése").

#include "model/error.h"

#include <QByteArray>
#include <QString>

namespace vkt {
class ReturnModel;
class Interaction;
} // namespace vkt

namespace vkt::storage {

// The first line of every plaintext, "vízimalom".
QString fillingMarker();

// The name of the last line of a plaintext, which no field bears:
// "Ellenorzes_" and the SHA-256 digest (64 lowercase hex digits) of every
// byte before that line.
QString checkLineName();

// The largest file text that loading accepts, and so the largest that
// saving writes (about 786 000 characters of plaintext).
constexpr qint64 largestFillingFile = 1 << 20;

// The size of the file text that a plaintext of the given size gives.
qint64 fillingFileSize(qint64 plaintextSize);

// The longest password the prompts take, in characters.
constexpr int longestPassword = 255;

// How many passwords the load's prompt takes before it gives up.
constexpr int passwordTries = 3;

// The prompts name the filling: "Jelszó a(z) „kovacs_kft.txt” kitöltéshez:"
// at loading, the same with "(a későbbi visszatöltésnél kell majd)" at saving.
QString loadPasswordLabel(const QString &filePath);
QString savePasswordLabel(const QString &filePath);

// Whether a file text has the shape of a saved filling: one line of
// standard Base64 (no line end) whose bytes are whole cipher blocks, of a
// size loading accepts. Says nothing of the password or the content.
bool looksLikeFilling(const QByteArray &fileText);

// The error of a filling that cannot be loaded because it is damaged:
// names the file and, when one is there, the backup that may still load.
class DamagedFillingError : public Error {
public:
    DamagedFillingError(const QString &message, QString filePath, QString backupPath)
        : Error(message), m_filePath(std::move(filePath)), m_backupPath(std::move(backupPath))
    {}
    const QString &filePath() const { return m_filePath; }
    // The backup beside the file (an absolute path), empty when there is
    // none that has the shape of a filling.
    const QString &backupPath() const { return m_backupPath; }

private:
    QString m_filePath;
    QString m_backupPath;
};

// The plaintext of the current filling: the marker line, the line
// "Ellenorzes_sha256" that announces the check line, then the value lines
// of every field in component order, continuation lines for values with
// line breaks, and the check line; Windows-1250 bytes, CR LF after every
// line.
QByteArray writePlaintext(const ReturnModel &model);
// The same without the check line: what the filling says of the return.
// Two returns are saved alike exactly when these are equal; comparing them
// needs no digest (whose library starts up only when a file is written or
// read).
QByteArray writeValueLines(const ReturnModel &model);

// Applies a plaintext whose first line is the marker (loadFilling checks
// it). Every line is checked first and must be one the writer could have
// written, in the writer's order, the text ending with CR LF: no control
// character but a tab in a text, only an amount's characters in an amount,
// and when the last line is the check line, its digest must match; a
// plaintext that announces a check line must end in one (files written
// without one load as before). A value with continuation lines
// comes back as one line, each line break a blank (as the field showed
// it). Otherwise the
// damaged-file error is thrown ("A mentett kitöltés sérült, nem tölthető
// be." and, on a second line, what was wrong) and no field changes. Then
// the return is put into its start state and the saved values are set as a
// snapshot, with no change rule running; fields without a line keep their
// start values. The enabled and visible states and the period limits are
// then those that the loaded choices give (rules::restoreSnapshot), and
// the saved dates are set last, onto the pickers' limits.
void applyPlaintext(ReturnModel &model, const QByteArray &plaintext);

// What loading a file text did.
enum class LoadResult {
    Applied,       // the marker matched and the lines were applied
    WrongPassword, // the deciphered text does not start with the marker
};

// The part of loadFilling after the file was read: derives the key from the
// password (its Windows-1250 bytes), deciphers the file text, checks the
// marker and applies the plaintext. A text that the password opens (its
// first block holds the marker) but that is cut or damaged, and a text that
// is no Base64 at all, throw the damaged-file error; nothing changes then.
LoadResult applyFillingText(ReturnModel &model, const QString &password, const QByteArray &fileText);

// The file text that saving the model under the password writes.
QByteArray fillingText(const ReturnModel &model, const QString &password);

// SaveFilling. Before the password is asked for it refuses (vkt::Error) a
// filling that loading would refuse (a text too large, a control
// character), a path that is or links to a device, pipe, socket or folder,
// a link planted by another user (files::writeTarget) and a file without a
// write bit for the user ("csak olvasható"). Then it asks for a new password
// ("Kérek egy jelszót!", naming the file, Interaction::newPassword), offering *usedPassword
// when given and not empty (the password the filling has in this run); an
// empty or cancelled one ends the command
// without touching the file and returns false; a password with a character
// that Windows-1250 cannot encode, or longer than longestPassword, is
// refused with a vkt::Error. Otherwise the enciphered filling replaces the
// file (or a link's target) atomically (files::writeAtomically), a new file
// with mode 0600, an existing one keeping its mode when it is the user's.
//
// The file replaced becomes the backup (backupPath()) only when the program
// can vouch for it: it was loaded or saved in this run, or it opens with
// this password and passes every check of loading. Otherwise it is kept
// beside as "NAME.sérült-DATE.EXT" (it opens but is damaged) or
// "NAME.ellenőrizetlen-DATE.EXT" (another password, or no filling; DATE is
// "yyyy-MM-dd-HHmmss") and the backup stays: the same bytes are not kept
// twice, and of each kind the three newest copies stay. A backup that
// cannot be renamed into place once the new file is (the save stands)
// leaves the earlier backup, and the note says so. A backup file that is not itself a filling is never
// replaced: the save then keeps no backup. What the user should know of
// this is put into *note (empty when nothing); the window shows it in its
// status line. Throws vkt::Error naming the file and the cause when it
// cannot be written (files::UnconfirmedWrite when it was written but the
// folder could not be flushed). Returns true when the file was written, and then the
// password it was saved under in *usedPassword (when given).
bool saveFilling(ReturnModel &model, Interaction &dialogs, const QString &filePath, QString *note = nullptr,
                 QString *usedPassword = nullptr);

// LoadFilling: asks for the password ("Jelszóellenőrzés", naming the
// file); "Mégsem" (Esc, the close box) ends the command with nothing shown
// and nothing changed. Each password is tried while the prompt is open: a
// wrong one is said there ("Hibás jelszó") and another asked for, up to
// passwordTries (Interaction::judgedPrompt); after the last the notice
// "Hibás jelszó!           ." ends the command. When there is no file the
// notice "Nincs mentés!           ." ends it. Otherwise the filling is
// applied. A damaged file throws DamagedFillingError naming it and its
// backup; a file that cannot be read throws vkt::Error naming it and the
// cause; a password with a character that Windows-1250 cannot encode, or
// longer than longestPassword, is refused (vkt::Error) before anything is
// read. Returns true when a filling was applied, and then the password
// that opened it in *usedPassword (when given).
bool loadFilling(ReturnModel &model, Interaction &dialogs, const QString &filePath, QString *usedPassword = nullptr);

// Where saving keeps the filling it replaces: beside it, named as it with
// ".bak" in place of its extension ("VKT10002.bak"); a filling whose own
// name ends in ".bak" gets ".bak" added ("ugyfel.bak.bak").
QString backupPath(const QString &fillingPath);

} // namespace vkt::storage
