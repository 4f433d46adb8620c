#pragma once
// 帐套属性: the options of the account set (SysConfig) on four pages.
// 确定 stores every option; closing otherwise stores nothing.

#include "ui/RecordWindow.h"

#include <QHash>
#include <QMap>

class QCheckBox;
class QPlainTextEdit;
class QSpinBox;

class TfrmAccount : public RecordWindow {
    Q_OBJECT
public:
    explicit TfrmAccount(QWidget *parent = nullptr);
    // "确定 &O": true when everything was stored (the window then closes).
    bool save();

private:
    void load();
    QCheckBox *check(const char *code, const QString &caption);
    QPlainTextEdit *memo(const char *code);
    QHash<QString, QCheckBox *> m_checks;
    QHash<QString, QPlainTextEdit *> m_memos;
    QSpinBox *m_goodsCodeLength;
    QMap<QString, int> m_versions;
};
