// Where the filling lives: the program's folder when it is the user's own,
// writable and no system folder, the
// user's data folder otherwise, and a filling left in the program's folder
// read while the user's folder holds none.

#include "storage/location.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

using namespace vkt::storage;

class TestLocation : public QObject {
    Q_OBJECT

private slots:
    void places_data()
    {
        // "filled" lists the folders that already hold a filling.
        QTest::addColumn<bool>("programWritable");
        QTest::addColumn<QStringList>("filled");
        QTest::addColumn<QString>("saving");
        QTest::addColumn<QString>("loading");
        // clang-format off
        QTest::newRow("writable program folder: beside the program") << true << QStringList{} << "program" << "program";
        QTest::newRow("writable program folder, the user folder filled: still beside the program") << true << QStringList{"user"} << "program" << "program";
        QTest::newRow("unwritable program folder: the user folder") << false << QStringList{} << "user" << "user";
        QTest::newRow("a filling left in the unwritable program folder, none in the user folder") << false << QStringList{"program"} << "user" << "program";
        QTest::newRow("both filled: the user folder") << false << QStringList{"program", "user"} << "user" << "user";
        // clang-format on
    }
    void places()
    {
        QFETCH(bool, programWritable);
        QFETCH(QStringList, filled);
        QFETCH(QString, saving);
        QFETCH(QString, loading);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const FillingPlaces places{dir.filePath(QStringLiteral("program")), programWritable,
                                   dir.filePath(QStringLiteral("user"))};
        for (const QString &f : filled) {
            QVERIFY(QDir().mkpath(dir.filePath(f)));
            QFile file(QDir(dir.filePath(f)).filePath(QStringLiteral("VKT10002.txt")));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        const auto expected = [&](const QString &folder) {
            return QDir(dir.filePath(folder)).filePath(QStringLiteral("VKT10002.txt"));
        };
        QCOMPARE(fillingPathForSaving(places), expected(saving));
        QCOMPARE(fillingPathForLoading(places), expected(loading));
    }

    void unwritableFolders()
    {
        QVERIFY(!isWritableFolder(QString()));
        QVERIFY(!isWritableFolder(QStringLiteral("/nonexistent-vkt-folder")));
        QVERIFY(!isWritableFolder(QStringLiteral("/proc/self"))); // a read-only file system
        QVERIFY(isWritableFolder(QDir::tempPath()));
    }

    // An installed program keeps nothing beside itself, even when its folder
    // is writable (run by root); a folder of another user is not its own.
    void programFolders()
    {
        for (const char *system : {"/usr/bin", "/usr/local/bin", "/opt/vkt10002", "/bin", "/usr"})
            QVERIFY2(isSystemFolder(QString::fromLatin1(system)), system);
        for (const char *other : {"/usrx", "/home/anna/vkt", "/media/anna/STICK", "/tmp"})
            QVERIFY2(!isSystemFolder(QString::fromLatin1(other)), other);
        QVERIFY(!isProgramFolderUsable(QStringLiteral("/usr/bin")));
        QTemporaryDir dir;
        QVERIFY(isProgramFolderUsable(dir.path()));
        if (::geteuid() == 0) {
            QCOMPARE(::chown(QFile::encodeName(dir.path()).constData(), 65534, 65534), 0);
            QVERIFY(!isProgramFolderUsable(dir.path())); // writable for root, but another user's
        }
    }
};

QTEST_GUILESS_MAIN(TestLocation)
#include "tst_location.moc"
