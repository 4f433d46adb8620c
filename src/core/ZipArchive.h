#pragma once
// The ZIP archives under .xlsx workbooks, read through libzip: the directory
// is read once (with libzip's consistency checks of every member's own
// header), members are unpacked on request. A workbook is untrusted input, so
// on top of that the archive is held to what workbooks are: stored and
// deflated members, no encryption, no member larger than MaxMemberSize, no
// more than MaxMembers members, plain relative names each once, members that
// do not overlap, content of the size and checksum the directory gives.
// Anything else throws DbError naming the file.

#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>

struct zip;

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
    // As many members as an archive without 64-bit records can list; a
    // workbook has a few dozen.
    static constexpr qint64 MaxMembers = 0xfffe;

private:
    struct Entry {
        quint64 index = 0;
        quint16 method = 0;
        bool encrypted = false;
        quint64 size = 0;
    };
    [[noreturn]] void fail() const;
    QFile m_file;
    struct zip *m_zip = nullptr;
    QHash<QString, Entry> m_entries;
};
