#pragma once

#include <QHash>
#include <QList>
#include <QPair>
#include <QSet>
#include <QString>

class QLabel;
class QTabWidget;
class QWidget;

namespace vkt {
class DisplayElement;
class Field;
class ReturnModel;
} // namespace vkt

namespace vkt::layout {
struct FieldLayout;
struct PanelSpec;
} // namespace vkt::layout

namespace vkt::ui {

class HeaderBar;
class TextEdit;

// The section panels carry, under this property, the name of the header
// they light when entered.
inline constexpr char kSectionHeaderProperty[] = "vktSectionHeader";

// Builds the form in the scrolling content of the main window and keeps its
// widgets by name: Panel1 with the tab control and its sheets, then sheet by
// sheet the panels with their header bars, the group boxes, the fixed labels,
// the captions and the field controls, and the tab order through them.
//
// A sheet is built when it is first shown or when one of its widgets is
// asked for; the first screen can be built ahead of the rest.
class SheetBuilder {
public:
    // Builds Panel1 with its labels, the tab control with its empty sheets
    // and the focus holder into `content`.
    SheetBuilder(ReturnModel &model, QWidget *content);

    QTabWidget *pageControl() const { return m_pageControl; }
    TextEdit *focusHolder() const { return m_focusHolder; }

    // Builds the whole sheet, unless it is built already.
    void buildSheet(const QString &sheetName);
    // Builds the panels of a sheet whose top lies above the given height (in
    // the sheet) and are not built yet.
    void buildPanels(const QString &sheetName, int above);
    bool isBuilt(const QString &sheetName) const { return m_builtSheets.contains(sheetName); }

    // The widgets by name; the sheet that holds the one asked for is built
    // first if needed. nullptr for a name the form does not have.
    QWidget *control(QStringView fieldName); // the control of a field
    HeaderBar *header(QStringView name);     // LMDFill1 ...
    QWidget *panel(QStringView name);        // Panel1, the sheets, panels and group boxes
    QLabel *label(QStringView name);         // the named fixed labels

    // Edit11, the tab bar, then the built fields in reading order (a choice
    // group by its items).
    const QList<QWidget *> &tabChain() const { return m_tabChain; }

    // Shows the highlightable header `name` highlighted and the others
    // dimmed, also those built later.
    void lightHeader(const QString &name);

    // A group box enabled, a warning shown as the display element says.
    void showState(const DisplayElement &element);

private:
    struct PanelBatch;

    void buildFrame(QWidget *content);
    // A panel with its header bar and group boxes, into the batch.
    void buildPanel(const layout::PanelSpec &p, QWidget *sheet, PanelBatch &batch);
    // The fixed labels of a panel or group box.
    void buildLabelsIn(QWidget *container);
    // The fields of the sheet that lie in the panels named, in reading order.
    void buildFields(const QString &sheetName, QWidget *sheet, const QSet<QString> &panelNames);
    // A field's control with its caption, unit and suffix; a caption that
    // grew upwards is noted. nullptr for a field that has no control.
    QWidget *buildField(const layout::FieldLayout &look, Field &field, QWidget *sheet,
                        QList<QPair<QLabel *, const layout::FieldLayout *>> &grownCaptions);
    void buildSheetOf(const QString &container);
    void buildTabOrder();
    // Choice items of the sheet with the same text get their group's name too.
    void nameItemsApart(QWidget *sheet);

    ReturnModel &m_model;
    QTabWidget *m_pageControl = nullptr;
    TextEdit *m_focusHolder = nullptr;     // Edit11
    QHash<QString, QWidget *> m_controls;  // lower-case field name
    QHash<QString, HeaderBar *> m_headers; // header name
    QHash<QString, QWidget *> m_panels;    // lower-case panel, sheet and group box name
    QHash<QString, QLabel *> m_labels;     // lower-case fixed label name
    QSet<QString> m_builtSheets;
    QList<QWidget *> m_tabChain;
    QString m_litHeader; // the highlighted one of LMDFill1..LMDFill6
};

} // namespace vkt::ui
