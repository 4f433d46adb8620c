// The register engine, once for every register it drives: New numbering
// and the renumber at Save, Edit of an audited document, audit twice, audit
// of a closed document, Delete on an empty list and with lines, the search
// dates and scopes, opening a found document, dropping result rows, and
// several workstations saving at once. Each case runs over the table of
// register definitions where the behaviour is shared.

#include "RegisterTesting.h"
#include "support/TestDb.h"
#include "core/RecordSet.h"
#include "core/RegisterStore.h"
#include "core/RowValues.h"
#include "core/Session.h"
#include "ui/GridTableView.h"
#include "registers/RegisterEditScreen.h"
#include "registers/RegisterScreens.h"
#include "registers/RegisterSearchScreen.h"
#include "ui/ConfiguredGrid.h"
#include "ui/Messages.h"
#include "ui/NullableDateEdit.h"
#include "ui/ScreenRegistry.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QToolButton>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QSet>
#include <QtTest>
#include <memory>

namespace {
using namespace RegisterTesting;

// Returns the definition for table. The assertion stops debug runs on a table that has no
// definition.
const RegisterDef &reg(const QString &table)
{
    const RegisterDef *d = RegisterDefs::byTable(table);
    Q_ASSERT(d);
    return *d;
}

// Minimal stored document: the register's own code, maker and date columns, whose names differ
// from register to register.
QVariantMap values(const RegisterDef &d, const QString &code, const QString &maker, const QDate &date)
{
    return {{d.codeColumn, code}, {d.makerColumn, maker}, {d.dateColumn, date}};
}

// A stored document; `more` adds or overrides columns.
void insertDoc(const RegisterDef &d, const QString &code, const QString &maker = kMe, const QDate &date = QDate::currentDate(),
               const QVariantMap &more = {})
{
    // The defaults are set first and more replaces them key by key. This lets a caller override
    // the date column or add auditor, close-date or department columns.
    QVariantMap v = values(d, code, maker, date);
    for (auto it = more.constBegin(); it != more.constEnd(); ++it)
        v.insert(it.key(), it.value());
    insertRow(d.table, v);
}

// Inserts a line holding only its document code. The other columns take the database defaults,
// which is enough for counting lines per document.
void insertLine(const RegisterDef &d, const QString &code)
{
    Db::exec(QStringLiteral("insert into %1 (%2) values (?)").arg(d.lines.table, d.lines.codeColumn), {code});
}


// Column and table names are spliced into the SQL text, while the code is bound as a parameter.
QVariant stored(const RegisterDef &d, const QString &code, const QString &column)
{
    return Db::scalar(QStringLiteral("select %1 from %2 where %3 = ?").arg(column, d.table, d.codeColumn), {code});
}

// A SQL null and an empty string count alike, since a cleared column may hold either.
bool isEmpty(const QVariant &v)
{
    return v.isNull() || v.toString().isEmpty();
}


// Text of the named action, used to see which way a toggle such as audit or close currently
// points.
QString caption(QWidget *w, const char *name)
{
    return w->findChild<QAction *>(QLatin1String(name))->text();
}

// Fills the register's required fields through their widgets.
void fillRequired(RegisterEditScreen *s)
{
    // Each required column gets a value through its widget. The value is 2 when the requirement
    // has a minimum above zero; otherwise it is 必填 plus the column name, e.g. 必填PrComp for PrComp.
    for (const RegisterDef::Requirement &r : s->definition().required) {
        QWidget *w = s->fieldWidget(r.column);
        const QString text = r.minimum > 0 ? QStringLiteral("2") : QStringLiteral("必填%1").arg(r.column);
        // After selectAll, a synthesized key press carries the text, so it replaces the content
        // through the widget's own key handling as typed input would.
        if (auto *e = qobject_cast<QLineEdit *>(w)) {
            e->selectAll();
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
            QApplication::sendEvent(e, &press);
        } else if (auto *c = qobject_cast<QComboBox *>(w)) {
            c->setEditText(text);
        } else if (auto *m = qobject_cast<QPlainTextEdit *>(w)) {
            m->setPlainText(text);
        } else if (auto *d = qobject_cast<NullableDateEdit *>(w)) {
            d->setNullableDate(QDate::currentDate());
        } else {
            // Any other widget type fails the test and names the column, so a new kind of required
            // widget must be handled here.
            QFAIL(qPrintable(r.column));
        }
    }
}

// Table names of every register definition, in RegisterDefs order.
QStringList registers()
{
    QStringList out;
    for (const RegisterDef &d : RegisterDefs::all())
        out << d.table;
    return out;
}

// Adds one data row per register that passes keep, named by its table. Registers that fail keep
// get no row.
void addRegisterRows(bool (*keep)(const RegisterDef &))
{
    QTest::addColumn<QString>("table");
    for (const RegisterDef &d : RegisterDefs::all())
        if (keep(d))
            QTest::newRow(qPrintable(d.table)) << d.table;
}
} // namespace

