// The save and load commands: prompts, notices, the file beside the
// program, failures, and the checked-in sample filling.

#include "filling_fixture.h"

#include "model/error.h"
#include "rules/rules.h"
#include "storage/cipher.h"
#include "storage/filling.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace vkt;
using vkt::storage::test::errorOf;
using namespace vkt::storage;
using test::FakeDialogs;
using test::readFile;
using test::writeFile;

namespace {

// Regional settings shared by every model the tests create.
const RegionalSettings hu = RegionalSettings::hungarian();
// The prompts name the filling, here VKT10002.txt.
const QString savePrompt = QStringLiteral(
    "prompt:Kérek egy jelszót!|Jelszó a(z) „VKT10002.txt” kitöltéshez (a későbbi visszatöltésnél kell majd):");
// Dialog calls are compared as whole lists, so these texts must match what the commands show,
// character for character.
const QString loadPrompt = QStringLiteral("prompt:Jelszóellenőrzés|Jelszó a(z) „VKT10002.txt” kitöltéshez:");
// The blanks and the final dot are part of the notice text.
const QString noSave = QStringLiteral("notice:Nincs mentés!           .");
const QString wrongPassword = QStringLiteral("notice:Hibás jelszó!           .");
// The password of the checked-in sample filling.
const QString samplePassword = QStringLiteral("Kerekvárda 2009");

// A return filled as a person fills it: choices first, then the amounts of
// the fields that are open for typing, texts and grid cells.
void fillLikeAPerson(ReturnModel &m)
{
    // Texts with "_" and "$", which the fixture names as characters that exercise the format.
    m.field(u"Edit1").setText(QStringLiteral("Kovács_Ödön $ Bt."));
    m.field(u"Edit2").setText(QStringLiteral("Kerekvárda, Fő utca 1."));
    m.field(u"Edit11").setText(QStringLiteral("fókusz"));
    m.field(u"LMDCheckGroup1").setChecked(1, true); // closing return
    m.field(u"LMDRadioGroup2").choose(2);
    m.field(u"LMDRadioGroup5").choose(3);
    m.field(u"LMDRadioGroup6").choose(1);
    m.field(u"LMDCheckBox1").setChecked(true);
    // Seven amounts are cycled over the editable numeric fields in field order; fields that are
    // not editable keep their values.
    const Amount amounts[] = {1000000, -2500, 1234.5L, 0.25L, 7777, 100000, -0.5L};
    int n = 0;
    for (const auto &fp : m.fields()) {
        Field &f = *fp;
        if (f.kind() == FieldKind::NumEdit && f.isEditable())
            f.setValue(amounts[n++ % std::size(amounts)]);
    }
    Field &g2 = m.field(u"AdvStringGrid2");
    // Brackets, commas and "$" inside a cell, the same characters fieldValues uses in its own cell
    // notation.
    g2.setCell(1, 1, QStringLiteral("Kft. [2], első, $ ár"));
    g2.setCell(4, 1, QStringLiteral("-1 234,5"));
    // A cell in row 10, so rows past the first are saved as well.
    g2.setCell(2, 10, QStringLiteral("a]b,c"));
    m.field(u"AdvStringGrid1").setCell(1, 5, QStringLiteral("Győr_Moson"));
}

} // namespace

// Each test function works in a fresh temporary folder that init prepares.
class TestCommands : public QObject {
    Q_OBJECT
private slots:
    void init();
    void saveThenLoad();
    void noFile();
    void passwords_data();
    void passwords();
    void cancelledSaveLeavesFile_data();
    void cancelledSaveLeavesFile();
    void saveIsRepeatable();
    void loadOverTypedValues();
    void modes();
    void onlyRegularFilesAreWritten_data();
    void onlyRegularFilesAreWritten();
    void roundTripWithRules();
    void damagedFiles_data();
    void damagedFiles();
    void impossibleCountIsDamage();
    void interruptedSaveKeepsEarlierFile();
    void sampleFile();

private:
    // Recreated in init before each test function, so every test starts with an empty folder and
    // no file at m_path; resetting the pointer removes the previous folder.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_path;
};

