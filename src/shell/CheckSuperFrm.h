#pragma once
// "权限检验": the access code that reveals the hidden program settings.

#include <QDialog>

class QLineEdit;

class TfrmCheckSuper : public QDialog {
    Q_OBJECT
public:
    explicit TfrmCheckSuper(QWidget *parent = nullptr);
    // "确定 &O"; true when the code was right (granted() is emitted).
    bool confirm();
signals:
    void granted();

private:
    QLineEdit *m_code;
};
