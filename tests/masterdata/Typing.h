#pragma once
// Typing into fields as a user does: the text arrives as key input (so the
// field's validator and the binding's "edited by the user" path both run),
// replacing what is selected; any characters, not only ASCII.
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QtTest>

inline void typeText(QWidget *target, const QString &text)
{
    if (text.isEmpty()) {
        QTest::keyClick(target, Qt::Key_Delete);
        return;
    }
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
}

// Replaces the whole text of the line edit `name` of `w`.
inline void type(QWidget *w, const char *name, const QString &text)
{
    auto *e = w->findChild<QLineEdit *>(QLatin1String(name));
    QVERIFY2(e, name);
    e->selectAll();
    typeText(e, text);
}
