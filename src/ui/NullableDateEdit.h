#pragma once
// A date field that may be empty: the lowest date stands for "no date" and
// shows as blank; Delete or Backspace on the whole field empties it. A
// whole date may be typed into it (see DateTyping).

#include "DateTyping.h"

#include <QDateEdit>

class NullableDateEdit : public QDateEdit {
    Q_OBJECT
public:
    explicit NullableDateEdit(QWidget *parent = nullptr);
    // A null QDate when empty.
    QDate nullableDate() const;
    void setNullableDate(const QDate &d);
    bool isEmpty() const { return !nullableDate().isValid(); }
    void clear() override;
    // Makes a date being typed the value; false when it was refused.
    Q_INVOKABLE bool commitTyped();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    QValidator::State validate(QString &input, int &pos) const override;

private:
    DateTyping m_typing{this, false};
};
