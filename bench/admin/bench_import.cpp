// Importing 100 000 goods from an .xlsx workbook (figures only):
//   bench_import [ROWS]
//   bench_import --write FILE [ROWS]     writes the workbook only
//   bench_import --one ENGINE FILE       imports FILE into a fresh database
// Writes the workbook once (libxlsxwriter, 13 columns headed by the captions
// of the goods layout), then imports it into a fresh database of each engine
// in a process of its own, which reports the time of reading the sheet,
// preparing the import and writing it, and its peak memory (max RSS).
// PostgreSQL runs too when VANTOR_TEST_PGHOST is set.

#include "BenchKit.h"
#include "core/SheetImport.h"
#include "core/SheetReader.h"
#include "core/ZipArchive.h"
#include "support/TestDb.h"
#include "support/XlsxFixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QXmlStreamReader>

namespace {
QTextStream out(stdout);

QString seconds(qint64 ms)
{
    return QString::number(ms / 1000.0, 'f', 2) + QStringLiteral(" s");
}

void writeWorkbook(const QString &file, int rows)
{
    XlsxFixture x(file, true);
    x.addSheet(QStringLiteral("商品资料"));
    x.addRow({QStringLiteral("商品编号"), QStringLiteral("商品名称"), QStringLiteral("类别"), QStringLiteral("商品规格"),
              QStringLiteral("商品型号"), QStringLiteral("商品单位"), QStringLiteral("条形码"), QStringLiteral("最低报价"),
              QStringLiteral("默认报价"), QStringLiteral("最高报价"), QStringLiteral("入库价"), QStringLiteral("出库价"), QStringLiteral("备注")});
    static const char *const names[] = {"断路器", "交流接触器", "热继电器", "按钮开关", "指示灯", "中间继电器", "熔断器", "端子排"};
    for (int i = 1; i <= rows; ++i) {
        const double price = 5 + (i % 997) * 0.25;
        x.addRow({QStringLiteral("SP%1").arg(i, 7, 10, QLatin1Char('0')), QStringLiteral("%1 %2型").arg(QString::fromUtf8(names[i % 8])).arg(i % 500),
                  QStringLiteral("%1").arg(1 + i % 3, 2, 10, QLatin1Char('0')), QStringLiteral("规格-%1").arg(i % 1000),
                  QStringLiteral("M%1").arg(i % 300), QStringLiteral("只"), QStringLiteral("69%1").arg(1000000000LL + i), price,
                  price * 1.2, price * 1.5, price * 0.8, price * 1.1, i % 10 == 0 ? QStringLiteral("常用件，库存充足") : QString()});
    }
    if (!x.close())
        qFatal("workbook not written");
}

// The floor of any .xlsx reading: unpacking the sheet and running a
// streaming XML parse over it that looks at nothing.
qint64 unzipAndParse(const QString &file)
{
    QElapsedTimer t;
    t.start();
    ZipArchive zip(file);
    QXmlStreamReader xml;
    qint64 tokens = 0;
    zip.readInPieces(QStringLiteral("xl/worksheets/sheet1.xml"), [&](const QByteArray &piece) {
        xml.addData(piece);
        while (xml.readNext() != QXmlStreamReader::Invalid && !xml.atEnd())
            ++tokens;
    });
    if (tokens == 0)
        qFatal("no sheet parsed");
    return t.elapsed();
}

// One engine, in this process: what the window and vantorctl do.
int importOnce(const QString &engine, const QString &file)
{
    qputenv("VANTOR_TEST_ENGINE", engine.toLatin1());
    QString why;
    if (!TestDb::setUp(&why)) {
        out << engine << ": skipped (" << why << ")\n";
        return 0;
    }
    QElapsedTimer t;
    t.start();
    const auto reader = SheetReader::open(file);
    const Sheet sheet = reader->read(0);
    const qint64 read = t.restart();
    const SheetImport::Plan plan = SheetImport::prepare(4, SheetImport::fields(4), sheet);
    const qint64 prepared = t.restart();
    int reports = 0;
    const SheetImport::Result r = SheetImport::run(plan, sheet, false, [&](int, int) {
        ++reports;
        return true;
    });
    const qint64 written = t.elapsed();
    const int stored = Db::scalar(QStringLiteral("select count(*) from TGoods")).toInt();
    out << engine << ": " << r.imported << " rows imported (" << stored << " stored, " << plan.columns.size() << " columns, " << reports
        << " progress reports, sheet " << (sheet.isHeld() ? "held in memory" : "read again from the file") << "); read " << seconds(read) << ", prepare " << seconds(prepared) << ", write " << seconds(written) << ", total "
        << seconds(read + prepared + written) << "; peak memory " << QString::number(BenchKit::peakKb() / 1024.0, 'f', 1) << " MB\n";
    out.flush();
    TestDb::tearDown();
    return 0;
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 4 && args.at(1) == QLatin1String("--one"))
        return importOnce(args.at(2), args.at(3));
    // The workbook alone, for timing one import against another build's.
    if (args.size() >= 3 && args.at(1) == QLatin1String("--write")) {
        writeWorkbook(args.at(2), args.size() > 3 ? args.at(3).toInt() : 100000);
        return 0;
    }

    const int rows = args.size() > 1 ? args.at(1).toInt() : 100000;
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("goods.xlsx"));
    QElapsedTimer t;
    t.start();
    writeWorkbook(file, rows);
    out << "workbook: " << rows << " goods, " << QString::number(QFileInfo(file).size() / 1048576.0, 'f', 1) << " MB, written in "
        << seconds(t.elapsed()) << "; unpacking its sheet with a bare streaming XML parse takes " << seconds(unzipAndParse(file)) << "\n";
    out.flush();
    for (const QString &engine : {QStringLiteral("sqlite"), QStringLiteral("postgres")}) {
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedChannels);
        p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--one"), engine, file});
        p.waitForFinished(-1);
    }
    return 0;
}
