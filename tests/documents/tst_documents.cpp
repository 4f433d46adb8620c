// The document gateway on both engines: numbering, one-transaction saves
// with the configured formulas, cascades, audit, copy, roll-up, the pickers'
// searches and the report datasets read through it.

#include "support/TestDb.h"
#include "core/DemoData.h"
#include "core/Documents.h"
#include "core/GridDefinition.h"
#include "core/Numbering.h"
#include "core/RecordSet.h"
#include "core/ReportData.h"
#include "core/RowValues.h"
#include "core/Session.h"

#include <QCoreApplication>
#include <QProcess>
#include <QSet>
#include <QtTest>

namespace {
// Fixed business date for every save. Document numbers carry it, so new quotations start
// "BJ-20240618-"; a copy takes the date it is given instead, which yields "HT-20240620-".
const QDate kToday(2024, 6, 18);

// Worker processes must open the database this process is using. For SQLite the target's file is
// replaced with the shared connection's actual database name, so the workers write into the file
// this process later reads back.
DbTarget sameDatabase()
{
    DbTarget t = TestDb::target();
    if (t.kind == DbKindSQLite)
        t.file = Db::shared().databaseName();
    return t;
}

// Builds the raw values of one line. An empty name falls back to the goods code. Price and number
// feed the line formula, which fills in the money when the document is saved.
QVariantMap line(const QString &goods, double price, double number, const QString &name = QString())
{
    return {{QStringLiteral("BillGoodsCode"), goods}, {QStringLiteral("QuosGoodsName"), name.isEmpty() ? goods : name},
            {QStringLiteral("QuosPrice"), price}, {QStringLiteral("QuosNumber"), number}};
}

// Builds a request to store a new document with a fixed header, dated kToday. The flag comes from
// the kind, and each line is wrapped by Documents::newLine. The line formula is read from the
// kind's own grid definition, so saves run the configured calculation. Only the address of kind is
// kept, so the argument must outlive the request.
DocumentSave newDocument(const DocumentKind &kind, const QList<QVariantMap> &lines, const QString &title = QStringLiteral("测试单据"))
{
    DocumentSave s;
    s.kind = &kind;
    s.isNew = true;
    s.date = kToday;
    s.header = {{QStringLiteral("QuoFlag"), kind.flag}, {QStringLiteral("QuoType"), QStringLiteral("设备报价")},
                {QStringLiteral("QuoTitle"), title}, {QStringLiteral("BillClientCode"), QStringLiteral("KH0001")},
                {QStringLiteral("QuoDate"), kToday}, {QStringLiteral("QuoMaker"), QStringLiteral("Admin")}};
    for (const QVariantMap &l : lines)
        s.lines << Documents::newLine(l);
    s.lineFormula = GridDefinitions::formula(kind.lineGrid);
    return s;
}

// By default only top-level lines are returned (ItemID=0). Components are stored in the same table
// with ItemID set to their parent line's id. The where fragment is pasted into the SQL text rather
// than bound, and rows come back ordered by position, then id.
QList<QVariantMap> storedLines(const QString &code, const QString &where = QStringLiteral("ItemID=0"))
{
    return Db::rows(QStringLiteral("select * from TQuos where QuosACode=? and %1 order by QuosShowID,QuosItemID").arg(where), {code});
}

// Everything stored of one document, as text, to compare before and after.
QString snapshot(const QString &code)
{
    // Lowercased column names and sorted cells make the text independent of column order and of
    // the case an engine reports names in. Two snapshots are therefore equal exactly when the
    // stored values are.
    QStringList out;
    auto dump = [&](const QList<QVariantMap> &rows) {
        for (const QVariantMap &r : rows) {
            QStringList cells;
            for (auto it = r.constBegin(); it != r.constEnd(); ++it)
                cells << it.key().toLower() + QLatin1Char('=') + it.value().toString();
            cells.sort();
            out << cells.join(QLatin1Char('|'));
        }
    };
    // Three sources are dumped: the header, every TQuos row of the document (lines and components,
    // in id order) and its extra charges.
    dump(Db::rows(QStringLiteral("select * from TQuo where QuoACode=?"), {code}));
    dump(Db::rows(QStringLiteral("select * from TQuos where QuosACode=? order by QuosItemID"), {code}));
    dump(Db::rows(QStringLiteral("select * from TPlusCharge where QuosACode=? order by PcID"), {code}));
    return out.join(QLatin1Char('\n'));
}

// Both helpers read a column through RowValue, as the checks below do, converting to text or to
// double.
QString text(const QVariantMap &row, const char *column)
{
    return RowValue(row, QLatin1String(column)).toString();
}

double number(const QVariantMap &row, const char *column)
{
    return RowValue(row, QLatin1String(column)).toDouble();
}

// A saving process: stores `count` new quotations of `lines` lines each.
int runSaveWorker(const QStringList &args)
{
    // Arguments arrive in the order severalProcessesSavingAtOnce passes them: engine kind, file,
    // server, database, user, then tag, document count and lines per document. The title embeds
    // tag and index, so the parent can find every worker document with like '并发%'.
    DbTarget t;
    t.kind = args.value(0).toInt();
    t.file = args.value(1);
    t.server = args.value(2);
    t.database = args.value(3);
    t.user = args.value(4);
    const QString tag = args.value(5);
    const int count = args.value(6).toInt();
    const int lines = args.value(7).toInt();
    try {
        Db::openShared(t);
        for (int i = 0; i < count; ++i) {
            QList<QVariantMap> ls;
            for (int l = 0; l < lines; ++l)
                ls << line(QStringLiteral("0201000%1").arg(11 + l % 2), 100 + l, 1);
            Documents::save(newDocument(DocumentKind::quotation(), ls, QStringLiteral("并发%1-%2").arg(tag).arg(i)));
        }
    } catch (const DbError &e) {
        // The message goes to stderr, which the parent forwards. The exit code 1 fails the
        // parent's exit-code check. The shared connection is closed only on success.
        qWarning("%s", qPrintable(e.message()));
        return 1;
    }
    Db::closeShared();
    return 0;
}
} // namespace

