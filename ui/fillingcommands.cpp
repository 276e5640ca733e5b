#include "ui/fillingcommands.h"

#include "model/interaction.h"
#include "model/returnmodel.h"
#include "report/pagescanner.h"
#include "storage/exchange.h"
#include "storage/filling.h"
#include "storage/location.h"
#include "storage/papercodes.h"
#include "ui/errorbox.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QSettings>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTime>
#include <QTimer>

namespace vkt::ui {

namespace {
const char *const kRecentKey = "recentFillings";
constexpr int kRecentCount = 5;

QSettings programSettings() { return QSettings(QStringLiteral("vkt10002"), QStringLiteral("vkt10002")); }
} // namespace

FillingCommands::FillingCommands(ReturnModel &model, QMainWindow *window, const std::unique_ptr<Interaction> &dialogs,
                                 QMenu *recentMenu)
    : QObject(window), m_model(model), m_window(window), m_dialogs(dialogs), m_recentMenu(recentMenu)
{
    // The status line names the file in use, at its right end.
    m_fileLabel = new QLabel(window);
    m_fileLabel->setObjectName(QStringLiteral("FileInUse"));
    m_fileLabel->setTextFormat(Qt::PlainText);
    window->statusBar()->addPermanentWidget(m_fileLabel);
    showFileInUse();
    showRecentFillings();
    takeSavedState(); // the start state counts as saved
    connect(&m_model, &ReturnModel::fieldChanged, this, &FillingCommands::noteChange);
}

bool FillingCommands::saveFilling()
{
    // A return read from outside or begun anew is saved where the user says.
    if (m_noFile)
        return saveFillingAs();
    const QString path = fillingPathForSaving();
    // The user's data folder is made by the first save into it.
    if (m_fileInUse.isEmpty())
        QDir().mkpath(QFileInfo(path).absolutePath());
    if (!saveFillingTo(path))
        return false;
    m_fileOwned = true;
    return true;
}

void FillingCommands::loadFilling()
{
    if (!mayReplace(QStringLiteral("Kitöltött űrlap betöltése")))
        return;
    if (!loadFillingFrom(fillingPathForLoading()))
        return;
    // The filling loaded is the return's own file from now on.
    m_noFile = false;
    m_fileOwned = true;
    showFileInUse();
}

bool FillingCommands::saveFillingAs()
{
    bool saved = false;
    guarded(m_window, [&] {
        const QString start = m_noFile ? proposedFillingPath() : fillingPathForSaving();
        const QString path = dialogs().chooseFile(Interaction::FileChoice::Save, QStringLiteral("Mentés másként"),
                                                  start, recentFillings());
        if (!path.isEmpty() && saveFillingTo(path)) {
            useFile(path);
            saved = true;
        }
    });
    return saved;
}

void FillingCommands::openFillingFromDialog()
{
    if (!mayReplace(QStringLiteral("Megnyitás")))
        return;
    QString path;
    guarded(m_window, [&] {
        path = dialogs().chooseFile(Interaction::FileChoice::Open, QStringLiteral("Megnyitás"), fillingPathForLoading(),
                                    recentFillings());
    });
    if (!path.isEmpty())
        openExistingFile(path);
}

void FillingCommands::openFilling(const QString &filePath)
{
    // A file that is gone is said before anything is asked.
    if (QFileInfo(filePath).isFile() && !mayReplace(QStringLiteral("Megnyitás")))
        return;
    openExistingFile(filePath);
}

void FillingCommands::openExistingFile(const QString &filePath)
{
    // A file named at start or kept in the recent list that is not there (a
    // typing error, a stick taken out), or is a folder, is said by its name
    // before any password is asked.
    if (!QFileInfo(filePath).isFile()) {
        showErrorBox(m_window, QStringLiteral("A kitöltés nem található: %1").arg(QDir::toNativeSeparators(filePath)));
        return;
    }
    if (loadFillingFrom(filePath))
        useFile(filePath);
}

void FillingCommands::newFilling()
{
    if (!mayReplace(QStringLiteral("Új kitöltés")))
        return;
    // The start of a fresh program: every field as the form gives it, then
    // the start-up step of the rules.
    guarded(m_window, [&] {
        m_model.restoreStart();
        m_model.applyStartState();
    });
    leaveFile();
    takeSavedState();
    m_window->statusBar()->showMessage(QStringLiteral("Új kitöltés"));
    showModified();
}

void FillingCommands::exportReturn()
{
    guarded(m_window, [&] {
        // Offered beside the filling in use, under its name; for a return
        // without a file, where fillings were last kept, under the
        // taxpayer's name.
        const QFileInfo filling(m_noFile ? proposedFillingPath() : fillingPathForSaving());
        const QString start = filling.dir().filePath(filling.completeBaseName() + QStringLiteral(".json"));
        const QString path = dialogs().chooseFile(Interaction::FileChoice::Export, QStringLiteral("Exportálás"), start,
                                                  recentFillings());
        if (path.isEmpty())
            return;
        storage::exportToFile(m_model, path);
        reportDone(QStringLiteral("Exportálva"), path);
    });
}

void FillingCommands::importReturn()
{
    if (!mayReplace(QStringLiteral("Importálás")))
        return;
    guarded(m_window, [&] {
        const QString path =
            dialogs().chooseFile(Interaction::FileChoice::Import, QStringLiteral("Importálás"),
                                 m_noFile ? proposedFillingPath() : fillingPathForLoading(), recentFillings());
        if (path.isEmpty())
            return;
        const storage::ImportResult result = storage::importFromFile(m_model, path);
        // Another client's return, perhaps: no filling of this run is its file.
        leaveFile();
        showModified(); // an imported return is unsaved
        reportDone(QStringLiteral("Importálva"), path);
        if (!result.findings.isEmpty())
            dialogs().notice(result.findings.join(u'\n'));
    });
}

void FillingCommands::scanReturn()
{
    if (!mayReplace(QStringLiteral("Beolvasás papírról")))
        return;
    guarded(m_window, [&] {
        const QStringList files = dialogs().chooseScans(QStringLiteral("Beolvasás papírról"),
                                                        m_noFile ? proposedFillingPath() : fillingPathForLoading());
        if (files.isEmpty())
            return;
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        std::vector<storage::ScannedPage> pages;
        try {
            pages = report::scanFiles(files);
        } catch (...) {
            QGuiApplication::restoreOverrideCursor();
            throw;
        }
        QGuiApplication::restoreOverrideCursor();
        const storage::ImportResult result = storage::importScannedPages(m_model, pages);
        // A return from paper, perhaps another client's: no filling of this run is its file.
        leaveFile();
        showModified(); // a return read from paper is unsaved
        reportDone(QStringLiteral("Papírról beolvasva"), files.front());
        if (!result.findings.isEmpty())
            dialogs().notice(result.findings.join(u'\n'));
    });
}

QString FillingCommands::fillingPathForSaving() const
{
    return m_fileInUse.isEmpty() ? storage::fillingPathForSaving(storage::fillingPlaces()) : m_fileInUse;
}

QString FillingCommands::fillingPathForLoading() const
{
    return m_fileInUse.isEmpty() ? storage::fillingPathForLoading(storage::fillingPlaces()) : m_fileInUse;
}

QString FillingCommands::proposedFillingPath() const
{
    QString folder = m_lastFolder;
    const QStringList recent = recentFillings();
    if (folder.isEmpty() && !recent.isEmpty())
        folder = QFileInfo(recent.front()).absolutePath();
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QDir::homePath();
    // "Kovács és Társa Kft." gives "kovacs_es_tarsa_kft": the letters
    // without their accents, in lower case, everything else one "_".
    QString name;
    for (const QChar c : m_model.field(u"Edit1").text().normalized(QString::NormalizationForm_KD)) {
        if (c.isMark())
            continue;
        const QChar lower = c.toLower();
        if ((lower >= u'a' && lower <= u'z') || (lower >= u'0' && lower <= u'9'))
            name += lower;
        else if (!name.isEmpty() && !name.endsWith(u'_'))
            name += u'_';
    }
    while (name.endsWith(u'_'))
        name.chop(1);
    if (name.isEmpty())
        name = QStringLiteral("VKT10002");
    return QDir(folder).filePath(name.left(60) + QStringLiteral(".txt"));
}

QStringList FillingCommands::recentFillings()
{
    return programSettings().value(QLatin1String(kRecentKey)).toStringList().mid(0, kRecentCount);
}

void FillingCommands::useFile(const QString &filePath)
{
    m_fileInUse = QFileInfo(filePath).absoluteFilePath();
    m_noFile = false;
    m_fileOwned = true;
    m_lastFolder = QFileInfo(m_fileInUse).absolutePath();
    QStringList recent = recentFillings();
    recent.removeAll(m_fileInUse);
    recent.prepend(m_fileInUse);
    programSettings().setValue(QLatin1String(kRecentKey), recent.mid(0, kRecentCount));
    showFileInUse();
    showRecentFillings();
}

void FillingCommands::leaveFile()
{
    m_fileInUse.clear();
    m_password.clear(); // the return in the window is no longer the filling it was used with
    m_noFile = true;
    m_fileOwned = false;
    showFileInUse();
}

bool FillingCommands::isOwnFile(const QString &path) const
{
    return !m_noFile && m_fileOwned
        && QFileInfo(path).absoluteFilePath() == QFileInfo(fillingPathForSaving()).absoluteFilePath();
}

void FillingCommands::showRecentFillings()
{
    m_recentMenu->clear();
    const QStringList recent = recentFillings();
    for (int i = 0; i < recent.size(); ++i) {
        // "&1 /home/anna/ugyfel.txt": the number is the item's letter.
        const QString &path = recent[i];
        // An "&" of the path is shown as itself, not taken as the item's letter.
        const QString shown = QDir::toNativeSeparators(path).replace(QLatin1Char('&'), QStringLiteral("&&"));
        QAction *item = m_recentMenu->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(shown));
        item->setObjectName(QStringLiteral("LegutobbiKitoltes%1").arg(i + 1));
        connect(item, &QAction::triggered, this, [this, path] { openFilling(path); });
    }
    m_recentMenu->menuAction()->setEnabled(!recent.isEmpty());
}

