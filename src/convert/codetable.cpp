// Conversion between the text form and the binary form of a code table.
// FORMAT.md describes both forms; the comments here say how the code keeps
// the promises made there (whole-or-nothing output, no trust in the input).
#include "convert/codetable.h"

#include "convert/crc32.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <memory>
#include <new>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_set>

namespace tarnel::convert {
namespace {

constexpr unsigned char kMagic[8] = {'T', 'A', 'R', 'N', 'E', 'L', 'M', 'B'};
constexpr std::uint16_t kMajorVersion = 1;
constexpr std::uint16_t kMinorVersion = 0;
constexpr std::uint32_t kHeaderSize = 64;
constexpr std::uint32_t kRecordSize = 12;
constexpr std::size_t kWriteBufferSize = 256 << 10;

// ---------------------------------------------------------------- bytes ---

inline void put_u16(unsigned char *p, std::uint16_t v)
{
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
}
inline void put_u32(unsigned char *p, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<unsigned char>(v >> (8 * i));
}
inline std::uint16_t get_u16(const unsigned char *p)
{
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
inline std::uint32_t get_u32(const unsigned char *p)
{
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
           (std::uint32_t(p[3]) << 24);
}

inline bool is_code_letter(unsigned char c)
{
    return c >= 'a' && c <= 'z';
}
inline bool is_separator(unsigned char c)
{
    return c == ' ' || c == '\t';
}

// Length of the well-formed UTF-8 sequence that starts with the non-ASCII
// byte at p, or 0 when it is not one (stray continuation byte, overlong form,
// surrogate, beyond U+10FFFF, cut short).
inline std::size_t utf8_sequence(const unsigned char *p, std::size_t avail)
{
    const unsigned c = p[0];
    if (c >= 0xC2 && c <= 0xDF)
        return (avail >= 2 && (p[1] & 0xC0) == 0x80) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
        if (avail < 3)
            return 0;
        const unsigned c1 = p[1];
        if ((c1 & 0xC0) != 0x80 || (p[2] & 0xC0) != 0x80)
            return 0;
        if ((c == 0xE0 && c1 < 0xA0) || (c == 0xED && c1 > 0x9F))
            return 0;
        return 3;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        if (avail < 4)
            return 0;
        const unsigned c1 = p[1];
        if ((c1 & 0xC0) != 0x80 || (p[2] & 0xC0) != 0x80 || (p[3] & 0xC0) != 0x80)
            return 0;
        if ((c == 0xF0 && c1 < 0x90) || (c == 0xF4 && c1 > 0x8F))
            return 0;
        return 4;
    }
    return 0;
}

std::string errno_text(int err)
{
    return std::strerror(err);
}

// ----------------------------------------------------------------- files ---

// Memory for the big arrays of a conversion (the file read, the line
// entries): an anonymous mapping aligned so that the kernel can back it with
// huge pages. Tens of megabytes in 4 KiB pages mean thousands of page faults,
// which on a virtual machine cost about as much as the conversion itself.
class BigBlock
{
public:
    BigBlock() = default;
    BigBlock(const BigBlock &) = delete;
    BigBlock &operator=(const BigBlock &) = delete;
    ~BigBlock() { release(); }

    bool allocate(std::size_t bytes)
    {
        release();
        constexpr std::size_t kHuge = std::size_t(2) << 20;
        if (bytes < kHuge) {
            // Too small for a huge page.
            m_small.reset(new (std::nothrow) unsigned char[std::max<std::size_t>(bytes, 1)]);
            m_data = m_small.get();
            return m_data != nullptr;
        }
        // Room to start on a huge-page boundary; only whole huge pages are
        // marked, so the tail stays in small pages and the block takes no
        // more memory than it uses.
        const std::size_t len = (bytes + 4095) / 4096 * 4096;
        void *p = ::mmap(nullptr, len + kHuge, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS,
                         -1, 0);
        if (p == MAP_FAILED)
            return false;
        m_map = p;
        m_mapLength = len + kHuge;
        const std::uintptr_t aligned = (std::uintptr_t(p) + kHuge - 1) / kHuge * kHuge;
        m_data = reinterpret_cast<unsigned char *>(aligned);
#ifdef MADV_HUGEPAGE
        ::madvise(m_data, len / kHuge * kHuge, MADV_HUGEPAGE);
#endif
        return true;
    }
    unsigned char *get() const
    {
        return m_data;
    }

private:
    void release()
    {
        if (m_map)
            ::munmap(m_map, m_mapLength);
        m_map = nullptr;
        m_small.reset();
        m_data = nullptr;
    }

