#pragma once
// What the client, supplier and goods record windows share: they work on the
// current row of their list (the list's record set), move the list's current
// row, start their own 新建/编辑 when opened for it, pick the category from a
// tree dropped down under the category field, and leave the list's row as it
// was when closed or cancelled without saving.

#include "ui/RecordWindow.h"

#include <QStringList>
#include <QVariantMap>
#include <functional>

class PagedListScreen;
class RecordLifecycle;
class QLineEdit;
class QToolButton;
class RecordSet;
class TypeTreeDropDown;

class MasterRecordWindow : public RecordWindow {
    Q_OBJECT
public:
    enum Mode { View = 0, New = 1, Edit = 2 };
    MasterRecordWindow(const char *className, const QString &caption, PagedListScreen *list, int mode, QWidget *parent);

    PagedListScreen *list() const { return m_list; }
    RecordSet *rows() const { return m_rs; }
    int openMode() const { return m_mode; }
    // The row in edit is one appended by 新建 or 复制.
    bool isNewRow() const;
    TypeTreeDropDown *typeDropDown() const { return m_dropDown; }
    // Drops the category tree down (edit state only).
    void dropDownTypes();
    void reject() override;

protected:
    // 首项 … 末项 on the tool bar, moving the list's current row.
    void addNavigation();
    // 删除 &D: asks first; refused with `usedMessage` while `used` says a
    // document names the row's code; otherwise `remove` deletes it and the
    // row leaves the list.
    void deleteCurrentRow(const QString &codeField, const std::function<bool(const QString &)> &used,
                          const std::function<bool(const QString &)> &remove, const QString &usedMessage);
    // The category field (always read-only, showing TypeName) with its button;
    // with `onEnter` a click into the field or tabbing to it drops the tree too.
    QLineEdit *makeCategoryField(const char *fieldName, const char *buttonName, const QString &typeGroup, QToolButton **button,
                                 bool onEnter);
    bool eventFilter(QObject *watched, QEvent *event) override;
    virtual void typePicked(const QString &code, const QString &name) = 0;
    // Enters edit state on a new row appended to the list, which `fill`
    // gives its first values (they are no change of the user's).
    bool beginNewRow(const std::function<void()> &fill = {});
    // Enters edit state on the current row.
    bool beginEdit();
    // 保存: `store` checks and writes the row through the core (false or a
    // throw keeps the edit on screen); then the row stays as entered and the
    // list shows its loaded count.
    bool saveRow(const std::function<bool()> &store);
    // Leaves the list row as it was and returns to browse state.
    void discard();
    RecordLifecycle *lifecycle() const { return m_life; }
    // The current row's values of `columns`.
    QVariantMap currentValues(const QStringList &columns) const;
    QString text(const QString &field) const;
    // The version of the current row as read (the gateway's version column;
    // -1 when the row holds none).
    int version(const QString &column) const;
    void setValue(const QString &field, const QVariant &value);
    void showEvent(QShowEvent *event) override;
    // Named after the state: the caption of the view, new and edit states.
    virtual void updateCaption() = 0;

private:
    PagedListScreen *m_list;
    RecordSet *m_rs;
    int m_mode;
    bool m_started = false;
    RecordLifecycle *m_life;
    // What 删除 checks: the key column and the core's steps.
    QString m_deleteKey;
    TypeTreeDropDown *m_dropDown = nullptr;
    QLineEdit *m_typeField = nullptr;
};
