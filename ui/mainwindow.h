#pragma once

#include "model/finding.h"
#include "model/returnmodel.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <memory>

class QAction;
class QKeyEvent;
class QRect;
class QLabel;
class QMenu;
class QScrollArea;
class QTabWidget;

namespace vkt {
class Interaction;
}

namespace vkt::ui {

class FillingCommands;
class FormNavigation;
class GuideWindow;
class HeaderBar;
class ReviewDock;
class SheetBuilder;
class TextEdit;

// The main window: the heading, the tab control with the main sheet and the
// supplementary sheets, every field of the return, the section highlighting,
// the wheel, and the menu with the program's commands.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(ReturnModel &model, QWidget *parent = nullptr);
    ~MainWindow() override;

    ReturnModel &model() const { return m_model; }

    // What the window is made of (tests and the commands look at it).
    QScrollArea *scrollArea() const { return m_scroll; }
    QTabWidget *pageControl() const;
    QWidget *control(QStringView fieldName) const; // the control of a field
    HeaderBar *header(QStringView name) const;     // LMDFill1 ...
    QWidget *panel(QStringView name) const;        // Panel2 ...
    QLabel *label(QStringView name) const;         // the named fixed labels
    QAction *menuItem(QStringView name) const;     // Nyomtats1 ...
    QString &printIdentifier() { return m_printIdentifier; }
    GuideWindow *guideWindow() const { return m_guide; }
    // Puts in another answerer of the commands' prompts, notices and file
    // choices than the window's own dialogs (a recording one in tests).
    void setInteraction(std::unique_ptr<Interaction> interaction);
    ReviewDock *reviewDock() const { return m_review; } // nullptr until first shown

    // The size of the form description (as much of it as the area holds),
    // centred on a screen's work area.
    void placeCentred(const QRect &area);

    // Lights the section header `header` (LMDFill1 ... LMDFill6) and dims the
    // other five. Entering a section panel lights its header; at start
    // section I (LMDFill1) is lit.
    void highlight(const QString &header);

    // One wheel notch: 20 pixels down (towards the user) or up.
    void wheelDown();
    void wheelUp();

    // Another tab was chosen: the sheet shows from its top, the focus on its
    // first field (on the tab bar while the arrows move along it).
    void onTabChanged();
    // Another return is shown (at start, after "Új kitöltés", a load, an
    // open or an import): the main sheet from its top, section I lit, the
    // keyboard in its first field ("Adózó neve"), so that the first key
    // typed is the taxpayer's name.
    void showFromTheTop();

    // The menu.
    void printReturn();
    // "Ellenőrzés": the list of the checks' findings beside the form.
    void showReview();
    // F9: the list shown, or closed when it is shown; Esc in the list closes it.
    void toggleReview();
    void closeReview();
    // Shows the field of a finding: its tab, scrolled into view, focused (a
    // table's cell made current).
    void goToFinding(const Finding &finding);
    void showGuide();
    // "Névjegy": the program's name, version, licence, form and libraries.
    void showAbout();
    void exitProgram();

    // The guide opened at the paragraph of a field (its top for "" or a field
    // the guide does not speak of).
    void showGuideAt(const QString &fieldName);
    // Pointer help: the next click on a field opens the guide at its paragraph.
    void pickFieldForGuide();

    // F10: the keyboard goes to the menu bar, its first item lit.
    void openMenuBar();

    // The commands on whole fillings (save, load, open, the recent list,
    // the question before the program ends).
    FillingCommands *fillings() const { return m_fillings; }

signals:
    // The program ends now ("Kilépés" or the close box, nothing left unsaved
    // or the question answered).
    void ending();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void buildContent();
    void buildMenu();
    void closeMenuBar();
    bool menuBarKey(QKeyEvent *event);
    TextEdit *focusHolder() const; // Edit11
    void onFocusChanged(QWidget *old, QWidget *now);
    // Brings a control into view; `margin` pixels around it come along
    // (as far as the content reaches).
    void scrollIntoView(QWidget *widget, int margin = 0);
    QWidget *panelOf(QWidget *widget) const;

    ReturnModel &m_model;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_content = nullptr;
    // The panels, labels and fields, each sheet built when it is first shown
    // or one of its widgets is asked for.
    std::unique_ptr<SheetBuilder> m_sheets;
    FormNavigation *m_navigation = nullptr; // the keyboard's way through the sheets
    bool m_placingFocus = false;            // a sheet change puts the focus: no entering
    QPointer<QWidget> m_focusBeforeReview;  // where the list of findings was opened from
    QHash<QString, QAction *> m_menu;
    QPointer<QWidget> m_lastPanel;       // section panel of the last focused control
    QPointer<QWidget> m_focusBeforeMenu; // where F10 came from
    int m_shownTab = 0;
    int m_wheelRest = 0;
    Qt::FocusReason m_focusReason = Qt::OtherFocusReason; // of the last focus change
    QString m_printIdentifier;
    std::unique_ptr<Interaction> m_dialogs;
    QMenu *m_recentMenu = nullptr; // "Legutóbbiak"
    FillingCommands *m_fillings = nullptr;
    GuideWindow *m_guide = nullptr; // made on first use
    ReviewDock *m_review = nullptr; // made on first use
};

} // namespace vkt::ui
