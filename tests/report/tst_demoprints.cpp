// Every delivered template of every print menu, printed to PDF from the
// sample firm as the print menus and `vantorctl report` hand it over, on both
// engines: each data band of the template prints rows. A firm trying the
// program sees every print with a full body: the costing sheet of each
// quotation has its charge rows, each contract its payment records and
// warnings, each register document its lines.
//
// With VANTOR_PRINTS_DIR set, the PDFs stay there for a person to look at.

#include "support/TestDb.h"
#include "core/DemoData.h"
#include "core/RegisterDefinition.h"
#include "core/RegisterStore.h"
#include "core/ReportData.h"
#include "report/PrintMenu.h"
#include "report/ReportEngine.h"

#include <QDir>
#include <QRegularExpression>
#include <QSet>
#include <QFile>
#include <QtTest>

namespace {

// The lists and searches print every row whatever row they stand on.
bool printsWholeList(int printId)
{
    return printId == 0 || printId == 3 || printId == 4 || printId == 7 || printId == 19;
}

// The codes of the sample firm that menu `printId` prints: every document of
// its kind, or the first row of a list.
QStringList codesFor(int printId)
{
    QString sql;
    QVariantList binds;
    if (const RegisterDef *d = RegisterDefs::byPrintId(printId)) {
        sql = QStringLiteral("select %1 from %2 where %1 is not null order by %3").arg(d->codeColumn, d->table, d->idColumn);
    } else if (printId == 0) {
        sql = QStringLiteral("select GoodsCode from TGoods order by GoodsID");
    } else if (printId == 3 || printId == 4) {
        sql = QStringLiteral("select ClientCode from TClient where ClientFlag=? order by ClientID");
        binds << (printId == 3 ? QStringLiteral("客户") : QStringLiteral("供应商"));
    } else {
        const bool quotation = printId == 5 || printId == 6 || printId == 7;
        sql = QStringLiteral("select QuoACode from TQuo where QuoFlag=? order by QuoID");
        binds << (quotation ? QStringLiteral("报价单") : QStringLiteral("合同"));
    }
    QStringList codes;
    for (const QVariantMap &r : Db::rows(sql, binds)) {
        const QString code = r.constBegin().value().toString();
        if (!codes.contains(code))
            codes << code;
    }
    if (printsWholeList(printId) && !codes.isEmpty())
        codes = QStringList{codes.first()};
    return codes;
}

// The datasets `vantorctl report` hands over for a PrintID and code.
QList<ReportDataset> datasetsFor(int printId, const QString &code)
{
    bool handled = false;
    QList<ReportDataset> data = RegisterStore::printDatasets(printId, code, &handled);
    if (!handled)
        data = ReportData::listPrint(printId, code, &handled);
    if (!handled)
        data = ReportData::document(code);
    return data;
}

// The rows a data band prints from `data`: those of its dataset (a detail
// band: those whose key matches a row of its master), as the engine lays
// them out.
int bandRows(const ReportBand &band, const QList<ReportDataset> &data)
{
    auto find = [&](const QString &name) -> const ReportDataset * {
        for (const ReportDataset &ds : data)
            if (ds.name() == name)
                return &ds;
        return nullptr;
    };
    const ReportDataset *own = find(band.dataset);
    if (!own)
        return 0;
    if (band.type == ReportBand::MasterData)
        return own->rowCount();
    const ReportDataset *master = find(band.master);
    const int masterCol = master ? master->column(band.masterKey) : -1;
    const int keyCol = own->column(band.detailKey);
    if (masterCol < 0 || keyCol < 0)
        return 0;
    QSet<QString> keys;
    for (int r = 0; r < master->rowCount(); ++r)
        keys.insert(master->value(r, masterCol).toString());
    int rows = 0;
    for (int r = 0; r < own->rowCount(); ++r)
        rows += keys.contains(own->value(r, keyCol).toString()) ? 1 : 0;
    return rows;
}

QString bandName(const ReportBand &b, int index)
{
    const QString kind = b.type == ReportBand::MasterData ? QStringLiteral("主数据带") : QStringLiteral("明细数据带");
    return QStringLiteral("%1 %2（%3）").arg(kind).arg(index + 1).arg(b.dataset);
}

} // namespace

class TestDemoPrints : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void everyTemplateFillsItsDataBands_data();
    void everyTemplateFillsItsDataBands();
    void sampleFirmHoldsWhatThePrintsNeed();

private:
    QString m_out;
};

void TestDemoPrints::initTestCase()
{
    VANTOR_DB_INIT();
    TestDb::loginAs(QStringLiteral("0001"), QStringLiteral("Admin"));
    DemoData::addSampleFirm(Db::shared(), QDate(2024, 6, 18));
    m_out = qEnvironmentVariable("VANTOR_PRINTS_DIR");
    if (m_out.isEmpty())
        m_out = QDir(TestDb::tempPath()).filePath(QStringLiteral("prints"));
    m_out = QDir(m_out).filePath(qEnvironmentVariable("VANTOR_TEST_ENGINE", QStringLiteral("sqlite")));
    QVERIFY(QDir().mkpath(m_out));
}

