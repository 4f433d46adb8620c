#pragma once
// A date field that may be empty: the lowest date stands for "no date" and
// shows as blank; Delete or Backspace on the whole field empties it.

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

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
};