void FillingCommands::showFileInUse()
{
    m_fileLabel->setText(m_noFile ? QStringLiteral("Fájl: nincs, új kitöltés")
                                  : QStringLiteral("Fájl: ") + QDir::toNativeSeparators(fillingPathForSaving()));
    showTitle();
}

void FillingCommands::showTitle()
{
    // "[*]" is where the desktop's modified mark goes while the window is modified.
    const QString file = m_noFile ? QStringLiteral("új kitöltés") : QFileInfo(fillingPathForSaving()).fileName();
    m_window->setWindowTitle(QStringLiteral("VKT10002 – %1[*]").arg(file));
    m_window->setWindowModified(m_shownModified);
}

void FillingCommands::noteChange()
{
    if (m_changePending)
        return;
    m_changePending = true;
    QTimer::singleShot(0, this, [this] {
        m_changePending = false;
        showModified();
    });
}

void FillingCommands::showModified()
{
    const bool modified = hasUnsavedChanges();
    QStatusBar *status = m_window->statusBar();
    const QString said = QStringLiteral("Módosítva");
    if (modified && !m_shownModified)
        status->showMessage(said);
    else if (!modified && status->currentMessage() == said)
        status->clearMessage(); // typed and taken back: as saved again
    m_shownModified = modified;
    m_window->setWindowModified(modified);
}

