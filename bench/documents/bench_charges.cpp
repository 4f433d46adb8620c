// Figures of the charge sheets on a quotation of 1 000 line items, each with
// three components and a sheet with every switch on:
//   - recalculating every sheet of the document in one call (one transaction);
//   - recalculating them one by one, as "汇算 &S" does for one line item
//     (1 000 transactions);
//   - the default formulas against the same arithmetic written out in
//     column names (what the names pc1 ... pc10 cost).
// Runs on SQLite, or on PostgreSQL with VANTOR_TEST_ENGINE=postgres and the
// cluster variables of the tests. Prints medians; asserts nothing.
#include "BenchKit.h"
#include "core/ChargeSheets.h"
#include "core/Config.h"
#include "core/DemoData.h"
#include "core/Documents.h"
#include "core/GridDefinition.h"
#include "core/Session.h"
#include "support/TestDb.h"

#include <QCoreApplication>
#include <QTextStream>
#include <algorithm>

namespace {
constexpr int Lines = 1000;
constexpr int Runs = 5;

using BenchKit::median;

using BenchKit::timed;
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    if (!BenchKit::openDatabase(out))
        return 1;
    out << "engine: " << TestDb::engine() << "\n";
    DemoData::addSampleFirm(Db::shared(), QDate::currentDate());
    const QString goods = Db::scalar(QStringLiteral("select GoodsCode from TGoods order by GoodsID")).toString();

    DocumentSave s;
    s.kind = &DocumentKind::quotation();
    s.isNew = true;
    s.date = QDate::currentDate();
    s.header = {{QStringLiteral("QuoType"), QStringLiteral("设备报价")}, {QStringLiteral("QuoTitle"), QStringLiteral("千行附加费用（基准测试）")},
                {QStringLiteral("BillClientCode"), QStringLiteral("KH0001")}, {QStringLiteral("QuoMaker"), QStringLiteral("Admin")}};
    for (int i = 0; i < Lines; ++i)
        s.lines << Documents::newLine({{QStringLiteral("BillGoodsCode"), goods}, {QStringLiteral("QuosGoodsName"), QStringLiteral("柜%1").arg(i + 1)},
                                       {QStringLiteral("QuosPrice"), 1000.0 + i}, {QStringLiteral("QuosNumber"), 1.0}});
    s.lineFormula = GridDefinitions::formula(15);
    const DocumentSaved saved = Documents::save(s);
    QList<QVariant> sheets;
    {
        // Components and sheets written directly: the figures are about the recalculation.
        Transaction tx;
        PreparedStatement part(Db::shared(), QStringLiteral("insert into TQuos (QuosACode, ItemID, QuosShowID, BillGoodsCode, QuosCost, QuosNumber) values (?,?,?,?,?,?)"));
        for (int i = 0; i < Lines; ++i)
            for (int p = 1; p <= 3; ++p)
                part.exec({saved.code, saved.lineIds.at(i), p, goods, 100.0 + i + p, double(p)});
        tx.commit();
    }
    for (const QVariant &id : saved.lineIds) {
        ChargeSheets::createOrReset(id);
        sheets << Db::scalar(QStringLiteral("select PcID from TPlusCharge where ItemID=?"), {id});
    }
    Db::exec(QStringLiteral("update TPlusCharge set PP4Money=500, IsCalc4=true where QuosACode=?"), {saved.code});
    const QString expression = GetConfigText(QStringLiteral("Y01QP005"));

    QList<double> whole, single;
    for (int run = 0; run < Runs; ++run)
        whole << timed([&] { ChargeSheets::recalcDocument(saved.code, expression); });
    for (int run = 0; run < 3; ++run)
        single << timed([&] {
            for (const QVariant &pc : std::as_const(sheets))
                ChargeSheets::recalc(pc, {}, expression);
        });
    out << QStringLiteral("recalculate the sheets of all %1 line items in one transaction: %2 ms\n").arg(Lines).arg(median(whole), 0, 'f', 1);
    out << QStringLiteral("recalculate them one by one (one transaction each, as 汇算 does): %1 ms (%2 ms a sheet)\n")
               .arg(median(single), 0, 'f', 1)
               .arg(median(single) / Lines, 0, 'f', 2);

    // The names pc1 ... pc10 against the columns written out.
    const QVariantMap named = ChargeSheets::captions();
    QStringList sets;
    QVariantList binds;
    for (int n = 2; n <= 11; ++n) {
        const QString f = Db::value(named, ChargeSheets::formulaColumn(n)).toString();
        sets << ChargeSheets::formulaColumn(n) + QStringLiteral("=?");
        binds << ChargeSheets::resolveFormula(f);
    }
    Db::exec(QStringLiteral("update DicFjCaption set %1").arg(sets.join(QLatin1Char(','))), binds);
    QList<double> columns;
    for (int run = 0; run < Runs; ++run)
        columns << timed([&] { ChargeSheets::recalcDocument(saved.code, expression); });
    out << QStringLiteral("the same with the formulas written in column names: %1 ms\n").arg(median(columns), 0, 'f', 1);
    out << QStringLiteral("造价 of the first sheet: %1\n")
               .arg(Db::scalar(QStringLiteral("select PP11Money from TPlusCharge where PcID=?"), {sheets.first()}).toDouble(), 0, 'f', 2);
    TestDb::tearDown();
    return 0;
}
