// A full disk for the tests of saves: while a DiskFull lives, files of this
// process cannot grow past the given size (RLIMIT_FSIZE). SIGXFSZ is
// ignored, so a write past the limit fails with EFBIG instead of killing
// the process, as a write to a full disk fails with ENOSPC.
#pragma once

#include <csignal>
#include <sys/resource.h>

class DiskFull
{
public:
    explicit DiskFull(rlim_t bytes)
    {
        ::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit small = m_old;
        small.rlim_cur = bytes;
        m_ok = ::setrlimit(RLIMIT_FSIZE, &small) == 0;
    }
    ~DiskFull() { ::setrlimit(RLIMIT_FSIZE, &m_old); }
    DiskFull(const DiskFull &) = delete;
    DiskFull &operator=(const DiskFull &) = delete;
    bool ok() const { return m_ok; }

private:
    rlimit m_old{};
    bool m_ok = false;
};
