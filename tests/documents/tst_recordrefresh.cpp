// Another workstation's saves, as the quotation editor meets them, driven
// through its tool bar with the mouse and the keyboard, on both engines. The
// other workstation is a second connection to the same database.
//
// - 刷新 reads the list and the shown document again: another workstation's
//   change and its new document show, with the count.
// - 保存 over another workstation's change is refused with who changed the
//   document and when; the typed edits stay on screen, nothing is written;
//   取消 shows the stored document, and saving again then works.
// - 保存 of a document deleted meanwhile is refused and stores nothing.
#include "DocumentFixtures.h"
#include "core/RecordVersion.h"
#include "documents/QuoteFrm.h"
#include "support/ClerkInput.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

namespace {
const QDate kToday(2024, 6, 18);
const QString kOther = QStringLiteral("ws2");

// A click on the tool bar button of command `name`, as a person does.
bool click(QWidget *w, const char *name)
{
    QAction *a = act(w, name);
    if (!a || !a->isEnabled())
        return false;
    for (QToolBar *bar : w->findChildren<QToolBar *>()) {
        if (QWidget *button = bar->widgetForAction(a)) {
            QTest::mouseClick(button, Qt::LeftButton);
            return true;
        }
    }
    qWarning("no button for %s", name);
    return false;
}

QPlainTextEdit *briefNote(QWidget *w)
{
    return w->findChild<QPlainTextEdit *>(QStringLiteral("mmoQuoBriefNote"));
}

QString shownCount(QWidget *w)
{
    return w->findChild<QLabel *>(QStringLiteral("lblRecordCount"))->text();
}

// The other workstation, operated by 王晓云: reads the document and saves
// a new 简要说明 on its own connection.
void otherSaves(const QString &code, const QString &brief)
{
    const QSqlDatabase db = QSqlDatabase::database(kOther, false);
    DocumentSave s;
    s.kind = &DocumentKind::quotation();
    s.code = code;
    s.header = Db::firstRow(db, QStringLiteral("select * from TQuo where QuoACode=?"), {code});
    s.header.insert(QStringLiteral("QuoBriefNote"), brief);
    s.version = RecordVersion::in(s.header, RecordVersion::forIdentity(QStringLiteral("QuoID")));
    const QString me = Session::current().operatorName;
    Session::current().operatorName = QStringLiteral("王晓云");
    Documents::save(s, db);
    Session::current().operatorName = me;
}

QString otherStoresNew()
{
    DocumentSave s;
    s.kind = &DocumentKind::quotation();
    s.isNew = true;
    s.date = kToday;
    s.header = {{QStringLiteral("QuoType"), QStringLiteral("设备报价")}, {QStringLiteral("QuoTitle"), QStringLiteral("另一工作站的报价")},
                {QStringLiteral("BillClientCode"), QStringLiteral("KH0001")}, {QStringLiteral("QuoDate"), kToday},
                {QStringLiteral("QuoMaker"), QStringLiteral("王晓云")}};
    return Documents::save(s, QSqlDatabase::database(kOther, false)).code;
}

// Types into the 简要说明 as a clerk does: a click into it, then the keys.
void typeBrief(QWidget *w, const QString &text)
{
    QPlainTextEdit *e = briefNote(w);
    QTest::mouseClick(e->viewport(), Qt::LeftButton);
    QTest::keyClick(e, Qt::Key_End, Qt::ControlModifier);
    ClerkInput::typeText(e, text);
}
} // namespace

class TestRecordRefresh : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void refreshShowsAnotherWorkstationsSave();
    void saveOverAnotherChangeRefused();
    void saveOfDeletedDocumentRefused();

private:
    std::unique_ptr<TfrmQuote> open(const QString &code);
};

void TestRecordRefresh::initTestCase()
{
    VANTOR_DB_INIT();
    startWithSampleFirm(kToday);
    Db::open(TestDb::target(), kOther);
}

void TestRecordRefresh::cleanupTestCase()
{
    Db::close(kOther);
    TestDb::tearDown();
}

std::unique_ptr<TfrmQuote> TestRecordRefresh::open(const QString &code)
{
    auto w = std::make_unique<TfrmQuote>();
    w->reloadList(code);
    ClerkInput::showActive(w.get());
    return w;
}

