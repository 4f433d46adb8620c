// The figures of 工作台 against sums computed here, independently, from the
// fixture's own description: overdue, due, paid, part-paid and overpaid
// contracts, copied and uncopied quotations, income and expense, and an
// operator of each scope (own, department, all), on both engines.
#include "core/DocumentKind.h"
#include "core/DocumentSearch.h"
#include "core/Documents.h"
#include "core/RecordSet.h"
#include "core/RowValues.h"
#include "core/Workbench.h"
#include "support/TestDb.h"

#include <QJsonArray>
#include <QMap>
#include <QSet>
#include <QtTest>
#include <algorithm>

namespace {
// Every fixture date is an offset from this fixed day, and compute is given the same day, so the
// month table and the ages stay the same from one run to the next.
const QDate kToday(2026, 6, 15);

// Each string in rights goes into DicAuthoritys with Authoritied 2, and Workbench::operatorAccess
// derives the scopes from those rows.
struct Op {
    const char *code, *name, *dept;
    QStringList rights;
};
// 甲: own documents, the contract editor and the register of his department.
// 乙: his department's documents, no register. 丙: everything. 丁: nothing.
const QList<Op> kOps = {
    {"0101", "甲", "销售部", {"Y02Y02A1", "O03Y03A2"}},
    {"0102", "乙", "销售部", {"Y02Y01A4B04", "Y02Y02A4B04", "Y02Y02A1"}},
    {"0103", "丙", "工程部", {"Y02Y01A4B05", "Y02Y02A4B05", "Y02Y02A1", "O03Y03A2", "O03Y03A2B13B4"}},
    {"0104", "丁", "工程部", {}},
};

struct Line {
    const char *goods;
    double number, money;
};
// A negative daysAgo dates the document in the future, as with BJ-8, three days after kToday. The
// maker is matched by name against kOps in sees.
struct Doc {
    const char *code;
    bool contract;
    int daysAgo;
    const char *maker;        // "离职": no operator any more
    const char *client;
    QList<Line> lines;
    const char *from = "";    // contracts: the quotation copied
};
// BJ-9 has no lines, so its amount is 0, but it still counts as a quotation. HT-7 copies BJ-6,
// which lies outside the twelve months.
const QList<Doc> kDocs = {
    // Quotations: this month, earlier months, one out of the twelve months, one in the future.
    {"BJ-1", false, 2, "甲", "KH1", {{"SP1", 2, 100}, {"SP2", 1, 50.5}}},
    {"BJ-2", false, 20, "甲", "KH2", {{"SP1", 1, 70}}},
    {"BJ-3", false, 40, "乙", "KH1", {{"SP3", 5, 500}, {"SP1", 3, 30}}},
    {"BJ-4", false, 100, "丙", "KH3", {{"SP2", 2, 20}}},
    {"BJ-5", false, 200, "丁", "KH2", {{"SP3", 1, 1000}}},
    {"BJ-6", false, 400, "甲", "KH1", {{"SP1", 1, 9}}},
    {"BJ-7", false, 10, "离职", "KH3", {{"SP2", 4, 44}}},
    {"BJ-8", false, -3, "丙", "KH3", {{"SP1", 1, 5}}},
    {"BJ-9", false, 5, "丙", "KH1", {}},
    // Contracts: fully paid, part-paid, unpaid, overpaid, of each age band.
    {"HT-1", true, 1, "甲", "KH1", {{"SP1", 2, 1000}, {"SP2", 1, 500}}, "BJ-1"},
    {"HT-2", true, 45, "乙", "KH2", {{"SP3", 1, 2000}}, "BJ-3"},
    {"HT-3", true, 75, "丙", "KH3", {{"SP1", 1, 3000}}, "BJ-4"},
    {"HT-4", true, 120, "丁", "KH1", {{"SP2", 3, 4000}}},
    {"HT-5", true, 10, "甲", "KH2", {{"SP2", 1, 600}}, "BJ-2"},
    {"HT-6", true, 300, "离职", "KH3", {{"SP3", 1, 800}}},
    {"HT-7", true, 31, "丙", "KH2", {{"SP1", 1, 250.25}}, "BJ-6"},
};

struct Payment {
    const char *contract, *type;
    double money;
};
// Worked figures: HT-2 receives 500 + 300.5 = 800.5 of 2000, leaving 1199.5 open. HT-5 leaves
// 0.001, below the 0.005 threshold, so it is not open. HT-4 is 500 over, so it is not open either.
const QList<Payment> kPayments = {
    {"HT-1", "预付款", 1500},            // paid in full
    {"HT-2", "预付款", 500},             // part-paid
    {"HT-2", "进度款", 300.5},
    {"HT-2", "采购付款", 900},           // paid out: no receipt
    {"HT-4", "验收款", 4500},            // overpaid
    {"HT-5", "质保金", 599.999},         // less than a cent open
    {"HT-6", "预付款", 100},
};

// endInDays counts from kToday, and store sets each warning's begin date 30 days before its end.
struct Warning {
    const char *contract;
    int endInDays;
    bool finished, overAll;
};
// HT-X matches no document, so docNamed returns null and the warning is visible only to a scope of
// All.
const QList<Warning> kWarnings = {
    {"HT-1", -5, false, false},  // overdue
    {"HT-2", 0, false, false},   // due today
    {"HT-2", 7, false, false},   // due on the seventh day
    {"HT-3", 8, false, false},   // later
    {"HT-3", -1, true, false},   // finished
    {"HT-4", 3, false, true},    // global
    {"HT-5", -30, false, false}, // overdue
    {"HT-X", 1, false, false},   // its contract is gone
};

// A kind of 收款 counts as income and any other kind as expense. SZ-5, 500 days back, falls outside
// the twelve months.
struct Entry {
    const char *code, *kind, *dept;
    int daysAgo;
    QList<double> lines;
};
const QList<Entry> kEntries = {
    {"SZ-1", "收款", "销售部", 3, {1000, 250}},
    {"SZ-2", "付款", "销售部", 40, {300}},
    {"SZ-3", "收款", "工程部", 70, {5000}},
    {"SZ-4", "付款", "工程部", 5, {120.5, 80}},
    {"SZ-5", "收款", "销售部", 500, {7}},
};

// Returns null for names outside kOps, such as "离职", the maker of BJ-7 and HT-6.
const Op *opNamed(const QString &name)
{
    for (const Op &o : kOps)
        if (name == QString::fromUtf8(o.name))
            return &o;
    return nullptr;
}

// Whether `op` sees a document made by `maker` in `scope`.
bool sees(DocumentScope scope, const Op &op, const char *maker)
{
    // In the department case below, a maker unknown to kOps is never seen. So documents by "离职"
    // show up only under All. For example, 乙 in 销售部 sees 甲's documents, but 丙's are not seen.
    if (scope == DocumentScope::All)
        return true;
    if (scope == DocumentScope::Own)
        return QString::fromUtf8(maker) == QString::fromUtf8(op.name);
    const Op *m = opNamed(QString::fromUtf8(maker));
    return m && QString::fromUtf8(m->dept) == QString::fromUtf8(op.dept);
}

// Returns null for HT-X, whose contract is not in kDocs.
const Doc *docNamed(const char *code)
{
    for (const Doc &d : kDocs)
        if (QString::fromLatin1(d.code) == QString::fromLatin1(code))
            return &d;
    return nullptr;
}

// Only line money is summed, so the component rows and the QuoMoney that store adds never count.
// For example, BJ-1 = 100 + 50.5 = 150.5 and HT-1 = 1500.
double amountOf(const Doc &d)
{
    double s = 0;
    for (const Line &l : d.lines)
        s += l.money;
    return s;
}

double receivedOn(const char *contract)
{
    double s = 0;
    for (const Payment &p : kPayments)
        if (QString::fromLatin1(p.contract) == QString::fromLatin1(contract) && QString::fromUtf8(p.type) != QStringLiteral("采购付款"))
            s += p.money;
    return s;
}

// Returns the position of d's month within monthsEnding(kToday), or -1 outside it. BJ-6, 400 days
// back, gives -1. The future BJ-8 falls in June, the current month.
int monthIndex(const QDate &d)
{
    const QList<QDate> months = Workbench::monthsEnding(kToday);
    for (int i = 0; i < months.size(); ++i)
        if (d.year() == months.at(i).year() && d.month() == months.at(i).month())
            return i;
    return -1;
}

// Writes operators, rights, clients, goods, documents with lines and components, payments,
// warnings and entries in one transaction, which is committed only at the end.
void store()
{
    Transaction tx;
    for (const Op &o : kOps) {
        Db::exec(QStringLiteral("insert into DicOperator (OperatorCode, OperatorName, OperatorType, OperatorPassWord, OperatorEnabled, OperatorRole,"
                                " OperatorDept) values (?,?,?,?,?,?,?)"),
                 {QString::fromLatin1(o.code), QString::fromUtf8(o.name), QStringLiteral("操作员"), QString(), true, QString(), QString::fromUtf8(o.dept)});
        for (const QString &r : o.rights)
            Db::exec(QStringLiteral("insert into DicAuthoritys (UserCode, AuthorityCode, Authoritied) values (?,?,?)"), {QString::fromLatin1(o.code), r, 2});
    }
    for (const char *c : {"KH1", "KH2", "KH3"})
        Db::exec(QStringLiteral("insert into TClient (ClientFlag, ClientCode, ClientName) values (?,?,?)"),
                 {QStringLiteral("客户"), QString::fromLatin1(c), QStringLiteral("单位") + QString::fromLatin1(c)});
    for (const char *g : {"SP1", "SP2", "SP3"})
        Db::exec(QStringLiteral("insert into TGoods (GoodsCode, GoodsName, GoodsSpec, GoodsUnits) values (?,?,?,?)"),
                 {QString::fromLatin1(g), QStringLiteral("商品") + QString::fromLatin1(g), QStringLiteral("规格"), QStringLiteral("台")});
    for (const Doc &d : kDocs) {
        const QString code = QString::fromLatin1(d.code);
        // Every header carries QuoMoney 123456, which no expected sum uses, so a figure taken from
        // it could not match. QuoItemsMoney is never written here.
        Db::exec(QStringLiteral("insert into TQuo (QuoFlag, QuoACode, QuoDate, QuoMaker, BillClientCode, QuoFromACode, QuoMoney) values (?,?,?,?,?,?,?)"),
                 {d.contract ? QStringLiteral("合同") : QStringLiteral("报价单"), code, kToday.addDays(-d.daysAgo), QString::fromUtf8(d.maker),
                  QString::fromLatin1(d.client), QString::fromLatin1(d.from), 123456.0});
        // pos numbers the lines from 1 as QuosShowID. Lines carry ItemID 0, which is what marks
        // them as lines rather than components.
        int pos = 0;
        for (const Line &l : d.lines) {
            Db::exec(QStringLiteral("insert into TQuos (QuosACode, ItemID, QuosShowID, BillGoodsCode, QuosNumber, QuosMoney) values (?,?,?,?,?,?)"),
                     {code, 0, ++pos, QString::fromLatin1(l.goods), l.number, l.money});
            // A component of the line: part of the line's amount, never added to it.
            const QVariant item = Db::scalar(QStringLiteral("select max(QuosItemID) from TQuos where QuosACode=?"), {code});
            Db::exec(QStringLiteral("insert into TQuos (QuosACode, ItemID, QuosShowID, BillGoodsCode, QuosNumber, QuosMoney) values (?,?,?,?,?,?)"),
                     {code, item, 1, QString::fromLatin1(l.goods), 99.0, 999.0});
        }
    }
    // n runs on into the warnings, so their PwACode numbers continue after the payments' SF
    // numbers. Only PprSJMoney matches the expected receipts, and the 77777 in PprPJMoney would
    // show up if it were summed.
    int n = 0;
    for (const Payment &p : kPayments)
        Db::exec(QStringLiteral("insert into TPactPAndRs (QuoACode, PprACode, PprType, PprSJMoney, PprPJMoney) values (?,?,?,?,?)"),
                 {QString::fromLatin1(p.contract), QStringLiteral("SF-%1").arg(++n), QString::fromUtf8(p.type), p.money, 77777.0});
    for (const Warning &w : kWarnings)
        Db::exec(QStringLiteral("insert into TPactWarning (QuoACode, PwACode, PwTitle, PwBDate, PwEDate, PwFinish, PwOverAll) values (?,?,?,?,?,?,?)"),
                 {QString::fromLatin1(w.contract), QStringLiteral("YJ-%1").arg(++n), QStringLiteral("提醒"), kToday.addDays(w.endInDays - 30),
                  kToday.addDays(w.endInDays), w.finished, w.overAll});
    // Entries are made by "Admin". Only PrResponsiDept decides which operators see them in the
    // finance figures.
    for (const Entry &e : kEntries) {
        Db::exec(QStringLiteral("insert into TPayAndRec (PrCode, POrR, PrDate, PrResponsiDept, PrMaker) values (?,?,?,?,?)"),
                 {QString::fromLatin1(e.code), QString::fromUtf8(e.kind), kToday.addDays(-e.daysAgo), QString::fromUtf8(e.dept), QStringLiteral("Admin")});
        for (double m : e.lines)
            Db::exec(QStringLiteral("insert into TPayAndRecs (PrCode, PrsMoney) values (?,?)"), {QString::fromLatin1(e.code), m});
    }
    tx.commit();
}
} // namespace