void TestDemoPrints::cleanupTestCase()
{
    TestDb::tearDown();
}

void TestDemoPrints::everyTemplateFillsItsDataBands_data()
{
    QTest::addColumn<int>("printId");
    QTest::addColumn<int>("mniId");
    QTest::addColumn<QString>("file");
    const QList<QVariantMap> items = Db::rows(QStringLiteral("select PrintID, mniID, mniCaption, mniFr3Name from DicPrints order by PrintID, mniID"));
    QVERIFY(items.size() >= 24);
    for (const QVariantMap &r : items) {
        const int id = Db::value(r, QStringLiteral("PrintID")).toInt();
        const int mni = Db::value(r, QStringLiteral("mniID")).toInt();
        QTest::addRow("%d-%d %s", id, mni, qPrintable(Db::value(r, QStringLiteral("mniCaption")).toString()))
            << id << mni << Db::value(r, QStringLiteral("mniFr3Name")).toString();
    }
}

// Each template, for each document of the firm its menu prints: a PDF is
// written, and every master and detail data band has rows to print (a form
// without data bands prints its record).
void TestDemoPrints::everyTemplateFillsItsDataBands()
{
    QFETCH(int, printId);
    QFETCH(int, mniId);
    QFETCH(QString, file);
    const QStringList codes = codesFor(printId);
    QVERIFY2(!codes.isEmpty(), "the sample firm has something this menu prints");
    for (const QString &code : codes) {
        const QList<ReportDataset> data = datasetsFor(printId, code);
        const QList<ReportDataset> common = ReportData::common();
        const ReportDocument doc = PrepareMenuTemplate(printId, mniId, data, true, common);
        QVERIFY(doc.pageCount() >= 1);
        QVERIFY(doc.reportTemplate);
        const QList<ReportBand> &bands = doc.reportTemplate->bands;
        int dataBands = 0;
        for (int b = 0; b < bands.size(); ++b) {
            if (bands.at(b).type != ReportBand::MasterData && bands.at(b).type != ReportBand::DetailData)
                continue;
            ++dataBands;
            QVERIFY2(bandRows(bands.at(b), data + common) > 0,
                     qPrintable(QStringLiteral("%1 %2：%3没有打印任何数据").arg(file, code, bandName(bands.at(b), b))));
        }
        // A form of one record (a card, a letter, a request) has no data
        // band: its bands print the record, standing on its code.
        if (dataBands == 0)
            QVERIFY2(doc.allText().contains(code), qPrintable(QStringLiteral("%1 %2").arg(file, code)));
        QString name = QStringLiteral("%1-%2-%3.pdf").arg(printId, 2, 10, QLatin1Char('0')).arg(mniId).arg(code);
        name.replace(QRegularExpression(QStringLiteral("[^0-9A-Za-z._-]")), QStringLiteral("_"));
        const QString pdf = QDir(m_out).filePath(name);
        doc.exportPdf(pdf);
        QFile f(pdf);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.read(5) == "%PDF-");
        QVERIFY(f.size() > 1000);
    }
}

// What the prints stand on, counted: charge sheets on every line item of
// every quotation, payment records and warnings on every contract, and
// documents of every register.
void TestDemoPrints::sampleFirmHoldsWhatThePrintsNeed()
{
    QCOMPARE(Db::scalar(QStringLiteral("select count(*) from TQuos l join TQuo d on d.QuoACode=l.QuosACode where d.QuoFlag=? and l.ItemID=0"
                                       " and not exists (select 1 from TPlusCharge c where c.ItemID=l.QuosItemID)"),
                        {QStringLiteral("报价单")})
                 .toInt(),
             0);
    QVERIFY(Db::scalar(QStringLiteral("select count(*) from TPlusCharge where PP11Money > 0")).toInt() > 0);
    for (const char *table : {"TPactPAndRs", "TPactWarning"})
        QCOMPARE(Db::scalar(QStringLiteral("select count(*) from TQuo where QuoFlag=? and not exists (select 1 from %1 r where r.QuoACode=TQuo.QuoACode)")
                                .arg(QLatin1String(table)),
                            {QStringLiteral("合同")})
                     .toInt(),
                 0);
    for (const RegisterDef &d : RegisterDefs::all())
        QVERIFY2(Db::scalar(QStringLiteral("select count(*) from %1").arg(d.table)).toInt() > 0, qPrintable(d.table));
}

QTEST_MAIN(TestDemoPrints)
#include "tst_demoprints.moc"
