#include "NumberInput.h"
#include "FieldCaption.h"
#include "Messages.h"

#include <QEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTimer>

namespace NumberInput {
int significantDigits(const QString &text)
{
    static const QRegularExpression plain(QStringLiteral("^[-+]?(\\d*)(?:\\.(\\d*))?$"));
    const QRegularExpressionMatch m = plain.match(text.trimmed());
    if (!m.hasMatch())
        return -1;
    QString digits = m.captured(1);
    QString decimals = m.captured(2);
    while (decimals.endsWith(QLatin1Char('0')))
        decimals.chop(1);
    digits += decimals;
    int first = 0;
    while (first < digits.size() && digits.at(first) == QLatin1Char('0'))
        ++first;
    // Zeros ending the whole part count: a double does not keep every
    // whole number of more than 15 digits.
    return int(digits.size()) - first;
}

bool fitsExactly(const QString &text)
{
    return significantDigits(text) <= kMaxDigits;
}

QString tooLongMessage(const QString &caption, const QString &text)
{
    const QString what = caption.isEmpty() ? QStringLiteral("数字") : caption;
    return QStringLiteral("%1只能保存%2位有效数字，“%3”无法照原样保存，请重新输入。").arg(what).arg(kMaxDigits).arg(text.trimmed());
}

void makeNumberEdit(QLineEdit *edit, int decimals)
{
    edit->setValidator(new NumberValidator(edit, decimals));
    edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}
} // namespace NumberInput

NumberValidator::NumberValidator(QLineEdit *edit, int decimals) : QValidator(edit), m_edit(edit), m_decimals(decimals)
{
    edit->installEventFilter(this);
}

QValidator::State NumberValidator::validate(QString &input, int &) const
{
    const QString t = input.trimmed();
    if (t.isEmpty())
        return Acceptable;
    static const QRegularExpression plain(QStringLiteral("^[-+]?\\d*(\\.(\\d*))?$"));
    const QRegularExpressionMatch m = plain.match(t);
    if (!m.hasMatch())
        return Invalid;
    if (m_decimals >= 0 && m.captured(2).size() > m_decimals)
        return Invalid;
    if (!NumberInput::fitsExactly(t)) {
        refuse(t);
        return Invalid;
    }
    if (t == QLatin1String("-") || t == QLatin1String("+") || t == QLatin1String(".") || t == QLatin1String("-.") || t == QLatin1String("+."))
        return Intermediate;
    return Acceptable;
}

void NumberValidator::setStartText(const QString &text)
{
    m_start = text;
    m_haveStart = true;
}

bool NumberValidator::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_edit && event->type() == QEvent::FocusIn && !m_pending)
        setStartText(m_edit->text());
    return false;
}

void NumberValidator::refuse(const QString &text) const
{
    // Told after the key or the paste has been handled: a message box in
    // the middle of the edit's own input handling would cut into it.
    if (m_pending)
        return;
    m_pending = true;
    m_refusedText = text;
    QTimer::singleShot(0, this, [self = const_cast<NumberValidator *>(this)] { self->settle(); });
}

bool NumberValidator::settle()
{
    if (!m_pending)
        return true;
    // The old text back first, written through like a typed one, so that
    // nothing of the refused number stays in the field or its record.
    if (m_haveStart && m_edit->text() != m_start) {
        m_edit->setText(m_start);
        emit m_edit->textEdited(m_start);
    }
    m_pending = false;
    Messages::warn(NumberInput::tooLongMessage(FieldCaption(m_edit), m_refusedText));
    return false;
}
