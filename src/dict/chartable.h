// The character table compiled into the program from data/chars.txt (the
// source is generated at build time by tools/chargen). Each entry reads
// "character:codes;readings" in UTF-8, in code-point order.
#pragma once

int tarnel_char_table_size();
// The entry at index, or null when the index is out of range.
const char *tarnel_char_table_entry(int index);