// All slots share one database opened in initTestCase and run in declaration order. Tests
// therefore compare counts against values taken just before, rather than against absolute numbers.
class TestDocuments : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void newDocumentGetsItsNumberLinesAndFormula();
    void numberTakenMeanwhileIsRenumbered();
    void severalProcessesSavingAtOnce();
    void clearedDateKeepsStoredOneNewStoresNull();
    void positionsRenumberedAtSave();
    void deletedLineGoesWithComponentsAndCharges();
    void failingFormulaLeavesEverythingAsBefore_data();
    void failingFormulaLeavesEverythingAsBefore();
    void componentSaveRecalculatesEveryLineItem();
    void auditTwiceAndAuditOfDeletedDocument();
    void deleteCascades_data();
    void deleteCascades();
    void copyAuditedQuotationAsContract();
    void copyOfUnstoredDocumentGivesNothing();
    void rollUpStoresTwoDecimals();
    void pickerSearchesMatchLiterally_data();
    void pickerSearchesMatchLiterally();
    void listRestrictedToMakerAndLimitedWithTies();
    void reportDatasetsComeFromTheGateway();
    void thousandLines();
};

// Logging in and setting the business date come before the sample firm is added. Its demo
// documents are what reportDatasetsComeFromTheGateway reads.
void TestDocuments::initTestCase()
{
    VANTOR_DB_INIT();
    TestDb::loginAs(QStringLiteral("0001"), QStringLiteral("Admin"), QStringLiteral("R001"));
    Session::current().businessDate = kToday;
    DemoData::addSampleFirm(Db::shared(), kToday);
}

void TestDocuments::cleanupTestCase()
{
    TestDb::tearDown();
}

// The expected number is computed from the same rule before saving, and the save must hand out
// exactly that number. The money values show the grid formula ran inside the save and rounds:
// 12.5×3=37.5, 100×2=200, and 0.333×3=0.999 is stored as 1.0.
void TestDocuments::newDocumentGetsItsNumberLinesAndFormula()
{
    ThlRecNo rule;
    rule.BillDate = kToday;
    const QString expected = NextBillNoByID(rule, 2);
    const DocumentSaved saved = Documents::save(newDocument(DocumentKind::quotation(), {line(QStringLiteral("01010100001"), 12.5, 3),
                                                                                        line(QStringLiteral("01010100002"), 100, 2),
                                                                                        line(QStringLiteral("010400009"), 0.333, 3)}));
    QCOMPARE(saved.code, expected);
    QVERIFY(saved.code.startsWith(QStringLiteral("BJ-20240618-")));
    const auto rows = storedLines(saved.code);
    QCOMPARE(rows.size(), 3);
    QCOMPARE(saved.lineIds.size(), 3);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(RowValue(rows.at(i), QStringLiteral("QuosShowID")).toInt(), i + 1);
        QCOMPARE(RowValue(rows.at(i), QStringLiteral("QuosItemID")), saved.lineIds.at(i));
    }
    // The line formula of grid 15 ran over the lines in the same save.
    QCOMPARE(number(rows.at(0), "QuosMoney"), 37.5);
    QCOMPARE(number(rows.at(1), "QuosMoney"), 200.0);
    QCOMPARE(number(rows.at(2), "QuosMoney"), 1.0);
    QCOMPARE(number(rows.at(0), "QuosTax"), 4.88);
    const QVariantMap head = Documents::readHeader(saved.code);
    QCOMPARE(text(head, "QuoFlag"), QStringLiteral("报价单"));
    QCOMPARE(text(head, "QuoSCode"), QString());   // texts are never null
    QVERIFY(!RowValue(head, QStringLiteral("QuoSCode")).isNull());
    // The header's money stays 0 although the lines carry amounts, so saving does not roll line
    // money up into the header.
    QCOMPARE(number(head, "QuoMoney"), 0.0);
}

