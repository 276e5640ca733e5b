#include "ui/reviewlist.h"

#include "rules/checks.h"
#include "ui/findingplace.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace vkt::ui {

namespace {

enum Column { LevelColumn, SheetColumn, RowColumn, TextColumn };

QIcon levelIcon(Level level)
{
    return QApplication::style()->standardIcon(level == Level::Error ? QStyle::SP_MessageBoxCritical
                                                                     : QStyle::SP_MessageBoxWarning);
}

// Every column wraps its text: a line is as tall as its longest cell needs
// at the columns' present widths, and a few pixels more, so that lines of
// several rows of text do not touch.
class WrappingDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    static constexpr int gap = 6;
    static constexpr int measureSlack = 8;

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem wrapped = option;
        // The style wraps only within a valid rectangle; measured a little
        // narrower than the column, so that the painted text, which loses
        // the cell's margins, never needs a line more than measured.
        if (const auto *view = qobject_cast<const QTreeView *>(option.widget))
            wrapped.rect = QRect(0, 0, std::max(view->columnWidth(index.column()) - measureSlack, 1),
                                 std::max(option.rect.height(), 1));
        wrapped.features |= QStyleOptionViewItem::WrapText;
        return QStyledItemDelegate::sizeHint(wrapped, index) + QSize(0, gap);
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem wrapped = option;
        wrapped.features |= QStyleOptionViewItem::WrapText;
        QStyledItemDelegate::paint(painter, wrapped, index);
    }
};

} // namespace

FindingList::FindingList(QWidget *parent) : QTreeWidget(parent)
{
    setObjectName(QStringLiteral("FindingList"));
    setAccessibleName(QStringLiteral("Az ellenőrzés megállapításai"));
    setAccessibleDescription(
        QStringLiteral("Soronként egy hiba vagy figyelmeztetés. Enter: a mezőhöz ugrik, Esc vagy F9: bezárja."));
    setColumnCount(4);
    setHeaderLabels({QStringLiteral("Szint"), QStringLiteral("Lap"), QStringLiteral("Sor"), QStringLiteral("Teendő")});
    setRootIsDecorated(false);
    setUniformRowHeights(false);
    setWordWrap(true);
    setAlternatingRowColors(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    header()->setStretchLastSection(true);
    header()->setSectionResizeMode(LevelColumn, QHeaderView::ResizeToContents);
    header()->setSectionResizeMode(SheetColumn, QHeaderView::ResizeToContents);
    header()->setSectionResizeMode(RowColumn, QHeaderView::Interactive);
    header()->resizeSection(RowColumn, 110);
    setItemDelegate(new WrappingDelegate(this));
    // The lines' heights follow the columns' widths.
    connect(header(), &QHeaderView::sectionResized, this, [this] { scheduleDelayedItemsLayout(); });
    connect(this, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem *item) {
        const int i = indexOfTopLevelItem(item);
        if (i >= 0 && std::size_t(i) < m_findings.size())
            emit findingActivated(m_findings[std::size_t(i)]);
    });
}

void FindingList::setFindings(std::vector<Finding> findings)
{
    if (findings == m_findings)
        return;
    // The selected line stays on its finding while the list changes.
    const int current = indexOfTopLevelItem(currentItem());
    const Finding selected =
        current >= 0 && std::size_t(current) < m_findings.size() ? m_findings[std::size_t(current)] : Finding{};
    m_findings = std::move(findings);
    // The lines are rewritten in place; the lines past the last finding go,
    // and the view lays out and paints the list again at once, so that no
    // line of a finding that is gone stays on the screen.
    while (topLevelItemCount() > int(m_findings.size()))
        delete takeTopLevelItem(topLevelItemCount() - 1);
    for (std::size_t i = 0; i < m_findings.size(); ++i) {
        const Finding &f = m_findings[i];
        QTreeWidgetItem *item = topLevelItem(int(i));
        if (!item)
            addTopLevelItem(item = new QTreeWidgetItem);
        const FindingPlace place = findingPlace(f);
        const QString texts[] = {levelName(f.level), place.sheet, place.row, f.text};
        for (int column = LevelColumn; column <= TextColumn; ++column) {
            item->setText(column, texts[column]);
            // The whole text, also where a narrow column cuts it.
            item->setToolTip(column, texts[column]);
        }
        item->setIcon(LevelColumn, levelIcon(f.level));
        // Said by a screen reader as the line's level.
        item->setData(LevelColumn, Qt::AccessibleTextRole, levelName(f.level));
    }
    scheduleDelayedItemsLayout();
    viewport()->update();
    const auto again = std::find(m_findings.begin(), m_findings.end(), selected);
    if (current >= 0 && again != m_findings.end())
        setCurrentItem(topLevelItem(int(again - m_findings.begin())));
}

