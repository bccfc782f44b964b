// The rules that codes and candidates follow in both forms of a table, for
// the text parser and the table reader alike: a code is letters a to z, a
// candidate is well-formed UTF-8, and a code lists a candidate once. Small
// and inline: they run once per byte or per line of a conversion.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace tarnel::convert {

inline bool is_code_letter(unsigned char c)
{
    return c >= 'a' && c <= 'z';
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

// One candidate: where it lies in the bytes being read.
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
// of them) are compared pairwise; long ones go through a hash set, `seen`,
// which is scratch space.
inline bool has_repeats(const TokenList &tokens, const unsigned char *text,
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

} // namespace tarnel::convert