// Cases share the tab opener installed once and the operators inserted in initTestCase. cleanup
// deletes every tab it opened and the rights granted to 0100, so no screen or grant leaks into the
// next case.
class TestRegisterEngine : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    // Each _data slot keeps only the registers the case exercises: numbered ones, ones with
    // required fields, audit, closing, lines, or a search screen.
    void newNumbersAndSaveRenumbers_data() { addRegisterRows([](const RegisterDef &d) { return d.isNumbered(); }); }
    void newNumbersAndSaveRenumbers();
    void requiredFieldsKeepTheEditState_data() { addRegisterRows([](const RegisterDef &d) { return !d.required.isEmpty(); }); }
    void requiredFieldsKeepTheEditState();
    void editOfAuditedRefused_data() { addRegisterRows([](const RegisterDef &d) { return d.hasAudit(); }); }
    void editOfAuditedRefused();
    void auditTwice_data() { addRegisterRows([](const RegisterDef &d) { return d.hasAudit(); }); }
    void auditTwice();
    void auditOfClosedRefused_data() { addRegisterRows([](const RegisterDef &d) { return d.hasClosing(); }); }
    void auditOfClosedRefused();
    void deleteOnEmptyList_data() { addRegisterRows([](const RegisterDef &) { return true; }); }
    void deleteOnEmptyList();
    void deleteRemovesTheLines_data() { addRegisterRows([](const RegisterDef &d) { return d.hasLines(); }); }
    void deleteRemovesTheLines();
    void editSavesLinesInOneTransaction();
    void searchDates_data();
    void searchDates();
    void searchMatchesTypedWildcardsLiterally_data() { addRegisterRows([](const RegisterDef &d) { return d.hasSearch(); }); }
    void searchMatchesTypedWildcardsLiterally();
    void emptySearchGridSaysWhatItHolds_data() { addRegisterRows([](const RegisterDef &d) { return d.hasSearch(); }); }
    void emptySearchGridSaysWhatItHolds();
    void scopeRules_data();
    void scopeRules();
    void openFoundDocument_data() { addRegisterRows([](const RegisterDef &d) { return d.hasSearch(); }); }
    void openFoundDocument();
    void droppingResultRowsWritesNothing();
    void severalWorkstationsAtOnce_data();
    void severalWorkstationsAtOnce();

private:
    std::unique_ptr<RegisterEditScreen> openEdit(const RegisterDef &d);
    std::unique_ptr<RegisterSearchScreen> openSearch(const RegisterDef &d);
    // Tabs created through the opener, for example the edit screen that btnView opens.
    // openFoundDocument reads it from here, and cleanup deletes them.
    QList<QWidget *> m_opened;
};

void TestRegisterEngine::initTestCase()
{
    VANTOR_DB_INIT();
    Messages::installCoreHook();
    RegisterRegisterScreens();
    // Tabs opened from a screen are made here, as the main window makes them.
    ScreenRegistry::setTabOpener([this](const ScreenRegistry::TabInfo &info) -> QWidget * {
        // Reuses an open tab of the same kind, so asking twice for one kind yields one screen.
        for (QWidget *w : std::as_const(m_opened))
            if (w->objectName() == info.kind)
                return w;
        QWidget *w = ScreenRegistry::createTab(info.kind, nullptr);
        m_opened << w;
        return w;
    });
    // Operator 0100 is the logged-in one. A second operator shares its department and a third is
    // in another, and scopeRules relies on this split.
    Db::exec(QStringLiteral("insert into DicOperator (OperatorCode, OperatorName, OperatorDept, OperatorEnabled) values ('0100', ?, '销售部', ?)"),
             {kMe, true});
    Db::exec(QStringLiteral("insert into DicOperator (OperatorCode, OperatorName, OperatorDept, OperatorEnabled) values ('0101', '李四', '销售部', ?)"), {true});
    Db::exec(QStringLiteral("insert into DicOperator (OperatorCode, OperatorName, OperatorDept, OperatorEnabled) values ('0102', '王五', '财务部', ?)"), {true});
}

void TestRegisterEngine::cleanupTestCase()
{
    qDeleteAll(m_opened);
    m_opened.clear();
    TestDb::tearDown();
}

void TestRegisterEngine::init()
{
    // Clears every register table and its lines table, so counts in a case include only that
    // case's inserts.
    for (const RegisterDef &d : RegisterDefs::all()) {
        Db::exec(QStringLiteral("delete from %1").arg(d.table));
        if (d.hasLines())
            Db::exec(QStringLiteral("delete from %1").arg(d.lines.table));
    }
    // The administrators' role holds every right.
    TestDb::loginAs(QStringLiteral("0100"), kMe, QStringLiteral("R001"), QStringLiteral("销售部"));
}

void TestRegisterEngine::cleanup()
{
    qDeleteAll(m_opened);
    m_opened.clear();
    // Rights granted to 0100 during a case are removed, so the next case runs with the role's
    // rights only.
    Db::exec(QStringLiteral("delete from DicAuthoritys where UserCode = '0100'"));
}

std::unique_ptr<RegisterEditScreen> TestRegisterEngine::openEdit(const RegisterDef &d)
{
    // The screen comes from the registry by the register's editClass and belongs to the caller. It
    // is not added to m_opened.
    return std::unique_ptr<RegisterEditScreen>(qobject_cast<RegisterEditScreen *>(ScreenRegistry::createTab(d.editClass, nullptr)));
}

std::unique_ptr<RegisterSearchScreen> TestRegisterEngine::openSearch(const RegisterDef &d)
{
    return std::unique_ptr<RegisterSearchScreen>(qobject_cast<RegisterSearchScreen *>(ScreenRegistry::createTab(d.searchClass, nullptr)));
}


