// Fuzz entry points of the panel's readers of outside input. Each takes one
// input, runs it through the real code and aborts when a property that must
// hold for every input does not; sanitizers catch the rest. The same
// functions run under libFuzzer (libfuzzer_main.cpp) and over the committed
// seed corpus in CTest (tst_fuzz_replay.cpp).
#pragma once

#include <cstddef>
#include <cstdint>

using FuzzFunction = int (*)(const std::uint8_t *data, std::size_t size);

struct FuzzTarget
{
    const char *name; // also the directory of its corpus under corpus/
    FuzzFunction run;
};

// Once per process, before the first input: gives the process a HOME of its
// own under $TMPDIR (never the user's), keeps log output quiet and creates
// the Qt application object the readers need.
void fuzz_setup(int *argc, char ***argv);

int fuzz_mb2txt(const std::uint8_t *data, std::size_t size);
int fuzz_txt2mb(const std::uint8_t *data, std::size_t size);
int fuzz_mb2txt_sealed(const std::uint8_t *data, std::size_t size);
int fuzz_restore(const std::uint8_t *data, std::size_t size);
int fuzz_batchwords(const std::uint8_t *data, std::size_t size);
int fuzz_preedit(const std::uint8_t *data, std::size_t size);
int fuzz_skinini(const std::uint8_t *data, std::size_t size);
int fuzz_configini(const std::uint8_t *data, std::size_t size);
int fuzz_configcheck(const std::uint8_t *data, std::size_t size);
int fuzz_fcitxlines(const std::uint8_t *data, std::size_t size);

inline constexpr FuzzTarget kFuzzTargets[] = {
    {"mb2txt", fuzz_mb2txt},
    {"txt2mb", fuzz_txt2mb},
    {"mb2txt_sealed", fuzz_mb2txt_sealed},
    {"restore", fuzz_restore},
    {"batchwords", fuzz_batchwords},
    {"preedit", fuzz_preedit},
    {"skinini", fuzz_skinini},
    {"configini", fuzz_configini},
    {"configcheck", fuzz_configcheck},
    {"fcitxlines", fuzz_fcitxlines},
};
