// The conversions and the lookup put together from their parts: the text
// parser (textparser.h), the table format (tableformat.h) and the atomic
// output (outputstream.h). FORMAT.md describes both forms.
#include "convert/codetable.h"

#include "convert/bigblock.h"
#include "convert/outputstream.h"
#include "convert/tableformat.h"
#include "convert/textparser.h"

#include <fcntl.h>
#include <unistd.h>

namespace tarnel::convert {

// Each step fills r.error itself, so on failure r is returned with ok still false. The counts come
// from the header that write_table wrote.
ConvertResult text_to_table(const char *txtPath, const char *mbPath)
{
    ConvertResult r;
    if (!txtPath || !mbPath || !*txtPath || !*mbPath) {
        r.error = "empty path";
        return r;
    }
    FileBuffer text;
    if (!read_whole_file(txtPath, kMaxTextSize, text, r.error))
        return r;
    ParsedText parsed;
    if (!parsed.parse(text.data.get(), text.size, r.error))
        return r;
    Header h;
    if (!write_table(parsed, mbPath, &h, r.error))
        return r;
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
    FileBuffer table;
    if (!read_whole_file(mbPath, kMaxTableSize, table, r.error))
        return r;
    Header h;
    if (!open_table(table.data.get(), table.size, h, r.error))
        return r;

    // The output is opened only after open_table accepted both header and body checksum, so a
    // rejected table starts no output.
    OutputStream out;
    if (!out.open(txtPath, r.error))
        return r;
    // Each code becomes one line, and the stored list is already space-joined: code "ab" with list
    // "x y" gives "ab x y".
    const auto line = [&out](std::string_view code, std::string_view candidates) {
        out.write(code.data(), code.size());
        out.put(' ');
        out.write(candidates.data(), candidates.size());
        out.put('\n');
    };
    // A text export can be made again from its table: no sync.
    if (!read_codes(table.data.get(), h, line, r.error) ||
        !out.commit(AtomicFile::Sync::None, r.error))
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
    // O_NONBLOCK keeps a FIFO from blocking the open; lookup_in_table then rejects anything that
    // is not a regular file.
    const int fd = ::open(mbPath, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return LookupResult::Invalid;
    const LookupResult found = lookup_in_table(fd, code, candidates);
    ::close(fd);
    return found;
}

} // namespace tarnel::convert
