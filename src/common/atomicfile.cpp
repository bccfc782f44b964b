/*
 * Writes a file through a hidden temporary sibling and renames it over the target on commit.
 * open() removes any earlier temporary file, resets the failure state and creates the new one with
 * mkostemp. write(), write_at() and seek() act on its descriptor, and commit() sets the mode,
 * optionally syncs, then closes and renames. A write failure latches in m_failed and m_errno, so
 * commit() reports the first one. Each failing path in commit() ends in discard(), which closes
 * and unlinks whatever temporary file remains.
 */
#include "common/atomicfile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string errno_text(int err)
{
    return std::strerror(err);
}

// The file mode a new file gets from open(2) with 0666, read without
// changing the process umask (umask(2) is process-wide, and conversions may
// run on several threads).
mode_t default_file_mode()
{
    // Assumed when /proc/self/status cannot be read or has no Umask line; for example 022 gives
    // 0644.
    mode_t mask = 022;
    if (FILE *f = std::fopen("/proc/self/status", "re")) {
        char line[256];
        while (std::fgets(line, sizeof line, f)) {
            unsigned value = 0;
            if (std::sscanf(line, "Umask: %o", &value) == 1) {
                mask = mode_t(value) & 0777;
                break;
            }
        }
        std::fclose(f);
    }
    return 0666 & ~mask;
}

} // namespace

bool AtomicFile::open(const char *target, std::string &err)
{
    discard();
    m_failed = false;
    m_errno = 0;
    m_target = target;
    const std::size_t slash = m_target.rfind('/');
    // Splits at the last slash: "a/b" gives dir "a" and name "b", "/b" gives "/" and "b", "b"
    // gives "." and "b", and "a/" leaves no name.
    const std::string dir = slash == std::string::npos ? std::string(".")
                            : slash == 0               ? std::string("/")
                                                       : m_target.substr(0, slash);
    const std::string name = slash == std::string::npos ? m_target : m_target.substr(slash + 1);
    if (name.empty()) {
        err = "\"" + m_target + "\" names no file";
        m_errno = EISDIR;
        return false;
    }
    std::string pattern = dir + "/." + name + ".XXXXXX";
    // mkostemp replaces the six X's in place, so pattern then holds the real temporary name that
    // is kept in m_tmp.
    m_fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (m_fd < 0) {
        m_errno = errno;
        err = "cannot create a file in \"" + dir + "\": " + errno_text(m_errno);
        return false;
    }
    m_tmp = pattern;
    return true;
}

bool AtomicFile::fail(int err)
{
    if (!m_failed)
        m_errno = err;
    m_failed = true;
    return false;
}

bool AtomicFile::write(const void *data, std::size_t len)
{
    return write_at(-1, data, len);
}

bool AtomicFile::write_at(off_t offset, const void *data, std::size_t len)
{
    if (m_failed || m_fd < 0)
        return false;
    const char *p = static_cast<const char *>(data);
    while (len > 0) {
        // An offset of -1 writes at the current position, while pwrite leaves the position where
        // it was. A short write loops on the rest, and EINTR retries.
        const ssize_t n = offset < 0 ? ::write(m_fd, p, len) : ::pwrite(m_fd, p, len, offset);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return fail(errno);
        }
        p += n;
        len -= std::size_t(n);
        if (offset >= 0)
            offset += n;
    }
    return true;
}

bool AtomicFile::seek(off_t offset)
{
    return !m_failed && m_fd >= 0 && ::lseek(m_fd, offset, SEEK_SET) == offset;
}

bool AtomicFile::commit(Sync sync, std::string &err)
{
    if (m_fd < 0) {
        err = "\"" + m_target + "\" is not open";
        return false;
    }
    if (m_failed) {
        err = "cannot write \"" + m_tmp + "\": " + errno_text(m_errno);
        discard();
        return false;
    }
    // Keep the permissions of a file being replaced; a new file gets what
    // open(2) would have given it.
    struct stat st
    {
    };
    const mode_t mode = (::stat(m_target.c_str(), &st) == 0 && S_ISREG(st.st_mode))
                            ? (st.st_mode & 07777)
                            : default_file_mode();
    if (::fchmod(m_fd, mode) != 0 || (sync == Sync::ToDisk && ::fsync(m_fd) != 0)) {
        fail(errno);
        err = "cannot write \"" + m_tmp + "\": " + errno_text(m_errno);
        discard();
        return false;
    }
    const int fd = m_fd;
    // Cleared before closing so that a failing close is not followed by a second close in
    // discard().
    m_fd = -1;
    if (::close(fd) != 0) {
        fail(errno);
        err = "cannot write \"" + m_tmp + "\": " + errno_text(m_errno);
        discard();
        return false;
    }
    if (::rename(m_tmp.c_str(), m_target.c_str()) != 0) {
        fail(errno);
        err = "cannot replace \"" + m_target + "\": " + errno_text(m_errno);
        discard();
        return false;
    }
    // Cleared so that a later discard() or the destructor unlinks nothing once the file is in
    // place.
    m_tmp.clear();
    return true;
}

void AtomicFile::discard()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    if (!m_tmp.empty())
        ::unlink(m_tmp.c_str());
    m_tmp.clear();
}
