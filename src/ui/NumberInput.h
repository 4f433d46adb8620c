#pragma once
// Numbers as the database keeps them: a column of numbers holds 15
// significant digits exactly, a longer number would be stored changed
// (rounded, shown in exponent form). Inputs refuse such a number, naming the
// field, and keep what they held.

#include <QValidator>

class QLineEdit;

namespace NumberInput {
constexpr int kMaxDigits = 15;
// Significant digits of a plain decimal number ("-0012.3400" has 4);
// -1 when the text is not one.
int significantDigits(const QString &text);
// True for an empty text and a number of at most kMaxDigits digits.
bool fitsExactly(const QString &text);
QString tooLongMessage(const QString &caption, const QString &text);
// Makes `edit` a number field: a plain decimal number of at most
// `decimals` decimals (any when negative), right-aligned, refusing a number
// it cannot keep exactly with a message.
void makeNumberEdit(QLineEdit *edit, int decimals = -1);
} // namespace NumberInput

// The validator of number fields and number cells. A refused number is
// told once the key or paste has been handled: the field gets back the text
// it had when the user entered it (a cell the value it held) and the
// message names the field.
class NumberValidator : public QValidator {
    Q_OBJECT
public:
    NumberValidator(QLineEdit *edit, int decimals);
    State validate(QString &input, int &pos) const override;
    // The text the field goes back to when a number is refused (a cell
    // editor's value; a field takes it when it gets the focus).
    void setStartText(const QString &text);
    // Tells a refusal still pending now; false when there was one.
    bool settle();
    // True from a refusal until the field has its old text back.
    bool refused() const { return m_pending; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void refuse(const QString &text) const;
    QLineEdit *m_edit;
    int m_decimals;
    QString m_start;
    bool m_haveStart = false;
    mutable bool m_pending = false;
    mutable QString m_refusedText;
};
