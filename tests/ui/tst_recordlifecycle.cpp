// The one record lifecycle under every editing screen: what it refuses,
// what it keeps on screen when a save does not go through, the delete and
// audit flows, and where the user's changes count from. A probe screen
// gives it steps that can be told to refuse or to fail; the buttons are
// clicked as a user does.
#include "support/TestDb.h"
#include "core/RecordSet.h"
#include "core/RecordVersion.h"
#include "ui/Messages.h"
#include "ui/ModuleScreen.h"
#include "ui/RecordLifecycle.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QToolButton>
#include <QToolBar>
#include <QtTest>
#include <optional>

namespace {
class TfrmLifecycleProbe : public ModuleScreen {
public:
    TfrmLifecycleProbe() : ModuleScreen("TfrmLifecycleProbe", QStringLiteral("生命周期探针"), nullptr)
    {
        ScreenFrame *f = frame();
        rs = f->addRecordSet("cdsProbe");
        name = f->make<QLineEdit>("edtT");
        f->content()->addWidget(name);
        f->bind(name, rs, QStringLiteral("T"));

        RecordLifecycle::Steps st;
        st.current = [this] { return rs->currentRow() >= 0 ? rs->fieldValue(QStringLiteral("Code")).toString() : QString(); };
        st.setEditing = [this](bool edit) { edit ? SetEdit() : SetDefault(); };
        st.startNew = [this] {
            if (refuseStart)
                return false;
            rs->insert();
            rs->setFieldValue(QStringLiteral("Code"), QStringLiteral("N%1").arg(++made));
            rs->setFieldValue(QStringLiteral("T"), QStringLiteral("默认"));
            return true;
        };
        st.startEdit = [this] {
            if (refuseStart) {
                Messages::info(QStringLiteral("锁定"));
                return false;
            }
            rs->edit();
            return true;
        };
        st.store = [this] {
            if (storeOutcome == Refuse) {
                Messages::info(QStringLiteral("名称为必填项目！"));
                return false;
            }
            if (storeOutcome == Stale)
                throw StaleRecord(false, QStringLiteral("张三"), QDateTime(QDate(2026, 12, 14), QTime(9, 30)));
            rs->post();
            ++stores;
            return true;
        };
        st.discard = [this] { rs->cancel(); };
        st.mayRemove = [this](const QString &) { return !refuseRemove; };
        st.remove = [this](const QString &key) {
            removedKeys << key;
            rs->remove();
            return true;
        };
        st.removeNoun = QStringLiteral("探针");
        st.audit = [this](const QString &, int version) -> std::optional<QVariantMap> {
            auditedVersion = version;
            if (auditGone)
                return std::nullopt;
            return QVariantMap{{QStringLiteral("Auditer"), QStringLiteral("Admin")}, {QStringLiteral("ProbeRowVersion"), version + 1}};
        };
        life = new RecordLifecycle(f, st, this);
        life->setRecord(rs, QStringLiteral("ProbeRowVersion"));

        f->addCommand({"btnNew", QStringLiteral("新建 &N"), QString()}, [this] { life->beginNew(); });
        f->addCommand({"btnEdit", QStringLiteral("编辑 &E"), QString()}, [this] { life->beginEdit(); });
        f->addCommand({"btnDelete", QStringLiteral("删除 &D"), QString()}, [this] { life->remove(); });
        f->addCommand({"btnSave", QStringLiteral("保存 &S"), QString()}, [this] { life->save(); });
        f->addCommand({"btnCancel", QStringLiteral("取消 &C"), QString()}, [this] { life->cancel(); });
        f->addCommand({"btnAudit", QStringLiteral("审核 &A"), QString()}, [this] { life->toggleAudit(); });
        f->declareStates({{"btnNew", true, false},
                          {"btnEdit", true, false},
                          {"btnDelete", true, false},
                          {"btnAudit", true, false},
                          {"btnSave", false, true},
                          {"btnCancel", false, true}});
        f->declareInputs({name});
        rs->setQuery(QStringLiteral("select * from LifeProbe order by ID"));
        rs->open();
        SetDefault();
    }
    void click(const char *command)
    {
        QToolButton *b = nullptr;
        for (QToolButton *t : frame()->toolBar()->findChildren<QToolButton *>())
            if (t->defaultAction() && t->defaultAction()->objectName() == QLatin1String(command))
                b = t;
        QVERIFY2(b, command);
        QTest::mouseClick(b, Qt::LeftButton);
    }
    void type(const QString &text)
    {
        name->setFocus();
        name->selectAll();
        // Key events carrying the characters, as an input method delivers them.
        for (const QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(name, &press);
        }
    }

    enum Outcome { Store, Refuse, Stale };
    RecordSet *rs = nullptr;
    QLineEdit *name = nullptr;
    RecordLifecycle *life = nullptr;
    bool refuseStart = false;
    bool refuseRemove = false;
    bool auditGone = false;
    Outcome storeOutcome = Store;
    int made = 0;
    int stores = 0;
    int auditedVersion = -2;
    QStringList removedKeys;
};
} // namespace

