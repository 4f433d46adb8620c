#pragma once
// One tab of the operator manager: the operators ("操作员管理") or the roles
// ("角色管理"). Each has its own tool bar and browse/edit states, an edit
// panel, the list (grid 7 or 8), the rights tree of the shown operator or
// role beside it, and the status line "记录总数：". The tree's check states
// belong to this tab alone; saving writes the row and its grants together.

#include "ui/ScreenFrame.h"

#include <QWidget>

class ConfiguredGrid;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class RecordSet;
class RightsTree;
struct RightEntry;

class OperatorMngPage : public QWidget {
    Q_OBJECT
public:
    enum class Kind { Operators, Roles };
    // `connection`: the database connection of the screen (empty: the shared one).
    OperatorMngPage(Kind kind, const QList<RightEntry> &catalogue, const QString &connection, QWidget *parent);

    Kind kind() const { return m_kind; }
    ScreenFrame *frame() const { return m_frame; }
    bool editing() const { return m_frame->editing(); }
    RecordSet *list() const { return m_rs; }
    ConfiguredGrid *grid() const { return m_grid; }
    RightsTree *tree() const { return m_tree; }
    QMenu *treeMenu() const { return m_treeMenu; }

    void SetDefault();
    void SetEdit();
    // Reads the list again, showing `code` (the current row when empty).
    void loadList(const QString &code = QString());
    // Shows the stored rights of the current row in the tree ("读取").
    void readRights();

    void newRecord();
    void editRecord();
    bool saveRecord();
    void cancelRecord();
    void deleteRecord();

signals:
    void editingChanged(bool editing);
    void closeRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool isOperators() const { return m_kind == Kind::Operators; }
    QString type() const;
    QString currentCode() const;
    bool hasCurrent() const;
    void showCurrent();
    void showCount();
    void fillRoles();
    QString refusalText(int status, bool deleting) const;
    void buildLifecycle();

    Kind m_kind;
    QString m_connection;
    ScreenFrame *m_frame;
    RecordSet *m_rs;
    ConfiguredGrid *m_grid;
    RightsTree *m_tree;
    QMenu *m_treeMenu;
    QLabel *m_count;
    QLineEdit *m_code;
    QLineEdit *m_name;
    QPlainTextEdit *m_remark;
    QCheckBox *m_enabled;
    // Operators only.
    QLineEdit *m_password = nullptr;
    QCheckBox *m_clearPassword = nullptr;
    QComboBox *m_role = nullptr;
    QComboBox *m_dept = nullptr;
    class RecordLifecycle *m_life = nullptr;
    QString m_savedCode;
};
