#include "ui/mainwindow.h"

#include "rules/checks.h"
#include "ui/reviewlist.h"

#include "model/error.h"
#include "model/interaction.h"
#include "ui/aboutdialog.h"
#include "ui/errorbox.h"
#include "ui/fieldwidgets.h"
#include "ui/fillingcommands.h"
#include "ui/formnavigation.h"
#include "ui/layout.h"
#include "ui/sheetbuilder.h"
#include "ui/stringgrid.h"
#include "ui/style.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QScopedValueRollback>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>
#include <functional>

#include "ui/dialogs.h"
#include "ui/guidewindow.h"
#include "ui/printpreview.h"

namespace vkt::ui {

namespace {

// The distance from one row of the form to the next.
constexpr int kRowPitch = 24;

QString key(QStringView name) { return name.toString().toLower(); }

} // namespace

MainWindow::MainWindow(ReturnModel &model, QWidget *parent) : QMainWindow(parent), m_model(model)
{
    const layout::WindowSpec &def = layout::mainWindow();
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(def.caption);
    // Slim caption bar with the close box only.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    setFont(toFont(def.font));
    // The form's own colours, whatever the system's scheme.
    setPalette(formPalette());
    setBackground(this, toColor(def.background));
    resize(def.width, def.height);

    m_dialogs = std::make_unique<WidgetDialogs>(this);
    statusBar()->setObjectName(QStringLiteral("StatusLine"));

    buildMenu();
    buildContent();

    // The commands on whole fillings; the start state counts as saved.
    m_fillings = new FillingCommands(m_model, this, m_dialogs, m_recentMenu);

    connect(&m_model, &ReturnModel::elementChanged, this,
            [this](DisplayElement *element) { m_sheets->showState(*element); });
    connect(qApp, &QApplication::focusChanged, this, &MainWindow::onFocusChanged);
    qApp->installEventFilter(this);

    highlight(QStringLiteral("LMDFill1"));
    // The first control in tab order takes the focus when the window becomes active.
    focusHolder()->setFocus(Qt::OtherFocusReason);
}

MainWindow::~MainWindow()
{
    // The children go after this part of the window: nothing may call back into it.
    qApp->removeEventFilter(this);
    disconnect(qApp, nullptr, this, nullptr);
    disconnect(&m_model, nullptr, this, nullptr);
    disconnect(pageControl(), nullptr, this, nullptr);
    disconnect(m_scroll->verticalScrollBar(), nullptr, this, nullptr);
}

void MainWindow::buildMenu()
{
    // Every item has a mnemonic (the letter after "&", Alt+letter) and, where
    // the desktop has one, the standard shortcut.
    struct Item {
        const char *name;
        const char *caption;
        QKeySequence shortcut;
        std::function<void()> handler;
    };
    const Item items[] = {
        {"Nyomtats1", "&Nyomtatás", QKeySequence(Qt::CTRL | Qt::Key_P), [this] { printReturn(); }},
        {"Ellenrzs1", "&Ellenőrzés", QKeySequence(Qt::Key_F9), [this] { toggleReview(); }},
        {"Kitltsmentse1", "Űrlap &mentése", QKeySequence(Qt::CTRL | Qt::Key_S), [this] { m_fillings->saveFilling(); }},
        {"Kitltttrlapbetltse1", "Kitöltött űrlap &betöltése", QKeySequence(Qt::CTRL | Qt::Key_L),
         [this] { m_fillings->loadFilling(); }},
        {"Mentsmsknt1", "Men&tés másként…", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S),
         [this] { m_fillings->saveFillingAs(); }},
        {"Megnyits1", "Me&gnyitás…", QKeySequence(Qt::CTRL | Qt::Key_O),
         [this] { m_fillings->openFillingFromDialog(); }},
        {"UjKitoltes1", "Ú&j kitöltés", QKeySequence(Qt::CTRL | Qt::Key_N), [this] { m_fillings->newFilling(); }},
        {"Exportalas1", "E&xportálás…", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E),
         [this] { m_fillings->exportReturn(); }},
        {"Importalas1", "&Importálás…", QKeySequence(Qt::CTRL | Qt::Key_I), [this] { m_fillings->importReturn(); }},
        {"BeolvasasPapirrol1", "Beolvasás &papírról…", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_I),
         [this] { m_fillings->scanReturn(); }},
        {"Kilps1", "&Kilépés", QKeySequence(Qt::CTRL | Qt::Key_Q), [this] { exitProgram(); }},
    };
    // "Súgó", the last on the menu bar: the filling guide and "Névjegy".
    const Item helpItems[] = {
        {"Kitltsitmutat1", "Kitöltési ú&tmutató", QKeySequence(Qt::Key_F1), [this] { showGuide(); }},
        {"Nvjegy1", "&Névjegy", QKeySequence(), [this] { showAbout(); }},
    };
    const auto addItem = [this](QWidget *to, const Item &item) {
        QAction *action = to->addAction(QString::fromUtf8(item.caption));
        action->setObjectName(QString::fromLatin1(item.name));
        action->setShortcut(item.shortcut);
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, this, item.handler);
        m_menu.insert(key(action->objectName()), action);
    };
    // A drop-down menu of the bar, in the form's colours as the bar is.
    const auto addMenu = [this](QMenuBar *bar, const QString &caption, const char *name) {
        auto *menu = new QMenu(caption, this);
        menu->setObjectName(QString::fromLatin1(name));
        menu->setPalette(formPalette());
        QAction *action = bar->addMenu(menu);
        action->setObjectName(menu->objectName());
        m_menu.insert(key(action->objectName()), action);
        return menu;
    };
    QMenuBar *bar = menuBar();
    bar->setObjectName(QStringLiteral("AdvMainMenu1"));
    for (const Item &item : items)
        addItem(bar, item);
    // The last fillings, newest first, after the file commands; choosing one
    // opens it as "Megnyitás…" does (the filling commands fill it).
    m_recentMenu = addMenu(bar, QStringLiteral("&Legutóbbiak"), "Legutobbiak1");
    bar->insertAction(menuItem(u"Kilps1"), menuItem(u"Legutobbiak1"));
    QMenu *help = addMenu(bar, QStringLiteral("&Súgó"), "Sg1");
    for (const Item &item : helpItems)
        addItem(help, item);
    // An item chosen from a drop-down: the keyboard goes back to the form.
    connect(bar, &QMenuBar::triggered, this, &MainWindow::closeMenuBar);

    // Help at the field: F1 (the guide item's key) opens the guide at the
    // focused field's paragraph, Shift+F1 at the paragraph of the field
    // clicked next.
    auto *pointerHelp = new QAction(this);
    pointerHelp->setObjectName(QStringLiteral("PointerHelp"));
    pointerHelp->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F1));
    connect(pointerHelp, &QAction::triggered, this, &MainWindow::pickFieldForGuide);
    addAction(pointerHelp);

    // F10 takes the keyboard to the menu bar: the first item lit, Left and
    // Right move along, Enter, Space or an item's letter chooses, Esc goes back.
    auto *f10 = new QShortcut(QKeySequence(Qt::Key_F10), this);
    connect(f10, &QShortcut::activated, this, &MainWindow::openMenuBar);
    // The menu bar's keys and focus reach eventFilter through the filter on
    // the whole program.
}

