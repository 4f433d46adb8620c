// What the register engine keeps when it copies and prints, on both
// engines: a copy writes every buffered field, empty ones too (an empty
// sender stays empty instead of taking the firm's default); the income and
// expense search prints the registration's code on every result row, also
// for a registration without lines; required fields carry "⊕" in their
// caption on every register, the cheque screen included.

#include "RegisterTesting.h"
#include "support/TestDb.h"
#include "core/RecordSet.h"
#include "core/RegisterDefinition.h"
#include "core/RegisterStore.h"
#include "core/ReportDataset.h"
#include "core/Session.h"
#include "registers/RegisterEditScreen.h"
#include "registers/RegisterScreens.h"
#include "registers/RegisterSearchScreen.h"
#include "report/RecordSetDataset.h"
#include "ui/Messages.h"
#include "ui/ScreenRegistry.h"

#include <QLabel>
#include <QLineEdit>
#include <QtTest>
#include <memory>

namespace {
using namespace RegisterTesting;
} // namespace

// Each case starts with TSend, TCheck, TPayAndRec and TPayAndRecs emptied by init, so it sees only
// the rows it inserts. The DicComp row written once in initTestCase stays for every case.
class TestRegisterCopyAndCodes : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void copyWritesEmptyFields_data();
    void copyWritesEmptyFields();
    void copyKeepsEmptyChequeFields();
    void searchRowsCarryTheHeaderCode();
    void printedSearchCarriesTheHeaderCode();
    void requiredCaptionsCarryTheMark();
    void chequeScreenMarksItsRequiredFields();

private:
    // Builds the screen registered under kind with no parent and hands ownership to the caller.
    // qobject_cast yields a null pointer when the created widget is not an S, and then the
    // returned pointer is empty.
    template <class S>
    std::unique_ptr<S> open(const char *kind)
    {
        return std::unique_ptr<S>(qobject_cast<S *>(ScreenRegistry::createTab(QLatin1String(kind), nullptr)));
    }
};

void TestRegisterCopyAndCodes::initTestCase()
{
    VANTOR_DB_INIT();
    Messages::installCoreHook();
    RegisterRegisterScreens();
    // DicComp is emptied first so that the row inserted next is the only firm record.
    // copyWritesEmptyFields compares a new shipment's default sender company with this row's
    // CoCnName.
    Db::exec(QStringLiteral("delete from DicComp"));
    insertRow(QStringLiteral("DicComp"), {{QStringLiteral("CoCnName"), QStringLiteral("万拓电气有限公司")}, {QStringLiteral("CoCnContact"), QStringLiteral("周敏")},
                                          {QStringLiteral("CoCnPhone"), QStringLiteral("138 1234 5678")}, {QStringLiteral("CoTel"), QStringLiteral("0512-8888 1234")},
                                          {QStringLiteral("CoCnAddress"), QStringLiteral("苏州市吴中区东吴北路 18 号")}, {QStringLiteral("CoZip"), QStringLiteral("215128")}});
}

void TestRegisterCopyAndCodes::cleanupTestCase()
{
    TestDb::tearDown();
}

void TestRegisterCopyAndCodes::init()
{
    // Only the register tables are cleared here. The firm record from initTestCase is kept for
    // every case.
    for (const char *t : {"TSend", "TCheck", "TPayAndRec", "TPayAndRecs"})
        Db::exec(QStringLiteral("delete from %1").arg(QLatin1String(t)));
    // Each case runs logged in as operator 0100 under the name kMe, which is also the maker
    // written on the inserted documents.
    TestDb::loginAs(QStringLiteral("0100"), kMe, QStringLiteral("R001"), QStringLiteral("销售部"));
}

void TestRegisterCopyAndCodes::copyWritesEmptyFields_data()
{
    // copyWritesEmptyFields runs once per row. The sender columns are stored as an empty string in
    // one run and as a SQL null in the other, so both kinds of emptiness must survive the copy.
    QTest::addColumn<bool>("null");
    QTest::newRow("empty text") << false;
    QTest::newRow("null") << true;
}

