// The paged lists on 100 000 goods and 20 000 clients and suppliers: first,
// middle and last page of the goods list, the client list's last page, a
// search by a name fragment up to the first rows shown, and the counts label
// with a category chosen. Medians of repeated runs, in milliseconds.
// Runs on SQLite, and on PostgreSQL too when VANTOR_TEST_PGHOST is set:
//   bench_masterdata [goods] [clients]
#include "BenchKit.h"
#include "core/DemoData.h"
#include "core/GoodsCatalogue.h"
#include "core/PagedTable.h"
#include "masterdata/ClientFrm.h"
#include "masterdata/GoodsFrm.h"
#include "core/RecordSet.h"
#include "support/TestDb.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QSpinBox>
#include <QTextStream>
#include <algorithm>
#include <functional>

namespace {
// One stream on stdout, shared by report and run.
QTextStream out(stdout);

using BenchKit::medianMs;

// The figure first, then what the screen shows afterwards.
void report(const QString &engine, const QString &what, double ms, const std::function<QString()> &extra = {})
{
    // The extra text is built only after the timing, so it reports what the screen shows after the
    // last measured run.
    out << engine << ": " << what << ": " << QString::number(ms, 'f', 2) << " ms" << (extra ? extra() : QString()) << "\n";
    out.flush();
}

void run(const QString &engine, int goods, int clients)
{
    // The engine is chosen through VANTOR_TEST_ENGINE before TestDb::setUp; when setUp fails, the
    // engine is reported as skipped with the reason and nothing else runs for it.
    qputenv("VANTOR_TEST_ENGINE", engine.toLatin1());
    QString why;
    if (!TestDb::setUp(&why)) {
        out << engine << ": skipped (" << why << ")\n";
        out.flush();
        return;
    }
    TestDb::loginAs(QStringLiteral("0001"), QStringLiteral("Admin"), QStringLiteral("R001"));
    QElapsedTimer t;
    t.start();
    DemoData::addSampleFirm(Db::shared(), QDate::currentDate());
    DemoData::Sizes sz;
    sz.goods = goods;
    sz.clients = clients;
    DemoData::generate(Db::shared(), sz, QDate::currentDate());
    // The elapsed time covers both addSampleFirm and generate.
    report(engine, QStringLiteral("demo data (%1 goods, %2 clients)").arg(goods).arg(clients), t.elapsed());
    // On PostgreSQL, vacuum analyze refreshes the planner statistics after the bulk load, before
    // any timing.
    if (engine == QLatin1String("postgres"))
        Db::exec(QStringLiteral("vacuum analyze"));

    // Every list figure is taken once with 60 and once with 500 rows per page.
    for (int perPage : {60, 500}) {
        TfrmGoods list;
        list.findChild<QSpinBox *>(QStringLiteral("edtPageRec"))->setValue(perPage);
        const QString n = QStringLiteral(" [%1 per page]").arg(perPage);
        report(engine, QStringLiteral("goods first page") + n, medianMs([&] { list.showFirstPage(); }),
               [&] { return QStringLiteral(" (%1 rows, %2 pages)").arg(list.rows()->rowCount()).arg(list.pageCount()); });
        auto *page = list.findChild<QSpinBox *>(QStringLiteral("edtPageNo"));
        // Each run sets the page number back to the middle by integer division, for example a
        // pageCount of 1667 gives 833, then turns to it with Goto.
        report(engine, QStringLiteral("goods middle page") + n, medianMs([&] {
                   page->setValue(list.pageCount() / 2);
                   list.turnPage(PagedListScreen::Page::Goto);
               }),
               [&] { return QStringLiteral(" (page %1)").arg(page->value()); });
        // After the first run the list is already on the last page, so later runs turn to it from
        // there.
        report(engine, QStringLiteral("goods last page") + n, medianMs([&] { list.turnPage(PagedListScreen::Page::Last); }),
               [&] { return QStringLiteral(" (page %1, %2 rows)").arg(page->value()).arg(list.rows()->rowCount()); });
        // Resetting to the middle inside each run makes every Next start from the same page rather
        // than walking forward.
        report(engine, QStringLiteral("goods next page from the middle") + n, medianMs([&] {
                   page->setValue(list.pageCount() / 2);
                   list.turnPage(PagedListScreen::Page::Next);
               }));
        auto *search = list.findChild<QLineEdit *>(QStringLiteral("edtSearch"));
        search->setText(QStringLiteral("LC1D"));
        report(engine, QStringLiteral("goods search 'LC1D' (model, common), first rows shown") + n, medianMs([&] { list.search(); }),
               [&] { return QStringLiteral(" (%1 rows read)").arg(list.rows()->rowCount()); });
        search->setText(QStringLiteral("SP-09999"));
        report(engine, QStringLiteral("goods search 'SP-09999' (rare, at the end), first rows shown") + n, medianMs([&] { list.search(); }),
               [&] { return QStringLiteral(" (%1 rows read)").arg(list.rows()->rowCount()); });
        // The count alone is timed without the screen; it carries no page size suffix because rows
        // per page do not enter it, yet it is printed once per page size.
        report(engine, QStringLiteral("goods counts label, category '02' chosen"),
               medianMs([&] { PagedTable::count(GoodsCatalogue::source(), QStringLiteral("02")); }));
        // The tree click is timed as chooseType, which the label says covers the count and the
        // first page.
        report(engine, QStringLiteral("goods tree click on '02' (count and first page)") + n,
               medianMs([&] { list.chooseType(QStringLiteral("02")); }), [&] { return QStringLiteral(" (%1)").arg(list.countText()); });
        // showAll drops the category choice on the goods list before the client list is measured.
        list.showAll();

        TfrmClient cl;
        cl.findChild<QSpinBox *>(QStringLiteral("edtPageRec"))->setValue(perPage);
        report(engine, QStringLiteral("clients first page") + n, medianMs([&] { cl.showFirstPage(); }), [&] { return QStringLiteral(" (%1)").arg(cl.countText()); });
        report(engine, QStringLiteral("clients last page") + n, medianMs([&] { cl.turnPage(PagedListScreen::Page::Last); }));
        auto *cs = cl.findChild<QLineEdit *>(QStringLiteral("edtSearch"));
        cs->setText(QStringLiteral("华通"));
        report(engine, QStringLiteral("clients search '华通', first rows shown") + n, medianMs([&] { cl.search(); }),
               [&] { return QStringLiteral(" (%1 rows read)").arg(cl.rows()->rowCount()); });
    }
    TestDb::tearDown();
}
} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // Arguments are read with toInt, so a non-numeric argument gives 0.
    const int goods = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100000;
    const int clients = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 20000;
    run(QStringLiteral("sqlite"), goods, clients);
    // The PostgreSQL round runs only when TestDb reports a configured cluster; SQLite always runs
    // first.
    if (TestDb::postgresConfigured())
        run(QStringLiteral("postgres"), goods, clients);
    return 0;
}
