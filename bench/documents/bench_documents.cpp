// Figures of the document gateway and the quote editor on a quotation of
// 1 000 line items and a catalogue of 100 000 goods:
//   - saving the new quotation through the gateway, against plain inserts of
//     the same 1 000 rows in one transaction on the same database;
//   - opening it in the editor until every line is in the grid;
//   - moving a line in it;
//   - a goods picker search over the catalogue, per typed text.
// Runs on SQLite, or on PostgreSQL with VANTOR_TEST_ENGINE=postgres and the
// cluster variables of the tests. Prints medians; asserts nothing.
#include "BenchKit.h"
#include "core/DemoData.h"
#include "core/Documents.h"
#include "core/GridDefinition.h"
#include "core/RecordSet.h"
#include "core/Session.h"
#include "documents/ChooseGoodsForBillFrm.h"
#include "documents/QuoteFrm.h"
#include "support/TestDb.h"
#include "ui/ConfiguredGrid.h"
#include "ui/DropDown.h"
#include "ui/Messages.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTextStream>

namespace {
constexpr int Lines = 1000;
constexpr int Runs = 7;

using BenchKit::median;

using BenchKit::timed;

QList<QVariantMap> lineValues(const QStringList &goods)
{
    QList<QVariantMap> out;
    for (int i = 0; i < Lines; ++i)
        out << QVariantMap{{QStringLiteral("BillGoodsCode"), goods.at(i % goods.size())}, {QStringLiteral("QuosGoodsName"), QStringLiteral("项目%1").arg(i + 1)},
                           {QStringLiteral("QuosPrice"), 10.0 + i}, {QStringLiteral("QuosNumber"), 1.0 + i % 7}, {QStringLiteral("QuosExchange"), 1.0},
                           {QStringLiteral("QuosCost"), 7.0 + i}, {QStringLiteral("QuosDiscount"), 1.0},
                           {QStringLiteral("QuosMemo"), QStringLiteral("基准测试行")}};
    return out;
}

DocumentSave newQuote(const QList<QVariantMap> &lines)
{
    DocumentSave s;
    s.kind = &DocumentKind::quotation();
    s.isNew = true;
    s.date = QDate::currentDate();
    s.header = {{QStringLiteral("QuoType"), QStringLiteral("设备报价")}, {QStringLiteral("QuoTitle"), QStringLiteral("千行报价（基准测试）")},
                {QStringLiteral("BillClientCode"), QStringLiteral("KH0001")}, {QStringLiteral("QuoDate"), QDate::currentDate()},
                {QStringLiteral("QuoMaker"), QStringLiteral("Admin")}};
    for (const QVariantMap &l : lines)
        s.lines << Documents::newLine(l);
    s.lineFormula = GridDefinitions::formula(15);
    return s;
}

// The same rows, inserted plainly in one transaction (all the columns a line save writes).
void plainInsert(const QString &code, const QList<DocumentLine> &lines)
{
    const QStringList &cols = Documents::lineColumns();
    QStringList marks;
    for (int i = 0; i < cols.size() + 3; ++i)
        marks << QStringLiteral("?");
    Transaction tx;
    PreparedStatement st(Db::shared(), QStringLiteral("insert into TQuos (QuosACode,ItemID,QuosShowID,%1) values (%2)")
                                           .arg(cols.join(QLatin1Char(',')), marks.join(QLatin1Char(','))));
    int pos = 0;
    for (const DocumentLine &l : lines) {
        QVariantList b{code, 0, ++pos};
        b << l.values;
        st.exec(b);
    }
    tx.commit();
}
} // namespace