void TestRegisterEngine::newNumbersAndSaveRenumbers()
{
    QFETCH(QString, table);
    const RegisterDef &d = reg(table);
    Messages::Recorder rec;
    auto s = openEdit(d);
    QVERIFY(s);
    QCOMPARE(s->objectName(), d.editClass);
    // New shows a fresh number and puts the screen in editing, with the current operator as maker
    // and today as date.
    QVERIFY(trigger(s.get(), "btnNew"));
    QVERIFY(s->editing());
    const QString shown = s->currentCode();
    QVERIFY(!shown.isEmpty());
    QCOMPARE((s->header()->fieldValue(d.makerColumn)).toString(), kMe);
    QCOMPARE(VariantToDate(s->header()->fieldValue(d.dateColumn)), QDate::currentDate());
    fillRequired(s.get());
    if (d.hasLines()) {
        // Two lines are added. The current line already carries the shown number, which Save must
        // rewrite as well.
        QVERIFY(trigger(s.get(), "btnAddLine"));
        QVERIFY(trigger(s.get(), "btnAddLine"));
        QCOMPARE((s->lines()->fieldValue(d.lines.codeColumn)).toString(), shown);
    }
    // Another workstation stores the number shown meanwhile.
    insertDoc(d, shown, QStringLiteral("李四"));
    // The number Save should pick is read while the shown one is taken, so it must differ from it.
    const QString expected = RegisterStore::nextNumber(d, QDate::currentDate());
    QVERIFY(expected != shown);
    QVERIFY(trigger(s.get(), "btnSave"));
    // If editing did not end, the recorded messages are printed to explain why.
    QVERIFY2(!s->editing(), qPrintable(rec.texts().join(QLatin1Char('|'))));
    QCOMPARE(s->currentCode(), expected);
    QCOMPARE(stored(d, expected, d.makerColumn).toString(), kMe);
    QCOMPARE(stored(d, shown, d.makerColumn).toString(), QStringLiteral("李四"));
    // The last message must name the new number, telling the user the document was renumbered.
    QVERIFY(rec.last().contains(expected));
    if (d.hasLines()) {
        // Both lines must have moved to the new number, and none may remain under the shown one.
        QCOMPARE(count(QStringLiteral("select count(*) from %1 where %2 = ?").arg(d.lines.table, d.lines.codeColumn), {expected}), 2);
        QCOMPARE(count(QStringLiteral("select count(*) from %1 where %2 = ?").arg(d.lines.table, d.lines.codeColumn), {shown}), 0);
        QCOMPARE(s->lines()->rowCount(), 2);
    }
    // A number nobody took stays as shown.
    rec.clear();
    // Second New: nobody took this number, so Save keeps it and shows no message at all.
    QVERIFY(trigger(s.get(), "btnNew"));
    const QString free = s->currentCode();
    fillRequired(s.get());
    QVERIFY(trigger(s.get(), "btnSave"));
    QCOMPARE(s->currentCode(), free);
    QVERIFY(rec.records.isEmpty());
    // Three documents are stored, but the count label shows 2. The one stored under the other
    // operator's name is outside the list.
    QCOMPARE(s->findChild<QLabel *>(QStringLiteral("lblCount"))->text(), QStringLiteral("记录总数：2"));
}

void TestRegisterEngine::requiredFieldsKeepTheEditState()
{
    QFETCH(QString, table);
    const RegisterDef &d = reg(table);
    Messages::Recorder rec;
    auto s = openEdit(d);
    QVERIFY(trigger(s.get(), "btnNew"));
    QVERIFY(!trigger(s.get(), "btnEdit"));   // browse commands are off while editing
    // trigger succeeds, but Save with empty required fields shows requiredMessage with the title
    // 提示. The screen stays in editing and writes no row.
    QVERIFY(trigger(s.get(), "btnSave"));
    QCOMPARE(rec.last(), d.requiredMessage);
    QCOMPARE(rec.records.last().title, QStringLiteral("提示"));
    QVERIFY(s->editing());
    QCOMPARE(count(QStringLiteral("select count(*) from %1").arg(d.table)), 0);
    // Cancel of a never-saved new document leaves the header buffer empty.
    QVERIFY(trigger(s.get(), "btnCancel"));
    QVERIFY(!s->editing());
    QCOMPARE(s->header()->rowCount(), 0);
}

void TestRegisterEngine::editOfAuditedRefused()
{
    QFETCH(QString, table);
    const RegisterDef &d = reg(table);
    // The auditor is set on the stored row, so the document opens as audited and the audit button
    // already shows unauditCaption.
    insertDoc(d, QStringLiteral("A-1"), kMe, QDate::currentDate(), {{d.auditorColumn, QStringLiteral("赵六")}});
    Messages::Recorder rec;
    auto s = openEdit(d);
    QCOMPARE(s->currentCode(), QStringLiteral("A-1"));
    QCOMPARE(caption(s.get(), "btnAudit"), d.unauditCaption);
    // The command runs, but the edit is refused with editLockMessage and the screen stays
    // browsing.
    QVERIFY(trigger(s.get(), "btnEdit"));
    QCOMPARE(rec.last(), d.editLockMessage);
    QVERIFY(!s->editing());
}