void MainWindow::openMenuBar()
{
    QMenuBar *bar = menuBar();
    if (bar->actions().isEmpty())
        return;
    if (QApplication::focusWidget() != bar)
        m_focusBeforeMenu = QApplication::focusWidget();
    bar->setFocus(Qt::MenuBarFocusReason);
    bar->setActiveAction(bar->actions().constFirst());
}

void MainWindow::closeMenuBar()
{
    QMenuBar *bar = menuBar();
    bar->setActiveAction(nullptr);
    QWidget *back = m_focusBeforeMenu ? m_focusBeforeMenu.data() : focusHolder();
    m_focusBeforeMenu = nullptr;
    if (QApplication::focusWidget() == bar)
        back->setFocus(Qt::MenuBarFocusReason);
}

bool MainWindow::menuBarKey(QKeyEvent *event)
{
    QMenuBar *bar = menuBar();
    QAction *chosen = nullptr;
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_F10:
        closeMenuBar();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        chosen = bar->activeAction();
        break;
    default:
        // An item's letter chooses it, with or without Alt.
        if (event->text().size() == 1 && !(event->modifiers() & ~(Qt::AltModifier | Qt::ShiftModifier))) {
            const QKeySequence letter(QKeySequence::mnemonic(QStringLiteral("&") + event->text()));
            for (QAction *action : bar->actions())
                if (QKeySequence::mnemonic(action->text()) == letter)
                    chosen = action;
        }
        if (!chosen)
            return false; // Left and Right: the menu bar moves along itself
    }
    if (chosen && chosen->menu()) {
        if (chosen->isEnabled())
            bar->setActiveAction(chosen); // opens its drop-down
        return true;
    }
    closeMenuBar();
    if (chosen && chosen->isEnabled())
        chosen->trigger();
    return true;
}

