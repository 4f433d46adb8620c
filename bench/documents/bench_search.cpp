// Figures of the document searches and the warning screen on the demo of
// 100 000 quotations with 10 lines each (1 000 000 lines):
//   - 报价查询 by a fragment of a goods name over all dates, until the first
//     rows are in the grid and painted; then the count of every match, run
//     off the window's thread, with the longest the window was held;
//   - 报价查询 by a counterpart over the default thirty days;
//   - 合同预警 with 10 000 warnings, from opening until the queue is shown.
// Runs on SQLite, or on PostgreSQL with VANTOR_TEST_ENGINE=postgres and the
// cluster variables of the tests. Prints medians; asserts nothing.
#include "BenchKit.h"
#include "core/DemoData.h"
#include "core/DocumentSearch.h"
#include "core/RecordSet.h"
#include "core/Session.h"
#include "documents/DocumentScreens.h"
#include "documents/PactWarningFrm.h"
#include "documents/SeachQuoteFrm.h"
#include "support/TestDb.h"
#include "ui/ConfiguredGrid.h"
#include "ui/GridTableView.h"
#include "ui/Messages.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTextStream>
#include <QToolButton>

namespace {
constexpr int Runs = 7;

using BenchKit::median;

using BenchKit::timed;

// Contracts with warnings around the business date, written plainly.
void addWarnings(int contracts, int warnings, const QDate &today)
{
    Transaction tx;
    PreparedStatement head(Db::shared(), QStringLiteral("insert into TQuo (QuoFlag, QuoACode, QuoType, QuoTitle, BillClientCode, QuoDate, QuoMaker)"
                                                         " values ('合同', ?, '销售合同', ?, 'KH0001', ?, 'Admin')"));
    for (int i = 0; i < contracts; ++i)
        head.exec({QStringLiteral("BENCH-HT-%1").arg(i, 6, 10, QLatin1Char('0')), QStringLiteral("预警合同%1").arg(i), today.addDays(-(i % 365))});
    PreparedStatement w(Db::shared(), QStringLiteral("insert into TPactWarning (QuoACode, PwACode, PwType, PwBDate, PwEDate, PwTitle, PwOverAll, PwFinish,"
                                                      " PwDept, PwDeptMen, PwProcess, PwMaker, PwDate, PwContent) values (?,?,?,?,?,?,?,?,?,?,?,?,?,?)"));
    for (int i = 0; i < warnings; ++i) {
        const int from = (i * 7) % 90 - 60;
        w.exec({QStringLiteral("BENCH-HT-%1").arg(i % contracts, 6, 10, QLatin1Char('0')), QStringLiteral("BENCH-YJ-%1").arg(i, 6, 10, QLatin1Char('0')),
                QStringLiteral("交货预警"), today.addDays(from), today.addDays(from + 30), QStringLiteral("提醒%1").arg(i), i % 50 == 0, i % 10 == 0,
                QStringLiteral("生产部"), QStringLiteral("赵磊"), QStringLiteral("处理中"), QStringLiteral("Admin"), today,
                QStringLiteral("请在期限前处理。")});
    }
    tx.commit();
}
// The search screens: by a goods name over all dates, by a counterpart over
// the default thirty days. The screens go before the connection does.
void searches(QTextStream &out, const QDate &today)
{
    TfrmSeachQuote w;
    w.resize(1130, 720);
    w.show();
    QApplication::processEvents();
    auto *goodsName = w.findChild<QLineEdit *>(QStringLiteral("edtGoodsName"));
    auto *count = w.findChild<QLabel *>(QStringLiteral("lblRecordCount"));
    auto firstRows = [&] {
        return timed([&] {
            w.search();
            w.grid()->view()->viewport()->repaint();
        });
    };

    // A goods name over all dates: common families, a rare model family, none.
    w.findChild<QToolButton *>(QStringLiteral("btnClearBDate"))->click();
    w.findChild<QToolButton *>(QStringLiteral("btnClearEDate"))->click();
    for (const QString &fragment : {QStringLiteral("断路器"), QStringLiteral("电力电缆"), QStringLiteral("无功补偿"), QStringLiteral("不存在的商品")}) {
        goodsName->setText(fragment);
        QList<double> first, counted, stalls, starts;
        int shown = 0;
        for (int run = 0; run < Runs; ++run) {
            first << firstRows();
            shown = w.results()->rowCount();
            // The count runs off the window's thread: the figures are how
            // long until it is shown, and the longest the window's event
            // loop was held meanwhile (starting the count included).
            double longest = 0, start = 0;
            counted << timed([&] {
                start = timed([&] { w.showCount(); });
                while (w.counting())
                    longest = qMax(longest, timed([&] { QApplication::processEvents(QEventLoop::AllEvents, 5); }));
            });
            starts << start;
            stalls << qMax(start, longest);
        }
        out << QStringLiteral("search goods name \"%1\", all dates: first %2 rows shown in %3 ms; %4 (count shown after %5 ms,"
                              " window held at most %6 ms, of which starting the count %7 ms)\n")
                   .arg(fragment).arg(shown).arg(median(first), 0, 'f', 1).arg(count->text()).arg(median(counted), 0, 'f', 1)
                   .arg(median(stalls), 0, 'f', 1).arg(median(starts), 0, 'f', 1);
        out.flush();
    }
    goodsName->clear();

    // A counterpart over the default thirty days.
    TfrmSeachQuote dflt;
    dflt.resize(1130, 720);
    dflt.show();
    QApplication::processEvents();
    auto *dClient = dflt.findChild<QComboBox *>(QStringLiteral("cbbClientName"));
    auto *dCount = dflt.findChild<QLabel *>(QStringLiteral("lblRecordCount"));
    const QString name = Db::scalar(QStringLiteral("select ClientName from TClient where ClientCode = (select BillClientCode from TQuo where QuoDate >= ?"
                                                   " order by QuoDate desc limit 1)"),
                                    {today.addDays(-30)})
                             .toString();
    for (const QString &who : {name, name.left(4)}) {
        dClient->setEditText(who);
        QList<double> ms;
        for (int run = 0; run < Runs; ++run)
            ms << timed([&] {
                dflt.search();
                dflt.grid()->view()->viewport()->repaint();
            });
        dflt.showCount();
        while (dflt.counting())
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        // The statements alone, without the screen's drawing.
        QList<double> gateway;
        const DocumentSearchCriteria c = dflt.criteria();
        for (int run = 0; run < Runs; ++run)
            gateway << timed([&] {
                RecordSet rs;
                DocumentSearch::open(&rs, DocumentKind::quotation(), c, 60);
            });
        out << QStringLiteral("search counterpart \"%1\", last 30 days: %2 ms, of which the statements %3 ms (%4)\n")
                   .arg(who).arg(median(ms), 0, 'f', 1).arg(median(gateway), 0, 'f', 1).arg(dCount->text());
        out.flush();
    }
}
} // namespace

