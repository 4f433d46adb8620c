#include "NullableDateTimeEdit.h"
#include "core/RowValues.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace {
const QDateTime kEmpty(QDate(1900, 1, 1), QTime(0, 0));
}

NullableDateTimeEdit::NullableDateTimeEdit(QWidget *parent) : QDateTimeEdit(parent)
{
    setCalendarPopup(true);
    setDisplayFormat(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    setMinimumDateTime(kEmpty);
    setSpecialValueText(QStringLiteral(" "));
    setDateTime(kEmpty);
    connect(this, &QDateTimeEdit::dateTimeChanged, this, &NullableDateTimeEdit::valueChanged);
}

QVariant NullableDateTimeEdit::value() const
{
    return isEmpty() ? QVariant() : QVariant(dateTime());
}

void NullableDateTimeEdit::setValue(const QVariant &v)
{
    const QDateTime dt = VariantToDateTime(v);
    setDateTime(dt.isValid() ? dt : kEmpty);
}

bool NullableDateTimeEdit::isEmpty() const
{
    return dateTime() == kEmpty;
}

void NullableDateTimeEdit::clear()
{
    setDateTime(kEmpty);
}

void NullableDateTimeEdit::keyPressEvent(QKeyEvent *event)
{
    if (!isReadOnly() && (event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace)
        && (lineEdit()->selectedText() == lineEdit()->text() || isEmpty())) {
        clear();
        return;
    }
    QDateTimeEdit::keyPressEvent(event);
}

void NullableDateTimeEdit::mousePressEvent(QMouseEvent *event)
{
    // Opening the calendar of an empty field starts at now.
    if (isEmpty() && !isReadOnly())
        setDateTime(QDateTime::currentDateTime());
    QDateTimeEdit::mousePressEvent(event);
}