void TestCommands::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // This file name appears in the prompt texts above.
    m_path = m_dir->filePath(QStringLiteral("VKT10002.txt"));
}

void TestCommands::saveThenLoad()
{
    auto source = rules::createReturn(hu);
    fillLikeAPerson(*source);
    FakeDialogs saving(QStringLiteral("titok"));
    // A successful save shows only the password prompt, with no notice.
    QVERIFY(saveFilling(*source, saving, m_path));
    QCOMPARE(saving.calls, QStringList{savePrompt});

    const QByteArray text = readFile(m_path);
    // The file holds exactly the text fillingText builds for the same model and password.
    QCOMPARE(text, fillingText(*source, QStringLiteral("titok")));
    QVERIFY(!text.contains('\n') && !text.contains('\r'));
    // A single line of strict Base64: decoding and re-encoding with Qt gives the same text back.
    QCOMPARE(QByteArray::fromBase64(text).toBase64(), text);

    auto target = rules::createReturn(hu);
    FakeDialogs loading(QStringLiteral("titok"));
    QVERIFY(loadFilling(*target, loading, m_path));
    QCOMPARE(loading.calls, QStringList{loadPrompt});
    // Compared with the date pickers left out, the default.
    QCOMPARE(test::fieldValues(*target), test::fieldValues(*source));
}

void TestCommands::noFile()
{
    // Runs once with a confirmed prompt and once with a cancelled one.
    for (bool confirmed : {true, false}) {
        auto model = rules::createReturn(hu);
        const QStringList before = test::fieldValues(*model);
        FakeDialogs dialogs(QStringLiteral("titok"), confirmed);
        QVERIFY(!loadFilling(*model, dialogs, m_path));
        // A cancelled prompt gives the load up before the file is looked for.
        QCOMPARE(dialogs.calls, confirmed ? (QStringList{loadPrompt, noSave}) : QStringList{loadPrompt});
        // A failed load changes no field.
        QCOMPARE(test::fieldValues(*model), before);
    }
}

void TestCommands::passwords_data()
{
    QTest::addColumn<QString>("saveWith");
    QTest::addColumn<QString>("loadWith");
    QTest::addColumn<bool>("confirmed");
    QTest::addColumn<bool>("opens");
    // clang-format off
    QTest::newRow("same") << "titok" << "titok" << true << true;
    QTest::newRow("case differs") << "titok" << "Titok" << true << false;
    QTest::newRow("accented") << QStringLiteral("jelszó ŐŰ") << QStringLiteral("jelszó ŐŰ") << true << true;
    QTest::newRow("accented case") << QStringLiteral("jelszó") << QStringLiteral("JELSZÓ") << true << false;
    QTest::newRow("one blank") << " " << " " << true << true;
    QTest::newRow("cancelled load") << "titok" << "titok" << false << false;
    QTest::newRow("empty load") << "titok" << "" << true << false;
    // clang-format on
}

void TestCommands::passwords()
{
    QFETCH(QString, saveWith);
    QFETCH(QString, loadWith);
    QFETCH(bool, confirmed);
    QFETCH(bool, opens);
    auto source = rules::createReturn(hu);
    source->field(u"Edit1").setText(QStringLiteral("mentett"));
    FakeDialogs saving(saveWith);
    // The result is not checked here; the load below shows whether the save worked.
    saveFilling(*source, saving, m_path);

    auto target = rules::createReturn(hu);
    const QStringList before = test::fieldValues(*target);
    FakeDialogs loading(loadWith, confirmed);
    QCOMPARE(loadFilling(*target, loading, m_path), opens);
    if (opens) {
        QCOMPARE(loading.calls, QStringList{loadPrompt});
        QCOMPARE(target->field(u"Edit1").text(), QStringLiteral("mentett"));
    } else if (!confirmed) {
        // "Mégsem" gives the load up: nothing read, nothing said.
        QCOMPARE(loading.calls, QStringList{loadPrompt});
        // The fields stay in their start state.
        QCOMPARE(test::fieldValues(*target), before);
    } else {
        // A wrong password is reported by a notice, not an exception, and no field changes.
        QCOMPARE(loading.calls, (QStringList{loadPrompt, wrongPassword}));
        QCOMPARE(test::fieldValues(*target), before);
    }
}

