// Renders the administration windows to PNG files (run under Xvfb), for
// looking at them as a user would:
//   shot_admin OUTDIR [STYLE]
// 网格风格 with a layout chosen and its preview (browse and edit), 帐套属性,
// 单据设置, 程序设置, 数据库后台 with a result, 备份与恢复数据库, 数据初始化,
// 设置皮肤, the two column dialogs and 设置字段映射 with a workbook loaded.
#include "ShotKit.h"
#include "admin/AccountFrm.h"
#include "admin/AppSetFrm.h"
#include "admin/BackupDataBaseFrm.h"
#include "admin/BillSetFrm.h"
#include "admin/ChooseGridIDFrm.h"
#include "admin/ClearDataFrm.h"
#include "admin/FormStyleFrm.h"
#include "admin/GridStyleFrm.h"
#include "admin/ImportFrm.h"
#include "admin/SetGridFieldFrm.h"
#include "admin/SqlMngFrm.h"
#include "core/AppHome.h"
#include "core/DatabaseBackup.h"
#include "core/DemoData.h"
#include "core/RecordSet.h"
#include "core/Session.h"
#include "support/TestDb.h"
#include "support/XlsxFixture.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>

namespace {
// Output folder returned by ShotKit::start, used by shoot for every image.
QString g_out;

// An invalid size, the default, keeps the widget's current size.
void shoot(QWidget &w, const QString &name, QSize size = QSize())
{
    if (size.isValid())
        w.resize(size);
    ShotKit::shoot(w, g_out, name);
}
} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    g_out = ShotKit::start(argc, argv);
    // An empty folder means ShotKit::start refused its arguments.
    if (g_out.isEmpty())
        return 1;
    // The sample firm is written through the shared connection before the home is linked to the
    // test database and the shared connection is opened on the target.
    DemoData::addSampleFirm(Db::shared(), QDate::currentDate());
    const DbTarget target = TestDb::target();
    TestDb::homeLinkedToTestDatabase(QStringLiteral("1"));
    Db::openShared(target);

    {
        TfrmGridStyle w;
        w.resize(1280, 820);
        w.show();
        // Layout 9 is shown in browse mode, then in edit mode, and the two column dialogs below
        // open on the same layout.
        w.chooseLayout(9);
        shoot(w, QStringLiteral("gridstyle"));
        w.editLayout();
        shoot(w, QStringLiteral("gridstyle-edit"));
        // The chooser drops down under edtShowText; after a 250 ms wait it is grabbed on its own,
        // then hidden so it covers none of the later shots.
        w.chooser()->dropDown(w.findChild<QWidget *>(QStringLiteral("edtShowText")), false);
        QTest::qWait(250);
        w.chooser()->grab().save(g_out + QStringLiteral("/gridchooser.png"));
        w.chooser()->hide();
        TfrmSetGridField fields(9, &w);
        shoot(fields, QStringLiteral("setgridfield"));
        TfrmSetSumField sums(9, &w);
        shoot(sums, QStringLiteral("setsumfield"));
    }
    {
        TfrmAccount w;
        shoot(w, QStringLiteral("account"));
        // Pages 1 and 3 of pgcAccount are shot after the first page.
        w.findChild<QTabWidget *>(QStringLiteral("pgcAccount"))->setCurrentIndex(1);
        shoot(w, QStringLiteral("account-quote"));
        w.findChild<QTabWidget *>(QStringLiteral("pgcAccount"))->setCurrentIndex(3);
        shoot(w, QStringLiteral("account-goods"));
    }
    {
        TfrmBillSet w;
        // Row 1 of the rules is selected, so the shot shows its settings.
        w.rules()->setCurrentRow(1);
        shoot(w, QStringLiteral("billset"));
    }
    {
        TfrmAppSet w;
        shoot(w, QStringLiteral("appset"));
        auto *pages = w.findChild<QTabWidget *>(QStringLiteral("pgcAppSet"));
        pages->setCurrentIndex(2);
        shoot(w, QStringLiteral("appset-login"));
        pages->setCurrentIndex(4);
        shoot(w, QStringLiteral("appset-maintain"));
        // The mail page is found by its caption rather than its index and is shot only if such a
        // tab exists.
        for (int i = 0; i < pages->count(); ++i)
            if (pages->tabText(i) == QStringLiteral("邮件")) {
                pages->setCurrentIndex(i);
                shoot(w, QStringLiteral("appset-mail"));
            }
    }
    {
        TfrmSqlMng w;
        w.resize(1280, 800);
        w.statementMemo()->setPlainText(QStringLiteral("select ClientCode, ClientName, ClientContact, ClientTel from TClient order by ClientCode"));
        // The statement is run so the window is shot with a result in its grid.
        w.runStatement();
        shoot(w, QStringLiteral("sqlmng"));
    }
    {
        TfrmBackupDataBase w;
        // A backup is made after the window is built, so refreshFiles is needed for it to list the
        // new file.
        DatabaseBackup::backupShared(DatabaseBackup::newBackupPath(AppHome::backupFolder(), DatabaseBackup::sharedTarget()));
        w.refreshFiles();
        shoot(w, QStringLiteral("backup"));
    }
    {
        TfrmClearData w;
        shoot(w, QStringLiteral("cleardata"));
    }
    {
        TfrmFormStyle w;
        shoot(w, QStringLiteral("formstyle"));
    }
    {
        const QString book = TestDb::tempPath() + QStringLiteral("/商品资料.xlsx");
        {
            XlsxFixture x(book);
            x.addSheet(QStringLiteral("商品"));
            x.addRow({QStringLiteral("商品编号"), QStringLiteral("商品名称"), QStringLiteral("规格"), QStringLiteral("商品单位"),
                      QStringLiteral("最低报价"), QStringLiteral("备注")});
            // 120 goods rows on the first sheet; the second sheet holds headings only.
            for (int i = 1; i <= 120; ++i)
                x.addRow({QStringLiteral("X%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("断路器 %1型").arg(i), QStringLiteral("DZ47-63 C%1").arg(i),
                          QStringLiteral("只"), 10 + i * 0.5, QString()});
            x.addSheet(QStringLiteral("其他"));
            x.addRow({QStringLiteral("商品编号"), QStringLiteral("商品名称")});
        }
        // Grid 4, the same grid the import benchmarks use.
        TfrmImport w(4);
        w.loadWorkbook(book);
        // Field GoodsSpec is mapped to the sheet's third heading before the shot.
        w.chooseHeading(QStringLiteral("GoodsSpec"), QStringLiteral("规格"));
        shoot(w, QStringLiteral("import"));
    }
    TestDb::tearDown();
    return 0;
}
