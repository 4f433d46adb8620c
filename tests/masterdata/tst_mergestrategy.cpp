// The merge strategy of 合并往来, driven as a person does: search, click the
// row to keep and the duplicates, merge, answer the questions; the documents
// and registers that named the duplicates name the one kept afterwards.

#include "support/TestDb.h"
#include "Typing.h"
#include "masterdata/MergeClientOrSupplierFrm.h"
#include "core/RecordSet.h"
#include "ui/ConfiguredGrid.h"
#include "ui/GridProxyModel.h"
#include "ui/GridTableView.h"
#include "ui/Messages.h"

#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QtTest>

namespace {
// kind goes into ClientFlag, which tells clients from suppliers in the one TClient table.
void addClient(const QString &kind, const QString &code, const QString &name)
{
    Db::exec(QStringLiteral("insert into TClient (ClientFlag, ClientCode, ClientName) values (?, ?, ?)"), {kind, code, name});
}

// Looks up a named child of type W. qFatal stops the whole run when it is missing, because every
// caller uses the pointer at once.
template <typename W>
W *child(QWidget *w, const char *name)
{
    W *c = w->findChild<W *>(QLatin1String(name));
    if (!c)
        qFatal("no widget %s", name);
    return c;
}

// Clicks the grid's row showing `code`.
void clickRow(TfrmMergeClientOrSupplier &m, const QString &code)
{
    // Searches the model the view shows, in display order, for a visible cell whose text equals
    // the code. It then scrolls to that cell and clicks its centre. The final check proves that
    // the form's current match follows the click; with no such cell the test fails.
    QTableView *view = m.grid()->view();
    QAbstractItemModel *model = view->model();
    for (int r = 0; r < model->rowCount(); ++r)
        for (int c = 0; c < model->columnCount(); ++c) {
            const QModelIndex i = model->index(r, c);
            // Hidden columns are skipped because a hidden cell has no place on screen to click.
            if (model->data(i).toString() == code && !view->isColumnHidden(c)) {
                view->scrollTo(i);
                QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(i).center());
                QCOMPARE(m.matches()->fieldValue(QStringLiteral("ClientCode")).toString(), code);
                return;
            }
        }
    QFAIL(qPrintable(QStringLiteral("no row shows ") + code));
}

void searchFor(TfrmMergeClientOrSupplier &m, const QString &keyword)
{
    QLineEdit *key = child<QLineEdit>(&m, "edtSearch");
    // Selecting first makes the keyword replace the previous search text. Return then runs the
    // search.
    key->selectAll();
    typeText(key, keyword);
    QTest::keyClick(key, Qt::Key_Return);
}

int rows(const QString &sql, const QVariantList &binds = {})
{
    return Db::scalar(sql, binds).toInt();
}
} // namespace

class TestMergeStrategy : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void mergeByClicking();
    void cancelledQuestionWritesNothing();
    void clientWithSupplierNeedsTheAdministrator();
    void withoutTheRightTheMergeIsDisabled();
};

void TestMergeStrategy::initTestCase()
{
    VANTOR_DB_INIT();
    Messages::installCoreHook();
    // Gives user 0007 an authority row. With it, that user reaches the merge in
    // clientWithSupplierNeedsTheAdministrator and is refused only for mixing kinds.
    Db::exec(QStringLiteral("insert into DicAuthoritys (UserCode, AuthorityID, Authoritied, AuthorityCode) values ('0007', '0206', 2, 'S02M06')"));
}

void TestMergeStrategy::cleanupTestCase()
{
    TestDb::tearDown();
}

void TestMergeStrategy::init()
{
    // Logs in as the administrator for every test, because clientWithSupplierNeedsTheAdministrator
    // switches users.
    TestDb::loginAs(QStringLiteral("0001"), QStringLiteral("Admin"), QStringLiteral("R001"));
    for (const char *t : {"TClient", "TQuo", "TPayAndRec", "SysLog"})
        Db::exec(QStringLiteral("delete from %1").arg(QLatin1String(t)));
    // Three clients and one supplier whose names all contain the search keyword "华东电力".
    addClient(QStringLiteral("客户"), QStringLiteral("KH001"), QStringLiteral("华东电力"));
    addClient(QStringLiteral("客户"), QStringLiteral("KH002"), QStringLiteral("华东电力公司"));
    addClient(QStringLiteral("客户"), QStringLiteral("KH003"), QStringLiteral("华东电力集团"));
    addClient(QStringLiteral("供应商"), QStringLiteral("GY001"), QStringLiteral("华东电力器材"));
    // The quotes name the duplicates by code. The payment rows name a client or the supplier by
    // company name, so a merge has both kinds of reference to rewrite.
    Db::exec(QStringLiteral("insert into TQuo (QuoFlag, QuoACode, BillClientCode) values ('报价', 'BJ001', 'KH002')"));
    Db::exec(QStringLiteral("insert into TQuo (QuoFlag, QuoACode, BillClientCode) values ('报价', 'BJ002', 'KH003')"));
    Db::exec(QStringLiteral("insert into TPayAndRec (PrCode, PrComp) values ('SF001', '华东电力公司')"));
    Db::exec(QStringLiteral("insert into TPayAndRec (PrCode, PrComp) values ('SF002', '华东电力器材')"));
}

