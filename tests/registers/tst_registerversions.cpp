// Every register's edit screen against another workstation's saves, through
// its tool bar, on both engines. The other workstation is a second
// connection writing the document as a save does (version raised, its name
// and time stamped).
//
// - Two saves in a row from one screen both land.
// - A save over another workstation's change is refused with who changed
//   the document and when; the edits stay on screen; nothing is written.
// - The audit mark is refused on a document changed meanwhile, and set
//   after 刷新 reads it again.
#include "RegisterTesting.h"
#include "support/TestDb.h"
#include "core/RecordSet.h"
#include "core/RegisterDefinition.h"
#include "core/RegisterStore.h"
#include "registers/RegisterEditScreen.h"
#include "registers/RegisterScreens.h"
#include "ui/Messages.h"
#include "ui/NullableDateEdit.h"
#include "ui/ScreenRegistry.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolBar>
#include <QtTest>
#include <memory>

namespace {
using namespace RegisterTesting;
const QString kOther = QStringLiteral("ws2");
const QString kRefused = QStringLiteral("该记录已被“王晓云”于 2024-06-18 09:30:05 修改，本次保存没有写入。您的修改仍在屏幕上，可复制后取消，再刷新查看。");

bool click(QWidget *w, const char *name)
{
    QAction *a = w->findChild<QAction *>(QLatin1String(name));
    if (!a || !a->isEnabled())
        return false;
    for (QToolBar *bar : w->findChildren<QToolBar *>())
        if (QWidget *button = bar->widgetForAction(a)) {
            QTest::mouseClick(button, Qt::LeftButton);
            return true;
        }
    return false;
}

// Types `text` over a field as the keyboard does.
void typeInto(QWidget *w, const QString &text)
{
    if (auto *e = qobject_cast<QLineEdit *>(w)) {
        e->selectAll();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
        QApplication::sendEvent(e, &press);
    } else if (auto *c = qobject_cast<QComboBox *>(w)) {
        c->setEditText(text);
    } else if (auto *m = qobject_cast<QPlainTextEdit *>(w)) {
        m->selectAll();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
        QApplication::sendEvent(m, &press);
    } else if (auto *d = qobject_cast<NullableDateEdit *>(w)) {
        d->setNullableDate(QDate::currentDate());
    }
}

// A field of the register the test types into: the first required one
// that takes typed text, else the first text field the register does not
// fill itself (code, maker, audit and closing stamps).
QString textColumn(const RegisterDef &d)
{
    for (const RegisterDef::Requirement &r : d.required) {
        const RegisterField *f = d.field(r.column);
        if (f && r.minimum <= 0
            && (f->kind == RegisterField::Text || f->kind == RegisterField::Memo || f->kind == RegisterField::Choice
                || f->kind == RegisterField::Distinct))
            return r.column;
    }
    for (const RegisterField &f : d.fields) {
        bool own = false;
        for (const QString &c : {d.codeColumn, d.makerColumn, d.auditorColumn, d.closeManColumn})
            own = own || (!c.isEmpty() && f.column.compare(c, Qt::CaseInsensitive) == 0);
        if (f.kind == RegisterField::Text && !own)
            return f.column;
    }
    return QString();
}

void fillRequired(RegisterEditScreen *s)
{
    for (const RegisterDef::Requirement &r : s->definition().required)
        typeInto(s->fieldWidget(r.column), r.minimum > 0 ? QStringLiteral("2") : QStringLiteral("必填"));
}

// The other workstation's save of the current document.
void otherSaves(const RegisterDef &d, const QVariant &id)
{
    const QString p = d.idColumn.left(d.idColumn.size() - 2);
    Db::exec(QSqlDatabase::database(kOther, false),
             QStringLiteral("update %1 set %2RowVersion = %2RowVersion + 1, %2RowEditor = ?, %2RowEdited = ? where %3 = ?").arg(d.table, p, d.idColumn),
             {QStringLiteral("王晓云"), QDateTime(QDate(2024, 6, 18), QTime(9, 30, 5)), id});
}
} // namespace

