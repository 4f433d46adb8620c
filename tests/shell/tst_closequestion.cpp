// Work is never closed away without a question: a screen or record window
// editing with changes asks "保存 / 放弃 / 取消" whichever way it is closed
// (Esc, its 关闭 command, the window's close box, the tab's ✕, 退出系统,
// 变更操作员). 保存 stores and closes (a refused save closes nothing),
// 放弃 drops the edit and closes, 取消 keeps the edit as it was; an edit
// without changes closes without asking. Driven through the widgets, the
// question answered through the message recorder.
#include "support/TestDb.h"
#include "app/Program.h"
#include "core/DemoData.h"
#include "core/RecordSet.h"
#include "core/Session.h"
#include "documents/DocumentEditor.h"
#include "masterdata/GoodsEditFrm.h"
#include "masterdata/GoodsFrm.h"
#include "shell/MainFrm.h"
#include "shell/ShellStart.h"
#include "ui/Messages.h"
#include "ui/ScreenRegistry.h"
#include "ui/TypeTreeDropDown.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

namespace {
using Choice = Messages::Choice;
const QDate kToday(2026, 12, 14);

// Types as a user does: each character arrives as key input.
void typeInto(QWidget *w, const QString &text)
{
    w->setFocus();
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
    }
}

// Clicks the tool button of the command `name` of `screen`.
void clickCommand(QWidget *screen, const char *name)
{
    auto *b = screen->findChild<QToolButton *>(QLatin1String(name));
    QVERIFY2(b && b->isEnabled(), name);
    QTest::mouseClick(b, Qt::LeftButton);
}

QString stored(const QString &sql, const QVariantList &binds)
{
    return Db::scalar(sql, binds).toString();
}

int saveQuestions(const Messages::Recorder &rec)
{
    int n = 0;
    for (const Messages::Record &r : rec.records)
        if (r.kind == Messages::Kind::SaveQuestion) {
            ++n;
            if (r.title != QStringLiteral("询问"))
                qWarning("question titled %s", qPrintable(r.title));
        }
    return n;
}
} // namespace

class TestCloseQuestion : public QObject {
    Q_OBJECT

    QString quoteCode() const
    {
        return stored(QStringLiteral("select QuoACode from TQuo where QuoTitle=?"), {QStringLiteral("恒通机电新厂房动力配电工程")});
    }
    QString briefNote() const
    {
        return stored(QStringLiteral("select QuoBriefNote from TQuo where QuoACode=?"), {quoteCode()});
    }

private slots:
    void initTestCase()
    {
        VANTOR_DB_INIT();
        TestDb::loginAs(QStringLiteral("0001"), QStringLiteral("Admin"), QStringLiteral("R001"));
        Session::current().businessDate = kToday;
        ShellStart::prepareApplication();
        Program::registerScreens();
        Program::installServices();
        DemoData::addSampleFirm(Db::shared(), kToday);
    }
    void cleanupTestCase() { TestDb::tearDown(); }

