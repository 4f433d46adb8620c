#pragma once
// "关于我们": title, picture and contact lines; F12 opens the access-code window.

#include <QDialog>

// The one line that says where the contact lines that are not shown are set.
QString ContactHint();

class TfrmAboutUs : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAboutUs(QWidget *parent = nullptr);
    // F12: the access-code window (modal unless `modal` is false, for tests).
    class TfrmCheckSuper *openCheckSuper(bool modal = true);
signals:
    void accessGranted();

protected:
    void keyPressEvent(QKeyEvent *event) override;
};