void MainWindow::buildContent()
{
    const layout::WindowSpec &def = layout::mainWindow();

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("ScrollBox"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    // The scrolling area is no stop of its own: Tab after the last field
    // comes round to the focus holder.
    m_scroll->setFocusPolicy(Qt::NoFocus);
    // A window narrower than the form scrolls sideways too, so that the
    // amount column can always be reached.
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scroll->setWidgetResizable(false);
    setBackground(m_scroll->viewport(), toColor(def.background));
    setCentralWidget(m_scroll);

    m_content = new QWidget;
    m_content->setObjectName(QStringLiteral("Content"));
    setBackground(m_content, toColor(def.background));
    const int contentWidth = def.panel1.right() + def.panel1.x;
    m_content->setFixedSize(contentWidth, def.contentHeight);

    m_sheets = std::make_unique<SheetBuilder>(m_model, m_content);
    m_navigation = new FormNavigation(this, *m_sheets);

    m_scroll->setWidget(m_content);
    m_scroll->verticalScrollBar()->setSingleStep(def.wheelStep);
    // The main sheet: what the first screen shows now, the rest as soon as
    // the window has been painted (or when anything asks for it).
    const QString first = layout::tabs().front().sheet;
    int screenHeight = def.height;
    if (QScreen *screen = QGuiApplication::primaryScreen())
        screenHeight = screen->availableGeometry().height();
    m_sheets->buildPanels(first, screenHeight - def.panel1.y - def.pageControl.y);
    m_content->installEventFilter(this);
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        if (QWidget *page = pageControl()->currentWidget())
            m_sheets->buildSheet(page->objectName());
    });
    connect(pageControl(), &QTabWidget::currentChanged, this, [this](int index) {
        if (QWidget *page = pageControl()->widget(index))
            m_sheets->buildSheet(page->objectName());
        m_shownTab = index;
        onTabChanged();
    });
}

void MainWindow::placeCentred(const QRect &area)
{
    const layout::WindowSpec &def = layout::mainWindow();
    const QSize size(std::min(def.width, area.width()), std::min(def.height, area.height()));
    setGeometry(QRect(
        QPoint(area.x() + (area.width() - size.width()) / 2, area.y() + (area.height() - size.height()) / 2), size));
}

bool MainWindow::focusNextPrevChild(bool next)
{
    return m_navigation->moveFocus(next) || QMainWindow::focusNextPrevChild(next);
}

QTabWidget *MainWindow::pageControl() const { return m_sheets->pageControl(); }

TextEdit *MainWindow::focusHolder() const { return m_sheets->focusHolder(); }

QWidget *MainWindow::control(QStringView fieldName) const { return m_sheets->control(fieldName); }

HeaderBar *MainWindow::header(QStringView name) const { return m_sheets->header(name); }

QWidget *MainWindow::panel(QStringView name) const { return m_sheets->panel(name); }