void TestRegisterCopyAndCodes::copyWritesEmptyFields()
{
    QFETCH(bool, null);
    // A shipment whose sender was left empty, the recipient filled.
    const RegisterDef *d = RegisterDefs::byTable(QStringLiteral("TSend"));
    QVariantMap v{{QStringLiteral("SendCode"), QStringLiteral("JS-1")}, {QStringLiteral("SendMaker"), kMe}, {QStringLiteral("SendDate"), QDate::currentDate()}};
    // Every copy column gets a value. Columns starting with SendJj, the sender group, are left
    // empty as the data row chooses. Every other column gets the marker 旧 plus its own name, so
    // each column can be checked separately: a column X holds 旧X.
    for (const QString &c : d->copyColumns)
        v.insert(c, c.startsWith(QLatin1String("SendJj")) ? (null ? QVariant(QMetaType(QMetaType::QString)) : QVariant(QString(QLatin1String(""))))
                                                          : QVariant(QStringLiteral("旧") + c));
    insertRow(QStringLiteral("TSend"), v);
    auto s = open<RegisterEditScreen>("TfrmSend");
    // A new shipment is sent by the firm ...
    QVERIFY(trigger(s.get(), "btnNew"));
    // A new shipment takes the firm name from DicComp as its sender company. This shows the
    // default exists, so an empty sender after the copy comes from the copied row and not from a
    // missing default.
    QCOMPARE(s->header()->fieldValue(QStringLiteral("SendJjComp")).toString(), QStringLiteral("万拓电气有限公司"));
    // Cancel leaves the new document, so btnCopy then acts on the stored shipment, the only one in
    // the list.
    QVERIFY(trigger(s.get(), "btnCancel"));
    // ... a copy is sent as the copied one was: from nobody yet.
    QVERIFY(trigger(s.get(), "btnCopy"));
    // The copy must be an unsaved new document, not an edit of the stored one.
    QVERIFY(s->isNewDocument());
    // Counts the sender columns actually checked, so the test fails if copyColumns stops listing
    // them.
    int senders = 0;
    for (const QString &c : d->copyColumns) {
        const QString shown = s->header()->fieldValue(c).toString();
        if (c.startsWith(QLatin1String("SendJj"))) {
            ++senders;
            QVERIFY2(shown.isEmpty(), qPrintable(c + QStringLiteral(" = ") + shown));
            // The line edit shown for the column must be empty as well as the buffered value.
            // Columns shown by another widget type are checked by value only.
            if (auto *e = qobject_cast<QLineEdit *>(s->fieldWidget(c)))
                QVERIFY2(e->text().isEmpty(), qPrintable(c));
        } else {
            QCOMPARE(shown, QStringLiteral("旧") + c);
        }
    }
    // At least five SendJj columns must be among the copy columns for the case to mean anything.
    QVERIFY(senders >= 5);
}

void TestRegisterCopyAndCodes::copyKeepsEmptyChequeFields()
{
    const RegisterDef *d = RegisterDefs::byTable(QStringLiteral("TCheck"));
    // PjSCode is filled on the stored cheque, yet the final check expects the copy to show it
    // empty, so the copy does not carry it over.
    QVariantMap v{{QStringLiteral("PjACode"), QStringLiteral("PJ-1")}, {QStringLiteral("PjMaker"), kMe}, {QStringLiteral("PjDate"), QDate::currentDate()},
                  {QStringLiteral("PjSCode"), QStringLiteral("10001")}, {QStringLiteral("PjMoney"), 120.5}};
    for (const QString &c : d->copyColumns)
        v.insert(c, QStringLiteral("旧") + c);
    // PjFkBank is overwritten after the loop, so one copy column is empty while PjFkComp keeps its
    // marker. The copy must keep the empty one empty and not put a default in its place.
    v.insert(QStringLiteral("PjFkBank"), QString(QLatin1String("")));
    insertRow(QStringLiteral("TCheck"), v);
    auto s = open<RegisterEditScreen>("TfrmCheck");
    // The screen opens on the only stored cheque, and btnCopy copies that one.
    QVERIFY(trigger(s.get(), "btnCopy"));
    QVERIFY(s->header()->fieldValue(QStringLiteral("PjFkBank")).toString().isEmpty());
    QCOMPARE(s->header()->fieldValue(QStringLiteral("PjFkComp")).toString(), QStringLiteral("旧PjFkComp"));
    QVERIFY(s->header()->fieldValue(QStringLiteral("PjSCode")).toString().isEmpty());
}

