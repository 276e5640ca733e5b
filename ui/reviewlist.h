#pragma once

#include "model/finding.h"
#include "model/returnmodel.h"

#include <QDialog>
#include <QDockWidget>
#include <QTreeWidget>
#include <vector>

class QLabel;
class QPushButton;

namespace vkt::ui {

// Findings of the checks as a list: level icon, sheet, row and sentence, one
// finding a line; a long sentence wraps and its line grows. Double-click or
// Enter on a line reports its finding.
class FindingList : public QTreeWidget {
    Q_OBJECT
public:
    explicit FindingList(QWidget *parent = nullptr);

    void setFindings(std::vector<Finding> findings);
    const std::vector<Finding> &findings() const { return m_findings; }

signals:
    void findingActivated(const vkt::Finding &finding);

private:
    std::vector<Finding> m_findings;
};

// "2 hiba, 1 figyelmeztetés", or that the checks found nothing.
QString findingSummary(const std::vector<Finding> &findings);

// The "Ellenőrzés" list beside the form. While it is shown it follows every
// change of the return: the checks run again once the change is over.
class ReviewDock : public QDockWidget {
    Q_OBJECT
public:
    explicit ReviewDock(ReturnModel &model, QWidget *parent = nullptr);

    FindingList *list() const { return m_list; }
    QLabel *summary() const { return m_summary; }
    // Runs the checks now and shows their findings.
    void refresh();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void scheduleRefresh();

    ReturnModel &m_model;
    FindingList *m_list;
    QLabel *m_summary;
    bool m_refreshPending = false;
};

// The question before printing a return with findings: the findings, then
// "Nyomtatás így is" (accepts) and "Vissza a javításhoz" (rejects; also Esc
// and the close box).
class PrintQuestionDialog : public QDialog {
    Q_OBJECT
public:
    explicit PrintQuestionDialog(const std::vector<Finding> &findings, QWidget *parent = nullptr);

    FindingList *list() const { return m_list; }
    QPushButton *printButton() const { return m_print; }
    QPushButton *backButton() const { return m_back; }

private:
    FindingList *m_list;
    QPushButton *m_print;
    QPushButton *m_back;
};

} // namespace vkt::ui
