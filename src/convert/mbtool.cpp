// Command-line driver of the conversion library, used at build time to make
// the shipped lexicon and by hand to look at a table:
//   tarnel-mbtool txt2mb TEXT TABLE
//   tarnel-mbtool mb2txt TEXT TABLE
//   tarnel-mbtool lookup TABLE CODE
#include "convert/codetable.h"

#include <cstdio>
#include <cstring>

int main(int argc, char **argv)
{
    using namespace tarnel::convert;
    if (argc == 4 && (!std::strcmp(argv[1], "txt2mb") || !std::strcmp(argv[1], "mb2txt"))) {
        const bool toTable = !std::strcmp(argv[1], "txt2mb");
        const ConvertResult r =
            toTable ? text_to_table(argv[2], argv[3]) : table_to_text(argv[3], argv[2]);
        if (!r.ok) {
            std::fprintf(stderr, "%s: %s\n", argv[1], r.error.c_str());
            return 1;
        }
        std::printf("%u codes, %u entries\n", r.codes, r.entries);
        return 0;
    }
    if (argc == 4 && !std::strcmp(argv[1], "lookup")) {
        std::vector<std::string> cands;
        switch (lookup_code(argv[2], argv[3], &cands)) {
        case LookupResult::Found:
            for (const std::string &c : cands)
                std::printf("%s\n", c.c_str());
            return 0;
        case LookupResult::NotFound:
            return 2;
        case LookupResult::Invalid:
            std::fprintf(stderr, "lookup: \"%s\" is not a readable table\n", argv[2]);
            return 1;
        }
    }
    std::fprintf(stderr, "usage: %s txt2mb|mb2txt TEXT TABLE\n       %s lookup TABLE CODE\n",
                 argv[0], argv[0]);
    return 64;
}