void TestRegisterEngine::auditTwice()
{
    QFETCH(QString, table);
    const RegisterDef &d = reg(table);
    insertDoc(d, QStringLiteral("A-1"));
    // The audit date comes from the session's business date, not the clock. A fixed date set here
    // must therefore appear in the audit date column.
    Session::current().businessDate = QDate(2024, 6, 3);
    auto s = openEdit(d);
    QCOMPARE(caption(s.get(), "btnAudit"), d.auditCaption);
    QVERIFY(trigger(s.get(), "btnAudit"));
    QCOMPARE(stored(d, QStringLiteral("A-1"), d.auditorColumn).toString(), kMe);
    QCOMPARE(VariantToDate(stored(d, QStringLiteral("A-1"), d.auditDateColumn)), QDate(2024, 6, 3));
    QCOMPARE(caption(s.get(), "btnAudit"), d.unauditCaption);
    // A second press unaudits: the auditor becomes null or empty and the audit date becomes null.
    QVERIFY(trigger(s.get(), "btnAudit"));
    QVERIFY(isEmpty(stored(d, QStringLiteral("A-1"), d.auditorColumn)));
    QVERIFY(stored(d, QStringLiteral("A-1"), d.auditDateColumn).isNull());
    QCOMPARE(caption(s.get(), "btnAudit"), d.auditCaption);
    // Both toggles write to the table themselves and leave nothing pending in the header buffer.
    QVERIFY(!s->header()->hasPendingUpdates());
}

void TestRegisterEngine::auditOfClosedRefused()
{
    QFETCH(QString, table);
    const RegisterDef &d = reg(table);
    // A close date marks the document as closed. Registers with a closeNeedsAuditMessage also get
    // an auditor, so the closed document is audited too.
    QVariantMap closed{{d.closeDateColumn, QDateTime(QDate(2024, 5, 1), QTime(9, 30))}};
    if (!d.closeNeedsAuditMessage.isEmpty())
        closed.insert(d.auditorColumn, QStringLiteral("赵六"));
    insertDoc(d, QStringLiteral("C-1"), kMe, QDate::currentDate(), closed);
    Messages::Recorder rec;
    auto s = openEdit(d);
    // While closed, the close button offers to reopen.
    QCOMPARE(caption(s.get(), "btnFinish"), QStringLiteral("反结 &O"));
    const QVariant before = stored(d, QStringLiteral("C-1"), d.auditorColumn);
    // Audit of a closed document is refused with closedAuditMessage, and the stored auditor keeps
    // its value.
    QVERIFY(trigger(s.get(), "btnAudit"));
    QCOMPARE(rec.last(), d.closedAuditMessage);
    QCOMPARE(stored(d, QStringLiteral("C-1"), d.auditorColumn), before);
    // Reopened, the audit toggle acts again.
    QVERIFY(trigger(s.get(), "btnFinish"));
    QVERIFY(stored(d, QStringLiteral("C-1"), d.closeDateColumn).isNull());
    QCOMPARE(caption(s.get(), "btnFinish"), QStringLiteral("结案 &O"));
    rec.clear();
    // Once reopened, the audit toggle acts. It changes the stored auditor, clearing it if it was
    // set and setting it otherwise.
    QVERIFY(trigger(s.get(), "btnAudit"));
    QVERIFY(!rec.texts().contains(d.closedAuditMessage));
    QVERIFY(stored(d, QStringLiteral("C-1"), d.auditorColumn) != before);
}

void TestRegisterEngine::deleteOnEmptyList()
{
    QFETCH(QString, table);
    const RegisterDef &d = reg(table);
    // Documents of other operators are not in the own list.
    if (d.listOwnOnly)
        insertDoc(d, QStringLiteral("X-1"), QStringLiteral("李四"));
    Messages::Recorder rec;
    auto s = openEdit(d);
    QCOMPARE(s->header()->rowCount(), 0);
    // Delete on an empty list shows exactly one information message and asks nothing.
    QVERIFY(trigger(s.get(), "btnDelete"));
    QCOMPARE(rec.texts(), QStringList{QStringLiteral("没有可删除的数据！")});
    QCOMPARE(rec.records.first().kind, Messages::Kind::Information);
}

void TestRegisterEngine::deleteRemovesTheLines()
{
    QFETCH(QString, table);
    const RegisterDef &d = reg(table);
    // First in the list whether it is ordered by code or by date.
    insertDoc(d, QStringLiteral("D-2"));
    insertDoc(d, QStringLiteral("D-1"), kMe, QDate::currentDate().addDays(-1));
    // D-2 gets two lines and D-1 one, so the deletion can be checked line by line.
    for (const char *code : {"D-2", "D-2", "D-1"})
        insertLine(d, QLatin1String(code));
    auto s = openEdit(d);
    QCOMPARE(s->currentCode(), QStringLiteral("D-2"));
    QCOMPARE(s->lines()->rowCount(), 2);
    {
        // This recorder answers the confirmation no, so both documents stay stored.
        Messages::Recorder no(false);
        QVERIFY(trigger(s.get(), "btnDelete"));
        QCOMPARE(no.records.last().kind, Messages::Kind::Question);
        QCOMPARE(no.last(), QStringLiteral("删除操作不可恢复，您确定要删除当前记录吗？"));
    }
    QCOMPARE(count(QStringLiteral("select count(*) from %1").arg(d.table)), 2);
    // Answered yes, Delete removes D-2 and both its lines. D-1 and its single line stay, and the
    // count label drops to 1.
    Messages::Recorder yes(true);
    QVERIFY(trigger(s.get(), "btnDelete"));
    QCOMPARE(count(QStringLiteral("select count(*) from %1").arg(d.table)), 1);
    QCOMPARE(count(QStringLiteral("select count(*) from %1 where %2 = 'D-2'").arg(d.lines.table, d.lines.codeColumn)), 0);
    QCOMPARE(count(QStringLiteral("select count(*) from %1 where %2 = 'D-1'").arg(d.lines.table, d.lines.codeColumn)), 1);
    QCOMPARE(s->findChild<QLabel *>(QStringLiteral("lblCount"))->text(), QStringLiteral("记录总数：1"));
}