void TestRegisterCopyAndCodes::searchRowsCarryTheHeaderCode()
{
    // SZ-A has no lines and SZ-B gets two. The search returns one row for the line-less SZ-A and
    // one per line of SZ-B, which makes three rows.
    insertRow(QStringLiteral("TPayAndRec"), {{QStringLiteral("PrCode"), QStringLiteral("SZ-A")}, {QStringLiteral("PrMaker"), kMe},
                                            {QStringLiteral("PrDate"), QDate::currentDate()}, {QStringLiteral("PrResponsiDept"), QStringLiteral("销售部")}});
    insertRow(QStringLiteral("TPayAndRec"), {{QStringLiteral("PrCode"), QStringLiteral("SZ-B")}, {QStringLiteral("PrMaker"), kMe},
                                            {QStringLiteral("PrDate"), QDate::currentDate()}, {QStringLiteral("PrResponsiDept"), QStringLiteral("销售部")}});
    for (const char *summary : {"差旅", "餐费"})
        insertRow(QStringLiteral("TPayAndRecs"), {{QStringLiteral("PrCode"), QStringLiteral("SZ-B")}, {QStringLiteral("PrsSummary"), QString::fromUtf8(summary)}});
    const RegisterDef *d = RegisterDefs::byTable(QStringLiteral("TPayAndRec"));
    RecordSet rs;
    // Searched with no criteria given, so every stored document is returned.
    RegisterStore::search(&rs, *d, {});
    // All rows are loaded before rowCount is read, so the count covers the whole result.
    rs.fetchAll();
    QCOMPARE(rs.rowCount(), 3);
    // The results on screen, and what their print reads from them.
    const ReportDataset printed = DatasetFromRecordSet(d->searchDataset, &rs);
    QStringList onScreen, inPrint;
    for (int r = 0; r < rs.rowCount(); ++r) {
        onScreen << rs.value(r, QStringLiteral("PrCode")).toString();
        inPrint << printed.value(r, printed.column(QStringLiteral("PrCode"))).toString();
    }
    // SZ-A comes first and then the two SZ-B rows. The line-less SZ-A row must still carry its
    // code in both views.
    const QStringList expected{QStringLiteral("SZ-A"), QStringLiteral("SZ-B"), QStringLiteral("SZ-B")};
    QCOMPARE(onScreen, expected);
    QCOMPARE(inPrint, expected);
    // Row 1, the first SZ-B row, must carry the summary that was inserted first.
    QCOMPARE(printed.value(1, printed.column(QStringLiteral("PrsSummary"))).toString(), QStringLiteral("差旅"));
}

void TestRegisterCopyAndCodes::printedSearchCarriesTheHeaderCode()
{
    insertRow(QStringLiteral("TPayAndRec"), {{QStringLiteral("PrCode"), QStringLiteral("SZ-C")}, {QStringLiteral("PrMaker"), kMe},
                                            {QStringLiteral("PrDate"), QDate::currentDate()}, {QStringLiteral("PrResponsiDept"), QStringLiteral("销售部")}});
    const RegisterDef *d = RegisterDefs::byTable(QStringLiteral("TPayAndRec"));
    bool handled = false;
    // SZ-C has no lines at all. printDatasets must set handled and return datasets whose first,
    // the header, holds exactly that one document with its code.
    const QList<ReportDataset> data = RegisterStore::printDatasets(d->printSearch, QStringLiteral("SZ-C"), &handled);
    QVERIFY(handled);
    QVERIFY(!data.isEmpty());
    const ReportDataset &head = data.first();
    QCOMPARE(head.rowCount(), 1);
    QCOMPARE(head.value(0, head.column(QStringLiteral("PrCode"))).toString(), QStringLiteral("SZ-C"));
}

// Walks every register's required columns and finds the matching fields, comparing column names
// case-insensitively. Each such field's caption must end with ⊕, except check-box fields, which
// the loop skips.
void TestRegisterCopyAndCodes::requiredCaptionsCarryTheMark()
{
    for (const RegisterDef &d : RegisterDefs::all())
        for (const RegisterDef::Requirement &req : d.required)
            for (const RegisterField &f : d.fields)
                if (f.column.compare(req.column, Qt::CaseInsensitive) == 0 && f.kind != RegisterField::Check)
                    QVERIFY2(f.caption.endsWith(QStringLiteral("⊕")), qPrintable(d.table + QLatin1Char('.') + f.column + QStringLiteral(": ") + f.caption));
}

void TestRegisterCopyAndCodes::chequeScreenMarksItsRequiredFields()
{
    // The cheque screen's labels are gathered from all QLabel children. Four required captions
    // must end in ⊕, while an optional field keeps the full-width colon.
    auto s = open<RegisterEditScreen>("TfrmCheck");
    QStringList labels;
    for (QLabel *l : s->findChildren<QLabel *>())
        labels << l->text();
    for (const char *caption : {"原始编码⊕", "票据类别⊕", "付款单位⊕", "收款单位⊕"})
        QVERIFY2(labels.contains(QString::fromUtf8(caption)), caption);
    // The others keep their colon.
    QVERIFY(labels.contains(QStringLiteral("付款账号：")));
    // A required field must not also show its plain caption with a colon.
    QVERIFY(!labels.contains(QStringLiteral("原始编码：")));
}

// QTEST_MAIN supplies main and creates the application object the screens need. It runs the
// private slots in declaration order, and each data-driven slot runs once per row of its _data
// function.
QTEST_MAIN(TestRegisterCopyAndCodes)
#include "tst_registercopyandcodes.moc"