// A bare header is inserted under the predicted number, as another workstation would. The save
// must notice this and take the next sequence: the part after the last '-' is one higher (…-0005
// would become …-0006). None of the lines land on the taken number.
void TestDocuments::numberTakenMeanwhileIsRenumbered()
{
    ThlRecNo rule;
    rule.BillDate = kToday;
    const QString shown = NextBillNoByID(rule, 2);
    // Another workstation stores that number first.
    Db::exec(QStringLiteral("insert into TQuo (QuoFlag, QuoACode, QuoDate) values ('报价单', ?, ?)"), {shown, kToday});
    const DocumentSaved saved = Documents::save(newDocument(DocumentKind::quotation(), {line(QStringLiteral("01010100001"), 1, 1)}));
    QVERIFY(saved.code != shown);
    QCOMPARE(saved.code.section(QLatin1Char('-'), -1).toInt(), shown.section(QLatin1Char('-'), -1).toInt() + 1);
    QCOMPARE(storedLines(saved.code).size(), 1);
    QCOMPARE(storedLines(shown).size(), 0);
}

// The test binary is relaunched four times with --save-worker, which main handles before QTest
// starts. Each worker saves 8 documents of 15 lines, giving 32 in total. The checks require 32
// distinct numbers, 15 lines per document, and exactly 32 new headers, so no lines were mixed
// between concurrent saves.
void TestDocuments::severalProcessesSavingAtOnce()
{
    const DbTarget t = sameDatabase();
    const int before = Db::scalar(QStringLiteral("select count(*) from TQuo")).toInt();
    QList<QProcess *> workers;
    for (int k = 0; k < 4; ++k) {
        auto *p = new QProcess(this);
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(QCoreApplication::applicationFilePath(), {QStringLiteral("--save-worker"), QString::number(t.kind), t.file, t.server,
                                                           t.database, t.user, QString::number(k), QStringLiteral("8"), QStringLiteral("15")});
        workers << p;
    }
    for (QProcess *p : std::as_const(workers)) {
        // Each worker gets up to 180 seconds, waited for in turn. The parent deletes a worker only
        // after its exit status and code have passed.
        QVERIFY(p->waitForFinished(180000));
        QCOMPARE(p->exitStatus(), QProcess::NormalExit);
        QCOMPARE(p->exitCode(), 0);
        delete p;
    }
    const auto docs = Db::rows(QStringLiteral("select QuoACode from TQuo where QuoTitle like ?"), {QStringLiteral("并发%")});
    QCOMPARE(docs.size(), 32);
    QSet<QString> numbers;
    for (const QVariantMap &d : docs) {
        numbers << text(d, "QuoACode");
        // Every document has exactly its own lines, numbered 1..15.
        const auto rows = storedLines(text(d, "QuoACode"));
        QCOMPARE(rows.size(), 15);
        QCOMPARE(RowValue(rows.last(), QStringLiteral("QuosShowID")).toInt(), 15);
    }
    QCOMPARE(numbers.size(), 32);
    QCOMPARE(Db::scalar(QStringLiteral("select count(*) from TQuo")).toInt(), before + 32);
}

// For a new document a null value stores a null date. On a later save an empty string leaves the
// stored date untouched while other fields, here the title, are still updated; only a real date
// replaces it.
void TestDocuments::clearedDateKeepsStoredOneNewStoresNull()
{
    DocumentSave s = newDocument(DocumentKind::quotation(), {});
    s.header.insert(QStringLiteral("QuoVDate"), QVariant());
    const QString code = Documents::save(s).code;
    QVERIFY(RowValue(Documents::readHeader(code), QStringLiteral("QuoVDate")).isNull());

    s.isNew = false;
    s.code = code;
    s.header.insert(QStringLiteral("QuoVDate"), QDate(2024, 7, 31));
    Documents::save(s);
    QCOMPARE(VariantToDate(RowValue(Documents::readHeader(code), QStringLiteral("QuoVDate"))), QDate(2024, 7, 31));
    // Emptied on screen: the stored date stays.
    s.header.insert(QStringLiteral("QuoVDate"), QString());
    s.header.insert(QStringLiteral("QuoTitle"), QStringLiteral("改过主题"));
    Documents::save(s);
    const QVariantMap head = Documents::readHeader(code);
    QCOMPARE(VariantToDate(RowValue(head, QStringLiteral("QuoVDate"))), QDate(2024, 7, 31));
    QCOMPARE(text(head, "QuoTitle"), QStringLiteral("改过主题"));
}

