#pragma once
// 合同管理 (TfrmPact): the document editor for contracts, plus what only
// contracts have: the pages "收付记录" (payment and receipt records) and
// "预警" (warnings) after "基本信息", each kept by its own tool bar, and an
// empty "项目参数" page beside the line items when the contract settings
// ask for it.

#include "DocumentEditor.h"

class ContractRecordPane;

class TfrmPact : public DocumentEditor {
    Q_OBJECT
public:
    explicit TfrmPact(QWidget *parent = nullptr);

    ContractRecordPane *payments() const { return m_payments; }
    ContractRecordPane *warnings() const { return m_warnings; }
    // As the document editor's, and refused while a record is being edited.
    bool showOnlyDocument(const QString &code) override;
    // Shows only the contract `code` on the page "预警" with the warning
    // `warning` current (the warning screen opens a contract so); false
    // while something is being edited.
    Q_INVOKABLE bool showWarning(const QString &code, const QString &warning);

private:
    void recordsEditing(bool editing);

    ContractRecordPane *m_payments = nullptr;
    ContractRecordPane *m_warnings = nullptr;
};