// Editing a stored document: changed, added and removed lines are written
// together with the header; a failing statement leaves everything as stored.
void TestRegisterEngine::editSavesLinesInOneTransaction()
{
    const RegisterDef &d = reg(QStringLiteral("TPayAndRec"));
    insertDoc(d, QStringLiteral("E-1"), kMe, QDate::currentDate(),
              {{QStringLiteral("PrComp"), QStringLiteral("甲")}, {QStringLiteral("PrType"), QStringLiteral("差旅")},
               {QStringLiteral("PrResponsiDept"), QStringLiteral("销售部")}});
    // The document starts with two lines and a header company value.
    insertLine(d, QStringLiteral("E-1"));
    insertLine(d, QStringLiteral("E-1"));
    auto s = openEdit(d);
    QVERIFY(trigger(s.get(), "btnEdit"));
    // The first line is changed, the second deleted and a new one added. btnDeleteLine and
    // setFieldValue act on the current row, so the order of setCurrentRow calls matters.
    s->lines()->setCurrentRow(0);
    s->lines()->setFieldValue(QStringLiteral("PrsSummary"), QStringLiteral("改过"));
    s->lines()->setCurrentRow(1);
    QVERIFY(trigger(s.get(), "btnDeleteLine"));
    QVERIFY(trigger(s.get(), "btnAddLine"));
    s->lines()->setFieldValue(QStringLiteral("PrsSummary"), QStringLiteral("新增"));
    s->header()->setFieldValue(QStringLiteral("PrComp"), QStringLiteral("乙"));
    QVERIFY(trigger(s.get(), "btnSave"));
    QCOMPARE(stored(d, QStringLiteral("E-1"), QStringLiteral("PrComp")).toString(), QStringLiteral("乙"));
    QStringList summaries;
    // Ordered by PrsID, the survivors read as the changed first line, then the added one.
    for (const QVariantMap &r : Db::rows(QStringLiteral("select PrsSummary from TPayAndRecs where PrCode = 'E-1' order by PrsID")))
        summaries << RowValue(r, QStringLiteral("PrsSummary")).toString();
    QCOMPARE(summaries, (QStringList{QStringLiteral("改过"), QStringLiteral("新增")}));

    // Deleted meanwhile on another workstation: the save writes nothing,
    // neither header nor lines, and the screen keeps the edits.
    Messages::Recorder rec;
    // Editing again, the header and its lines are deleted behind the screen before Save.
    QVERIFY(trigger(s.get(), "btnEdit"));
    s->header()->setFieldValue(QStringLiteral("PrComp"), QStringLiteral("丙"));
    QVERIFY(trigger(s.get(), "btnAddLine"));
    Db::exec(QStringLiteral("delete from TPayAndRecs where PrCode = 'E-1'"));
    Db::exec(QStringLiteral("delete from TPayAndRec where PrCode = 'E-1'"));
    // Save reports an error and stays in editing. It inserts neither the header nor the added
    // line, so both tables stay empty.
    QVERIFY(trigger(s.get(), "btnSave"));
    QVERIFY(s->editing());
    QCOMPARE(rec.records.last().kind, Messages::Kind::Error);
    QCOMPARE(rec.last(), QStringLiteral("该记录已被其他用户删除，本次保存没有写入。"));
    QCOMPARE(count(QStringLiteral("select count(*) from TPayAndRecs")), 0);
    QCOMPARE(count(QStringLiteral("select count(*) from TPayAndRec")), 0);
    QCOMPARE((s->header()->fieldValue(QStringLiteral("PrComp"))).toString(), QStringLiteral("丙"));
    // Three lines remain on screen: the two loaded plus the one just added.
    QCOMPARE(s->lines()->rowCount(), 3);
    // Cancel brings back the header value last saved and leaves no lines shown, since none remain
    // stored.
    QVERIFY(trigger(s.get(), "btnCancel"));
    QCOMPARE((s->header()->fieldValue(QStringLiteral("PrComp"))).toString(), QStringLiteral("乙"));
    QCOMPARE(s->lines()->rowCount(), 0);
}

void TestRegisterEngine::searchDates_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("from");   // days before today; -1: empty
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("found");
    // Documents are dated today, yesterday and two days back, with from and to counting days
    // before today. Both empty finds all 3, and from = to = 1 finds only yesterday's. Only from 1
    // finds today's and yesterday's (2), and only to 1 finds yesterday's and the older one (2).
    // From 2 to 0 finds all 3.
    for (const QString &t : registers()) {
        if (!reg(t).hasSearch())
            continue;
        QTest::newRow(qPrintable(t + "/both empty")) << t << -1 << -1 << 3;
        QTest::newRow(qPrintable(t + "/from = to")) << t << 1 << 1 << 1;
        QTest::newRow(qPrintable(t + "/only from")) << t << 1 << -1 << 2;
        QTest::newRow(qPrintable(t + "/only to")) << t << -1 << 1 << 2;
        QTest::newRow(qPrintable(t + "/range")) << t << 2 << 0 << 3;
    }
}