class TestRecordLifecycle : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        VANTOR_DB_INIT();
        Db::exec(QStringLiteral("create table LifeProbe (ID integer primary key, Code varchar(20), T varchar(40), Auditer varchar(20), "
                                "ProbeRowVersion integer)"));
        Db::exec(QStringLiteral("insert into LifeProbe (ID, Code, T, ProbeRowVersion) values (1, 'A1', '断路器', 4)"));
        Db::exec(QStringLiteral("insert into LifeProbe (ID, Code, T, ProbeRowVersion) values (2, 'A2', '接触器', 7)"));
    }
    void cleanupTestCase() { TestDb::tearDown(); }

    // A start that is refused leaves the screen browsing, with nothing to
    // ask about; nothing starts while an edit is open.
    void refusedStartsAndNoSecondStart()
    {
        Messages::Recorder rec;
        TfrmLifecycleProbe s;
        s.refuseStart = true;
        s.click("btnNew");
        QCOMPARE(s.life->phase(), RecordLifecycle::Phase::Browse);
        s.click("btnEdit");
        QVERIFY(!s.editing());
        QCOMPARE(rec.last(), QStringLiteral("锁定"));
        s.refuseStart = false;
        s.click("btnEdit");
        QCOMPARE(s.life->phase(), RecordLifecycle::Phase::Edit);
        QVERIFY(!s.life->beginNew());
        QVERIFY(!s.life->beginEdit());
        QCOMPARE(s.life->phase(), RecordLifecycle::Phase::Edit);
    }

    // What the start wrote (a number, a default) is no change, whether
    // the start came from the button or from code; what is typed is.
    void changesCountFromAfterTheStart()
    {
        Messages::Recorder rec;
        TfrmLifecycleProbe s;
        QVERIFY(s.life->beginNew());
        QVERIFY(s.life->isNew());
        QCOMPARE(s.rs->fieldValue(QStringLiteral("T")).toString(), QStringLiteral("默认"));
        QVERIFY(!s.frame()->hasChanges());
        s.type(QStringLiteral("熔断器"));
        QVERIFY(s.frame()->hasChanges());
        s.click("btnCancel");
        QVERIFY(!s.editing());
        QCOMPARE(s.rs->rowCount(), 2);
    }

    // A save refused by a check or by a version that moved on keeps the
    // edit and everything typed; the next save that goes through ends it.
    void refusedOrStaleSaveKeepsTheEdit_data()
    {
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("message");
        QTest::newRow("required") << int(TfrmLifecycleProbe::Refuse) << QStringLiteral("名称为必填项目！");
        QTest::newRow("stale") << int(TfrmLifecycleProbe::Stale) << StaleRecord::changedMessage(QStringLiteral("张三"), QDateTime(QDate(2026, 12, 14), QTime(9, 30)));
    }
    void refusedOrStaleSaveKeepsTheEdit()
    {
        QFETCH(int, outcome);
        QFETCH(QString, message);
        Messages::Recorder rec;
        TfrmLifecycleProbe s;
        QSignalSpy saved(s.life, &RecordLifecycle::saved);
        s.rs->setCurrentRow(0);
        s.click("btnEdit");
        s.type(QStringLiteral("空气开关"));
        s.storeOutcome = TfrmLifecycleProbe::Outcome(outcome);
        s.click("btnSave");
        QVERIFY(rec.texts().join(QLatin1Char('\n')).contains(message));
        QVERIFY(s.editing());
        QCOMPARE(s.life->phase(), RecordLifecycle::Phase::Edit);
        QCOMPARE(s.name->text(), QStringLiteral("空气开关"));
        QVERIFY(s.frame()->hasChanges());
        QCOMPARE(saved.count(), 0);
        s.storeOutcome = TfrmLifecycleProbe::Store;
        s.click("btnSave");
        QVERIFY(!s.editing());
        QCOMPARE(s.stores, 1);
        QCOMPARE(saved.count(), 1);
        QCOMPARE(saved.first().first().toString(), QStringLiteral("A1"));
    }

    // Delete: nothing shown says so without a question; the screen's own
    // refusal comes before the question; the question names the record;
    // "no" deletes nothing.
    void deleteFlow()
    {
        TfrmLifecycleProbe s;
        {
            Messages::Recorder rec;
            s.rs->setCurrentRow(-1);
            s.click("btnDelete");
            QCOMPARE(rec.texts(), QStringList{QStringLiteral("没有可删除的数据！")});
        }
        s.rs->setCurrentRow(1);
        {
            Messages::Recorder rec;
            s.refuseRemove = true;
            s.click("btnDelete");
            QVERIFY(rec.records.isEmpty());
            s.refuseRemove = false;
        }
        {
            Messages::Recorder rec(false);
            s.click("btnDelete");
            QCOMPARE(rec.texts(), QStringList{QStringLiteral("删除操作不可恢复，您确定要删除当前探针吗？")});
            QVERIFY(s.removedKeys.isEmpty());
        }
        {
            Messages::Recorder rec(true);
            QSignalSpy removed(s.life, &RecordLifecycle::removed);
            s.click("btnDelete");
            QCOMPARE(s.removedKeys, QStringList{QStringLiteral("A2")});
            QCOMPARE(removed.count(), 1);
        }
    }

    // The audit mark goes to the core with the version read; the stamp it
    // stored comes back into the row as stored (no change, the new
    // version); a record gone says so.
    void auditStampComesBackAsStored()
    {
        Messages::Recorder rec;
        TfrmLifecycleProbe s;
        s.rs->setCurrentRow(0);
        QCOMPARE(s.life->version(), 4);
        s.click("btnAudit");
        QCOMPARE(s.auditedVersion, 4);
        QCOMPARE(s.rs->fieldValue(QStringLiteral("Auditer")).toString(), QStringLiteral("Admin"));
        QCOMPARE(s.life->version(), 5);
        // Put back as read from the database: no pending edit of the row.
        QVERIFY(s.rs->state() != RecordSet::State::Edit && s.rs->state() != RecordSet::State::Insert);
        s.auditGone = true;
        s.click("btnAudit");
        QCOMPARE(rec.last(), QStringLiteral("该记录已被其他用户修改或删除。"));
        QCOMPARE(s.life->version(), 5);
    }
};

QTEST_MAIN(TestRecordLifecycle)
#include "tst_recordlifecycle.moc"
