#pragma once
// 类别管理 (TfrmType): the category tree of one type group ("商品", "客户",
// "供应商", "壳体") with its code scheme: a new node beside the selected one
// or below it gets the next free code of its level, up to 99 per level.

#include "core/DicTypes.h"
#include "ui/RecordWindow.h"

class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;
class TypeTreeHelper;

// The window's parameters: the group edited and what is pending.
struct TDicType {
    QString typeGroup;
    bool newPending = false;
    bool editPending = false;
};

class TfrmType : public RecordWindow {
    Q_OBJECT
public:
    explicit TfrmType(const QString &typeGroup, QWidget *parent = nullptr);
    ~TfrmType() override;

    const TDicType &param() const { return m_param; }
    QTreeWidget *tree() const { return m_tree; }
    // The tree's nodes in pre-order.
    QList<QTreeWidgetItem *> nodes() const;

    // Commands (each also a tool-bar action).
    void newSameLevel();
    void newLowerLevel();
    void editNode();
    void deleteNode();
    void saveNode();

    // The four groups of the program.
    static const QStringList &groups();

private:
    void UpdateDidType();
    QStringList codes() const;
    QString selectedCode() const;
    NextTypeCode getSameLevelCode();
    NextTypeCode getLowerLevelCode();
    void beginNew(const NextTypeCode &next, bool codeEditable);
    void rebuildTree(const QString &selectText, int fallbackIndex);
    void showNode(QTreeWidgetItem *item);
    void backToBrowse();

    TDicType m_param;
    QList<TypeRow> m_rows;
    TypeTreeHelper *m_helper;
    QTreeWidget *m_tree;
    QLineEdit *m_code;
    QLineEdit *m_name;
};

// Opens the type dictionary of `typeGroup` modally (callers ask the right first).
void ShowTypeForm(const QString &typeGroup, QWidget *parent = nullptr);
