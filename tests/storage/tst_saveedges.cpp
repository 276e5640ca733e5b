// Saving at the edges: what a save keeps, replaces and refuses when the
// folder holds more than the filling (a backup that is no filling, a
// damaged filling, a read-only one, links, leftovers of a killed save),
// and what loading gives back of values with line breaks.

#include "filling_fixture.h"

#include "model/codepage.h"
#include "model/error.h"
#include "model/safefile.h"
#include "rules/rules.h"
#include "storage/cipher.h"
#include "storage/filling.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <fcntl.h>
#include <functional>
#include <map>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace vkt;
using namespace vkt::storage;
using test::FakeDialogs;
using test::readFile;
using test::writeFile;
using vkt::storage::test::errorOf;

namespace {

const RegionalSettings hu = RegionalSettings::hungarian();
const QString address = QStringLiteral("1234 Kerekvárda, Fő utca 12. II. emelet");

// Every name in the folder, hidden ones included.
QStringList entries(const QString &folder)
{
    // Hidden is needed because the program's leftovers start with a dot, and NoDotAndDotDot drops
    // "." and "..". Sorting by name lets scenarios compare against a fixed, ordered list.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// One folder with a filling in it and what a scenario needs.
struct Scene {
    // Each Scene gets a fresh temporary folder, which is removed when the Scene goes out of scope.
    // The folder must be declared before path and backup, because their initializers call
    // dir.filePath and members are initialized in declaration order.
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("VKT10002.txt"));
    // The backup name is the filling's name with .txt swapped for .bak; the scenarios below check
    // files at exactly this name.
    QString backup = dir.filePath(QStringLiteral("VKT10002.bak"));

    QString file(const char *name) const { return dir.filePath(QString::fromUtf8(name)); }

    // Saves the model under the password; returns the error ("" when none)
    // and records the dialogs and the note.
    QString save(ReturnModel &model, const QString &password, const QString &where, QString *note = nullptr,
                 QStringList *calls = nullptr)
    {
        // FakeDialogs answers every password prompt with the given password and records each
        // dialog it was asked for in calls.
        FakeDialogs dialogs(password);
        // errorOf turns a thrown error into its text, so a successful save yields an empty string.
        QString error = errorOf([&] { saveFilling(model, dialogs, where, note); });
        // Callers pass calls to prove that a refusal came before any dialog; an empty list means
        // no password was asked for.
        if (calls)
            *calls = dialogs.calls;
        return error;
    }
    // A return saved with Edit1 = text.
    QString saveText(const QString &text, const QString &password, const QString &where, QString *note = nullptr)
    {
        auto model = rules::createReturn(hu);
        model->field(u"Edit1").setText(text);
        return save(*model, password, where, note);
    }
    // Edit1 of the filling at the path, or what the load said.
    QString loadedText(const QString &password, const QString &where)
    {
        auto model = rules::createReturn(hu);
        FakeDialogs dialogs(password);
        bool loaded = false;
        // A load can fail in two ways: it can throw, which comes back as "error: " plus the text,
        // or it can return false, which comes back as the dialog calls joined by '|'. This lets
        // one QString comparison tell all three outcomes apart.
        const QString error = errorOf([&] { loaded = loadFilling(*model, dialogs, where); });
        if (!error.isEmpty())
            return QStringLiteral("error: ") + error;
        return loaded ? model->field(u"Edit1").text() : dialogs.calls.join(u'|');
    }
};

// A plaintext with a value written over continuation lines, as the writer
// did for values with line breaks, without a check line (as files written
// before it).
QByteArray olderPlaintext()
{
    // The placeholders "cím" and "cella" only mark the two records to be rewritten. Matching them
    // with the surrounding CR LF makes the replace hit one whole record.
    auto model = rules::createReturn(hu);
    model->field(u"Edit2").setText(QStringLiteral("cím"));
    model->field(u"AdvStringGrid2").setCell(1, 1, QStringLiteral("cella"));
    // The check line is stripped before the records are rewritten, because the rewritten plaintext
    // would not match it.
    QByteArray plain = test::withoutCheck(writePlaintext(*model));
    // The Edit2 record has non-ASCII text, so both search and replacement go through the file's
    // code page. Continuation lines repeat the field name behind a '$'.
    plain.replace(codepage::encode(QStringLiteral("\r\nEdit2_cím\r\n")),
                  codepage::encode(QStringLiteral("\r\nEdit2_1234 Kerekvárda,\r\n$Edit2_Fő utca 12.\r\n"
                                                  "$Edit2_II. emelet\r\n")));
    // The grid record is pure ASCII, so raw byte literals match the encoded plaintext directly.
    // The cell goes over two lines, which the load is expected to join as "Alfa Beta".
    plain.replace("\r\nAdvStringGrid2_[1,1]cella\r\n", "\r\nAdvStringGrid2_[1,1]Alfa\r\n$AdvStringGrid2_Beta\r\n");
    return plain;
}

using Scenario = std::function<void(Scene &)>;

// Each scenario checks "loaded equals shown" or "nothing replaced".
const std::map<QString, Scenario> &scenarios()
{
    // The map is built once, on first use. edges_data and edges both read it, so every row tag has
    // a scenario. std::map orders the rows by tag.
    static const std::map<QString, Scenario> all = [] {
        std::map<QString, Scenario> s;
        // Each of the three line-break forms gets its own scenario, tagged by the pasted break.
        for (const auto &[tag, lineBreak] :
             {std::pair{"pasted CR", "\r"}, {"pasted LF", "\n"}, {"pasted CR LF", "\r\n"}}) {
            const QString brk = QString::fromLatin1(lineBreak);
            // brk is captured by value because the loop's string goes away before the scenario
            // runs.
            s[QString::fromLatin1(tag)] = [brk](Scene &scene) {
                auto model = rules::createReturn(hu);
                model->field(u"Edit2").setText(
                    singleLine(QStringLiteral("1234 Kerekvárda,%1Fő utca 12.%1II. emelet").arg(brk)));
                model->field(u"AdvStringGrid2").setCell(1, 1, singleLine(QStringLiteral("Alfa%1Beta").arg(brk)));
                // singleLine turns each break form, CR LF included, into one space. For CR LF the
                // result "1234 Kerekvárda, Fő utca…" equals address only if the two characters
                // become a single space.
                QCOMPARE(model->field(u"Edit2").text(), address); // as the field shows it
                QCOMPARE(scene.save(*model, QStringLiteral("titok"), scene.path), QString());
                auto loaded = rules::createReturn(hu);
                FakeDialogs dialogs(QStringLiteral("titok"));
                QVERIFY(loadFilling(*loaded, dialogs, scene.path));
                QCOMPARE(loaded->field(u"Edit2").text(), address);
                QCOMPARE(loaded->field(u"AdvStringGrid2").cell(1, 1), QStringLiteral("Alfa Beta"));
                // Comparing every field value shows that the round trip changed nothing beyond the
                // two values checked above.
                QCOMPARE(test::fieldValues(*loaded), test::fieldValues(*model));
            };
        }
        s[QStringLiteral("continuation lines of an older writer")] = [](Scene &scene) {
            // The older file is encrypted here directly with a key derived from the password, not
            // through saveFilling. This way the plaintext can lack the check line, as files from
            // before it did.
            RijndaelEnvelope envelope;
            envelope.deriveKey("titok");
            writeFile(scene.path, envelope.encrypt(olderPlaintext()));
            auto loaded = rules::createReturn(hu);
            FakeDialogs dialogs(QStringLiteral("titok"));
            QVERIFY(loadFilling(*loaded, dialogs, scene.path));
            QCOMPARE(loaded->field(u"Edit2").text(), address);
            QCOMPARE(loaded->field(u"AdvStringGrid2").cell(1, 1), QStringLiteral("Alfa Beta"));
        };
        s[QStringLiteral("a filling at the size limit")] = [](Scene &scene) {
            auto model = rules::createReturn(hu);
            // start is the plaintext size with Edit1 empty, the base that the x's are added to.
            const qint64 start = writePlaintext(*model).size();
            // The search starts at three quarters of the limit and steps down one byte at a time.
            // It stops at the largest plaintext size whose file size still fits within
            // largestFillingFile.
            qint64 largest = largestFillingFile / 4 * 3;
            while (fillingFileSize(largest) > largestFillingFile)
                --largest;
            // sizeof counts the terminator, so the subtraction removes the 8 bytes of "Edit1_" and
            // CR LF. For example, with largest 1000 and start 400, fits is 592, and the x's take
            // the plaintext to 1000 bytes.
            const qint64 fits = largest - start - qint64(sizeof("Edit1_\r\n") - 1);
            model->field(u"Edit1").setText(QString(fits, u'x'));
            // Only file sizes are compared, since block padding can map several plaintext sizes to
            // one file size.
            QCOMPARE(fillingFileSize(writePlaintext(*model).size()), fillingFileSize(largest));
            QCOMPARE(scene.save(*model, QStringLiteral("titok"), scene.path), QString());
            QCOMPARE(scene.loadedText(QStringLiteral("titok"), scene.path), model->field(u"Edit1").text());
            // One block more is refused before the password is asked for.
            const QByteArray saved = readFile(scene.path);
            model->field(u"Edit1").setText(QString(fits + 16, u'x'));
            QStringList calls;
            const QString error = scene.save(*model, QStringLiteral("titok"), scene.path, nullptr, &calls);
            QVERIFY2(error.startsWith(QStringLiteral("A kitöltés túl nagy a mentéshez")), qPrintable(error));
            QVERIFY(calls.isEmpty());
            QCOMPARE(readFile(scene.path), saved);
        };
        s[QStringLiteral("NAME.bak present and no filling")] = [](Scene &scene) {
            QCOMPARE(scene.saveText(QStringLiteral("első"), QStringLiteral("titok"), scene.path), QString());
            // The backup name holds a user's note, which is no filling, so the next save must
            // leave it as it is.
            writeFile(scene.backup, "a felhasználó jegyzete\n");
            QString note;
            QCOMPARE(scene.saveText(QStringLiteral("második"), QStringLiteral("titok"), scene.path, &note), QString());
            // The note left untouched, plus a message naming it, is the rule for a backup name
            // that holds no filling. The final entries check shows that no other name was used
            // instead.
            QCOMPARE(readFile(scene.backup), QByteArray("a felhasználó jegyzete\n"));
            QVERIFY2(note.contains(QStringLiteral("nem kitöltés"))
                         && note.contains(QDir::toNativeSeparators(scene.backup)),
                     qPrintable(note));
            QCOMPARE(scene.loadedText(QStringLiteral("titok"), scene.path), QStringLiteral("második"));
            QCOMPARE(entries(scene.dir.path()),
                     (QStringList{QStringLiteral("VKT10002.bak"), QStringLiteral("VKT10002.txt")}));
        };
        // Replacing a file that is no filling puts its content aside under an "ellenőrizetlen"
        // name. The unrelated notes.bak stays as it was.
        s[QStringLiteral("saved as over notes.txt beside notes.bak")] = [](Scene &scene) {
            writeFile(scene.file("notes.txt"), "jegyzet\n");
            writeFile(scene.file("notes.bak"), "régi jegyzet\n");
            QString note;
            QCOMPARE(
                scene.saveText(QStringLiteral("kitöltés"), QStringLiteral("titok"), scene.file("notes.txt"), &note),
                QString());
            QCOMPARE(readFile(scene.file("notes.bak")), QByteArray("régi jegyzet\n"));
            const QStringList aside = QDir(scene.dir.path()).entryList({QStringLiteral("notes.ellenőrizetlen-*.txt")});
            QCOMPARE(aside.size(), 1);
            QCOMPARE(readFile(scene.dir.filePath(aside.first())), QByteArray("jegyzet\n"));
            // The message names the copy kept aside, so the user can find it.
            QVERIFY2(note.contains(aside.first()), qPrintable(note));
            QCOMPARE(scene.loadedText(QStringLiteral("titok"), scene.file("notes.txt")), QStringLiteral("kitöltés"));
        };
        s[QStringLiteral("a filling of another password")] = [](Scene &scene) {
            auto earlier = rules::createReturn(hu);
            earlier->field(u"Edit1").setText(QStringLiteral("régi"));
            // fillingText encrypts under "másik", so a save under "titok" cannot verify this file
            // as its own.
            writeFile(scene.path, fillingText(*earlier, QStringLiteral("másik"))); // not saved in this run
            QString note;
            QCOMPARE(scene.saveText(QStringLiteral("új"), QStringLiteral("titok"), scene.path, &note), QString());
            // A file that cannot be verified becomes no backup; it is kept aside, still readable
            // under its own password.
            QVERIFY(!QFile::exists(scene.backup));
            const QStringList aside =
                QDir(scene.dir.path()).entryList({QStringLiteral("VKT10002.ellenőrizetlen-*.txt")});
            QCOMPARE(aside.size(), 1);
            QCOMPARE(scene.loadedText(QStringLiteral("másik"), scene.dir.filePath(aside.first())),
                     QStringLiteral("régi"));
            // Saved again under the same password: now a backup.
            QCOMPARE(scene.saveText(QStringLiteral("újabb"), QStringLiteral("titok"), scene.path, &note), QString());
            // Once the filling on disk is one this password can read, the save makes an ordinary
            // backup and has nothing to note.
            QCOMPARE(note, QString());
            QCOMPARE(scene.loadedText(QStringLiteral("titok"), scene.backup), QStringLiteral("új"));
        };
        s[QStringLiteral("a damaged filling before a save")] = [](Scene &scene) {
            // Two saves leave "A" in the backup and "B" in the filling, so the backup offered
            // later is known to be good.
            QCOMPARE(scene.saveText(QStringLiteral("A"), QStringLiteral("titok"), scene.path), QString());
            QCOMPARE(scene.saveText(QStringLiteral("B"), QStringLiteral("titok"), scene.path), QString());
            QByteArray damaged = readFile(scene.path);
            // The middle byte is set to 'Q', or to 'R' if it already was 'Q'. Either way the file
            // differs in one byte.
            damaged[damaged.size() / 2] = damaged[damaged.size() / 2] == 'Q' ? 'R' : 'Q';
            writeFile(scene.path, damaged);
            // The load refuses it, names it and offers the backup.
            auto model = rules::createReturn(hu);
            FakeDialogs dialogs(QStringLiteral("titok"));
            try {
                loadFilling(*model, dialogs, scene.path);
                QFAIL("a damaged file loaded");
            } catch (const DamagedFillingError &e) {
                QVERIFY2(e.message().contains(QDir::toNativeSeparators(scene.path)), qPrintable(e.message()));
                QCOMPARE(e.backupPath(), QDir::toNativeSeparators(scene.backup));
            }
            // The next save keeps the good backup and the damaged file.
            QString note;
            // The damaged file is neither made the backup nor dropped. It is kept aside under a
            // "sérült" name, and the good backup "A" survives.
            QCOMPARE(scene.saveText(QStringLiteral("C"), QStringLiteral("titok"), scene.path, &note), QString());
            QCOMPARE(scene.loadedText(QStringLiteral("titok"), scene.backup), QStringLiteral("A"));
            const QStringList aside = QDir(scene.dir.path()).entryList({QStringLiteral("VKT10002.sérült-*.txt")});
            QCOMPARE(aside.size(), 1);
            QCOMPARE(readFile(scene.dir.filePath(aside.first())), damaged);
            QVERIFY2(note.contains(QStringLiteral("sérült")), qPrintable(note));
            QCOMPARE(scene.loadedText(QStringLiteral("titok"), scene.path), QStringLiteral("C"));
        };
        s[QStringLiteral("a read-only filling")] = [](Scene &scene) {
            QCOMPARE(scene.saveText(QStringLiteral("első"), QStringLiteral("titok"), scene.path), QString());
            const QByteArray saved = readFile(scene.path);
            // With mode 0444 the owner can still rename over the file; the save is expected to
            // refuse before doing so.
            QCOMPARE(::chmod(QFile::encodeName(scene.path).constData(), 0444), 0);
            auto model = rules::createReturn(hu);
            QStringList calls;
            const QString error = scene.save(*model, QStringLiteral("titok"), scene.path, nullptr, &calls);
            QCOMPARE(error,
                     QStringLiteral("A(z) „%1” csak olvasható: a program nem írja felül. Mentse másik néven, "
                                    "vagy tegye írhatóvá a fájlt.")
                         .arg(QDir::toNativeSeparators(scene.path)));
            // No dialog, the same bytes, and no backup show that the refusal happened before any
            // step of the save.
            QVERIFY(calls.isEmpty());
            QCOMPARE(readFile(scene.path), saved);
            QVERIFY(!QFile::exists(scene.backup));
        };
        s[QStringLiteral("the user's own link")] = [](Scene &scene) {
            QVERIFY(QDir(scene.dir.path()).mkdir(QStringLiteral("valodi")));
            const QString real = scene.file("valodi/ugyfel.txt");
            writeFile(real, QByteArray());
            // The link target is relative, so it resolves from the link's own folder to
            // valodi/ugyfel.txt.
            QCOMPARE(::symlink("valodi/ugyfel.txt", QFile::encodeName(scene.path).constData()), 0);
            QCOMPARE(scene.saveText(QStringLiteral("első"), QStringLiteral("titok"), scene.path), QString());
            QCOMPARE(scene.saveText(QStringLiteral("második"), QStringLiteral("titok"), scene.path), QString());
            // The save writes through the link rather than replacing it, so the link is still a
            // link afterwards.
            QVERIFY(QFileInfo(scene.path).isSymLink());
            QCOMPARE(scene.loadedText(QStringLiteral("titok"), real), QStringLiteral("második"));
            // The backup is beside the target, never beside the link.
            QCOMPARE(scene.loadedText(QStringLiteral("titok"), scene.file("valodi/ugyfel.bak")),
                     QStringLiteral("első"));
            // Only the link and the real folder remain beside each other: no backup or leftover is
            // left next to the link.
            QCOMPARE(entries(scene.dir.path()),
                     (QStringList{QStringLiteral("VKT10002.txt"), QStringLiteral("valodi")}));
        };
        s[QStringLiteral("another user's link in a sticky folder")] = [](Scene &scene) {
            // Changing owners of files and links needs root; any other user skips.
            if (::geteuid() != 0)
                QSKIP("needs a second user: runs only as root");
            const QString shared = scene.file("kozos");
            const QByteArray sharedName = QFile::encodeName(shared);
            QVERIFY(QDir(scene.dir.path()).mkdir(QStringLiteral("kozos")));
            QCOMPARE(::chmod(QFile::encodeName(scene.dir.path()).constData(), 0755), 0);
            // The shared folder belongs to uid 1000 and is sticky and world-writable. The link in
            // it belongs to uid 1001, a user other than both the folder's owner and the saver.
            QCOMPARE(::chown(sharedName.constData(), 1000, 1000), 0);
            QCOMPARE(::chmod(sharedName.constData(), 01777), 0);
            const QString mine = scene.file("sajat.txt");
            writeFile(mine, "az én fájlom\n");
            const QByteArray link = QFile::encodeName(shared + QStringLiteral("/VKT10002.txt"));
            QCOMPARE(::symlink(QFile::encodeName(mine).constData(), link.constData()), 0);
            QCOMPARE(::lchown(link.constData(), 1001, 1001), 0);
            auto model = rules::createReturn(hu);
            QStringList calls;
            const QString error = scene.save(*model, QStringLiteral("titok"), QFile::decodeName(link), nullptr, &calls);
            QVERIFY2(error.contains(QDir::toNativeSeparators(QFile::decodeName(link)))
                         && error.contains(QStringLiteral("másik felhasználó hivatkozása")),
                     qPrintable(error));
            // The refusal comes before any dialog; mine keeps its bytes, and the shared folder
            // holds only the link.
            QVERIFY(calls.isEmpty());
            QCOMPARE(readFile(mine), QByteArray("az én fájlom\n"));
            QCOMPARE(entries(shared), QStringList{QStringLiteral("VKT10002.txt")});
            // A link of root there is followed, as the kernel would.
            QCOMPARE(::lchown(link.constData(), 0, 0), 0);
            QCOMPARE(::chown(sharedName.constData(), 0, 0), 0);
            QCOMPARE(scene.save(*model, QStringLiteral("titok"), QFile::decodeName(link)), QString());
        };
        s[QStringLiteral("a filling named .bak")] = [](Scene &scene) {
            // A filling whose own name ends in .bak gets its backup by appending .bak. Three saves
            // leave the second text in ugyfel.bak.bak.
            const QString path = scene.file("ugyfel.bak");
            for (const char *text : {"egy", "kettő", "három"})
                QCOMPARE(scene.saveText(QString::fromUtf8(text), QStringLiteral("titok"), path), QString());
            QCOMPARE(entries(scene.dir.path()),
                     (QStringList{QStringLiteral("ugyfel.bak"), QStringLiteral("ugyfel.bak.bak")}));
            QCOMPARE(scene.loadedText(QStringLiteral("titok"), scene.file("ugyfel.bak.bak")), QStringLiteral("kettő"));
        };
        s[QStringLiteral("a name of 250 bytes")] = [](Scene &scene) {
            // 123 two-byte 'á' characters plus the four bytes of ".txt" give the 250-byte name
            // checked below.
            const QString path = scene.dir.filePath(QString(123, QChar(0x00E1)) + QStringLiteral(".txt")); // á: 2 bytes
            QCOMPARE(QFile::encodeName(QFileInfo(path).fileName()).size(), 250);
            QCOMPARE(scene.saveText(QStringLiteral("egy"), QStringLiteral("titok"), path), QString());
            QCOMPARE(scene.saveText(QStringLiteral("kettő"), QStringLiteral("titok"), path), QString());
            QCOMPARE(scene.loadedText(QStringLiteral("titok"), path), QStringLiteral("kettő"));
            // Two entries show that the backup and any temporary names needed by the second save
            // did not stay behind.
            QCOMPARE(entries(scene.dir.path()).size(), 2);
        };
        return s;
    }();
    return all;
}

// The names in the folder that start with "." (the program's own
// temporary names).
QStringList hidden(const QString &folder)
{
    QStringList out;
    for (const QString &name : entries(folder))
        if (name.startsWith(u'.'))
            out << name;
    return out;
}

} // namespace

