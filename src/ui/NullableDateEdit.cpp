#include "NullableDateEdit.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace {
const QDate kEmpty(1900, 1, 1);
}

NullableDateEdit::NullableDateEdit(QWidget *parent) : QDateEdit(parent)
{
    setCalendarPopup(true);
    setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    setMinimumDate(kEmpty);
    setSpecialValueText(QStringLiteral(" "));
    setDate(kEmpty);
}

QDate NullableDateEdit::nullableDate() const
{
    return date() == kEmpty ? QDate() : date();
}

void NullableDateEdit::setNullableDate(const QDate &d)
{
    setDate(d.isValid() ? d : kEmpty);
}

void NullableDateEdit::clear()
{
    setDate(kEmpty);
}

void NullableDateEdit::keyPressEvent(QKeyEvent *event)
{
    if (isReadOnly()) {
        QDateEdit::keyPressEvent(event);
        return;
    }
    if ((event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace)
        && (lineEdit()->selectedText() == lineEdit()->text() || isEmpty())) {
        clear();
        return;
    }
    QDateEdit::keyPressEvent(event);
}

void NullableDateEdit::mousePressEvent(QMouseEvent *event)
{
    // Opening the calendar of an empty field starts at today; a read-only
    // field shows what it holds and nothing else.
    if (isEmpty() && !isReadOnly()) {
        setDate(QDate::currentDate());
        QDateEdit::mousePressEvent(event);
        return;
    }
    QDateEdit::mousePressEvent(event);
}
