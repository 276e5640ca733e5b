/*
 * Builds the program's about box. lines() collects plain-text lines: the title, the version, the
 * form, the issuer, the licence and the library versions. The constructor escapes these lines into
 * one rich-text label placed beside the program icon, in a fixed-size layout with an OK button.
 * present() runs the box modally.
 */
#include "ui/aboutdialog.h"

#include "model/error.h"
#include "storage/cipher.h"
#include "ui/style.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLibraryInfo>
#include <QPushButton>
#include <QVBoxLayout>

namespace vkt::ui {

namespace {

// The version of the libcrypto the program loads, or why it cannot be
// loaded: the box still names the program when the library is missing.
QString cryptoLibrary()
{
    // A missing or unloadable library throws Error, and its message then stands in the library
    // list instead of a version, so lines() still returns all its entries.
    try {
        return storage::cipher::libraryVersion();
    } catch (const Error &e) {
        return e.message();
    }
}

} // namespace

QStringList AboutDialog::lines()
{
    return {
        applicationTitle(),
        QStringLiteral("Változat: %1").arg(QCoreApplication::applicationVersion()),
        QStringLiteral("Nyomtatvány: VKT10002, helyi iparűzési adóbevallás a 2009. adóévről, "
                       "Kerekvárda Önkormányzat illetékességi területére"),
        QStringLiteral("Kiadja: Kerekvárda Polgármesteri Hivatal"),
        QStringLiteral("Licenc: GNU General Public License 3. vagy későbbi változat (GPL-3.0-or-later). "
                       "A program szabad szoftver, a licenc feltételei szerint terjeszthető és "
                       "módosítható; garancia nélkül adjuk közre."),
        QStringLiteral("Felhasznált könyvtárak: Qt %1 (Core, Gui, Widgets, PrintSupport), %2")
            .arg(QString::fromLatin1(qVersion()), cryptoLibrary()),
    };
}

AboutDialog::AboutDialog(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Névjegy"));
    setObjectName(QStringLiteral("AboutDialog"));

    auto *icon = new QLabel(this);
    icon->setPixmap(programIcon().pixmap(64, 64));
    icon->setAlignment(Qt::AlignTop);

    const QStringList text = lines();
    // lines() always returns six entries, so text[0] and text[1] exist; each line is escaped so
    // that characters such as < or & show as text, not markup.
    QString html = QStringLiteral("<p><b style=\"font-size:large\">%1</b><br>%2</p>")
                       .arg(text[0].toHtmlEscaped(), text[1].toHtmlEscaped());
    for (qsizetype i = 2; i < text.size(); ++i)
        html += QStringLiteral("<p>%1</p>").arg(text[i].toHtmlEscaped());
    m_text = new QLabel(html, this);
    m_text->setObjectName(QStringLiteral("AboutText"));
    m_text->setTextFormat(Qt::RichText);
    m_text->setWordWrap(true);
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Keeps the wrapped text at least 60 average characters wide; with a 7 px average that is 420
    // px.
    m_text->setMinimumWidth(m_text->fontMetrics().averageCharWidth() * 60);
    // Read as one text by a screen reader, as it is shown.
    m_text->setAccessibleName(text.join(QLatin1Char('\n')));

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    // Kept so that okButton() can hand out the box's own button.
    m_ok = buttons->button(QDialogButtonBox::Ok);
    m_ok->setText(QStringLiteral("OK"));
    m_ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto *row = new QHBoxLayout;
    row->addWidget(icon);
    row->addWidget(m_text, 1);
    auto *column = new QVBoxLayout(this);
    column->addLayout(row);
    column->addWidget(buttons);
    // The dialog takes its layout's size hint and cannot be resized.
    column->setSizeConstraint(QLayout::SetFixedSize);
}

void AboutDialog::present(QWidget *parent)
{
    // Lives on the stack: exec() blocks until the box closes, and the dialog is destroyed on
    // return.
    AboutDialog dialog(parent);
    dialog.exec();
}

} // namespace vkt::ui
