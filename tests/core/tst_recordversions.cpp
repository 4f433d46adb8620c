// No save over another workstation's change, for every kind of record a
// window edits (quotations and contracts with their lines, a register
// document with its lines, goods, clients, suppliers, operators, roles,
// settings), on both engines. The other workstations are processes of their
// own (record_editor), each on its own connection.
//
// - A save made with the version read before another workstation saved is
//   refused with who changed the record and when; nothing of it is stored,
//   lines included; read again, the record saves.
// - A save of a record deleted meanwhile is refused and stores nothing.
// - Four workstations saving the same record at once: exactly one save wins
//   each version, the others are refused with the message.
#include "VersionedEdits.h"
#include "support/TestDb.h"

#include <QProcess>
#include <QRegularExpression>
#include <QtTest>
#include <memory>
#include <vector>

namespace {

// A workstation in a process of its own, driven round by round.
class Workstation {
public:
    Workstation(const QString &kind, const QString &key, const QString &tag, int rounds)
    {
        m_proc.setProgram(QStringLiteral(RECORD_EDITOR));
        m_proc.setArguments(QStringList{kind, key, tag, QString::number(rounds)} + TestDb::targetArguments(TestDb::target()));
        m_proc.start();
    }
    ~Workstation()
    {
        if (m_proc.state() != QProcess::NotRunning) {
            m_proc.kill();
            m_proc.waitForFinished(5000);
        }
    }
    // The next line the workstation says ("" when it said nothing in time).
    QString line()
    {
        while (!m_proc.canReadLine()) {
            if (m_proc.state() == QProcess::NotRunning || !m_proc.waitForReadyRead(60000)) {
                if (!m_proc.canReadLine()) {
                    qWarning("workstation: %s", m_proc.readAllStandardError().constData());
                    return QString();
                }
            }
        }
        return QString::fromUtf8(m_proc.readLine()).trimmed();
    }
    void go() { m_proc.write("go\n"); }
    bool finished()
    {
        return m_proc.waitForFinished(60000) && m_proc.exitStatus() == QProcess::NormalExit && m_proc.exitCode() == 0;
    }

private:
    QProcess m_proc;
};

const QRegularExpression kWhoAndWhen(QStringLiteral("^该记录已被“工作站B”于 \\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2} 修改，本次保存没有写入。"));

} // namespace

class TestRecordVersions : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase() { TestDb::tearDown(); }
    void secondSaveRefused_data() { kinds(); }
    void secondSaveRefused();
    void deletedMeanwhileRefused_data() { kinds(); }
    void deletedMeanwhileRefused();
    void fourWorkstationsAtOnce_data() { kinds(); }
    void fourWorkstationsAtOnce();
    void componentsSaveUnderTheDocumentsVersion();

private:
    static void kinds()
    {
        QTest::addColumn<QString>("kind");
        for (const QString &k : VersionedEdits::kinds())
            QTest::newRow(qPrintable(k)) << k;
    }
};

void TestRecordVersions::initTestCase()
{
    VANTOR_DB_INIT();
    TestDb::loginAs(QStringLiteral("0001"), QStringLiteral("Admin"), QStringLiteral("R001"));
    Session::current().businessDate = QDate::currentDate();
}

void TestRecordVersions::secondSaveRefused()
{
    QFETCH(QString, kind);
    const QString key = VersionedEdits::store(kind);
    QVERIFY(!key.isEmpty());
    const QStringList linesBefore = VersionedEdits::storedLines(kind, key);
    // Workstation A (this one) reads the record ...
    const int read = VersionedEdits::readVersion(kind, key);
    QVERIFY(read >= 0);

    // ... workstation B reads it too and saves first.
    Workstation b(kind, key, QStringLiteral("B"), 1);
    QCOMPARE(b.line(), QStringLiteral("ready %1").arg(read));
    b.go();
    QCOMPARE(b.line(), QStringLiteral("saved %1").arg(read + 1));
    QVERIFY(b.finished());
    const QStringList linesOfB = VersionedEdits::storedLines(kind, key);
    QCOMPARE(linesOfB.size(), linesBefore.isEmpty() ? 0 : linesBefore.size() + 1);

    // A's save is refused with who changed the record and when ...
    const VersionedEdits::Outcome a = VersionedEdits::save(kind, key, QStringLiteral("A"), read);
    QVERIFY(!a.saved);
    QVERIFY(!a.deleted);
    QVERIFY2(kWhoAndWhen.match(a.message).hasMatch(), qPrintable(a.message));
    // ... and nothing of it is stored: B's text, B's lines, B's version.
    QCOMPARE(VersionedEdits::storedText(kind, key), QStringLiteral("B-0"));
    QCOMPARE(VersionedEdits::storedLines(kind, key), linesOfB);
    QCOMPARE(VersionedEdits::readVersion(kind, key), read + 1);

    // Read again, A's edit saves.
    const VersionedEdits::Outcome again = VersionedEdits::save(kind, key, QStringLiteral("A"), VersionedEdits::readVersion(kind, key));
    QVERIFY2(again.saved, qPrintable(again.message));
    QCOMPARE(again.version, read + 2);
    QCOMPARE(VersionedEdits::storedText(kind, key), QStringLiteral("A"));
}

