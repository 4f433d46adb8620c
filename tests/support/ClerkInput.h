#pragma once
// Driving inputs as a clerk does: a window shown and active (so focus moves
// as on a desk), a drop-down opened by a click on its arrow, an entry picked
// by a click on its row or by the arrow keys and Enter in the open list.
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QStyleOptionComboBox>
#include <QtTest>

namespace ClerkInput {
inline bool showActive(QWidget *w)
{
    w->show();
    QApplication::setActiveWindow(w);
    return QTest::qWaitForWindowActive(w);
}

// Where the arrow of a drop-down is: a press there opens the list.
inline QPoint arrowOf(QComboBox *c)
{
    QStyleOptionComboBox opt;
    opt.initFrom(c);
    opt.editable = c->isEditable();
    opt.subControls = QStyle::SC_All;
    return c->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxArrow, c).center();
}

inline bool openList(QComboBox *c)
{
    QTest::mouseClick(c, Qt::LeftButton, {}, arrowOf(c));
    return QTest::qWaitFor([c] { return c->view()->isVisible(); }, 2000);
}

// Types `text` key by key as a keyboard does, Chinese included (keyClicks
// sends only Latin-1): the first key to `w`, the rest to whatever has the
// focus then (a grid cell's editor opened by the first key).
inline void typeText(QWidget *w, const QString &text)
{
    for (int i = 0; i < text.size(); ++i) {
        QWidget *target = i == 0 ? w : QApplication::focusWidget();
        const QChar c = text.at(i);
        if (c.unicode() < 0x80)
            QTest::keyClick(target, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// Picks `text` from the list of `c`: a click on its row, or Down from the
// first row and Enter.
inline void pick(QComboBox *c, const QString &text, bool mouse)
{
    QVERIFY(openList(c));
    QAbstractItemView *view = c->view();
    const int row = c->findText(text);
    QVERIFY2(row >= 0, qPrintable(text));
    if (mouse) {
        // A release this soon after the opening press counts as part of it.
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        const QRect r = view->visualRect(c->model()->index(row, c->modelColumn()));
        QTest::mouseMove(view->viewport(), r.center());
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, r.center());
    } else {
        view->setCurrentIndex(c->model()->index(0, c->modelColumn()));
        for (int i = 0; i < row; ++i)
            QTest::keyClick(view, Qt::Key_Down);
        QTest::keyClick(view, Qt::Key_Return);
    }
    QTRY_VERIFY(!view->isVisible());
    // The offscreen platform leaves a list closed by Enter as the active
    // window; a desktop gives the activation back to the window of the box.
    if (QApplication::activeWindow() != c->window()) {
        QApplication::setActiveWindow(c->window());
        QVERIFY(QTest::qWaitForWindowActive(c->window()));
    }
}
} // namespace ClerkInput
