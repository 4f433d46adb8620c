#pragma once
// The record window of one client (TfrmClientEdit, "编辑客户资料"), working on
// the client list's current row: new, edit, delete, save, cancel, moving
// through the list and printing. Codes and names are unique over clients and
// suppliers together. The supplier window is the same with its own texts.

#include "MasterRecordWindow.h"

class ClientFields;

class TfrmClientEdit : public MasterRecordWindow {
    Q_OBJECT
public:
    TfrmClientEdit(PagedListScreen *list, int mode, QWidget *parent = nullptr);

    // The commands' work (reached through the actions, which ask the rights).
    void newRow();
    void editRow();
    void save();
    void cancel();
    void deleteRow();

    QString kind() const { return m_kind.kind; }
    ClientFields *fields() const { return m_fields; }
    void SetEdit() override;

protected:
    struct Kind {
        const char *className;
        QString kind;            // ClientFlag: "客户" / "供应商"
        QString noun;            // in captions: "客户资料" / "供应商资料"
        QString newRight, editRight, deleteRight, printRight;
        bool gridCaptions;       // labels follow grid layout 9 (clients only)
    };
    TfrmClientEdit(const Kind &kind, PagedListScreen *list, int mode, QWidget *parent);
    static Kind clientKind();
    void typePicked(const QString &code, const QString &name) override;
    void updateCaption() override;

private:
    Kind m_kind;
    ClientFields *m_fields = nullptr;
};
