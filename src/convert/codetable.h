// The code-table converter behind the C interface of tarnelconversiontool.h,
// for C++ callers that want the reason of a failure or a single lookup.
// Plain C++17 and POSIX: no Qt, so the library stays a small platform piece.
#pragma once

#include "convert/tarnelconversiontool.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tarnel::convert {

struct ConvertResult
{
    bool ok = false;
    std::uint32_t codes = 0;   // lines of the text form
    std::uint32_t entries = 0; // code/candidate pairs
    std::string error;         // why it failed, for a log
};

// Limits of the format (see FORMAT.md).
inline constexpr std::size_t kMaxCodeLength = 255;
inline constexpr std::uint64_t kMaxTextSize = 0x7FFFFFFFu;  // 2 GiB - 1
inline constexpr std::uint64_t kMaxTableSize = 0xFFFFFFFFu; // 4 GiB - 1

TARNEL_CONVERT_API ConvertResult text_to_table(const char *txtPath, const char *mbPath);
TARNEL_CONVERT_API ConvertResult table_to_text(const char *mbPath, const char *txtPath);

enum class LookupResult
{
    Found,
    NotFound,
    Invalid // not a readable table
};

// Finds one code by reading the header, a binary search over the index and
// the candidates of that code only, not the whole file. Checks the header
// but, unlike table_to_text, not the checksum of the body.
TARNEL_CONVERT_API LookupResult lookup_code(const char *mbPath, std::string_view code,
                                            std::vector<std::string> *candidates);

} // namespace tarnel::convert