// Multiplying positions by three turns 1,2,3 into 3,6,9. Saving the lines read back through a
// record set must write them as 1,2,3 again. The prices 1,2,3 prove the order was kept.
void TestDocuments::positionsRenumberedAtSave()
{
    const DocumentSaved saved = Documents::save(newDocument(DocumentKind::quotation(), {line(QStringLiteral("01010100001"), 1, 1),
                                                                                        line(QStringLiteral("01010100002"), 2, 1),
                                                                                        line(QStringLiteral("01010300003"), 3, 1)}));
    // Positions drift after deletions elsewhere.
    Db::exec(QStringLiteral("update TQuos set QuosShowID=QuosShowID*3 where QuosACode=?"), {saved.code});
    RecordSet rs;
    Documents::openLineItems(&rs, DocumentKind::quotation(), saved.code);
    DocumentSave s = newDocument(DocumentKind::quotation(), {});
    s.isNew = false;
    s.code = saved.code;
    s.lines = Documents::linesOf(&rs);
    Documents::save(s);
    const auto rows = storedLines(saved.code);
    QCOMPARE(rows.size(), 3);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(RowValue(rows.at(i), QStringLiteral("QuosShowID")).toInt(), i + 1);
        QCOMPARE(number(rows.at(i), "QuosPrice"), double(i + 1));
    }
}

// The first line gets a component, using grid 16's formula, and an extra charge. The document is
// then resaved without that line and with its id listed as deleted. The line, its components
// (ItemID>0) and its charge must all go, and the remaining line moves up to position 1.
void TestDocuments::deletedLineGoesWithComponentsAndCharges()
{
    const DocumentSaved saved = Documents::save(newDocument(DocumentKind::quotation(), {line(QStringLiteral("02010100011"), 1, 1),
                                                                                        line(QStringLiteral("02010200012"), 2, 1)}));
    const QVariant first = saved.lineIds.at(0);
    Documents::saveComponents(saved.code, first, {Documents::newLine(line(QStringLiteral("01010100001"), 5, 2))}, {},
                              GridDefinitions::formula(16));
    Db::exec(QStringLiteral("insert into TPlusCharge (ItemID, QuosACode, QuosCost) values (?, ?, 1)"), {first, saved.code});
    DocumentSave s = newDocument(DocumentKind::quotation(), {});
    s.isNew = false;
    s.code = saved.code;
    RecordSet rs;
    Documents::openLineItems(&rs, DocumentKind::quotation(), saved.code);
    s.lines = Documents::linesOf(&rs).mid(1);
    s.deletedLines = {first};
    Documents::save(s);
    QCOMPARE(storedLines(saved.code).size(), 1);
    QCOMPARE(RowValue(storedLines(saved.code).first(), QStringLiteral("QuosShowID")).toInt(), 1);
    QCOMPARE(storedLines(saved.code, QStringLiteral("ItemID>0")).size(), 0);
    QCOMPARE(Db::scalar(QStringLiteral("select count(*) from TPlusCharge where ItemID=?"), {first}).toInt(), 0);
}

void TestDocuments::failingFormulaLeavesEverythingAsBefore_data()
{
    QTest::addColumn<bool>("isNew");
    QTest::newRow("stored document") << false;
    QTest::newRow("new document") << true;
}

// The formula names a column that does not exist, so the save must throw DbError. For a stored
// document the request also changes a price and the title, adds a line and deletes the last one.
// Unchanged snapshot and table counts show none of this, nor a new header in the new-document
// case, was written.
void TestDocuments::failingFormulaLeavesEverythingAsBefore()
{
    QFETCH(bool, isNew);
    const DocumentSaved saved = Documents::save(newDocument(DocumentKind::quotation(), {line(QStringLiteral("01010100001"), 10, 1),
                                                                                        line(QStringLiteral("01010100002"), 20, 1)}));
    const int documents = Db::scalar(QStringLiteral("select count(*) from TQuo")).toInt();
    const int lines = Db::scalar(QStringLiteral("select count(*) from TQuos")).toInt();
    const QString before = snapshot(saved.code);
    DocumentSave s = newDocument(DocumentKind::quotation(), {line(QStringLiteral("01010300003"), 30, 1)});
    s.isNew = isNew;
    if (!isNew) {
        RecordSet rs;
        Documents::openLineItems(&rs, DocumentKind::quotation(), saved.code);
        rs.setValue(0, QStringLiteral("QuosPrice"), 99.0);
        s.code = saved.code;
        s.header.insert(QStringLiteral("QuoTitle"), QStringLiteral("不应保存"));
        // Only the first stored line is kept, ahead of the new line built by newDocument. The
        // second stored line is instead listed as deleted.
        s.lines = Documents::linesOf(&rs).mid(0, 1) + s.lines;
        s.deletedLines = {RowValue(storedLines(saved.code).last(), QStringLiteral("QuosItemID"))};
    }
    s.lineFormula = QStringLiteral("QuosMoney=NoSuchColumn*2");
    bool failed = false;
    try {
        Documents::save(s);
    } catch (const DbError &e) {
        failed = true;
        QVERIFY(!e.message().isEmpty());
    }
    QVERIFY(failed);
    QCOMPARE(snapshot(saved.code), before);
    QCOMPARE(Db::scalar(QStringLiteral("select count(*) from TQuo")).toInt(), documents);
    QCOMPARE(Db::scalar(QStringLiteral("select count(*) from TQuos")).toInt(), lines);
}

