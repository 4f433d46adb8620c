#pragma once
// A date and time that may be empty, as NullableDateEdit is for dates: the
// lowest value shows as blank, Delete or Backspace on the whole field
// empties it, and a whole date and time may be typed into it. Bound to a
// field through its user property `value` (a QDateTime, or no value when
// empty).

#include "DateTyping.h"

#include <QDateTimeEdit>
#include <QVariant>

class NullableDateTimeEdit : public QDateTimeEdit {
    Q_OBJECT
    Q_PROPERTY(QVariant value READ value WRITE setValue NOTIFY valueChanged USER true)
public:
    explicit NullableDateTimeEdit(QWidget *parent = nullptr);
    QVariant value() const;
    void setValue(const QVariant &v);
    bool isEmpty() const;
    void clear() override;
    // Makes a date being typed the value; false when it was refused.
    Q_INVOKABLE bool commitTyped();

signals:
    void valueChanged();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    QValidator::State validate(QString &input, int &pos) const override;

private:
    DateTyping m_typing{this, true};
};