    std::unique_ptr<unsigned char[]> m_small;
    void *m_map = nullptr;
    std::size_t m_mapLength = 0;
    unsigned char *m_data = nullptr;
};

struct Buffer
{
    BigBlock data;
    std::size_t size = 0;
};

// Reads a whole regular file. Opening without blocking and refusing anything
// but a regular file keeps a FIFO or a device given as a table from hanging
// or flooding the caller.
bool read_whole_file(const char *path, std::uint64_t maxSize, Buffer &out, std::string &err)
{
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        err = std::string("cannot open \"") + path + "\": " + errno_text(errno);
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
            err = std::string("cannot read \"") + path + "\": " + errno_text(errno);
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

// The file mode a new file gets from open(2) with 0666, read without
// changing the process umask (umask(2) is process-wide, and conversions may
// run on several threads).
mode_t default_file_mode()
{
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

// Output written whole or not at all: the bytes go to a temporary file in
// the destination's directory, which replaces the destination by rename(2)
// only after everything was written. Anything short of commit() removes the
// temporary file and leaves the destination untouched.
class AtomicOutput
{
public:
    AtomicOutput() = default;
    AtomicOutput(const AtomicOutput &) = delete;
    AtomicOutput &operator=(const AtomicOutput &) = delete;
    ~AtomicOutput() { discard(); }

    bool open(const char *target, std::string &err)
    {
        m_target = target;
        const std::size_t slash = m_target.rfind('/');
        const std::string dir = slash == std::string::npos ? std::string(".")
                                : slash == 0               ? std::string("/")
                                                           : m_target.substr(0, slash);
        const std::string name = slash == std::string::npos ? m_target : m_target.substr(slash + 1);
        if (name.empty()) {
            err = "\"" + m_target + "\" names no file";
            return false;
        }
        std::string pattern = dir + "/." + name + ".XXXXXX";
        m_fd = ::mkostemp(pattern.data(), O_CLOEXEC);
        if (m_fd < 0) {
            err = "cannot create a file in \"" + dir + "\": " + errno_text(errno);
            return false;
        }
        m_tmp = pattern;
        m_buf.reset(new char[kWriteBufferSize]);
        return true;
    }

    void set_checksummed(bool on) { m_crcOn = on; }
    std::uint32_t checksum() const { return m_crc; }

    bool seek(off_t offset) { return flush() && ::lseek(m_fd, offset, SEEK_SET) == offset; }

    void write(const void *data, std::size_t len)
    {
        if (len <= kWriteBufferSize - m_used) { // the usual case: room in the buffer
            std::memcpy(m_buf.get() + m_used, data, len);
            m_used += len;
            return;
        }
        const char *p = static_cast<const char *>(data);
        while (len > 0) {
            if (m_used == kWriteBufferSize && !flush())
                return;
            const std::size_t n = std::min(len, kWriteBufferSize - m_used);
            std::memcpy(m_buf.get() + m_used, p, n);
            m_used += n;
            p += n;
            len -= n;
        }
    }
    void put(char c)
    {
        if (m_used == kWriteBufferSize && !flush())
            return;
        m_buf[m_used++] = c;
    }

    bool write_at(off_t offset, const void *data, std::size_t len)
    {
        if (!flush())
            return false;
        return write_all(data, len, offset);
    }

    bool flush()
    {
        if (m_failed)
            return false;
        if (m_used == 0)
            return true;
        if (m_crcOn)
            m_crc = crc32_update(m_crc, m_buf.get(), m_used);
        const bool ok = write_all(m_buf.get(), m_used, -1);
        m_used = 0;
        return ok;
    }

    // durable: sync the data to disk before the rename, so that a crash
    // right after it cannot leave an empty file under the destination's
    // name. Tables need that (the engine loads them, nothing else holds
    // their content); a text export can be made again from its table.
    bool commit(std::string &err, bool durable)
    {
        if (!flush()) {
            err = "cannot write \"" + m_tmp + "\": " + errno_text(m_errno);
            return false;
        }
        // Keep the permissions of a table being replaced; a new file gets
        // what open(2) would have given it.
        struct stat st
        {
        };
        const mode_t mode = (::stat(m_target.c_str(), &st) == 0 && S_ISREG(st.st_mode))
                                ? (st.st_mode & 07777)
                                : default_file_mode();
        if (::fchmod(m_fd, mode) != 0 || (durable && ::fsync(m_fd) != 0)) {
            err = "cannot write \"" + m_tmp + "\": " + errno_text(errno);
            return false;
        }
        const int fd = m_fd;
        m_fd = -1;
        if (::close(fd) != 0) {
            err = "cannot write \"" + m_tmp + "\": " + errno_text(errno);
            ::unlink(m_tmp.c_str());
            m_tmp.clear();
            return false;
        }
        if (::rename(m_tmp.c_str(), m_target.c_str()) != 0) {
            err = "cannot replace \"" + m_target + "\": " + errno_text(errno);
            ::unlink(m_tmp.c_str());
            m_tmp.clear();
            return false;
        }
        m_tmp.clear();
        return true;
    }

private:
    bool write_all(const void *data, std::size_t len, off_t offset)
    {
        const char *p = static_cast<const char *>(data);
        while (len > 0) {
            const ssize_t n = offset < 0 ? ::write(m_fd, p, len) : ::pwrite(m_fd, p, len, offset);
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                m_errno = errno;
                m_failed = true;
                return false;
            }
            p += n;
            len -= std::size_t(n);
            if (offset >= 0)
                offset += n;
        }
        return true;
    }

    void discard()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
        if (!m_tmp.empty())
            ::unlink(m_tmp.c_str());
        m_tmp.clear();
    }

    std::string m_target;
    std::string m_tmp;
    int m_fd = -1;
    std::unique_ptr<char[]> m_buf;
    std::size_t m_used = 0;
    bool m_failed = false;
    int m_errno = 0;
    bool m_crcOn = false;
    std::uint32_t m_crc = 0;
};

// ---------------------------------------------------------------- header ---

struct Header
{
    std::uint32_t codeCount = 0;
    std::uint32_t entryCount = 0;
    std::uint32_t longestCode = 0;
    std::uint32_t fileSize = 0;
    std::uint32_t codesOffset = 0;
    std::uint32_t codesSize = 0;
    std::uint32_t candsOffset = 0;
    std::uint32_t candsSize = 0;
    std::uint32_t bodyCrc = 0;
};

void encode_header(const Header &h, unsigned char out[kHeaderSize])
{
    std::memset(out, 0, kHeaderSize);
    std::memcpy(out, kMagic, sizeof kMagic);
    put_u16(out + 8, kMajorVersion);
    put_u16(out + 10, kMinorVersion);
    put_u32(out + 12, kHeaderSize);
    put_u32(out + 16, h.codeCount);
    put_u32(out + 20, h.entryCount);
    put_u32(out + 24, h.longestCode);
    put_u32(out + 28, 0); // flags
    put_u32(out + 32, h.fileSize);
    put_u32(out + 36, kHeaderSize); // index offset
    put_u32(out + 40, h.codesOffset);
    put_u32(out + 44, h.codesSize);
    put_u32(out + 48, h.candsOffset);
    put_u32(out + 52, h.candsSize);
    put_u32(out + 56, h.bodyCrc);
    put_u32(out + 60, crc32_update(0, out, 60));
}

// Checks everything the header alone can tell: that this is a table of a
// version we read, that it describes a file of exactly the size we have, and
// that its regions follow each other without gap or overlap.
bool decode_header(const unsigned char *p, std::uint64_t actualSize, Header &h, std::string &err)
{
    if (actualSize < kHeaderSize || std::memcmp(p, kMagic, sizeof kMagic) != 0) {
        err = "not a code table";
        return false;
    }
    if (get_u32(p + 60) != crc32_update(0, p, 60)) {
        err = "the table header is corrupted";
        return false;
    }
    if (get_u16(p + 8) != kMajorVersion) {
        err = "unsupported table version " + std::to_string(get_u16(p + 8));
        return false;
    }
    if (get_u32(p + 12) != kHeaderSize || get_u32(p + 28) != 0 || get_u32(p + 36) != kHeaderSize) {
        err = "unsupported table layout";
        return false;
    }
    h.codeCount = get_u32(p + 16);
    h.entryCount = get_u32(p + 20);
    h.longestCode = get_u32(p + 24);
    h.fileSize = get_u32(p + 32);
    h.codesOffset = get_u32(p + 40);
    h.codesSize = get_u32(p + 44);
    h.candsOffset = get_u32(p + 48);
    h.candsSize = get_u32(p + 52);
    h.bodyCrc = get_u32(p + 56);
    if (h.fileSize != actualSize) {
        err = h.fileSize > actualSize ? "the table is truncated" : "the table has trailing data";
        return false;
    }
    const std::uint64_t n = h.codeCount;
    if (n == 0 || h.longestCode == 0 || h.longestCode > kMaxCodeLength || h.entryCount < n ||
        h.codesSize < n || h.candsSize < n ||
        std::uint64_t(h.codesOffset) != kHeaderSize + n * kRecordSize ||
        std::uint64_t(h.candsOffset) != std::uint64_t(h.codesOffset) + h.codesSize ||
        std::uint64_t(h.fileSize) != std::uint64_t(h.candsOffset) + h.candsSize) {
        err = "the table header is inconsistent";
        return false;
    }
    return true;
}

struct Token
{
    std::uint32_t offset;
    std::uint32_t length;
};

// The candidates of one line. Cleared for every line and grown only by a
// line longer than any before, so adding one is a store and a compare.
class TokenList
{
public:
    void clear() { m_size = 0; }
    void push_back(const Token &t)
    {
        if (m_size == m_items.size())
            m_items.resize(m_items.size() * 2 + 32);
        m_items[m_size++] = t;
    }
    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    const Token &operator[](std::size_t i) const { return m_items[i]; }
    const Token &front() const { return m_items[0]; }
    const Token &back() const { return m_items[m_size - 1]; }
    const Token *begin() const { return m_items.data(); }
    const Token *end() const { return m_items.data() + m_size; }

private:
    std::vector<Token> m_items;
    std::size_t m_size = 0;
};

// Whether a candidate occurs twice among the tokens. Short lists (nearly all
// of them) are compared pairwise; long ones go through a hash set.
bool has_repeats(const TokenList &tokens, const unsigned char *text,
                 std::unordered_set<std::string_view> &seen)
{
    const std::size_t n = tokens.size();
    if (n < 2)
        return false;
    const char *base = reinterpret_cast<const char *>(text);
    if (n <= 16) {
        for (std::size_t i = 1; i < n; ++i)
            for (std::size_t j = 0; j < i; ++j)
                if (tokens[i].length == tokens[j].length &&
                    std::memcmp(base + tokens[i].offset, base + tokens[j].offset,
                                tokens[i].length) == 0)
                    return true;
        return false;
    }
    seen.clear();
    for (const Token &tok : tokens)
        if (!seen.insert(std::string_view(base + tok.offset, tok.length)).second)
            return true;
    return false;
}

// Checks one stored candidate list against what the writer produces:
// candidates joined by single spaces, each non-empty, valid UTF-8, free of
// control characters, none twice. Returns how many there are, or 0 when the
// list breaks a rule. `tokens` and `seen` are scratch space.
std::uint32_t count_stored_candidates(const unsigned char *p, std::size_t len, TokenList &tokens,
                                      std::unordered_set<std::string_view> &seen)
{
    if (len == 0 || p[0] == ' ' || p[len - 1] == ' ')
        return 0;
    tokens.clear();
    std::size_t start = 0;
    std::size_t i = 0;
    while (i < len) {
        const unsigned char c = p[i];
        if (c < 0x80) {
            if (c == ' ') {
                if (p[i + 1] == ' ') // i + 1 < len: the list does not end in a space
                    return 0;
                tokens.push_back({std::uint32_t(start), std::uint32_t(i - start)});
                start = i + 1;
            } else if (c < 0x20 || c == 0x7F) {
                return 0;
            }
            ++i;
            continue;
        }
        const std::size_t k = utf8_sequence(p + i, len - i);
        if (k == 0)
            return 0;
        i += k;
    }
    tokens.push_back({std::uint32_t(start), std::uint32_t(len - start)});
    if (has_repeats(tokens, p, seen))
        return 0;
    return std::uint32_t(tokens.size());
}

// ------------------------------------------------------------ text parse ---

// One line of the text, 16 bytes: a table has as many as it has codes, so
// this is most of a conversion's memory besides the text itself.
struct Entry
{
    std::uint32_t codeOffset;  // in the text
    std::uint32_t candsOffset; // in the text, or in the side buffer when inSide
    std::uint32_t candsLength;
    std::uint16_t candCount; // kManyCandidates: count them again when needed
    std::uint8_t codeLength;
    std::uint8_t inSide;
};
static_assert(sizeof(Entry) == 16, "Entry is meant to stay small");
static_assert(kMaxCodeLength <= 255, "code lengths are kept in a byte");
constexpr std::uint16_t kManyCandidates = 0xFFFF;

inline std::uint16_t small_count(std::uint64_t n)
{
    return n >= kManyCandidates ? kManyCandidates : std::uint16_t(n);
}

// The entries of a text: at most one per line, so the line count is an
// exact bound and the array never grows.
class EntryArray
{
public:
    bool reserve(std::size_t n)
    {
        m_capacity = n;
        return m_block.allocate(n * sizeof(Entry));
    }
    void push_back(const Entry &e) { begin()[m_size++] = e; }
    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    void resize(std::size_t n) { m_size = std::min(n, m_size); }
    Entry *begin() const { return reinterpret_cast<Entry *>(m_block.get()); }
    Entry *end() const { return begin() + m_size; }
    Entry &operator[](std::size_t i) const { return begin()[i]; }

private:
    BigBlock m_block;
    std::size_t m_size = 0;
    std::size_t m_capacity = 0;
};

struct ParsedText
{
    EntryArray entries;
    std::string side; // candidate lists that had to be rewritten
};

// Counts line feeds eight bytes at a time.
std::size_t count_line_feeds(const unsigned char *p, std::size_t n)
{
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
    constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7FULL;
    std::size_t count = 0;
    while (n >= 8) {
        std::uint64_t w;
        std::memcpy(&w, p, 8);
        const std::uint64_t x = w ^ (kOnes * '\n'); // a zero byte where a line feed was
        // High bit of each byte set exactly where x has a zero byte.
        const std::uint64_t zero = ~(((x & kLow7) + kLow7) | x | kLow7);
        // One bit per line feed, at the top of its byte: sum the bytes.
        count += std::size_t(((zero >> 7) * kOnes) >> 56);
        p += 8;
        n -= 8;
    }
    while (n--)
        count += *p++ == '\n';
    return count;
}

class TextParser
{
public:
    TextParser(const unsigned char *text, std::size_t size) : m_text(text), m_size(size) {}

