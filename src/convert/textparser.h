// The text form of a code table (FORMAT.md, "Text form") read into entries:
// one per code, sorted by code in byte order, each code once, its candidates
// joined by single spaces with no repeats. What the parser accepts and how
// it normalises it is the table in FORMAT.md; anything else is refused with
// the line number and the reason.
//
// The entries point into the text where a line can be taken as it stands
// (the usual case) and into a side buffer where a line had to be rewritten,
// so parsing a normal table copies nothing. The text must outlive them.
#pragma once

#include "convert/bigblock.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

namespace tarnel::convert {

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
inline constexpr std::uint16_t kManyCandidates = 0xFFFF;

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

class ParsedText
{
public:
    // Parses the text, then sorts and merges its lines. On failure err says
    // why ("line 3: ...").
    bool parse(const unsigned char *text, std::size_t size, std::string &err);

    // The codes in order, as a table is written from them.
    std::size_t size() const { return m_entries.size(); }
    std::string_view code(std::size_t i) const
    {
        const Entry &e = m_entries[i];
        return std::string_view(m_text + e.codeOffset, e.codeLength);
    }
    std::string_view candidates(std::size_t i) const
    {
        const Entry &e = m_entries[i];
        return std::string_view((e.inSide ? m_side.data() : m_text) + e.candsOffset, e.candsLength);
    }
    std::uint32_t count(std::size_t i) const
    {
        const Entry &e = m_entries[i];
        if (e.candCount != kManyCandidates)
            return e.candCount;
        // Lists of very many candidates only know they are long: count them.
        const std::string_view list = candidates(i);
        return std::uint32_t(std::count(list.begin(), list.end(), ' ')) + 1;
    }

private:
    friend class TextParser;
    void sort_and_merge();

    const char *m_text = nullptr;
    EntryArray m_entries;
    std::string m_side; // candidate lists that had to be rewritten
};

} // namespace tarnel::convert
