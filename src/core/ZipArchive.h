#pragma once
// A small reader of ZIP archives (the container of .xlsx workbooks): the
// central directory is read once, members are inflated on request with zlib.
// Only what workbooks use is supported (stored and deflated members, no
// encryption, no ZIP64); anything else, a damaged archive or a member whose
// content does not match its checksum throws DbError naming the file.

#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>

class ZipArchive {
public:
    // Opens `fileName`; throws DbError when it is no ZIP archive.
    explicit ZipArchive(const QString &fileName);
    ~ZipArchive();
    ZipArchive(const ZipArchive &) = delete;
    ZipArchive &operator=(const ZipArchive &) = delete;

    QStringList names() const { return m_entries.keys(); }
    bool contains(const QString &name) const { return m_entries.contains(name); }
    // The content of member `name` (a path inside the archive, no leading "/");
    // refused when it unpacks to more than `most` bytes.
    QByteArray read(const QString &name, qint64 most = MaxMemberSize) const;
    // The same content handed to `sink` in pieces of at most `piece` bytes, so
    // that a large member need not be held whole; checked all the same.
    void readInPieces(const QString &name, const std::function<void(const QByteArray &)> &sink, int piece = 1 << 20) const;

    // Members larger than this when unpacked are refused (a damaged or hostile
    // archive must not take all the memory).
    static constexpr qint64 MaxMemberSize = 1024LL * 1024 * 1024;

private:
    struct Entry {
        quint16 method = 0;
        quint16 flags = 0;
        quint32 crc = 0;
        quint32 packedSize = 0;
        quint32 size = 0;
        quint32 localOffset = 0;
    };
    [[noreturn]] void fail() const;
    QFile m_file;
    const uchar *m_data = nullptr;
    qint64 m_size = 0;
    QByteArray m_copy;   // the archive in memory when it cannot be mapped
    QHash<QString, Entry> m_entries;
};
