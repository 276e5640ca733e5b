// Two users on one machine: what the program writes for one of them (the
// filling, its backup, the copies kept aside, the JSON export, the PDF) can
// be neither read, redirected nor replaced by the other through a shared
// folder; and what it reads is bounded. Each scenario runs its users as
// forked children that switch to their own ids, so the test needs root; as
// any other user it skips, saying why.

#include "filling_fixture.h"

#include "model/safefile.h"
#include "report/printcommand.h"
#include "rules/rules.h"
#include "storage/exchange.h"
#include "storage/filling.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <functional>
#include <grp.h>
#include <map>
#include <sys/mount.h>
#include <sys/prctl.h>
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
constexpr uid_t victim = 65534;   // the user whose return it is
constexpr uid_t attacker = 65533; // another user of the machine

// Runs fn as the user in a forked child (umask as given) and returns what
// it returned ("" for nothing to say); "crash" when the child died.
QString asUser(uid_t uid, const std::function<QString()> &fn, mode_t mask = 022)
{
    int channel[2];
    if (::pipe(channel) != 0)
        return QStringLiteral("no pipe");
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        QString said;
        if (::setgroups(0, nullptr) != 0 || ::setresgid(uid, uid, uid) != 0 || ::setresuid(uid, uid, uid) != 0) {
            said = QStringLiteral("no switch");
        } else {
            ::umask(mask);
            ::prctl(PR_SET_DUMPABLE, 1, 0, 0, 0); // its own /proc/self, as any user's program has
            try {
                said = fn();
            } catch (const std::exception &e) {
                said = QStringLiteral("exception: ") + QString::fromUtf8(e.what());
            }
        }
        const QByteArray bytes = said.toUtf8();
        const ssize_t written = ::write(channel[1], bytes.constData(), size_t(bytes.size()));
        ::_exit(written == bytes.size() ? 0 : 1);
    }
    ::close(channel[1]);
    QByteArray out;
    char buffer[4096];
    for (ssize_t n; (n = ::read(channel[0], buffer, sizeof buffer)) > 0;)
        out.append(buffer, n);
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? QString::fromUtf8(out) : QStringLiteral("crash");
}

QByteArray path8(const QString &path) { return QFile::encodeName(path); }

