// A quotation with 500 line items and 2 components each, rendered with the
// delivered quotation template to PDF: time per step and peak memory.

#include "BenchKit.h"
#include "support/TestDb.h"
#include "core/DemoData.h"
#include "core/ReportData.h"
#include "report/PrintMenu.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>

using BenchKit::peakKb;

int main(int argc, char **argv)
{
    // Chosen before the QApplication exists, because the platform is fixed when the application is
    // built.
    BenchKit::preferOffscreen();
    QApplication app(argc, argv);
    QTextStream out(stdout);
    if (!BenchKit::openDatabase(out))
        return 1;
    const QSqlDatabase db = Db::shared();
    DemoData::addSampleFirm(db, QDate::currentDate());
    // The first quotation, in code order, only provides the client code for the benchmark
    // quotation.
    const QVariantMap base = Db::firstRow(QStringLiteral("select * from TQuo where QuoFlag=? order by QuoACode"), {QStringLiteral("报价单")});
    const QString code = QStringLiteral("BJ-BENCH-0500");
    // Peak memory before the data is made, printed with every run for comparison.
    const long before = peakKb();
    {
        Transaction tx(db);
        Db::exec(QStringLiteral("insert into TQuo (QuoFlag,QuoACode,QuoTitle,BillClientCode,QuoDate,QuoVDate,QuoCoin,QuoCoinSign,QuoMoney,QuoTaxRate,"
                                "QuoDeliverMode,QuoPayMode,Quoter,QuoMaker,QuoParagraph01) values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                 {QStringLiteral("报价单"), code, QStringLiteral("大型数据中心配电工程（基准测试）"), Db::value(base, QStringLiteral("BillClientCode")),
                  QDate::currentDate(), QDate::currentDate().addDays(30), QStringLiteral("人民币"), QStringLiteral("¥"), 0.0, 0.13,
                  QStringLiteral("送货上门"), QStringLiteral("银行转账"), QStringLiteral("王芳"), QStringLiteral("Admin"),
                  QStringLiteral("1、本报价含税。\n2、交货期：30个工作日。")});
        const QList<QVariantMap> goods = Db::rows(QStringLiteral("select * from TGoods order by GoodsID"));
        for (int i = 1; i <= 500; ++i) {
            const QVariantMap g = goods.at(i % goods.size());
            Db::exec(QStringLiteral("insert into TQuos (QuosACode,ItemID,QuosShowID,BillGoodsCode,QuosGoodsName,QuosPrice,QuosNumber,QuosMoney) values (?,?,?,?,?,?,?,?)"),
                     {code, 0, i, Db::value(g, QStringLiteral("GoodsCode")), Db::value(g, QStringLiteral("GoodsName")), 100.0 + i, 2.0, 2 * (100.0 + i)});
            // The largest item id for this code is the line just inserted; its two components
            // point to it through ItemID.
            const QVariant id = Db::scalar(QStringLiteral("select max(QuosItemID) from TQuos where QuosACode=?"), {code});
            // Component k has price 10, quantity k and money 10*k, which makes 1000 components
            // under the 500 lines.
            for (int k = 1; k <= 2; ++k) {
                const QVariantMap c = goods.at((i + k) % goods.size());
                Db::exec(QStringLiteral("insert into TQuos (QuosACode,ItemID,QuosShowID,BillGoodsCode,QuosGoodsName,QuosPrice,QuosNumber,QuosMoney) values (?,?,?,?,?,?,?,?)"),
                         {code, id, k, Db::value(c, QStringLiteral("GoodsCode")), Db::value(c, QStringLiteral("GoodsName")), 10.0, double(k), 10.0 * k});
            }
        }
        tx.commit();
    }
    QTemporaryDir tmp;
    const QString pdf = tmp.filePath(QStringLiteral("bench.pdf"));
    // Three runs, so the first one's cold costs can be told apart from the later ones.
    for (int run = 1; run <= 3; ++run) {
        QElapsedTimer t;
        t.start();
        // The elapsed times are cumulative; subtracting consecutive readings gives the read,
        // layout and PDF steps.
        const QList<ReportDataset> data = ReportData::quotation(db, code);
        const qint64 read = t.elapsed();
        const ReportDocument doc = PrepareMenuTemplate(5, 1, data, true, ReportData::common(db));
        const qint64 layout = t.elapsed();
        doc.exportPdf(pdf);
        const qint64 total = t.elapsed();
        out << "run " << run << " (" << TestDb::engine() << "): 500 line items + 1000 components, " << doc.pageCount() << " pages; "
            << "datasets " << read << " ms, layout " << (layout - read) << " ms, PDF " << (total - layout) << " ms, total " << total
            << " ms; PDF " << QFileInfo(pdf).size() / 1024 << " KiB; peak RSS " << peakKb() / 1024 << " MiB (before rendering "
            << before / 1024 << " MiB)\n";
        out.flush();
    }
    TestDb::tearDown();
    return 0;
}
