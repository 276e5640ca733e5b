// Qt's own texts in Hungarian whatever the system's language: the buttons of
// the message boxes, the print dialog, the calendar pop-ups; the system's
// regional settings untouched; without the translations file only Qt's own
// texts stay English.

#include "app/common/startup.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDialogButtonBox>
#include <QLibraryInfo>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

QStringList buttonTexts(const QWidget &dialog)
{
    QStringList texts;
    for (const QPushButton *b : dialog.findChildren<QPushButton *>())
        texts << b->text();
    return texts;
}

} // namespace

class TestHungarian : public QObject {
    Q_OBJECT

private slots:
    // Runs first: the translations file left out changes the locale alone.
    void withoutTheTranslationsOnlyQtsOwnTextsStayEnglish()
    {
        const QLocale system = QLocale::system();
        QTemporaryDir empty;
        QVERIFY(!vkt::app::useHungarian(*qApp, empty.path()));
        QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        QCOMPARE(box.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Cancel"));
        QCOMPARE(QLocale().language(), QLocale::Hungarian);
        QCOMPARE(QLocale::system().name(), system.name());
    }

    void qtSpeaksHungarian()
    {
        const QLocale system = QLocale::system();
        QVERIFY2(vkt::app::useHungarian(*qApp),
                 qPrintable(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral(": no qtbase_hu.qm")));

        QDialogButtonBox box(QDialogButtonBox::Yes | QDialogButtonBox::No | QDialogButtonBox::Cancel);
        QCOMPARE(box.button(QDialogButtonBox::Yes)->text(), QStringLiteral("&Igen"));
        QCOMPARE(box.button(QDialogButtonBox::No)->text(), QStringLiteral("&Nem"));
        QCOMPARE(box.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Mégse"));

        QPrinter printer;
        QPrintDialog print(&printer);
        const QStringList buttons = buttonTexts(print);
        QVERIFY2(buttons.contains(QStringLiteral("&Beállítások >>")), qPrintable(buttons.join(u'|')));
        QVERIFY2(!buttons.contains(QStringLiteral("Cancel")), qPrintable(buttons.join(u'|')));

        // The calendar of a date picker: Hungarian month and day names, the
        // week from Monday.
        QCalendarWidget calendar;
        QCOMPARE(calendar.locale().language(), QLocale::Hungarian);
        QCOMPARE(calendar.firstDayOfWeek(), Qt::Monday);
        QCOMPARE(calendar.locale().standaloneMonthName(5), QStringLiteral("május"));

        // The regional settings the program formats amounts and dates with
        // stay the system's.
        QCOMPARE(QLocale::system().name(), system.name());
    }
};

QTEST_MAIN(TestHungarian)
#include "tst_hungarian.moc"
