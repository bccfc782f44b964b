#include "convert/textparser.h"

#include "convert/candidates.h"
#include "convert/codetable.h"

#include <cstring>
#include <unordered_set>

namespace tarnel::convert {
namespace {

static_assert(kMaxCodeLength <= 255, "code lengths are kept in a byte");

inline bool is_separator(unsigned char c)
{
    return c == ' ' || c == '\t';
}

inline std::uint16_t small_count(std::uint64_t n)
{
    return n >= kManyCandidates ? kManyCandidates : std::uint16_t(n);
}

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

} // namespace

// Reads the lines of a text into entries, in the order of the file.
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
        if (!out.m_entries.reserve(count_line_feeds(m_text + pos, m_size - pos) + 1)) {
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
        if (out.m_entries.empty()) {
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
            e.candsOffset = std::uint32_t(out.m_side.size());
            m_seen.clear();
            std::uint32_t count = 0;
            for (const Token &tok : m_tokens) {
                const std::string_view v(reinterpret_cast<const char *>(t) + tok.offset,
                                         tok.length);
                if (!m_seen.insert(v).second)
                    continue;
                if (count++)
                    out.m_side.push_back(' ');
                out.m_side.append(v);
            }
            e.candCount = small_count(count);
            e.candsLength = std::uint32_t(out.m_side.size()) - e.candsOffset;
        }
        out.m_entries.push_back(e);
        return true;
    }

    const unsigned char *m_text;
    std::size_t m_size;
    TokenList m_tokens;
    std::unordered_set<std::string_view> m_seen;
};

bool ParsedText::parse(const unsigned char *text, std::size_t size, std::string &err)
{
    m_text = reinterpret_cast<const char *>(text);
    if (!TextParser(text, size).parse(*this, err))
        return false;
    sort_and_merge();
    return true;
}

// Sorts the entries by code (byte order) and merges the lines of a code that
// the text gave more than once: candidates in the order of the file, repeats
// dropped. Text that is already in order (the usual case) is only scanned.
void ParsedText::sort_and_merge()
{
    EntryArray &v = m_entries;
    const char *base = m_text;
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
            const char *src = v[k].inSide ? m_side.data() : base;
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
        e.candsOffset = std::uint32_t(m_side.size());
        e.candsLength = std::uint32_t(merged.size());
        e.candCount = small_count(count);
        m_side.append(merged);
        v[w++] = e;
        i = j;
    }
    v.resize(w);
}

} // namespace tarnel::convert