int main(int argc, char **argv)
{
    BenchKit::preferOffscreen();
    QApplication app(argc, argv);
    QTextStream out(stdout);
    if (!BenchKit::openDatabase(out))
        return 1;
    const QDate today = QDate::currentDate();
    Session::current().businessDate = today;
    Messages::Recorder quiet;
    RegisterDocumentScreens();
    out << "engine: " << TestDb::engine() << "\n";
    DemoData::addSampleFirm(Db::shared(), today);
    DemoData::Sizes sz;
    sz.clients = 5000;
    sz.goods = 100000;
    sz.quotes = qEnvironmentVariableIntValue("BENCH_QUOTES") > 0 ? qEnvironmentVariableIntValue("BENCH_QUOTES") : 100000;
    sz.linesPerQuote = 10;
    const double made = timed([&] { DemoData::generate(Db::shared(), sz, today); });
    if (TestDb::engine() == QLatin1String("postgres"))
        Db::exec(QStringLiteral("analyze"));
    out << QStringLiteral("demo: %1 quotations, %2 lines, %3 goods (%4 s)\n")
               .arg(Db::scalar(QStringLiteral("select count(*) from TQuo")).toInt())
               .arg(Db::scalar(QStringLiteral("select count(*) from TQuos")).toInt())
               .arg(Db::scalar(QStringLiteral("select count(*) from TGoods")).toInt())
               .arg(made / 1000, 0, 'f', 1);
    out.flush();

    searches(out, today);

    // The warning screen with 10 000 warnings.
    addWarnings(2000, 10000, today);
    if (TestDb::engine() == QLatin1String("postgres"))
        Db::exec(QStringLiteral("analyze"));
    QList<double> open;
    int queued = 0;
    for (int run = 0; run < Runs; ++run) {
        open << timed([&] {
            TfrmPactWarning pw;
            pw.show();
            pw.queueGrid()->view()->viewport()->repaint();
            queued = pw.queue()->rowCount();
        });
    }
    out << QStringLiteral("warning screen, 10000 warnings (%1 unfinished): opened and queue shown in %2 ms (first %3 rows read)\n")
               .arg(Db::scalar(QStringLiteral("select count(*) from TPactWarning where PwFinish=false or PwFinish is null")).toInt())
               .arg(median(open), 0, 'f', 1)
               .arg(queued);
    TestDb::tearDown();
    return 0;
}
