#pragma once
// 数据库后台: type and run any statement against the database, helped by the
// tables the grid definitions know, their field names, keyword buttons and a
// library of stored example statements (TStatement).

#include "ui/ModuleScreen.h"

class ConfiguredGrid;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class RecordSet;

class TfrmSqlMng : public ModuleScreen {
    Q_OBJECT
public:
    explicit TfrmSqlMng(QWidget *parent = nullptr);

    RecordSet *tables() const { return m_tables; }
    RecordSet *statements() const { return m_statements; }
    RecordSet *result() const { return m_result; }
    ConfiguredGrid *resultGrid() const { return m_resultGrid; }
    QPlainTextEdit *statementMemo() const { return m_sql; }

    // "运行 &R" and "清空 &L".
    void runStatement();
    void clearStatement();
    // The library's commands.
    void newStatement();
    void editStatement();
    void copyStatement();
    bool saveStatement();
    void deleteStatement();
    // Double-clicks: a table name, a field name followed by ",", a library row.
    void insertTableName();
    void insertFieldName(const QString &field);
    void takeLibraryStatement();
    // Inserts text at the caret of the statement memo, replacing a selection.
    void insertText(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void loadFields();
    RecordSet *m_tables;
    RecordSet *m_statements;
    RecordSet *m_result;
    ConfiguredGrid *m_tableGrid;
    ConfiguredGrid *m_statementGrid;
    ConfiguredGrid *m_resultGrid;
    QListWidget *m_fields;
    QPlainTextEdit *m_sql;
    QLineEdit *m_title;
    QPlainTextEdit *m_content;
    QPlainTextEdit *m_memo;
};