QLabel *MainWindow::label(QStringView name) const { return m_sheets->label(name); }

void MainWindow::setInteraction(std::unique_ptr<Interaction> interaction) { m_dialogs = std::move(interaction); }

QAction *MainWindow::menuItem(QStringView name) const { return m_menu.value(key(name)); }

// ------------------------------------------------------------ highlighting

void MainWindow::highlight(const QString &headerName) { m_sheets->lightHeader(headerName); }

QWidget *MainWindow::panelOf(QWidget *widget) const
{
    for (QWidget *w = widget; w && w != this; w = w->parentWidget())
        if (w->property(kSectionHeaderProperty).isValid())
            return w;
    return nullptr;
}

void MainWindow::onFocusChanged(QWidget *, QWidget *now)
{
    if (!now || now->window() != this)
        return; // a dialog, a menu or the calendar: the window keeps its state
    // Bring the focused control into view: the focus holder with the top of
    // the form; a control reached by the keyboard with a row around it, so
    // that the row after it (or before it, going back) shows too.
    if (now == focusHolder()) {
        m_scroll->verticalScrollBar()->setValue(0);
        m_scroll->horizontalScrollBar()->setValue(0);
    } else if (m_content->isAncestorOf(now)) {
        QWidget *target = now;
        // A radio or tick item shows with its text: keep the whole item in view.
        if (qobject_cast<QAbstractButton *>(now) && now->parentWidget())
            target = now->parentWidget();
        const bool byKeyboard = m_focusReason == Qt::TabFocusReason || m_focusReason == Qt::BacktabFocusReason;
        if (byKeyboard) {
            // The next stop of the Tab key (the one before, going back)
            // comes along where the view holds both.
            if (QWidget *next = m_navigation->neighbour(now, m_focusReason == Qt::TabFocusReason))
                scrollIntoView(qobject_cast<QAbstractButton *>(next) ? next->parentWidget() : next);
        }
        scrollIntoView(target, byKeyboard ? kRowPitch : 0);
    }
    QWidget *entered = panelOf(now);
    if (pageControl()->currentIndex() != m_shownTab || m_placingFocus) {
        // The tab control moves the focus onto the new sheet while it switches;
        // that is no entering: onTabChanged follows at once.
        m_lastPanel = nullptr;
        return;
    }
    if (entered && entered != m_lastPanel.data())
        highlight(entered->property(kSectionHeaderProperty).toString());
    m_lastPanel = entered;
}

// ------------------------------------------------------------ wheel and tabs

void MainWindow::scrollIntoView(QWidget *widget, int margin)
{
    // Just so far that the whole control and its margin are in view (the top
    // and left of it when it is larger than the view).
    const QRect r = QRect(widget->mapTo(m_content, QPoint(0, 0)), widget->size())
                        .adjusted(0, -margin, 0, margin)
                        .intersected(m_content->rect());
    auto bring = [](QScrollBar *bar, int first, int last, int view) {
        int value = bar->value();
        if (last >= value + view)
            value = last - view + 1;
        if (first < value)
            value = first;
        bar->setValue(value);
    };
    bring(m_scroll->verticalScrollBar(), r.top(), r.bottom(), m_scroll->viewport()->height());
    bring(m_scroll->horizontalScrollBar(), r.left(), r.right(), m_scroll->viewport()->width());
}

void MainWindow::wheelDown()
{
    QScrollBar *bar = m_scroll->verticalScrollBar();
    bar->setValue(bar->value() + layout::mainWindow().wheelStep);
}

void MainWindow::wheelUp()
{
    QScrollBar *bar = m_scroll->verticalScrollBar();
    bar->setValue(bar->value() - layout::mainWindow().wheelStep);
}

