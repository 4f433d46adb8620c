#pragma once
// The edit screen of every register, built from its definition
// (core/RegisterDefinition.h): the tool bar with 新建, 编辑, 复制, 删除,
// 增行, 删行, 保存, 取消, the row navigation, 查找, 打印, 审核 (核销), 结案,
// 导入, 导出, 刷新 and 关闭; the side bar "基础资料"; the page "基本信息" with the
// header fields; the list of documents with its quick search and, in line
// registers, the line grid; the status line "记录总数：". The window class
// name (TfrmPayAndRec, TfrmCheck ...) is the definition's.
//
// What a register adds goes into its hooks (RegisterHooks), which get the
// screen once it is built and use what is public here.

#include "core/RegisterDefinition.h"
#include "ui/ModuleScreen.h"

#include <QHash>
#include <QPointer>
#include <QVariantMap>
#include <functional>

class ConfiguredGrid;
class QLabel;
class QTabWidget;
class QToolButton;
class RecordSet;
class RegisterEditScreen;
class RegisterSearchScreen;

// What a register adds to the engine's screens: each is called once, when
// the screen has been built.
struct RegisterHooks {
    std::function<void(RegisterEditScreen *)> edit;
    std::function<void(RegisterSearchScreen *)> search;
};

class RegisterEditScreen : public ModuleScreen {
    Q_OBJECT
public:
    RegisterEditScreen(const RegisterDef &def, const RegisterHooks &hooks, QWidget *parent = nullptr);

    const RegisterDef &definition() const { return m_def; }
    RecordSet *header() const { return m_header; }
    RecordSet *lines() const { return m_lines; }
    ConfiguredGrid *listGrid() const { return m_list; }
    ConfiguredGrid *linesGrid() const { return m_linesGrid; }
    // The edit widget of a column (nullptr when the page has none).
    QWidget *fieldWidget(const QString &column) const { return m_fieldWidgets.value(column.toLower()); }
    QString currentCode() const;
    bool isNewDocument() const;
    // The document is listed alone (opened from the search screen).
    QString onlyCode() const { return m_onlyCode; }

    // The commands (each also reachable through its tool-bar action).
    bool newDocument();
    bool copyDocument();
    bool editDocument();
    bool deleteDocument();
    bool addLine();
    bool deleteLine();
    bool saveDocument();
    void cancelDocument();
    void toggleAudit();
    void toggleClose();
    void refresh();
    // "导入 &I": the import of the list grid's table, then the list anew.
    void importList();
    // Lists only the document `code` from now on (until the screen closes);
    // false while a document is being edited.
    bool showDocument(const QString &code);

    void SetDefault() override;
    void SetEdit() override;

protected:
    void showEvent(QShowEvent *event) override;

public:
signals:
    // After New or Copy put the new document's values in place.
    void documentStarted();
    // After a save wrote the document.
    void documentSaved(const QString &code);

private:
    void buildFields(QTabWidget *pages);
    void loadList(const QString &keepCode = QString());
    void currentDocumentChanged();
    void updateCaptions();
    void updateCount();
    void buildLifecycle();
    bool startNew(bool askRight);
    bool prepareNew();
    bool storeDocument();
    bool anyFilled(const QStringList &columns) const;
    QString missingRequired() const;
    bool isEmptyValue(const QVariant &v) const;
    void putStamped(const QVariantMap &stamped);

    RegisterDef m_def;
    RecordSet *m_header;
    RecordSet *m_lines = nullptr;
    ConfiguredGrid *m_list;
    ConfiguredGrid *m_linesGrid = nullptr;
    QLabel *m_count;
    class QSplitter *m_split = nullptr;
    bool m_sized = false;
    QHash<QString, QWidget *> m_fieldWidgets;
    QList<QToolButton *> m_pickerButtons;
    QList<QToolButton *> m_nowButtons;
    QString m_onlyCode;
    qint64 m_total = 0;
    // 复制 of a register that only flags its next save as new.
    bool m_copyMarksNew = false;
    class RecordLifecycle *m_life = nullptr;
};