void TestRegisterEngine::searchDates()
{
    QFETCH(QString, table);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, found);
    const RegisterDef &d = reg(table);
    const QDate today = QDate::currentDate();
    // Only the first date pair is exercised. Its column may differ from the document date, so it
    // is set per document.
    const QString column = d.datePairs.first().column;
    for (int i = 0; i < 3; ++i)
        insertDoc(d, QStringLiteral("S-%1").arg(i), kMe, today, {{column, today.addDays(-i)}});
    auto s = openSearch(d);
    QCOMPARE(s->objectName(), d.searchClass);
    // The first pair starts a month back when the register says so.
    if (d.datePairs.first().startFilled) {
        QCOMPARE(s->fromDate(0)->nullableDate(), today.addDays(-30));
        QCOMPARE(s->toDate(0)->nullableDate(), today);
    }
    // A date edit's clear button is btnClear plus the edit's object name after its first three
    // characters. For example, an edit named dteFrom pairs with btnClearFrom. Both are clicked so
    // any prefilled dates are gone before the case's own dates are set.
    s->findChild<QToolButton *>(QStringLiteral("btnClear") + s->fromDate(0)->objectName().mid(3))->click();
    s->findChild<QToolButton *>(QStringLiteral("btnClear") + s->toDate(0)->objectName().mid(3))->click();
    QVERIFY(!s->fromDate(0)->nullableDate().isValid());
    if (from >= 0)
        s->fromDate(0)->setNullableDate(today.addDays(-from));
    if (to >= 0)
        s->toDate(0)->setNullableDate(today.addDays(-to));
    QVERIFY(trigger(s.get(), "btnSearch"));
    QCOMPARE(s->results()->rowCount(), found);
    // From and to both yesterday leave only S-1.
    if (from == 1 && to == 1)
        QCOMPARE((s->results()->fieldValue(d.codeColumn)).toString(), QStringLiteral("S-1"));
}

void TestRegisterEngine::searchMatchesTypedWildcardsLiterally()
{
    QFETCH(QString, table);
    const RegisterDef &d = reg(table);
    if (!d.hasSearch())
        QSKIP("no search screen");
    // The codes hold an underscore and percent sign, and a quote.
    insertDoc(d, QStringLiteral("W_1%"));
    insertDoc(d, QStringLiteral("W21x"));
    insertDoc(d, QStringLiteral("W'1"));
    auto s = openSearch(d);
    const RegisterCriterion *code = nullptr;
    for (const RegisterCriterion &c : d.criteria)
        if (c.column == d.codeColumn)
            code = &c;
    if (!code)
        QSKIP("the register is not searched by its code");
    // Typed text is matched as literal text within the code. _1% finds only W_1% and not W21x, W'
    // finds only W'1, W finds all three, and % finds only W_1%.
    for (auto [typed, expected] : {std::pair{"_1%", 1}, {"W'", 1}, {"W", 3}, {"%", 1}}) {
        s->setCriterionText(code->name, QString::fromUtf8(typed));
        QVERIFY(trigger(s.get(), "btnSearch"));
        QCOMPARE(s->results()->rowCount(), expected);
    }
}

// An empty result grid speaks of the search, not of a document's lines.
void TestRegisterEngine::emptySearchGridSaysWhatItHolds()
{
    QFETCH(QString, table);
    const RegisterDef &d = reg(table);
    auto s = openSearch(d);
    auto *grid = s->findChild<ConfiguredGrid *>(QStringLiteral("dbgrdhResult"));
    QVERIFY(grid);
    // Before any search, the grid prompts for criteria.
    QCOMPARE(grid->emptyText(), QStringLiteral("请输入条件后按“查询”。"));
    const RegisterCriterion *code = nullptr;
    for (const RegisterCriterion &c : d.criteria)
        if (c.column == d.codeColumn)
            code = &c;
    // A code no document has keeps the result empty. Registers without a code criterion search
    // empty tables anyway.
    if (code)
        s->setCriterionText(code->name, QStringLiteral("没有这样的编号"));
    QVERIFY(trigger(s.get(), "btnSearch"));
    if (code)
        QCOMPARE(s->results()->rowCount(), 0);
    // After a search with no rows, the grid says that no record matched.
    QCOMPARE(grid->emptyText(), QStringLiteral("没有符合条件的记录。"));
}

