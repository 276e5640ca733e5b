/*
 * Turns a return into machine codes spread over printed pages and back. paperCodeDocument keeps
 * only the exported members that differ from a fresh return. paperCodeWhole adds three header
 * lines, compresses the document and appends a SHA-256 digest. splitIntoPaperCodes slices the
 * whole by page capacity and puts a 9-byte header on each slice. assemblePaperCodes undoes this:
 * it checks headers, requires a single print, orders slices by index, verifies the digest and
 * decompresses, and importScannedPages hands the result to importReturn.
 */
#include "storage/papercodes.h"

#include "model/error.h"
#include "model/returnmodel.h"
#include "rules/rules.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QSet>
#include <QStringList>

#include <algorithm>
#include <numeric>

namespace vkt::storage {

namespace {

const QByteArray kForm = QByteArrayLiteral("VKT10002");
// A code's header is this magic (2 bytes), version, 1-based index, count and the 4-byte mark,
// 2+1+1+1+4 = kPaperCodeHeaderSize.
const QByteArray kMagic = QByteArrayLiteral("VK");
constexpr int kDigestSize = 32; // SHA-256
constexpr int kMarkSize = 4;    // the print's mark in every code: the digest's first bytes
const char *const kTimeFormat = "yyyy-MM-ddTHH:mm:ss";

// A choice by its code alone; the text is the program's own.
QJsonValue withoutChoiceTexts(const QJsonValue &v)
{
    // Arrays are walked element by element, so choices inside table rows lose their texts too.
    if (v.isArray()) {
        QJsonArray out;
        for (const auto &item : v.toArray())
            out.append(withoutChoiceTexts(item));
        return out;
    }
    if (!v.isObject())
        return v;
    QJsonObject o = v.toObject();
    // Only an object with "kod" loses "szoveg"; its other members are not walked.
    if (o.contains(QLatin1String("kod")))
        o.remove(QStringLiteral("szoveg"));
    return o;
}

QJsonObject exportObject(const ReturnModel &model) { return QJsonDocument::fromJson(exportReturn(model)).object(); }

} // namespace

QByteArray paperCodeDocument(const ReturnModel &model)
{
    const QJsonObject full = exportObject(model);
    // The baseline is a new return with the same regional setting; a member equal to its value
    // there is dropped.
    const QJsonObject start = exportObject(*rules::createReturn(model.regional()));
    QJsonObject out;
    for (auto it = full.begin(); it != full.end(); ++it) {
        const QString &key = it.key();
        if (key == QLatin1String("szamitott_sorok")) // which rows are computed is the form's, not the return's
            continue;
        // Form and format members are always kept, even at their start value.
        if (key == QLatin1String("nyomtatvany") || key == QLatin1String("formatum")) {
            out.insert(key, it.value());
            continue;
        }
        // A top-level table is compared whole: one changed row keeps the entire table.
        if (!it.value().isObject()) { // a table at the top level
            if (it.value() != start.value(key))
                out.insert(key, withoutChoiceTexts(it.value()));
            continue;
        }
        const QJsonObject group = it.value().toObject();
        const QJsonObject startGroup = start.value(key).toObject();
        QJsonObject kept;
        // Groups are compared member by member, and a group with no changed member is left out.
        for (auto m = group.begin(); m != group.end(); ++m)
            if (m.value() != startGroup.value(m.key()))
                kept.insert(m.key(), withoutChoiceTexts(m.value()));
        if (!kept.isEmpty())
            out.insert(key, kept);
    }
    return QJsonDocument(out).toJson(QJsonDocument::Compact);
}

QByteArray paperCodeWhole(const QByteArray &document, const PrintStamp &stamp)
{
    QByteArray whole = kForm + '\n' + stamp.printIdentifier.toUtf8() + '\n'
        + stamp.printedAt.toString(QLatin1String(kTimeFormat)).toLatin1() + '\n' + qCompress(document, 9);
    // The 32-byte digest covers the header lines and the compressed document; assemblePaperCodes
    // takes it from the end.
    whole += QCryptographicHash::hash(whole, QCryptographicHash::Sha256);
    return whole;
}

std::optional<std::vector<QByteArray>> splitIntoPaperCodes(const QByteArray &whole, const std::vector<int> &capacities)
{
    const int count = int(capacities.size());
    // Index and count are each stored in one byte, hence at most 255 codes.
    if (count == 0 || count > 255)
        return std::nullopt;
    std::vector<qsizetype> room;
    room.reserve(capacities.size());
    for (int c : capacities)
        room.push_back(std::max(0, c - kPaperCodeHeaderSize));
    const qsizetype total = std::accumulate(room.begin(), room.end(), qsizetype(0));
    // The whole is never empty, so this also rejects a total room of zero before the division
    // below.
    if (whole.size() > total)
        return std::nullopt;

    // Every code as full as the others, in proportion to its room; the
    // rounding's bytes go where there is room left.
    std::vector<qsizetype> sizes;
    sizes.reserve(room.size());
    qsizetype given = 0;
    for (qsizetype r : room) {
        // Example: whole 101, rooms 60 and 50 (total 110) give 55 and 45; the one byte left over
        // goes to the first code, which still has room, making 56 and 45.
        sizes.push_back(whole.size() * r / total);
        given += sizes.back();
    }
    // Since whole.size() <= total, some code always has room, so this round-robin ends.
    for (std::size_t i = 0; given < whole.size(); i = (i + 1) % sizes.size())
        if (sizes[i] < room[i]) {
            ++sizes[i];
            ++given;
        }

    // The mark is a digest of the whole, so codes of different prints carry different marks.
    const QByteArray mark = QCryptographicHash::hash(whole, QCryptographicHash::Sha256).left(kMarkSize);
    std::vector<QByteArray> codes;
    codes.reserve(std::size_t(count));
    qsizetype at = 0;
    for (int k = 0; k < count; ++k) {
        QByteArray code = kMagic;
        code += char(kPaperCodeVersion);
        code += char(k + 1);
        code += char(count);
        code += mark;
        code += whole.mid(at, sizes[std::size_t(k)]);
        at += sizes[std::size_t(k)];
        codes.push_back(code);
    }
    return codes;
}

namespace {

struct Part {
    int index = 0; // 1-based
    int count = 0;
    QByteArray mark;
    QByteArray slice;
    QString place;
};

QString codeName(int index, int count) { return QStringLiteral("%1/%2.").arg(index).arg(count); }

QString joined(const QStringList &items) { return items.join(QStringLiteral(", ")); }

} // namespace

PaperCodedReturn assemblePaperCodes(const std::vector<ScannedPage> &pages)
{
    if (pages.empty())
        throw Error(QStringLiteral("Nincs beolvasandó lap."));
    QStringList unreadable, foreign;
    std::vector<Part> parts;
    for (const ScannedPage &page : pages) {
        if (page.codes.empty())
            unreadable << page.place;
        for (const QByteArray &code : page.codes) {
            // A code fails if it is short, has the wrong magic or version, a zero index or count,
            // or an index above its count; its page is then listed as foreign, once per failing
            // code.
            if (code.size() < kPaperCodeHeaderSize || !code.startsWith(kMagic) || code[2] != char(kPaperCodeVersion)
                || code[3] == 0 || code[4] == 0 || uchar(code[3]) > uchar(code[4])) {
                foreign << page.place;
                continue;
            }
            parts.push_back(
                {uchar(code[3]), uchar(code[4]), code.mid(5, kMarkSize), code.mid(kPaperCodeHeaderSize), page.place});
        }
    }
    // Foreign codes are reported before pages without codes.
    if (!foreign.isEmpty())
        throw Error(QStringLiteral("A(z) %1: a kódja nem VKT10002 bevallás gépi kódja; semmi sem változott.")
                        .arg(joined(foreign)));
    if (!unreadable.isEmpty())
        throw Error(QStringLiteral("A(z) %1: nincs rajta olvasható gépi kód (a kód sérült, vagy a lap nem ennek a "
                                   "programnak a nyomtatása); semmi sem változott.")
                        .arg(joined(unreadable)));

    // The print the most pages come from; the pages of any other are foreign.
    QMap<QByteArray, int> prints;
    for (const Part &p : parts)
        ++prints[p.mark + char(p.count)];
    if (prints.size() > 1) {
        // Any second print throws. On a tie every page is listed; otherwise only pages outside the
        // majority are. Example: three pages of A and one of B name B's page.
        const int most = *std::max_element(prints.begin(), prints.end());
        const bool tie = std::count(prints.begin(), prints.end(), most) > 1;
        QByteArray main;
        for (auto it = prints.begin(); it != prints.end(); ++it)
            if (it.value() == most)
                main = it.key();
        QStringList others;
        for (const Part &p : parts)
            if (tie || p.mark + char(p.count) != main)
                others << p.place;
        throw Error(
            tie ? QStringLiteral("A lapok több nyomtatásból valók (%1); semmi sem változott.").arg(joined(others))
                : QStringLiteral("A(z) %1 másik nyomtatás lapja; semmi sem változott.").arg(joined(others)));
    }

    const int count = parts.front().count;
    // Slot 0 stays unused; every index is within 1..count because all parts share this count.
    std::vector<const Part *> byIndex(std::size_t(count) + 1, nullptr);
    for (const Part &p : parts) {
        const Part *&slot = byIndex[std::size_t(p.index)];
        // The same code scanned twice is accepted when its slices are equal.
        if (slot && slot->slice != p.slice)
            throw Error(QStringLiteral("A(z) %1 és a(z) %2 ugyanannak a kódnak (%3) két különböző változata; semmi "
                                       "sem változott.")
                            .arg(slot->place, p.place, codeName(p.index, count)));
        // The pointer refers into parts, which no longer changes, so it stays valid.
        slot = &p;
    }
    QStringList missing;
    for (int k = 1; k <= count; ++k)
        if (!byIndex[std::size_t(k)])
            missing << codeName(k, count);
    if (!missing.isEmpty())
        throw Error(QStringLiteral("A(z) %1 kód hiányzik; semmi sem változott.").arg(joined(missing)));

    QByteArray whole;
    for (int k = 1; k <= count; ++k)
        whole += byIndex[std::size_t(k)]->slice;
    const QByteArray digest = whole.right(kDigestSize);
    whole.chop(kDigestSize);
    const QByteArray sum = QCryptographicHash::hash(whole, QCryptographicHash::Sha256);
    if (digest != sum)
        throw Error(QStringLiteral("A kódok ellenőrzőösszege nem egyezik: a lapok nem egy nyomtatás kódjai; semmi "
                                   "sem változott."));

    // Form code, identifier and time, each ending in a line feed; then the
    // compressed document.
    PaperCodedReturn out;
    qsizetype at = 0;
    QList<QByteArray> header;
    // The three header lines are split at line feeds, in the order paperCodeWhole wrote them.
    for (int i = 0; i < 3; ++i) {
        const qsizetype end = whole.indexOf('\n', at);
        if (end < 0)
            throw Error(QStringLiteral("A gépi kód fejléce hibás; semmi sem változott."));
        header << whole.mid(at, end - at);
        at = end + 1;
    }
    if (header[0] != kForm)
        throw Error(QStringLiteral("A gépi kód nem VKT10002 bevallásé; semmi sem változott."));
    out.stamp.printIdentifier = QString::fromUtf8(header[1]);
    // A time in any other format yields an invalid QDateTime, not an error.
    out.stamp.printedAt = QDateTime::fromString(QString::fromLatin1(header[2]), QLatin1String(kTimeFormat));
    out.document = qUncompress(whole.mid(at));
    // qUncompress gives an empty result for corrupt data, and an empty document is rejected the
    // same way.
    if (out.document.isEmpty())
        throw Error(QStringLiteral("A gépi kód tartalma nem bontható ki; semmi sem változott."));
    return out;
}

ImportResult importScannedPages(ReturnModel &model, const std::vector<ScannedPage> &pages)
{
    // Only the document is imported; the print stamp is dropped.
    return importReturn(model, assemblePaperCodes(pages).document);
}

} // namespace vkt::storage