void TestMergeStrategy::mergeByClicking()
{
    TfrmMergeClientOrSupplier m;
    m.resize(1200, 700);
    m.show();
    searchFor(m, QStringLiteral("华东电力"));
    // Three matches: the search lists the clients only, not the supplier GY001 whose name also
    // matches.
    QCOMPARE(m.matches()->rowCount(), 3);
    clickRow(m, QStringLiteral("KH001"));
    QTest::mouseClick(child<QPushButton>(&m, "btnSetKeep"), Qt::LeftButton);
    QCOMPARE(child<QLineEdit>(&m, "edtKeep")->text(), QStringLiteral("KH001 华东电力（客户）"));
    clickRow(m, QStringLiteral("KH002"));
    QTest::mouseClick(child<QPushButton>(&m, "btnAddDuplicate"), Qt::LeftButton);
    clickRow(m, QStringLiteral("KH003"));
    QTest::mouseClick(child<QPushButton>(&m, "btnAddDuplicate"), Qt::LeftButton);
    QTest::mouseClick(child<QPushButton>(&m, "btnAddDuplicate"), Qt::LeftButton);   // twice: listed once
    QListWidget *list = child<QListWidget>(&m, "lstDuplicates");
    QCOMPARE(list->count(), 2);
    // Taken out and put back again.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
    QTest::mouseClick(child<QPushButton>(&m, "btnRemoveDuplicate"), Qt::LeftButton);
    QCOMPARE(m.duplicateCodes(), QStringList{QStringLiteral("KH002")});
    QTest::mouseClick(child<QPushButton>(&m, "btnAddDuplicate"), Qt::LeftButton);
    QCOMPARE(m.duplicateCodes(), (QStringList{QStringLiteral("KH002"), QStringLiteral("KH003")}));

    // Recorder(true) answers the question so the merge goes ahead, while
    // cancelledQuestionWritesNothing passes false. Two records are expected: the question and then
    // the completion notice.
    Messages::Recorder rec(true);
    QPushButton *merge = child<QPushButton>(&m, "btnMergeNow");
    QVERIFY(merge->isEnabled());
    QTest::mouseClick(merge, Qt::LeftButton);
    QCOMPARE(rec.records.size(), 2);
    QCOMPARE(rec.records.first().kind, Messages::Kind::Question);
    QCOMPARE(rec.records.first().text,
             QStringLiteral("确定把以下往来单位合并到“KH001 华东电力”吗？\n\n　KH002 华东电力公司（客户）\n　KH003 华东电力集团（客户）\n\n"
                            "引用它们的 3 条单据和登记将改为引用保留项，重复项随后删除，合并后不能撤消。"));
    QCOMPARE(rec.last(), QStringLiteral("合并完成：2 个往来单位已并入“KH001 华东电力”，改写引用 3 条。"));
    QCOMPARE(rows(QStringLiteral("select count(*) from TQuo where BillClientCode = 'KH001'")), 2);
    // SF001 named KH002 by its company name and now carries the kept client's name. SF002 stays as
    // it was.
    QCOMPARE(Db::scalar(QStringLiteral("select PrComp from TPayAndRec where PrCode = 'SF001'")).toString(), QStringLiteral("华东电力"));
    QCOMPARE(Db::scalar(QStringLiteral("select PrComp from TPayAndRec where PrCode = 'SF002'")).toString(), QStringLiteral("华东电力器材"));
    QCOMPARE(rows(QStringLiteral("select count(*) from TClient where ClientCode in ('KH002', 'KH003')")), 0);
    // Exactly one log row for the merge, listing the duplicates and the kept code.
    QCOMPARE(rows(QStringLiteral("select count(*) from SysLog where LogACode = 'S02M06' and LogNote = ?"),
                  {QStringLiteral("合并往来：KH002、KH003 → KH001")}),
             1);
    // The search shows what is left; the strategy starts afresh.
    QCOMPARE(m.matches()->rowCount(), 1);
    QVERIFY(child<QLineEdit>(&m, "edtKeep")->text().isEmpty());
    QCOMPARE(list->count(), 0);
}