    // The goods record window over the goods list, a new article (its
    // category picked, its name typed) or a stored one renamed: Esc, 关闭 &Q
    // and the window's close box, each answered 保存, 放弃 and 取消.
    void goodsWindow_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("answer");
        for (const char *way : {"Esc", "关闭", "窗口关闭"}) {
            const QString w = QString::fromUtf8(way);
            for (int mode : {int(MasterRecordWindow::New), int(MasterRecordWindow::Edit)}) {
                const QString m = mode == MasterRecordWindow::New ? QStringLiteral(" 新建") : QStringLiteral(" 编辑");
                QTest::newRow(qPrintable(w + m + QStringLiteral(" 保存"))) << mode << w << QStringLiteral("改名断路器") << int(Choice::Save);
                QTest::newRow(qPrintable(w + m + QStringLiteral(" 放弃"))) << mode << w << QStringLiteral("改名断路器") << int(Choice::Discard);
                QTest::newRow(qPrintable(w + m + QStringLiteral(" 取消"))) << mode << w << QStringLiteral("改名断路器") << int(Choice::Cancel);
            }
            // Nothing typed, or typed and typed back: nothing to ask.
            QTest::newRow(qPrintable(w + QStringLiteral(" 新建 未修改"))) << int(MasterRecordWindow::New) << w << QString() << -1;
            QTest::newRow(qPrintable(w + QStringLiteral(" 编辑 未修改"))) << int(MasterRecordWindow::Edit) << w << QString() << -1;
            QTest::newRow(qPrintable(w + QStringLiteral(" 编辑 改回原样"))) << int(MasterRecordWindow::Edit) << w << QStringLiteral("=") << -1;
        }
    }
    void goodsWindow()
    {
        QFETCH(int, mode);
        QFETCH(QString, way);
        QFETCH(QString, typed);
        QFETCH(int, answer);
        const bool isNew = mode == MasterRecordWindow::New;
        // Stored articles are renamed only with 允许随时修改商品名称.
        Db::exec(QStringLiteral("update SysConfig set ConfigValue=? where ConfigCode='G01QP001'"), {true});
        TfrmGoods list;
        list.showFirstPage();
        QVERIFY(list.rows()->rowCount() > 0);
        list.rows()->setCurrentRow(0);
        const int rows = list.rows()->rowCount();
        const QString code = list.rows()->fieldValue(QStringLiteral("GoodsCode")).toString();
        const QString name = isNew ? QString() : list.rows()->fieldValue(QStringLiteral("GoodsName")).toString();
        const auto storedName = [&] {
            return isNew ? stored(QStringLiteral("select max(GoodsName) from TGoods where GoodsName=?"), {typed})
                         : stored(QStringLiteral("select GoodsName from TGoods where GoodsCode=?"), {code});
        };

        Messages::Recorder rec;
        if (answer >= 0)
            rec.choices << Choice(answer);
        TfrmGoodsEdit w(&list, mode);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(w.editing());
        auto *edit = w.findChild<QLineEdit *>(QStringLiteral("edtGoodsName"));
        QVERIFY(edit && !edit->isReadOnly());
        if (isNew && !typed.isEmpty()) {
            // The category from its tree, dropped down under the field.
            QTest::mouseClick(w.findChild<QToolButton *>(QStringLiteral("btnGoodsType")), Qt::LeftButton);
            QTreeWidget *tree = w.typeDropDown()->tree();
            QTreeWidgetItemIterator it(tree);
            while (*it && (*it)->childCount() > 0)
                ++it;
            QVERIFY(*it);
            w.typeDropDown()->pick(*it);
            QVERIFY(!w.findChild<QLineEdit *>(QStringLiteral("edtTypeName"))->text().isEmpty());
        }
        if (!typed.isEmpty()) {
            edit->selectAll();
            typeInto(edit, typed == QLatin1String("=") ? QStringLiteral("X") : typed);
            if (typed == QLatin1String("=")) {
                edit->selectAll();
                typeInto(edit, name);
            }
        }
        const QString shown = edit->text();

        if (way == QLatin1String("Esc"))
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &w, Qt::Key_Escape);
        else if (way == QLatin1String("关闭"))
            clickCommand(&w, "btnClose");
        else
            w.close();

        QCOMPARE(saveQuestions(rec), answer >= 0 ? 1 : 0);
        if (answer >= 0)
            QVERIFY2(rec.records.first().text.contains(QStringLiteral("商品资料")), qPrintable(rec.records.first().text));
        const bool saved = answer == int(Choice::Save);
        const bool kept = answer == int(Choice::Cancel);
        QCOMPARE(w.isVisible(), kept);
        QCOMPARE(w.editing(), kept);
        // (A new row discarded leaves the field to the list's next current row.)
        if (!isNew || kept || saved)
            QCOMPARE(edit->text(), kept || saved ? shown : name);
        QCOMPARE(storedName(), saved ? typed : name);
        // The list keeps the saved or still edited row, and drops a new one discarded.
        QCOMPARE(list.rows()->rowCount(), isNew && (saved || kept) ? rows + 1 : rows);
        // 取消 keeps the edit going: 保存 still stores it afterwards.
        if (kept) {
            clickCommand(&w, "btnSave");
            QVERIFY(!w.editing());
            QCOMPARE(storedName(), typed);
        }
        if (saved || kept) {
            if (isNew)
                Db::exec(QStringLiteral("delete from TGoods where GoodsName=?"), {typed});
            else
                Db::exec(QStringLiteral("update TGoods set GoodsName=? where GoodsCode=?"), {name, code});
        }
    }

    // A save the window refuses (a new article with its specification
    // typed but no name) closes nothing: the message says why, the typed
    // text stays, and 放弃 then closes.
    void refusedSaveKeepsTheWindow()
    {
        TfrmGoods list;
        list.showFirstPage();
        const int goods = Db::scalar(QStringLiteral("select count(*) from TGoods")).toInt();
        Messages::Recorder rec;
        rec.choices << Choice::Save;
        TfrmGoodsEdit w(&list, MasterRecordWindow::New);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(w.editing());
        auto *spec = w.findChild<QLineEdit *>(QStringLiteral("edtGoodsSpec"));
        QVERIFY(spec);
        typeInto(spec, QStringLiteral("NM1-63"));
        QTest::keyClick(spec, Qt::Key_Escape);
        QCOMPARE(saveQuestions(rec), 1);
        QCOMPARE(rec.last(), QStringLiteral("编号、名称、类别为必填项目！"));
        QVERIFY(w.isVisible());
        QVERIFY(w.editing());
        QCOMPARE(spec->text(), QStringLiteral("NM1-63"));
        QCOMPARE(Db::scalar(QStringLiteral("select count(*) from TGoods")).toInt(), goods);
        rec.choices << Choice::Discard;
        clickCommand(&w, "btnClose");
        QVERIFY(!w.isVisible());
        QCOMPARE(Db::scalar(QStringLiteral("select count(*) from TGoods")).toInt(), goods);
    }

    // The quote editor in its tab of the main window, its 简要说明 typed:
    // the tab's ✕, 关闭 &C, 退出系统, the main window's close box and
    // 变更操作员, each answered 保存, 放弃 and 取消.
    void quoteInMainWindow_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<int>("answer");
        for (const char *way : {"标签关闭", "关闭", "退出系统", "窗口关闭", "变更操作员"})
            for (Choice c : {Choice::Save, Choice::Discard, Choice::Cancel}) {
                const char *a = c == Choice::Save ? " 保存" : c == Choice::Discard ? " 放弃" : " 取消";
                QTest::newRow(qPrintable(QString::fromUtf8(way) + QString::fromUtf8(a))) << QString::fromUtf8(way) << int(c);
            }
        QTest::newRow("标签关闭 未修改") << QStringLiteral("标签关闭") << -1;
        QTest::newRow("退出系统 未修改") << QStringLiteral("退出系统") << -1;
    }
    void quoteInMainWindow()
    {
        QFETCH(QString, way);
        QFETCH(int, answer);
        const QString before = briefNote();
        TfrmMain main;
        main.showAfterLogin(kToday, false);
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        // The start page may stand open already.
        const int tabsBefore = main.pgcMain() ? main.pgcMain()->count() : 0;
        QSignalSpy closed(&main, &TfrmMain::closed);
        QSignalSpy relogin(&main, &TfrmMain::changeOperatorRequested);
        auto *quote = qobject_cast<DocumentEditor *>(main.OpenModuleTab(QStringLiteral("报价管理"), QStringLiteral("TsQuote"), QStringLiteral("TfrmQuote")));
        QVERIFY(quote);
        QPointer<DocumentEditor> alive(quote);
        quote->moveTo(int(quote->codes().indexOf(quoteCode())));
        QCOMPARE(quote->currentCode(), quoteCode());

        Messages::Recorder rec;
        if (answer >= 0)
            rec.choices << Choice(answer);
        clickCommand(quote, "btnEdit");
        QVERIFY(quote->editing());
        auto *brief = quote->findChild<QPlainTextEdit *>(QStringLiteral("mmoQuoBriefNote"));
        QVERIFY(brief);
        const QString typed = answer >= 0 ? QStringLiteral("，另含电缆桥架") : QString();
        if (!typed.isEmpty()) {
            brief->moveCursor(QTextCursor::End);
            typeInto(brief, typed);
        }
        QCOMPARE(brief->toPlainText(), before + typed);

        if (way == QLatin1String("标签关闭")) {
            QTabBar *bar = main.pgcMain()->tabBar();
            QWidget *x = bar->tabButton(main.pgcMain()->currentIndex(), QTabBar::RightSide);
            QVERIFY(x);
            QTest::mouseClick(x, Qt::LeftButton);
        } else if (way == QLatin1String("关闭")) {
            clickCommand(quote, "btnClose");
        } else if (way == QLatin1String("退出系统")) {
            QToolButton *exit = nullptr;
            for (QToolButton *b : main.findChildren<QToolButton *>())
                if (b->defaultAction() && b->defaultAction()->objectName() == QLatin1String("tbtnExit") && b->isVisible())
                    exit = b;
            QVERIFY(exit);
            QTest::mouseClick(exit, Qt::LeftButton);
        } else if (way == QLatin1String("窗口关闭")) {
            main.close();
        } else {
            main.action(QStringLiteral("mniChangeOperator"))->trigger();
        }
        QApplication::processEvents();

        QCOMPARE(saveQuestions(rec), answer >= 0 ? 1 : 0);
        const bool kept = answer == int(Choice::Cancel);
        const bool whole = way == QLatin1String("退出系统") || way == QLatin1String("窗口关闭");
        QCOMPARE(briefNote(), answer == int(Choice::Save) ? before + typed : before);
        if (kept) {
            // Everything as it was: the tab, the edit, the typed text, the program.
            QVERIFY(alive);
            QVERIFY(quote->editing());
            QCOMPARE(brief->toPlainText(), before + typed);
            QCOMPARE(main.pgcMain()->count(), tabsBefore + 1);
            QVERIFY(main.isVisible());
            QCOMPARE(closed.count(), 0);
            QCOMPARE(relogin.count(), 0);
            rec.choices << Choice::Discard;
            clickCommand(quote, "btnClose");
            QVERIFY(briefNote() == before);
            return;
        }
        if (whole) {
            QCOMPARE(closed.count(), 1);
        } else if (way == QLatin1String("变更操作员")) {
            QCOMPARE(relogin.count(), 1);
            QVERIFY(!main.isVisible());
            QVERIFY(!main.pgcMain() || main.pgcMain()->count() == 0);
        } else {
            QTRY_VERIFY(!alive);
            QVERIFY(!main.pgcMain() || main.pgcMain()->count() == tabsBefore);
        }
        if (answer == int(Choice::Save))
            Db::exec(QStringLiteral("update TQuo set QuoBriefNote=? where QuoACode=?"), {before, quoteCode()});
    }

    // A register (收支登记) in its tab, a new document with its counterpart
    // typed, closed by the tab's ✕: 放弃 closes storing nothing, 取消 keeps
    // the edit, and 保存 refused for the fields still missing keeps it too.
    void registerInMainWindow_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("closes");
        QTest::newRow("放弃") << int(Choice::Discard) << true;
        QTest::newRow("取消") << int(Choice::Cancel) << false;
        QTest::newRow("保存 refused") << int(Choice::Save) << false;
    }
    void registerInMainWindow()
    {
        QFETCH(int, answer);
        QFETCH(bool, closes);
        const int stored = Db::scalar(QStringLiteral("select count(*) from TPayAndRec")).toInt();
        TfrmMain main;
        main.showAfterLogin(kToday, false);
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        const ScreenRegistry::TabInfo info = ScreenRegistry::tabInfo(QStringLiteral("TfrmPayAndRec"));
        QPointer<QWidget> screen = main.OpenModuleTab(info.caption, info.tabName, info.kind);
        QVERIFY(screen);
        Messages::Recorder rec;
        rec.choices << Choice(answer);
        clickCommand(screen, "btnNew");
        auto *comp = screen->findChild<QLineEdit *>(QStringLiteral("edtPrComp"));
        QVERIFY(comp);
        typeInto(comp, QStringLiteral("恒通机电"));
        QTabBar *bar = main.pgcMain()->tabBar();
        QTest::mouseClick(bar->tabButton(main.pgcMain()->currentIndex(), QTabBar::RightSide), Qt::LeftButton);
        QCOMPARE(saveQuestions(rec), 1);
        QCOMPARE(!screen, closes);
        QCOMPARE(Db::scalar(QStringLiteral("select count(*) from TPayAndRec")).toInt(), stored);
        if (!closes) {
            QCOMPARE(comp->text(), QStringLiteral("恒通机电"));
            QVERIFY(screen->findChild<QAction *>(QStringLiteral("btnSave"))->isEnabled());
            if (answer == int(Choice::Save))
                QCOMPARE(rec.records.last().kind, Messages::Kind::Information);
        }
    }

    // Several screens editing: each is asked in turn, in front when asked;
    // 取消 on any of them stops the exit, and what was answered before stays done.
    void severalScreensAskedInTurn_data()
    {
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<int>("asked");
        QTest::addColumn<bool>("exits");
        QTest::newRow("保存 放弃") << QList<int>{int(Choice::Save), int(Choice::Discard)} << 2 << true;
        QTest::newRow("放弃 取消") << QList<int>{int(Choice::Discard), int(Choice::Cancel)} << 2 << false;
        QTest::newRow("取消") << QList<int>{int(Choice::Cancel)} << 1 << false;
    }
    void severalScreensAskedInTurn()
    {
        QFETCH(QList<int>, answers);
        QFETCH(int, asked);
        QFETCH(bool, exits);
        const QString before = briefNote();
        TfrmMain main;
        main.showAfterLogin(kToday, false);
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        QSignalSpy closed(&main, &TfrmMain::closed);
        auto *quote = qobject_cast<DocumentEditor *>(main.OpenModuleTab(QStringLiteral("报价管理"), QStringLiteral("TsQuote"), QStringLiteral("TfrmQuote")));
        quote->moveTo(int(quote->codes().indexOf(quoteCode())));
        auto *pact = qobject_cast<DocumentEditor *>(main.OpenModuleTab(QStringLiteral("合同管理"), QStringLiteral("TsPact"), QStringLiteral("TfrmPact")));
        QVERIFY(quote && pact);
        // A contract that is not audited, so that it can be edited.
        const QString open = stored(QStringLiteral("select min(QuoACode) from TQuo where QuoFlag=?"), {QStringLiteral("合同")});
        QVERIFY(!open.isEmpty());
        Db::exec(QStringLiteral("update TQuo set Auditer=null, AuditDate=null where QuoACode=?"), {open});
        pact->reloadList(open);
        pact->moveTo(int(pact->codes().indexOf(open)));
        QCOMPARE(pact->currentCode(), open);
        const QString pactCode = pact->currentCode();
        const QString pactNoteSql = QStringLiteral("select QuoMemo from TQuo where QuoACode=?");
        const QString pactBefore = stored(pactNoteSql, {pactCode});

        Messages::Recorder rec;
        for (int a : answers)
            rec.choices << Choice(a);
        QStringList inFront;
        rec.onRecord = [&](const Messages::Record &) { inFront << main.pgcMain()->tabText(main.pgcMain()->currentIndex()); };
        for (DocumentEditor *e : {quote, pact}) {
            main.pgcMain()->setCurrentWidget(main.pgcMain()->widget(e == quote ? 0 : 1));
            clickCommand(e, "btnEdit");
            QVERIFY2(e->editing(), qPrintable(e->objectName() + QLatin1Char(' ') + rec.texts().join(QLatin1Char('|'))));
        }
        auto *brief = quote->findChild<QPlainTextEdit *>(QStringLiteral("mmoQuoBriefNote"));
        typeInto(brief, QStringLiteral("甲"));
        auto *memo = pact->findChild<QPlainTextEdit *>(QStringLiteral("mmoQuoMemo"));
        QVERIFY(memo);
        typeInto(memo, QStringLiteral("乙"));

        main.close();
        QCOMPARE(saveQuestions(rec), asked);
        QCOMPARE(inFront.mid(0, asked), (QStringList{QStringLiteral("报价管理"), QStringLiteral("合同管理")}.mid(0, asked)));
        QCOMPARE(closed.count(), exits ? 1 : 0);
        QCOMPARE(briefNote() != before, answers.first() == int(Choice::Save));
        QCOMPARE(stored(pactNoteSql, {pactCode}), pactBefore);
        if (!exits) {
            // The screen kept open is still editing with its text.
            QVERIFY(main.isVisible());
            QVERIFY(pact->editing());
            QVERIFY(memo->toPlainText().contains(QStringLiteral("乙")));
            QCOMPARE(quote->editing(), answers.first() == int(Choice::Cancel));
        }
        if (answers.first() == int(Choice::Save))
            Db::exec(QStringLiteral("update TQuo set QuoBriefNote=? where QuoACode=?"), {before, quoteCode()});
        rec.choices = {Choice::Discard, Choice::Discard};
        main.CloseAllTabs();
    }
};

QTEST_MAIN(TestCloseQuestion)
#include "tst_closequestion.moc"