void TestCommands::cancelledSaveLeavesFile_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("confirmed");
    // clang-format off
    QTest::newRow("cancelled") << "titok" << false;
    QTest::newRow("empty") << "" << true;
    // clang-format on
}

void TestCommands::cancelledSaveLeavesFile()
{
    QFETCH(QString, password);
    QFETCH(bool, confirmed);
    auto model = rules::createReturn(hu);
    FakeDialogs none(password, confirmed);
    QVERIFY(!saveFilling(*model, none, m_path));
    QCOMPARE(none.calls, QStringList{savePrompt});
    // A refused save creates no file.
    QVERIFY(!QFile::exists(m_path));

    writeFile(m_path, "earlier");
    QVERIFY(!saveFilling(*model, none, m_path));
    // An existing file is left byte for byte as it was.
    QCOMPARE(readFile(m_path), QByteArray("earlier"));
}

void TestCommands::saveIsRepeatable()
{
    auto model = rules::createReturn(hu);
    fillLikeAPerson(*model);
    FakeDialogs first(QStringLiteral("egy"));
    saveFilling(*model, first, m_path);
    const QByteArray once = readFile(m_path);
    saveFilling(*model, first, m_path);
    QCOMPARE(readFile(m_path), once); // no random element

    FakeDialogs second(QStringLiteral("kettő"));
    saveFilling(*model, second, m_path);
    // A different password gives a different file.
    QVERIFY(readFile(m_path) != once);
    auto target = rules::createReturn(hu);
    FakeDialogs old(QStringLiteral("egy"));
    loadFilling(*target, old, m_path);
    // The earlier password now fails with the wrong-password notice.
    QCOMPARE(old.calls.last(), wrongPassword);
    FakeDialogs current(QStringLiteral("kettő"));
    loadFilling(*target, current, m_path);
    QCOMPARE(current.calls, QStringList{loadPrompt});
    QCOMPARE(target->field(u"Edit1").text(), model->field(u"Edit1").text());
    // No temporary files are left beside the filling; the file replaced by
    // the last save is kept as the backup and opens with its password.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden),
             (QStringList{QStringLiteral("VKT10002.bak"), QStringLiteral("VKT10002.txt")}));
    // The backup name swaps the .txt extension for .bak.
    const QString backup = m_dir->filePath(QStringLiteral("VKT10002.bak"));
    // The backup holds the first save's bytes: the file the last save replaced.
    QCOMPARE(readFile(backup), once);
    FakeDialogs previous(QStringLiteral("egy"));
    auto restored = rules::createReturn(hu);
    QVERIFY(loadFilling(*restored, previous, backup));
    QCOMPARE(test::fieldValues(*restored), test::fieldValues(*model));
}

void TestCommands::modes()
{
    auto model = rules::createReturn(hu);
    FakeDialogs dialogs(QStringLiteral("titok"));
    // Permission bits of the file, or -1 when stat fails.
    const auto mode = [](const QString &path) {
        struct stat st {};
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
    };
    // With the umask cleared, the mode seen is the one the save asks for, not one narrowed by the
    // test's environment.
    const mode_t oldMask = ::umask(0);
    QVERIFY(saveFilling(*model, dialogs, m_path));
    ::umask(oldMask);
    QCOMPARE(mode(m_path), 0600); // a new filling is private
    // Widened by hand so the next save can show whether it keeps the mode.
    QVERIFY(::chmod(QFile::encodeName(m_path).constData(), 0640) == 0);
    QVERIFY(saveFilling(*model, dialogs, m_path));
    QCOMPARE(mode(m_path), 0640); // an existing file keeps its mode
    // The backup keeps the mode of the file it was.
    QCOMPARE(mode(m_dir->filePath(QStringLiteral("VKT10002.bak"))), 0640);
}