    bool parse(ParsedText &out, std::string &err)
    {
        std::size_t pos = 0;
        if (m_size >= 3 && std::memcmp(m_text, "\xEF\xBB\xBF", 3) == 0)
            pos = 3;
        // At most one entry per line: reserve exactly that.
        if (!out.entries.reserve(count_line_feeds(m_text + pos, m_size - pos) + 1)) {
            err = "out of memory";
            return false;
        }
        std::uint64_t lineNo = 0;
        while (pos < m_size) {
            ++lineNo;
            if (!parse_line(pos, out, err)) {
                err = "line " + std::to_string(lineNo) + ": " + err;
                return false;
            }
        }
        if (out.entries.empty()) {
            err = "the text holds no table entry";
            return false;
        }
        return true;
    }

private:
    // A line ends at a line feed, at a carriage return right before one (or
    // before the end of the text), or at the end of the text.
    bool at_line_end(std::size_t p) const
    {
        return p == m_size || m_text[p] == '\n' ||
               (m_text[p] == '\r' && (p + 1 == m_size || m_text[p + 1] == '\n'));
    }
    std::size_t after_line_end(std::size_t p) const
    {
        if (p == m_size)
            return p;
        if (m_text[p] == '\n')
            return p + 1;
        return p + 1 == m_size ? m_size : p + 2; // CR LF, or CR at the end
    }