// After the first item's component money is zeroed directly in the table, saving components of the
// second item must recompute every item. The first comes back as 5×2=10, the second's first
// component is 7×3=21, and its second component sits at position 2.
void TestDocuments::componentSaveRecalculatesEveryLineItem()
{
    const DocumentSaved saved = Documents::save(newDocument(DocumentKind::quotation(), {line(QStringLiteral("02010100011"), 1, 1),
                                                                                        line(QStringLiteral("02010200012"), 2, 1)}));
    const QString formula = GridDefinitions::formula(16);
    Documents::saveComponents(saved.code, saved.lineIds.at(0), {Documents::newLine(line(QStringLiteral("01010100001"), 5, 2))}, {}, formula);
    // The first item's component money is spoiled behind the program's back.
    Db::exec(QStringLiteral("update TQuos set QuosMoney=0 where ItemID=?"), {saved.lineIds.at(0)});
    Documents::saveComponents(saved.code, saved.lineIds.at(1),
                              {Documents::newLine(line(QStringLiteral("01010100002"), 7, 3)), Documents::newLine(line(QStringLiteral("01010300003"), 1, 1))},
                              {}, formula);
    const auto first = storedLines(saved.code, QStringLiteral("ItemID=%1").arg(saved.lineIds.at(0).toInt()));
    QCOMPARE(number(first.first(), "QuosMoney"), 10.0);
    const auto second = storedLines(saved.code, QStringLiteral("ItemID=%1").arg(saved.lineIds.at(1).toInt()));
    QCOMPARE(second.size(), 2);
    QCOMPARE(number(second.first(), "QuosMoney"), 21.0);
    QCOMPARE(RowValue(second.last(), QStringLiteral("QuosShowID")).toInt(), 2);
}

// setAudit returns true for a stored document. Passing an empty name and a null date clears both
// fields. Once the header is deleted, setAudit returns false and readHeader gives an empty map.
void TestDocuments::auditTwiceAndAuditOfDeletedDocument()
{
    const QString code = Documents::save(newDocument(DocumentKind::quotation(), {})).code;
    QVERIFY(Documents::setAudit(code, QStringLiteral("Admin"), kToday));
    QVariantMap head = Documents::readHeader(code);
    QCOMPARE(text(head, "Auditer"), QStringLiteral("Admin"));
    QCOMPARE(VariantToDate(RowValue(head, QStringLiteral("AuditDate"))), kToday);
    QVERIFY(Documents::setAudit(code, QString(), QDate()));
    head = Documents::readHeader(code);
    QCOMPARE(text(head, "Auditer"), QString());
    QVERIFY(RowValue(head, QStringLiteral("AuditDate")).isNull());
    Db::exec(QStringLiteral("delete from TQuo where QuoACode=?"), {code});
    QVERIFY(!Documents::setAudit(code, QStringLiteral("Admin"), kToday));
    QVERIFY(Documents::readHeader(code).isEmpty());
}

void TestDocuments::deleteCascades_data()
{
    QTest::addColumn<bool>("contract");
    QTest::newRow("quotation") << false;
    QTest::newRow("contract") << true;
}

