#pragma once
// The life of one record on a screen, the same for quotations and
// contracts, the register documents and the record windows of master data:
// browse, 新建, 编辑, 保存, 取消, 删除 and the audit mark. The controller
// keeps what all of them share, in one order:
//
// - nothing starts while an edit is open, and a start that is refused (a
//   right, a lock, a missing numbering rule) leaves the screen as it was;
// - what the start wrote (a new record's number and date, the edit stamps)
//   is not a change of the user's: the question "保存 / 放弃 / 取消" counts
//   from there (the frame asks it before any close);
// - a save that is refused or fails (a required field, a database error, a
//   version that is no longer the stored one) keeps the edit on screen as
//   it was typed, so that the user can copy it or reload;
// - the version read with the record goes to its save and to the audit
//   mark, and the version they store comes back into the row;
// - delete asks the one question after the screen's own checks;
// - the audit mark is stamped by the core (who and which business day) and
//   put back into the row as stored.
//
// The screen gives the steps that differ (Steps); its public commands stay
// and call the controller.

#include <QObject>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <optional>

class RecordSet;
class ScreenFrame;

class RecordLifecycle : public QObject {
    Q_OBJECT
public:
    enum class Phase { Browse, New, Edit };

    struct Steps {
        // The key of the record shown ("" when there is none).
        std::function<QString()> current;
        // Enters the screen's edit (true) or browse (false) state: its
        // SetEdit() / SetDefault().
        std::function<void(bool edit)> setEditing;
        // 新建: puts the new record's values in place; false when refused.
        std::function<bool()> startNew;
        // 编辑: refuses with its own message while a lock holds; otherwise
        // makes the shown record editable.
        std::function<bool()> startEdit;
        // 保存: checks what must be filled (its own message, false) and
        // writes through the core; a database error thrown leaves the edit.
        std::function<bool()> store;
        // After a save: the record as stored (and the list, the count).
        std::function<void()> stored;
        // 取消: the record as it was before the edit.
        std::function<void()> discard;
        // 删除: rights and locks checked before the question (their own
        // messages); false refuses.
        std::function<bool(const QString &key)> mayRemove;
        // Deletes through the core and drops the record from the screen;
        // false when the core refused (its own message).
        std::function<bool(const QString &key)> remove;
        // Said when there is nothing to delete.
        QString nothingToRemove = QStringLiteral("没有可删除的数据！");
        // What the delete question names ("记录", "操作员" ...).
        QString removeNoun = QStringLiteral("记录");
        // The audit mark: rights and locks first (own messages) ...
        std::function<bool(const QString &key)> mayAudit;
        // ... then the core sets or clears it for the version read and
        // hands back the stored stamp (the row's columns, the new version
        // among them), or nothing when the record is gone.
        std::function<std::optional<QVariantMap>(const QString &key, int version)> audit;
        // Said when the record to mark is not stored (or no longer).
        QString auditGone = QStringLiteral("该记录已被其他用户修改或删除。");
        // After the stamp went into the row (captions follow it).
        std::function<void()> audited;
    };

    RecordLifecycle(ScreenFrame *frame, Steps steps, QObject *parent = nullptr);

    // The record set whose current row holds the record and its version
    // column (an empty column: the record carries no version).
    void setRecord(RecordSet *rs, const QString &versionColumn);

    Phase phase() const { return m_phase; }
    bool editing() const { return m_phase != Phase::Browse; }
    bool isNew() const { return m_phase == Phase::New; }
    // The version of the shown record as read; -1 when unknown.
    int version() const;
    // Stores `version` into the shown row as read from the database (after a
    // write of its own: a line, a component, the audit mark).
    void setVersion(int version);

    // `start`, when given, stands for Steps::startNew / startEdit (a screen
    // with two ways into a new record: 新建 and 复制).
    bool beginNew(const std::function<bool()> &start = {});
    bool beginEdit(const std::function<bool()> &start = {});
    // An edit that the screen began itself (a copy filled in as new).
    void markNew();
    bool save();
    // The same with the screen's own store step for this save.
    bool save(const std::function<bool()> &store);
    void cancel();
    bool remove();
    // The same with the screen's own checks and delete for this record.
    bool remove(const std::function<bool(const QString &)> &mayRemove, const std::function<bool(const QString &)> &remove);
    bool toggleAudit();

    // The delete question of every screen, naming what is deleted.
    static bool askRemove(const QString &noun = QStringLiteral("记录"));

signals:
    void phaseChanged(RecordLifecycle::Phase phase);
    void saved(const QString &key);
    void removed(const QString &key);

private:
    void enter(Phase phase);

    ScreenFrame *m_frame;
    Steps m_steps;
    RecordSet *m_rs = nullptr;
    QString m_versionColumn;
    Phase m_phase = Phase::Browse;
};