class TestSaveEdges : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void edges_data();
    void edges();
    void passwordLength();
    void killedSaves();
    void concurrentSavers();
};

// QtTest calls cleanup after every test function and data row. Resetting the writer settings stops
// a step hook or a leftover age set in one test from reaching the next.
void TestSaveEdges::cleanup() { files::writerSettings() = {}; }

void TestSaveEdges::edges_data()
{
    QTest::addColumn<QString>("scenario");
    // The tag is both the row name and the key that edges uses to find the scenario.
    for (const auto &[tag, run] : scenarios())
        QTest::newRow(qPrintable(tag)) << tag;
}

void TestSaveEdges::edges()
{
    QFETCH(QString, scenario);
    Scene scene;
    QVERIFY(scene.dir.isValid());
    // at cannot miss here, since every row was made from a key of the same map.
    scenarios().at(scenario)(scene);
}

void TestSaveEdges::passwordLength()
{
    Scene scene;
    // The refusal text below gives the limit as 255 characters, so longest is the longest accepted
    // password and tooLong is one character more.
    const QString longest(longestPassword, u'j');
    QCOMPARE(scene.saveText(QStringLiteral("x"), longest, scene.path), QString());
    QCOMPARE(scene.loadedText(longest, scene.path), QStringLiteral("x"));
    const QString tooLong = longest + u'j';
    const QString refused = QStringLiteral("A jelszó legfeljebb 255 karakter lehet; a megadott 256 karakteres.");
    QCOMPARE(scene.saveText(QStringLiteral("y"), tooLong, scene.path), refused);
    // The load refuses the too-long password with the same text. The next line shows that the
    // refused save left the "x" filling in place.
    QCOMPARE(scene.loadedText(tooLong, scene.path), QStringLiteral("error: ") + refused);
    QCOMPARE(scene.loadedText(longest, scene.path), QStringLiteral("x"));
}

