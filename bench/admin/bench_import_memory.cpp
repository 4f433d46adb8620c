// Import memory over hostile sheets (figures only):
//   bench_import_memory [--vantorctl PATH] [--only NAME] [--goods ROWS]
// Writes the shapes below, then imports each with `vantorctl import` (the
// work of the window 设置字段映射) into a fresh SQLite home, in a child
// process under /usr/bin/time -v, and prints its peak resident memory, its
// time and the first line it said. Every peak should stay under 300 MB.
//   xfd-2000     .xlsx, one cell in column XFD on each of 2 000 rows
//   xfd-100000   the same on 100 000 rows
//   commas       a 157 MB .csv of nothing but commas
//   wide-goods   100 000 goods in A and B with one more cell in XFD on each row
//   goods        the 100 000-goods workbook of bench_import (13 columns)
//   goods-csv    1 000 000 goods in a .csv, more than a sheet held in memory
//                may take: read again from the file for the import
// --vantorctl runs another build's program over the same files (the figures
// of a build before a change); --only runs one shape.

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>

#include <xlsxwriter.h>

namespace {
QTextStream out(stdout);

// Zero-based index of the last of the 16 384 columns an .xlsx sheet allows.
constexpr int LastColumn = 16383;   // XFD

// Each row gets a cell in the last column, so every row spans the full sheet width while holding
// almost nothing; with goods set, columns A and B also get a code and a name, headings on row 0.
bool writeXfd(const QString &file, int rows, bool goods)
{
    lxw_workbook_options options = {};
    // In constant-memory mode libxlsxwriter flushes each row as it goes, so cells must be written
    // row by row in order, as both loops here do.
    options.constant_memory = LXW_TRUE;
    lxw_workbook *book = workbook_new_opt(QFile::encodeName(file).constData(), &options);
    lxw_worksheet *sheet = workbook_add_worksheet(book, "商品");
    for (int r = 0; r < rows; ++r) {
        if (goods) {
            // Row 0 holds the headings, later rows codes such as W000001.
            const QByteArray code = r == 0 ? QByteArray("商品编号") : QStringLiteral("W%1").arg(r, 6, 10, QLatin1Char('0')).toUtf8();
            const QByteArray name = r == 0 ? QByteArray("商品名称") : QStringLiteral("宽表商品%1").arg(r).toUtf8();
            worksheet_write_string(sheet, lxw_row_t(r), 0, code.constData(), nullptr);
            worksheet_write_string(sheet, lxw_row_t(r), 1, name.constData(), nullptr);
        }
        worksheet_write_string(sheet, lxw_row_t(r), LastColumn, "x", nullptr);
    }
    // The book is freed by workbook_close; only its status decides success.
    return workbook_close(book) == LXW_NO_ERROR;
}

// Writes bytes - 1 commas in 1 MiB blocks and a closing newline, so the file is exactly bytes
// long; 157 MiB gives 164 626 432 bytes on a single line.
bool writeCommas(const QString &file, qint64 bytes)
{
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    const QByteArray block(1 << 20, ',');
    // The last block is cut to what is left by std::min.
    for (qint64 left = bytes - 1; left > 0; left -= block.size())
        f.write(block.constData(), std::min<qint64>(left, block.size()));
    f.write("\n");
    return true;
}

// The same goods as bench_import's workbook, but the five prices go in as numbers rather than
// text.
bool writeGoods(const QString &file, int rows)
{
    lxw_workbook_options options = {};
    options.constant_memory = LXW_TRUE;
    lxw_workbook *book = workbook_new_opt(QFile::encodeName(file).constData(), &options);
    lxw_worksheet *sheet = workbook_add_worksheet(book, "商品资料");
    const char *headings[] = {"商品编号", "商品名称", "类别", "商品规格", "商品型号", "商品单位", "条形码", "最低报价", "默认报价", "最高报价", "入库价", "出库价", "备注"};
    for (int c = 0; c < 13; ++c)
        worksheet_write_string(sheet, 0, lxw_col_t(c), headings[c], nullptr);
    static const char *const names[] = {"断路器", "交流接触器", "热继电器", "按钮开关", "指示灯", "中间继电器", "熔断器", "端子排"};
    for (int i = 1; i <= rows; ++i) {
        // Prices cycle through 997 values, from 5 up to 5 + 996 × 0.25 = 254.
        const double price = 5 + (i % 997) * 0.25;
        // The UTF-8 temporary lives until the end of the call, so its constData stays valid while
        // libxlsxwriter copies it.
        const auto s = [&](int c, const QString &t) { worksheet_write_string(sheet, lxw_row_t(i), lxw_col_t(c), t.toUtf8().constData(), nullptr); };
        s(0, QStringLiteral("SP%1").arg(i, 7, 10, QLatin1Char('0')));
        s(1, QStringLiteral("%1 %2型").arg(QString::fromUtf8(names[i % 8])).arg(i % 500));
        s(2, QStringLiteral("%1").arg(1 + i % 3, 2, 10, QLatin1Char('0')));
        s(3, QStringLiteral("规格-%1").arg(i % 1000));
        s(4, QStringLiteral("M%1").arg(i % 300));
        s(5, QStringLiteral("只"));
        // The barcode is 69 followed by 1 000 000 000 + i, e.g. i = 1 gives 691000000001.
        s(6, QStringLiteral("69%1").arg(1000000000LL + i));
        const double prices[] = {price, price * 1.2, price * 1.5, price * 0.8, price * 1.1};
        for (int c = 0; c < 5; ++c)
            worksheet_write_number(sheet, lxw_row_t(i), lxw_col_t(7 + c), prices[c], nullptr);
        // Only every tenth row gets a remark.
        if (i % 10 == 0)
            s(12, QStringLiteral("常用件，库存充足"));
    }
    return workbook_close(book) == LXW_NO_ERROR;
}

// Four columns; rows are gathered in a buffer written out each time it passes 1 MiB, and the rest
// is written at the end.
bool writeGoodsCsv(const QString &file, int rows)
{
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(QStringLiteral("商品编号,商品名称,商品规格,最低报价\n").toUtf8());
    QByteArray chunk;
    for (int i = 1; i <= rows; ++i) {
        // Both %1 take the same padded number; for i = 1 the row is G0000001, the name with
        // 0000001, 规格-1 and 5.25.
        chunk += QStringLiteral("G%1,百万行商品第%1号,规格-%2,%3\n").arg(i, 7, 10, QLatin1Char('0')).arg(i % 1000).arg(5 + (i % 997) * 0.25).toUtf8();
        if (chunk.size() > (1 << 20)) {
            f.write(chunk);
            chunk.clear();
        }
    }
    f.write(chunk);
    return true;
}

// The -1 defaults stay when the output of time holds no peak or exit status.
struct Run {
    long peakKb = -1;
    double seconds = 0;
    int exitCode = -1;
    QString said;
};

// Runs vantorctl import of the file into the given home for grid 4 as operator Admin, measured by
// GNU time -v.
Run runImport(const QString &vantorctl, const QString &home, const QString &file)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The child gets an empty VANTOR_PASSWORD, and the offscreen Qt platform, so no display is
    // needed.
    env.insert(QStringLiteral("VANTOR_PASSWORD"), QString());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QStringLiteral("/usr/bin/time"), {QStringLiteral("-v"), vantorctl, QStringLiteral("import"), QStringLiteral("--home"), home,
                                              QStringLiteral("--operator"), QStringLiteral("Admin"), QStringLiteral("--grid-id"),
                                              QStringLiteral("4"), QStringLiteral("--file"), file});
    p.waitForFinished(-1);
    Run r;
    // time -v writes its report on stderr, so the figures are parsed from err alone, while said
    // joins stdout then stderr.
    const QString err = QString::fromUtf8(p.readAllStandardError());
    const QString said = QString::fromUtf8(p.readAllStandardOutput()) + err;
    static const QRegularExpression peak(QStringLiteral("Maximum resident set size \\(kbytes\\): (\\d+)"));
    // The hours group is optional: "1:02:03.5" gives 3723.5 s, while "0:07.21" leaves it empty,
    // which counts as 0, and gives 7.21 s.
    static const QRegularExpression wall(QStringLiteral("Elapsed \\(wall clock\\) time \\(h:mm:ss or m:ss\\): (?:(\\d+):)?(\\d+):([\\d.]+)"));
    static const QRegularExpression status(QStringLiteral("Exit status: (\\d+)"));
    if (const auto m = peak.match(err); m.hasMatch())
        r.peakKb = m.captured(1).toLong();
    if (const auto m = wall.match(err); m.hasMatch())
        r.seconds = m.captured(1).toDouble() * 3600 + m.captured(2).toDouble() * 60 + m.captured(3).toDouble();
    // A child killed by a signal has no exit status line; 128 stands for that case.
    if (const auto m = status.match(err); m.hasMatch())
        r.exitCode = m.captured(1).toInt();
    else if (err.contains(QLatin1String("Command terminated by signal")))
        r.exitCode = 128;
    // said is the first non-empty line that is not time's report (tab-indented lines, the
    // percent-of-CPU line, "Command …") or a QStandardPaths warning, cut to 90 characters.
    for (const QString &line : said.split(QLatin1Char('\n'))) {
        const QString t = line.trimmed();
        if (!t.isEmpty() && !t.startsWith(QLatin1String("Command ")) && !t.startsWith(QLatin1String("QStandardPaths")) && !t.contains(QLatin1Char('\t')) && !t.contains(QLatin1Char('%'))) {
            r.said = t.left(90);
            break;
        }
    }
    return r;
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments();
    // By default vantorctl is looked up relative to this program's own directory; --vantorctl
    // replaces it.
    QString vantorctl = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../../src/cli/vantorctl"));
    QString only;
    int goodsRows = 100000;
    // i + 1 < size keeps a flag in the last place, which has no value, from being read; unknown
    // arguments are skipped.
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args.at(i) == QLatin1String("--vantorctl"))
            vantorctl = args.at(++i);
        else if (args.at(i) == QLatin1String("--only"))
            only = args.at(++i);
        else if (args.at(i) == QLatin1String("--goods"))
            goodsRows = args.at(++i).toInt();
    }
    // Made absolute before the executable check so the path shown and the one run are the same.
    vantorctl = QFileInfo(vantorctl).absoluteFilePath();
    if (!QFileInfo(QStringLiteral("/usr/bin/time")).isExecutable() || !QFileInfo(vantorctl).isExecutable()) {
        out << "needs /usr/bin/time and " << vantorctl << "\n";
        return 1;
    }
    QTemporaryDir dir;
    // A shape is a name matched by --only, a file name in the temporary folder and the function
    // that writes it.
    struct Shape {
        QString name;
        QString file;
        std::function<bool(const QString &)> write;
    };
    const QList<Shape> shapes = {
        {QStringLiteral("xfd-2000"), QStringLiteral("xfd-2000.xlsx"), [](const QString &f) { return writeXfd(f, 2000, false); }},
        {QStringLiteral("xfd-100000"), QStringLiteral("xfd-100000.xlsx"), [](const QString &f) { return writeXfd(f, 100000, false); }},
        {QStringLiteral("commas"), QStringLiteral("commas.csv"), [](const QString &f) { return writeCommas(f, 157LL * 1024 * 1024); }},
        {QStringLiteral("wide-goods"), QStringLiteral("wide-goods.xlsx"), [](const QString &f) { return writeXfd(f, 100001, true); }},
        {QStringLiteral("goods"), QStringLiteral("goods.xlsx"), [goodsRows](const QString &f) { return writeGoods(f, goodsRows); }},
        {QStringLiteral("goods-csv"), QStringLiteral("goods-1m.csv"), [](const QString &f) { return writeGoodsCsv(f, 1000000); }},
    };
    out << "vantorctl: " << vantorctl << "\n";
    out << QStringLiteral("%1 %2 %3 %4  %5\n").arg(QStringLiteral("shape"), -12).arg(QStringLiteral("file"), 10).arg(QStringLiteral("peak RSS"), 11).arg(QStringLiteral("time"), 8).arg(QStringLiteral("result"));
    out.flush();
    // A run whose peak was not parsed keeps -1 and so never raises worst.
    long worst = 0;
    for (const Shape &s : shapes) {
        // With --only, every other shape is skipped; an unknown name runs none.
        if (!only.isEmpty() && s.name != only)
            continue;
        const QString file = dir.filePath(s.file);
        if (!s.write(file)) {
            out << s.name << ": not written\n";
            continue;
        }
        // A fresh home each time: no goods stored before.
        const QString home = dir.filePath(QStringLiteral("home-") + s.name);
        QProcess init;
        init.start(vantorctl, {QStringLiteral("init"), QStringLiteral("--home"), home});
        init.waitForFinished(-1);
        if (init.exitCode() != 0) {
            out << s.name << ": init failed: " << init.readAllStandardError() << "\n";
            continue;
        }
        const Run r = runImport(vantorctl, home, file);
        worst = std::max(worst, r.peakKb);
        const double mb = QFileInfo(file).size() / 1048576.0;
        // Columns: name left-aligned in 12 (the negative width), file size in KB below 1 MB and in
        // MB otherwise, then peak, time and exit code with the first line said.
        out << QStringLiteral("%1 %2 %3 %4  %5\n")
                   .arg(s.name, -12)
                   .arg(mb < 1 ? QStringLiteral("%1 KB").arg(QFileInfo(file).size() / 1024) : QStringLiteral("%1 MB").arg(mb, 0, 'f', 1), 10)
                   .arg(QStringLiteral("%1 MB").arg(r.peakKb / 1024.0, 0, 'f', 1), 11)
                   .arg(QStringLiteral("%1 s").arg(r.seconds, 0, 'f', 2), 8)
                   .arg(QStringLiteral("exit %1: %2").arg(r.exitCode).arg(r.said));
        out.flush();
        // Each shape's file and home are deleted before the next is written, so the temporary
        // folder holds one shape at a time.
        QFile::remove(file);
        QDir(home).removeRecursively();
    }
    // The exit code is 0 whatever the peak; the bound is only printed beside it.
    out << "largest peak: " << QString::number(worst / 1024.0, 'f', 1) << " MB (bound 300 MB)\n";
    return 0;
}