void MainWindow::onTabChanged()
{
    // The sheet shows from its top. The focus that the change puts on its
    // first field enters no section: the headers keep their colours, and
    // the next field the user goes to lights its section, even the same one.
    m_scroll->verticalScrollBar()->setValue(0);
    m_scroll->horizontalScrollBar()->setValue(0);
    const QScopedValueRollback placing(m_placingFocus, true);
    m_navigation->focusShownSheet();
    m_lastPanel = nullptr;
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn)
        m_focusReason = static_cast<QFocusEvent *>(event)->reason();
    if (event->type() == QEvent::MouseButtonPress && m_lastPanel.isNull() && watched->isWidgetType()) {
        // A click into the field that a sheet change put the focus on enters
        // its section, as a click into any other field does.
        QWidget *focus = QApplication::focusWidget();
        const QString field = focus && focus->window() == this ? fieldNameOf(focus) : QString();
        if (!field.isEmpty() && fieldNameOf(static_cast<QWidget *>(watched)) == field) {
            if (QWidget *entered = panelOf(focus)) {
                highlight(entered->property(kSectionHeaderProperty).toString());
                m_lastPanel = entered;
            }
        }
    }
    if (watched == m_content && event->type() == QEvent::Paint) {
        // The first screen is painted: the rest of the main sheet follows,
        // and the icon (whose images take as long to read as the first
        // screen to build).
        m_content->removeEventFilter(this);
        QTimer::singleShot(0, this, [this] {
            m_sheets->buildSheet(layout::tabs().front().sheet);
            setWindowIcon(programIcon());
        });
        return false;
    }
    if (watched == menuBar()) {
        if (event->type() == QEvent::KeyPress && menuBar()->hasFocus())
            return menuBarKey(static_cast<QKeyEvent *>(event));
        // Leaving the bar unlights it; its own drop-down opening does not.
        if (event->type() == QEvent::FocusOut && static_cast<QFocusEvent *>(event)->reason() != Qt::PopupFocusReason)
            menuBar()->setActiveAction(nullptr);
        return QMainWindow::eventFilter(watched, event);
    }
    if (event->type() != QEvent::Wheel || !watched->isWidgetType())
        return QMainWindow::eventFilter(watched, event);
    auto *target = static_cast<QWidget *>(watched);
    // The list of findings beside the form scrolls itself.
    if (target->window() != this || (m_review && m_review->isAncestorOf(target)))
        return false;
    auto *wheel = static_cast<QWheelEvent *>(event);
    // The control with the focus has the first say: a focused table moves its
    // current row; every other control leaves the wheel to the window.
    QWidget *focus = QApplication::focusWidget();
    for (QWidget *w = focus; w && w != this; w = w->parentWidget()) {
        if (auto *grid = qobject_cast<StringGrid *>(w)) {
            grid->wheelRows(wheel->angleDelta().y());
            wheel->accept();
            return true;
        }
    }
    m_wheelRest += wheel->angleDelta().y();
    while (m_wheelRest <= -120) {
        m_wheelRest += 120;
        wheelDown();
    }
    while (m_wheelRest >= 120) {
        m_wheelRest -= 120;
        wheelUp();
    }
    wheel->accept();
    return true;
}

// ------------------------------------------------------------ menu

void MainWindow::printReturn()
{
    // The checks come first; their findings never block printing.
    guarded(this, [&] {
        const std::vector<Finding> findings = rules::reviewReturn(m_model);
        if (!findings.empty() && !m_dialogs->printDespiteFindings(findings)) {
            showReview();
            goToFinding(findings.front());
            return;
        }
        runPrintCommand(this, m_model, m_printIdentifier, m_dialogs.get());
    });
}

void MainWindow::toggleReview()
{
    if (m_review && m_review->isVisible())
        closeReview();
    else
        showReview();
}

void MainWindow::closeReview()
{
    if (!m_review || m_review->isHidden())
        return;
    const bool hadFocus = m_review->isAncestorOf(QApplication::focusWidget());
    m_review->hide();
    // The keyboard goes back to where the list was opened from.
    if (hadFocus || !QApplication::focusWidget()) {
        QWidget *back = m_focusBeforeReview && m_focusBeforeReview->isVisible() ? m_focusBeforeReview.data()
                                                                                : m_navigation->firstField();
        if (back)
            back->setFocus(Qt::OtherFocusReason);
    }
}

