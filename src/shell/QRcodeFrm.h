#pragma once
// "扫码联系": the maker's contact lines; a click anywhere or Esc closes it.

#include <QDialog>

class TfrmQRcode : public QDialog {
    Q_OBJECT
public:
    explicit TfrmQRcode(QWidget *parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent *event) override;
};