// A save killed at any step leaves the filling one complete file, the old
// or the new; what it leaves beside stays while it may be in use, and a
// later save removes it once it is old.
void TestSaveEdges::killedSaves()
{
    Scene scene;
    // Two saves leave both a filling and a backup, so every killed step below has a backup in
    // play.
    QCOMPARE(scene.saveText(QStringLiteral("régi"), QStringLiteral("egy"), scene.path), QString());
    QCOMPARE(scene.saveText(QStringLiteral("régi"), QStringLiteral("egy"), scene.path), QString());
    bool leftSomething = false;
    for (const char *at : {"new-written", "old-linked", "backup-renamed", "renamed"}) {
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            // The hook runs only in the child, which dies by SIGKILL at the named step. A name
            // that never fires lets the child reach _exit(0), and the check below then fails with
            // that step's name.
            files::writerSettings().stepHook = [at](const char *step) {
                if (qstrcmp(step, at) == 0)
                    ::raise(SIGKILL);
            };
            scene.saveText(QStringLiteral("új"), QStringLiteral("egy"), scene.path);
            ::_exit(0);
        }
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QVERIFY2(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL, at);
        const QString loaded = scene.loadedText(QStringLiteral("egy"), scene.path);
        // Whatever the step, the filling loads whole under the password, with either the old or
        // the new text.
        QVERIFY2(loaded == QStringLiteral("régi") || loaded == QStringLiteral("új"), qPrintable(loaded));
        // At least one killed step must leave a dot-named leftover, or the clean-up checks below
        // would prove nothing.
        leftSomething = leftSomething || !hidden(scene.dir.path()).isEmpty();
    }
    QVERIFY(leftSomething);
    // A fresh leftover may belong to a save still running: it stays.
    const QStringList fresh = hidden(scene.dir.path());
    QCOMPARE(scene.saveText(QStringLiteral("új"), QStringLiteral("egy"), scene.path), QString());
    // With the default leftover age, fresh leftovers are kept, because a running save may still
    // own them.
    QCOMPARE(hidden(scene.dir.path()), fresh);

    // Once old enough, the next save removes them, but not one that a
    // writer still holds.
    const QString held = scene.dir.filePath(QStringLiteral(".VKT10002.txt.vkt-new-abcdef"));
    writeFile(held, "írás alatt");
    const int fd = ::open(QFile::encodeName(held).constData(), O_RDONLY);
    // flock takes an exclusive lock even on a read-only descriptor. The lock makes this file look
    // like one a writer still holds.
    QVERIFY(fd >= 0 && ::flock(fd, LOCK_EX) == 0);
    // An age of -1 makes every leftover count as old, so only the lock keeps the held file.
    files::writerSettings().leftoverAgeSeconds = -1;
    QCOMPARE(scene.saveText(QStringLiteral("új"), QStringLiteral("egy"), scene.path), QString());
    QCOMPARE(hidden(scene.dir.path()), QStringList{QFileInfo(held).fileName()});
    ::close(fd);
    QCOMPARE(scene.saveText(QStringLiteral("új"), QStringLiteral("egy"), scene.path), QString());
    // After the lock is released, the next save removes the held file, and only the filling and
    // its backup remain.
    QCOMPARE(entries(scene.dir.path()), (QStringList{QStringLiteral("VKT10002.bak"), QStringLiteral("VKT10002.txt")}));
}