// Each kind's remove deletes its header and all TQuos rows, but only its own dependent tables. A
// quotation removes extra charges and leaves the contract tables' rows. A contract removes
// TPactPAndRs and TPactWarning rows and leaves the extra charge.
void TestDocuments::deleteCascades()
{
    QFETCH(bool, contract);
    const DocumentKind &kind = contract ? DocumentKind::contract() : DocumentKind::quotation();
    const DocumentSaved saved = Documents::save(newDocument(kind, {line(QStringLiteral("02010100011"), 1, 1)}));
    Documents::saveComponents(saved.code, saved.lineIds.first(), {Documents::newLine(line(QStringLiteral("01010100001"), 5, 2))}, {}, QString());
    Db::exec(QStringLiteral("insert into TPlusCharge (ItemID, QuosACode) values (?, ?)"), {saved.lineIds.first(), saved.code});
    Db::exec(QStringLiteral("insert into TPactPAndRs (QuoACode, PprACode) values (?, ?)"), {saved.code, saved.code + QStringLiteral("-SF")});
    Db::exec(QStringLiteral("insert into TPactWarning (QuoACode, PwACode) values (?, ?)"), {saved.code, saved.code + QStringLiteral("-YJ")});
    Documents::remove(kind, saved.code);
    QCOMPARE(Db::scalar(QStringLiteral("select count(*) from TQuo where QuoACode=?"), {saved.code}).toInt(), 0);
    QCOMPARE(Db::scalar(QStringLiteral("select count(*) from TQuos where QuosACode=?"), {saved.code}).toInt(), 0);
    // Each kind removes what hangs off it.
    QCOMPARE(Db::scalar(QStringLiteral("select count(*) from TPlusCharge where QuosACode=?"), {saved.code}).toInt(), contract ? 1 : 0);
    QCOMPARE(Db::scalar(QStringLiteral("select count(*) from TPactPAndRs where QuoACode=?"), {saved.code}).toInt(), contract ? 0 : 1);
    QCOMPARE(Db::scalar(QStringLiteral("select count(*) from TPactWarning where QuoACode=?"), {saved.code}).toInt(), contract ? 0 : 1);
}

// The source has components on every line, an extra charge, an audit and its own maker, supplier
// code and validity date. Copying it as a contract on 2024-06-20 must give an unaudited header
// made by the copier and dated that day. The validity date becomes null and the supplier code
// empty, while contact and clause text carry over. Lines keep goods and money, but components and
// charges are not copied, and the source stays exactly as it was.
void TestDocuments::copyAuditedQuotationAsContract()
{
    DocumentSave s = newDocument(DocumentKind::quotation(), {line(QStringLiteral("02010100011"), 1000, 2), line(QStringLiteral("02010200012"), 2000, 1),
                                                             line(QStringLiteral("03010100016"), 3.5, 120)});
    s.header.insert(QStringLiteral("QuoSCode"), QStringLiteral("CG-1"));
    s.header.insert(QStringLiteral("QuoVDate"), kToday.addDays(30));
    s.header.insert(QStringLiteral("QuoMaker"), QStringLiteral("王晓云"));
    s.header.insert(QStringLiteral("QuoClientContact"), QStringLiteral("王海峰"));
    s.header.insert(QStringLiteral("QuoParagraph01"), QStringLiteral("条款一"));
    const DocumentSaved source = Documents::save(s);
    for (const QVariant &id : source.lineIds)
        Documents::saveComponents(source.code, id, {Documents::newLine(line(QStringLiteral("01010100001"), 5, 2))}, {}, GridDefinitions::formula(16));
    Db::exec(QStringLiteral("insert into TPlusCharge (ItemID, QuosACode) values (?, ?)"), {source.lineIds.first(), source.code});
    Documents::setAudit(source.code, QStringLiteral("Admin"), kToday.addDays(-1));
    const QString before = snapshot(source.code);

    const QDate business(2024, 6, 20);
    const QString copy = Documents::copy(DocumentKind::contract(), source.code, QStringLiteral("复制员"), business);
    QVERIFY(copy.startsWith(QStringLiteral("HT-20240620-")));
    const QVariantMap head = Documents::readHeader(copy);
    QCOMPARE(text(head, "QuoFlag"), QStringLiteral("合同"));
    QCOMPARE(text(head, "Auditer"), QString());
    QVERIFY(RowValue(head, QStringLiteral("AuditDate")).isNull());
    QCOMPARE(text(head, "QuoMaker"), QStringLiteral("复制员"));
    QCOMPARE(VariantToDate(RowValue(head, QStringLiteral("QuoDate"))), business);
    QVERIFY(RowValue(head, QStringLiteral("QuoVDate")).isNull());
    QCOMPARE(text(head, "QuoSCode"), QString());
    QCOMPARE(text(head, "QuoClientContact"), QStringLiteral("王海峰"));
    QCOMPARE(text(head, "QuoParagraph01"), QStringLiteral("条款一"));
    const auto lines = storedLines(copy);
    QCOMPARE(lines.size(), 3);
    const auto sourceLines = storedLines(source.code);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(RowValue(lines.at(i), QStringLiteral("QuosShowID")).toInt(), i + 1);
        QCOMPARE(text(lines.at(i), "BillGoodsCode"), text(sourceLines.at(i), "BillGoodsCode"));
        QCOMPARE(number(lines.at(i), "QuosMoney"), number(sourceLines.at(i), "QuosMoney"));
    }
    QCOMPARE(storedLines(copy, QStringLiteral("ItemID>0")).size(), 0);
    QCOMPARE(Db::scalar(QStringLiteral("select count(*) from TPlusCharge where QuosACode=?"), {copy}).toInt(), 0);
    QCOMPARE(snapshot(source.code), before);
}

