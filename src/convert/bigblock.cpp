/*
 * BigBlock owns one buffer. Requests under 2 MiB come from new[]. Larger ones come from an
 * anonymous mapping padded by 2 MiB, so the data can start on a 2 MiB boundary, and the
 * whole-huge-page part is advised for huge pages. read_whole_file accepts only a regular file no
 * larger than maxSize, allocates its size plus one byte, and reads until that size or an early end
 * of file.
 */
#include "convert/bigblock.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tarnel::convert {

bool BigBlock::allocate(std::size_t bytes)
{
    release();
    constexpr std::size_t kHuge = std::size_t(2) << 20;
    if (bytes < kHuge) {
        // Too small for a huge page.
        m_small.reset(new (std::nothrow) unsigned char[std::max<std::size_t>(bytes, 1)]);
        m_data = m_small.get();
        return m_data != nullptr;
    }
    // Room to start on a huge-page boundary.
    const std::size_t len = (bytes + 4095) / 4096 * 4096;
    void *p =
        ::mmap(nullptr, len + kHuge, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED)
        return false;
    m_map = p;
    m_mapLength = len + kHuge;
    // Rounding the address up skips less than 2 MiB, so len bytes still fit inside the mapping.
    const std::uintptr_t aligned = (std::uintptr_t(p) + kHuge - 1) / kHuge * kHuge;
    m_data = reinterpret_cast<unsigned char *>(aligned);
#ifdef MADV_HUGEPAGE
    ::madvise(m_data, len / kHuge * kHuge, MADV_HUGEPAGE);
#endif
    return true;
}

void BigBlock::release()
{
    if (m_map)
        ::munmap(m_map, m_mapLength);
    m_map = nullptr;
    m_small.reset();
    m_data = nullptr;
}

bool read_whole_file(const char *path, std::uint64_t maxSize, FileBuffer &out, std::string &err)
{
    // O_NONBLOCK keeps open from waiting on a FIFO, which the fstat check then rejects.
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        err = std::string("cannot open \"") + path + "\": " + std::strerror(errno);
        return false;
    }
    struct stat st
    {
    };
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        err = std::string("\"") + path + "\" is not a regular file";
        ::close(fd);
        return false;
    }
    if (std::uint64_t(st.st_size) > maxSize) {
        err = std::string("\"") + path + "\" is too large";
        ::close(fd);
        return false;
    }
    const std::size_t size = std::size_t(st.st_size);
    if (!out.data.allocate(size + 1)) {
        err = std::string("out of memory reading \"") + path + "\"";
        ::close(fd);
        return false;
    }
    std::size_t got = 0;
    while (got < size) {
        const ssize_t n = ::read(fd, out.data.get() + got, size - got);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            err = std::string("cannot read \"") + path + "\": " + std::strerror(errno);
            ::close(fd);
            return false;
        }
        if (n == 0)
            break; // shrank while we read: take what is there
        got += std::size_t(n);
    }
    ::close(fd);
    out.size = got;
    return true;
}

} // namespace tarnel::convert
