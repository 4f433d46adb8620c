#pragma once
// Lowers the process's address-space limit to what it uses now plus a little,
// for the lifetime of the object: larger allocations (Argon2id's 64 MiB) fail
// as they would on a machine out of memory. The old limit comes back after.

#include <QFile>
#include <sys/resource.h>
#include <unistd.h>

class MemoryCeiling {
public:
    explicit MemoryCeiling(long headroomBytes = 24L * 1024 * 1024)
    {
        getrlimit(RLIMIT_AS, &m_old);
        QFile statm(QStringLiteral("/proc/self/statm"));
        if (!statm.open(QIODevice::ReadOnly))
            return;
        const long pages = QString::fromLatin1(statm.readAll()).section(QLatin1Char(' '), 0, 0).toLong();
        rlimit low = m_old;
        low.rlim_cur = static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + static_cast<rlim_t>(headroomBytes);
        m_active = setrlimit(RLIMIT_AS, &low) == 0;
    }
    ~MemoryCeiling() { setrlimit(RLIMIT_AS, &m_old); }
    bool active() const { return m_active; }
private:
    rlimit m_old{};
    bool m_active = false;
};
