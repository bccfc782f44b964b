// The pure part of key injection: which character a text starts with and
// which X key symbol types it. No X connection needed.
#pragma once

#include <cstdint>

namespace keyinject {

constexpr int kMaxTextBytes = 5;

// Decodes the first UTF-8 sequence of buf[0..len). Returns the number of
// bytes it takes (and the code point in *codePoint), or 0 when the sequence
// is malformed, truncated or len is 0.
int decode_first_utf8(const unsigned char *buf, int len, uint32_t *codePoint);

// The X key symbol that types a code point: the keyboard's special-key
// characters become their function-key symbols, the rest of Latin-1 is its
// own key symbol, anything above is a Unicode key symbol.
unsigned long keysym_for_code_point(uint32_t codePoint);

} // namespace keyinject
