// The binary form of a code table, version 1.0 (FORMAT.md, "Binary form"):
// the header, the index records and the rules a reader checks, with the
// three ways this library touches a table:
//  - write_table() lays out a table from codes in order and writes it whole
//    or not at all;
//  - open_table() and read_codes() walk a table held in memory code by code
//    and check every rule on the way;
//  - lookup_in_table() finds one code in an open file by a binary search,
//    reading only the header, the records it probes and that code's list.
// Nothing here trusts a table: every offset and count is checked before use.
#pragma once

#include "convert/candidates.h"
#include "convert/codetable.h"
#include "convert/outputstream.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace tarnel::convert {

inline constexpr std::uint32_t kHeaderSize = 64;
inline constexpr std::uint32_t kRecordSize = 12;

// Integers are unsigned and little-endian.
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

// The header fields that vary from table to table.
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

void encode_header(const Header &h, unsigned char out[kHeaderSize]);
// Checks everything the header alone can tell: that this is a table of a
// version we read, that it describes a file of exactly actualSize bytes, and
// that its regions follow each other without gap or overlap.
bool decode_header(const unsigned char *p, std::uint64_t actualSize, Header &h, std::string &err);

inline void encode_record(std::uint32_t codeOffset, std::uint32_t candsOffset, std::uint32_t count,
                          unsigned char out[kRecordSize])
{
    put_u32(out, codeOffset);
    put_u32(out + 4, candsOffset);
    put_u32(out + 8, count);
}

// The region sizes and totals of a table of `codeCount` codes; false when the
// table would pass the format's limits (4 GiB, an int of entries).
bool plan_header(std::uint64_t codeCount, std::uint64_t entryCount, std::uint32_t longestCode,
                 std::uint64_t codesSize, std::uint64_t candsSize, Header &h);

// Checks one stored candidate list against what the writer produces:
// candidates joined by single spaces, each non-empty, valid UTF-8, free of
// control characters, none twice. Returns how many there are, or 0 when the
// list breaks a rule. `tokens` and `seen` are scratch space.
std::uint32_t count_stored_candidates(const unsigned char *p, std::size_t len, TokenList &tokens,
                                      std::unordered_set<std::string_view> &seen);

// Writes the table of `codes` to target, replacing it only once the table is
// complete and synced. `codes` is a sequence in code order, each code once,
// each list already normal:
//   std::size_t size(); std::string_view code(i), candidates(i);
//   std::uint32_t count(i) (candidates in list i).
// On failure err says why and target is as it was; on success *written is
// the header written.
template <class Codes>
bool write_table(const Codes &codes, const char *target, Header *written, std::string &err)
{
    const std::size_t n = codes.size();
    std::uint64_t codesSize = 0;
    std::uint64_t candsSize = 0;
    std::uint64_t entryCount = 0;
    std::uint32_t longest = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t codeLength = codes.code(i).size();
        codesSize += codeLength;
        candsSize += codes.candidates(i).size();
        entryCount += codes.count(i);
        longest = std::max<std::uint32_t>(longest, std::uint32_t(codeLength));
    }
    Header h;
    if (!plan_header(n, entryCount, longest, codesSize, candsSize, h)) {
        err = "the table would be too large";
        return false;
    }

    // The body first, summed on its way out; then the header that holds
    // that sum.
    OutputStream out;
    if (!out.open(target, err))
        return false;
    out.seek(kHeaderSize);
    out.set_checksummed(true);
    std::uint32_t codeOffset = 0;
    std::uint32_t candsOffset = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint32_t codeLength = std::uint32_t(codes.code(i).size());
        const std::uint32_t candsLength = std::uint32_t(codes.candidates(i).size());
        unsigned char rec[kRecordSize];
        encode_record(codeOffset, candsOffset, codes.count(i), rec);
        out.write(rec, sizeof rec);
        codeOffset += codeLength;
        candsOffset += candsLength;
    }
    for (std::size_t i = 0; i < n; ++i) {
        const std::string_view code = codes.code(i);
        out.write(code.data(), code.size());
    }
    for (std::size_t i = 0; i < n; ++i) {
        const std::string_view list = codes.candidates(i);
        out.write(list.data(), list.size());
    }
    if (!out.flush()) {
        out.commit(AtomicFile::Sync::ToDisk, err); // reports the write error
        return false;
    }
    h.bodyCrc = out.checksum();
    unsigned char header[kHeaderSize];
    encode_header(h, header);
    if (!out.write_at(0, header, sizeof header) || !out.commit(AtomicFile::Sync::ToDisk, err)) {
        if (err.empty())
            err = std::string("cannot write \"") + target + "\"";
        return false;
    }
    *written = h;
    return true;
}

// Checks the header of a table held whole in memory, and the checksum of
// its body; then read_codes() may walk it.
bool open_table(const unsigned char *data, std::size_t size, Header &h, std::string &err);

// "the table is corrupted (<what><i>)": why read_codes() stopped at code i.
std::string corrupted(const char *what, std::uint32_t i);

// Walks the codes of a table that open_table() accepted, in order, checking
// every rule of the format on the way, and calls emit(code, candidates) for
// each. False, with err, at the first broken rule (emit has then seen the
// codes before it). A table read to the end is exactly one the writer could
// have produced.
template <class Emit>
bool read_codes(const unsigned char *data, const Header &h, Emit &&emit, std::string &err)
{
    const unsigned char *index = data + kHeaderSize;
    const unsigned char *codes = data + h.codesOffset;
    const unsigned char *cands = data + h.candsOffset;
    std::string_view previous;
    TokenList tokens;
    std::unordered_set<std::string_view> seen;
    std::uint64_t entryCount = 0;
    std::uint32_t longest = 0;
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
            err = corrupted("index entry ", i);
            return false;
        }
        const std::string_view code(reinterpret_cast<const char *>(codes) + codeOffset,
                                    codeEnd - codeOffset);
        for (char c : code) {
            if (!is_code_letter(static_cast<unsigned char>(c))) {
                err = corrupted("code ", i);
                return false;
            }
        }
        if (i > 0 && !(previous < code)) {
            err = corrupted("codes out of order at ", i);
            return false;
        }
        const std::size_t candsLength = candsEnd - candsOffset;
        if (count_stored_candidates(cands + candsOffset, candsLength, tokens, seen) != count) {
            err = corrupted("candidates of code ", i);
            return false;
        }
        entryCount += count;
        longest = std::max<std::uint32_t>(longest, std::uint32_t(code.size()));
        previous = code;
        emit(code,
             std::string_view(reinterpret_cast<const char *>(cands) + candsOffset, candsLength));
    }
    if (entryCount != h.entryCount || longest != h.longestCode) {
        err = "the table is corrupted (counts)";
        return false;
    }
    return true;
}

// Finds one code in the table open at fd. Checks the header but, unlike
// open_table(), not the checksum of the body.
LookupResult lookup_in_table(int fd, std::string_view code, std::vector<std::string> *candidates);

} // namespace tarnel::convert
