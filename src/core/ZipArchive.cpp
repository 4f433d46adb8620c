#include "ZipArchive.h"
#include "DbError.h"

#include <QDir>

#include <zlib.h>

#include <algorithm>

namespace {
quint16 u16(const uchar *p)
{
    return quint16(p[0] | (p[1] << 8));
}
quint32 u32(const uchar *p)
{
    return quint32(p[0]) | (quint32(p[1]) << 8) | (quint32(p[2]) << 16) | (quint32(p[3]) << 24);
}
constexpr quint32 EndOfDirectory = 0x06054b50;
constexpr quint32 DirectoryEntry = 0x02014b50;
constexpr quint32 LocalHeader = 0x04034b50;
}

ZipArchive::ZipArchive(const QString &fileName) : m_file(fileName)
{
    if (!m_file.open(QIODevice::ReadOnly))
        throw DbError(QStringLiteral("无法打开文件“%1”：%2").arg(QDir::toNativeSeparators(fileName), m_file.errorString()));
    m_size = m_file.size();
    m_data = m_size > 0 ? m_file.map(0, m_size) : nullptr;
    if (!m_data && m_size > 0) {
        m_copy = m_file.readAll();
        m_data = reinterpret_cast<const uchar *>(m_copy.constData());
        m_size = m_copy.size();
    }
    if (m_size < 22)
        fail();
    // The end record sits in the last 22 bytes plus an archive comment of at most 64 KB.
    qint64 end = -1;
    for (qint64 i = m_size - 22; i >= 0 && i >= m_size - 22 - 65535; --i) {
        if (u32(m_data + i) == EndOfDirectory) {
            end = i;
            break;
        }
    }
    if (end < 0)
        fail();
    const quint16 count = u16(m_data + end + 10);
    const quint32 dirSize = u32(m_data + end + 12);
    const quint32 dirOffset = u32(m_data + end + 16);
    if (dirOffset == 0xffffffffu || count == 0xffff || qint64(dirOffset) + dirSize > end)
        fail();
    qint64 p = dirOffset;
    for (int i = 0; i < count; ++i) {
        if (p + 46 > end || u32(m_data + p) != DirectoryEntry)
            fail();
        Entry e;
        e.flags = u16(m_data + p + 8);
        e.method = u16(m_data + p + 10);
        e.crc = u32(m_data + p + 16);
        e.packedSize = u32(m_data + p + 20);
        e.size = u32(m_data + p + 24);
        const quint16 nameLen = u16(m_data + p + 28);
        const quint16 extraLen = u16(m_data + p + 30);
        const quint16 commentLen = u16(m_data + p + 32);
        e.localOffset = u32(m_data + p + 42);
        if (p + 46 + nameLen > end)
            fail();
        const QString name = QString::fromUtf8(reinterpret_cast<const char *>(m_data + p + 46), nameLen);
        m_entries.insert(name, e);
        p += 46 + nameLen + extraLen + commentLen;
    }
}

ZipArchive::~ZipArchive() = default;

void ZipArchive::fail() const
{
    throw DbError(QStringLiteral("文件“%1”不是有效的 Excel 工作簿（.xlsx），或者已经损坏。").arg(QDir::toNativeSeparators(m_file.fileName())));
}

QByteArray ZipArchive::read(const QString &name, qint64 most) const
{
    const auto it = m_entries.constFind(name);
    if (it != m_entries.constEnd() && qint64(it->size) > most)
        fail();
    QByteArray out;
    readInPieces(name, [&out](const QByteArray &piece) { out += piece; });
    return out;
}

void ZipArchive::readInPieces(const QString &name, const std::function<void(const QByteArray &)> &sink, int piece) const
{
    const auto it = m_entries.constFind(name);
    if (it == m_entries.constEnd())
        fail();
    const Entry &e = *it;
    // Encrypted members and the 64-bit sizes of very large archives are not for workbooks.
    if ((e.flags & 0x1) || e.size == 0xffffffffu || e.packedSize == 0xffffffffu || qint64(e.size) > MaxMemberSize)
        fail();
    const qint64 local = e.localOffset;
    if (local + 30 > m_size || u32(m_data + local) != LocalHeader)
        fail();
    const qint64 start = local + 30 + u16(m_data + local + 26) + u16(m_data + local + 28);
    if (start + qint64(e.packedSize) > m_size)
        fail();
    uLong crc = crc32(0L, Z_NULL, 0);
    qint64 total = 0;
    if (e.method == 0) {
        if (e.packedSize != e.size)
            fail();
        for (qint64 at = 0; at < e.size; at += piece) {
            const QByteArray part(reinterpret_cast<const char *>(m_data + start + at), int(std::min<qint64>(piece, e.size - at)));
            crc = crc32(crc, reinterpret_cast<const Bytef *>(part.constData()), uInt(part.size()));
            sink(part);
        }
        total = e.size;
    } else if (e.method == 8) {
        z_stream z{};
        if (inflateInit2(&z, -MAX_WBITS) != Z_OK)
            fail();
        z.next_in = const_cast<Bytef *>(m_data + start);
        z.avail_in = e.packedSize;
        QByteArray buffer(piece, Qt::Uninitialized);
        int rc = Z_OK;
        while (rc != Z_STREAM_END) {
            z.next_out = reinterpret_cast<Bytef *>(buffer.data());
            z.avail_out = uInt(piece);
            rc = inflate(&z, Z_NO_FLUSH);
            const int produced = piece - int(z.avail_out);
            total += produced;
            // More than the directory promised, or no way forward: a damaged member.
            if ((rc != Z_OK && rc != Z_STREAM_END) || total > qint64(e.size) || (rc == Z_OK && produced == 0 && z.avail_in == 0)) {
                inflateEnd(&z);
                fail();
            }
            if (produced > 0) {
                crc = crc32(crc, reinterpret_cast<const Bytef *>(buffer.constData()), uInt(produced));
                try {
                    sink(QByteArray(buffer.constData(), produced));
                } catch (...) {
                    inflateEnd(&z);
                    throw;
                }
            }
        }
        inflateEnd(&z);
    } else {
        fail();
    }
    if (total != qint64(e.size) || crc != e.crc)
        fail();
}