    // Parses the line starting at pos and moves pos to the next line. The
    // bytes are looked at once: the scan finds the line's end on its way.
    bool parse_line(std::size_t &pos, ParsedText &out, std::string &err)
    {
        const unsigned char *t = m_text;
        const std::size_t n = m_size;
        std::size_t p = pos;
        while (p < n && is_separator(t[p]))
            ++p;
        if (at_line_end(p)) {
            pos = after_line_end(p); // blank line
            return true;
        }
        bool clean = true; // the candidates can be taken as they stand
        const std::size_t codeStart = p;
        while (p < n && is_code_letter(t[p]))
            ++p;
        const std::size_t codeLength = p - codeStart;
        if (codeLength == 0 || (!at_line_end(p) && !is_separator(t[p]))) {
            err = "a code is made of the lower-case letters a to z only";
            return false;
        }
        if (codeLength > kMaxCodeLength) {
            err = "the code is longer than " + std::to_string(kMaxCodeLength) + " letters";
            return false;
        }
        // Candidates: runs of anything but separators, which must be valid
        // UTF-8 without control characters.
        m_tokens.clear();
        if (!at_line_end(p) && (t[p] != ' ' || (p + 1 < n && is_separator(t[p + 1]))))
            clean = false;
        while (p < n && is_separator(t[p]))
            ++p;
        std::size_t tokenStart = p;
        while (p < n) {
            const unsigned char c = t[p];
            if (c < 0x80) {
                if (c == '\n')
                    break;
                if (is_separator(c)) {
                    m_tokens.push_back({std::uint32_t(tokenStart), std::uint32_t(p - tokenStart)});
                    if (c != ' ' || (p + 1 < n && is_separator(t[p + 1])))
                        clean = false;
                    while (p < n && is_separator(t[p]))
                        ++p;
                    if (at_line_end(p))
                        clean = false; // trailing separators
                    tokenStart = p;
                    continue;
                }
                if (c == '\r' && at_line_end(p))
                    break;
                if (c < 0x20 || c == 0x7F) {
                    err = "control character in a candidate";
                    return false;
                }
                ++p;
                continue;
            }
            const std::size_t k = utf8_sequence(t + p, n - p);
            if (k == 0) {
                err = "a candidate is not valid UTF-8";
                return false;
            }
            p += k;
        }
        if (p > tokenStart)
            m_tokens.push_back({std::uint32_t(tokenStart), std::uint32_t(p - tokenStart)});
        pos = after_line_end(p);
        if (m_tokens.empty()) {
            err = "a code needs at least one candidate";
            return false;
        }
        if (has_repeats(m_tokens, m_text, m_seen))
            clean = false;

        Entry e{};
        e.codeOffset = std::uint32_t(codeStart);
        e.codeLength = std::uint8_t(codeLength);
        if (clean) {
            const Token &last = m_tokens.back();
            e.candsOffset = m_tokens.front().offset;
            e.candsLength = last.offset + last.length - m_tokens.front().offset;
            e.candCount = small_count(m_tokens.size());
        } else {
            // Separators to normalise or repeats to drop: keep a rewritten
            // copy. Repeats keep their first place.
            e.inSide = 1;
            e.candsOffset = std::uint32_t(out.side.size());
            m_seen.clear();
            std::uint32_t count = 0;
            for (const Token &tok : m_tokens) {
                const std::string_view v(reinterpret_cast<const char *>(t) + tok.offset,
                                         tok.length);
                if (!m_seen.insert(v).second)
                    continue;
                if (count++)
                    out.side.push_back(' ');
                out.side.append(v);
            }
            e.candCount = small_count(count);
            e.candsLength = std::uint32_t(out.side.size()) - e.candsOffset;
        }
        out.entries.push_back(e);
        return true;
    }

