#include "ZipArchive.h"
#include "DbError.h"

#include <QDir>

#include <zip.h>

#include <memory>
#include <unistd.h>

namespace {
// Every member takes at least its local header (30 bytes and the name), its
// packed data and its directory entry (46 bytes and the name) in the file;
// the end record takes 22 bytes.
constexpr quint64 LocalHeaderSize = 30;
constexpr quint64 DirectoryEntrySize = 46;
constexpr quint64 EndRecordSize = 22;

// A member name as workbooks write them: a relative path of plain parts.
bool plainName(const QString &name)
{
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || name.contains(QChar(0))
        || (name.size() > 1 && name.at(1) == QLatin1Char(':')))
        return false;
    const QStringList parts = name.split(QLatin1Char('/'));
    for (int i = 0; i < parts.size(); ++i) {
        const QString &part = parts.at(i);
        // Only a folder's own entry ends in "/".
        if (part == QLatin1String("..") || part == QLatin1String(".") || (part.isEmpty() && i != parts.size() - 1))
            return false;
    }
    return true;
}

struct FileCloser {
    void operator()(zip_file_t *f) const { zip_fclose(f); }
};
}

ZipArchive::ZipArchive(const QString &fileName) : m_file(fileName)
{
    if (!m_file.open(QIODevice::ReadOnly))
        throw DbError(QStringLiteral("无法打开文件“%1”：%2").arg(QDir::toNativeSeparators(fileName), m_file.errorString()));
    const qint64 fileSize = m_file.size();
    // The archive is read through the handle opened here, so it is the same
    // file from the directory to the last member. libzip closes its copy.
    const int fd = ::dup(m_file.handle());
    if (fd < 0)
        fail();
    int error = 0;
    m_zip = zip_fdopen(fd, ZIP_CHECKCONS, &error);
    if (!m_zip) {
        ::close(fd);
        fail();
    }
    const zip_int64_t count = zip_get_num_entries(m_zip, 0);
    if (count < 0 || count > MaxMembers)
        fail();
    quint64 taken = EndRecordSize;
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(m_zip, zip_uint64_t(i), 0, &st) != 0)
            fail();
        const zip_uint64_t needed = ZIP_STAT_NAME | ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD | ZIP_STAT_ENCRYPTION_METHOD;
        if ((st.valid & needed) != needed || !st.name)
            fail();
        const QByteArray raw(st.name);
        const QString name = QString::fromUtf8(raw);
        if (!plainName(name) || m_entries.contains(name))
            fail();
        // Members whose packed data lie over one another (one member's data
        // holding the next one's header, the way archives that unpack to far
        // more than they hold are built) need more room than the file has.
        const char *stored = zip_get_name(m_zip, zip_uint64_t(i), ZIP_FL_ENC_RAW);
        const quint64 nameBytes = stored ? qstrlen(stored) : quint64(raw.size());
        taken += LocalHeaderSize + DirectoryEntrySize + 2 * nameBytes + quint64(st.comp_size);
        if (st.comp_size > quint64(fileSize) || taken > quint64(fileSize))
            fail();
        // A folder's own entry holds nothing and is no member.
        if (name.endsWith(QLatin1Char('/'))) {
            if (st.size != 0)
                fail();
            continue;
        }
        Entry e;
        e.index = zip_uint64_t(i);
        e.method = st.comp_method;
        e.encrypted = st.encryption_method != ZIP_EM_NONE;
        e.size = st.size;
        m_entries.insert(name, e);
    }
}

ZipArchive::~ZipArchive()
{
    if (m_zip)
        zip_discard(m_zip);
}

void ZipArchive::fail() const
{
    throw DbError(QStringLiteral("文件“%1”不是有效的 Excel 工作簿（.xlsx），或者已经损坏。").arg(QDir::toNativeSeparators(m_file.fileName())));
}

QByteArray ZipArchive::read(const QString &name, qint64 most) const
{
    const auto it = m_entries.constFind(name);
    if (it != m_entries.constEnd() && it->size > quint64(most))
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
    // Encrypted members, other packing methods and members larger than any
    // workbook's are not for the import.
    if (e.encrypted || (e.method != ZIP_CM_STORE && e.method != ZIP_CM_DEFLATE) || e.size > quint64(MaxMemberSize))
        fail();
    const std::unique_ptr<zip_file_t, FileCloser> file(zip_fopen_index(m_zip, e.index, 0));
    if (!file)
        fail();
    QByteArray buffer(piece, Qt::Uninitialized);
    quint64 total = 0;
    for (;;) {
        // libzip checks the checksum and the size the directory gives when
        // the member ends; a read fails on damage.
        const zip_int64_t got = zip_fread(file.get(), buffer.data(), zip_uint64_t(piece));
        if (got < 0)
            fail();
        if (got == 0)
            break;
        total += quint64(got);
        // More than the directory promised: a damaged member, stopped at once.
        if (total > e.size)
            fail();
        sink(QByteArray(buffer.constData(), qsizetype(got)));
    }
    if (total != e.size)
        fail();
}