bool FillingCommands::saveFillingTo(const QString &path)
{
    const QString whole = QFileInfo(path).absoluteFilePath();
    // Another client's filling is not replaced unasked.
    if (QFileInfo::exists(whole) && !isOwnFile(whole)) {
        const QString asked = QStringLiteral("A(z) „%1” már létezik. Lecseréli?\n\n%2")
                                  .arg(QFileInfo(whole).fileName(), QDir::toNativeSeparators(whole));
        if (dialogs().question(QStringLiteral("Mentés"), asked) != Interaction::Answer::Yes)
            return false;
    }
    // Offered again, masked, only for the file it was used with.
    QString password = isOwnFile(whole) ? m_password.offeredFor(whole) : QString();
    bool saved = false;
    QString note; // a backup not kept, a damaged file kept aside
    guarded(m_window, [&] { saved = storage::saveFilling(m_model, dialogs(), path, &note, &password); });
    if (saved) {
        m_password.hold(whole, password);
        takeSavedState();
        reportDone(QStringLiteral("Mentve"), path, note);
        showModified();
    }
    return saved;
}

bool FillingCommands::loadFillingFrom(const QString &path)
{
    QString password;
    bool loaded = false;
    QString backup; // offered when the filling is damaged, and taken
    guarded(m_window, [&] {
        try {
            loaded = storage::loadFilling(m_model, dialogs(), path, &password);
        } catch (const storage::DamagedFillingError &e) {
            if (e.backupPath().isEmpty())
                throw;
            const QString offer = QStringLiteral("%1\n\nBetölti a legutóbbi előtti mentést (%2)?")
                                      .arg(boxMessage(e.message()), QFileInfo(e.backupPath()).fileName());
            if (dialogs().question(applicationTitle(), offer) == Interaction::Answer::Yes)
                backup = e.backupPath();
        }
    });
    if (!backup.isEmpty())
        guarded(m_window, [&] { loaded = storage::loadFilling(m_model, dialogs(), backup, &password); });
    if (loaded) {
        m_password.hold(QFileInfo(path).absoluteFilePath(), password);
        takeSavedState();
        reportDone(QStringLiteral("Betöltve"), backup.isEmpty() ? path : backup);
        showModified();
    }
    return loaded;
}

