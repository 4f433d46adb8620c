// A template whose page no printer has (too large, too small, not a number a
// printer knows) is refused by the reader with a message naming the
// template, instead of printing on the printer's own paper without a word.
#include "report/ReportTemplate.h"

#include <QtTest>

class TestTemplatePage : public QObject {
    Q_OBJECT
private slots:
    void pageSizes_data();
    void pageSizes();
};

void TestTemplatePage::pageSizes_data()
{
    QTest::addColumn<QString>("width");
    QTest::addColumn<QString>("height");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("A4") << "210" << "297" << true;
    QTest::newRow("a small label") << "30" << "20" << true;
    QTest::newRow("a plotter roll") << "914" << "5000" << true;
    QTest::newRow("1e308 by 1e308") << "1e308" << "1e308" << false;
    QTest::newRow("beyond any roll") << "210" << "5001" << false;
    QTest::newRow("too narrow") << "9.5" << "297" << false;
    QTest::newRow("negative") << "-210" << "297" << false;
}

void TestTemplatePage::pageSizes()
{
    QFETCH(QString, width);
    QFETCH(QString, height);
    QFETCH(bool, accepted);
    const QByteArray bytes = QStringLiteral(R"({"format":"vantor-report","version":1,"name":"发货单",)"
                                            R"("page":{"width":%1,"height":%2,"margins":[5,5,5,5]},"bands":[]})")
                                 .arg(width, height)
                                 .toUtf8();
    try {
        const ReportTemplate t = ReportTemplate::fromJson(bytes);
        QVERIFY2(accepted, "a page no printer has was accepted");
        QCOMPARE(t.pageWidth, width.toDouble());
    } catch (const ReportError &e) {
        QVERIFY2(!accepted, qPrintable(e.message()));
        QVERIFY2(e.message().contains(QStringLiteral("报表模板“发货单”")) && e.message().contains(QStringLiteral("毫米")),
                 qPrintable(e.message()));
    }
}

QTEST_MAIN(TestTemplatePage)
#include "tst_templatepage.moc"