void TestRecordVersions::deletedMeanwhileRefused()
{
    QFETCH(QString, kind);
    const QString key = VersionedEdits::store(kind);
    const int read = VersionedEdits::readVersion(kind, key);
    QVERIFY(read >= 0);
    VersionedEdits::remove(kind, key);
    QCOMPARE(VersionedEdits::readVersion(kind, key), -1);

    const VersionedEdits::Outcome a = VersionedEdits::save(kind, key, QStringLiteral("A"), read);
    QVERIFY(!a.saved);
    QVERIFY(a.deleted);
    QCOMPARE(a.message, StaleRecord::deletedMessage());
    // Not stored again, nor any of its lines.
    QCOMPARE(VersionedEdits::readVersion(kind, key), -1);
    QVERIFY(VersionedEdits::storedLines(kind, key).isEmpty());
    if (VersionedEdits::isDocument(kind))
        QCOMPARE(Db::scalar(QStringLiteral("select count(*) from TQuos where QuosACode = ?"), {key}).toInt(), 0);
}

void TestRecordVersions::fourWorkstationsAtOnce()
{
    QFETCH(QString, kind);
    const QString key = VersionedEdits::store(kind);
    const int start = VersionedEdits::readVersion(kind, key);
    const int linesAtStart = VersionedEdits::storedLines(kind, key).size();
    const int rounds = 3;
    std::vector<std::unique_ptr<Workstation>> ws;
    for (int w = 0; w < 4; ++w)
        ws.push_back(std::make_unique<Workstation>(kind, key, QString::number(w), rounds));
    QString lastWinner;
    for (int round = 0; round < rounds; ++round) {
        // Every workstation has read the same version before any saves.
        for (auto &w : ws)
            QCOMPARE(w->line(), QStringLiteral("ready %1").arg(start + round));
        for (auto &w : ws)
            w->go();
        int saved = 0;
        for (int i = 0; i < int(ws.size()); ++i) {
            const QString said = ws[i]->line();
            if (said == QStringLiteral("saved %1").arg(start + round + 1)) {
                ++saved;
                lastWinner = QStringLiteral("%1-%2").arg(i).arg(round);
            } else {
                // Refused, saying by whom the record was changed.
                QVERIFY2(said.startsWith(QStringLiteral("refused 该记录已被“工作站")) && said.contains(QStringLiteral("本次保存没有写入")),
                         qPrintable(said));
            }
        }
        QCOMPARE(saved, 1);
    }
    for (auto &w : ws)
        QVERIFY(w->finished());
    QCOMPARE(VersionedEdits::readVersion(kind, key), start + rounds);
    // The last winner's edit is what is stored, whole: header and every line.
    QCOMPARE(VersionedEdits::storedText(kind, key), lastWinner);
    const QStringList lines = VersionedEdits::storedLines(kind, key);
    if (linesAtStart > 0) {
        QCOMPARE(lines.size(), linesAtStart + rounds);
        for (const QString &l : lines)
            QCOMPARE(l, lastWinner);
    }
}

// A line item's components and its rolled-up price are written under the
// version of their document: refused after another workstation's save of
// the document, nothing of them written; at the version read they land and
// raise it.
void TestRecordVersions::componentsSaveUnderTheDocumentsVersion()
{
    const QString code = VersionedEdits::store(QStringLiteral("quote"));
    const QVariant item = RowValue(Documents::load(DocumentKind::quotation(), code).lineItems.first(), QStringLiteral("QuosItemID"));
    const int read = VersionedEdits::readVersion(QStringLiteral("quote"), code);
    const QList<DocumentLine> parts{Documents::newLine({{QStringLiteral("QuosGoodsName"), QStringLiteral("构件")}, {QStringLiteral("QuosPrice"), 5.0},
                                                        {QStringLiteral("QuosNumber"), 2.0}, {QStringLiteral("QuosMoney"), 10.0}})};
    auto components = [&] { return Db::scalar(QStringLiteral("select count(*) from TQuos where QuosACode = ? and ItemID > 0"), {code}).toInt(); };

    Workstation b(QStringLiteral("quote"), code, QStringLiteral("B"), 1);
    QCOMPARE(b.line(), QStringLiteral("ready %1").arg(read));
    b.go();
    QCOMPARE(b.line(), QStringLiteral("saved %1").arg(read + 1));
    QVERIFY(b.finished());

    try {
        Documents::saveComponents(code, item, parts, {}, QString(), read);
        QFAIL("components saved over another workstation's change");
    } catch (const StaleRecord &e) {
        QVERIFY2(kWhoAndWhen.match(e.message()).hasMatch(), qPrintable(e.message()));
    }
    QCOMPARE(components(), 0);
    QVERIFY_THROWS_EXCEPTION(StaleRecord, Documents::rollUpItemPrice(code, item, QStringLiteral("coalesce(sum(QuosMoney),0)"), QString(), read));

    QCOMPARE(Documents::saveComponents(code, item, parts, {}, QString(), read + 1), read + 2);
    QCOMPARE(components(), 1);
    int stored = -1;
    QCOMPARE(Documents::rollUpItemPrice(code, item, QStringLiteral("coalesce(sum(QuosMoney),0)"), QString(), read + 2, &stored), 10.0);
    QCOMPARE(stored, read + 3);
    QCOMPARE(VersionedEdits::readVersion(QStringLiteral("quote"), code), read + 3);
}

QTEST_MAIN(TestRecordVersions)
#include "tst_recordversions.moc"