void TestRecordRefresh::refreshShowsAnotherWorkstationsSave()
{
    const QString code = storeDocument(DocumentKind::quotation(), kToday, QStringLiteral("Admin"), QStringLiteral("刷新用报价"));
    auto w = open(code);
    QCOMPARE(w->currentCode(), code);
    const int count = int(w->codes().size());
    QCOMPARE(shownCount(w.get()), QStringLiteral("记录总数：%1").arg(count));

    otherSaves(code, QStringLiteral("另一工作站写的说明"));
    const QString added = otherStoresNew();
    // Not read yet: the screen shows what it read.
    QCOMPARE(briefNote(w.get())->toPlainText(), QString());

    QVERIFY(click(w.get(), "btnRefresh"));
    QCOMPARE(w->currentCode(), code);
    QCOMPARE(briefNote(w.get())->toPlainText(), QStringLiteral("另一工作站写的说明"));
    QVERIFY(w->codes().contains(added));
    QCOMPARE(shownCount(w.get()), QStringLiteral("记录总数：%1").arg(count + 1));

    // The shown document deleted elsewhere: 刷新 leaves it, the count follows.
    Db::exec(QSqlDatabase::database(kOther, false), QStringLiteral("delete from TQuo where QuoACode=?"), {code});
    QVERIFY(click(w.get(), "btnRefresh"));
    QVERIFY(!w->codes().contains(code));
    QVERIFY(w->currentCode() != code);
    QCOMPARE(shownCount(w.get()), QStringLiteral("记录总数：%1").arg(count));
}

void TestRecordRefresh::saveOverAnotherChangeRefused()
{
    const QString code = storeDocument(DocumentKind::quotation(), kToday, QStringLiteral("Admin"), QStringLiteral("两处编辑的报价"),
                                       {QStringLiteral("SP00001")});
    auto w = open(code);
    QVERIFY(click(w.get(), "btnEdit"));
    typeBrief(w.get(), QStringLiteral("我的说明"));

    otherSaves(code, QStringLiteral("王晓云的说明"));

    Messages::Recorder rec;
    QVERIFY(click(w.get(), "btnSave"));
    QVERIFY2(QRegularExpression(QStringLiteral("^该记录已被“王晓云”于 \\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2} 修改，本次保存没有写入。"))
                 .match(rec.last())
                 .hasMatch(),
             qPrintable(rec.last()));
    // Still editing, the typed text on screen; the other's text stored.
    QVERIFY(w->editing());
    QCOMPARE(briefNote(w.get())->toPlainText(), QStringLiteral("我的说明"));
    QCOMPARE(RowValue(Documents::readHeader(code), QStringLiteral("QuoBriefNote")).toString(), QStringLiteral("王晓云的说明"));
    // Saving again without reading is refused again.
    QVERIFY(click(w.get(), "btnSave"));
    QVERIFY(w->editing());
    QCOMPARE(RowValue(Documents::readHeader(code), QStringLiteral("QuoBriefNote")).toString(), QStringLiteral("王晓云的说明"));

    // 取消 shows what is stored; edited again, the save lands.
    rec.clear();
    QVERIFY(click(w.get(), "btnCancel"));
    QCOMPARE(briefNote(w.get())->toPlainText(), QStringLiteral("王晓云的说明"));
    QVERIFY(click(w.get(), "btnEdit"));
    typeBrief(w.get(), QStringLiteral("，补充"));
    QVERIFY(click(w.get(), "btnSave"));
    QVERIFY2(!w->editing(), qPrintable(rec.texts().join(QLatin1Char('\n'))));
    QCOMPARE(RowValue(Documents::readHeader(code), QStringLiteral("QuoBriefNote")).toString(), QStringLiteral("王晓云的说明，补充"));
    QCOMPARE(Documents::load(DocumentKind::quotation(), code).lineItems.size(), 1);
}

void TestRecordRefresh::saveOfDeletedDocumentRefused()
{
    const QString code = storeDocument(DocumentKind::quotation(), kToday, QStringLiteral("Admin"), QStringLiteral("将被删除的报价"),
                                       {QStringLiteral("SP00001")});
    auto w = open(code);
    QVERIFY(click(w.get(), "btnEdit"));
    typeBrief(w.get(), QStringLiteral("删除后仍在写"));
    const QSqlDatabase other = QSqlDatabase::database(kOther, false);
    Db::exec(other, QStringLiteral("delete from TQuos where QuosACode=?"), {code});
    Db::exec(other, QStringLiteral("delete from TQuo where QuoACode=?"), {code});

    Messages::Recorder rec;
    QVERIFY(click(w.get(), "btnSave"));
    QCOMPARE(rec.last(), QStringLiteral("该记录已被其他用户删除，本次保存没有写入。"));
    QVERIFY(w->editing());
    QCOMPARE(briefNote(w.get())->toPlainText(), QStringLiteral("删除后仍在写"));
    // Not stored again, nor its lines.
    QVERIFY(!Documents::exists(code));
    QCOMPARE(Db::scalar(QStringLiteral("select count(*) from TQuos where QuosACode=?"), {code}).toInt(), 0);
}

QTEST_MAIN(TestRecordRefresh)
#include "tst_recordrefresh.moc"
