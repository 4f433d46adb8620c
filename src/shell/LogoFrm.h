#pragma once
// The splash window shown while the program starts (488 x 300, borderless).

#include <QWidget>

class TfrmLogo : public QWidget {
    Q_OBJECT
public:
    explicit TfrmLogo(QWidget *parent = nullptr);
    bool hasPicture() const { return m_hasPicture; }

private:
    bool m_hasPicture = false;
};