class TestRegisterVersions : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void saveOverAnotherChangeRefused_data();
    void saveOverAnotherChangeRefused();
};

void TestRegisterVersions::initTestCase()
{
    VANTOR_DB_INIT();
    Messages::installCoreHook();
    RegisterRegisterScreens();
    TestDb::loginAs(QStringLiteral("0100"), kMe, QStringLiteral("R001"), QStringLiteral("销售部"));
    Session::current().businessDate = QDate::currentDate();
    Db::open(TestDb::target(), kOther);
}

void TestRegisterVersions::cleanupTestCase()
{
    Db::close(kOther);
    TestDb::tearDown();
}

void TestRegisterVersions::saveOverAnotherChangeRefused_data()
{
    QTest::addColumn<QString>("table");
    for (const RegisterDef &d : RegisterDefs::all())
        QTest::newRow(qPrintable(d.table)) << d.table;
}

void TestRegisterVersions::saveOverAnotherChangeRefused()
{
    QFETCH(QString, table);
    const RegisterDef &d = *RegisterDefs::byTable(table);
    const QString column = textColumn(d);
    QVERIFY2(!column.isEmpty(), qPrintable(table));
    std::unique_ptr<RegisterEditScreen> s(qobject_cast<RegisterEditScreen *>(ScreenRegistry::createTab(d.editClass, nullptr)));
    QVERIFY(s);
    Messages::Recorder rec;

    // A new document, then two edits saved in a row.
    QVERIFY(click(s.get(), "btnNew"));
    if (!d.isNumbered())
        typeInto(s->fieldWidget(d.codeColumn), QStringLiteral("版本-%1").arg(table));
    fillRequired(s.get());
    QVERIFY(click(s.get(), "btnSave"));
    QVERIFY2(!s->editing(), qPrintable(rec.texts().join(QLatin1Char('\n'))));
    const QString code = s->currentCode();
    const QVariant id = s->header()->fieldValue(d.idColumn);
    for (const char *text : {"第一次", "第二次"}) {
        QVERIFY(click(s.get(), "btnEdit"));
        typeInto(s->fieldWidget(column), QString::fromUtf8(text));
        QVERIFY(click(s.get(), "btnSave"));
        QVERIFY2(!s->editing(), qPrintable(rec.texts().join(QLatin1Char('\n'))));
        QCOMPARE(stored(d.table, d.codeColumn, code, column).toString(), QString::fromUtf8(text));
    }
    QVERIFY(rec.records.isEmpty());

    // Another workstation saves it while this one edits: refused.
    QVERIFY(click(s.get(), "btnEdit"));
    typeInto(s->fieldWidget(column), QStringLiteral("第三次"));
    otherSaves(d, id);
    QVERIFY(click(s.get(), "btnSave"));
    QCOMPARE(rec.last(), kRefused);
    QVERIFY(s->editing());
    QCOMPARE(s->header()->fieldValue(column).toString(), QStringLiteral("第三次"));
    QCOMPARE(stored(d.table, d.codeColumn, code, column).toString(), QStringLiteral("第二次"));
    QVERIFY(click(s.get(), "btnCancel"));

    if (d.hasAudit()) {
        // The audit of a document changed meanwhile is refused too ...
        otherSaves(d, id);
        rec.clear();
        QVERIFY(click(s.get(), "btnAudit"));
        QCOMPARE(rec.last(), kRefused);
        QVERIFY(stored(d.table, d.codeColumn, code, d.auditorColumn).toString().isEmpty());
        // ... and lands once 刷新 has read it again.
        QVERIFY(click(s.get(), "btnRefresh"));
        rec.clear();
        QVERIFY(click(s.get(), "btnAudit"));
        QVERIFY2(rec.records.isEmpty(), qPrintable(rec.texts().join(QLatin1Char('\n'))));
        QCOMPARE(stored(d.table, d.codeColumn, code, d.auditorColumn).toString(), kMe);
    }
}

QTEST_MAIN(TestRegisterVersions)
#include "tst_registerversions.moc"