QString findingSummary(const std::vector<Finding> &findings)
{
    const auto errors =
        std::count_if(findings.begin(), findings.end(), [](const Finding &f) { return f.level == Level::Error; });
    const auto warnings = qsizetype(findings.size()) - errors;
    if (findings.empty())
        return QStringLiteral("Az ellenőrzés nem talált hibát.");
    QStringList parts;
    if (errors)
        parts << QStringLiteral("%1 hiba").arg(errors);
    if (warnings)
        parts << QStringLiteral("%1 figyelmeztetés").arg(warnings);
    return parts.join(QStringLiteral(", "));
}

// ---------------------------------------------------------------------------

ReviewDock::ReviewDock(ReturnModel &model, QWidget *parent)
    : QDockWidget(QStringLiteral("Ellenőrzés"), parent), m_model(model)
{
    setObjectName(QStringLiteral("ReviewDock"));
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    auto *body = new QWidget(this);
    auto *box = new QVBoxLayout(body);
    box->setContentsMargins(4, 4, 4, 4);
    m_summary = new QLabel(body);
    m_summary->setObjectName(QStringLiteral("ReviewSummary"));
    m_summary->setWordWrap(true);
    m_list = new FindingList(body);
    box->addWidget(m_summary);
    box->addWidget(m_list, 1);
    setWidget(body);
    connect(&m_model, &ReturnModel::fieldChanged, this, &ReviewDock::scheduleRefresh);
    connect(&m_model, &ReturnModel::elementChanged, this, &ReviewDock::scheduleRefresh);
}

void ReviewDock::scheduleRefresh()
{
    // One keystroke writes many fields through the rules: the checks run
    // once, after the keystroke, and only while the list is shown.
    if (m_refreshPending || isHidden())
        return;
    m_refreshPending = true;
    QTimer::singleShot(0, this, [this] {
        m_refreshPending = false;
        if (!isHidden())
            refresh();
    });
}

void ReviewDock::refresh()
{
    std::vector<Finding> findings = rules::reviewReturn(m_model);
    m_summary->setText(findingSummary(findings));
    m_list->setFindings(std::move(findings));
}

void ReviewDock::showEvent(QShowEvent *event)
{
    refresh();
    QDockWidget::showEvent(event);
}

// ---------------------------------------------------------------------------

PrintQuestionDialog::PrintQuestionDialog(const std::vector<Finding> &findings, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("PrintQuestion"));
    setWindowTitle(QStringLiteral("Ellenőrzés"));
    auto *box = new QVBoxLayout(this);
    auto *question = new QLabel(QStringLiteral("Az ellenőrzés a bevallásban ezt találta: %1. Kinyomtatja így is, vagy "
                                               "visszatér a javításhoz?")
                                    .arg(findingSummary(findings)),
                                this);
    question->setObjectName(QStringLiteral("PrintQuestionText"));
    question->setWordWrap(true);
    m_list = new FindingList(this);
    m_list->setFindings(findings);
    auto *buttons = new QDialogButtonBox(this);
    m_print = buttons->addButton(QStringLiteral("Nyomtatás így is"), QDialogButtonBox::AcceptRole);
    m_back = buttons->addButton(QStringLiteral("Vissza a javításhoz"), QDialogButtonBox::RejectRole);
    m_back->setDefault(true);
    m_back->setFocus();
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    box->addWidget(question);
    box->addWidget(m_list, 1);
    box->addWidget(buttons);
    resize(680, 360);
}

} // namespace vkt::ui
