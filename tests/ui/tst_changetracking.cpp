// What counts as a change that closing must ask about: a value that really
// differs from what the record set held when the edit began, whatever type
// the engine or the widget gives it (a date read as text and written as a
// date, a flag read as 1 and written as true, an empty text and no value);
// the defaults a new record gets from the command that began the edit are
// none, and neither is a value typed and typed back.
#include "support/TestDb.h"
#include "core/RecordSet.h"
#include "ui/FieldBinder.h"
#include "ui/Messages.h"
#include "ui/ModuleScreen.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QPointer>
#include <QtTest>

namespace {
// A one-table screen: 新建 fills a default, 保存 refuses an empty name.
class TfrmChangeProbe : public ModuleScreen {
public:
    // 新建 inserts a row and writes the default "默认" into T before SetEdit, so that default is
    // already part of the state when editing begins and closing afterwards asks nothing.
    TfrmChangeProbe() : ModuleScreen("TfrmChangeProbe", QStringLiteral("变更探针"), nullptr)
    {
        ScreenFrame *f = frame();
        f->addCommand({"btnNew", QStringLiteral("新建 &N"), QString()}, [this] {
            rs->insert();
            rs->setFieldValue(QStringLiteral("T"), QStringLiteral("默认"));
            SetEdit();
        });
        f->addCommand({"btnEdit", QStringLiteral("编辑 &E"), QString()}, [this] { SetEdit(); });
        f->addCommand({"btnSave", QStringLiteral("保存 &S"), QString()}, [this] {
            // An empty name is refused with an info message, without posting or leaving edit mode,
            // so saves stays 0 and the screen stays open.
            if (rs->fieldValue(QStringLiteral("T")).toString().isEmpty()) {
                Messages::info(QStringLiteral("名称为必填项目！"));
                return;
            }
            rs->post();
            // Counts only posts that passed the name check; typedChangesAsk compares it with the
            // expected number of saves.
            ++saves;
            SetDefault();
        });
        f->addCommand({"btnCancel", QStringLiteral("取消 &C"), QString()}, [this] {
            rs->cancel();
            SetDefault();
        });
        rs = f->addRecordSet("cdsProbe");
        name = f->make<QLineEdit>("edtT");
        f->content()->addWidget(name);
        f->bind(name, rs, QStringLiteral("T"));
        f->declareStates({{"btnNew", true, false}, {"btnEdit", true, false}, {"btnSave", false, true}, {"btnCancel", false, true}});
        f->declareInputs({name});
        rs->setQuery(QStringLiteral("select * from ChangeProbe order by ID"));
        rs->open();
        SetDefault();
    }
    RecordSet *rs = nullptr;
    QLineEdit *name = nullptr;
    int saves = 0;
};

// Selects all first so the typed text replaces the old one; an empty text deletes the selection.
// Each character goes in as a key press carrying that text, so the edit and its binding see typing
// rather than a setText call.
void typeOver(QLineEdit *e, const QString &text)
{
    e->setFocus();
    e->selectAll();
    if (text.isEmpty())
        QTest::keyClick(e, Qt::Key_Delete);
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(e, &press);
    }
}
} // namespace

