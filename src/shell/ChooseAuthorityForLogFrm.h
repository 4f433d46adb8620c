#pragma once
// The drop-down tree of the rights catalogue used by the log search: the
// chosen node hands back the right's code and name (never SQL text).

#include <QDialog>

class QTreeWidget;
class QTreeWidgetItem;
class TypeTreeHelper;

class TfrmChooseAuthorityForLog : public QDialog {
    Q_OBJECT
public:
    explicit TfrmChooseAuthorityForLog(QWidget *parent = nullptr);
    QString authorityCode() const { return m_code; }
    QString authorityName() const { return m_name; }
    QTreeWidget *tree() const { return m_tree; }
    // Takes the selected node ("确定 &O" or a double click); false when none.
    bool choose();

private:
    QTreeWidget *m_tree;
    TypeTreeHelper *m_helper;
    QString m_code, m_name;
};
