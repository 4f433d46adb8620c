// Renders the log viewer with rows, footer and filter row to a PNG
// (run under xvfb-run); for looking at the screen, not a test.
#include "core/Database.h"
#include "core/Lookups.h"
#include "shell/LogFrm.h"
#include "shell/ShellStart.h"
#include "shell/ShellStyles.h"
#include "ui/GridPrint.h"
#include "ui/GridStyle.h"
#include "support/TestDb.h"
#include "ui/ConfiguredGrid.h"
#include "ui/GridTableView.h"
#include "ui/Messages.h"
#include "core/RecordSet.h"

#include <QApplication>
#include <QIcon>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // As the program prepares itself: icon theme, locale, translations, font.
    ShellStart::prepareApplication();
    // SHOT_STYLE=CYANNIGHT (or another style name) shows the screen in that style.
    if (qEnvironmentVariableIsSet("SHOT_STYLE"))
        ShellStyles::apply(qEnvironmentVariable("SHOT_STYLE"));
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("logviewer.png");
    QString why;
    if (!TestDb::setUp(&why))
        return 1;
    Messages::installCoreHook();
    TestDb::loginAs(QStringLiteral("0001"), QStringLiteral("管理员"), QString(), QStringLiteral("总经办"));
    for (const char *c : {"S01M05E01", "S01M05E02", "S01M05E03", "S01M05E04", "S01M05E05"})
        Db::exec(QStringLiteral("insert into DicAuthoritys (UserCode, AuthorityCode, Authoritied) values (?, ?, 2)"), {QStringLiteral("0001"), QLatin1String(c)});
    const QStringList codes{QStringLiteral("S01M05E01"), QStringLiteral("S01M01"), QStringLiteral("S01M03A01"), QStringLiteral("S01M05C")};
    const QStringList names{QStringLiteral("张三"), QStringLiteral("李四"), QStringLiteral("王五")};
    const QStringList depts{QStringLiteral("销售部"), QStringLiteral("财务部"), QStringLiteral("技术部")};
    for (int i = 0; i < 40; ++i)
        Db::exec(QStringLiteral("insert into SysLog (LogDate, LogOCode, LogOName, LogODept, LogACode) values (?, ?, ?, ?, ?)"),
                 {QDateTime(QDate(2026, 12, 1).addDays(i / 4), QTime(8 + i % 9, (i * 7) % 60)), QStringLiteral("000%1").arg(i % 3 + 2),
                  names.at(i % 3), depts.at(i % 3), codes.at(i % 4)});
    if (argc > 2) {
        // A seeded grid (quotation line items) and its printed pages as PDF.
        for (int i = 0; i < 70; ++i)
            Db::exec(QStringLiteral("insert into TQuos (QuosACode, ItemID, QuosShowID, BillGoodsCode, QuosGoodsName, QuosPrice, QuosNumber, QuosExchange,"
                                    " QuosMoney, QuosCost, QuosDiscount, QuosTax, QuosGain) values ('BJ1', 0, ?, ?, ?, ?, ?, 1, ?, ?, 1, ?, ?)"),
                     {i + 1, QStringLiteral("G%1").arg(i, 4, 10, QLatin1Char('0')), QStringLiteral("不锈钢螺丝 M%1").arg(i % 9 + 3), 12.5 + i,
                      1 + i % 5, (12.5 + i) * (1 + i % 5), 7.0, (12.5 + i) * (1 + i % 5) * 0.13, 3.0});
        if (argc > 3)   // a variant with frozen columns, title filters and record numbers
            Db::exec(QStringLiteral("update DicGrid set FrozenCols = 2, STFilter = 1, EhShowRecNo = 1, MultiTitle = 1 where GridID = 15"));
        ConfiguredGrid grid;
        TDicGrid def;
        ApplyGridStyle(def, &grid, 15);
        RecordSet rs;
        grid.setRecordSet(&rs);
        rs.setQuery(QStringLiteral("select * from TQuos where ItemID = 0 order by QuosShowID"));
        rs.open();
        grid.resize(1100, 520);
        grid.show();
        grid.sortByColumn(grid.columnOfField(QStringLiteral("QuosGoodsName")));
        QTimer::singleShot(300, [&] {
            if (argc > 3)
                grid.view()->horizontalScrollBar()->setValue(300);
            QCoreApplication::processEvents();
            grid.grab().save(out);
            ExportGridPdf(&grid, QStringLiteral("报价项目清单"), QString::fromLocal8Bit(argv[2]));
            app.quit();
        });
        app.exec();
        TestDb::tearDown();
        return 0;
    }
    TfrmLog f;
    f.resize(980, 620);
    f.show();
    f.search();
    f.grid()->view()->selectRow(2);
    if (qEnvironmentVariableIsSet("SHOT_PREVIEW")) {
        // The print preview as the print button opens it.
        QTimer::singleShot(1500, [&] {
            if (QWidget *w = QApplication::activeModalWidget()) {
                w->grab().save(out);
                w->close();
            }
        });
        f.printList();
        TestDb::tearDown();
        return 0;
    }
    QTimer::singleShot(300, [&] {
        f.grab().save(out);
        app.quit();
    });
    app.exec();
    TestDb::tearDown();
    return 0;
}
