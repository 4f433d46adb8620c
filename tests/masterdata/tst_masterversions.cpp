// The goods and client record windows against another workstation's saves,
// driven by clicks and keys, on both engines. The other workstation is a
// second connection writing the row as a save does (its version raised,
// its name and time stamped).
//
// - Two saves in a row from one window both land (each compares with what
//   the one before stored).
// - A save over another workstation's change is refused with who changed
//   the row and when; the typed text stays on screen; nothing is written.
// - A save of a row deleted meanwhile is refused and does not store it again.
#include "support/ClerkInput.h"
#include "support/TestDb.h"
#include "core/RowValues.h"
#include "core/Session.h"
#include "masterdata/ClientEditFrm.h"
#include "masterdata/ClientFrm.h"
#include "masterdata/GoodsEditFrm.h"
#include "masterdata/GoodsFrm.h"
#include "ui/Messages.h"

#include <QAction>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QToolBar>
#include <QtTest>
#include <memory>

namespace {
// Name of the second connection that stands for the other workstation. It is opened in
// initTestCase on the same target as the default connection and closed in cleanupTestCase. Lookups
// pass false so that an unopened connection is not opened on the spot.
const QString kOther = QStringLiteral("ws2");

// Column and table names for one record kind, so that each test body runs unchanged for goods and
// for clients. code is the key of the single row that init seeds for that kind.
struct Kind {
    QString table, key, code, memo, prefix;
};

// Any name other than "goods" gives the client kind, so the data rows must spell "goods" exactly.
Kind kindOf(const QString &name)
{
    if (name == QLatin1String("goods"))
        return {QStringLiteral("TGoods"), QStringLiteral("GoodsCode"), QStringLiteral("SP-V1"), QStringLiteral("GoodsMemo"), QStringLiteral("Goods")};
    return {QStringLiteral("TClient"), QStringLiteral("ClientCode"), QStringLiteral("KH-V1"), QStringLiteral("ClientMemo"), QStringLiteral("Client")};
}

// Presses the toolbar button bound to the named action with the mouse, as a clerk would, rather
// than triggering the action. It returns false when the action is missing or disabled, so
// QVERIFY(click(...)) also checks that the command is available at that moment.
bool click(QWidget *w, const char *name)
{
    QAction *a = w->findChild<QAction *>(QLatin1String(name));
    if (!a || !a->isEnabled())
        return false;
    // The action may sit on any toolbar, so every bar is asked; widgetForAction gives null on bars
    // that do not show it.
    for (QToolBar *bar : w->findChildren<QToolBar *>())
        if (QWidget *button = bar->widgetForAction(a)) {
            QTest::mouseClick(button, Qt::LeftButton);
            return true;
        }
    qWarning("no button for %s", name);
    return false;
}

// The editor is found as "mmo" plus the column name, for example "mmoGoodsMemo".
void typeMemo(QWidget *w, const QString &column, const QString &text)
{
    auto *e = w->findChild<QPlainTextEdit *>(QStringLiteral("mmo") + column);
    QVERIFY2(e, qPrintable(column));
    // The click gives the editor focus, and Ctrl+A then selects the old text, so the typed text
    // replaces it instead of being added to it.
    QTest::mouseClick(e->viewport(), Qt::LeftButton);
    QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
    ClerkInput::typeText(e, text);
}

// Reads what the window shows, as opposed to stored, which reads the database.
QString memoShown(QWidget *w, const QString &column)
{
    return w->findChild<QPlainTextEdit *>(QStringLiteral("mmo") + column)->toPlainText();
}

QString stored(const Kind &k)
{
    // Reads the memo of the seeded row through the default connection, which is not the one
    // otherSaves writes on.
    return Db::scalar(QStringLiteral("select %1 from %2 where %3 = ?").arg(k.memo, k.table, k.key), {k.code}).toString();
}

// The other workstation's save of the row, on its own connection.
void otherSaves(const Kind &k, const QString &memo)
{
    // Raises the version and stamps the editor and the time the way a save does. For goods the
    // prefix expands to GoodsRowVersion, GoodsRowEditor and GoodsRowEdited. The fixed editor and
    // time are what the refusal message in saveOverAnotherChangeRefused must quote.
    Db::exec(QSqlDatabase::database(kOther, false),
             QStringLiteral("update %1 set %2 = ?, %3RowVersion = %3RowVersion + 1, %3RowEditor = ?, %3RowEdited = ? where %4 = ?")
                 .arg(k.table, k.memo, k.prefix, k.key),
             {memo, QStringLiteral("王晓云"), QDateTime(QDate(2024, 6, 18), QTime(9, 30, 5)), k.code});
}
} // namespace

class TestMasterVersions : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    // Every test has a _data slot that adds a goods row and a client row, so each test runs once
    // per kind.
    void twoSavesInARow_data() { kinds(); }
    void twoSavesInARow();
    void saveOverAnotherChangeRefused_data() { kinds(); }
    void saveOverAnotherChangeRefused();
    void saveOfDeletedRowRefused_data() { kinds(); }
    void saveOfDeletedRowRefused();

private:
    static void kinds()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("goods") << QStringLiteral("goods");
        QTest::newRow("client") << QStringLiteral("client");
    }
    // The list of the kind, on its row, and its record window opened for 编辑.
    QWidget *editWindow(const QString &kind);
    // The list that the record window is built from; init and cleanupTestCase reset the window
    // before the list.
    std::unique_ptr<PagedListScreen> m_list;
    std::unique_ptr<QWidget> m_window;
};