// The fixture is stored once for every test. The tests that create documents remove them again,
// and the one that changes an option restores it, so later tests still see the sums described
// above.
class TestWorkbench : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        VANTOR_DB_INIT();
        store();
    }
    void cleanupTestCase() { TestDb::tearDown(); }

    // The rights of each operator decide the parts and their scope.
    void accessFollowsRights_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("quotationScope");
        QTest::addColumn<int>("contractScope");
        QTest::addColumn<bool>("receivables");
        QTest::addColumn<bool>("finance");
        QTest::addColumn<bool>("financeAll");
        // 丁 has no rights but still gets the Own scope for both kinds, with no receivables or
        // finance. 甲 has finance without financeAll.
        QTest::newRow("own") << "甲" << int(DocumentScope::Own) << int(DocumentScope::Own) << true << true << false;
        QTest::newRow("department") << "乙" << int(DocumentScope::Department) << int(DocumentScope::Department) << true << false << false;
        QTest::newRow("all") << "丙" << int(DocumentScope::All) << int(DocumentScope::All) << true << true << true;
        QTest::newRow("nothing") << "丁" << int(DocumentScope::Own) << int(DocumentScope::Own) << false << false << false;
    }
    void accessFollowsRights()
    {
        QFETCH(QString, name);
        QFETCH(int, quotationScope);
        QFETCH(int, contractScope);
        QFETCH(bool, receivables);
        QFETCH(bool, finance);
        QFETCH(bool, financeAll);
        const WorkbenchAccess a = Workbench::operatorAccess(name);
        QCOMPARE(int(a.quotationScope), quotationScope);
        QCOMPARE(int(a.contractScope), contractScope);
        QCOMPARE(a.receivables, receivables);
        QCOMPARE(a.finance, finance);
        QCOMPARE(a.financeAll, financeAll);
        // The department comes from the operator's DicOperator row, so it is the one store wrote.
        QCOMPARE(a.department, QString::fromUtf8(opNamed(name)->dept));
        // These four parts are on for every row, including 丁 with no rights.
        QVERIFY(a.warnings && a.quotations && a.contracts && a.goods);
    }

    void figuresMatchIndependentSums_data()
    {
        QTest::addColumn<QString>("name");
        for (const Op &o : kOps)
            QTest::newRow(o.code) << QString::fromUtf8(o.name);
    }
    void figuresMatchIndependentSums()
    {
        QFETCH(QString, name);
        // The pointer is never null here, because every row's name comes from kOps.
        const Op &op = *opNamed(name);
        const WorkbenchAccess a = Workbench::operatorAccess(name);
        const WorkbenchFigures f = Workbench::compute(a, kToday);

        // Warnings: unfinished, ending by the seventh day, of contracts in scope or global.
        int overdue = 0, due = 0;
        QStringList firstContracts;
        for (const Warning &w : kWarnings) {
            const Doc *d = docNamed(w.contract);
            const bool visible = a.contractScope == DocumentScope::All || w.overAll || (d && sees(a.contractScope, op, d->maker));
            // For 甲: HT-1 (-5) and HT-5 (-30) are overdue, and the global HT-4 (3) is due. HT-2 is
            // not his, HT-3 ends on day 8 or is finished, and HT-X is unseen. That gives 2 overdue
            // and 1 due. A warning ending on day 7 still counts, one ending on day 8 does not.
            if (w.finished || w.endInDays > 7 || !visible)
                continue;
            (w.endInDays < 0 ? overdue : due)++;
        }
        QCOMPARE(f.overdueWarnings, overdue);
        QCOMPARE(f.dueWarnings, due);
        QCOMPARE(f.warningRows.size(), overdue + due);
        // Warning rows come sorted by end date, earliest first.
        for (int i = 1; i < f.warningRows.size(); ++i)
            QVERIFY(f.warningRows.at(i - 1).end <= f.warningRows.at(i).end);

        // Receivables: line items less receipts, contract by contract.
        if (a.receivables) {
            int count = 0, openCount = 0;
            double amount = 0, received = 0, open = 0;
            double bandAmount[4] = {0, 0, 0, 0};
            int bandCount[4] = {0, 0, 0, 0};
            QMap<QString, double> byClient;
            for (const Doc &d : kDocs) {
                if (!d.contract || !sees(a.contractScope, op, d.maker))
                    continue;
                ++count;
                amount += amountOf(d);
                received += receivedOn(d.code);
                const double o = amountOf(d) - receivedOn(d.code);
                // The 0.005 threshold treats HT-5's 0.001 as settled and HT-4's -500 as closed, so
                // neither is an open contract.
                if (o < 0.005)
                    continue;
                ++openCount;
                open += o;
                // Bands are 0–30, 31–60, 61–90 and over 90 days. HT-2 at 45 days gives band 1,
                // HT-3 at 75 gives band 2 and HT-6 at 300 gives band 3.
                const int band = d.daysAgo <= 30 ? 0 : d.daysAgo <= 60 ? 1 : d.daysAgo <= 90 ? 2 : 3;
                QCOMPARE(Workbench::ageBand(kToday.addDays(-d.daysAgo), kToday), band);
                bandAmount[band] += o;
                ++bandCount[band];
                byClient[QString::fromLatin1(d.client)] += o;
            }
            QCOMPARE(f.contractCount, count);
            QCOMPARE(f.contractAmount, amount);
            QCOMPARE(f.received, received);
            QCOMPARE(f.openContracts, openCount);
            QVERIFY(qAbs(f.open - open) < 1e-6);
            for (int b = 0; b < 4; ++b) {
                QCOMPARE(f.ageContracts[b], bandCount[b]);
                QVERIFY2(qAbs(f.ageAmount[b] - bandAmount[b]) < 1e-6, qPrintable(QString::number(b)));
            }
            // topClients has one entry for each client with money open, ordered by open amount,
            // largest first.
            QCOMPARE(f.topClients.size(), byClient.size());
            for (const WorkbenchClient &c : f.topClients) {
                QVERIFY(qAbs(c.open - byClient.value(c.code)) < 1e-6);
                QCOMPARE(c.name, QStringLiteral("单位") + c.code);
            }
            for (int i = 1; i < f.topClients.size(); ++i)
                QVERIFY(f.topClients.at(i - 1).open >= f.topClients.at(i).open);
        } else {
            // Without receivables the contract figures stay zero and no clients are listed.
            QCOMPARE(f.contractCount, 0);
            QVERIFY(f.topClients.isEmpty());
        }

        // Months: counts, amounts and conversion of the documents in scope.
        int quotes[12] = {}, contracts[12] = {}, converted[12] = {};
        double quoteAmount[12] = {}, contractAmount[12] = {}, income[12] = {}, expense[12] = {};
        for (const Doc &d : kDocs) {
            // Documents outside the twelve months are skipped, such as BJ-6. HT-6, at 300 days,
            // still falls in August of the year before.
            const int m = monthIndex(kToday.addDays(-d.daysAgo));
            if (m < 0)
                continue;
            if (d.contract && sees(a.contractScope, op, d.maker)) {
                ++contracts[m];
                contractAmount[m] += amountOf(d);
            } else if (!d.contract && sees(a.quotationScope, op, d.maker)) {
                ++quotes[m];
                quoteAmount[m] += amountOf(d);
                for (const Doc &c : kDocs)
                    if (c.contract && QString::fromLatin1(c.from) == QString::fromLatin1(d.code) && sees(a.contractScope, op, c.maker)) {
                        ++converted[m];
                        break;
                    }
            }
        }
        for (const Entry &e : kEntries) {
            const int m = monthIndex(kToday.addDays(-e.daysAgo));
            // Entries count only with finance. Without financeAll, only entries of the operator's
            // own department count.
            if (m < 0 || !a.finance || (!a.financeAll && QString::fromUtf8(e.dept) != QString::fromUtf8(op.dept)))
                continue;
            double sum = 0;
            for (double v : e.lines)
                sum += v;
            (QString::fromUtf8(e.kind) == QStringLiteral("收款") ? income : expense)[m] += sum;
        }
        QCOMPARE(f.months.size(), 12);
        for (int m = 0; m < 12; ++m) {
            const WorkbenchMonth &x = f.months.at(m);
            QCOMPARE(x.month, Workbench::monthsEnding(kToday).at(m));
            QCOMPARE(x.quotations, quotes[m]);
            QVERIFY(qAbs(x.quotationAmount - quoteAmount[m]) < 1e-6);
            QCOMPARE(x.converted, converted[m]);
            QCOMPARE(x.contracts, contracts[m]);
            QVERIFY(qAbs(x.contractAmount - contractAmount[m]) < 1e-6);
            QVERIFY(qAbs(x.income - income[m]) < 1e-6);
            QVERIFY(qAbs(x.expense - expense[m]) < 1e-6);
            // The balance of each month is its income less its expense.
            QVERIFY(qAbs(x.balance - (income[m] - expense[m])) < 1e-6);
        }

        // The goods of the quotations of the last 90 days in scope.
        struct G {
            QSet<QString> docs;
            double qty = 0, money = 0;
        };
        QMap<QString, G> goods;
        // "Last 90 days" here means daysAgo from 0 to 89. That excludes the future BJ-8 and the
        // 100-day BJ-4. docs is a set, so each quotation counts once per goods code.
        for (const Doc &d : kDocs) {
            if (d.contract || d.daysAgo < 0 || d.daysAgo > 89 || !sees(a.quotationScope, op, d.maker))
                continue;
            for (const Line &l : d.lines) {
                G &g = goods[QString::fromLatin1(l.goods)];
                g.docs << QString::fromLatin1(d.code);
                g.qty += l.number;
                g.money += l.money;
            }
        }
        // topGoods lists every such goods code, ordered by how many quotations hold it, most
        // first.
        QCOMPARE(f.topGoods.size(), goods.size());
        for (int i = 0; i < f.topGoods.size(); ++i) {
            const WorkbenchGoods &g = f.topGoods.at(i);
            QCOMPARE(g.quotations, int(goods.value(g.code).docs.size()));
            QCOMPARE(g.quantity, goods.value(g.code).qty);
            QVERIFY(qAbs(g.amount - goods.value(g.code).money) < 1e-6);
            QCOMPARE(g.name, QStringLiteral("商品") + g.code);
            if (i > 0)
                QVERIFY(f.topGoods.at(i - 1).quotations >= g.quotations);
        }
    }

    // The whole firm, as `vantorctl summary` without an operator prints it.
    void wholeFirmSeesEverything()
    {
        // 丙 sees everything, so the whole-firm figures must equal his.
        const WorkbenchFigures f = Workbench::compute(Workbench::wholeFirm(), kToday);
        const WorkbenchFigures all = Workbench::compute(Workbench::operatorAccess(QStringLiteral("丙")), kToday);
        QCOMPARE(f.open, all.open);
        QCOMPARE(f.overdueWarnings, all.overdueWarnings);
        QCOMPARE(f.quotationTotal, all.quotationTotal);
        QCOMPARE(f.incomeTotal, all.incomeTotal);
        const QJsonObject json = Workbench::toJson(f);
        QCOMPARE(json.value(QStringLiteral("today")).toString(), QStringLiteral("2026-06-15"));
        QCOMPARE(json.value(QStringLiteral("months")).toArray().size(), 12);
        // The JSON rounds the open amount to cents: round(x × 100) / 100.
        QCOMPARE(json.value(QStringLiteral("receivables")).toObject().value(QStringLiteral("open")).toDouble(), std::round(all.open * 100) / 100);
        // A part the operator may not see is left out of the JSON.
        const QJsonObject none = Workbench::toJson(Workbench::compute(Workbench::operatorAccess(QStringLiteral("丁")), kToday));
        // 丁 has no receivables or finance, so that section and each month's income are left out.
        // The months themselves remain.
        QVERIFY(!none.contains(QStringLiteral("receivables")));
        QVERIFY(!none.value(QStringLiteral("months")).toArray().first().toObject().contains(QStringLiteral("income")));
    }

    // The table statements the page opens give the same rows.
    void pageTablesAreTheFigures()
    {
        const WorkbenchAccess a = Workbench::operatorAccess(QStringLiteral("乙"));
        const WorkbenchFigures f = Workbench::compute(a, kToday);
        RecordSet ageing;
        Workbench::open(&ageing, Workbench::ageing(a, kToday));
        // The ageing statement gives one row per band, in band order, and its amounts equal
        // compute's.
        QCOMPARE(ageing.rowCount(), 4);
        for (int b = 0; b < 4; ++b) {
            QCOMPARE(ageing.value(b, QStringLiteral("BandText")).toString(), Workbench::bandText(b));
            QCOMPARE(ageing.value(b, QStringLiteral("OpenAmount")).toDouble(), f.ageAmount[b]);
        }
        RecordSet months;
        Workbench::open(&months, Workbench::months(a, kToday));
        QCOMPARE(months.rowCount(), 12);
        // Row 11 is the current month, so the months run oldest first.
        QCOMPARE(months.value(11, QStringLiteral("Month")).toString(), QStringLiteral("2026-06"));
        for (int m = 0; m < 12; ++m) {
            const WorkbenchMonth &x = f.months.at(m);
            // Conversion is a percentage with one decimal. For example, 1 converted of 3 gives
            // round(333.3) / 10 = 33.3. A month with no quotations gives 0.
            const double rate = x.quotations > 0 ? std::round(1000.0 * x.converted / x.quotations) / 10.0 : 0.0;
            QCOMPARE(months.value(m, QStringLiteral("Conversion")).toDouble(), rate);
        }
    }

    // The payment kinds that are money paid out come from the options.
    void paidOutKindsAreAnOption()
    {
        // By default only 采购付款 counts as paid out. Adding 进度款 removes HT-2's 300.5 from the
        // receipts.
        const WorkbenchAccess a = Workbench::wholeFirm();
        const double before = Workbench::compute(a, kToday).received;
        Db::exec(QStringLiteral("update SysConfig set ConfigText=? where ConfigCode=?"),
                 {QStringLiteral("采购付款\n进度款"), QString::fromLatin1(Workbench::PaidOutTypesOption)});
        const double after = Workbench::compute(a, kToday).received;
        // The option is restored before the check, so a failure cannot leave the changed option to
        // the tests that follow.
        Db::exec(QStringLiteral("update SysConfig set ConfigText=? where ConfigCode=?"),
                 {QStringLiteral("采购付款"), QString::fromLatin1(Workbench::PaidOutTypesOption)});
        QVERIFY(qAbs(before - after - 300.5) < 1e-6);
    }

    // The database keeps each header's line-item total whatever writes the
    // lines: a save, a changed and a deleted line, components (never
    // counted), a copy, a statement of the SQL manager.
    void headerTotalFollowsTheLines()
    {
        // total reads the header total the database stores. lineSum adds the document's ItemID 0
        // rows, which leaves components out.
        auto total = [](const QString &code) {
            return Db::scalar(QStringLiteral("select QuoItemsMoney from TQuo where QuoACode=?"), {code}).toDouble();
        };
        auto lineSum = [](const QString &code) {
            return Db::scalar(QStringLiteral("select coalesce(sum(QuosMoney),0) from TQuos where QuosACode=? and ItemID=0"), {code}).toDouble();
        };
        DocumentSave s;
        s.kind = &DocumentKind::contract();
        s.isNew = true;
        s.date = kToday;
        s.header = {{QStringLiteral("QuoFlag"), DocumentKind::contract().flag}, {QStringLiteral("QuoMaker"), QStringLiteral("丙")},
                    {QStringLiteral("QuoDate"), kToday}};
        for (double m : {100.0, 250.5, 49.5})
            s.lines << Documents::newLine({{QStringLiteral("BillGoodsCode"), QStringLiteral("SP1")}, {QStringLiteral("QuosMoney"), m}});
        const DocumentSaved saved = Documents::save(s);
        // 100 + 250.5 + 49.5 = 400.
        QCOMPARE(total(saved.code), 400.0);
        // Edited: one line changed, one removed.
        DocumentSave e = s;
        e.isNew = false;
        e.code = saved.code;
        e.lines.clear();
        // The first line keeps its id and becomes 300, the second is deleted and the third stays
        // unchanged at 49.5, so the total is 300 + 49.5 = 349.5.
        e.lines << Documents::newLine({{QStringLiteral("BillGoodsCode"), QStringLiteral("SP1")}, {QStringLiteral("QuosMoney"), 300.0}});
        e.lines.first().id = saved.lineIds.at(0);
        e.deletedLines = {saved.lineIds.at(1)};
        Documents::save(e);
        QCOMPARE(total(saved.code), lineSum(saved.code));
        QCOMPARE(total(saved.code), 349.5);
        // A 5000 component is added under the first line, and the total stays at 349.5.
        Documents::saveComponents(saved.code, saved.lineIds.at(0),
                                  {Documents::newLine({{QStringLiteral("BillGoodsCode"), QStringLiteral("SP2")}, {QStringLiteral("QuosMoney"), 5000.0}})}, {},
                                  QString());
        QCOMPARE(total(saved.code), 349.5);
        // A plain SQL update outside Documents doubles the lines to 600 + 99 = 699, and the header
        // follows.
        Db::exec(QStringLiteral("update TQuos set QuosMoney=QuosMoney*2 where QuosACode=? and ItemID=0"), {saved.code});
        QCOMPARE(total(saved.code), 699.0);
        const QString copy = Documents::copy(DocumentKind::contract(), saved.code, QStringLiteral("丙"), kToday);
        QCOMPARE(total(copy), 699.0);
        // Deleting every line brings the total down to 0.
        Db::exec(QStringLiteral("delete from TQuos where QuosACode=?"), {copy});
        QCOMPARE(total(copy), 0.0);
        // Both documents are removed so the fixture sums stay as described for later tests.
        Documents::remove(DocumentKind::contract(), saved.code);
        Documents::remove(DocumentKind::contract(), copy);
        // Every fixture header agrees with its lines.
        QCOMPARE(Db::scalar(QStringLiteral("select count(*) from TQuo where abs(coalesce(QuoItemsMoney,-1)-(select coalesce(sum(QuosMoney),0) from TQuos"
                                           " where QuosACode=TQuo.QuoACode and ItemID=0))>0.000001"))
                     .toInt(),
                 0);
    }

    // 复制为合同 records the quotation; the contract search finds by it.
    void copyRecordsItsQuotation()
    {
        DocumentSave s;
        s.kind = &DocumentKind::quotation();
        s.isNew = true;
        s.date = kToday;
        s.header = {{QStringLiteral("QuoFlag"), DocumentKind::quotation().flag}, {QStringLiteral("QuoMaker"), QStringLiteral("甲")},
                    {QStringLiteral("QuoDate"), kToday}};
        const QString quotation = Documents::save(s).code;
        // Only a quotation copied into a contract records its source. A quotation copied into a
        // quotation, or a contract into a contract, leaves QuoFromACode empty.
        const QString contract = Documents::copy(DocumentKind::contract(), quotation, QStringLiteral("甲"), kToday);
        const QString again = Documents::copy(DocumentKind::quotation(), quotation, QStringLiteral("甲"), kToday);
        const QString fromContract = Documents::copy(DocumentKind::contract(), contract, QStringLiteral("甲"), kToday);
        QCOMPARE(RowValue(Documents::readHeader(contract), QStringLiteral("QuoFromACode")).toString(), quotation);
        QCOMPARE(RowValue(Documents::readHeader(again), QStringLiteral("QuoFromACode")).toString(), QString());
        QCOMPARE(RowValue(Documents::readHeader(fromContract), QStringLiteral("QuoFromACode")).toString(), QString());
        // Searching contracts by QuoFromACode has to find exactly the one contract copied from the
        // new quotation.
        DocumentSearchCriteria c;
        c.texts = {{QStringLiteral("QuoFromACode"), quotation}};
        RecordSet rs;
        DocumentSearch::open(&rs, DocumentKind::contract(), c);
        rs.fetchAll();
        QCOMPARE(rs.rowCount(), 1);
        QCOMPARE(rs.value(0, QStringLiteral("QuoACode")).toString(), contract);
        // Counted as converted in its month.
        const WorkbenchFigures f = Workbench::compute(Workbench::operatorAccess(QStringLiteral("甲")), kToday);
        // At least 2 in June for 甲: BJ-1, copied by HT-1, and the new quotation.
        QVERIFY(f.months.last().converted >= 2);
        // Each document is removed under the kind its stored QuoFlag names.
        for (const QString &code : {quotation, contract, again, fromContract})
            Documents::remove(*DocumentKind::byFlag(RowValue(Documents::readHeader(code), QStringLiteral("QuoFlag")).toString()), code);
    }
};

QTEST_MAIN(TestWorkbench)
#include "tst_workbench.moc"