void FillingCommands::reportDone(const QString &what, const QString &path, const QString &note)
{
    // "Mentve: /home/anna/VKT10002.txt, 14:05": the whole path, local time;
    // then what the save did beside, when the user should know it.
    const QString file = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
    QString message =
        QStringLiteral("%1: %2, %3").arg(what, file, QTime::currentTime().toString(QStringLiteral("HH:mm")));
    if (!note.isEmpty())
        message += QStringLiteral(". ") + note;
    m_window->statusBar()->showMessage(message);
}

void FillingCommands::takeSavedState()
{
    try {
        m_savedText = storage::writeValueLines(m_model);
    } catch (...) {
        m_savedText.clear(); // no text to compare: the exit asks
    }
}

bool FillingCommands::hasUnsavedChanges() const
{
    try {
        return storage::writeValueLines(m_model) != m_savedText;
    } catch (...) {
        return true;
    }
}

bool FillingCommands::mayEnd()
{
    const bool may = !hasUnsavedChanges()
        || askToSave(QStringLiteral("Kilépés"),
                     QStringLiteral("A kitöltött adatok nincsenek mentve. Menti a kitöltést kilépés előtt?"));
    if (may)
        m_password.clear(); // the program ends: nothing of the password stays
    return may;
}

bool FillingCommands::mayReplace(const QString &command)
{
    return !hasUnsavedChanges()
        || askToSave(command, QStringLiteral("A kitöltött adatok nincsenek mentve. Menti a kitöltést?"));
}

bool FillingCommands::askToSave(const QString &caption, const QString &question)
{
    // "Igen" saves into the file in use, which the question names; a return
    // without a file asks where.
    const QString target = QDir::toNativeSeparators(QFileInfo(fillingPathForSaving()).absoluteFilePath());
    const QString where = m_noFile ? QStringLiteral("\n\nAz „Igen” után a mentés helyét adhatja meg.")
                                   : QStringLiteral("\n\nMentés ide: ") + target;
    switch (dialogs().question(caption, question + where)) {
    case Interaction::Answer::Yes:
        return saveFilling(); // a cancelled or failed save stays
    case Interaction::Answer::No:
        return true;
    case Interaction::Answer::Cancel:
        break;
    }
    return false;
}

} // namespace vkt::ui
