// Saves pictures of the master-data screens into a folder, for looking at
// them (not a test):
//   xvfb-run -a -s "-screen 0 1600x1000x24" shot_masterdata OUTDIR [STYLE]   (STYLE: CYANNIGHT, LUNA, ...)
// A home with the sample firm is logged into as Admin; then the goods list
// (tree and a page of goods), the goods record window with its picture, and
// the client record window are saved, and 合并往来 with a merge strategy
// chosen (a client kept and a duplicate of it added for the picture).
#include "ProgramShot.h"
#include "core/DemoData.h"
#include "masterdata/ClientEditFrm.h"
#include "masterdata/GoodsEditFrm.h"
#include "masterdata/MergeClientOrSupplierFrm.h"
#include "core/Clients.h"
#include "ui/ScreenRegistry.h"
#include "masterdata/PagedListFrm.h"
#include "core/RecordSet.h"
#include "shell/MainFrm.h"
#include "shell/ShellStart.h"
#include "ui/Messages.h"

#include <QApplication>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

namespace {
void save(QWidget *w, const QString &file)
{
    QTest::qWait(250);
    w->grab().save(file);
}
} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QTemporaryDir dir;
    Messages::Recorder quiet;
    QString out;
    ShellWindows w = ProgramShot::start(dir, argc, argv, &out, [](QSqlDatabase &db) {
        DemoData::Sizes sz;
        sz.goods = 300;
        sz.clients = 60;
        DemoData::generate(db, sz, QDate::currentDate());
    });

    w.main->action(QStringLiteral("tbtnGoods"))->trigger();
    auto *goods = qobject_cast<PagedListScreen *>(w.main->screen(QStringLiteral("TfrmGoods")));
    if (!goods)
        return 1;
    auto *tree = goods->tree();
    tree->expandAll();
    if (tree->topLevelItemCount() > 0) {
        tree->setCurrentItem(tree->topLevelItem(0));
        goods->chooseType(goods->tree()->topLevelItem(0)->text(0).section(QLatin1Char('-'), 0, 0));
    }
    save(w.main, out + QStringLiteral("/goods_list.png"));
    goods->showAll();
    save(w.main, out + QStringLiteral("/goods_list_all.png"));

    // The goods record window on the first article that has a picture.
    for (int r = 0; r < goods->rows()->rowCount(); ++r) {
        goods->rows()->setCurrentRow(r);
        TfrmGoodsEdit probe(goods, 0);
        if (probe.pictures().first.size() > 0)
            break;
    }
    {
        TfrmGoodsEdit edit(goods, 0);
        edit.show();
        save(&edit, out + QStringLiteral("/goods_edit.png"));
        edit.findChild<QTabWidget *>(QStringLiteral("pgcGoods"))->setCurrentIndex(3);
        save(&edit, out + QStringLiteral("/goods_edit_picture.png"));
        edit.findChild<QTabWidget *>(QStringLiteral("pgcGoods"))->setCurrentIndex(1);
        save(&edit, out + QStringLiteral("/goods_edit_custom.png"));
        edit.reject();
    }

    w.main->action(QStringLiteral("tbtnClient"))->trigger();
    auto *clients = qobject_cast<PagedListScreen *>(w.main->screen(QStringLiteral("TfrmClient")));
    if (!clients)
        return 1;
    save(w.main, out + QStringLiteral("/client_list.png"));
    {
        TfrmClientEdit edit(clients, 0);
        edit.show();
        save(&edit, out + QStringLiteral("/client_edit.png"));
        edit.findChild<QTabWidget *>(QStringLiteral("pgcClient"))->setCurrentIndex(1);
        save(&edit, out + QStringLiteral("/client_edit_custom.png"));
        edit.reject();
    }

    // 合并往来: the first client kept, a copy of it under another code as the duplicate.
    clients->rows()->setCurrentRow(0);
    const QString code = clients->rows()->fieldValue(QStringLiteral("ClientCode")).toString();
    const QString name = clients->rows()->fieldValue(QStringLiteral("ClientName")).toString();
    QVariantMap dup = Clients::read(code);
    dup.insert(QStringLiteral("ClientCode"), code + QStringLiteral("-D"));
    dup.insert(QStringLiteral("ClientName"), name + QStringLiteral("（重复）"));
    Clients::insert(QStringLiteral("客户"), dup);
    auto *merge = qobject_cast<TfrmMergeClientOrSupplier *>(ScreenRegistry::openTab(QStringLiteral("TfrmMergeClientOrSupplier")));
    if (!merge)
        return 1;
    merge->searchFor(name.left(4));
    for (int r = 0; r < merge->matches()->rowCount(); ++r) {
        merge->matches()->setCurrentRow(r);
        const QString c = merge->matches()->fieldValue(QStringLiteral("ClientCode")).toString();
        if (c == code)
            merge->keepCurrent();
        else if (c == code + QStringLiteral("-D"))
            merge->addCurrentDuplicate();
    }
    save(w.main, out + QStringLiteral("/merge_strategy.png"));
    return 0;
}