int main(int argc, char **argv)
{
    BenchKit::preferOffscreen();
    QApplication app(argc, argv);
    QTextStream out(stdout);
    if (!BenchKit::openDatabase(out))
        return 1;
    Messages::Recorder quiet;
    out << "engine: " << TestDb::engine() << "\n";
    DemoData::addSampleFirm(Db::shared(), QDate::currentDate());
    DemoData::Sizes sz;
    sz.goods = 100000;
    DemoData::generate(Db::shared(), sz, QDate::currentDate());
    QStringList goods;
    for (const QVariantMap &r : Db::rows(QStringLiteral("select GoodsCode from TGoods order by GoodsID limit 50")))
        goods << Db::value(r, QStringLiteral("GoodsCode")).toString();
    const QList<QVariantMap> values = lineValues(goods);

    // Saving: the gateway against plain inserts of the same rows.
    QList<double> save, plain;
    QString code;
    for (int run = 0; run < Runs; ++run) {
        const DocumentSave s = newQuote(values);
        save << timed([&] { code = Documents::save(s).code; });
        const QString other = QStringLiteral("PLAIN-%1").arg(run);
        plain << timed([&] { plainInsert(other, s.lines); });
    }
    out << QStringLiteral("save new quotation, %1 line items: %2 ms (plain inserts in one transaction: %3 ms, ratio %4)\n")
               .arg(Lines).arg(median(save), 0, 'f', 1).arg(median(plain), 0, 'f', 1).arg(median(save) / median(plain), 0, 'f', 2);
    // Saving it again after one line changed (what an edit writes).
    {
        RecordSet rs;
        Documents::openLineItems(&rs, DocumentKind::quotation(), code);
        QList<double> again;
        for (int run = 0; run < Runs; ++run) {
            rs.setValue(run * 100, QStringLiteral("QuosNumber"), 2.0 + run);
            DocumentSave s = newQuote({});
            s.isNew = false;
            s.code = code;
            s.lines = Documents::linesOf(&rs);
            again << timed([&] { Documents::save(s); });
        }
        out << QStringLiteral("save it again with one line changed: %1 ms\n").arg(median(again), 0, 'f', 1);
    }

    {
        TfrmQuote w;
        w.resize(1130, 720);
        w.show();
        QApplication::processEvents();
        // Opening: the header, all 1 000 lines in the grid, the first line's components.
        QList<double> open;
        for (int run = 0; run < Runs; ++run) {
            open << timed([&] {
                w.showOnlyDocument(code);
                QApplication::processEvents();
            });
            if (w.lineGrid()->rowCount() != Lines)
                out << "lines shown: " << w.lineGrid()->rowCount() << "\n";
        }
        out << QStringLiteral("open the quotation in the editor, all %1 lines shown: %2 ms\n").arg(Lines).arg(median(open), 0, 'f', 1);

        w.showOnlyDocument(code);
        QList<double> move;
        for (int run = 0; run < Runs; ++run) {
            w.moveToLine(500);
            move << timed([&] {
                w.frame()->trigger(run % 2 ? QStringLiteral("btnLineUp") : QStringLiteral("btnLineDown"));
                QApplication::processEvents();
            });
        }
        out << QStringLiteral("move a line of the %1: %2 ms\n").arg(Lines).arg(median(move), 0, 'f', 1);
    }

    // The goods picker: one search per typed text over 100 000 goods, to the
    // first rows in its grid.
    TfrmChooseGoodsForBill *picker = TfrmChooseGoodsForBill::instance();
    auto *key = picker->findChild<QLineEdit *>(QStringLiteral("edtGoodsKey"));
    // Texts as a user types them: a name growing letter by letter, a spec,
    // a model of a later series, a code, and one that matches nothing.
    const QStringList texts{QStringLiteral("断"), QStringLiteral("断路器"), QStringLiteral("塑壳断路器"), QStringLiteral("250A"),
                            QStringLiteral("NM1-400S-012"), QStringLiteral("SP-043210"), QStringLiteral("不存在的商品")};
    const int catalogue = Db::scalar(QStringLiteral("select count(*) from TGoods")).toInt();
    for (const QString &t : texts) {
        QList<double> ms;
        int rows = 0;
        for (int run = 0; run < Runs; ++run) {
            // What the last search left unread is not part of this one.
            key->setText(QStringLiteral("不存在的商品"));
            picker->search();
            key->setText(t);
            ms << timed([&] {
                picker->search();
                QApplication::processEvents();
            });
            rows = picker->goods()->rowCount();
        }
        out << QStringLiteral("goods picker search \"%1\" over %2 goods: %3 ms (first packet: %4 rows)\n")
                   .arg(t).arg(catalogue).arg(median(ms), 0, 'f', 1).arg(rows);
    }
    delete picker;
    TestDb::tearDown();
    return 0;
}
