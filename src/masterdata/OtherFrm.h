#pragma once
// 选项列表 (TfrmOther): the rows of one DicOther list, opened for its type with
// the caption its opener gives ("企业资料管理 - [部门资料]"). Drop-downs
// of the program offer these names.

#include "DictionaryWindow.h"

class QLineEdit;

class TfrmOther : public DictionaryWindow {
    Q_OBJECT
public:
    TfrmOther(const QString &otherType, const QString &caption, QWidget *parent = nullptr);
    QString otherType() const { return m_type; }

protected:
    void openRows() override;
    int applyRows() override;
    void fillNewRow() override;

private:
    QString m_type;
};

// Opens the list of `otherType` modally; returns the window's result.
int ShowOtherForm(const QString &otherType, const QString &caption, QWidget *parent = nullptr);