    const unsigned char *m_text;
    std::size_t m_size;
    TokenList m_tokens;
    std::unordered_set<std::string_view> m_seen;
};

// Sorts the entries by code (byte order) and merges the lines of a code that
// the text gave more than once: candidates in the order of the file, repeats
// dropped. Text that is already in order (the usual case) is only scanned.
void sort_and_merge(const unsigned char *text, ParsedText &parsed)
{
    EntryArray &v = parsed.entries;
    const char *base = reinterpret_cast<const char *>(text);
    auto code = [base](const Entry &e) {
        return std::string_view(base + e.codeOffset, e.codeLength);
    };

    bool strictlySorted = true;
    for (std::size_t i = 1; i < v.size(); ++i) {
        if (!(code(v[i - 1]) < code(v[i]))) {
            strictlySorted = false;
            break;
        }
    }
    if (strictlySorted)
        return;

    // Ties broken by place in the file, so merged candidates keep file order
    // without the extra memory of a stable sort.
    std::sort(v.begin(), v.end(), [&code](const Entry &a, const Entry &b) {
        const int c = code(a).compare(code(b));
        return c != 0 ? c < 0 : a.codeOffset < b.codeOffset;
    });

    std::size_t w = 0;
    std::string merged;
    std::unordered_set<std::string_view> seen;
    for (std::size_t i = 0; i < v.size();) {
        std::size_t j = i + 1;
        while (j < v.size() && code(v[j]) == code(v[i]))
            ++j;
        if (j == i + 1) {
            v[w++] = v[i];
            i = j;
            continue;
        }
        merged.clear();
        seen.clear();
        std::uint32_t count = 0;
        for (std::size_t k = i; k < j; ++k) {
            const char *src = v[k].inSide ? parsed.side.data() : base;
            const std::string_view list(src + v[k].candsOffset, v[k].candsLength);
            std::size_t start = 0;
            while (start <= list.size()) {
                std::size_t stop = list.find(' ', start);
                if (stop == std::string_view::npos)
                    stop = list.size();
                const std::string_view cand = list.substr(start, stop - start);
                if (seen.insert(cand).second) {
                    if (count++)
                        merged.push_back(' ');
                    merged.append(cand);
                }
                start = stop + 1;
            }
        }
        // `seen` points into the side buffer: only grow it once done with it.
        seen.clear();
        Entry e = v[i];
        e.inSide = 1;
        e.candsOffset = std::uint32_t(parsed.side.size());
        e.candsLength = std::uint32_t(merged.size());
        e.candCount = small_count(count);
        parsed.side.append(merged);
        v[w++] = e;
        i = j;
    }
    v.resize(w);
}

// -------------------------------------------------------------- lookups ---

bool read_at(int fd, std::uint64_t offset, void *buf, std::size_t len)
{
    auto *p = static_cast<char *>(buf);
    while (len > 0) {
        const ssize_t n = ::pread(fd, p, len, off_t(offset));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        len -= std::size_t(n);
        offset += std::uint64_t(n);
    }
    return true;
}

} // namespace

// ============================================================ interface ===

ConvertResult text_to_table(const char *txtPath, const char *mbPath)
{
    ConvertResult r;
    if (!txtPath || !mbPath || !*txtPath || !*mbPath) {
        r.error = "empty path";
        return r;
    }
    Buffer text;
    if (!read_whole_file(txtPath, kMaxTextSize, text, r.error))
        return r;
    ParsedText parsed;
    if (!TextParser(text.data.get(), text.size).parse(parsed, r.error))
        return r;
    sort_and_merge(text.data.get(), parsed);

    EntryArray &v = parsed.entries;
    const char *base = reinterpret_cast<const char *>(text.data.get());
    // Lists of very many candidates only know they are long: count them.
    auto count_of = [&](const Entry &e) -> std::uint32_t {
        if (e.candCount != kManyCandidates)
            return e.candCount;
        const char *list = (e.inSide ? parsed.side.data() : base) + e.candsOffset;
        return std::uint32_t(std::count(list, list + e.candsLength, ' ')) + 1;
    };
    std::uint64_t codesSize = 0;
    std::uint64_t candsSize = 0;
    std::uint64_t entryCount = 0;
    std::uint32_t longest = 0;
    for (const Entry &e : v) {
        codesSize += e.codeLength;
        candsSize += e.candsLength;
        entryCount += count_of(e);
        longest = std::max<std::uint32_t>(longest, e.codeLength);
    }
    const std::uint64_t fileSize =
        kHeaderSize + std::uint64_t(v.size()) * kRecordSize + codesSize + candsSize;
    if (fileSize > kMaxTableSize || entryCount > std::uint64_t(std::numeric_limits<int>::max())) {
        r.error = "the table would be too large";
        return r;
    }

    Header h;
    h.codeCount = std::uint32_t(v.size());
    h.entryCount = std::uint32_t(entryCount);
    h.longestCode = longest;
    h.fileSize = std::uint32_t(fileSize);
    h.codesOffset = std::uint32_t(kHeaderSize + std::uint64_t(v.size()) * kRecordSize);
    h.codesSize = std::uint32_t(codesSize);
    h.candsOffset = std::uint32_t(h.codesOffset + codesSize);
    h.candsSize = std::uint32_t(candsSize);

    AtomicOutput out;
    if (!out.open(mbPath, r.error))
        return r;
    out.seek(kHeaderSize);
    out.set_checksummed(true);
    std::uint32_t codeOffset = 0;
    std::uint32_t candsOffset = 0;
    for (const Entry &e : v) {
        unsigned char rec[kRecordSize];
        put_u32(rec, codeOffset);
        put_u32(rec + 4, candsOffset);
        put_u32(rec + 8, count_of(e));
        out.write(rec, sizeof rec);
        codeOffset += e.codeLength;
        candsOffset += e.candsLength;
    }
    for (const Entry &e : v)
        out.write(base + e.codeOffset, e.codeLength);
    for (const Entry &e : v)
        out.write((e.inSide ? parsed.side.data() : base) + e.candsOffset, e.candsLength);
    if (!out.flush()) {
        out.commit(r.error, true); // reports the write error
        return r;
    }
    h.bodyCrc = out.checksum();
    unsigned char header[kHeaderSize];
    encode_header(h, header);
    if (!out.write_at(0, header, sizeof header) || !out.commit(r.error, true)) {
        if (r.error.empty())
            r.error = std::string("cannot write \"") + mbPath + "\"";
        return r;
    }
    r.ok = true;
    r.codes = h.codeCount;
    r.entries = h.entryCount;
    return r;
}

ConvertResult table_to_text(const char *mbPath, const char *txtPath)
{
    ConvertResult r;
    if (!txtPath || !mbPath || !*txtPath || !*mbPath) {
        r.error = "empty path";
        return r;
    }
    Buffer table;
    if (!read_whole_file(mbPath, kMaxTableSize, table, r.error))
        return r;
    Header h;
    if (!decode_header(table.data.get(), table.size, h, r.error))
        return r;
    const unsigned char *data = table.data.get();
    if (crc32_update(0, data + kHeaderSize, table.size - kHeaderSize) != h.bodyCrc) {
        r.error = "the table is corrupted (checksum mismatch)";
        return r;
    }

    AtomicOutput out;
    if (!out.open(txtPath, r.error))
        return r;
    const unsigned char *index = data + kHeaderSize;
    const unsigned char *codes = data + h.codesOffset;
    const unsigned char *cands = data + h.candsOffset;
    std::string_view previous;
    TokenList tokens;
    std::unordered_set<std::string_view> seen;
    std::uint64_t entryCount = 0;
    std::uint32_t longest = 0;
    const std::string bad = "the table is corrupted (";
    for (std::uint32_t i = 0; i < h.codeCount; ++i) {
        const unsigned char *rec = index + std::size_t(i) * kRecordSize;
        const std::uint32_t codeOffset = get_u32(rec);
        const std::uint32_t candsOffset = get_u32(rec + 4);
        const std::uint32_t count = get_u32(rec + 8);
        const bool last = i + 1 == h.codeCount;
        const std::uint32_t codeEnd = last ? h.codesSize : get_u32(rec + kRecordSize);
        const std::uint32_t candsEnd = last ? h.candsSize : get_u32(rec + kRecordSize + 4);
        if ((i == 0 && (codeOffset != 0 || candsOffset != 0)) || codeEnd <= codeOffset ||
            codeEnd > h.codesSize || codeEnd - codeOffset > h.longestCode ||
            candsEnd <= candsOffset || candsEnd > h.candsSize) {
            r.error = bad + "index entry " + std::to_string(i) + ")";
            return r;
        }
        const std::string_view code(reinterpret_cast<const char *>(codes) + codeOffset,
                                    codeEnd - codeOffset);
        for (char c : code) {
            if (!is_code_letter(static_cast<unsigned char>(c))) {
                r.error = bad + "code " + std::to_string(i) + ")";
                return r;
            }
        }
        if (i > 0 && !(previous < code)) {
            r.error = bad + "codes out of order at " + std::to_string(i) + ")";
            return r;
        }
        const std::size_t candsLength = candsEnd - candsOffset;
        if (count_stored_candidates(cands + candsOffset, candsLength, tokens, seen) != count) {
            r.error = bad + "candidates of code " + std::to_string(i) + ")";
            return r;
        }
        entryCount += count;
        longest = std::max<std::uint32_t>(longest, std::uint32_t(code.size()));
        previous = code;
        out.write(code.data(), code.size());
        out.put(' ');
        out.write(cands + candsOffset, candsLength);
        out.put('\n');
    }
    if (entryCount != h.entryCount || longest != h.longestCode) {
        r.error = bad + "counts)";
        return r;
    }
    if (!out.commit(r.error, false))
        return r;
    r.ok = true;
    r.codes = h.codeCount;
    r.entries = h.entryCount;
    return r;
}

LookupResult lookup_code(const char *mbPath, std::string_view code,
                         std::vector<std::string> *candidates)
{
    if (candidates)
        candidates->clear();
    if (!mbPath)
        return LookupResult::Invalid;
    const int fd = ::open(mbPath, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return LookupResult::Invalid;
    struct Closer
    {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st
    {
    };
    unsigned char head[kHeaderSize];
    Header h;
    std::string err;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || !read_at(fd, 0, head, sizeof head) ||
        !decode_header(head, std::uint64_t(st.st_size), h, err))
        return LookupResult::Invalid;
    if (code.empty() || code.size() > kMaxCodeLength)
        return LookupResult::NotFound;

    // Reads record i and where its code and candidates end.
    auto span = [&](std::uint32_t i, std::uint32_t *codeOffset, std::uint32_t *codeEnd,
                    std::uint32_t *candsOffset, std::uint32_t *candsEnd) {
        unsigned char rec[2 * kRecordSize];
        const bool last = i + 1 == h.codeCount;
        if (!read_at(fd, kHeaderSize + std::uint64_t(i) * kRecordSize, rec,
                     last ? kRecordSize : 2 * kRecordSize))
            return false;
        *codeOffset = get_u32(rec);
        *candsOffset = get_u32(rec + 4);
        *codeEnd = last ? h.codesSize : get_u32(rec + kRecordSize);
        *candsEnd = last ? h.candsSize : get_u32(rec + kRecordSize + 4);
        return *codeOffset < *codeEnd && *codeEnd <= h.codesSize &&
               *codeEnd - *codeOffset <= kMaxCodeLength && *candsOffset < *candsEnd &&
               *candsEnd <= h.candsSize;
    };

    std::uint32_t lo = 0;
    std::uint32_t hi = h.codeCount;
    std::string probe;
    while (lo < hi) {
        const std::uint32_t mid = lo + (hi - lo) / 2;
        std::uint32_t codeOffset, codeEnd, candsOffset, candsEnd;
        if (!span(mid, &codeOffset, &codeEnd, &candsOffset, &candsEnd))
            return LookupResult::Invalid;
        probe.resize(codeEnd - codeOffset);
        if (!read_at(fd, std::uint64_t(h.codesOffset) + codeOffset, probe.data(), probe.size()))
            return LookupResult::Invalid;
        const int c = std::string_view(probe).compare(code);
        if (c < 0) {
            lo = mid + 1;
        } else if (c > 0) {
            hi = mid;
        } else {
            std::string list(candsEnd - candsOffset, '\0');
            TokenList tokens;
            std::unordered_set<std::string_view> seen;
            if (!read_at(fd, std::uint64_t(h.candsOffset) + candsOffset, list.data(),
                         list.size()) ||
                count_stored_candidates(reinterpret_cast<const unsigned char *>(list.data()),
                                        list.size(), tokens, seen) == 0)
                return LookupResult::Invalid;
            if (candidates) {
                std::size_t start = 0;
                while (start <= list.size()) {
                    std::size_t stop = list.find(' ', start);
                    if (stop == std::string::npos)
                        stop = list.size();
                    candidates->push_back(list.substr(start, stop - start));
                    start = stop + 1;
                }
            }
            return LookupResult::Found;
        }
    }
    return LookupResult::NotFound;
}

} // namespace tarnel::convert
