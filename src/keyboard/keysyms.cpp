/*
 * Finds the X key symbol that types the first character of a UTF-8 text: decode_first_utf8 takes
 * the sequence length from the lead byte's high bits and adds six bits from each continuation
 * byte, and keysym_for_code_point maps the resulting code point.
 */
#include "keyboard/keysyms.h"

namespace keyinject {

int decode_first_utf8(const unsigned char *buf, int len, uint32_t *codePoint)
{
    if (len <= 0 || !buf)
        return 0;
    const unsigned char lead = buf[0];
    int count;
    uint32_t cp;
    if (lead < 0x80) {
        count = 1;
        cp = lead;
    } else if ((lead & 0xE0) == 0xC0) {
        count = 2;
        cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        count = 3;
        cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        count = 4;
        cp = lead & 0x07;
    } else if ((lead & 0xFC) == 0xF8) {
        count = 5;
        cp = lead & 0x03;
    } else if ((lead & 0xFE) == 0xFC) {
        count = 6;
        cp = lead & 0x01;
    } else {
        return 0; // a continuation byte or 0xFE/0xFF cannot start a sequence
    }
    if (count > len)
        return 0;
    for (int i = 1; i < count; ++i) {
        if ((buf[i] & 0xC0) != 0x80)
            return 0;
        // Example: E4 B8 AD gives count 3 and cp 0x4, then 0x138, then 0x4E2D.
        cp = (cp << 6) | (buf[i] & 0x3F);
    }
    if (codePoint)
        *codePoint = cp;
    return count;
}

unsigned long keysym_for_code_point(uint32_t codePoint)
{
    switch (codePoint) {
    case 0x08: // BackSpace
    case 0x09: // Tab
    case 0x0D: // Return
    case 0x9E: // KP_Insert
    case 0xE5: // Caps_Lock
    case 0xFF: // Delete
        return 0xFF00UL + codePoint;
    default:
        break;
    }
    if (codePoint < 0x100)
        return codePoint;
    // Example: 0x4E2D becomes 0x01004E2D, while 0x08 above became 0xFF08.
    return 0x01000000UL + codePoint;
}

} // namespace keyinject