void MainWindow::showReview()
{
    if (!m_review) {
        m_review = new ReviewDock(m_model, this);
        m_review->setMinimumWidth(360);
        addDockWidget(Qt::RightDockWidgetArea, m_review);
        connect(m_review->list(), &FindingList::findingActivated, this, &MainWindow::goToFinding);
        // Esc in the list closes it.
        auto *escape =
            new QShortcut(QKeySequence(Qt::Key_Escape), m_review, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
        connect(escape, &QShortcut::activated, this, &MainWindow::closeReview);
        m_review->hide();
    }
    if (QWidget *focus = QApplication::focusWidget();
        focus && focus->window() == this && !m_review->isAncestorOf(focus))
        m_focusBeforeReview = focus;
    if (m_review->isHidden()) {
        // The form keeps its width: the window grows by the list where the
        // screen has room (once: a window that grew for the list before, and
        // kept its width when the list was closed, has room already).
        if (!isMaximized() && !isFullScreen()) {
            const QRect room = screen() ? screen()->availableGeometry() : QRect();
            const int wanted = std::max(width(), layout::mainWindow().width + m_review->minimumWidth() + 80);
            resize(room.isValid() ? std::min(wanted, room.width()) : wanted, height());
        }
        m_review->show();
    }
    m_review->raise();
    m_review->list()->setFocus(Qt::OtherFocusReason);
    if (!m_review->list()->currentItem() && m_review->list()->topLevelItemCount() > 0)
        m_review->list()->setCurrentItem(m_review->list()->topLevelItem(0));
}

void MainWindow::goToFinding(const Finding &finding)
{
    const layout::FieldLayout *look = layout::fieldLayout(finding.field);
    QWidget *widget = control(finding.field);
    if (!look || !widget)
        return;
    if (const layout::TabSpec *tab = layout::tab(look->tab); tab && pageControl()->currentIndex() != tab->index)
        pageControl()->setCurrentIndex(tab->index);
    QWidget *target = widget;
    if (auto *group = dynamic_cast<ItemGroup *>(widget)) {
        // The chosen item, else the first one.
        const Field &f = m_model.field(finding.field);
        const int item = f.kind() == FieldKind::RadioGroup ? std::max(0, f.itemIndex()) : 0;
        if (QAbstractButton *button = group->button(item))
            target = button;
    } else if (auto *grid = qobject_cast<StringGrid *>(widget); grid && finding.isCell()) {
        const QModelIndex cell = grid->model()->index(finding.row - 1, finding.column - 1);
        grid->setCurrentIndex(cell);
        grid->scrollTo(cell);
    }
    target->setFocus(Qt::OtherFocusReason);
    scrollIntoView(target);
}

void MainWindow::showGuide()
{
    // At the paragraph of the focused field, if a field of this window has the focus.
    QWidget *focus = QApplication::focusWidget();
    showGuideAt(focus && focus->window() == this ? fieldNameOf(focus) : QString());
}

void MainWindow::showAbout() { AboutDialog::present(this); }

void MainWindow::showGuideAt(const QString &fieldName)
{
    // Modal: the main window waits until the guide is closed. The window is
    // made on first use and kept, with what the user typed into it, until
    // the program ends.
    guarded(this, [&] {
        if (!m_guide)
            m_guide = new GuideWindow(this);
        m_guide->showModallyAt(guidePlaceOf(fieldName));
    });
}

void MainWindow::pickFieldForGuide()
{
    PointerHelp::start(this, [this](QWidget *clicked) { showGuideAt(fieldNameOf(clicked)); });
}

void MainWindow::exitProgram()
{
    if (!m_fillings->mayEnd())
        return;
    emit ending();
    QCoreApplication::exit(0);
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    if (!m_fillings->mayEnd()) {
        event->ignore(); // back to the form
        return;
    }
    event->accept();
    emit ending();
    QCoreApplication::exit(0);
}

} // namespace vkt::ui
