// The tool as a program: where the script comes from, line ends, the
// script's encoding, regional settings, the exit statuses, --help and
// --version.
#include "app/batch/batchtool.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

class Invocation : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    QProcess *start(QStringList args, const QByteArray &script, const QByteArray &lcAll)
    {
        auto *process = new QProcess(this);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("LC_ALL"), QString::fromLatin1(lcAll));
        process->setProcessEnvironment(env);
        // "FILE" stands for the script written to a file; otherwise it comes on standard input.
        const qsizetype file = args.indexOf(QStringLiteral("FILE"));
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

        const QStringList stdinHu{QStringLiteral("--regional"), QStringLiteral("hu")};
        QTest::newRow("standard input, default settings")
            << QStringList{} << QByteArray("C.UTF-8") << QByteArray("enter PBNumEdit7 1234567\nget PBNumEdit7\n")
            << QByteArray("PBNumEdit7=1\xc2\xa0" "234\xc2\xa0" "567\n") << 0;
        QTest::newRow("empty script on standard input") << stdinHu << QByteArray("C.UTF-8") << QByteArray()
                                                        << QByteArray() << 0;
        QTest::newRow("empty script file") << QStringList{QStringLiteral("FILE")} << QByteArray("C.UTF-8")
                                           << QByteArray() << QByteArray() << 0;
        QTest::newRow("CR LF script file, TEXT ends before the CR")
            << QStringList{QStringLiteral("--regional"), QStringLiteral("hu"), QStringLiteral("FILE")}
            << QByteArray("C.UTF-8") << QByteArray("# comment\r\n\r\ntext Edit1 a b \r\nget Edit1\r\nget Edit2\r\n")
            << QByteArray("Edit1=a b \nEdit2=\n") << 0;
        QTest::newRow("CR LF script on standard input, last line without a line end")
            << stdinHu << QByteArray("C.UTF-8") << QByteArray("enter PBNumEdit7 5\r\nget PBNumEdit7")
            << QByteArray("PBNumEdit7=5\n") << 0;
        QTest::newRow("CR-only script: each CR ends a line")
            << stdinHu << QByteArray("C.UTF-8") << QByteArray("enter PBNumEdit7 5\rget PBNumEdit7\r\rget Edit1")
            << QByteArray("PBNumEdit7=5\nEdit1=\n") << 0;
        QTest::newRow("line ends mixed in one script")
            << stdinHu << QByteArray("C.UTF-8") << QByteArray("text Edit1 a\rget Edit1\r\nget Edit2\n\nget Edit1\r")
            << QByteArray("Edit1=a\nEdit2=\nEdit1=a\n") << 0;
        // A command that did not do what it says: the status tells it,
        // whatever came before or after.
        const QByteArray missing = "/nonexistent-vkt-dir/VKT10002.txt";
        const QByteArray saved = m_dir.filePath(QStringLiteral("mentett.txt")).toUtf8();
        QTest::newRow("an error of the program: status 3")
            << stdinHu << QByteArray("C.UTF-8") << QByteArray("text PBNumEdit7 E\nget Edit11\n")
            << QByteArray("error: 'E' is not a valid floating point value.\nEdit11=Edit11\n") << 3;
        QTest::newRow("a save into a missing folder: status 3")
            << stdinHu << QByteArray("C.UTF-8") << QByteArray("save " + missing + " titok\n")
            << QByteArray("error: A(z) \xe2\x80\x9e" + missing + "\xe2\x80\x9d nem \xc3\xadrhat\xc3\xb3: nincs ilyen mappa vagy "
                          "f\xc3\xa1jl.\n")
            << 3;
        QTest::newRow("a save with an empty password: status 3, nothing written")
            << stdinHu << QByteArray("C.UTF-8") << QByteArray("save " + saved + " \nload " + saved + "\n")
            << QByteArray("error: A jelsz\xc3\xb3 \xc3\xbcres: a kit\xc3\xb6lt\xc3\xa9s nem lett mentve.\n"
                          "error: A jelsz\xc3\xb3 \xc3\xbcres: a kit\xc3\xb6lt\xc3\xa9s nem lett bet\xc3\xb6ltve.\n")
            << 3;
        QTest::newRow("a load of a missing file: status 3")
            << stdinHu << QByteArray("C.UTF-8") << QByteArray("load " + missing + " jelszo\n")
            << QByteArray("notice: Nincs ment\xc3\xa9s!           .\n") << 3;
        QTest::newRow("a load with a wrong password: status 3")
            << stdinHu << QByteArray("C.UTF-8")
            << QByteArray("save " + saved + " titok\nload " + saved + " rossz\nload " + saved + " titok\n")
            << QByteArray("notice: Hib\xc3\xa1s jelsz\xc3\xb3!           .\n") << 3;
        QTest::newRow("a print into a missing folder: status 3")
            << stdinHu << QByteArray("C.UTF-8") << QByteArray("print /nonexistent-vkt-dir/bevallas.pdf\n")
            << QByteArray() << 3;
        QTest::newRow("refused is no failure: status 0")
            << stdinHu << QByteArray("C.UTF-8") << QByteArray("text Edit11 x\n") << QByteArray("refused: Edit11\n")
            << 0;
        QTest::newRow("a line not understood after an error: status 2")
            << stdinHu << QByteArray("C.UTF-8") << QByteArray("text PBNumEdit7 E\nget Nincs\n")
            << QByteArray("error: 'E' is not a valid floating point value.\nscript error: line 2: unknown name: Nincs\n")
            << 2;
        // Invalid UTF-8 is never guessed at: the line is not run.
        QTest::newRow("a line of invalid UTF-8: status 2, named, not run")
            << stdinHu << QByteArray("C.UTF-8")
            << QByteArray("text Edit1 a\nsave /tmp/\xff\xfe.txt titok\r\ntext Edit1 \xc3\nget Edit1\n")
            << QByteArray("script error: line 2: not valid UTF-8\nscript error: line 3: not valid UTF-8\nEdit1=a\n")
            << 2;
        QTest::newRow("a byte-order mark before the first line")
            << stdinHu << QByteArray("C.UTF-8") << QByteArray("\xef\xbb\xbfget Edit11\n")
            << QByteArray("Edit11=Edit11\n") << 0;
        QTest::newRow("a line not understood: status 2, the script goes on")
            << stdinHu << QByteArray("C.UTF-8") << QByteArray("get Nincs\nget Edit11\n")
            << QByteArray("script error: line 1: unknown name: Nincs\nEdit11=Edit11\n") << 2;
        QTest::newRow("--regional system under LC_ALL=C takes the Hungarian settings")
            << QStringList{QStringLiteral("--regional"), QStringLiteral("system")} << QByteArray("C")
            << QByteArray("enter PBNumEdit7 1234,5\nget PBNumEdit7\nstate DateTimePicker2\n")
            << QByteArray("PBNumEdit7=1\xc2\xa0" "234,5\nDateTimePicker2 enabled=1 visible=1 min=2009-01-01 max=2009-12-31\n")
            << 0;
        QTest::newRow("--regional system follows the locale of the environment")
            << QStringList{QStringLiteral("--regional"), QStringLiteral("system")} << QByteArray("en_US.UTF-8")
            << QByteArray("enter PBNumEdit7 1234567.5\nget PBNumEdit7\n") << QByteArray("PBNumEdit7=1,234,567.5\n")
            << 0;
        QTest::newRow("unknown regional settings: status 1")
            << QStringList{QStringLiteral("--regional"), QStringLiteral("fr")} << QByteArray("C.UTF-8")
            << QByteArray("get Edit11\n") << QByteArray() << 1;
        QTest::newRow("two scripts: status 1") << QStringList{QStringLiteral("a"), QStringLiteral("b")}
                                               << QByteArray("C.UTF-8") << QByteArray() << QByteArray() << 1;
        QTest::newRow("missing script file: status 1")
            << QStringList{QStringLiteral("/nonexistent-vkt-dir/script.txt")} << QByteArray("C.UTF-8")
            << QByteArray() << QByteArray() << 1;
    }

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
        if (QByteArray(QTest::currentDataTag()).startsWith("a print into"))
            QVERIFY2(printed.contains("\nerror: "), printed.constData()); // after its azon= line
        else
            QCOMPARE(printed, output);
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
        QTest::newRow("batch --help") << QStringLiteral(VKT_BATCH_TOOL) << QStringLiteral("--help")
                                      << QByteArray("usage: vkt10002-batch [--regional hu|system] [SCRIPT]");
        QTest::newRow("batch --version") << QStringLiteral(VKT_BATCH_TOOL) << QStringLiteral("--version")
                                         << QByteArray("vkt10002-batch " VKT_VERSION);
        QTest::newRow("desktop --version") << QStringLiteral(VKT_DESKTOP_PROGRAM) << QStringLiteral("--version")
                                           << QByteArray("vkt10002 " VKT_VERSION);
    }
    void helpAndVersion()
    {
        QFETCH(QString, program);
        QFETCH(QString, option);
        QFETCH(QByteArray, firstLine);
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("en_US.UTF-8"));
        process.setProcessEnvironment(env);
        process.start(program, {option});
        QVERIFY(process.waitForFinished(60000));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 0);
        const QByteArray out = process.readAllStandardOutput();
        QCOMPARE(out.split('\n').value(0), firstLine);
        if (option == QLatin1String("--version"))
            QCOMPARE(out, firstLine + '\n');
    }

    // --help has one summary line for every verb the tool knows, in the order
    // the tool adds them.
    void helpNamesEveryVerb()
    {
        QProcess process;
        process.start(QStringLiteral(VKT_BATCH_TOOL), {QStringLiteral("--help")});
        QVERIFY(process.waitForFinished(60000));
        const QString help = QString::fromUtf8(process.readAllStandardOutput());
        const QStringList lines = help.section(QStringLiteral("Verbs:\n"), 1).section(QStringLiteral("\n\n"), 0, 0).split(u'\n');
        QString none;
        QTextStream discard(&none);
        const QStringList verbs = vkt::batch::BatchTool(vkt::RegionalSettings::hungarian(), discard).verbNames();
        QCOMPARE(lines.size(), verbs.size());
        for (int i = 0; i < verbs.size(); ++i) {
            const QStringList words = lines[i].simplified().split(u' ');
            QCOMPARE(words.value(0), verbs[i]);
            QVERIFY2(words.size() > 1, qPrintable(verbs[i] + QStringLiteral(" has no summary")));
        }
    }

    // Output that cannot be written is the tool's failure, not a success.
    void outputThatCannotBeWritten()
    {
        if (!QFile::exists(QStringLiteral("/dev/full")))
            QSKIP("no /dev/full on this system");
        auto *process = new QProcess(this);
        process->setStandardOutputFile(QStringLiteral("/dev/full"));
        process->start(QStringLiteral(VKT_BATCH_TOOL), {});
        process->write("get Edit11\ndump\n");
        process->closeWriteChannel();
        QVERIFY(process->waitForFinished(60000));
        QCOMPARE(process->exitStatus(), QProcess::NormalExit);
        QCOMPARE(process->exitCode(), 1);
    }
};

QTEST_GUILESS_MAIN(Invocation)
#include "tst_invocation.moc"
