#pragma once
// A page of the contract editor that keeps one kind of record of the
// current contract: payment and receipt records ("收付记录") or warnings
// ("预警"). Its own tool bar (新建, 编辑, 删除, 取消, 保存, 导出, 打印 with the
// print menu of the records, 前项, 后项 and, for payment records, 审核), the
// fields of the current record beside the grid of the contract's records,
// and its own browse and edit states. Records are stored by the page's own
// "保存 &S", independently of the contract's, and only for a stored contract.

#include "core/ContractRecords.h"
#include "StatePane.h"

#include <QWidget>

class ConfiguredGrid;
class DocumentEditor;
class FieldGrid;
class RecordSet;

class ContractRecordPane : public StatePane {
    Q_OBJECT
public:
    // How one kind of record shows: its grid, names and fields.
    struct Field {
        enum Type { Text, Number, Date, Choice, Flag, Memo };
        const char *name;       // objectName ("edtPprACode")
        QString field;
        QString caption;        // without "：" for flags and memos
        Type type = Text;
        bool editable = true;
        QString dictionary;     // Choice: the DicOther list
    };
    struct Layout {
        const ContractRecordKind *kind;
        const char *objectName;   // of the page ("pnlPactPAndRs")
        const char *prefix;       // of command names ("Ppr" -> btnPprNew)
        const char *recordSet;
        const char *grid;
        int gridId;
        QString emptyText;
        QString exportTitle;
        QString dataset;          // the report dataset of these records
        QString editMissing;      // "当前合同没有收付记录，不能进行编辑操作。"
        QString editorField;      // stamped with the operator at Edit ("PwUpDateMen"); empty: none
        QString editDateField;
        QList<Field> fields;
        static const Layout &payments();
        static const Layout &warnings();
    };

    ContractRecordPane(DocumentEditor *editor, const Layout &layout, QWidget *parent);
    // A command of the page by its short name ("New" -> btnPprNew).
    QString commandName(const char *what) const;
    // Places `fields` bound to `rs` (captions with "：", flags side by side
    // in one row before the memo, which spans `span` pairs); returns the
    // editable ones.
    static QList<QWidget *> addFields(ScreenFrame *f, RecordSet *rs, const QList<Field> &fields, FieldGrid &g, int span);

    RecordSet *records() const { return m_rs; }
    ConfiguredGrid *grid() const { return m_grid; }

    void SetDefault() override;
    void SetEdit() override;
    // Reads the records of the editor's current contract (unless editing).
    void load();
    // Makes the record with this number current; false when it is not listed.
    bool selectNumber(const QString &number);

    void newRecord();
    void editRecord();
    void deleteRecord();
    void cancel();
    bool save();
    void toggleAudit();
    void exportRecords();
    void moveTo(int row);

private:
    void showAuditCaption();
    QList<ReportDataset> printDatasets() const;

    DocumentEditor *m_editor;
    const Layout &m_layout;
    const ContractRecordKind &m_kind;
    RecordSet *m_rs;
    ConfiguredGrid *m_grid;
    QString m_contract;
};
