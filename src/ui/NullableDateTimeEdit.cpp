/*
 * Works like the date field, with 1900-01-01 00:00 as the empty marker. The value is exposed as a
 * QVariant user property, so delegates and bindings read no value when the field is empty. Every
 * dateTimeChanged re-emits valueChanged, which is the property's notify signal.
 */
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
    // The converted value is stored only when it is valid; anything else empties the field.
    const QDateTime dt = VariantToDateTime(v);
    setDateTime(dt.isValid() ? dt : kEmpty);
}

bool NullableDateTimeEdit::isEmpty() const
{
    // Only the exact marker counts as empty: 1900-01-01 00:00:01 is a real value.
    return dateTime() == kEmpty;
}

void NullableDateTimeEdit::clear()
{
    setDateTime(kEmpty);
}

bool NullableDateTimeEdit::commitTyped()
{
    return m_typing.finish();
}

void NullableDateTimeEdit::keyPressEvent(QKeyEvent *event)
{
    // In read-only mode, typing and clearing are skipped and keys go to QDateTimeEdit unchanged.
    if (!isReadOnly() && m_typing.keyPress(event))
        return;
    if (!isReadOnly() && (event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace)
        && (lineEdit()->selectedText() == lineEdit()->text() || isEmpty())) {
        clear();
        return;
    }
    QDateTimeEdit::keyPressEvent(event);
}

void NullableDateTimeEdit::mousePressEvent(QMouseEvent *event)
{
    // A date still being typed is finished first, so the click acts on the field's settled value.
    m_typing.finish();
    // Opening the calendar of an empty field starts at now.
    if (isEmpty() && !isReadOnly())
        setDateTime(QDateTime::currentDateTime());
    QDateTimeEdit::mousePressEvent(event);
}

void NullableDateTimeEdit::focusOutEvent(QFocusEvent *event)
{
    m_typing.finish();
    QDateTimeEdit::focusOutEvent(event);
}

bool NullableDateTimeEdit::focusNextPrevChild(bool next)
{
    // Tab after a typed date leaves the field instead of walking its parts.
    if (m_typing.isTyping()) {
        m_typing.finish();
        return QWidget::focusNextPrevChild(next);
    }
    return QDateTimeEdit::focusNextPrevChild(next);
}

QValidator::State NullableDateTimeEdit::validate(QString &input, int &pos) const
{
    QValidator::State state;
    if (m_typing.validate(input, &state))
        return state;
    return QDateTimeEdit::validate(input, pos);
}
