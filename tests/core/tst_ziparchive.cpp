// The archive under an .xlsx is untrusted input. Archives built byte by byte
// here lie about themselves in the ways hostile files do; each is refused as
// a damaged workbook naming the file, without unpacking more than a piece and
// without taking memory by what it claims. An honest archive built the same
// way reads back, so the refusals are not the builder's fault.

#include "core/DbError.h"
#include "core/ZipArchive.h"
#include "support/MemoryCeiling.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {
quint32 crc32Of(const QByteArray &data)
{
    quint32 crc = 0xffffffffu;
    for (const char ch : data) {
        crc ^= quint8(ch);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Raw deflate data: qCompress gives a 4-byte length, the zlib header and trailer around it.
QByteArray deflated(const QByteArray &data)
{
    const QByteArray z = qCompress(data, 9);
    return z.mid(6, z.size() - 10);
}

struct Member {
    QByteArray name;
    QByteArray packed;       // the bytes as they lie in the file
    quint16 method = 0;      // 0 stored, 8 deflated
    quint16 flags = 0;
    quint32 crc = 0;
    quint32 size = 0;        // the unpacked size both headers declare
    quint32 packedSize = 0;  // the packed size both headers declare
    qint64 offset = -1;      // where the directory says its header is; -1: where it was written
};

Member stored(const QByteArray &name, const QByteArray &content)
{
    return {name, content, 0, 0, crc32Of(content), quint32(content.size()), quint32(content.size())};
}

Member packed(const QByteArray &name, const QByteArray &content)
{
    const QByteArray d = deflated(content);
    return {name, d, 8, 0, crc32Of(content), quint32(content.size()), quint32(d.size())};
}

void put16(QByteArray &b, quint32 v)
{
    b.append(char(v & 0xff)).append(char((v >> 8) & 0xff));
}
void put32(QByteArray &b, quint32 v)
{
    put16(b, v & 0xffff);
    put16(b, v >> 16);
}

QByteArray localHeader(const Member &m)
{
    QByteArray b;
    put32(b, 0x04034b50);
    put16(b, 20);
    put16(b, m.flags);
    put16(b, m.method);
    put16(b, 0);
    put16(b, 0x21);
    put32(b, m.crc);
    put32(b, m.packedSize);
    put32(b, m.size);
    put16(b, quint32(m.name.size()));
    put16(b, 0);
    return b + m.name;
}

struct Shape {
    int declaredCount = -1;  // entries the end record claims; -1: as many as listed
    bool noEndRecord = false;
};

// Local headers and data, then the directory and the end record.
QByteArray archive(QList<Member> members, const Shape &shape = {})
{
    QByteArray out;
    for (Member &m : members) {
        const qint64 at = out.size();
        out += localHeader(m) + m.packed;
        if (m.offset < 0)
            m.offset = at;
    }
    const qint64 dirAt = out.size();
    QByteArray dir;
    for (const Member &m : members) {
        put32(dir, 0x02014b50);
        put16(dir, 20);
        put16(dir, 20);
        put16(dir, m.flags);
        put16(dir, m.method);
        put16(dir, 0);
        put16(dir, 0x21);
        put32(dir, m.crc);
        put32(dir, m.packedSize);
        put32(dir, m.size);
        put16(dir, quint32(m.name.size()));
        put16(dir, 0);
        put16(dir, 0);
        put16(dir, 0);
        put16(dir, 0);
        put32(dir, 0);
        put32(dir, quint32(m.offset));
        dir += m.name;
    }
    out += dir;
    if (shape.noEndRecord)
        return out;
    const quint32 count = shape.declaredCount < 0 ? quint32(members.size()) : quint32(shape.declaredCount);
    put32(out, 0x06054b50);
    put16(out, 0);
    put16(out, 0);
    put16(out, count);
    put16(out, count);
    put32(out, quint32(dir.size()));
    put32(out, quint32(dirAt));
    put16(out, 0);
    return out;
}

const QByteArray Sheet = "<worksheet><sheetData><row r=\"1\"><c r=\"A1\"><v>1</v></c></row></sheetData></worksheet>";

// The message every refusal gives.
const QString Damaged = QStringLiteral("不是有效的 Excel 工作簿（.xlsx），或者已经损坏");
}

class TestZipArchive : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

    QString write(const QString &name, const QByteArray &bytes)
    {
        const QString file = m_dir.filePath(name);
        QFile f(file);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            qFatal("archive not written");
        return file;
    }

    // Opens the archive and reads every member whole: the refusal may come at
    // either step, never after a member was handed out unchecked.
    static QString refusal(const QString &file)
    {
        try {
            ZipArchive zip(file);
            for (const QString &name : zip.names()) {
                zip.readInPieces(name, [](const QByteArray &) {});
                zip.read(name);
            }
        } catch (const DbError &e) {
            return e.message();
        }
        return {};
    }

private slots:
    void honestArchiveReads()
    {
        const QByteArray styles(200000, 'x');
        const QString file = write(QStringLiteral("honest.xlsx"),
                                   archive({stored("xl/worksheets/sheet1.xml", Sheet), packed("xl/styles.xml", styles),
                                            stored("xl/media/", QByteArray())}));
        ZipArchive zip(file);
        QCOMPARE(zip.names().size(), 2);   // a folder's own entry is no member
        QVERIFY(!zip.contains(QStringLiteral("xl/media/")));
        QCOMPARE(zip.read(QStringLiteral("xl/worksheets/sheet1.xml")), Sheet);
        QCOMPARE(zip.read(QStringLiteral("xl/styles.xml")), styles);
        QByteArray pieces;
        int count = 0;
        zip.readInPieces(QStringLiteral("xl/styles.xml"), [&](const QByteArray &p) { pieces += p; ++count; }, 65536);
        QCOMPARE(pieces, styles);
        QCOMPARE(count, 4);
        // Within its bound and one byte beyond it.
        QCOMPARE(zip.read(QStringLiteral("xl/styles.xml"), styles.size()).size(), styles.size());
        try {
            zip.read(QStringLiteral("xl/styles.xml"), styles.size() - 1);
            QFAIL("a member larger than asked for was read");
        } catch (const DbError &e) {
            QVERIFY2(e.message().contains(Damaged), qPrintable(e.message()));
        }
    }

    void hostileArchives_data()
    {
        QTest::addColumn<QByteArray>("bytes");

        // One member's packed data hold the next member's header and data, so
        // that the same bytes unpack twice (the way the densest bombs are built).
        {
            const Member inner = stored("xl/b.xml", Sheet);
            const QByteArray innerBytes = localHeader(inner) + inner.packed;
            Member outer = stored("xl/a.xml", innerBytes);
            Member second = inner;
            second.offset = 30 + outer.name.size();
            QByteArray bytes = localHeader(outer) + outer.packed;
            const qint64 dirAt = bytes.size();
            // The directory lists both: the outer at 0, the inner inside the outer's data.
            Member a = outer;
            a.offset = 0;
            QByteArray whole = archive({a, second});
            // Rebuild with the data laid out once: the directory of `whole` after `bytes`.
            const QByteArray dirAndEnd = whole.mid(whole.indexOf(QByteArray::fromHex("504b0102")));
            QByteArray overlapping = bytes + dirAndEnd;
            // The end record's directory offset must point at the directory in this layout.
            const qint64 endAt = overlapping.size() - 22;
            overlapping[endAt + 16] = char(dirAt & 0xff);
            overlapping[endAt + 17] = char((dirAt >> 8) & 0xff);
            overlapping[endAt + 18] = char((dirAt >> 16) & 0xff);
            overlapping[endAt + 19] = char((dirAt >> 24) & 0xff);
            QTest::newRow("overlapping members") << overlapping;
        }
        {
            Member m = packed("xl/worksheets/sheet1.xml", QByteArray(3 << 20, 'a'));
            m.size = 1000;
            QTest::newRow("unpacks to more than its size") << archive({m});
        }
        {
            Member m = packed("xl/worksheets/sheet1.xml", Sheet);
            m.size += 100;
            QTest::newRow("unpacks to less than its size") << archive({m});
        }
        {
            Member m = stored("xl/worksheets/sheet1.xml", Sheet);
            m.size += 100;
            QTest::newRow("stored, sizes disagree") << archive({m});
        }
        {
            Member m = packed("xl/worksheets/sheet1.xml", Sheet);
            m.crc ^= 1;
            QTest::newRow("wrong checksum") << archive({m});
        }
        {
            Member m = stored("xl/worksheets/sheet1.xml", Sheet);
            m.packedSize = 0x7fffffff;
            QTest::newRow("packed size beyond the file") << archive({m});
        }
        {
            Member m = stored("xl/worksheets/sheet1.xml", Sheet);
            m.offset = 0x10000000;
            QTest::newRow("header beyond the file") << archive({m});
        }
        {
            const QByteArray bytes = archive({stored("xl/a.xml", Sheet), stored("xl/b.xml", Sheet)}, {3});
            QTest::newRow("directory shorter than its count") << bytes;
            QByteArray cut = archive({stored("xl/a.xml", Sheet), stored("xl/b.xml", Sheet)}, {-1, true});
            cut.chop(30);
            QTest::newRow("cut inside the directory") << cut;
        }
        {
            Member m = packed("xl/worksheets/sheet1.xml", Sheet);
            m.size = 0xfffffff0u;
            QTest::newRow("declares 4 GB") << archive({m});
            m.size = quint32(ZipArchive::MaxMemberSize + 1);
            QTest::newRow("declares just over the bound") << archive({m});
        }
        for (const char *name : {"../xl/workbook.xml", "/xl/workbook.xml", "xl\\workbook.xml", "xl/./workbook.xml", "xl//workbook.xml",
                                 "C:/xl/workbook.xml", "xl/../../workbook.xml"})
            QTest::addRow("path %s", name) << archive({stored(name, Sheet)});
        QTest::newRow("same name twice") << archive({stored("xl/a.xml", Sheet), stored("xl/a.xml", "<other/>")});
        QTest::newRow("folder entry with content") << archive({stored("xl/", Sheet)});
        {
            Member m = stored("xl/a.xml", Sheet);
            m.flags = 1;
            QTest::newRow("encrypted member") << archive({m});
        }
        {
            Member m = stored("xl/a.xml", Sheet);
            m.method = 12;
            QTest::newRow("other packing method") << archive({m});
        }
        {
            QList<Member> many;
            for (int i = 0; i < ZipArchive::MaxMembers + 1; ++i)
                many << stored("m" + QByteArray::number(i), QByteArray());
            QTest::newRow("more members than the bound") << archive(many);
        }
    }
    void hostileArchives()
    {
        QFETCH(QByteArray, bytes);
        const QString file = write(QStringLiteral("hostile.xlsx"), bytes);
        const QString message = refusal(file);
        QVERIFY2(message.contains(Damaged), qPrintable(QStringLiteral("not refused as damage: ") + message));
        QVERIFY2(message.contains(QStringLiteral("hostile.xlsx")), qPrintable(message));
    }

    // Sizes are believed only as bounds: a member that claims a gigabyte is
    // refused before anything is set aside for it, one that claims a little
    // and unpacks to much is stopped after the first piece.
    void claimsTakeNoMemory()
    {
        Member huge = packed("xl/sharedStrings.xml", Sheet);
        huge.size = quint32(ZipArchive::MaxMemberSize - 1);
        Member bomb = packed("xl/worksheets/sheet1.xml", QByteArray(64 << 20, '\0'));
        bomb.size = 1 << 20;
        const QString file = write(QStringLiteral("claims.xlsx"), archive({huge, bomb}));
        MemoryCeiling ceiling(32L * 1024 * 1024);
        QVERIFY(ceiling.active());
        ZipArchive zip(file);
        QVERIFY_THROWS_EXCEPTION(DbError, zip.read(QStringLiteral("xl/sharedStrings.xml"), 16 << 20));
        // Read whole with no bound of its own, it unpacks its few bytes and is found short.
        QVERIFY_THROWS_EXCEPTION(DbError, zip.read(QStringLiteral("xl/sharedStrings.xml")));
        qint64 handed = 0;
        QVERIFY_THROWS_EXCEPTION(DbError, zip.readInPieces(QStringLiteral("xl/worksheets/sheet1.xml"),
                                                           [&](const QByteArray &p) { handed += p.size(); }));
        QVERIFY2(handed <= (1 << 20), qPrintable(QString::number(handed)));
    }
};

QTEST_GUILESS_MAIN(TestZipArchive)
#include "tst_ziparchive.moc"
