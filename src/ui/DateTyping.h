#pragma once
// A whole date typed into a date field: the field's own editing works
// section by section and throws away what does not fit its shown form
// ("2026-12-01" typed into an empty field lost its dashes, "2027/01/15"
// vanished). Once the user types into an empty or wholly selected field the
// keys go into the text as typed; leaving the field or Enter makes it the
// value. Taken: the shown form, yyyy-MM-dd, yyyy/MM/dd and yyyyMMdd (with a
// time after a blank for date-and-time fields). A text that is no date is
// refused with a message naming the field, and the value before stays.

#include <QDateTime>
#include <QValidator>

class QDateTimeEdit;
class QKeyEvent;
class QLineEdit;

class DateTyping {
public:
    DateTyping(QDateTimeEdit *edit, bool withTime);
    // True when the key went into the typed text.
    bool keyPress(QKeyEvent *event);
    // Makes the typed text the field's value; false when it was refused.
    bool finish();
    bool isTyping() const { return m_typing; }
    // While typing, the state the field's validator gives `input`; false
    // when not typing (the field's own rules apply).
    bool validate(const QString &input, QValidator::State *state) const;
    // The date (and time) `text` stands for in any form taken; invalid when none.
    static QDateTime parse(const QString &text, bool withTime, const QString &shownFormat = QString());

private:
    QLineEdit *line() const;
    void begin();
    void cancel();
    QDateTimeEdit *m_edit;
    bool m_withTime;
    bool m_typing = false;
    QDateTime m_before;
};

// Commits what is being typed into the focused input before a command runs
// (a tool-bar button does not take the focus). False when the input refused it.
bool CommitTypedInput();
