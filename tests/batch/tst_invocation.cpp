// The tool as a program: where the script comes from, line ends, the
// script's encoding, regional settings, the exit statuses, --help and
// --version; and the command line of the desktop program, answered without a
// display.
#include "app/batch/batchtool.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Starts a program as from a terminal without a display, in the given locale.
void startWithoutDisplay(QProcess &process, const QString &program, const QStringList &args, const QString &locale)
{
    // Removing DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM leaves the program no display and no
    // platform override, so a run that needs a window fails instead of opening one.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.insert(QStringLiteral("LC_ALL"), locale);
    process.setProcessEnvironment(env);
    process.start(program, args);
}

} // namespace

// Runs the batch tool and the desktop program as separate processes, and checks their standard
// output, standard error and exit status.
class Invocation : public QObject {
    Q_OBJECT

private:
    // Holds the script file, saved fillings and the JSON file used by the rows. Every row that
    // writes the script file reuses the same path, script.txt, and overwrites it.
    QTemporaryDir m_dir;

    // Unlike startWithoutDisplay, this sets the offscreen platform so the tool can run, and LC_ALL
    // from the row. The process is parented to the test object, so it is deleted with it.
    QProcess *start(QStringList args, const QByteArray &script, const QByteArray &lcAll)
    {
        auto *process = new QProcess(this);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("LC_ALL"), QString::fromLatin1(lcAll));
        process->setProcessEnvironment(env);
        // "FILE" stands for the script written to a file; otherwise it comes on standard input.
        const qsizetype file = args.indexOf(QStringLiteral("FILE"));
        // The "FILE" argument is replaced by the script file's path; with no such argument the
        // script is fed on standard input instead.
        if (file >= 0) {
            const QString path = m_dir.filePath(QStringLiteral("script.txt"));
            QFile f(path);
            if (!f.open(QIODevice::WriteOnly) || f.write(script) != script.size())
                qFatal("cannot write the script");
            args[file] = path;
        }
        process->start(QStringLiteral(VKT_BATCH_TOOL), args);
        if (file < 0)
            process->write(script);
        // Closing the write channel lets the tool see the end of its standard input, also when it
        // reads a file and the channel stays empty.
        process->closeWriteChannel();
        return process;
    }

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void runs_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("lcAll");
        QTest::addColumn<QByteArray>("script");
        QTest::addColumn<QByteArray>("output");
        QTest::addColumn<int>("status");

        // No script argument, so these rows feed the script on standard input with Hungarian
        // regional settings.
        const QStringList stdinHu{QStringLiteral("--regional"), QStringLiteral("hu")};
        // clang-format off
        QTest::newRow("standard input, default settings") << QStringList{} << QByteArray("C.UTF-8") << QByteArray("enter PBNumEdit7 1234567\nget PBNumEdit7\n") << QByteArray("PBNumEdit7=1\xc2\xa0" "234\xc2\xa0" "567\n") << 0;
        // An empty script prints nothing and ends with status 0, both on standard input and as a
        // file.
        QTest::newRow("empty script on standard input") << stdinHu << QByteArray("C.UTF-8") << QByteArray() << QByteArray() << 0;
        QTest::newRow("empty script file") << QStringList{QStringLiteral("FILE")} << QByteArray("C.UTF-8") << QByteArray() << QByteArray() << 0;
        // The trailing space of "a b " is kept as part of the text, while the CR before the LF is
        // not; the comment line and the blank line print nothing.
        QTest::newRow("CR LF script file, TEXT ends before the CR") << QStringList{QStringLiteral("--regional"), QStringLiteral("hu"), QStringLiteral("FILE")} << QByteArray("C.UTF-8") << QByteArray("# comment\r\n\r\ntext Edit1 a b \r\nget Edit1\r\nget Edit2\r\n") << QByteArray("Edit1=a b \nEdit2=\n") << 0;
        QTest::newRow("CR LF script on standard input, last line without a line end") << stdinHu << QByteArray("C.UTF-8") << QByteArray("enter PBNumEdit7 5\r\nget PBNumEdit7") << QByteArray("PBNumEdit7=5\n") << 0;
        // The doubled CR makes an empty line, which prints nothing.
        QTest::newRow("CR-only script: each CR ends a line") << stdinHu << QByteArray("C.UTF-8") << QByteArray("enter PBNumEdit7 5\rget PBNumEdit7\r\rget Edit1") << QByteArray("PBNumEdit7=5\nEdit1=\n") << 0;
        QTest::newRow("line ends mixed in one script") << stdinHu << QByteArray("C.UTF-8") << QByteArray("text Edit1 a\rget Edit1\r\nget Edit2\n\nget Edit1\r") << QByteArray("Edit1=a\nEdit2=\nEdit1=a\n") << 0;
        // A command that did not do what it says: the status tells it,
        // whatever came before or after.
        const QByteArray missing = "/nonexistent-vkt-dir/VKT10002.txt";
        // A save target inside the temporary directory, shared by the save and load rows below.
        const QByteArray saved = m_dir.filePath(QStringLiteral("mentett.txt")).toUtf8();
        // The get after the error still runs and prints, yet the status is 3 because one command
        // failed.
        QTest::newRow("an error of the program: status 3") << stdinHu << QByteArray("C.UTF-8") << QByteArray("text PBNumEdit7 E\nget Edit11\n") << QByteArray("error: 'E' is not a valid floating point value.\nEdit11=Edit11\n") << 3;
        QTest::newRow("a save into a missing folder: status 3") << stdinHu << QByteArray("C.UTF-8") << QByteArray("save " + missing + " titok\n") << QByteArray("error: A(z) \xe2\x80\x9e" + missing + "\xe2\x80\x9d nem \xc3\xadrhat\xc3\xb3: nincs ilyen mappa vagy " "f\xc3\xa1jl.\n") << 3;
        // Both the save and the load of the same path report the empty password, so no file is
        // written between them.
        QTest::newRow("a save with an empty password: status 3, nothing written") << stdinHu << QByteArray("C.UTF-8") << QByteArray("save " + saved + " \nload " + saved + "\n") << QByteArray("error: A jelsz\xc3\xb3 \xc3\xbcres: a kit\xc3\xb6lt\xc3\xa9s nem lett mentve.\n" "error: A jelsz\xc3\xb3 \xc3\xbcres: a kit\xc3\xb6lt\xc3\xa9s nem lett bet\xc3\xb6ltve.\n") << 3;
        QTest::newRow("a load of a missing file: status 3") << stdinHu << QByteArray("C.UTF-8") << QByteArray("load " + missing + " jelszo\n") << QByteArray("notice: Nincs ment\xc3\xa9s!           .\n") << 3;
        // Only the wrong-password load prints a notice; the later load with the right password
        // prints nothing, yet the status stays 3.
        QTest::newRow("a load with a wrong password: status 3") << stdinHu << QByteArray("C.UTF-8") << QByteArray("save " + saved + " titok\nload " + saved + " rossz\nload " + saved + " titok\n") << QByteArray("notice: Hib\xc3\xa1s jelsz\xc3\xb3!           .\n") << 3;
        // The expected output is empty because runs checks this row by its tag instead of
        // comparing it.
        QTest::newRow("a print into a missing folder: status 3") << stdinHu << QByteArray("C.UTF-8") << QByteArray("print /nonexistent-vkt-dir/bevallas.pdf\n") << QByteArray() << 3;
        // What a save did beside (the file it replaced kept aside, a backup
        // not kept) is a notice; text of a file in a message is escaped and cut.
        const QByteArray other = m_dir.filePath(QStringLiteral("jegyzet.txt")).toUtf8();
        // The expected bytes are only the start of the notice; runs checks the rest by tag, since
        // the notice holds a full path and a time.
        QTest::newRow("a save over a file that is no filling: kept aside, said in a notice, status 3") << stdinHu << QByteArray("C.UTF-8") << QByteArray("export " + other + "\nsave " + other + " titok\n") << QByteArray("notice: Az el\xc5\x91z\xc5\x91 \xe2\x80\x9ejegyzet.txt\xe2\x80\x9d ezzel a jelsz\xc3\xb3val nem") << 3;
        // Writes a JSON file whose unknown key holds an escaped ESC character and 900 letters. If
        // the file cannot be opened, the row still runs and fails in runs.
        const QString hostile = m_dir.filePath(QStringLiteral("idegen.json"));
        QFile json(hostile);
        if (json.open(QIODevice::WriteOnly))
            json.write("{\"nyomtatvany\": \"VKT10002\", \"formatum\": 1, \"\\u001b[2J" + QByteArray(900, 'k') + "\": 1}");
        json.close();
        QTest::newRow("an unknown key with an escape character: escaped and cut, status 3") << stdinHu << QByteArray("C.UTF-8") << QByteArray("import " + hostile.toUtf8() + "\n") << QByteArray("error: ") << 3;
        QTest::newRow("refused is no failure: status 0") << stdinHu << QByteArray("C.UTF-8") << QByteArray("text Edit11 x\n") << QByteArray("refused: Edit11\n") << 0;
        // A line that is not understood sets status 2, even after a command error that alone would
        // give 3.
        QTest::newRow("a line not understood after an error: status 2") << stdinHu << QByteArray("C.UTF-8") << QByteArray("text PBNumEdit7 E\nget Nincs\n") << QByteArray("error: 'E' is not a valid floating point value.\nscript error: line 2: unknown name: Nincs\n") << 2;
        // Invalid UTF-8 is never guessed at: the line is not run.
        QTest::newRow("a line of invalid UTF-8: status 2, named, not run") << stdinHu << QByteArray("C.UTF-8") << QByteArray("text Edit1 a\nsave /tmp/\xff\xfe.txt titok\r\ntext Edit1 \xc3\nget Edit1\n") << QByteArray("script error: line 2: not valid UTF-8\nscript error: line 3: not valid UTF-8\nEdit1=a\n") << 2;
        // A BOM before the first command is skipped, and the command runs as usual.
        QTest::newRow("a byte-order mark before the first line") << stdinHu << QByteArray("C.UTF-8") << QByteArray("\xef\xbb\xbfget Edit11\n") << QByteArray("Edit11=Edit11\n") << 0;
        QTest::newRow("a line not understood: status 2, the script goes on") << stdinHu << QByteArray("C.UTF-8") << QByteArray("get Nincs\nget Edit11\n") << QByteArray("script error: line 1: unknown name: Nincs\nEdit11=Edit11\n") << 2;
        // Under LC_ALL=C the system choice falls back to the Hungarian settings, as the comma
        // decimal and the date range show.
        QTest::newRow("--regional system under LC_ALL=C takes the Hungarian settings") << QStringList{QStringLiteral("--regional"), QStringLiteral("system")} << QByteArray("C") << QByteArray("enter PBNumEdit7 1234,5\nget PBNumEdit7\nstate DateTimePicker2\n") << QByteArray("PBNumEdit7=1\xc2\xa0" "234,5\nDateTimePicker2 enabled=1 visible=1 min=2009-01-01 max=2009-12-31\n") << 0;
        QTest::newRow("--regional system follows the locale of the environment") << QStringList{QStringLiteral("--regional"), QStringLiteral("system")} << QByteArray("en_US.UTF-8") << QByteArray("enter PBNumEdit7 1234567.5\nget PBNumEdit7\n") << QByteArray("PBNumEdit7=1,234,567.5\n") << 0;
        // A missing script file gives status 1, and runs also checks that something was written to
        // standard error.
        QTest::newRow("missing script file: status 1") << QStringList{QStringLiteral("/nonexistent-vkt-dir/script.txt")} << QByteArray("C.UTF-8") << QByteArray() << QByteArray() << 1;
        // clang-format on
    }

    // Each run waits up to 60 seconds and must end normally, not by a crash or a signal.
    void runs()
    {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, lcAll);
        QFETCH(QByteArray, script);
        QFETCH(QByteArray, output);
        QFETCH(int, status);

        QProcess *process = start(args, script, lcAll);
        QVERIFY(process->waitForFinished(60000));
        QCOMPARE(process->exitStatus(), QProcess::NormalExit);
        const QByteArray printed = process->readAllStandardOutput();
        const QByteArray tag(QTest::currentDataTag());
        // Three rows have output that depends on paths or times, so they are told apart by their
        // data tag and checked in part.
        if (tag.startsWith("a print into")) {
            // The print row's output has a line before the error, so the error must follow a
            // newline.
            QVERIFY2(printed.contains("\nerror: "), printed.constData()); // after its azon= line
        } else if (tag.startsWith("a save over")) { // the notice names the copy by its whole path and time
            QVERIFY2(printed.startsWith(output) && printed.contains(".ellen\xc5\x91rizetlen-")
                         && printed.count('\n') == 1,
                     printed.constData());
        } else if (tag.startsWith("an unknown key")) {
            // The escape character must appear only in escaped form, never raw, and the whole
            // message must stay on one line of under 400 bytes despite the 900-letter key.
            QVERIFY2(printed.startsWith(output) && !printed.contains('\x1b') && printed.contains("\\x1b[2J")
                         && printed.size() < 400 && printed.count('\n') == 1,
                     printed.constData());
        } else
            QCOMPARE(printed, output);
        // The exit code is compared after the output, so a wrong status is reported only once the
        // output already matches.
        QCOMPARE(process->exitCode(), status);
        if (status == 1)
            QVERIFY(!process->readAllStandardError().isEmpty());
    }

    // --help and --version answer on standard output with status 0, under
    // any locale and without a display.
    void helpAndVersion_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("option");
        QTest::addColumn<QByteArray>("firstLine");
        // clang-format off
        QTest::newRow("batch --help") << QStringLiteral(VKT_BATCH_TOOL) << QStringLiteral("--help") << QByteArray("usage: vkt10002-batch [--regional hu|system] [SCRIPT]");
        QTest::newRow("batch --version") << QStringLiteral(VKT_BATCH_TOOL) << QStringLiteral("--version") << QByteArray("vkt10002-batch " VKT_VERSION);
        QTest::newRow("batch -h") << QStringLiteral(VKT_BATCH_TOOL) << QStringLiteral("-h") << QByteArray("usage: vkt10002-batch [--regional hu|system] [SCRIPT]");
        QTest::newRow("desktop --version") << QStringLiteral(VKT_DESKTOP_PROGRAM) << QStringLiteral("--version") << QByteArray("vkt10002 " VKT_VERSION);
        QTest::newRow("desktop -v") << QStringLiteral(VKT_DESKTOP_PROGRAM) << QStringLiteral("-v") << QByteArray("vkt10002 " VKT_VERSION);
        // The usage in Qt's Hungarian words, the program named as it was started.
        const QByteArray desktopUsage = "Használat: " VKT_DESKTOP_PROGRAM " [kapcsolók] [fájl]";
        QTest::newRow("desktop --help") << QStringLiteral(VKT_DESKTOP_PROGRAM) << QStringLiteral("--help") << desktopUsage;
        QTest::newRow("desktop -h") << QStringLiteral(VKT_DESKTOP_PROGRAM) << QStringLiteral("-h") << desktopUsage;
        // clang-format on
    }
    void helpAndVersion()
    {
        QFETCH(QString, program);
        QFETCH(QString, option);
        QFETCH(QByteArray, firstLine);
        QProcess process;
        // Runs without a display, so these options must be answered before any window is needed.
        startWithoutDisplay(process, program, {option}, QStringLiteral("en_US.UTF-8"));
        QVERIFY(process.waitForFinished(60000));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 0);
        const QByteArray out = process.readAllStandardOutput();
        // Only the first line is compared for every row; for --version and -v the whole output
        // must be that single line.
        QCOMPARE(out.split('\n').value(0), firstLine);
        if (option == QLatin1String("--version") || option == QLatin1String("-v"))
            QCOMPARE(out, firstLine + '\n');
        if (program == QLatin1String(VKT_DESKTOP_PROGRAM) && option.startsWith(QLatin1String("-h"))) {
            // The desktop help must list its own options, the file argument and the manual page,
            // while Qt's -platform option stays out of it.
            for (const char *line : {"-h, --help", "-v, --version", "fájl", "man vkt10002"})
                QVERIFY2(out.contains(line), line);
            QVERIFY2(!out.contains(" -platform"), "Qt's own options are not listed");
        }
    }

    // A command line that is not understood is refused with the usage on
    // standard error and status 2, without a display and without running
    // anything; Qt's own options and "--" before a file name are understood.
    void commandLinesRefused_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("usage");
        const QString batch = QStringLiteral(VKT_BATCH_TOOL);
        const QString desktop = QStringLiteral(VKT_DESKTOP_PROGRAM);
        const QByteArray batchUsage = "usage: vkt10002-batch [--regional hu|system] [SCRIPT]\n";
        const QByteArray desktopUsage = "Használat: " VKT_DESKTOP_PROGRAM " [kapcsolók] [fájl]\n";
        // clang-format off
        QTest::newRow("batch, unknown option") << batch << QStringList{QStringLiteral("--bogus")} << batchUsage;
        QTest::newRow("batch, unknown short option") << batch << QStringList{QStringLiteral("-x")} << batchUsage;
        QTest::newRow("batch, unknown regional settings") << batch << QStringList{QStringLiteral("--regional"), QStringLiteral("fr")} << batchUsage;
        QTest::newRow("batch, regional settings missing") << batch << QStringList{QStringLiteral("--regional")} << batchUsage;
        QTest::newRow("batch, two scripts") << batch << QStringList{QStringLiteral("a"), QStringLiteral("b")} << batchUsage;
        QTest::newRow("desktop, unknown option") << desktop << QStringList{QStringLiteral("--bogus")} << desktopUsage;
        QTest::newRow("desktop, unknown short option") << desktop << QStringList{QStringLiteral("-x")} << desktopUsage;
        QTest::newRow("desktop, two files") << desktop << QStringList{QStringLiteral("a.txt"), QStringLiteral("b.txt")} << desktopUsage;
        QTest::newRow("desktop, Qt's option without its value") << desktop << QStringList{QStringLiteral("-platform")} << desktopUsage;
        // clang-format on
    }
    void commandLinesRefused()
    {
        QFETCH(QString, program);
        QFETCH(QStringList, args);
        QFETCH(QByteArray, usage);
        QProcess process;
        // Every refused command line runs without a display under C.UTF-8.
        startWithoutDisplay(process, program, args, QStringLiteral("C.UTF-8"));
        // Closing standard input means a tool that wrongly went on to read a script would end at
        // once instead of waiting.
        process.closeWriteChannel();
        QVERIFY(process.waitForFinished(60000));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 2);
        // A refused command line prints nothing on standard output; the usage goes to standard
        // error only.
        QCOMPARE(process.readAllStandardOutput(), QByteArray());
        const QByteArray err = process.readAllStandardError();
        QVERIFY2(err.contains(usage), err.constData());
    }

    // Qt's own options go to Qt, and "--" lets a file name begin with "-":
    // the desktop program then wants a display, which is missing, so it ends
    // by Qt's failure and not by a refused command line.
    void desktopLetsQtsOptionsAndFilesThrough_data()
    {
        QTest::addColumn<QStringList>("args");
        // clang-format off
        QTest::newRow("-platform") << QStringList{QStringLiteral("-platform"), QStringLiteral("nonexistent")};
        QTest::newRow("-style=") << QStringList{QStringLiteral("-style=fusion"), QStringLiteral("-platform"), QStringLiteral("nonexistent")};
        QTest::newRow("-- -file") << QStringList{QStringLiteral("-platform"), QStringLiteral("nonexistent"), QStringLiteral("--"), QStringLiteral("-file.txt")};
        // clang-format on
    }
    void desktopLetsQtsOptionsAndFilesThrough()
    {
        QFETCH(QStringList, args);
        QProcess process;
        // Started with the inherited environment; -platform nonexistent makes Qt fail whether or
        // not a display exists.
        process.start(QStringLiteral(VKT_DESKTOP_PROGRAM), args);
        QVERIFY(process.waitForFinished(60000));
        const QByteArray err = process.readAllStandardError();
        QVERIFY2(!err.contains("Használat"), err.constData());
        QVERIFY2(err.contains("nonexistent"), err.constData()); // Qt names the platform it could not load
        // Passes if the program crashed or aborted, or if it exited with any status other than the
        // refusal status 2.
        QVERIFY(process.exitStatus() != QProcess::NormalExit || process.exitCode() != 2);
    }

    // --help has one summary line for every verb the tool knows, in the order
    // the tool adds them.
    void helpNamesEveryVerb()
    {
        QProcess process;
        process.start(QStringLiteral(VKT_BATCH_TOOL), {QStringLiteral("--help")});
        QVERIFY(process.waitForFinished(60000));
        const QString help = QString::fromUtf8(process.readAllStandardOutput());
        // Takes the lines between "Verbs:" and the next blank line, one line per verb.
        const QStringList lines =
            help.section(QStringLiteral("Verbs:\n"), 1).section(QStringLiteral("\n\n"), 0, 0).split(u'\n');
        QString none;
        QTextStream discard(&none);
        // A BatchTool built in this process, with its output discarded, supplies the verb names in
        // the tool's own order.
        const QStringList verbs = vkt::batch::BatchTool(vkt::RegionalSettings::hungarian(), discard).verbNames();
        QCOMPARE(lines.size(), verbs.size());
        for (int i = 0; i < verbs.size(); ++i) {
            // simplified() collapses the help's spacing, so the first word is the verb and
            // anything after it counts as its summary.
            const QStringList words = lines[i].simplified().split(u' ');
            QCOMPARE(words.value(0), verbs[i]);
            QVERIFY2(words.size() > 1, qPrintable(verbs[i] + QStringLiteral(" has no summary")));
        }
    }

    // Output that cannot be written is the tool's failure, not a success.
    void outputThatCannotBeWritten()
    {
        // Writing to /dev/full fails with no space left, which lets the test force an output
        // failure.
        if (!QFile::exists(QStringLiteral("/dev/full")))
            QSKIP("no /dev/full on this system");
        auto *process = new QProcess(this);
        process->setStandardOutputFile(QStringLiteral("/dev/full"));
        // With no arguments the tool reads its script from standard input, fed by the write below.
        process->start(QStringLiteral(VKT_BATCH_TOOL), {});
        process->write("get Edit11\ndump\n");
        process->closeWriteChannel();
        QVERIFY(process->waitForFinished(60000));
        QCOMPARE(process->exitStatus(), QProcess::NormalExit);
        // Status 1 shows that the failed writes of get and dump made the run fail instead of
        // succeed.
        QCOMPARE(process->exitCode(), 1);
    }
};

// The test itself needs no GUI application; the processes it starts choose their own platform.
QTEST_GUILESS_MAIN(Invocation)
#include "tst_invocation.moc"