// A code that is not stored yields an empty result, and no header is created.
void TestDocuments::copyOfUnstoredDocumentGivesNothing()
{
    const int before = Db::scalar(QStringLiteral("select count(*) from TQuo")).toInt();
    QVERIFY(Documents::copy(DocumentKind::quotation(), QStringLiteral("BJ-19990101-0001"), QStringLiteral("Admin"), kToday).isEmpty());
    QCOMPARE(Db::scalar(QStringLiteral("select count(*) from TQuo")).toInt(), before);
}

// Both components have number 1, and their money is set to plain price×number without rounding, so
// the sum is 12.345+10=22.345. The roll-up must return 22.35 and also store it as the item's
// price.
void TestDocuments::rollUpStoresTwoDecimals()
{
    const DocumentSaved saved = Documents::save(newDocument(DocumentKind::quotation(), {line(QStringLiteral("02010100011"), 1, 1)}));
    const QVariant item = saved.lineIds.first();
    Documents::saveComponents(saved.code, item,
                              {Documents::newLine(line(QStringLiteral("01010100001"), 12.345, 1)), Documents::newLine(line(QStringLiteral("01010100002"), 10, 1))},
                              {}, QString());
    Db::exec(QStringLiteral("update TQuos set QuosMoney=QuosPrice*QuosNumber where ItemID=?"), {item});
    // The delivered expression ends in a blank; one without works too.
    const double price = Documents::rollUpItemPrice(saved.code, item, QStringLiteral("coalesce(sum(QuosMoney),0)"), QString());
    QCOMPARE(price, 22.35);
    QCOMPARE(number(storedLines(saved.code).first(), "QuosPrice"), 22.35);
}

// "100%" must not match "1000负载开关" and "A_1" must not match "型号AB1", as they would if % and _
// acted as SQL wildcards. The apostrophe must not break the statement.
void TestDocuments::pickerSearchesMatchLiterally_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("goods");
    QTest::newRow("quote") << "O'Neil" << QStringList{"O'Neil 开关"};
    QTest::newRow("percent") << "100%" << QStringList{"100%负载开关"};
    QTest::newRow("underscore") << "A_1" << QStringList{"型号A_1"};
    QTest::newRow("spec") << "GGD 800" << QStringList{"低压开关柜"};
}

void TestDocuments::pickerSearchesMatchLiterally()
{
    QFETCH(QString, text);
    QFETCH(QStringList, goods);
    // The slot runs once per data row. The static flag inserts the extra goods and the supplier
    // only on the first row, so later rows do not add duplicates.
    static bool added = false;
    if (!added) {
        const QString sql = QStringLiteral("insert into TGoods (GoodsCode, GoodsName, GoodsType, GoodsSpec, GoodsModel, GoodsQDPrice) values (?,?,?,?,?,?)");
        Db::exec(sql, {QStringLiteral("T1"), QStringLiteral("O'Neil 开关"), QStringLiteral("0101"), QString(), QString(), 1.0});
        Db::exec(sql, {QStringLiteral("T2"), QStringLiteral("100%负载开关"), QStringLiteral("0101"), QString(), QString(), 1.0});
        Db::exec(sql, {QStringLiteral("T3"), QStringLiteral("1000负载开关"), QStringLiteral("0101"), QString(), QString(), 1.0});
        Db::exec(sql, {QStringLiteral("T4"), QStringLiteral("型号A_1"), QStringLiteral("0101"), QString(), QString(), 1.0});
        Db::exec(sql, {QStringLiteral("T5"), QStringLiteral("型号AB1"), QStringLiteral("0101"), QString(), QString(), 1.0});
        // The doubled quote is SQL literal escaping, storing the name with a single apostrophe.
        Db::exec(QStringLiteral("insert into TClient (ClientFlag, ClientCode, ClientName) values ('供应商', 'GYS-Q', 'O''Neil Trading')"));
        added = true;
    }
    RecordSet rs;
    Documents::searchGoods(&rs, text);
    rs.fetchAll();
    QStringList found;
    for (int r = 0; r < rs.rowCount(); ++r)
        found << rs.value(r, QStringLiteral("GoodsName")).toString();
    QCOMPARE(found, goods);
    if (QLatin1String(QTest::currentDataTag()) == QLatin1String("quote")) {
        // The category of the goods comes with them.
        QCOMPARE(rs.value(0, QStringLiteral("TypeName")).toString(), QStringLiteral("断路器"));
    }
    RecordSet clients;
    // The counterpart search must find the supplier by an apostrophe name as well, with its flag
    // in the result.
    Documents::searchCounterparts(&clients, QStringLiteral("O'Neil"));
    QCOMPARE(clients.rowCount(), 1);
    QCOMPARE(clients.value(0, QStringLiteral("ClientFlag")).toString(), QStringLiteral("供应商"));
}

