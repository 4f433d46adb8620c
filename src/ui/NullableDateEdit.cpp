/*
 * 1900-01-01 is both the minimum date and the empty marker. A one-space special value text makes
 * QDateEdit show that minimum as blank, and nullableDate() maps it to a null QDate. Key, mouse,
 * focus and validation go through DateTyping first, so a typed date is finished or refused before
 * the base class sees the event.
 */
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
    // A null or invalid date stores the empty marker.
    setDate(d.isValid() ? d : kEmpty);
}

void NullableDateEdit::clear()
{
    setDate(kEmpty);
}

bool NullableDateEdit::commitTyped()
{
    return m_typing.finish();
}

void NullableDateEdit::keyPressEvent(QKeyEvent *event)
{
    if (isReadOnly()) {
        QDateEdit::keyPressEvent(event);
        return;
    }
    if (m_typing.keyPress(event))
        return;
    // Delete or Backspace empties the field only when all its text is selected or it is already
    // empty. Otherwise the key edits one part as usual.
    if ((event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace)
        && (lineEdit()->selectedText() == lineEdit()->text() || isEmpty())) {
        clear();
        return;
    }
    QDateEdit::keyPressEvent(event);
}

void NullableDateEdit::mousePressEvent(QMouseEvent *event)
{
    m_typing.finish();
    // Opening the calendar of an empty field starts at today; a read-only
    // field shows what it holds and nothing else.
    if (isEmpty() && !isReadOnly()) {
        setDate(QDate::currentDate());
        QDateEdit::mousePressEvent(event);
        return;
    }
    QDateEdit::mousePressEvent(event);
}

void NullableDateEdit::focusOutEvent(QFocusEvent *event)
{
    m_typing.finish();
    QDateEdit::focusOutEvent(event);
}

bool NullableDateEdit::focusNextPrevChild(bool next)
{
    // Tab after a typed date leaves the field instead of walking its parts.
    if (m_typing.isTyping()) {
        m_typing.finish();
        return QWidget::focusNextPrevChild(next);
    }
    return QDateEdit::focusNextPrevChild(next);
}

QValidator::State NullableDateEdit::validate(QString &input, int &pos) const
{
    QValidator::State state;
    // DateTyping decides while a date is being typed; otherwise the base validation applies.
    if (m_typing.validate(input, &state))
        return state;
    return QDateEdit::validate(input, pos);
}
