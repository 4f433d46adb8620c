// The looks as a user sees them: 系统默认 gives back exactly the look the
// program started with (the desktop's colours), also after a colour scheme;
// navigation group headers are plain bars, without the slanted tab edge; on
// the dark scheme radio buttons can be seen and grid rows take the scheme's
// dark field colours instead of the light delivered stripes.
#include "shell/ShellStyles.h"
#include "ui/GridStyle.h"

#include <QApplication>
#include <QRadioButton>
#include <QStyleOption>
#include <QToolBox>
#include <QVBoxLayout>
#include <QtTest>

#include <cmath>

namespace {
// WCAG contrast ratio of two colours (1 to 21).
double contrast(const QColor &a, const QColor &b)
{
    auto lum = [](const QColor &c) {
        auto f = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * f(c.redF()) + 0.7152 * f(c.greenF()) + 0.0722 * f(c.blueF());
    };
    const double l1 = lum(a), l2 = lum(b);
    return (std::max(l1, l2) + 0.05) / (std::min(l1, l2) + 0.05);
}

// Colours a desktop might hand the program, unlike any style's own.
QPalette desktopPalette()
{
    QPalette p(QColor(0x33, 0x44, 0x55), QColor(0xE8, 0xE0, 0xD0));
    p.setColor(QPalette::Base, QColor(0xFA, 0xF6, 0xEE));
    p.setColor(QPalette::Highlight, QColor(0x8A, 0x2B, 0xE2));
    return p;
}

bool samePalette(const QPalette &a, const QPalette &b)
{
    for (int g = 0; g < QPalette::NColorGroups; ++g)
        for (int r = 0; r < QPalette::NColorRoles; ++r)
            if (a.color(QPalette::ColorGroup(g), QPalette::ColorRole(r)) != b.color(QPalette::ColorGroup(g), QPalette::ColorRole(r)))
                return false;
    return true;
}

// A small panel of what the looks differ in.
struct Sample {
    QWidget w;
    QToolBox *box;
    QRadioButton *radio;
    Sample()
    {
        auto *l = new QVBoxLayout(&w);
        box = new QToolBox(&w);
        box->addItem(new QWidget, QStringLiteral("甲"));
        box->addItem(new QWidget, QStringLiteral("乙"));
        radio = new QRadioButton(QStringLiteral("单选按钮"), &w);
        l->addWidget(box, 1);
        l->addWidget(radio);
        w.resize(320, 240);
        w.show();
    }
    QImage grab() { return w.grab().toImage(); }
};
} // namespace

class TestShellLooks : public QObject {
    Q_OBJECT
private slots:
    // First: nothing may have applied a style before.
    void systemLookIsTheStartUpLook()
    {
        const QPalette desktop = desktopPalette();
        QApplication::setPalette(desktop);
        // The login window applies the selected style as the program starts.
        ShellStyles::apply(QStringLiteral("SYSTEM"));
        QVERIFY(samePalette(QApplication::palette(), desktop));
        Sample s;
        QVERIFY(QTest::qWaitForWindowExposed(&s.w));
        const QImage atStart = s.grab();

        // Another look, then 系统默认 again: the same look, pixel for pixel.
        ShellStyles::apply(QStringLiteral("CYANNIGHT"));
        QVERIFY(!samePalette(QApplication::palette(), desktop));
        QVERIFY(s.grab() != atStart);
        ShellStyles::apply(QStringLiteral("SYSTEM"));
        QVERIFY(samePalette(QApplication::palette(), desktop));
        QVERIFY(samePalette(ShellStyles::palette(QStringLiteral("SYSTEM")), desktop));
        QCOMPARE(qApp->styleSheet(), QString());
        QCOMPARE(s.grab(), atStart);
    }