void TestCommands::onlyRegularFilesAreWritten_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("named"); // in the error
    // clang-format off
    QTest::newRow("named pipe") << "fifo" << "névvel ellátott cső";
    QTest::newRow("link to a named pipe") << "link to fifo" << "névvel ellátott cső";
    QTest::newRow("folder") << "folder" << "mappa";
    QTest::newRow("link to the null device") << "link to null" << "eszköz";
    QTest::newRow("link that leads nowhere") << "dangling link" << "hivatkozás";
    QTest::newRow("backup path is a named pipe") << "backup fifo" << "névvel ellátott cső";
    // clang-format on
}

void TestCommands::onlyRegularFilesAreWritten()
{
    QFETCH(QString, kind);
    QFETCH(QString, named);
    // Encoded paths for the POSIX calls below.
    const QByteArray path = QFile::encodeName(m_path);
    const QByteArray fifo = QFile::encodeName(m_dir->filePath(QStringLiteral("cső")));
    const QByteArray backup = QFile::encodeName(m_dir->filePath(QStringLiteral("VKT10002.bak")));
    if (kind == QLatin1String("fifo"))
        QCOMPARE(::mkfifo(path.constData(), 0600), 0);
    if (kind == QLatin1String("link to fifo")) {
        QCOMPARE(::mkfifo(fifo.constData(), 0600), 0);
        QCOMPARE(::symlink(fifo.constData(), path.constData()), 0);
    }
    if (kind == QLatin1String("folder"))
        QVERIFY(QDir().mkdir(m_path));
    if (kind == QLatin1String("link to null"))
        QCOMPARE(::symlink("/dev/null", path.constData()), 0);
    // The link points at the pipe path, which this case does not create, so it leads nowhere.
    if (kind == QLatin1String("dangling link"))
        QCOMPARE(::symlink(fifo.constData(), path.constData()), 0);
    if (kind == QLatin1String("backup fifo"))
        QCOMPARE(::mkfifo(backup.constData(), 0600), 0);
    // A snapshot of every entry, hidden and system ones included, to show that the refused save
    // creates and removes nothing.
    const QStringList before =
        QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);

    auto model = rules::createReturn(hu);
    FakeDialogs dialogs(QStringLiteral("titok"));
    // The refusal arrives as a thrown error, so the return value is not used.
    const QString error = errorOf([&] { saveFilling(*model, dialogs, m_path); });
    // The error must name the kind of entry and the refused path: the backup path for the backup
    // pipe, the filling path otherwise.
    QVERIFY2(error.contains(named)
                 && error.contains(QDir::toNativeSeparators(
                     kind == QLatin1String("backup fifo") ? QFile::decodeName(backup) : m_path)),
             qPrintable(error));
    QVERIFY(dialogs.calls.isEmpty()); // refused before the password is asked for
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
             before);
    struct stat st {};
    if (kind.contains(QLatin1String("fifo"))) {
        QCOMPARE(::stat(kind == QLatin1String("backup fifo") ? backup.constData() : path.constData(), &st), 0);
        QVERIFY(S_ISFIFO(st.st_mode)); // the pipe stays a pipe
    }
    if (kind == QLatin1String("link to null")) {
        // /dev/null is still a character device after the refused save.
        QCOMPARE(::stat("/dev/null", &st), 0);
        QVERIFY(S_ISCHR(st.st_mode));
    }
}