void TestDocuments::listRestrictedToMakerAndLimitedWithTies()
{
    // A list restricted to a maker returns only that maker's documents, while the unrestricted
    // list still includes this one.
    DocumentSave s = newDocument(DocumentKind::quotation(), {});
    s.header.insert(QStringLiteral("QuoMaker"), QStringLiteral("限制员"));
    const QString own = Documents::save(s).code;
    const QStringList mine = Documents::listCodes(DocumentKind::quotation(), QStringLiteral("限制员"));
    QCOMPARE(mine, QStringList{own});
    QVERIFY(Documents::listCodes(DocumentKind::quotation()).contains(own));

    // Contracts: the 20 newest, and those sharing the 20th one's date.
    Db::exec(QStringLiteral("delete from TQuo where QuoFlag='合同'"));
    // Dates run from today back to 21 days ago for i=0..21, plus three more at -19 days. The 20
    // newest are 19 documents on days 0..-18 and one on day -19. The three others sharing day -19
    // join as ties, giving 23, while days -20 and -21 are cut.
    for (int i = 0; i < 25; ++i) {
        DocumentSave c = newDocument(DocumentKind::contract(), {});
        const QDate d = i < 22 ? kToday.addDays(-i) : kToday.addDays(-19);   // three more on the 20th date
        c.date = d;
        c.header.insert(QStringLiteral("QuoDate"), d);
        Documents::save(c);
    }
    const QStringList codes = Documents::listCodes(DocumentKind::contract());
    QCOMPARE(codes.size(), 23);
}

// The demo firm's quotation is found by title. Its report datasets must come in this order. The
// line dataset must match the gateway's loaded line items (4 rows), components number 9, and the
// third line's money is 386×120.
void TestDocuments::reportDatasetsComeFromTheGateway()
{
    const QString code = Db::scalar(QStringLiteral("select QuoACode from TQuo where QuoTitle=?"), {QStringLiteral("张江数据中心低压配电改造项目")}).toString();
    QVERIFY(!code.isEmpty());
    const QList<ReportDataset> ds = ReportData::document(code);
    QStringList names;
    for (const ReportDataset &d : ds)
        names << d.name();
    QCOMPARE(names, (QStringList{"报价列表", "报价项目", "报价项目构件", "项目参数"}));
    const DocumentData data = Documents::load(DocumentKind::quotation(), code);
    QCOMPARE(ds.at(1).rowCount(), data.lineItems.size());
    QCOMPARE(ds.at(1).rowCount(), 4);
    QCOMPARE(ds.at(2).rowCount(), 9);
    QCOMPARE(ds.at(0).value(0, QStringLiteral("ClientName")).toString(), QStringLiteral("华东电力工程有限公司"));
    QCOMPARE(ds.at(1).value(0, QStringLiteral("TypeName")).toString(), QStringLiteral("固定式开关柜"));
    // The demo firm's documents carry the line formula's amounts.
    QCOMPARE(ds.at(1).value(2, QStringLiteral("QuosMoney")).toDouble(), 386.0 * 120);
    // The contract report is checked only for its count of five datasets.
    const QList<ReportDataset> pact = ReportData::contract(Db::scalar(QStringLiteral("select QuoACode from TQuo where QuoFlag='合同'")).toString());
    QCOMPARE(pact.size(), 5);
}

void TestDocuments::thousandLines()
{
    QList<QVariantMap> lines;
    for (int i = 0; i < 1000; ++i)
        lines << line(QStringLiteral("0101000%1").arg(1 + i % 4, 2, 10, QLatin1Char('0')), i, 2);
    const DocumentSaved saved = Documents::save(newDocument(DocumentKind::quotation(), lines));
    RecordSet rs;
    Documents::openLineItems(&rs, DocumentKind::quotation(), saved.code);
    QCOMPARE(rs.rowCount(), 1000);
    QCOMPARE(rs.value(999, QStringLiteral("QuosMoney")).toDouble(), 1998.0);
    // Changing one line writes that line (and positions that moved) only.
    rs.setValue(500, QStringLiteral("QuosNumber"), 3.0);
    DocumentSave s = newDocument(DocumentKind::quotation(), {});
    s.isNew = false;
    s.code = saved.code;
    s.lines = Documents::linesOf(&rs);
    QCOMPARE(s.lines.at(500).changed, true);
    QCOMPARE(s.lines.at(499).changed, false);
    Documents::save(s);
    QCOMPARE(number(storedLines(saved.code).at(500), "QuosMoney"), 1500.0);
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Worker mode is chosen before QTest sees the arguments. Dropping the program path and the
    // flag leaves exactly the list runSaveWorker reads by index.
    if (argc > 1 && qstrcmp(argv[1], "--save-worker") == 0)
        return runSaveWorker(app.arguments().mid(2));
    TestDocuments t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_documents.moc"
