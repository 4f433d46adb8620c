// What the administration windows show a user: the backup's progress window
// is gone before "备份成功！" names the file, so that nothing covers the path;
// the role list is headed with the role's own captions, not the operators'.

#include "support/TestDb.h"
#include "WidgetLookup.h"
#include "admin/AdminScreens.h"
#include "admin/BackupDataBaseFrm.h"
#include "admin/OperatorMngFrm.h"
#include "core/AppHome.h"
#include "ui/ConfiguredGrid.h"
#include "ui/Messages.h"
#include "ui/RecordSetModel.h"

#include <QApplication>
#include <QDir>
#include <QProgressDialog>
#include <QtTest>

// Each slot opens a real administration window on the test database and checks only what a user
// would see on the screen.
class TestAdminLooks : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        VANTOR_DB_INIT();
        TestDb::loginAs(QStringLiteral("0001"), QStringLiteral("Admin"));
        RegisterAdminScreens();
        // Link 3 is pointed at the test database, then opened as the shared connection, so the
        // backup window backs up the same database the test is logged into.
        TestDb::homeLinkedToTestDatabase(QStringLiteral("3"));
        Db::openShared(LinksStore::targetFor(*LinksStore::link(QStringLiteral("3")), AppHome::current()));
    }
    void cleanupTestCase() { TestDb::tearDown(); }

    void backupMessageFindsNoProgressWindow()
    {
        TfrmBackupDataBase w;
        const QString folder = QDir(TestDb::tempPath()).filePath(QStringLiteral("looks"));
        QDir().mkpath(folder);
        w.setFolder(folder);
        w.show();
        Messages::Recorder rec;
        QStringList progressAtMessage;
        // The hook runs at the moment each message is recorded, so it sees which top-level windows
        // exist right then; a progress dialog found on its own or as a child adds that message's
        // text.
        rec.onRecord = [&](const Messages::Record &r) {
            for (QWidget *top : QApplication::topLevelWidgets())
                if (qobject_cast<QProgressDialog *>(top) || top->findChild<QProgressDialog *>())
                    progressAtMessage << r.text;
        };
        // backupNow returns the written file's path, empty on failure; the expected message is the
        // fixed text followed by that path in native separators.
        const QString file = w.backupNow();
        QVERIFY(!file.isEmpty());
        QCOMPARE(rec.last(), QStringLiteral("备份成功！文件备份在") + QDir::toNativeSeparators(file));
        // An empty list means no progress dialog was present when any message was recorded.
        QCOMPARE(progressAtMessage, QStringList());
    }

    void roleListHeadedAsRoles()
    {
        TfrmOperatorMng w;
        auto *roles = child<ConfiguredGrid>(&w, "grdRole");
        auto *operators = child<ConfiguredGrid>(&w, "grdOperator");
        QVERIFY(roles && operators);
        // Returns the header a grid shows for a database field; a field with no column gives an
        // empty string, so the comparison fails instead of reading a bad column.
        auto caption = [](ConfiguredGrid *g, const char *field) {
            const int c = g->columnOfField(QLatin1String(field));
            return c < 0 ? QString() : g->model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        };
        QCOMPARE(caption(roles, "OperatorCode"), QStringLiteral("角色编号"));
        QCOMPARE(caption(roles, "OperatorName"), QStringLiteral("角色名称"));
        QCOMPARE(caption(roles, "OperatorType"), QStringLiteral("角色"));
        // The operators keep theirs.
        QCOMPARE(caption(operators, "OperatorCode"), QStringLiteral("操作员编号"));
        QCOMPARE(caption(operators, "OperatorName"), QStringLiteral("操作员名称"));
    }
};

QTEST_MAIN(TestAdminLooks)
#include "tst_adminlooks.moc"