class TestChangeTracking : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        VANTOR_DB_INIT();
        // On SQLite D is text and B an integer, so the value read back has a different type from
        // the QDate or bool a test writes, which sameValueOrChange depends on.
        const bool pg = TestDb::engine() == QLatin1String("postgres");
        Db::exec(pg ? QStringLiteral("create table ChangeProbe (ID integer primary key, T text, D date, N double precision, B boolean)")
                    : QStringLiteral("create table ChangeProbe (ID integer primary key, T text, D text, N real, B integer)"));
        // Row index 0 gets every column; row index 1 gets only its ID, so its T, D, N and B are
        // null.
        Db::exec(QStringLiteral("insert into ChangeProbe (ID, T, D, N, B) values (1, ?, ?, ?, ?)"),
                 {QStringLiteral("断路器"), QDate(2026, 12, 14), 12.5, true});
        Db::exec(QStringLiteral("insert into ChangeProbe (ID) values (2)"));
    }
    void cleanupTestCase() { TestDb::tearDown(); }

    void sameValueOrChange_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("written");
        QTest::addColumn<bool>("changed");
        // Columns: row index, field, value written, whether that counts as a change. For example,
        // a null T written as "" is no change, while a null N written as 0.0 is one.
        QTest::newRow("text same") << 0 << "T" << QVariant(QStringLiteral("断路器")) << false;
        QTest::newRow("text other") << 0 << "T" << QVariant(QStringLiteral("断路器 ")) << true;
        QTest::newRow("text emptied") << 0 << "T" << QVariant(QString()) << true;
        QTest::newRow("no text, empty text") << 1 << "T" << QVariant(QStringLiteral("")) << false;
        QTest::newRow("no text, some") << 1 << "T" << QVariant(QStringLiteral("x")) << true;
        QTest::newRow("date as date") << 0 << "D" << QVariant(QDate(2026, 12, 14)) << false;
        QTest::newRow("date as text") << 0 << "D" << QVariant(QStringLiteral("2026-12-14")) << false;
        QTest::newRow("date other") << 0 << "D" << QVariant(QDate(2026, 12, 15)) << true;
        QTest::newRow("no date, a date") << 1 << "D" << QVariant(QDate(2026, 12, 14)) << true;
        QTest::newRow("number same") << 0 << "N" << QVariant(12.5) << false;
        QTest::newRow("number as text") << 0 << "N" << QVariant(QStringLiteral("12.50")) << false;
        QTest::newRow("number other") << 0 << "N" << QVariant(12.51) << true;
        QTest::newRow("no number, zero") << 1 << "N" << QVariant(0.0) << true;
        QTest::newRow("flag as bool") << 0 << "B" << QVariant(true) << false;
        QTest::newRow("flag as 1") << 0 << "B" << QVariant(1) << false;
        QTest::newRow("flag as text") << 0 << "B" << QVariant(QStringLiteral("true")) << false;
        QTest::newRow("flag off") << 0 << "B" << QVariant(false) << true;
    }
    void sameValueOrChange()
    {
        QFETCH(int, row);
        QFETCH(QString, field);
        QFETCH(QVariant, written);
        QFETCH(bool, changed);
        RecordSet rs;
        rs.setQuery(QStringLiteral("select * from ChangeProbe order by ID"));
        rs.open();
        // Taken right after open, so differsFrom compares against the rows as loaded; the first
        // check shows a fresh snapshot matches.
        const RecordSet::Snapshot before = rs.snapshot();
        QVERIFY(!rs.differsFrom(before));
        rs.setCurrentRow(row);
        const QVariant original = rs.fieldValue(field);
        rs.setFieldValue(field, written);
        QCOMPARE(rs.differsFrom(before), changed);
        // Written back, the row is as it was.
        rs.setFieldValue(field, original);
        QVERIFY(!rs.differsFrom(before));
    }

    // The box a user sees: 保存, 放弃, 取消 under 询问, 取消 preselected
    // and answering Esc; each button gives its answer.
    void theBoxAndItsButtons_data()
    {
        QTest::addColumn<QString>("press");
        QTest::addColumn<int>("answer");
        QTest::newRow("保存") << "btnSave" << int(Messages::Choice::Save);
        QTest::newRow("放弃") << "btnDiscard" << int(Messages::Choice::Discard);
        QTest::newRow("取消") << "btnCancel" << int(Messages::Choice::Cancel);
        QTest::newRow("Esc") << "Esc" << int(Messages::Choice::Cancel);
        // Enter answers Cancel because 取消 is the default button.
        QTest::newRow("Enter") << "Enter" << int(Messages::Choice::Cancel);
    }
    void theBoxAndItsButtons()
    {
        QFETCH(QString, press);
        QFETCH(int, answer);
        QStringList seen;
        // A zero-delay timer fires once askSave's modal box is running; it records the title,
        // text, sorted buttons and default button, then presses the button named by its object
        // name or sends the key.
        QTimer::singleShot(0, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            QVERIFY(box);
            seen << box->windowTitle() << box->text();
            QStringList buttons;
            for (QAbstractButton *b : box->buttons())
                buttons << b->text();
            // Sorted so the comparison does not depend on the order in which the platform lays the
            // buttons out.
            buttons.sort();
            seen << buttons.join(QLatin1Char('/')) << box->defaultButton()->text();
            if (press == QLatin1String("Esc"))
                QTest::keyClick(box, Qt::Key_Escape);
            else if (press == QLatin1String("Enter"))
                QTest::keyClick(box, Qt::Key_Return);
            else
                box->findChild<QPushButton *>(press)->click();
        });
        QCOMPARE(int(Messages::askSave(QStringLiteral("“报价管理”的数据已经修改，是否保存？"))), answer);
        QCOMPARE(seen, (QStringList{QStringLiteral("询问"), QStringLiteral("“报价管理”的数据已经修改，是否保存？"),
                                    QStringLiteral("保存/取消/放弃"), QStringLiteral("取消")}));
    }

    void rowsAddedOrRemovedAreChanges()
    {
        RecordSet rs;
        rs.setQuery(QStringLiteral("select * from ChangeProbe order by ID"));
        rs.open();
        RecordSet::Snapshot before = rs.snapshot();
        // Inserting differs; cancelling returns to no difference; removing the second row differs
        // again.
        rs.insert();
        QVERIFY(rs.differsFrom(before));
        rs.cancel();
        QVERIFY(!rs.differsFrom(before));
        rs.setCurrentRow(1);
        rs.remove();
        QVERIFY(rs.differsFrom(before));
    }

    // Through the widgets: what 新建 wrote, or a name typed and typed back,
    // asks nothing; a typed name asks, and a refused save keeps the screen.
    void typedChangesAsk_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QStringList>("typing");
        // -1 means no question is expected, so no answer is queued for the recorder.
        QTest::addColumn<int>("answer");   // -1: no question
        QTest::addColumn<bool>("closes");
        QTest::addColumn<int>("saves");
        QTest::newRow("新建 nothing typed") << "btnNew" << QStringList{} << -1 << true << 0;
        QTest::newRow("新建 typed, 保存") << "btnNew" << QStringList{"电缆"} << int(Messages::Choice::Save) << true << 1;
        QTest::newRow("新建 emptied, 保存 refused") << "btnNew" << QStringList{""} << int(Messages::Choice::Save) << false << 0;
        QTest::newRow("新建 typed, 放弃") << "btnNew" << QStringList{"电缆"} << int(Messages::Choice::Discard) << true << 0;
        QTest::newRow("新建 typed, 取消") << "btnNew" << QStringList{"电缆"} << int(Messages::Choice::Cancel) << false << 0;
        QTest::newRow("编辑 typed back") << "btnEdit" << QStringList{"桥架", "断路器"} << -1 << true << 0;
        QTest::newRow("编辑 typed") << "btnEdit" << QStringList{"桥架"} << int(Messages::Choice::Cancel) << false << 0;
    }
    void typedChangesAsk()
    {
        QFETCH(QString, start);
        QFETCH(QStringList, typing);
        QFETCH(int, answer);
        QFETCH(bool, closes);
        QFETCH(int, saves);
        // Kept on the heap because a close that succeeds deletes the screen; the QPointer becomes
        // null then, and QTRY_VERIFY processes events until that happens.
        auto *s = new TfrmChangeProbe;
        QPointer<TfrmChangeProbe> alive(s);
        // Row 0 is current, so 编辑 edits the row named 断路器; "编辑 typed back" types 桥架 and then 断路器
        // again.
        s->rs->setCurrentRow(0);
        Messages::Recorder rec;
        if (answer >= 0)
            rec.choices << Messages::Choice(answer);
        QVERIFY(s->frame()->trigger(start));
        QVERIFY(s->editing());
        // Straight after the start command nothing counts as changed, not even the default 新建
        // wrote.
        QVERIFY(!s->frame()->hasChanges());
        for (const QString &t : typing)
            typeOver(s->name, t);
        // Taken before closing so a refused close can show the typed text is still there.
        const QString shown = s->name->text();
        QCOMPARE(s->closeScreen(), closes);
        int asked = 0;
        for (const Messages::Record &r : rec.records)
            asked += r.kind == Messages::Kind::SaveQuestion ? 1 : 0;
        QCOMPARE(asked, answer >= 0 ? 1 : 0);
        if (answer >= 0)
            QCOMPARE(rec.records.first().text, QStringLiteral("“变更探针”的数据已经修改，是否保存？"));
        QCOMPARE(s->saves, saves);
        if (!closes) {
            QVERIFY(s->editing());
            QCOMPARE(s->name->text(), shown);
            // The screen did not close, so it is deleted here.
            delete s;
        } else {
            QTRY_VERIFY(!alive);
        }
    }
};

QTEST_MAIN(TestChangeTracking)
#include "tst_changetracking.moc"