mode_t modeOf(const QString &path)
{
    struct stat st {};
    return ::lstat(path8(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}
uid_t ownerOf(const QString &path)
{
    struct stat st {};
    return ::lstat(path8(path).constData(), &st) == 0 ? st.st_uid : uid_t(-1);
}

// A folder made by root for a user, with the mode given.
void makeFolder(const QString &path, uid_t owner, mode_t mode)
{
    QVERIFY(QDir().mkpath(path));
    QCOMPARE(::chown(path8(path).constData(), owner, owner), 0);
    QCOMPARE(::chmod(path8(path).constData(), mode), 0);
}

// The victim's save of a return with Edit1 = text; "" or the error.
QString save(const QString &path, const QString &text, const QString &password, QString *note = nullptr)
{
    auto model = rules::createReturn(hu);
    model->field(u"Edit1").setText(text);
    FakeDialogs dialogs(password);
    return errorOf([&] { saveFilling(*model, dialogs, path, note); });
}

// Edit1 of the filling, or what the load said.
QString loaded(const QString &path, const QString &password)
{
    auto model = rules::createReturn(hu);
    FakeDialogs dialogs(password);
    bool applied = false;
    const QString error = errorOf([&] { applied = loadFilling(*model, dialogs, path); });
    if (!error.isEmpty())
        return QStringLiteral("error: ") + error;
    return applied ? model->field(u"Edit1").text() : dialogs.calls.join(u'|');
}

QString writePdfTo(const QString &path)
{
    auto model = rules::createReturn(hu);
    const report::PreparedReport prepared = report::prepareReport(*model, QString(), QDateTime::currentDateTime());
    QString error;
    report::writePdf(prepared, path, &error);
    return error;
}

QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// The folder the scenario plays in: readable for both users.
struct Scene {
    QTemporaryDir dir;
    QString file(const QString &name) const { return dir.filePath(name); }
    Scene() { ::chmod(path8(dir.path()).constData(), 0755); }
};

using Scenario = std::function<void(Scene &)>;

// Checks that the victim's write to the path is refused because of the
// attacker's link there, and that the link's target is untouched.
void refusedThroughLink(const QString &error, const QString &link, const QString &target, const QByteArray &was)
{
    QVERIFY2(error.contains(QDir::toNativeSeparators(link)) && error.contains(QStringLiteral("másik felhasználó")),
             qPrintable(error));
    QCOMPARE(readFile(target), was);
}

const std::map<QString, Scenario> &scenarios()
{
    static const std::map<QString, Scenario> all = [] {
        std::map<QString, Scenario> s;

        // A shared sticky folder (like /tmp) where the attacker plants
        // print.pdf -> the victim's private file: the PDF is refused, by the
        // batch's print and the window's "Mentés PDF-be…" alike (both write
        // through report::writePdf).
        s[QStringLiteral("planted link at the PDF name")] = [](Scene &scene) {
            makeFolder(scene.file(QStringLiteral("shared")), 0, 01777);
            makeFolder(scene.file(QStringLiteral("anna")), victim, 0700);
            const QString secret = scene.file(QStringLiteral("anna/titok.txt"));
            QCOMPARE(asUser(
                         victim,
                         [&] {
                writeFile(secret, "Anna adatai\n");
                return QString();
                         }),
                     QString());
            const QString link = scene.file(QStringLiteral("shared/print.pdf"));
            QCOMPARE(asUser(attacker, [&] { return ::symlink(path8(secret), path8(link)) == 0 ? QString() : "x"; }),
                     QString());
            refusedThroughLink(asUser(victim, [&] { return writePdfTo(link); }), link, secret, "Anna adatai\n");
            // Not even the export of the return goes through it.
            refusedThroughLink(asUser(
                                   victim,
                                   [&] {
                auto model = rules::createReturn(hu);
                return errorOf([&] { exportToFile(*model, link); });
                                   }),
                               link, secret, "Anna adatai\n");
        };

        // A group-writable client folder: the attacker made VKT10002.txt
        // 0666 beforehand. The victim's filling is the victim's, 0600.
        s[QStringLiteral("planted 0666 file of another user")] = [](Scene &scene) {
            const QString folder = scene.file(QStringLiteral("ugyfelek"));
            makeFolder(folder, 0, 0777);
            const QString path = QDir(folder).filePath(QStringLiteral("VKT10002.txt"));
            QCOMPARE(asUser(
                         attacker,
                         [&] {
                writeFile(path, "");
                return ::chmod(path8(path).constData(), 0666) == 0 ? QString() : "x";
                         }),
                     QString());
            QString note;
            QCOMPARE(asUser(victim, [&] { return save(path, QStringLiteral("Anna"), QStringLiteral("titok"), &note); }),
                     QString());
            QCOMPARE(ownerOf(path), victim);
            QCOMPARE(modeOf(path), mode_t(0600));
            QCOMPARE(asUser(victim, [&] { return loaded(path, QStringLiteral("titok")); }), QStringLiteral("Anna"));
            QCOMPARE(asUser(attacker, [&] { return QString::fromLatin1(readFile(path)); }),
                     QStringLiteral("<missing>"));
        };

        // The client folder holds the victim's own folder; the attacker
        // renames it and puts a link to a folder of the attacker's there.
        s[QStringLiteral("parent folder swapped for a link before the save")] = [](Scene &scene) {
            makeFolder(scene.file(QStringLiteral("ugyfelek")), 0, 0777);
            makeFolder(scene.file(QStringLiteral("ugyfelek/anna")), victim, 0700);
            makeFolder(scene.file(QStringLiteral("tolvaj")), attacker, 0777);
            const QString swapped = scene.file(QStringLiteral("ugyfelek/anna"));
            QCOMPARE(asUser(
                         attacker,
                         [&] {
                if (::rename(path8(swapped), path8(swapped + QStringLiteral(".regi"))) != 0)
                    return QStringLiteral("rename");
                return ::symlink(path8(scene.file(QStringLiteral("tolvaj"))), path8(swapped)) == 0 ? QString()
                                                                                                   : "symlink";
                         }),
                     QString());
            const QString path = swapped + QStringLiteral("/VKT10002.txt");
            const QString error =
                asUser(victim, [&] { return save(path, QStringLiteral("Anna"), QStringLiteral("titok")); });
            QVERIFY2(error.contains(QDir::toNativeSeparators(swapped)) && error.contains(QStringLiteral("hivatkozás")),
                     qPrintable(error));
            QCOMPARE(entries(scene.file(QStringLiteral("tolvaj"))), QStringList());
        };

        // The same swap while the save runs (after the new file is written,
        // before it is renamed into place): the save stays in the folder it
        // walked, the victim's own, now under its new name.
        s[QStringLiteral("parent folder swapped for a link during the save")] = [](Scene &scene) {
            makeFolder(scene.file(QStringLiteral("ugyfelek")), 0, 0777);
            makeFolder(scene.file(QStringLiteral("ugyfelek/anna")), victim, 0700);
            makeFolder(scene.file(QStringLiteral("tolvaj")), attacker, 0777);
            const QString swapped = scene.file(QStringLiteral("ugyfelek/anna"));
            const QString path = swapped + QStringLiteral("/VKT10002.txt");
            // The swap happens from the victim's own step hook, through a
            // grandchild of root's making: the hook asks the parent, which
            // plays the attacker, and waits until it is done.
            int ask[2], done[2];
            QVERIFY(::pipe(ask) == 0 && ::pipe(done) == 0);
            const pid_t saver = ::fork();
            if (saver == 0) {
                ::close(ask[0]);
                ::close(done[1]);
                files::writerSettings().stepHook = [&](const char *step) {
                    if (qstrcmp(step, "new-written") != 0)
                        return;
                    char c = 1;
                    if (::write(ask[1], &c, 1) != 1 || ::read(done[0], &c, 1) != 1)
                        ::_exit(3);
                };
                const QString said =
                    asUser(victim, [&] { return save(path, QStringLiteral("Anna"), QStringLiteral("titok")); });
                ::_exit(said.isEmpty() ? 0 : 2);
            }
            ::close(ask[1]);
            ::close(done[0]);
            char c = 0;
            QCOMPARE(::read(ask[0], &c, 1), ssize_t(1));
            QCOMPARE(asUser(
                         attacker,
                         [&] {
                if (::rename(path8(swapped), path8(swapped + QStringLiteral(".regi"))) != 0)
                    return QStringLiteral("rename");
                return ::symlink(path8(scene.file(QStringLiteral("tolvaj"))), path8(swapped)) == 0 ? QString()
                                                                                                   : "symlink";
                         }),
                     QString());
            QCOMPARE(::write(done[1], &c, 1), ssize_t(1));
            int status = 0;
            QCOMPARE(::waitpid(saver, &status, 0), saver);
            QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
            ::close(ask[0]);
            ::close(done[1]);
            QCOMPARE(entries(scene.file(QStringLiteral("tolvaj"))), QStringList());
            const QString landed = swapped + QStringLiteral(".regi/VKT10002.txt");
            QCOMPARE(ownerOf(landed), victim);
            QCOMPARE(asUser(victim, [&] { return loaded(landed, QStringLiteral("titok")); }), QStringLiteral("Anna"));
        };

        // Every file written is the user's alone, whatever the umask; a file
        // of the user's own keeps the mode the user gave it.
        for (const mode_t mask : {mode_t(0), mode_t(022), mode_t(077)}) {
            s[QStringLiteral("modes of written files, umask %1").arg(mask, 3, 8, QLatin1Char('0'))] =
                [mask](Scene &scene) {
                const QString folder = scene.file(QStringLiteral("anna"));
                makeFolder(folder, victim, 0755);
                const auto at = [&](const char *name) { return QDir(folder).filePath(QString::fromUtf8(name)); };
                QString note;
                const QString said = asUser(
                    victim,
                    [&] {
                    QStringList errors;
                    errors << save(at("VKT10002.txt"), QStringLiteral("egy"), QStringLiteral("titok"));
                    errors << save(at("VKT10002.txt"), QStringLiteral("kettő"), QStringLiteral("titok"));
                    writeFile(at("masik.txt"), "nem kitöltés\n"); // kept aside when replaced
                    errors << save(at("masik.txt"), QStringLiteral("három"), QStringLiteral("titok"));
                    auto model = rules::createReturn(hu);
                    errors << errorOf([&] { exportToFile(*model, at("bevallas.json")); });
                    errors << writePdfTo(at("bevallas.pdf"));
                    writeFile(at("sajat.txt"), "");
                    ::chmod(path8(at("sajat.txt")).constData(), 0640);
                    errors << save(at("sajat.txt"), QStringLiteral("négy"), QStringLiteral("titok"));
                    errors.removeAll(QString());
                    return errors.join(u'|');
                    },
                    mask);
                QCOMPARE(said, QString());
                // The files the program made are 0600; a file of the user's
                // own keeps its mode when it is replaced or kept aside.
                const mode_t userFile = 0666 & ~mask;
                QStringList seen;
                for (const QString &name : entries(folder)) {
                    const mode_t expected = name.startsWith(QLatin1String("sajat")) ? 0640
                        : name.startsWith(QLatin1String("masik"))                   ? userFile
                                                                                    : 0600;
                    QVERIFY2(modeOf(QDir(folder).filePath(name)) == expected, qPrintable(name));
                    seen << name;
                }
                for (const char *name :
                     {"VKT10002.txt", "VKT10002.bak", "masik.txt", "bevallas.json", "bevallas.pdf", "sajat.txt"})
                    QVERIFY2(seen.contains(QString::fromUtf8(name)), name);
                QCOMPARE(seen.filter(QStringLiteral(".ellenőrizetlen-")).size(), 2);
                QCOMPARE(seen.size(), 8);
            };
        }

        // A file that reports no size and never ends, a pipe nobody writes
        // to and a folder: load and import read no more than their limit,
        // and refuse what is no regular file before reading it.
        s[QStringLiteral("endless file, pipe and folder at load and import")] = [](Scene &scene) {
            const QString fifo = scene.file(QStringLiteral("cso"));
            QCOMPARE(::mkfifo(path8(fifo).constData(), 0666), 0);
            const QString said = asUser(victim, [&] {
                QStringList out;
                for (const QString &path : {QStringLiteral("/proc/self/pagemap"), fifo, scene.dir.path()}) {
                    auto model = rules::createReturn(hu);
                    FakeDialogs dialogs(QStringLiteral("titok"));
                    out << errorOf([&] { loadFilling(*model, dialogs, path); });
                    out << errorOf([&] { importFromFile(*model, path); });
                }
                return out.join(u'\x1e');
            });
            const QStringList lines = said.split(u'\x1e');
            QCOMPARE(lines.size(), 6);
            QVERIFY2(lines[0].contains(QStringLiteral("túl nagy")), qPrintable(lines[0]));
            QVERIFY2(lines[1].contains(QStringLiteral("túl nagy")), qPrintable(lines[1]));
            for (int i = 2; i < 6; ++i)
                QVERIFY2(lines[i].contains(QStringLiteral("nem olvasható"))
                             && lines[i].contains(QStringLiteral("nem közönséges fájl")),
                         qPrintable(lines[i]));
        };

        // A JSON the user may not read, and a file system with room but no
        // free inode: each said as what it is, in Hungarian.
        s[QStringLiteral("unreadable JSON and no free inode")] = [](Scene &scene) {
            const QString json = scene.file(QStringLiteral("root.json"));
            writeFile(json, "{}");
            QCOMPARE(::chmod(path8(json).constData(), 0600), 0);
            QCOMPARE(asUser(
                         victim,
                         [&] {
                auto model = rules::createReturn(hu);
                return errorOf([&] { importFromFile(*model, json); });
                         }),
                     QStringLiteral("A(z) „%1” nem olvasható: nincs hozzá jogosultsága.").arg(json));
            const QString small = scene.file(QStringLiteral("kicsi"));
            QVERIFY(QDir().mkpath(small));
            if (::mount("tmpfs", path8(small).constData(), "tmpfs", 0, "size=1m,nr_inodes=8") != 0)
                QSKIP("no tmpfs can be mounted here");
            const auto unmount = qScopeGuard([&] { ::umount2(path8(small).constData(), MNT_DETACH); });
            for (int i = 0; i < 100; ++i) {
                const int fd =
                    ::open(path8(small + QStringLiteral("/f%1").arg(i)).constData(), O_CREAT | O_WRONLY, 0600);
                if (fd < 0)
                    break;
                ::close(fd);
            }
            const QString error =
                save(small + QStringLiteral("/VKT10002.txt"), QStringLiteral("Anna"), QStringLiteral("titok"));
            QVERIFY2(error.contains(QStringLiteral("elfogytak a fájlbejegyzések")), qPrintable(error));
        };

        // Two users (or two runs) saving one filling alternately under two
        // passwords: every save goes through, and the copies kept aside stay
        // few.
        s[QStringLiteral("150 saves alternating two passwords")] = [](Scene &scene) {
            const QString folder = scene.file(QStringLiteral("anna"));
            makeFolder(folder, victim, 0700);
            const QString path = QDir(folder).filePath(QStringLiteral("VKT10002.txt"));
            QStringList failures;
            for (int i = 0; i < 150; ++i) {
                // Each save a run of its own: nothing is vouched for from before.
                const QString said = asUser(victim, [&] {
                    return save(path, QStringLiteral("mentés %1").arg(i),
                                i % 2 ? QStringLiteral("egyik") : QStringLiteral("másik"));
                });
                if (!said.isEmpty())
                    failures << said;
            }
            QCOMPARE(failures, QStringList());
            const QStringList aside = QDir(folder).entryList({QStringLiteral("VKT10002.ellenőrizetlen-*.txt")});
            QVERIFY2(aside.size() <= 3, qPrintable(aside.join(u' ')));
            QCOMPARE(asUser(victim, [&] { return loaded(path, QStringLiteral("egyik")); }),
                     QStringLiteral("mentés 149"));
        };

        // The final rename fails: the filling and the backup are as they
        // were. The backup's own rename fails after the new file is in
        // place: the save stands, says so, and the earlier backup stays. The
        // folder cannot be flushed: the error says the file is in place.
        s[QStringLiteral("injected failures of the renames and the folder flush")] = [](Scene &scene) {
            const QString folder = scene.file(QStringLiteral("anna"));
            makeFolder(folder, victim, 0700);
            const QString path = QDir(folder).filePath(QStringLiteral("VKT10002.txt"));
            const QString backup = QDir(folder).filePath(QStringLiteral("VKT10002.bak"));
            const QString said = asUser(victim, [&] {
                QStringList out;
                out << save(path, QStringLiteral("első"), QStringLiteral("titok"));
                out << save(path, QStringLiteral("második"), QStringLiteral("titok"));
                const QByteArray file = readFile(path), bak = readFile(backup);
                for (const char *call : {"rename", "rename-backup", "fsync-folder"}) {
                    files::writerSettings().failingCall = [call](const char *c) {
                        return qstrcmp(c, call) == 0 ? EIO : 0;
                    };
                    QString note;
                    out << QString::fromLatin1(call) + u'='
                            + save(path, QStringLiteral("harmadik"), QStringLiteral("titok"), &note)
                        << note;
                    files::writerSettings().failingCall = nullptr;
                    out << loaded(path, QStringLiteral("titok")) << loaded(backup, QStringLiteral("titok"));
                    out << QString::number(readFile(backup) == bak) << QString::number(entries(folder).size());
                    writeFile(path, file); // as before the save, for the next call
                }
                return out.join(u'\n');
            });
            const QStringList lines = said.split(u'\n');
            QCOMPARE(lines.size(), 2 + 3 * 6);
            QCOMPARE(lines.mid(0, 2), (QStringList{QString(), QString()}));
            // The final rename: an error naming the file, nothing changed.
            QVERIFY2(lines[2].startsWith(QStringLiteral("rename=A(z) „")) && lines[2].contains("nem írható"),
                     qPrintable(lines[2]));
            QCOMPARE(lines.mid(4, 4), (QStringList{"második", "első", "1", "2"}));
            // The backup's rename: saved, said in the note, the backup unchanged.
            QCOMPARE(lines[8], QStringLiteral("rename-backup="));
            QVERIFY2(lines[9].contains(QStringLiteral("nem lett biztonsági másolat")), qPrintable(lines[9]));
            QCOMPARE(lines.mid(10, 4), (QStringList{"harmadik", "első", "1", "2"}));
            // The folder flush: the error says the file is saved.
            QVERIFY2(lines[14].contains(QStringLiteral("elmentve, de a mappa írása nem erősíthető meg")),
                     qPrintable(lines[14]));
            QCOMPARE(lines.mid(16, 2), (QStringList{"harmadik", "második"}));
        };
        return s;
    }();
    return all;
}

} // namespace

class TestSharedFolders : public QObject {
    Q_OBJECT
private slots:
    void scenarios_data();
    void scenarios();
};

void TestSharedFolders::scenarios_data()
{
    QTest::addColumn<QString>("scenario");
    for (const auto &[tag, run] : ::scenarios())
        QTest::newRow(qPrintable(tag)) << tag;
}

void TestSharedFolders::scenarios()
{
    if (::geteuid() != 0)
        QSKIP("two users are needed: the test switches to uids 65533 and 65534, which only root can do");
    QFETCH(QString, scenario);
    Scene scene;
    QVERIFY(scene.dir.isValid());
    ::scenarios().at(scenario)(scene);
}

QTEST_MAIN(TestSharedFolders)
#include "tst_sharedfolders.moc"
