// libFuzzer driver for one entry point of fuzztargets.h, picked at compile
// time by TARNEL_FUZZ_TARGET (see CMakeLists.txt, built with clang only).
#include "fuzztargets.h"

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzz_setup(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    return TARNEL_FUZZ_TARGET(data, size);
}