void TestRegisterEngine::scopeRules_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QStringList>("rights");
    QTest::addColumn<QStringList>("visible");   // codes found
    // Own holds only the logged-in operator's document. Department adds the colleague in the same
    // department, and all adds the operator from the other department.
    const QStringList all{QStringLiteral("M-张三"), QStringLiteral("M-李四"), QStringLiteral("M-王五")};
    const QStringList department{QStringLiteral("M-张三"), QStringLiteral("M-李四")};
    const QStringList own{QStringLiteral("M-张三")};
    for (const RegisterDef &d : RegisterDefs::all()) {
        if (!d.hasSearch())
            continue;
        const QString t = d.table;
        // None shows everything without rights. OwnDepartmentColumn shows the department, or all
        // with scopeAll. The Or scopes start from own, and a department or all right widens them;
        // holding both gives all.
        switch (d.scope) {
        case RegisterDef::Scope::None:
            QTest::newRow(qPrintable(t + "/no rights")) << t << QStringList() << all;
            break;
        case RegisterDef::Scope::OwnDepartmentColumn:
            QTest::newRow(qPrintable(t + "/no rights")) << t << QStringList() << department;
            QTest::newRow(qPrintable(t + "/all")) << t << QStringList{d.rights.scopeAll} << all;
            break;
        case RegisterDef::Scope::OwnOrAll:
            QTest::newRow(qPrintable(t + "/no rights")) << t << QStringList() << own;
            QTest::newRow(qPrintable(t + "/all")) << t << QStringList{d.rights.scopeAll} << all;
            break;
        case RegisterDef::Scope::OwnDepartmentOrAll:
            QTest::newRow(qPrintable(t + "/no rights")) << t << QStringList() << own;
            QTest::newRow(qPrintable(t + "/department")) << t << QStringList{d.rights.scopeDepartment} << department;
            QTest::newRow(qPrintable(t + "/all")) << t << QStringList{d.rights.scopeAll} << all;
            QTest::newRow(qPrintable(t + "/both")) << t << QStringList{d.rights.scopeDepartment, d.rights.scopeAll} << all;
            break;
        }
    }
}

void TestRegisterEngine::scopeRules()
{
    QFETCH(QString, table);
    QFETCH(QStringList, rights);
    QFETCH(QStringList, visible);
    const RegisterDef &d = reg(table);
    const QList<std::pair<QString, QString>> makers = {{kMe, QStringLiteral("销售部")}, {QStringLiteral("李四"), QStringLiteral("销售部")},
                                                       {QStringLiteral("王五"), QStringLiteral("财务部")}};
    // Documents are coded M- plus the maker. The department is stored only where the register has
    // a scopeDepartmentColumn.
    for (const auto &[maker, dept] : makers) {
        QVariantMap more;
        if (!d.scopeDepartmentColumn.isEmpty())
            more.insert(d.scopeDepartmentColumn, dept);
        insertDoc(d, QStringLiteral("M-") + maker, maker, QDate::currentDate(), more);
    }
    grantOnly(rights);
    auto s = openSearch(d);
    // What the user types cannot widen the scope.
    for (const RegisterCriterion &c : d.criteria)
        if (c.column == d.makerColumn)
            s->setCriterionText(c.name, QStringLiteral("王五' or '1'='1"));
    QVERIFY(s->runSearch());
    QStringList found;
    for (int r = 0; r < s->results()->rowCount(); ++r)
        found << s->results()->value(r, d.codeColumn).toString();
    // Where such a criterion exists, the case checks that nothing was found. The criterion is then
    // cleared and the search rerun to collect the scoped result.
    for (const RegisterCriterion &c : d.criteria)
        if (c.column == d.makerColumn) {
            QVERIFY(found.isEmpty());
            s->setCriterionText(c.name, QString());
            QVERIFY(s->runSearch());
            found.clear();
            for (int r = 0; r < s->results()->rowCount(); ++r)
                found << s->results()->value(r, d.codeColumn).toString();
        }
    // The order of results is not fixed, so both lists are sorted before comparing.
    found.sort();
    visible.sort();
    QCOMPARE(found, visible);
}

void TestRegisterEngine::openFoundDocument()
{
    QFETCH(QString, table);
    const RegisterDef &d = reg(table);
    insertDoc(d, QStringLiteral("F-1"));
    insertDoc(d, QStringLiteral("F-2"));
    // F-3 has another maker and may fall outside the scope, so at least two rows are expected.
    insertDoc(d, QStringLiteral("F-3"), QStringLiteral("李四"));
    auto s = openSearch(d);
    QVERIFY(trigger(s.get(), "btnSearch"));
    QVERIFY(s->results()->rowCount() >= 2);
    int row = -1;
    for (int r = 0; r < s->results()->rowCount(); ++r)
        if (s->results()->value(r, d.codeColumn).toString() == QLatin1String("F-2"))
            row = r;
    QVERIFY(row >= 0);
    s->results()->setCurrentRow(row);
    // btnView opens the edit screen through the tab opener, so it becomes the only entry in
    // m_opened.
    QVERIFY(trigger(s.get(), "btnView"));
    QCOMPARE(m_opened.size(), 1);
    auto *edit = qobject_cast<RegisterEditScreen *>(m_opened.first());
    QVERIFY(edit);
    QCOMPARE(edit->objectName(), d.editClass);
    QCOMPARE(edit->header()->rowCount(), 1);
    QCOMPARE(edit->currentCode(), QStringLiteral("F-2"));
    QVERIFY(!edit->editing());
    insertDoc(d, QStringLiteral("F-4"));
    // After another document is stored, a refresh still lists only the found document.
    QVERIFY(trigger(edit, "btnRefresh"));
    QCOMPARE(edit->header()->rowCount(), 1);
    QCOMPARE(edit->currentCode(), QStringLiteral("F-2"));
    // The list of one document: found by its code.
    QCOMPARE(edit->findChild<QLabel *>(QStringLiteral("lblCount"))->text(), QStringLiteral("记录总数：1"));

    // Without the search's view right nothing opens.
    qDeleteAll(m_opened);
    m_opened.clear();
    // With no rights granted, the view is refused with the rights message and no tab is created.
    grantOnly({});
    Messages::Recorder rec;
    QVERIFY(trigger(s.get(), "btnView"));
    QCOMPARE(rec.last(), QStringLiteral("您没有该操作权限，请联系管理员！"));
    QVERIFY(m_opened.isEmpty());
}

