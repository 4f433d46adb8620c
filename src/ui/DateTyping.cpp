/*
 * Lets a whole date be typed into a QDateTimeEdit as free text, and commits such typing before a
 * command runs. keyPress starts typing when a digit lands in an empty or wholly selected field.
 * begin then saves the value and blanks the field with signals blocked. While typing, the keys go
 * straight to the inner line edit, and validate keeps any partial text the field's validator sees
 * at Intermediate. Escape restores the saved value. Enter, Tab and the other non-printing keys
 * call finish, which parses the text and either sets the value or warns and keeps the old one.
 * CommitTypedInput runs the same settling for whatever input has the focus.
 */
#include "DateTyping.h"
#include "FieldCaption.h"
#include "Messages.h"
#include "NumberInput.h"

#include <QApplication>
#include <QDateTimeEdit>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSignalBlocker>

DateTyping::DateTyping(QDateTimeEdit *edit, bool withTime) : m_edit(edit), m_withTime(withTime) {}

QLineEdit *DateTyping::line() const
{
    // The field's direct child line edit; null when it has none, which makes keyPress pass every
    // key on.
    return m_edit->findChild<QLineEdit *>(QString(), Qt::FindDirectChildrenOnly);
}

QDateTime DateTyping::parse(const QString &text, bool withTime, const QString &shownFormat)
{
    // Runs of blanks collapse to one, so the date and time split at a single blank.
    const QString t = text.simplified();
    if (t.isEmpty())
        return {};
    // Date-and-time fields try the whole shown form first, before splitting the text.
    if (withTime && !shownFormat.isEmpty()) {
        const QDateTime shown = QDateTime::fromString(t, shownFormat);
        if (shown.isValid())
            return shown;
    }
    const int blank = t.indexOf(QLatin1Char(' '));
    const QString datePart = blank < 0 ? t : t.left(blank);
    const QString timePart = blank < 0 ? QString() : t.mid(blank + 1);
    // A time after a date in a date-only field is refused.
    if (!timePart.isEmpty() && !withTime)
        return {};
    QDate date;
    static const QRegularExpression compact(QStringLiteral("^\\d{8}$"));
    if (compact.match(datePart).hasMatch()) {
        date = QDate::fromString(datePart, QStringLiteral("yyyyMMdd"));
    } else {
        // Date-only fields try the shown form before these fixed forms.
        QStringList forms{QStringLiteral("yyyy-MM-dd"), QStringLiteral("yyyy/MM/dd"), QStringLiteral("yyyy-M-d"), QStringLiteral("yyyy/M/d")};
        if (!withTime && !shownFormat.isEmpty())
            forms.prepend(shownFormat);
        for (const QString &f : std::as_const(forms)) {
            date = QDate::fromString(datePart, f);
            if (date.isValid())
                break;
        }
    }
    if (!date.isValid())
        return {};
    QTime time(0, 0);
    if (!timePart.isEmpty()) {
        // One-digit parts are taken, so "8:30:15" and then "8:30" are tried.
        time = QTime::fromString(timePart, QStringLiteral("H:m:s"));
        if (!time.isValid())
            time = QTime::fromString(timePart, QStringLiteral("H:m"));
        if (!time.isValid())
            return {};
    }
    return QDateTime(date, time);
}

bool DateTyping::validate(const QString &input, QValidator::State *state) const
{
    // False tells the caller to apply the field's own rules.
    if (!m_typing)
        return false;
    static const QRegularExpression chars(QStringLiteral("^[0-9/\\-.: ]*$"));
    *state = input.size() <= 19 && chars.match(input).hasMatch() ? QValidator::Intermediate : QValidator::Invalid;
    return true;
}

void DateTyping::begin()
{
    m_before = m_edit->dateTime();
    m_typing = true;
    // The value stays as it was for everyone else until the typing ends; the
    // field's own section editing rests on the empty value meanwhile.
    {
        const QSignalBlocker block(m_edit);
        // The minimum stands for the empty value; keyPress and finish test against it.
        m_edit->setDateTime(m_edit->minimumDateTime());
    }
    if (QLineEdit *l = line())
        l->setText(QString());
}

void DateTyping::cancel()
{
    m_typing = false;
    const QSignalBlocker block(m_edit);
    m_edit->setDateTime(m_before);
}

bool DateTyping::keyPress(QKeyEvent *event)
{
    if (m_edit->isReadOnly())
        return false;
    const int key = event->key();
    const QString text = event->text();
    const bool printable = !text.isEmpty() && text.at(0).isPrint() && !(event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier));
    QLineEdit *l = line();
    if (!l)
        return false;
    if (!m_typing) {
        const bool empty = m_edit->dateTime() == m_edit->minimumDateTime();
        const bool wholeSelected = !l->text().isEmpty() && l->selectedText() == l->text();
        // Only a digit starts typing; any other key is left to the field's own handling.
        if (!printable || !text.at(0).isDigit() || !(empty || wholeSelected))
            return false;
        begin();
    }
    switch (key) {
    case Qt::Key_Escape:
        cancel();
        return true;
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
        // Editing keys go to the line edit directly, so the section logic never sees them.
        QApplication::sendEvent(l, event);
        return true;
    default:
        break;
    }
    if (printable) {
        QApplication::sendEvent(l, event);
        return true;
    }
    // Enter, Tab, the arrows up and down: the typed date first, then the
    // field's own handling of the key.
    finish();
    return false;
}

bool DateTyping::finish()
{
    if (!m_typing)
        return true;
    m_typing = false;
    QLineEdit *l = line();
    const QString text = l ? l->text().trimmed() : QString();
    const QDateTime before = m_before;
    // Empty text clears the field to the minimum, its empty value.
    const QDateTime value = text.isEmpty() ? m_edit->minimumDateTime() : parse(text, m_withTime, m_edit->displayFormat());
    // The value must lie strictly after the minimum, because the minimum itself means empty.
    const bool ok = text.isEmpty() || (value.isValid() && value > m_edit->minimumDateTime() && value <= m_edit->maximumDateTime());
    {
        const QSignalBlocker block(m_edit);
        // Restores the value from before the typing without signals. A refusal therefore leaves it
        // unchanged, and the later setDateTime reports a change only against that value.
        m_edit->setDateTime(before);
    }
    if (!ok) {
        const QString caption = FieldCaption(m_edit);
        const QString example = m_withTime ? QStringLiteral("2026-12-01 08:30") : QStringLiteral("2026-12-01");
        Messages::warn(QStringLiteral("%1“%2”不是有效的日期，请按 年-月-日 输入，如 %3。")
                           .arg(caption.isEmpty() ? QStringLiteral("日期") : caption, text, example));
        return false;
    }
    m_edit->setDateTime(value);
    return true;
}

bool CommitTypedInput()
{
    if (auto *e = qobject_cast<QLineEdit *>(QApplication::focusWidget()))
        if (auto *number = qobject_cast<NumberValidator *>(const_cast<QValidator *>(e->validator())))
            return number->settle();
    // Walks up from the focus to the first widget with a commitTyped() method returning bool, and
    // stops at the window.
    for (QWidget *w = QApplication::focusWidget(); w; w = w->parentWidget()) {
        const int at = w->metaObject()->indexOfMethod("commitTyped()");
        if (at >= 0) {
            bool ok = true;
            w->metaObject()->method(at).invoke(w, Qt::DirectConnection, Q_RETURN_ARG(bool, ok));
            return ok;
        }
        if (w->isWindow())
            break;
    }
    return true;
}
