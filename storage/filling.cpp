#include "storage/filling.h"

#include "model/codepage.h"
#include "model/error.h"
#include "model/interaction.h"
#include "model/numeric.h"
#include "model/returnmodel.h"
#include "model/safefile.h"
#include "rules/snapshot.h"
#include "storage/cipher.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStringList>

#include <cerrno>
#include <exception>
#include <optional>
#include <sys/stat.h>
#include <vector>

namespace vkt::storage {

namespace {

// Lines of a text, split at CR LF, CR or LF. A final line end does not
// start another line.
QStringList splitLines(const QString &text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n')
            continue;
        lines.append(text.mid(start, i - start));
        if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < n)
        lines.append(text.mid(start));
    return lines;
}

// One line of the scratch list: "Name_value", or a further line of a value
// with line breaks. An empty value gives no line, except where empty is not
// the field's start value: a numeric field starts with "0".
struct ScratchLine {
    QString text;
    bool keptEmpty = false;
    bool continuation = false;
};
using Scratch = std::vector<ScratchLine>;

// Appends one value line to the scratch list; a value with line breaks
// gives further lines without a name.
void addScratch(Scratch &scratch, const QString &line, bool keptEmpty = false)
{
    if (!line.contains(u'\r') && !line.contains(u'\n')) {
        scratch.push_back({line, keptEmpty});
        return;
    }
    const QStringList pieces = splitLines(line);
    for (qsizetype i = 0; i < pieces.size(); ++i)
        scratch.push_back({pieces[i], false, i > 0});
}

Scratch scratchList(const ReturnModel &model)
{
    Scratch scratch;
    for (const auto &fp : model.fields()) {
        const Field &f = *fp;
        const QString prefix = f.name() + u'_';
        switch (f.kind()) {
        case FieldKind::Edit:
            addScratch(scratch, prefix + f.text());
            break;
        case FieldKind::NumEdit:
            addScratch(scratch, prefix + f.text(), true);
            break;
        case FieldKind::RadioGroup:
            addScratch(scratch, prefix + QString::number(f.itemIndex()));
            break;
        case FieldKind::CheckBox:
            addScratch(scratch, prefix + (f.isChecked() ? u'i' : u'n'));
            break;
        case FieldKind::CheckGroup:
            for (int i = 0; i < f.itemCount(); ++i)
                addScratch(scratch, prefix + u'[' + QString::number(i) + u']' + (f.isChecked(i) ? u'i' : u'n'));
            break;
        case FieldKind::StringGrid:
            for (int col = 1; col < f.columnCount(); ++col)
                for (int row = 1; row < f.rowCount(); ++row)
                    addScratch(scratch,
                               prefix + u'[' + QString::number(col) + u',' + QString::number(row) + u']'
                                   + f.cell(col, row));
            break;
        case FieldKind::DateTimePicker:
            addScratch(scratch, prefix + f.date().toString(QStringLiteral("yyyy-MM-dd")));
            break;
        }
    }
    return scratch;
}

// One line of a plaintext, checked and ready to be applied.
struct Assignment {
    enum Kind { Text, ItemIndex, Tick, GroupTick, Cell, Date };
    Field *field;
    Kind kind;
    QString text = {};
    int a = 0;
    int b = 0;
    bool checked = false;
    QDate date = {};
};

// The damaged-file error: the sentence the user sees first and, on a second
// line, what was wrong.
Error damaged(const QString &what)
{
    return Error(QStringLiteral("A mentett kitöltés sérült, nem tölthető be.\n") + what);
}

// A decimal integer exactly as QString::number writes it ("-1", "0", "17").
std::optional<int> writtenInteger(QStringView text)
{
    const QStringView digits = text.startsWith(u'-') ? text.mid(1) : text;
    if (digits.isEmpty() || digits.size() > 9 || (digits.front() == u'0' && text.size() > 1))
        return std::nullopt;
    for (const QChar c : digits)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    return text.toInt();
}

// "[inner]rest" at the start of a value: the inner text and the rest.
bool bracketed(const QString &value, QString &inner, QString &rest)
{
    if (!value.startsWith(u'['))
        return false;
    const qsizetype close = value.indexOf(u']');
    if (close < 0)
        return false;
    inner = value.mid(1, close - 1);
    rest = value.mid(close + 1);
    return true;
}

// The SHA-256 digest of the bytes as 64 lowercase hex digits.
QByteArray sha256Hex(QByteArrayView bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

// The line right after the marker in a filling that ends in a check line:
// "Ellenorzes_sha256". It stands where damage to a later block cannot reach
// it, so a file that has it and lacks its check line (a line end before
// the check line changed, which merges the check line into the value
// before it) is refused instead of being read as a file written before the
// check line was.
const QByteArray &checkAnnouncement()
{
    static const QByteArray line = codepage::encode(checkLineName()) + "_sha256";
    return line;
}

// Whether the plaintext's second line announces a check line.
bool announcesCheck(QByteArrayView plaintext)
{
    const qsizetype first = plaintext.indexOf("\r\n");
    return first >= 0 && plaintext.sliced(first + 2).startsWith(checkAnnouncement() + "\r\n");
}

// The plaintext without its check line, once the digest was found to
// match; a plaintext written without one (and without announcing one) is
// returned whole. Throws the damaged-file error when the digest does not
// match or an announced check line is missing.
QByteArrayView checkedBody(const QByteArray &plaintext)
{
    static const QByteArray name = codepage::encode(checkLineName()) + '_';
    const qsizetype lastStart = plaintext.size() < 3 ? 0 : plaintext.lastIndexOf("\r\n", plaintext.size() - 3) + 2;
    const QByteArrayView last = QByteArrayView(plaintext).sliced(lastStart);
    if (lastStart < 2 || !last.startsWith(name) || last.chopped(2) == checkAnnouncement()) {
        if (announcesCheck(plaintext))
            throw damaged(QStringLiteral("Hiányzik az ellenőrző sor a fájl végéről: a fájl tartalma megváltozott "
                                         "a mentés óta."));
        return plaintext;
    }
    const QByteArrayView body = QByteArrayView(plaintext).first(lastStart);
    if (last.chopped(2).sliced(name.size()) != sha256Hex(body))
        throw damaged(QStringLiteral("Az ellenőrző összeg nem egyezik: a fájl tartalma megváltozott a mentés óta."));
    return body;
}

// Whether the text has only characters that an amount is written with: the
// digits, the signs, the separators of any regional settings and blanks.
bool amountCharacters(const QString &text, const RegionalSettings &regional)
{
    for (const QChar c : text) {
        if ((c >= u'0' && c <= u'9') || c == u'-' || c == u'+' || c == u' ' || c == u'.' || c == u',' || c == u'\''
            || c == QChar(0x00A0) || c == QChar(0x202F) || c == regional.thousandsSeparator
            || c == regional.decimalSeparator)
            continue;
        return false;
    }
    return true;
}

// Whether the line holds a control character other than a tab (which a
// pasted text may bring into a field).
bool hasControl(const QString &line)
{
    for (const QChar c : line)
        if ((c.unicode() < 0x20 && c != u'\t') || c.unicode() == 0x7F)
            return true;
    return false;
}

// Where the writer puts a value line: the field's component order, then the
// item or the cell (column by column) inside it.
using Place = std::pair<int, int>;

// The damaged-file error of one line, naming the field once the line named
// one. No byte of the line itself goes into the message: a damaged line is
// garbage.
struct WrongLine {
    qsizetype lineNumber;
    const Field *named = nullptr;

    Error operator()(const QString &why) const
    {
        const QString field = named ? QStringLiteral(" (%1)").arg(named->name()) : QString();
        return damaged(QStringLiteral("A(z) %1. sor%2 olvashatatlan: %3.").arg(lineNumber).arg(field, why));
    }
    Error value() const { return (*this)(QStringLiteral("hibás értéket tartalmaz")); }
};

// Refuses a line that no field's text could have given.
void requireCleanLine(const QString &line, const WrongLine &wrongLine)
{
    if (line.contains(u'\r') || line.contains(u'\n'))
        throw wrongLine(QStringLiteral("magányos sorvégjelet tartalmaz"));
    if (line.contains(QChar(QChar::ReplacementCharacter)))
        throw wrongLine(QStringLiteral("érvénytelen karaktert tartalmaz"));
    if (hasControl(line))
        throw wrongLine(QStringLiteral("vezérlőkaraktert tartalmaz"));
}

bool isTick(const QString &text) { return text == QLatin1String("i") || text == QLatin1String("n"); }

// "[item]i" or "[item]n" of a check group; the item is its place in the field.
Assignment groupTick(Field *f, const QString &value, int &placeInField, const WrongLine &wrongLine)
{
    QString inner, tick;
    const std::optional<int> item = bracketed(value, inner, tick) ? writtenInteger(inner) : std::nullopt;
    if (!item || *item < 0 || *item >= f->itemCount() || !isTick(tick))
        throw wrongLine.value();
    placeInField = *item;
    return {f, Assignment::GroupTick, {}, *item, 0, tick == QLatin1String("i")};
}

// "[column,row]text" of a grid; the cells come column by column.
Assignment gridCell(Field *f, const QString &value, int &placeInField, const WrongLine &wrongLine)
{
    QString inner, cellText;
    if (!bracketed(value, inner, cellText))
        throw wrongLine.value();
    const qsizetype comma = inner.indexOf(u',');
    const std::optional<int> col = comma < 0 ? std::nullopt : writtenInteger(QStringView(inner).left(comma));
    const std::optional<int> row = comma < 0 ? std::nullopt : writtenInteger(QStringView(inner).mid(comma + 1));
    if (!col || !row || *col < 1 || *col >= f->columnCount() || *row < 1 || *row >= f->rowCount())
        throw wrongLine.value();
    placeInField = *col * f->rowCount() + *row;
    return {f, Assignment::Cell, cellText, *col, *row};
}

// The assignment that the value of a "name_value" line gives its field, in
// the form the field's kind writes.
Assignment valueAssignment(const ReturnModel &model, Field *f, const QString &value, int &placeInField,
                           const WrongLine &wrongLine)
{
    switch (f->kind()) {
    case FieldKind::Edit:
        if (value.isEmpty())
            throw wrongLine.value();
        return {f, Assignment::Text, value};
    case FieldKind::NumEdit:
        if (!amountCharacters(value, model.regional()))
            throw wrongLine(QStringLiteral("nem összeg áll benne"));
        return {f, Assignment::Text, value};
    case FieldKind::RadioGroup: {
        const std::optional<int> index = writtenInteger(value);
        if (!index || *index < -1 || *index >= f->itemCount())
            throw wrongLine.value();
        return {f, Assignment::ItemIndex, {}, *index};
    }
    case FieldKind::CheckBox:
        if (!isTick(value))
            throw wrongLine.value();
        return {f, Assignment::Tick, {}, 0, 0, value == QLatin1String("i")};
    case FieldKind::CheckGroup:
        return groupTick(f, value, placeInField, wrongLine);
    case FieldKind::StringGrid:
        return gridCell(f, value, placeInField, wrongLine);
    case FieldKind::DateTimePicker: {
        const QDate date = QDate::fromString(value, QStringLiteral("yyyy-MM-dd"));
        if (value.size() != 10 || !date.isValid())
            throw wrongLine(QStringLiteral("hibás dátum áll benne"));
        Assignment as{f, Assignment::Date};
        as.date = date;
        return as;
    }
    }
    throw wrongLine.value();
}

// The lines of a plaintext read one by one, each checked against the lines
// before it.
class AssignmentReader {
public:
    explicit AssignmentReader(const ReturnModel &model) : model_(model) {}

    void read(const QString &line, qsizetype lineNumber)
    {
        WrongLine wrongLine{lineNumber};
        requireCleanLine(line, wrongLine);
        if (line.startsWith(u'$'))
            readContinuation(line, wrongLine);
        else
            readValueLine(line, wrongLine);
    }

    std::vector<Assignment> take() { return std::move(out_); }

private:
    // A continuation line: "$", the name of the value it continues, "_",
    // and one more line of that value (the last line stays in an edit).
    // A value with line breaks comes back as the field showed it: each
    // line break one blank.
    void readContinuation(const QString &line, WrongLine &wrongLine)
    {
        const qsizetype sep = line.indexOf(u'_');
        if (!current_ || sep < 0 || QStringView(line).mid(1, sep - 1) != current_->name() || sep + 1 == line.size())
            throw wrongLine(QStringLiteral("nem az előző érték folytatása"));
        wrongLine.named = current_;
        Assignment &previous = out_.back();
        if (previous.kind != Assignment::Text && previous.kind != Assignment::Cell)
            return;
        previous.text += u' ';
        previous.text += QStringView(line).mid(sep + 1);
        if (current_->kind() == FieldKind::NumEdit && !amountCharacters(previous.text, model_.regional()))
            throw wrongLine(QStringLiteral("nem összeg áll benne"));
    }

    // A "name_value" line: a field of the model, a value its kind writes,
    // after the line before it in the writer's order.
    void readValueLine(const QString &line, WrongLine &wrongLine)
    {
        const qsizetype sep = line.indexOf(u'_');
        if (sep < 0)
            throw wrongLine(QStringLiteral("nem „név_érték” alakú"));
        const QString name = line.left(sep);
        Field *f = model_.find(name);
        if (!f || f->name() != name)
            throw wrongLine(QStringLiteral("ismeretlen mezőnév áll benne"));
        wrongLine.named = f;
        Place place{f->order(), 0};
        out_.push_back(valueAssignment(model_, f, line.mid(sep + 1), place.second, wrongLine));
        if (last_ && !(*last_ < place))
            throw wrongLine(QStringLiteral("nem a mentés sorrendjében áll"));
        last_ = place;
        current_ = f;
    }

    const ReturnModel &model_;
    std::vector<Assignment> out_;
    std::optional<Place> last_;
    Field *current_ = nullptr; // the field of the last value line
};

// Every line the writer always writes must be there; the dates come all
// together or, in files written before they were saved, not at all.
void requireComplete(const ReturnModel &model, const std::vector<Assignment> &assignments)
{
    QSet<const Field *> seen;
    int cellsSeen = 0, itemsSeen = 0, datesSeen = 0;
    for (const Assignment &as : assignments) {
        seen.insert(as.field);
        cellsSeen += as.kind == Assignment::Cell;
        itemsSeen += as.kind == Assignment::GroupTick;
        datesSeen += as.kind == Assignment::Date;
    }
    int cells = 0, items = 0, dates = 0;
    for (const auto &fp : model.fields()) {
        const Field &f = *fp;
        switch (f.kind()) {
        case FieldKind::RadioGroup:
        case FieldKind::CheckBox:
            if (!seen.contains(&f))
                throw damaged(QStringLiteral("Hiányzik a(z) %1 sora.").arg(f.name()));
            break;
        case FieldKind::CheckGroup:
            items += f.itemCount();
            break;
        case FieldKind::StringGrid:
            cells += (f.columnCount() - 1) * (f.rowCount() - 1);
            break;
        case FieldKind::DateTimePicker:
            ++dates;
            break;
        default:
            break;
        }
    }
    if (itemsSeen != items || cellsSeen != cells || (datesSeen != 0 && datesSeen != dates))
        throw damaged(QStringLiteral("A fájlból sorok hiányoznak."));
}

// Reads and checks every line of the plaintext before any field changes:
// the lines must be exactly those the writer could have written, in its
// order, ending with CR LF. Throws the damaged-file error otherwise.
std::vector<Assignment> readAssignments(const ReturnModel &model, const QByteArray &plaintext)
{
    if (!plaintext.endsWith("\r\n"))
        throw damaged(QStringLiteral("A fájl vége hiányzik: az utolsó sor nem teljes."));
    const QByteArrayView body = checkedBody(plaintext);
    const QStringList lines = codepage::decode(body.chopped(2).toByteArray()).split(QStringLiteral("\r\n"));
    AssignmentReader reader(model);
    const qsizetype first = announcesCheck(body) ? 2 : 1;
    for (qsizetype i = first; i < lines.size(); ++i)
        reader.read(lines[i], i + 1);
    std::vector<Assignment> assignments = reader.take();
    requireComplete(model, assignments);
    return assignments;
}

void apply(const Assignment &as)
{
    Field &f = *as.field;
    switch (as.kind) {
    case Assignment::Text:
        f.setText(as.text);
        break;
    case Assignment::ItemIndex:
        f.setItemIndex(as.a);
        break;
    case Assignment::Tick:
        f.setChecked(as.checked);
        break;
    case Assignment::GroupTick:
        f.setChecked(as.a, as.checked);
        break;
    case Assignment::Cell:
        f.setCell(as.a, as.b, as.text);
        break;
    case Assignment::Date:
        f.setDate(as.date); // onto the picker's limits
        break;
    }
}

bool startsWithMarker(const QByteArray &plaintext)
{
    static const QByteArray marker = codepage::encode(fillingMarker());
    if (!plaintext.startsWith(marker))
        return false;
    if (plaintext.size() == marker.size())
        return true;
    const char next = plaintext[marker.size()];
    return next == '\r' || next == '\n';
}

} // namespace

QString fillingMarker() { return QStringLiteral("vízimalom"); }

QString checkLineName() { return QStringLiteral("Ellenorzes"); }

qint64 fillingFileSize(qint64 plaintextSize)
{
    const qint64 cipherBytes = 16 * (plaintextSize / 16 + 1);
    return 4 * ((cipherBytes + 2) / 3);
}

bool looksLikeFilling(const QByteArray &fileText)
{
    const qsizetype n = fileText.size();
    if (n == 0 || n % 4 != 0 || n > largestFillingFile)
        return false;
    const auto inAlphabet = [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
    };
    const qsizetype padding = fileText.endsWith("==") ? 2 : fileText.endsWith('=') ? 1 : 0;
    for (qsizetype i = 0; i < n - padding; ++i)
        if (!inAlphabet(fileText[i]))
            return false;
    const qint64 bytes = n / 4 * 3 - padding;
    return bytes >= 16 && bytes % 16 == 0;
}

QByteArray writeValueLines(const ReturnModel &model)
{
    QString text = fillingMarker() + QLatin1String("\r\n");
    QString current;
    for (const auto &[line, keptEmpty, continuation] : scratchList(model)) {
        if (!continuation) {
            const qsizetype sep = line.indexOf(u'_');
            if (sep + 1 == line.size() && !keptEmpty)
                continue; // an empty value gives no line
            current = line.left(sep);
            text += line;
        } else {
            if (line.isEmpty())
                continue;
            text += u'$' + current + u'_' + line;
        }
        text += QLatin1String("\r\n");
    }
    return codepage::encode(text);
}

QByteArray writePlaintext(const ReturnModel &model)
{
    QByteArray plaintext = writeValueLines(model);
    plaintext.insert(plaintext.indexOf("\r\n") + 2, checkAnnouncement() + "\r\n");
    plaintext += codepage::encode(checkLineName()) + '_' + sha256Hex(plaintext) + "\r\n";
    return plaintext;
}

void applyPlaintext(ReturnModel &model, const QByteArray &plaintext)
{
    const std::vector<Assignment> assignments = readAssignments(model, plaintext);
    // Restored exactly as saved: the dates last, through the limits that the
    // loaded choices set.
    const auto applyWhere = [&](bool dates) {
        return [&assignments, dates](ReturnModel &) {
            for (const Assignment &as : assignments)
                if ((as.kind == Assignment::Date) == dates)
                    apply(as);
        };
    };
    rules::restoreSnapshot(model, {applyWhere(false), applyWhere(true)});
}

namespace {

// The file text of a plaintext under a password.
QByteArray encipher(const QByteArray &plaintext, const QString &password)
{
    RijndaelEnvelope envelope;
    envelope.deriveKey(codepage::encode(password));
    return envelope.encrypt(plaintext);
}

} // namespace

QByteArray fillingText(const ReturnModel &model, const QString &password)
{
    return encipher(writePlaintext(model), password);
}

LoadResult applyFillingText(ReturnModel &model, const QString &password, const QByteArray &fileText)
{
    RijndaelEnvelope envelope;
    envelope.deriveKey(codepage::encode(password));
    QByteArray bytes;
    try {
        bytes = cipher::base64Decode(fileText);
    } catch (const Error &) {
        throw damaged(QStringLiteral("A fájl nem a mentés Base64 szövege: idegen karakter, sortörés vagy "
                                     "csonka négyes csoport áll benne."));
    }
    if (bytes.size() < 16)
        throw damaged(QStringLiteral("A fájl túl rövid."));
    // The first block tells whether the password opens the file: a text
    // that starts with the marker there but does not end as the writer ends
    // it was cut or changed.
    const bool opens = startsWithMarker(cipher::aesDecryptBlocks(envelope.key(), bytes.left(16)));
    if (!opens)
        return LoadResult::WrongPassword;
    const std::optional<QByteArray> plaintext = envelope.decryptBytes(bytes);
    if (!plaintext || bytes.size() % 16 != 0)
        throw damaged(QStringLiteral("A fájl csonka vagy a vége sérült."));
    applyPlaintext(model, *plaintext);
    return LoadResult::Applied;
}

namespace {

// The digests of the file texts that this run loaded or saved: a file that
// still holds one of them is a filling the program can vouch for.
QSet<QByteArray> &vouchedTexts()
{
    static QSet<QByteArray> digests;
    return digests;
}

void vouchFor(const QByteArray &fileText) { vouchedTexts().insert(sha256Hex(fileText)); }

void requirePassword(const QString &password)
{
    codepage::requireEncodable(password);
    if (password.size() > longestPassword)
        throw Error(QStringLiteral("A jelszó legfeljebb %1 karakter lehet; a megadott %2 karakteres.")
                        .arg(longestPassword)
                        .arg(password.size()));
}

// Refuses, before anything is asked, a filling that loading would refuse.
void requireLoadable(const ReturnModel &model, const QByteArray &plaintext)
{
    const qint64 size = fillingFileSize(plaintext.size());
    if (size > largestFillingFile)
        throw Error(QStringLiteral("A kitöltés túl nagy a mentéshez: a fájl %1 bájt lenne, a betöltés legfeljebb "
                                   "%2 bájtot fogad el. Rövidítse a leghosszabb szövegeket.")
                        .arg(size)
                        .arg(largestFillingFile));
    try {
        readAssignments(model, plaintext);
    } catch (const Error &e) {
        throw Error(QStringLiteral("A kitöltés így nem menthető, mert nem lehetne visszatölteni: %1")
                        .arg(e.message().section(u'\n', 1)));
    }
}

// The file's bytes when it is a regular file of a filling's size; "" when
// it is not, or cannot be read.
QByteArray readSmall(const QString &path)
{
    try {
        QByteArray bytes = files::readAtMost(path, largestFillingFile);
        return bytes.size() > largestFillingFile ? QByteArray() : bytes;
    } catch (const Error &) {
        return {};
    }
}

// What the file about to be replaced is.
enum class Replaced { Vouched, Damaged, Unchecked };

Replaced judge(const ReturnModel &model, const QString &password, const QString &path)
{
    const QByteArray text = readSmall(path);
    if (text.isEmpty())
        return Replaced::Unchecked;
    if (vouchedTexts().contains(sha256Hex(text)))
        return Replaced::Vouched;
    if (!looksLikeFilling(text))
        return Replaced::Unchecked;
    RijndaelEnvelope envelope;
    envelope.deriveKey(codepage::encode(password));
    const QByteArray bytes = cipher::base64Decode(text);
    if (!startsWithMarker(cipher::aesDecryptBlocks(envelope.key(), bytes.left(16))))
        return Replaced::Unchecked;
    const std::optional<QByteArray> plaintext = envelope.decryptBytes(bytes);
    try {
        if (plaintext) {
            readAssignments(model, *plaintext);
            return Replaced::Vouched;
        }
    } catch (const Error &) {
    }
    return Replaced::Damaged;
}

// How many copies of each kind ("sérült", "ellenőrizetlen") a filling keeps
// aside at most: the oldest go.
constexpr int keptAsideAtMost = 3;

// "VKT10002.sérült-2026-12-12-140503.txt" beside the filling, and the names
// of the copies of that kind kept before.
void keepAsideAs(files::WriteOptions &options, const QString &path, const QString &what)
{
    const QFileInfo info(path);
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd-HHmmss"));
    const QString suffix = info.suffix().isEmpty() ? QString() : u'.' + info.suffix();
    const QString base = info.suffix().isEmpty() ? info.fileName() : info.completeBaseName();
    options.oldFile = files::OldFile::KeptAside;
    options.asidePrefix = base + u'.' + what + u'-';
    options.asideSuffix = suffix;
    options.keepAtMost = keptAsideAtMost;
    options.keepPath = info.dir().filePath(options.asidePrefix + stamp + suffix);
}

} // namespace

bool saveFilling(ReturnModel &model, Interaction &dialogs, const QString &filePath, QString *note,
                 QString *usedPassword)
{
    if (note)
        note->clear();
    // The values are taken, and checked, before the password is asked for.
    const QByteArray plaintext = writePlaintext(model);
    requireLoadable(model, plaintext);
    // A device, pipe, socket or folder, a link of another user and a
    // read-only file are refused before the password is asked for.
    files::requireRegularFileOrNothing(filePath);
    const QString target = files::writeTarget(filePath);
    const QString backup = backupPath(target);
    files::requireRegularFileOrNothing(backup);
    files::requireWriteBit(target);
    QString password = usedPassword ? *usedPassword : QString();
    if (!dialogs.newPassword(QStringLiteral("Kérek egy jelszót!"), savePasswordLabel(filePath), password)
        || password.isEmpty())
        return false;
    requirePassword(password);
    const QByteArray text = encipher(plaintext, password);

    // Written beside the old file and renamed over it only when complete.
    // The file replaced becomes the backup only when it is a filling the
    // program can vouch for, and only over a backup that is a filling too.
    files::WriteOptions options;
    QString said;
    if (QFileInfo::exists(target)) {
        const Replaced replaced = judge(model, password, target);
        if (replaced != Replaced::Vouched) {
            keepAsideAs(options, target,
                        replaced == Replaced::Damaged ? QStringLiteral("sérült") : QStringLiteral("ellenőrizetlen"));
            said = replaced == Replaced::Damaged
                ? QStringLiteral("Az előző „%1” sérült volt; megmaradt ezen a néven: „%2”, a biztonsági másolat "
                                 "változatlan.")
                : QStringLiteral("Az előző „%1” ezzel a jelszóval nem nyílt meg (más jelszóval mentették, vagy nem "
                                 "kitöltés); megmaradt ezen a néven: „%2”, a biztonsági másolat változatlan.");
        } else if (QFileInfo::exists(backup) && !looksLikeFilling(readSmall(backup))) {
            said = QStringLiteral("A(z) „%1” nem kitöltés, ezért a program nem írta felül: ez a mentés nem őrzött "
                                  "meg biztonsági másolatot.")
                       .arg(files::shownPath(backup));
        } else {
            options.oldFile = files::OldFile::Backup;
            options.keepPath = backup;
        }
    }
    files::Written written;
    try {
        written = files::writeAtomically(target, text, options);
    } catch (const files::UnconfirmedWrite &) {
        vouchFor(text); // it is in place all the same
        throw;
    }
    vouchFor(text);
    if (options.oldFile == files::OldFile::KeptAside) {
        said = said.arg(QFileInfo(target).fileName(), files::shownPath(written.kept));
        if (written.keptBefore)
            said += QStringLiteral(" (Ugyanez a tartalom már korábban félre lett téve.)");
        for (const QString &removed : written.removed)
            said += QStringLiteral(" A legrégebbi félretett példány („%1”) törölve: egy kitöltésből legfeljebb %2 "
                                   "marad meg fajtánként.")
                        .arg(files::shownPath(removed))
                        .arg(keptAsideAtMost);
    }
    if (!written.keepFailure.isEmpty())
        said = QStringLiteral("A kitöltés elmentve, de az előző változat nem lett biztonsági másolat („%1”): %2; "
                              "a korábbi biztonsági másolat maradt meg.")
                   .arg(files::shownPath(backup), written.keepFailure);
    if (note)
        *note = said;
    if (usedPassword)
        *usedPassword = password;
    return true;
}

namespace {

// The whole file text of a filling; a file far larger than any filling (a
// film chosen by mistake) is not read into memory at all.
QByteArray readFillingFile(const QString &filePath)
{
    // A folder, a pipe or a device is refused before a byte is read; of a
    // file that claims any size, no more than a filling's largest size plus
    // one byte is read (a film chosen by mistake, an endless file).
    QByteArray text = files::readAtMost(filePath, largestFillingFile);
    if (text.size() > largestFillingFile)
        throw damaged(QStringLiteral("A fájl túl nagy ahhoz, hogy kitöltés legyen."));
    return text;
}

// A damaged-file error named with the file, and with the backup that may
// still load; any other error as it is.
[[noreturn]] void rethrowNamed(const std::exception_ptr &failure, const QString &filePath)
{
    try {
        std::rethrow_exception(failure);
    } catch (const Error &e) {
        static const QString sentence = QStringLiteral("A mentett kitöltés sérült, nem tölthető be.");
        if (!e.message().startsWith(sentence))
            throw;
        const QString real = QFileInfo(filePath).canonicalFilePath();
        const QString backup = backupPath(real.isEmpty() ? filePath : real);
        const bool hasBackup = backup != real && looksLikeFilling(readSmall(backup));
        throw DamagedFillingError(
            QStringLiteral("A mentett kitöltés („%1”) sérült, nem tölthető be.").arg(files::shownPath(filePath))
                + e.message().mid(sentence.size()),
            files::shownPath(filePath), hasBackup ? files::shownPath(backup) : QString());
    }
}

} // namespace

QString loadPasswordLabel(const QString &filePath)
{
    return QStringLiteral("Jelszó a(z) „%1” kitöltéshez:").arg(QFileInfo(filePath).fileName());
}

QString savePasswordLabel(const QString &filePath)
{
    return QStringLiteral("Jelszó a(z) „%1” kitöltéshez (a későbbi visszatöltésnél kell majd):")
        .arg(QFileInfo(filePath).fileName());
}

bool loadFilling(ReturnModel &model, Interaction &dialogs, const QString &filePath, QString *usedPassword)
{
    // Each password is tried as it is typed, the prompt still open: a wrong
    // one is said there and another asked for. The file is read once, at the
    // first password; what goes wrong beyond a wrong password ends the
    // command when the prompt has closed.
    std::optional<QByteArray> text;
    bool missing = false;
    std::exception_ptr failure;
    QString opened;
    const auto judge = [&](const QString &password) -> QString {
        try {
            requirePassword(password);
            if (!text) {
                struct stat st {};
                if (::lstat(QFile::encodeName(filePath).constData(), &st) != 0 && errno == ENOENT) {
                    missing = true; // only where nothing is: anything else is named by the read
                    return {};
                }
                text = readFillingFile(filePath);
            }
            if (applyFillingText(model, password, *text) == LoadResult::WrongPassword)
                return QStringLiteral("Hibás jelszó");
            opened = password;
        } catch (...) {
            failure = std::current_exception();
        }
        return {};
    };
    const Interaction::Judged answer =
        dialogs.judgedPrompt(QStringLiteral("Jelszóellenőrzés"), loadPasswordLabel(filePath), passwordTries, judge);
    if (failure)
        rethrowNamed(failure, filePath);
    switch (answer) {
    case Interaction::Judged::Cancelled:
        return false; // "Mégsem": the load is given up, nothing to say
    case Interaction::Judged::Refused:
        dialogs.notice(QStringLiteral("Hibás jelszó!           ."));
        return false;
    case Interaction::Judged::Taken:
        break;
    }
    if (missing) {
        dialogs.notice(QStringLiteral("Nincs mentés!           ."));
        return false;
    }
    vouchFor(*text);
    if (usedPassword)
        *usedPassword = opened;
    return true;
}

QString backupPath(const QString &fillingPath)
{
    const QFileInfo info(fillingPath);
    const QString bak = QStringLiteral(".bak");
    if (info.fileName().endsWith(bak))
        return info.dir().filePath(info.fileName() + bak);
    return info.dir().filePath(info.completeBaseName() + bak);
}

} // namespace vkt::storage