// The kept row here has the higher code, KH002, and KH001 is the duplicate. Answering no leaves
// all four rows, the quote on KH002 and an empty log.
void TestMergeStrategy::cancelledQuestionWritesNothing()
{
    TfrmMergeClientOrSupplier m;
    m.resize(1200, 700);
    m.show();
    searchFor(m, QStringLiteral("华东电力"));
    clickRow(m, QStringLiteral("KH002"));
    QTest::mouseClick(child<QPushButton>(&m, "btnSetKeep"), Qt::LeftButton);
    clickRow(m, QStringLiteral("KH001"));
    QTest::mouseClick(child<QPushButton>(&m, "btnAddDuplicate"), Qt::LeftButton);
    Messages::Recorder rec(false);
    QTest::mouseClick(child<QPushButton>(&m, "btnMergeNow"), Qt::LeftButton);
    // Only the question was shown; no completion notice follows a refused question.
    QCOMPARE(rec.records.size(), 1);
    QCOMPARE(rows(QStringLiteral("select count(*) from TClient")), 4);
    QCOMPARE(rows(QStringLiteral("select count(*) from TQuo where BillClientCode = 'KH002'")), 1);
    QCOMPARE(rows(QStringLiteral("select count(*) from SysLog")), 0);
    QCOMPARE(m.keptCode(), QStringLiteral("KH002"));   // the choice stays for another try
    QCOMPARE(m.duplicateCodes(), QStringList{QStringLiteral("KH001")});
}

void TestMergeStrategy::clientWithSupplierNeedsTheAdministrator()
{
    // First the user 0007, who is not the administrator, then the administrator, each with a fresh
    // form.
    for (bool administrator : {false, true}) {
        if (!administrator)
            TestDb::loginAs(QStringLiteral("0007"), QStringLiteral("张三"));
        else
            TestDb::loginAs(QStringLiteral("0001"), QStringLiteral("Admin"), QStringLiteral("R001"));
        TfrmMergeClientOrSupplier m;
        m.resize(1200, 700);
        m.show();
        searchFor(m, QStringLiteral("华东电力"));
        clickRow(m, QStringLiteral("KH001"));
        QTest::mouseClick(child<QPushButton>(&m, "btnSetKeep"), Qt::LeftButton);
        // The suppliers' search, by clicking the kind.
        QRadioButton *suppliers = child<QRadioButton>(&m, "rbSupplier");
        // Clicks near the left edge at mid-height, where the radio button's indicator is drawn.
        QTest::mouseClick(suppliers, Qt::LeftButton, {}, QPoint(8, suppliers->height() / 2));
        QCOMPARE(m.kind(), QStringLiteral("供应商"));
        searchFor(m, QStringLiteral("华东电力"));
        clickRow(m, QStringLiteral("GY001"));
        QTest::mouseClick(child<QPushButton>(&m, "btnAddDuplicate"), Qt::LeftButton);
        QCOMPARE(m.keptCode(), QStringLiteral("KH001"));   // the kind's switch keeps the strategy
        Messages::Recorder rec(true);
        QTest::mouseClick(child<QPushButton>(&m, "btnMergeNow"), Qt::LeftButton);
        if (!administrator) {
            // For the non-administrator the refusal is the only message, with no question before
            // it, and the supplier row remains.
            QCOMPARE(rec.texts(), QStringList{QStringLiteral("不能将客户与供应商合并：只有拥有“合并客户与供应商”权限的管理员才能执行。")});
            QCOMPARE(rows(QStringLiteral("select count(*) from TClient where ClientCode = 'GY001'")), 1);
            continue;
        }
        // For the administrator there are three records: the mixed-kind confirmation, the usual
        // merge question and the completion notice. SF002 then names the kept client, since the
        // supplier's references are rewritten too.
        QCOMPARE(rec.records.size(), 3);
        QCOMPARE(rec.records.at(0).text, QStringLiteral("要合并的往来单位中既有客户又有供应商。\n\n确定以管理员身份把它们合并为客户“KH001 华东电力”吗？"));
        QCOMPARE(rec.records.at(1).kind, Messages::Kind::Question);
        QCOMPARE(rows(QStringLiteral("select count(*) from TClient where ClientCode = 'GY001'")), 0);
        QCOMPARE(Db::scalar(QStringLiteral("select PrComp from TPayAndRec where PrCode = 'SF002'")).toString(), QStringLiteral("华东电力"));
    }
}

void TestMergeStrategy::withoutTheRightTheMergeIsDisabled()
{
    // This file grants no rights to 0008, so both the merge button and the merge action stay
    // disabled.
    TestDb::loginAs(QStringLiteral("0008"), QStringLiteral("李四"));
    TfrmMergeClientOrSupplier m;
    m.show();
    QVERIFY(!child<QPushButton>(&m, "btnMergeNow")->isEnabled());
    QVERIFY(!child<QAction>(&m, "btnMerge")->isEnabled());
    // The search itself stays open to every operator.
    searchFor(m, QStringLiteral("华东电力"));
    QCOMPARE(m.matches()->rowCount(), 3);
}

QTEST_MAIN(TestMergeStrategy)
#include "tst_mergestrategy.moc"
