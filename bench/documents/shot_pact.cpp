// Renders the contract editor on both record pages, the contract search with
// results and the warning screen with overdue, current and coming warnings,
// to PNG files (run under Xvfb); for looking at the screens:
//   shot_pact OUTDIR [STYLE]
#include "ShotKit.h"
#include "core/ContractRecords.h"
#include "core/DemoData.h"
#include "core/RecordSet.h"
#include "core/Session.h"
#include "documents/ChooseClientOrSupplierFrm.h"
#include "documents/ContractRecordPane.h"
#include "documents/DocumentScreens.h"
#include "documents/PactFrm.h"
#include "documents/PactWarningFrm.h"
#include "documents/SeachPactFrm.h"
#include "support/TestDb.h"
#include "report/ReportDocument.h"
#include "report/ReportServices.h"
#include "ui/Messages.h"
#include "ui/ReportHooks.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // An empty output folder from ShotKit::start ends the program with 1.
    const QString out = ShotKit::start(argc, argv);
    if (out.isEmpty())
        return 1;
    const QDate today = QDate::currentDate();
    // The business date is set to today, the same date the warnings below count their days from.
    Session::current().businessDate = today;
    DemoData::addSampleFirm(Db::shared(), today);
    RegisterDocumentScreens();
    InstallReportServices();
    // The recorder lives until main returns, covering every screen opened below.
    Messages::Recorder quiet;
    // More records on the first contract: a second payment, overdue and coming warnings.
    const QString code = Db::scalar(QStringLiteral("select QuoACode from TQuo where QuoFlag='合同' order by QuoDate desc limit 1")).toString();
    const ContractRecordKind &p = ContractRecordKind::payments();
    const ContractRecordKind &k = ContractRecordKind::warnings();
    // The payment is dated today, with PprSJMoney and PprPJMoney both 128600.
    ContractRecords::insert(p, code, {{QStringLiteral("PprDate"), today}, {QStringLiteral("PprMaker"), QStringLiteral("Admin")},
                                      {QStringLiteral("PprType"), QStringLiteral("进度款")}, {QStringLiteral("PprPayMode"), QStringLiteral("银行转账")},
                                      {QStringLiteral("PprCoin"), QStringLiteral("人民币")}, {QStringLiteral("PprCoinSign"), QStringLiteral("¥")},
                                      {QStringLiteral("PprSJMoney"), 128600.0}, {QStringLiteral("PprPJMoney"), 128600.0},
                                      {QStringLiteral("PprBankName"), QStringLiteral("中国工商银行苏州分行")}, {QStringLiteral("PprMemo"), QStringLiteral("第一期进度款")}});
    // from and to are day offsets from today for PwBDate and PwEDate, and global is stored as
    // PwOverAll; for example -20 and -3 give a span that ended three days ago, and 5 and 20 one
    // that starts in five days.
    auto warn = [&](const QString &title, int from, int to, bool global) {
        ContractRecords::insert(k, code, {{QStringLiteral("PwDate"), today}, {QStringLiteral("PwMaker"), QStringLiteral("Admin")},
                                          {QStringLiteral("PwType"), QStringLiteral("收款预警")}, {QStringLiteral("PwTitle"), title},
                                          {QStringLiteral("PwBDate"), today.addDays(from)}, {QStringLiteral("PwEDate"), today.addDays(to)},
                                          {QStringLiteral("PwOverAll"), global}, {QStringLiteral("PwDept"), QStringLiteral("财务部")},
                                          {QStringLiteral("PwDeptMen"), QStringLiteral("李娜")}, {QStringLiteral("PwProcess"), QStringLiteral("待处理")},
                                          {QStringLiteral("PwContent"), QStringLiteral("请及时联系对方财务，确认付款安排。")}});
    };
    warn(QStringLiteral("预付款逾期未到账"), -20, -3, false);
    warn(QStringLiteral("验收后十日内收取进度款"), 5, 20, true);
    {
        TfrmPact w;
        w.resize(1130, 720);
        w.move(0, 0);
        w.show();
        // The editor is limited to the chosen contract, so the pages below show its records.
        w.showOnlyDocument(code);
        // Header page 1 holds the payments; page 2, opened later, holds the warnings.
        w.headerPages()->setCurrentIndex(1);
        QTest::qWait(300);
        w.grab().save(out + QStringLiteral("/pact-payments.png"));
        // btnPprNew opens a new payment only for the picture; cancel drops it, so the contract
        // keeps the single added payment.
        w.payments()->frame()->trigger(QStringLiteral("btnPprNew"));
        QTest::qWait(200);
        w.grab().save(out + QStringLiteral("/pact-payments-new.png"));
        w.payments()->cancel();
        w.headerPages()->setCurrentIndex(2);
        // moveTo(1) makes the second warning the current one in the warnings pane.
        w.warnings()->moveTo(1);
        QTest::qWait(300);
        w.grab().save(out + QStringLiteral("/pact-warnings.png"));
        w.headerPages()->setCurrentIndex(0);
        QTest::qWait(200);
        w.grab().save(out + QStringLiteral("/pact.png"));
        // The records' print menu, to a PDF.
        ReportServices::setPreviewRunner([&](const ReportDocument &doc, QWidget *) { doc.exportPdf(out + QStringLiteral("/payments.pdf")); });
        // The first print action is triggered only when the payments menu has any, and the preview
        // runner sends its report to payments.pdf.
        if (!w.payments()->frame()->printMenu()->actions().isEmpty())
            w.payments()->frame()->printMenu()->actions().first()->trigger();
        ReportServices::setPreviewRunner({});
    }
    {
        TfrmSeachPact s;
        s.resize(1130, 720);
        s.show();
        // Clearing the begin date before search lets the results include contracts of any earlier
        // date.
        s.findChild<QToolButton *>(QStringLiteral("btnClearBDate"))->click();
        s.search();
        QTest::qWait(300);
        s.grab().save(out + QStringLiteral("/search-pact.png"));
    }
    {
        TfrmPactWarning pw;
        pw.show();
        QTest::qWait(300);
        // The first grab shows the page the warning screen opens on; the next two switch to pages
        // 0 and 2.
        pw.grab().save(out + QStringLiteral("/warnings-queue.png"));
        pw.pages()->setCurrentIndex(0);
        QTest::qWait(200);
        pw.grab().save(out + QStringLiteral("/warnings-detail.png"));
        pw.pages()->setCurrentIndex(2);
        // On page 2 the btnSeachFind button is triggered to fill the search results before the
        // grab.
        pw.searchFrame()->trigger(QStringLiteral("btnSeachFind"));
        QTest::qWait(200);
        pw.grab().save(out + QStringLiteral("/warnings-search.png"));
    }
    // The client picker's instance is deleted before the test database is torn down.
    delete TfrmChooseClientOrSupplier::instance();
    TestDb::tearDown();
    return 0;
}