void TestRegisterEngine::droppingResultRowsWritesNothing()
{
    const RegisterDef &d = reg(QStringLiteral("TPayAndRec"));
    insertDoc(d, QStringLiteral("R-1"));
    insertDoc(d, QStringLiteral("R-2"));
    insertLine(d, QStringLiteral("R-2"));
    insertLine(d, QStringLiteral("R-2"));
    auto s = openSearch(d);
    QVERIFY(trigger(s.get(), "btnSearch"));
    // One result row per line; a document without lines once.
    QCOMPARE(s->results()->rowCount(), 3);
    // Every result row carries its document's code, the line-less R-1 included.
    for (int r = 0; r < 3; ++r)
        QVERIFY(!s->results()->value(r, d.codeColumn).toString().isEmpty());
    // Rows leave the results by three routes, each dropping one: btnDeleteLine, the mniDeleteRow
    // menu action and the Delete key on the grid view.
    QVERIFY(trigger(s.get(), "btnDeleteLine"));
    QCOMPARE(s->results()->rowCount(), 2);
    s->findChild<QAction *>(QStringLiteral("mniDeleteRow"))->trigger();
    QCOMPARE(s->results()->rowCount(), 1);
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(s->resultGrid()->view(), &del);
    QCOMPARE(s->results()->rowCount(), 0);
    QVERIFY(trigger(s.get(), "btnDeleteLine"));   // an empty list: nothing happens
    // Dropping only changes the results: the two documents and two lines stay stored.
    QCOMPARE(count(QStringLiteral("select count(*) from TPayAndRec")), 2);
    QCOMPARE(count(QStringLiteral("select count(*) from TPayAndRecs")), 2);
}

void TestRegisterEngine::severalWorkstationsAtOnce_data()
{
    QTest::addColumn<QString>("table");
    QTest::newRow("income and expense, with lines") << QStringLiteral("TPayAndRec");
    QTest::newRow("cheques, keeping a free number") << QStringLiteral("TCheck");
    QTest::newRow("requisitions, with lines") << QStringLiteral("TStockList");
    QTest::newRow("leave, numbered by its table") << QStringLiteral("TLeave");
    QTest::newRow("shipments, numbered by their table") << QStringLiteral("TSend");
    QTest::newRow("work cards, not numbered") << QStringLiteral("TEAD");
}

// Four processes save documents at once, each a moment after its number
// was shown: every document is stored once under its own number, and every
// line carries its document's number.
void TestRegisterEngine::severalWorkstationsAtOnce()
{
    QFETCH(QString, table);
    const RegisterDef &d = reg(table);
    // Four writers save 15 documents each, which is 60 documents. With lines, that is 60 × 3 = 180
    // lines.
    const int writers = 4, each = 15, lines = 3;
    const DbTarget t = TestDb::target();
    std::vector<std::unique_ptr<QProcess>> procs;
    for (int w = 0; w < writers; ++w) {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Each child reaches the test's own database through the WRITER_ variables, so all four
        // write to one database.
        env.insert(QStringLiteral("WRITER_KIND"), QString::number(t.kind));
        env.insert(QStringLiteral("WRITER_FILE"), t.file);
        env.insert(QStringLiteral("WRITER_SERVER"), t.server);
        env.insert(QStringLiteral("WRITER_DATABASE"), t.database);
        env.insert(QStringLiteral("WRITER_USER"), t.user);
        p->setProcessEnvironment(env);
        // The program named by REGISTER_WRITER gets the table, the writer index, the documents per
        // writer and the lines per document.
        p->start(QStringLiteral(REGISTER_WRITER), {table, QString::number(w), QString::number(each), QString::number(lines)});
        procs.push_back(std::move(p));
    }
    for (auto &p : procs) {
        // Each writer gets up to 180 seconds. A crash or nonzero exit fails the case and shows the
        // writer's standard error.
        QVERIFY(p->waitForFinished(180000));
        QVERIFY2(p->exitStatus() == QProcess::NormalExit && p->exitCode() == 0, p->readAllStandardError().constData());
    }
    const QList<QVariantMap> docs = Db::rows(QStringLiteral("select %1 from %2").arg(d.codeColumn, d.table));
    QCOMPARE(docs.size(), writers * each);
    QSet<QString> codes;
    for (const QVariantMap &r : docs)
        codes.insert(RowValue(r, d.codeColumn).toString());
    // The distinct codes must equal the row count, so no two documents share a number.
    QCOMPARE(codes.size(), writers * each);
    if (d.hasLines()) {
        QCOMPARE(count(QStringLiteral("select count(*) from %1").arg(d.lines.table)), writers * each * lines);
        // No line without its document, no document without its three lines.
        QCOMPARE(count(QStringLiteral("select count(*) from %1 l where not exists (select 1 from %2 b where b.%3 = l.%4)")
                           .arg(d.lines.table, d.table, d.codeColumn, d.lines.codeColumn)),
                 0);
        QCOMPARE(count(QStringLiteral("select count(*) from %1 b where (select count(*) from %2 l where l.%4 = b.%3) <> %5")
                           .arg(d.table, d.lines.table, d.codeColumn, d.lines.codeColumn)
                           .arg(lines)),
                 0);
    }
}

// QTEST_MAIN supplies main and the application object. Each data-driven slot runs once per row
// added by its _data function.
QTEST_MAIN(TestRegisterEngine)
#include "tst_registerengine.moc"