void TestCommands::loadOverTypedValues()
{
    auto model = rules::createReturn(hu);
    model->field(u"Edit1").setText(QStringLiteral("mentett név"));
    FakeDialogs dialogs(QStringLiteral("titok"));
    saveFilling(*model, dialogs, m_path);

    // The user types on: the load gives back the saved return, also where
    // a field was empty when saved, and the saved dates.
    model->field(u"Edit1").setText(QStringLiteral("átírt"));
    model->field(u"Edit2").setText(QStringLiteral("új szöveg"));
    model->field(u"AdvStringGrid2").setCell(1, 1, QStringLiteral("új cella"));
    Field &date = model->field(u"DateTimePicker1");
    // A date set after the save, so the load must put the saved one back.
    date.setDate(QDate(2010, 3, 15));
    loadFilling(*model, dialogs, m_path);
    QCOMPARE(model->field(u"Edit1").text(), QStringLiteral("mentett név"));
    // The field that was empty when saved comes back empty instead of keeping the text typed
    // since.
    QCOMPARE(model->field(u"Edit2").text(), QString());
    QCOMPARE(model->field(u"AdvStringGrid2").cell(1, 1), QString()); // empty cells are saved too
    // The date the model held when it was saved.
    QCOMPARE(date.date(), QDate(2008, 1, 1));
}

void TestCommands::roundTripWithRules()
{
    // A filled return comes back field for field, the closing reason
    // included, although the tick loaded after it moves the choice.
    auto source = rules::createReturn(hu);
    fillLikeAPerson(*source);
    // The choice before saving, checked so the round trip has a known value to restore.
    QCOMPARE(source->field(u"LMDRadioGroup2").itemIndex(), 2);
    FakeDialogs dialogs(QStringLiteral("titok"));
    saveFilling(*source, dialogs, m_path);
    auto target = rules::createReturn(hu);
    loadFilling(*target, dialogs, m_path);
    const QStringList saved = test::fieldValues(*source);
    const QStringList loaded = test::fieldValues(*target);
    // Index by index, with value() giving an empty text past the end, so a shorter loaded list
    // fails on its first missing field instead of reading out of range.
    for (qsizetype i = 0; i < saved.size(); ++i)
        QCOMPARE(loaded.value(i), saved[i]);
}

void TestCommands::damagedFiles_data()
{
    QTest::addColumn<QByteArray>("suffix"); // appended to a good file text
    QTest::addColumn<int>("keep");          // characters of the good text kept, -1 all
    QTest::addColumn<QString>("outcome");
    // The error: the damaged-file sentence, then what was wrong.
    const QString damaged = QStringLiteral("A mentett kitöltés („PATH”) sérült, nem tölthető be.\n");
    // "PATH" is replaced in the test body by the file's native path.
    const QString notBase64 = damaged
        + QStringLiteral("A fájl nem a mentés Base64 szövege: idegen karakter, "
                         "sortörés vagy csonka négyes csoport áll benne.");
    // clang-format off
    QTest::newRow("trailing CR LF") << QByteArray("\r\n") << -1 << notBase64;
    QTest::newRow("trailing LF") << QByteArray("\n") << -1 << notBase64;
    // The byte order mark is prepended in the test body, keyed on this row's tag.
    QTest::newRow("byte order mark") << QByteArray() << -1 << notBase64;
    // 20 characters decode to 15 bytes, short of one block.
    QTest::newRow("short") << QByteArray() << 20 << damaged + QStringLiteral("A fájl túl rövid.");
    QTest::newRow("empty") << QByteArray() << 0 << damaged + QStringLiteral("A fájl túl rövid.");
    // One mebibyte of 'A' appended to a good text.
    QTest::newRow("far too large") << QByteArray(1 << 20, 'A') << -1 << damaged + QStringLiteral("A fájl túl nagy ahhoz, hogy kitöltés legyen.");
    // clang-format on
}

