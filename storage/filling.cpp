#include "storage/filling.h"

#include "model/codepage.h"
#include "model/interaction.h"
#include "model/error.h"
#include "model/numeric.h"
#include "model/returnmodel.h"
#include "model/safefile.h"
#include "rules/choicestates.h"
#include "storage/cipher.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStringList>

#include <optional>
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
                addScratch(scratch, prefix + u'[' + QString::number(i) + u']'
                                        + (f.isChecked(i) ? u'i' : u'n'));
            break;
        case FieldKind::StringGrid:
            for (int col = 1; col < f.columnCount(); ++col)
                for (int row = 1; row < f.rowCount(); ++row)
                    addScratch(scratch, prefix + u'[' + QString::number(col) + u',' + QString::number(row)
                                            + u']' + f.cell(col, row));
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

// Where the writer puts a value line: the field's component order, then the
// item or the cell (column by column) inside it.
using Place = std::pair<int, int>;

// Reads and checks every line of the plaintext before any field changes:
// the lines must be exactly those the writer could have written, in its
// order, ending with CR LF. Throws the damaged-file error otherwise.
std::vector<Assignment> readAssignments(const ReturnModel &model, const QByteArray &plaintext)
{
    if (!plaintext.endsWith("\r\n"))
        throw damaged(QStringLiteral("A fájl vége hiányzik: az utolsó sor nem teljes."));
    QStringList lines = codepage::decode(plaintext.left(plaintext.size() - 2)).split(QStringLiteral("\r\n"));
    std::vector<Assignment> out;
    std::optional<Place> last;
    Field *current = nullptr; // the field of the last value line
    QSet<const Field *> seen;
    int cellsSeen = 0, itemsSeen = 0, datesSeen = 0;

    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QString &line = lines[i];
        const qsizetype lineNumber = i + 1;
        const auto wrongLine = [&](const QString &why) {
            return damaged(QStringLiteral("A(z) %1. sor %2: „%3”").arg(lineNumber).arg(why, line.left(80)));
        };
        if (line.contains(u'\r') || line.contains(u'\n'))
            throw wrongLine(QStringLiteral("magányos sorvégjelet tartalmaz"));
        if (line.contains(QChar(QChar::ReplacementCharacter)))
            throw wrongLine(QStringLiteral("érvénytelen karaktert tartalmaz"));

        // A continuation line: "$", the name of the value it continues, "_",
        // and one more line of that value (the last line stays in an edit).
        if (line.startsWith(u'$')) {
            const qsizetype sep = line.indexOf(u'_');
            if (!current || sep < 0 || QStringView(line).mid(1, sep - 1) != current->name()
                || sep + 1 == line.size())
                throw wrongLine(QStringLiteral("nem az előző érték folytatása"));
            if (current->kind() == FieldKind::Edit || current->kind() == FieldKind::NumEdit)
                out.push_back({current, Assignment::Text, line.mid(sep + 1)});
            continue;
        }

        const qsizetype sep = line.indexOf(u'_');
        if (sep < 0)
            throw wrongLine(QStringLiteral("nem „név_érték” alakú"));
        const QString name = line.left(sep);
        Field *f = model.find(name);
        if (!f || f->name() != name)
            throw damaged(QStringLiteral("A(z) %1. sorban ismeretlen mezőnév áll: „%2”").arg(lineNumber).arg(name));
        const QString value = line.mid(sep + 1);
        const auto wrongValue = [&] { return wrongLine(QStringLiteral("hibás értéket tartalmaz")); };
        Place place{f->order(), 0};
        switch (f->kind()) {
        case FieldKind::Edit:
            if (value.isEmpty())
                throw wrongValue();
            out.push_back({f, Assignment::Text, value});
            break;
        case FieldKind::NumEdit:
            out.push_back({f, Assignment::Text, value});
            break;
        case FieldKind::RadioGroup: {
            const std::optional<int> index = writtenInteger(value);
            if (!index || *index < -1 || *index >= f->itemCount())
                throw wrongValue();
            out.push_back({f, Assignment::ItemIndex, {}, *index});
            break;
        }
        case FieldKind::CheckBox:
            if (value != QLatin1String("i") && value != QLatin1String("n"))
                throw wrongValue();
            out.push_back({f, Assignment::Tick, {}, 0, 0, value == QLatin1String("i")});
            break;
        case FieldKind::CheckGroup: {
            QString inner, tick;
            const std::optional<int> item = bracketed(value, inner, tick) ? writtenInteger(inner) : std::nullopt;
            if (!item || *item < 0 || *item >= f->itemCount()
                || (tick != QLatin1String("i") && tick != QLatin1String("n")))
                throw wrongValue();
            out.push_back({f, Assignment::GroupTick, {}, *item, 0, tick == QLatin1String("i")});
            place.second = *item;
            ++itemsSeen;
            break;
        }
        case FieldKind::StringGrid: {
            QString inner, cellText;
            if (!bracketed(value, inner, cellText))
                throw wrongValue();
            const qsizetype comma = inner.indexOf(u',');
            const std::optional<int> col = comma < 0 ? std::nullopt : writtenInteger(QStringView(inner).left(comma));
            const std::optional<int> row = comma < 0 ? std::nullopt : writtenInteger(QStringView(inner).mid(comma + 1));
            if (!col || !row || *col < 1 || *col >= f->columnCount() || *row < 1 || *row >= f->rowCount())
                throw wrongValue();
            out.push_back({f, Assignment::Cell, cellText, *col, *row});
            place.second = *col * f->rowCount() + *row;
            ++cellsSeen;
            break;
        }
        case FieldKind::DateTimePicker: {
            const QDate date = QDate::fromString(value, QStringLiteral("yyyy-MM-dd"));
            if (value.size() != 10 || !date.isValid())
                throw damaged(QStringLiteral("A(z) %1. sorban hibás dátum áll: „%2”").arg(lineNumber).arg(value));
            Assignment as{f, Assignment::Date};
            as.date = date;
            out.push_back(as);
            ++datesSeen;
            break;
        }
        }
        if (last && !(*last < place))
            throw wrongLine(QStringLiteral("nem a mentés sorrendjében áll"));
        last = place;
        current = f;
        seen.insert(f);
    }

    // Every line the writer always writes must be there; the dates come all
    // together or, in files written before they were saved, not at all.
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
    return out;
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