// Two programs saving the same filling at once: every save completes and
// nothing is left beside the filling and its backup.
void TestSaveEdges::concurrentSavers()
{
    Scene scene;
    QCOMPARE(scene.saveText(QStringLiteral("kezdet"), QStringLiteral("titok"), scene.path), QString());
    std::vector<pid_t> children;
    for (const char *who : {"egyik", "másik"}) {
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            int failures = 0;
            // Each child saves 150 times and counts the saves that returned an error. The exit
            // code carries the count to the parent: 0 only when none failed.
            for (int i = 0; i < 150; ++i)
                failures += !scene.saveText(QString::fromUtf8(who), QStringLiteral("titok"), scene.path).isEmpty();
            ::_exit(failures == 0 ? 0 : 1);
        }
        children.push_back(child);
    }
    for (const pid_t child : children) {
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    // No temporary name from either child is left once both have finished.
    QCOMPARE(entries(scene.dir.path()), (QStringList{QStringLiteral("VKT10002.bak"), QStringLiteral("VKT10002.txt")}));
    const QString loaded = scene.loadedText(QStringLiteral("titok"), scene.path);
    // The last complete save wins, so the filling holds one child's text, never a mix of the two.
    QVERIFY2(loaded == QStringLiteral("egyik") || loaded == QStringLiteral("másik"), qPrintable(loaded));
}

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication, which these file-only tests need
// without any GUI.
QTEST_GUILESS_MAIN(TestSaveEdges)
#include "tst_saveedges.moc"