void TestCommands::damagedFiles()
{
    QFETCH(QByteArray, suffix);
    QFETCH(int, keep);
    QFETCH(QString, outcome);
    auto model = rules::createReturn(hu);
    model->field(u"Edit1").setText(QStringLiteral("x"));
    const QByteArray good = fillingText(*model, QStringLiteral("titok"));
    // keep < 0 keeps the whole good text, otherwise only its first keep characters.
    QByteArray text = (keep < 0 ? good : good.left(keep)) + suffix;
    if (QTest::currentDataTag() == QByteArray("byte order mark"))
        text.prepend("\xef\xbb\xbf");
    writeFile(m_path, text);

    auto target = rules::createReturn(hu);
    const QStringList before = test::fieldValues(*target);
    FakeDialogs dialogs(QStringLiteral("titok"));
    const QString error = errorOf([&] { loadFilling(*target, dialogs, m_path); });
    outcome.replace(QStringLiteral("PATH"), QDir::toNativeSeparators(m_path));
    // An outcome starting "notice:" would be expected as a dialog call. No row here starts that
    // way, so each row expects a thrown error, only the prompt shown, and unchanged fields.
    if (outcome.startsWith(QLatin1String("notice:"))) {
        QCOMPARE(error, QString());
        QCOMPARE(dialogs.calls, (QStringList{loadPrompt, outcome}));
    } else {
        QCOMPARE(error, outcome);
        QCOMPARE(dialogs.calls, QStringList{loadPrompt});
    }
    QCOMPARE(test::fieldValues(*target), before);
}

void TestCommands::impossibleCountIsDamage()
{
    // The blocks before the last decipher to a good filling, but the final
    // block claims more than 15 data bytes: no enciphering gives that. The
    // password opens the first block, so the file is damaged, and no field
    // changes.
    auto model = rules::createReturn(hu);
    model->field(u"Edit1").setText(QStringLiteral("0123456789abcdefghijklmnopqrstuvwxyz"));
    // The key comes from the password's windows-1250 bytes; the rebuilt blocks must still open
    // with "titok" for the damaged-file message to be the one expected.
    QStringEncoder encoder("windows-1250");
    const QByteArray good = fillingText(*model, QStringLiteral("titok"));
    const Key128 key = cipher::passphraseKey(encoder.encode(QStringLiteral("titok")));
    QByteArray blocks = cipher::base64Decode(good);
    // Only the final block is deciphered and changed; the blocks before it stay as saved.
    QByteArray last = cipher::aesDecryptBlocks(key, blocks.right(16));
    // A count of 40, far above the 15 data bytes a final block can hold.
    last[15] = char(40);
    blocks.chop(16);
    blocks += cipher::aesEncryptBlocks(key, last);
    writeFile(m_path, cipher::base64Encode(blocks));

    auto target = rules::createReturn(hu);
    const QStringList before = test::fieldValues(*target);
    FakeDialogs dialogs(QStringLiteral("titok"));
    QCOMPARE(errorOf([&] { loadFilling(*target, dialogs, m_path); }),
             QStringLiteral("A mentett kitöltés („%1”) sérült, nem tölthető be.\nA fájl csonka vagy a vége sérült.")
                 .arg(QDir::toNativeSeparators(m_path)));
    QCOMPARE(dialogs.calls, QStringList{loadPrompt});
    QCOMPARE(test::fieldValues(*target), before);
}

void TestCommands::interruptedSaveKeepsEarlierFile()
{
    auto model = rules::createReturn(hu);
    model->field(u"Edit1").setText(QStringLiteral("első mentés"));
    FakeDialogs dialogs(QStringLiteral("titok"));
    saveFilling(*model, dialogs, m_path);
    const QByteArray earlier = readFile(m_path);

    // The next save runs out of room half-way through writing (a file size
    // limit stops it even for the superuser).
    fillLikeAPerson(*model);
    // The new text must be well past the earlier one, so a limit of earlier + 50 bytes stops the
    // write part-way.
    QVERIFY(fillingText(*model, QStringLiteral("titok")).size() > earlier.size() + 100);
    rlimit old{};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &old), 0);
    // With SIGXFSZ ignored, a write past the limit fails with an error instead of ending the
    // process.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    small.rlim_cur = rlim_t(earlier.size() + 50);
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    const QString error = errorOf([&] { saveFilling(*model, dialogs, m_path); });
    // The limit and the handler are restored before any check, so a failing comparison does not
    // leave the limit in force for later tests.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    QCOMPARE(error,
             QStringLiteral("A(z) „%1” nem írható: a fájl nagyobb lenne, mint amekkorát a rendszer megenged.")
                 .arg(QDir::toNativeSeparators(m_path)));
    // The earlier file survives byte for byte.
    QCOMPARE(readFile(m_path), earlier);
    // Only the filling is left: no temporary file, and no backup from the failed save.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList{QStringLiteral("VKT10002.txt")});
    auto target = rules::createReturn(hu);
    loadFilling(*target, dialogs, m_path);
    QCOMPARE(target->field(u"Edit1").text(), QStringLiteral("első mentés"));

    // A folder that does not exist cannot take the file either.
    const QString nowhere = m_dir->filePath(QStringLiteral("nincs/VKT10002.txt"));
    QCOMPARE(
        errorOf([&] { saveFilling(*model, dialogs, nowhere); }),
        QStringLiteral("A(z) „%1” nem írható: nincs ilyen mappa vagy fájl.").arg(QDir::toNativeSeparators(nowhere)));
}