QString fillingMarker()
{
    return QStringLiteral("vízimalom");
}

QByteArray writePlaintext(const ReturnModel &model)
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

void applyPlaintext(ReturnModel &model, const QByteArray &plaintext)
{
    const std::vector<Assignment> assignments = readAssignments(model, plaintext);
    // A snapshot: the start state, then the saved values with no rule
    // running, then the states that the loaded choices give; the dates last,
    // through the limits those choices set.
    const ReturnModel::HandlersPaused paused(model);
    model.restoreStart();
    for (const Assignment &as : assignments)
        if (as.kind != Assignment::Date)
            apply(as);
    rules::applyChoiceStates(model);
    for (const Assignment &as : assignments)
        if (as.kind == Assignment::Date)
            apply(as);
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

bool saveFilling(ReturnModel &model, Interaction &dialogs, const QString &filePath, QString *usedPassword)
{
    // The values are taken before the password is asked for.
    const QByteArray plaintext = writePlaintext(model);
    // A device, pipe, socket or folder is refused before the password is
    // asked for.
    files::requireRegularFileOrNothing(filePath);
    files::requireRegularFileOrNothing(backupPath(filePath));
    QString password = usedPassword ? *usedPassword : QString();
    if (!dialogs.newPassword(QStringLiteral("Kérek egy jelszót!"),
                             QStringLiteral("A jelszó a későbbi visszatöltésnél kell majd:"), password)
        || password.isEmpty())
        return false;
    codepage::requireEncodable(password);
    const QByteArray text = encipher(plaintext, password);

    // Written beside the old file and renamed over it only when complete;
    // the file it replaces is kept as the backup.
    files::writeAtomically(filePath, text, {0600, backupPath(filePath)});
    if (usedPassword)
        *usedPassword = password;
    return true;
}

bool loadFilling(ReturnModel &model, Interaction &dialogs, const QString &filePath, QString *usedPassword)
{
    QString password;
    if (!dialogs.prompt(QStringLiteral("Jelszóellenőrzés"), QStringLiteral("Kérem a jelszót"), password))
        return false; // "Mégsem": the load is given up, nothing to say
    codepage::requireEncodable(password);
    if (!QFileInfo(filePath).isFile()) {
        dialogs.notice(QStringLiteral("Nincs mentés!           ."));
        return false;
    }
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Cannot open file \"%1\". %2")
                        .arg(QDir::toNativeSeparators(filePath), file.errorString()));
    // A filling is a few kilobytes; a file far larger (a film chosen by
    // mistake) is not read into memory at all.
    constexpr qint64 largestFilling = 1 << 20;
    if (file.size() > largestFilling)
        throw damaged(QStringLiteral("A fájl túl nagy ahhoz, hogy kitöltés legyen."));
    const QByteArray text = file.readAll();
    file.close();
    if (applyFillingText(model, password, text) == LoadResult::WrongPassword) {
        dialogs.notice(QStringLiteral("Hibás jelszó!           ."));
        return false;
    }
    if (usedPassword)
        *usedPassword = password;
    return true;
}

QString backupPath(const QString &fillingPath)
{
    const QFileInfo info(fillingPath);
    return info.dir().filePath(info.completeBaseName() + QStringLiteral(".bak"));
}

} // namespace vkt::storage
