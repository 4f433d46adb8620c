// The report designer's object inspector used with the keyboard as a person
// does: a value typed into a field and taken by Tab or Enter changes the
// object, for every geometry field and every kind of object, without the
// window going down; and objects stay on their page whether they are
// dragged or typed there.

#include "report/DesignInspector.h"
#include "report/DesignSurface.h"
#include "report/ReportDesigner.h"
#include "report/ReportServices.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QUndoStack>
#include <QtTest>

namespace {

ReportTemplate quotationTemplate()
{
    QFile f(QStringLiteral(VANTOR_TEMPLATES_DIR "/quotation.vrp"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return ReportTemplate::fromJson(f.readAll());
}

// The band and index of the first object of `type` in the report title,
// preferring the one whose text is `text`.
DesignRef find(const ReportTemplate &t, ReportObject::Type type, const QString &text = QString())
{
    for (int b = 0; b < t.bands.size(); ++b)
        for (int i = 0; i < t.bands.at(b).objects.size(); ++i) {
            const ReportObject &o = t.bands.at(b).objects.at(i);
            if (o.type == type && (text.isEmpty() || o.text == text))
                return {b, i};
        }
    return {};
}

double field(const ReportObject &o, const QString &key)
{
    if (key == QLatin1String("left")) return o.left;
    if (key == QLatin1String("top")) return o.top;
    if (key == QLatin1String("width")) return o.width;
    return o.height;
}

// Types `text` into the inspector's field as a person does (click into it,
// select what is there, type) and leaves it with `key`.
void typeInto(QDoubleSpinBox *spin, const QString &text, Qt::Key leave)
{
    // The inspector's fields for a new selection show once events run, as
    // they have by the time a person reaches for them.
    QCoreApplication::processEvents();
    QVERIFY(spin->isVisible());
    QLineEdit *edit = spin->findChild<QLineEdit *>();
    QTest::mouseClick(edit, Qt::LeftButton, {}, edit->rect().center());
    QVERIFY(spin->hasFocus());
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, text);
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : edit, leave);
    // Whatever the inspector put off to later happens now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

} // namespace

class TestDesignerKeys : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // What the designer would show in a message box.
        ReportServices::setErrorSink([this](const QString &m) { m_errors << m; });
        QVERIFY(!quotationTemplate().bands.isEmpty());
    }
    void init() { m_errors.clear(); }

    void typedFieldsChangeTheObject_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("leave");
        QTest::addColumn<double>("expected");
        const QString title = QStringLiteral("报\u3000价\u3000单");
        // The title is as wide as the page: a typed left keeps it on the
        // page by giving way at its right end.
        for (const QString &key : {QStringLiteral("left"), QStringLiteral("top"), QStringLiteral("width"), QStringLiteral("height")})
            for (const int leave : {int(Qt::Key_Tab), int(Qt::Key_Return)})
                QTest::newRow(qPrintable(QStringLiteral("title %1 %2").arg(key, leave == Qt::Key_Tab ? QStringLiteral("Tab") : QStringLiteral("Enter"))))
                    << int(ReportObject::Text) << title << key << leave << 27.0;
        for (const QString &key : {QStringLiteral("left"), QStringLiteral("top"), QStringLiteral("width"), QStringLiteral("height")})
            QTest::newRow(qPrintable(QStringLiteral("picture %1").arg(key))) << int(ReportObject::Picture) << QString() << key << int(Qt::Key_Tab) << 27.0;
        // The bar code stands at the right edge: no wider than what is left.
        for (const QString &key : {QStringLiteral("left"), QStringLiteral("top"), QStringLiteral("height")})
            QTest::newRow(qPrintable(QStringLiteral("barcode %1").arg(key))) << int(ReportObject::Barcode) << QString() << key << int(Qt::Key_Return) << 27.0;
        for (const QString &key : {QStringLiteral("left"), QStringLiteral("top"), QStringLiteral("width")})
            QTest::newRow(qPrintable(QStringLiteral("line %1").arg(key))) << int(ReportObject::Line) << QString() << key << int(Qt::Key_Tab) << 27.0;
    }

    void typedFieldsChangeTheObject()
    {
        QFETCH(int, type);
        QFETCH(QString, text);
        QFETCH(QString, key);
        QFETCH(int, leave);
        QFETCH(double, expected);
        ReportDesigner w;
        w.setTemplate(quotationTemplate());
        w.resize(1200, 800);
        w.show();
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowActive(&w));
        ReportDesigner *d = &w;
        DesignSurface *s = d->surface();
        const DesignRef ref = find(d->reportTemplate(), ReportObject::Type(type), text);
        QVERIFY(ref.isObject());
        const double before = field(*d->document()->object(ref), key);
        QVERIFY(before != expected);

        // Chosen on the page with the mouse.
        const QRectF r = s->objectRect(ref);
        QTest::mouseClick(s, Qt::LeftButton, {}, (r.height() < 4 ? r.center() : r.topLeft() + QPointF(3, 3)).toPoint());
        QCOMPARE(d->document()->current(), ref);

        QPointer<QDoubleSpinBox> spin = d->inspector()->findChild<QDoubleSpinBox *>(QStringLiteral("prop") + key);
        QVERIFY(spin);
        typeInto(spin, QStringLiteral("27"), Qt::Key(leave));
        QCOMPARE(field(*d->document()->object(ref), key), expected);
        QVERIFY2(m_errors.isEmpty(), qPrintable(m_errors.join(QLatin1Char('\n'))));
        // The field still shows the value, and the next one goes on working.
        auto *now = d->inspector()->findChild<QDoubleSpinBox *>(QStringLiteral("prop") + key);
        QVERIFY(now);
        QCOMPARE(now->value(), expected);
        const QString nextKey = key == QLatin1String("top") ? QStringLiteral("left") : QStringLiteral("top");
        auto *next = d->inspector()->findChild<QDoubleSpinBox *>(QStringLiteral("prop") + nextKey);
        QVERIFY(next);
        typeInto(next, QStringLiteral("3"), Qt::Key_Return);
        QCOMPARE(field(*d->document()->object(ref), nextKey), 3.0);
        // One undoable step for each typed value.
        QCOMPARE(d->document()->undoStack()->count(), 2);
    }

    void otherFieldsTakeTypedValues()
    {
        // Text fields, a band's height and the report's margin, each left
        // with Tab while the inspector changes what it shows.
        ReportDesigner w;
        w.setTemplate(quotationTemplate());
        w.resize(1200, 800);
        w.show();
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowActive(&w));
        ReportDesigner *d = &w;
        const DesignRef title = find(d->reportTemplate(), ReportObject::Text, QStringLiteral("报\u3000价\u3000单"));
        d->document()->select(title);
        QCoreApplication::processEvents();
        auto *name = d->inspector()->findChild<QLineEdit *>(QStringLiteral("propname"));
        QVERIFY(name && name->isVisible());
        QTest::mouseClick(name, Qt::LeftButton, {}, name->rect().center());
        QVERIFY(name->hasFocus());
        QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(name, QStringLiteral("Title1"));
        QTest::keyClick(name, Qt::Key_Tab);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(d->document()->object(title)->name, QStringLiteral("Title1"));
        typeInto(d->inspector()->findChild<QDoubleSpinBox *>(QStringLiteral("propfontSize")), QStringLiteral("21"), Qt::Key_Tab);
        QCOMPARE(d->document()->object(title)->font.size, 21.0);

        d->document()->select({title.band, -1});
        typeInto(d->inspector()->findChild<QDoubleSpinBox *>(QStringLiteral("propheight")), QStringLiteral("80"), Qt::Key_Tab);
        QCOMPARE(d->reportTemplate().bands.at(title.band).height, 80.0);

        d->document()->setSelection({});
        typeInto(d->inspector()->findChild<QDoubleSpinBox *>(QStringLiteral("propmarginLeft")), QStringLiteral("20"), Qt::Key_Return);
        QCOMPARE(d->reportTemplate().marginLeft, 20.0);
    }

    void typedPlacesStayOnThePage_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("left");
        QTest::addColumn<double>("width");
        // The picture: 17 mm wide at the left edge; the page is 180 mm.
        QTest::newRow("left below zero") << QStringLiteral("left") << QStringLiteral("-37") << 0.0 << 17.0;
        QTest::newRow("left past the page") << QStringLiteral("left") << QStringLiteral("500") << 180.0 - 17.0 << 17.0;
        QTest::newRow("left near the edge") << QStringLiteral("left") << QStringLiteral("170") << 170.0 << 10.0;
        QTest::newRow("width past the page") << QStringLiteral("width") << QStringLiteral("999") << 0.0 << 180.0;
    }

    void typedPlacesStayOnThePage()
    {
        QFETCH(QString, key);
        QFETCH(QString, typed);
        QFETCH(double, left);
        QFETCH(double, width);
        ReportDesigner w;
        w.setTemplate(quotationTemplate());
        w.resize(1200, 800);
        w.show();
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowActive(&w));
        ReportDesigner *d = &w;
        const DesignRef pic = find(d->reportTemplate(), ReportObject::Picture);
        d->document()->select(pic);
        typeInto(d->inspector()->findChild<QDoubleSpinBox *>(QStringLiteral("prop") + key), typed, Qt::Key_Tab);
        const ReportObject *o = d->document()->object(pic);
        QCOMPARE(o->left, left);
        QCOMPARE(o->width, width);
        QCOMPARE(d->inspector()->findChild<QDoubleSpinBox *>(QStringLiteral("prop") + key)->value(), key == QLatin1String("left") ? left : width);
        // Up is the band's top; down the band grows to hold the object.
        typeInto(d->inspector()->findChild<QDoubleSpinBox *>(QStringLiteral("proptop")), QStringLiteral("-5"), Qt::Key_Tab);
        QCOMPARE(d->document()->object(pic)->top, 0.0);
        typeInto(d->inspector()->findChild<QDoubleSpinBox *>(QStringLiteral("proptop")), QStringLiteral("70"), Qt::Key_Tab);
        QCOMPARE(d->document()->object(pic)->top, 70.0);
        QCOMPARE(d->reportTemplate().bands.at(pic.band).height, 87.0);
    }

    void draggedObjectsStopAtThePageEdges()
    {
        ReportDesigner w;
        w.setTemplate(quotationTemplate());
        w.resize(1200, 800);
        w.show();
        ReportDesigner *d = &w;
        DesignSurface *s = d->surface();
        const DesignRef code = find(d->reportTemplate(), ReportObject::Text, QStringLiteral("[报价列表.QuoACode]"));
        QVERIFY(code.isObject());
        const ReportObject start = *d->document()->object(code);
        // Far to the left: it stops at the left edge (once 左 −37 mm).
        QPoint from = s->toPixels(code.band, QPointF(start.left + 2, start.top + 2)).toPoint();
        QPoint to = s->toPixels(code.band, QPointF(start.left + 2 - 200, start.top + 2)).toPoint();
        QTest::mousePress(s, Qt::LeftButton, {}, from);
        QTest::mouseMove(s, to);
        QTest::mouseRelease(s, Qt::LeftButton, {}, to);
        QCOMPARE(d->document()->object(code)->left, 0.0);
        QCOMPARE(d->document()->object(code)->width, start.width);
        // Far to the right: its right side stops at the right edge.
        from = s->toPixels(code.band, QPointF(2, start.top + 2)).toPoint();
        to = s->toPixels(code.band, QPointF(2 + 400, start.top + 2)).toPoint();
        QTest::mousePress(s, Qt::LeftButton, {}, from);
        QTest::mouseMove(s, to);
        QTest::mouseRelease(s, Qt::LeftButton, {}, to);
        const ReportTemplate &t = d->reportTemplate();
        QCOMPARE(d->document()->object(code)->left, t.paperWidth() - t.marginLeft - t.marginRight - start.width);
        // The arrow keys stop there too.
        QTest::keyClick(s, Qt::Key_Right);
        QCOMPARE(d->document()->object(code)->left, t.paperWidth() - t.marginLeft - t.marginRight - start.width);

        // Two objects together keep their shape at the edge.
        const DesignRef label = find(d->reportTemplate(), ReportObject::Text, QStringLiteral("报价单号："));
        d->document()->setSelection({label, code});
        const double gap = d->document()->object(code)->left - d->document()->object(label)->left;
        for (int i = 0; i < 150; ++i)
            QTest::keyClick(s, Qt::Key_Left);
        QCOMPARE(d->document()->object(label)->left, 0.0);
        QCOMPARE(d->document()->object(code)->left - d->document()->object(label)->left, gap);
    }

private:
    QStringList m_errors;
};

QTEST_MAIN(TestDesignerKeys)
#include "tst_designerkeys.moc"