void TestCommands::sampleFile()
{
    // A filling saved before dates were saved, checked in: its text must
    // keep opening, and the same filling must keep giving the same lines,
    // with only the dates and the line of an empty amount added.
    const QByteArray fileText = readFile(test::sampleData("sample-filling.txt"));
    const QByteArray plaintext = readFile(test::sampleData("sample-plaintext.txt"));
    QVERIFY(fileText.size() > 1000 && plaintext.size() > 1000);
    QStringEncoder encoder("windows-1250");
    RijndaelEnvelope envelope;
    envelope.deriveKey(encoder.encode(samplePassword));
    // value_or turns a failed decrypt into a text that cannot match.
    QCOMPARE(envelope.decrypt(fileText).value_or("<none>"), plaintext);
    // Re-encrypting the sample plaintext must give the checked-in file exactly.
    QCOMPARE(envelope.encrypt(plaintext), fileText);

    ReturnModel filled(hu);
    test::fillEveryField(filled);
    // The plaintext of a model filled by the fixture, split into lines.
    QStringList now = QString::fromLatin1(writePlaintext(filled)).split(QStringLiteral("\r\n"));
    QStringList added;
    // Walks backwards so takeAt does not shift lines still to be checked; prepend keeps the
    // removed lines in their order.
    for (qsizetype i = now.size() - 1; i >= 0; --i)
        if (now[i].startsWith(QLatin1String("DateTimePicker")) || now[i].endsWith(u'_')
            || now[i].startsWith(QLatin1String("Ellenorzes_")))
            added.prepend(now.takeAt(i));
    // What remains must equal the sample plaintext byte for byte.
    QCOMPARE(now.join(QStringLiteral("\r\n")).toLatin1(), plaintext);
    QCOMPARE(added.size(), 11); // eight dates, one empty amount, the check line and its announcement

    ReturnModel loaded(hu);
    FakeDialogs dialogs(samplePassword);
    // The result is not used; the comparisons below show what was loaded.
    loadFilling(loaded, dialogs, test::sampleData("sample-filling.txt"));
    QCOMPARE(dialogs.calls,
             QStringList{QStringLiteral("prompt:Jelszóellenőrzés|Jelszó a(z) „sample-filling.txt” kitöltéshez:")});
    // A text with "_" and "$" survives the load unchanged.
    QCOMPARE(loaded.field(u"Edit11").text(), QStringLiteral("Kovács_Ödön $ Kft."));
    QCOMPARE(loaded.field(u"AdvStringGrid1").cell(4, 2), filled.field(u"AdvStringGrid1").cell(4, 2));
    QCOMPARE(loaded.field(u"PBNumEdit2").text(), filled.field(u"PBNumEdit2").text());
    // Every value comes back but the empty amount, which had no line and so
    // is in its start state.
    QStringList expected = test::fieldValues(filled);
    // The empty amount loads in its start state, shown as "0", so its expected line gets that
    // digit.
    for (QString &v : expected)
        if (v.startsWith(QLatin1String("PBNumEdit")) && v.endsWith(u'='))
            v += u'0';
    QCOMPARE(test::fieldValues(loaded), expected);
}

// Runs the tests under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestCommands)
#include "tst_commands.moc"
