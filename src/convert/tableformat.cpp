/*
 * Encodes and checks the fixed 64-byte table header, checks one stored candidate list, plans
 * region offsets for the writer, and searches a table on disk for one code. decode_header is the
 * common gate. open_table adds the body checksum over a copy held in memory. lookup_in_table
 * instead reads the header with pread, then only the index records and code bytes its binary
 * search probes. The enforced layout is the header, then codeCount 12-byte records, then the
 * joined codes, then the joined candidate lists, each region starting where the previous one ends.
 */
#include "convert/tableformat.h"

#include "convert/crc32.h"

#include <cerrno>
#include <cstring>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace tarnel::convert {
namespace {

constexpr unsigned char kMagic[8] = {'T', 'A', 'R', 'N', 'E', 'L', 'M', 'B'};
constexpr std::uint16_t kMajorVersion = 1;
constexpr std::uint16_t kMinorVersion = 0;

// pread leaves the file offset alone, so scattered probes need no seek. A short read keeps
// looping. End of file (0) or an error other than EINTR returns false, so a file shorter than its
// header claims fails instead of giving partial bytes.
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

// `what` carries its own trailing space, so ("code ", 7) gives "the table is corrupted (code 7)".
std::string corrupted(const char *what, std::uint32_t i)
{
    return std::string("the table is corrupted (") + what + std::to_string(i) + ")";
}

// Field offsets must match decode_header byte for byte; the checksum at 60 covers bytes 0 to 59,
// so it is computed only after every other field is stored.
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

bool decode_header(const unsigned char *p, std::uint64_t actualSize, Header &h, std::string &err)
{
    // The size test comes first so memcmp never reads past a short buffer. The magic is checked
    // before the CRC, so a file that is not a table gets "not a code table" rather than a
    // corruption message.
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
    // With 3 codes, 5 code bytes and 20 list bytes, codesOffset must be 64+36=100, candsOffset 105
    // and fileSize 125. Each size must be at least n because no code or list is empty, and the
    // 64-bit sums keep large counts from wrapping.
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

std::uint32_t count_stored_candidates(const unsigned char *p, std::size_t len, TokenList &tokens,
                                      std::unordered_set<std::string_view> &seen)
{
    // Rejecting an empty list or an edge space first rules out empty candidates at the ends, and
    // it guarantees that p[i + 1] below stays inside the list.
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
                // Each space closes the token begun at start: "ab cd" gives {0,2} here and {3,2}
                // after the loop.
                tokens.push_back({std::uint32_t(start), std::uint32_t(i - start)});
                start = i + 1;
            } else if (c < 0x20 || c == 0x7F) {
                return 0;
            }
            ++i;
            continue;
        }
        // A non-ASCII byte must begin a complete, well-formed sequence, and the whole sequence is
        // skipped so its continuation bytes are never read as ASCII.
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

bool plan_header(std::uint64_t codeCount, std::uint64_t entryCount, std::uint32_t longestCode,
                 std::uint64_t codesSize, std::uint64_t candsSize, Header &h)
{
    // Summing in 64 bits lets a plan over 4 GiB be refused instead of wrapping the 32-bit fields.
    // entryCount must fit an int, which keeps int(r.entries) in the C interface in range.
    const std::uint64_t fileSize = kHeaderSize + codeCount * kRecordSize + codesSize + candsSize;
    if (fileSize > kMaxTableSize || entryCount > std::uint64_t(std::numeric_limits<int>::max()))
        return false;
    h.codeCount = std::uint32_t(codeCount);
    h.entryCount = std::uint32_t(entryCount);
    h.longestCode = longestCode;
    h.fileSize = std::uint32_t(fileSize);
    h.codesOffset = std::uint32_t(kHeaderSize + codeCount * kRecordSize);
    h.codesSize = std::uint32_t(codesSize);
    h.candsOffset = std::uint32_t(h.codesOffset + codesSize);
    h.candsSize = std::uint32_t(candsSize);
    return true;
}

bool open_table(const unsigned char *data, std::size_t size, Header &h, std::string &err)
{
    if (!decode_header(data, size, h, err))
        return false;
    // The body checksum covers every byte after the header, the same bytes the writer summed after
    // seeking past it.
    if (crc32_update(0, data + kHeaderSize, size - kHeaderSize) != h.bodyCrc) {
        err = "the table is corrupted (checksum mismatch)";
        return false;
    }
    return true;
}

LookupResult lookup_in_table(int fd, std::string_view code, std::vector<std::string> *candidates)
{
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
        // The next record's offsets mark where this code and list end. The last record has no
        // successor, so the header's region sizes are used instead, and only one record is read.
        const bool last = i + 1 == h.codeCount;
        if (!read_at(fd, kHeaderSize + std::uint64_t(i) * kRecordSize, rec,
                     last ? kRecordSize : 2 * kRecordSize))
            return false;
        *codeOffset = get_u32(rec);
        *candsOffset = get_u32(rec + 4);
        *codeEnd = last ? h.codesSize : get_u32(rec + kRecordSize);
        *candsEnd = last ? h.candsSize : get_u32(rec + kRecordSize + 4);
        // These bounds keep the later reads inside the code and candidate regions and keep probe
        // at most kMaxCodeLength bytes, whatever the file holds.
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
            // A list that breaks the format makes the lookup Invalid rather than Found.
            if (!read_at(fd, std::uint64_t(h.candsOffset) + candsOffset, list.data(),
                         list.size()) ||
                count_stored_candidates(reinterpret_cast<const unsigned char *>(list.data()),
                                        list.size(), tokens, seen) == 0)
                return LookupResult::Invalid;
            if (candidates) {
                std::size_t start = 0;
                // The list is already proven to have single spaces and no edge space, so splitting
                // at every space gives exactly the candidates. start passes list.size() only after
                // the last one, which ends the loop.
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
