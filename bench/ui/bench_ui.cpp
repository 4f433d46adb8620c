// Opening a configured grid over 100 000 rows to the first packet painted,
// and exporting those rows to .xlsx (time and peak memory). Prints figures.
#include "support/TestDb.h"
#include "ui/ConfiguredGrid.h"
#include "ui/GridExport.h"
#include "ui/GridStyle.h"
#include "ui/GridTableView.h"
#include "core/RecordSet.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>

namespace {
long statusKb(const char *key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(int(qstrlen(key))).trimmed().split(' ').first().toLong();
    return -1;
}
// Resets the peak so the export's own peak can be read.
void resetPeak()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}
} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int rows = argc > 1 ? atoi(argv[1]) : 100000;
    QString why;
    if (!TestDb::setUp(&why)) {
        std::fprintf(stderr, "%s\n", qPrintable(why));
        return 1;
    }
    std::printf("engine: %s, rows: %d\n", qPrintable(TestDb::engine()), rows);
    QElapsedTimer t;
    t.start();
    {
        Transaction tx;
        PreparedStatement ins(Db::shared(), QStringLiteral("insert into TQuos (QuosACode, ItemID, QuosShowID, BillGoodsCode, QuosGoodsName, QuosPrice,"
                                                           " QuosNumber, QuosExchange, QuosMoney, QuosCost, QuosDiscount, QuosTax, QuosGain, QuosMemo)"
                                                           " values (?, 0, ?, ?, ?, ?, ?, 1, ?, ?, 1, ?, ?, ?)"));
        for (int i = 0; i < rows; ++i) {
            const double price = 10 + (i % 97) * 1.25, qty = 1 + i % 13;
            ins.exec({QStringLiteral("BJ%1").arg(i / 20, 6, 10, QLatin1Char('0')), i % 20 + 1, QStringLiteral("G%1").arg(i % 500, 4, 10, QLatin1Char('0')),
                      QStringLiteral("不锈钢螺丝 M%1").arg(i % 12 + 3), price, qty, price * qty, price * 0.6, price * qty * 0.13, price * qty * 0.27,
                      QStringLiteral("备注 %1").arg(i)});
        }
        tx.commit();
    }
    std::printf("fill: %lld ms\n", t.elapsed());

    // Open to the first packet shown (definition read, columns built, first paint).
    QList<qint64> opens;
    for (int run = 0; run < 5; ++run) {
        t.restart();
        ConfiguredGrid grid;
        TDicGrid def;
        ApplyGridStyle(def, &grid, 15);
        RecordSet rs;
        rs.setPacketRec(GetPacketRec(15));
        grid.setRecordSet(&rs);
        rs.setQuery(QStringLiteral("select * from TQuos where ItemID = ? order by QuosItemID"), {0});
        rs.open();
        grid.resize(1200, 700);
        grid.show();
        grid.view()->viewport()->repaint();
        opens << t.elapsed();
        if (run == 0)
            std::printf("first packet: %d rows of %d\n", rs.rowCount(), rows);
    }
    std::sort(opens.begin(), opens.end());
    std::printf("open grid to first packet shown: median %lld ms (min %lld, max %lld)\n", opens.at(2), opens.first(), opens.last());

    // Export of every row to .xlsx (fetching the rest of the rows included).
    QTemporaryDir dir;
    ConfiguredGrid grid;
    TDicGrid def;
    ApplyGridStyle(def, &grid, 15);
    RecordSet rs;
    grid.setRecordSet(&rs);
    rs.setQuery(QStringLiteral("select * from TQuos where ItemID = ? order by QuosItemID"), {0});
    rs.open();
    const long rssBefore = statusKb("VmRSS:");
    resetPeak();
    t.restart();
    rs.fetchAll();
    const qint64 fetchMs = t.elapsed();
    QString error;
    const QString file = dir.filePath(QStringLiteral("bench.xlsx"));
    const bool ok = WriteGridExport(&grid, file, GridExportFormat::Xlsx, grid.shownSourceRows(), &error, false);
    const qint64 totalMs = t.elapsed();
    std::printf("export .xlsx: %s, %d rows x %d columns, fetch %lld ms, total %lld ms, file %.1f MB\n", ok ? "ok" : qPrintable(error),
                rs.rowCount(), int(grid.visibleColumns().size()), fetchMs, totalMs, QFileInfo(file).size() / 1048576.0);
    std::printf("memory: rss before %ld MB, peak during export %ld MB (process total)\n", rssBefore / 1024, statusKb("VmHWM:") / 1024);
    t.restart();
    const bool csv = WriteGridExport(&grid, dir.filePath(QStringLiteral("bench.csv")), GridExportFormat::Csv, grid.shownSourceRows(), &error, false);
    std::printf("export .csv: %s, %lld ms\n", csv ? "ok" : qPrintable(error), t.elapsed());
    TestDb::tearDown();
    return 0;
}
