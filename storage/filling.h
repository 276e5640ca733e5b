#pragma once

// The saved filling: the plaintext line format of a filled return and the
// save and load commands ("Űrlap mentése", "Kitöltött űrlap betöltése").

#include <QByteArray>
#include <QString>

namespace vkt {
class ReturnModel;
class Interaction;
} // namespace vkt

namespace vkt::storage {

// The first line of every plaintext, "vízimalom".
QString fillingMarker();

// The plaintext of the current filling: the marker line, then the value
// lines of every field in component order, continuation lines for values
// with line breaks; Windows-1250 bytes, CR LF after every line.
QByteArray writePlaintext(const ReturnModel &model);

// Applies a plaintext whose first line is the marker (loadFilling checks
// it). Every line is checked first and must be one the writer could have
// written, in the writer's order, the text ending with CR LF; otherwise the
// damaged-file error is thrown ("A mentett kitöltés sérült, nem tölthető
// be." and, on a second line, what was wrong) and no field changes. Then
// the return is put into its start state and the saved values are set as a
// snapshot, with no change rule running; fields without a line keep their
// start values. The enabled and visible states and the period limits are
// then those that the loaded choices give (rules::applyChoiceStates), and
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

// SaveFilling: refuses (vkt::Error naming the file) a path that is or links
// to a device, pipe, socket or folder, then asks for a new password ("Kérek
// egy jelszót!", Interaction::newPassword), offering `*password` when it is
// given and not empty (the password the filling has in this run); an empty
// or cancelled one ends the command without touching the file and returns
// false; a password with a character that Windows-1250
// cannot encode is refused with a vkt::Error. Otherwise the enciphered
// filling replaces the file atomically (files::writeAtomically: the previous
// file stays intact when writing fails, the folder is flushed after the
// rename), a new file with mode 0600, an existing one keeping its mode; the
// file replaced is kept as backupPath(). Throws vkt::Error naming the file
// when it cannot be written. Returns true when the file was written, and
// then the password it was saved under in `*password` (when given).
bool saveFilling(ReturnModel &model, Interaction &dialogs, const QString &filePath, QString *password = nullptr);

// LoadFilling: asks for the password ("Jelszóellenőrzés"); "Mégsem" (Esc,
// the close box) ends the command with nothing shown and nothing changed.
// Then it shows the notice "Nincs mentés!           ." when there is no file and
// "Hibás jelszó!           ." when the password does not open it; otherwise
// applies the filling. Throws vkt::Error as applyFillingText does, or naming
// the file when it cannot be read; refuses a password with a character that
// Windows-1250 cannot encode (vkt::Error) before anything is read. Returns
// true when a filling was applied, and then the password that opened it in
// `*password` (when given).
bool loadFilling(ReturnModel &model, Interaction &dialogs, const QString &filePath, QString *password = nullptr);

// Where saving keeps the filling it replaces: beside it, named as it with
// ".bak" in place of its extension ("VKT10002.bak").
QString backupPath(const QString &fillingPath);

} // namespace vkt::storage
