// The converter's output: an AtomicFile behind a large buffer, so that the
// many small pieces of a table or a text (a code, a space, a list) cost a
// copy each and a system call per 256 KiB. When asked, it keeps a CRC-32 of
// the bytes that pass through the buffer, which is the table's body
// checksum without a second pass over the output.
//
// Writes never fail on their own: a failed flush makes every later write a
// no-op, and commit() reports the first failure (AtomicFile).
#pragma once

#include "common/atomicfile.h"
#include "convert/crc32.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

namespace tarnel::convert {

class OutputStream
{
public:
    static constexpr std::size_t kBufferSize = 256 << 10;

    bool open(const char *target, std::string &err)
    {
        if (!m_file.open(target, err))
            return false;
        m_buf.reset(new char[kBufferSize]);
        return true;
    }

    // Bytes written from now on count in checksum().
    void set_checksummed(bool on) { m_crcOn = on; }
    std::uint32_t checksum() const { return m_crc; }

    bool seek(off_t offset) { return flush() && m_file.seek(offset); }

    void write(const void *data, std::size_t len)
    {
        if (len <= kBufferSize - m_used) { // the usual case: room in the buffer
            std::memcpy(m_buf.get() + m_used, data, len);
            m_used += len;
            return;
        }
        const char *p = static_cast<const char *>(data);
        while (len > 0) {
            if (m_used == kBufferSize && !flush())
                return;
            const std::size_t n = std::min(len, kBufferSize - m_used);
            std::memcpy(m_buf.get() + m_used, p, n);
            m_used += n;
            p += n;
            len -= n;
        }
    }
    void put(char c)
    {
        if (m_used == kBufferSize && !flush())
            return;
        m_buf[m_used++] = c;
    }

    // Writes at an offset, past the buffer (a header once the body is done).
    bool write_at(off_t offset, const void *data, std::size_t len)
    {
        return flush() && m_file.write_at(offset, data, len);
    }

    bool flush()
    {
        if (m_used == 0)
            return m_file.error_number() == 0;
        if (m_crcOn)
            m_crc = crc32_update(m_crc, m_buf.get(), m_used);
        const bool ok = m_file.write(m_buf.get(), m_used);
        m_used = 0;
        return ok;
    }

    bool commit(AtomicFile::Sync sync, std::string &err)
    {
        flush(); // a failure here is the one commit() reports
        return m_file.commit(sync, err);
    }

private:
    AtomicFile m_file;
    std::unique_ptr<char[]> m_buf;
    std::size_t m_used = 0;
    bool m_crcOn = false;
    std::uint32_t m_crc = 0;
};

} // namespace tarnel::convert
