/*
 * Proposes where a printed return's PDF goes: the taxpayer's name, cut down to ASCII letters and
 * digits joined by "_", plus the form code, in the filling file's folder or the home folder.
 */
#include "report/printfile.h"

#include "model/returnmodel.h"

#include <QDir>
#include <QFileInfo>

namespace vkt::report {

QString proposedPdfName(const QString &taxpayer)
{
    // "ő" is "o" and a combining double acute: the letter stays, the mark goes.
    const QString plain = taxpayer.normalized(QString::NormalizationForm_KD);
    QString name;
    bool gap = false;
    for (QChar c : plain) {
        // A mark is skipped without touching `gap`, so "Kovács" stays one word: "Kovacs".
        if (c.isMark())
            continue;
        const bool kept = c.unicode() < 128 && c.isLetterOrNumber();
        if (kept) {
            if (gap && !name.isEmpty())
                name += QLatin1Char('_');
            name += c;
        }
        // Any dropped character sets `gap`; the next kept one adds one "_", never at the start.
        // "Kovács Kft." gives "Kovacs_Kft".
        gap = !kept;
    }
    return name.isEmpty() ? QStringLiteral("VKT10002.pdf") : name + QStringLiteral("-VKT10002.pdf");
}

QString proposedPdfPath(const ReturnModel &model, const QString &fillingFile)
{
    const QString folder = fillingFile.isEmpty() ? QDir::homePath() : QFileInfo(fillingFile).absolutePath();
    return QDir(folder).filePath(proposedPdfName(model.field(u"Edit1").text()));
}

} // namespace vkt::report