    void navigationHeadersArePlainBars_data()
    {
        QTest::addColumn<QString>("style");
        QTest::newRow("系统默认") << QStringLiteral("SYSTEM");
        QTest::newRow("璀璨星空") << QStringLiteral("CYANNIGHT");
        QTest::newRow("银装素裹") << QStringLiteral("SILVER");
    }
    void navigationHeadersArePlainBars()
    {
        QFETCH(QString, style);
        ShellStyles::apply(style);
        Sample s;
        QVERIFY(QTest::qWaitForWindowExposed(&s.w));
        const QList<QAbstractButton *> headers = s.box->findChildren<QAbstractButton *>(QStringLiteral("qt_toolbox_toolboxbutton"));
        QCOMPARE(headers.size(), 2);
        for (QAbstractButton *h : headers) {
            const QImage img = h->grab().toImage();
            // Right of the caption a header is one colour along each row:
            // no edge slants across it.
            for (int y = img.height() / 3; y <= 2 * img.height() / 3; ++y) {
                const QColor first = img.pixelColor(img.width() - 60, y);
                for (int x = img.width() - 60; x < img.width() - 6; ++x)
                    QVERIFY2(img.pixelColor(x, y) == first,
                             qPrintable(QStringLiteral("%1: %2 at %3,%4").arg(style, img.pixelColor(x, y).name()).arg(x).arg(y)));
            }
        }
        ShellStyles::apply(QStringLiteral("SYSTEM"));
    }

    void darkSchemeRadioButtonsCanBeSeen()
    {
        ShellStyles::apply(QStringLiteral("CYANNIGHT"));
        QRadioButton radio(QStringLiteral("单选按钮"));
        radio.resize(radio.sizeHint());
        radio.show();
        QVERIFY(QTest::qWaitForWindowExposed(&radio));
        QStyleOptionButton opt;
        opt.initFrom(&radio);
        const QRect indicator = radio.style()->subElementRect(QStyle::SE_RadioButtonIndicator, &opt, &radio);
        const QImage img = radio.grab().toImage();
        const QColor window = QApplication::palette().color(QPalette::Window);
        // The circle stands out from the window like text that can be read.
        double best = 1;
        for (int y = indicator.top(); y <= indicator.bottom(); ++y)
            for (int x = indicator.left(); x <= indicator.right(); ++x)
                best = std::max(best, contrast(img.pixelColor(x, y), window));
        QVERIFY2(best >= 3.0, qPrintable(QString::number(best)));
        ShellStyles::apply(QStringLiteral("SYSTEM"));
    }

    void darkSchemeGridRowsFollowTheScheme()
    {
        ShellStyles::apply(QStringLiteral("CYANNIGHT"));
        const QPalette pal = QApplication::palette();
        QColor back, fore;
        for (int record = 1; record <= 2; ++record) {
            StripedRowColors(record, false, &back, &fore);
            QCOMPARE(back, pal.color(record == 1 ? QPalette::Base : QPalette::AlternateBase));
            QVERIFY2(back.lightness() < 128, qPrintable(back.name()));
            QVERIFY2(contrast(back, fore) >= 4.5, qPrintable(back.name() + fore.name()));
        }
        StripedRowColors(1, true, &back, &fore);
        QVERIFY2(contrast(back, fore) >= 3.0, qPrintable(back.name() + fore.name()));
        // A configured column colour stays readable under the scheme's text.
        QVERIFY(contrast(GridCellTint(QColor(QStringLiteral("#FFEE00"))), pal.color(QPalette::Text)) >= 4.5);

        // The light schemes keep the delivered stripes.
        ShellStyles::apply(QStringLiteral("SILVER"));
        StripedRowColors(2, false, &back, &fore);
        QCOMPARE(back, QColor(0xFD, 0xE9, 0xD9));
        QCOMPARE(fore, QColor(Qt::black));
        ShellStyles::apply(QStringLiteral("SYSTEM"));
    }
};

QTEST_MAIN(TestShellLooks)
#include "tst_shell_looks.moc"