void TestMasterVersions::initTestCase()
{
    VANTOR_DB_INIT();
    TestDb::loginAs(QStringLiteral("0001"), QStringLiteral("Admin"), QStringLiteral("R001"));
    Messages::installCoreHook();
    Db::exec(QStringLiteral("delete from DicType"));
    // One category '01' in each group, matching the type '01' of the rows that init inserts.
    Db::exec(QStringLiteral("insert into DicType (TypeGroup, TypeCode, TypeName) values ('商品', '01', '低压电器')"));
    Db::exec(QStringLiteral("insert into DicType (TypeGroup, TypeCode, TypeName) values ('客户', '01', '华东区')"));
    Db::open(TestDb::target(), kOther);
}

void TestMasterVersions::cleanupTestCase()
{
    m_window.reset();
    m_list.reset();
    Db::close(kOther);
    TestDb::tearDown();
}

void TestMasterVersions::init()
{
    m_window.reset();
    m_list.reset();
    Db::exec(QStringLiteral("delete from TGoods"));
    Db::exec(QStringLiteral("delete from TClient"));
    // Every test starts from exactly one row per kind, written by the default connection and not
    // yet edited.
    Db::exec(QStringLiteral("update SysConfig set ConfigValue = ? where ConfigCode in ('C01QP001', 'C01QP002')"), {false});
    Db::exec(QStringLiteral("insert into TGoods (GoodsCode, GoodsName, GoodsType) values ('SP-V1', '断路器', '01')"));
    Db::exec(QStringLiteral("insert into TClient (ClientFlag, ClientCode, ClientName, ClientType) values ('客户', 'KH-V1', '华东电力', '01')"));
}

// The list loads its first page so that the seeded row, the only one in the table, is current when
// the window opens in Edit mode. showActive makes the window active so that clicks and keys reach
// it.
QWidget *TestMasterVersions::editWindow(const QString &kind)
{
    if (kind == QLatin1String("goods")) {
        m_list.reset(new TfrmGoods);
        m_list->showFirstPage();
        m_window.reset(new TfrmGoodsEdit(m_list.get(), MasterRecordWindow::Edit));
    } else {
        m_list.reset(new TfrmClient);
        m_list->showFirstPage();
        m_window.reset(new TfrmClientEdit(m_list.get(), MasterRecordWindow::Edit));
    }
    ClerkInput::showActive(m_window.get());
    return m_window.get();
}

void TestMasterVersions::twoSavesInARow()
{
    QFETCH(QString, kind);
    const Kind k = kindOf(kind);
    QWidget *w = editWindow(kind);
    // The recorder exists before the first save, so an empty record list at the end shows that
    // neither save raised any message.
    Messages::Recorder rec;
    typeMemo(w, k.memo, QStringLiteral("first"));
    QVERIFY(click(w, "btnSave"));
    QCOMPARE(stored(k), QStringLiteral("first"));
    // The second edit starts from btnEdit, which click() also requires to be enabled after the
    // first save.
    QVERIFY(click(w, "btnEdit"));
    typeMemo(w, k.memo, QStringLiteral("second"));
    // This save lands only if the window compares against the version its own first save stored,
    // not the one it read on opening.
    QVERIFY(click(w, "btnSave"));
    QCOMPARE(stored(k), QStringLiteral("second"));
    QVERIFY2(rec.records.isEmpty(), qPrintable(rec.texts().join(QLatin1Char('\n'))));
}

void TestMasterVersions::saveOverAnotherChangeRefused()
{
    QFETCH(QString, kind);
    const Kind k = kindOf(kind);
    QWidget *w = editWindow(kind);
    typeMemo(w, k.memo, QStringLiteral("mine"));
    otherSaves(k, QStringLiteral("theirs"));
    // Created after otherSaves, so that rec.last() is the save's refusal and nothing earlier.
    Messages::Recorder rec;
    QVERIFY(click(w, "btnSave"));
    QCOMPARE(rec.last(), QStringLiteral("该记录已被“王晓云”于 2024-06-18 09:30:05 修改，本次保存没有写入。"
                                        "您的修改仍在屏幕上，可复制后取消，再刷新查看。"));
    // The refused save leaves the typed text on screen and the other workstation's text in the
    // row.
    QCOMPARE(memoShown(w, k.memo), QStringLiteral("mine"));
    QCOMPARE(stored(k), QStringLiteral("theirs"));
    // Refused again until the row is read again.
    QVERIFY(click(w, "btnSave"));
    QCOMPARE(stored(k), QStringLiteral("theirs"));
}

void TestMasterVersions::saveOfDeletedRowRefused()
{
    QFETCH(QString, kind);
    const Kind k = kindOf(kind);
    QWidget *w = editWindow(kind);
    typeMemo(w, k.memo, QStringLiteral("mine"));
    // The row is removed on the other connection after the window has read it.
    Db::exec(QSqlDatabase::database(kOther, false), QStringLiteral("delete from %1 where %2 = ?").arg(k.table, k.key), {k.code});
    Messages::Recorder rec;
    QVERIFY(click(w, "btnSave"));
    QCOMPARE(rec.last(), QStringLiteral("该记录已被其他用户删除，本次保存没有写入。"));
    QCOMPARE(memoShown(w, k.memo), QStringLiteral("mine"));
    // A count of zero shows that the refused save did not insert the row again.
    QCOMPARE(Db::scalar(QStringLiteral("select count(*) from %1").arg(k.table)).toInt(), 0);
}

QTEST_MAIN(TestMasterVersions)
#include "tst_masterversions.moc"
