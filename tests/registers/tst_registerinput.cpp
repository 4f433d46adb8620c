// A register entered as a clerk enters it and saved on the engine under
// test: dictionary drop-downs picked with the mouse and the keys, a date
// typed whole, a number longer than the column keeps refused, a new line
// taking the focus and filled by typing, all of it read back as stored.

#include "RegisterTesting.h"
#include "support/ClerkInput.h"
#include "support/TestDb.h"
#include "core/RecordSet.h"
#include "core/RowValues.h"
#include "registers/RegisterEditScreen.h"
#include "registers/RegisterScreens.h"
#include "ui/ConfiguredGrid.h"
#include "ui/GridTableView.h"
#include "ui/Messages.h"
#include "ui/NullableDateEdit.h"
#include "ui/ScreenRegistry.h"

#include <QComboBox>
#include <QLineEdit>
#include <QToolButton>
#include <QtTest>
#include <memory>

using namespace RegisterTesting;
using namespace ClerkInput;

class TestRegisterInput : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        VANTOR_DB_INIT();
        Messages::installCoreHook();
        RegisterRegisterScreens();
        const QList<std::pair<const char *, QStringList>> lists{
            {"收支类型", {QStringLiteral("差旅费"), QStringLiteral("办公费"), QStringLiteral("招待费")}},
            {"部门资料", {QStringLiteral("销售部"), QStringLiteral("财务部"), QStringLiteral("技术部")}},
            {"雇员资料", {QStringLiteral("王五"), QStringLiteral("赵六"), QStringLiteral("钱七")}},
        };
        for (const auto &[type, names] : lists)
            for (const QString &n : names)
                Db::exec(QStringLiteral("insert into DicOther (OtherType, OtherName) values (?, ?)"), {QString::fromUtf8(type), n});
    }
    void cleanupTestCase() { TestDb::tearDown(); }
    void init()
    {
        for (const char *t : {"TPayAndRec", "TPayAndRecs"})
            Db::exec(QStringLiteral("delete from %1").arg(QLatin1String(t)));
        TestDb::loginAs(QStringLiteral("0100"), kMe, QStringLiteral("R001"), QStringLiteral("销售部"));
    }

    void payAndRecEnteredByHand_data()
    {
        QTest::addColumn<bool>("mouse");
        QTest::newRow("mouse") << true;
        QTest::newRow("keys") << false;
    }

    void payAndRecEnteredByHand()
    {
        QFETCH(bool, mouse);
        Messages::Recorder rec;
        std::unique_ptr<RegisterEditScreen> s(qobject_cast<RegisterEditScreen *>(ScreenRegistry::createTab(QStringLiteral("TfrmPayAndRec"), nullptr)));
        QVERIFY(s);
        s->resize(1100, 800);
        QVERIFY(showActive(s.get()));
        QVERIFY(trigger(s.get(), "btnNew"));

        // The drop-downs of the dictionaries, refilled on entry.
        for (const auto &[box, entry] : {std::pair{"cbbPrType", QStringLiteral("办公费")}, {"cbbPrResponsiDept", QStringLiteral("财务部")},
                                         {"cbbPrResponsible", QStringLiteral("赵六")}}) {
            auto *c = s->findChild<QComboBox *>(QLatin1String(box));
            QVERIFY2(c, box);
            pick(c, entry, mouse);
            QCOMPARE(c->currentText(), entry);
        }
        auto *comp = s->findChild<QLineEdit *>(QStringLiteral("edtPrComp"));
        QVERIFY(comp);
        comp->setFocus(Qt::MouseFocusReason);
        typeText(comp, QStringLiteral("恒通机电"));

        // A date typed whole into the empty field.
        auto *submitted = s->findChild<NullableDateEdit *>(QStringLiteral("dtpPrSubmitDate"));
        QVERIFY(submitted);
        submitted->setFocus(Qt::TabFocusReason);
        typeText(submitted, QStringLiteral("2027/01/15"));
        QTest::keyClick(submitted, Qt::Key_Tab);

        // A number the column cannot keep is refused, the field keeps its value.
        auto *annex = s->findChild<QLineEdit *>(QStringLiteral("edtPrAnnexAmount"));
        QVERIFY(annex);
        annex->setFocus(Qt::TabFocusReason);
        annex->selectAll();
        typeText(annex, QStringLiteral("3"));
        QTest::keyClick(annex, Qt::Key_Tab);
        annex->setFocus(Qt::TabFocusReason);
        annex->selectAll();
        typeText(annex, QStringLiteral("123456789012345678901234567890"));
        QTest::keyClick(annex, Qt::Key_Tab);
        QCoreApplication::processEvents();
        QCOMPARE(rec.records.size(), 1);
        QVERIFY2(rec.last().contains(QStringLiteral("附件份数")), qPrintable(rec.last()));
        QCOMPARE(annex->text(), QStringLiteral("3"));
        rec.clear();

        // 增行: what the clerk types next lands in the new line.
        // The offscreen platform may hand the activation to a list closed
        // earlier; on a desktop the window of the screen keeps it.
        QVERIFY(showActive(s.get()));
        comp->setFocus(Qt::MouseFocusReason);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(comp));
        auto *add = s->findChild<QToolButton *>(QStringLiteral("btnAddLine"));
        QVERIFY(add);
        QTest::mouseClick(add, Qt::LeftButton);
        GridTableView *lines = s->linesGrid()->view();
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(lines));
        const GridColumn *first = s->linesGrid()->columnAt(lines->currentIndex().column());
        QVERIFY(first);
        QCOMPARE(first->field, QStringLiteral("PrsSummary"));
        typeText(lines, QStringLiteral("文具"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(comp->text(), QStringLiteral("恒通机电"));

        QVERIFY(trigger(s.get(), "btnSave"));
        QVERIFY2(!s->editing(), qPrintable(rec.last()));
        const QString code = s->currentCode();
        auto storedText = [&](const char *column) { return stored(QStringLiteral("TPayAndRec"), QStringLiteral("PrCode"), code, QLatin1String(column)); };
        QCOMPARE(storedText("PrType").toString(), QStringLiteral("办公费"));
        QCOMPARE(storedText("PrResponsiDept").toString(), QStringLiteral("财务部"));
        QCOMPARE(storedText("PrResponsible").toString(), QStringLiteral("赵六"));
        QCOMPARE(VariantToDate(storedText("PrSubmitDate")), QDate(2027, 1, 15));
        QCOMPARE(storedText("PrAnnexAmount").toDouble(), 3.0);
        QCOMPARE(count(QStringLiteral("select count(*) from TPayAndRecs where PrCode = ? and PrsSummary = ?"), {code, QStringLiteral("文具")}), 1);
    }
};

QTEST_MAIN(TestRegisterInput)
#include "tst_registerinput.moc"
