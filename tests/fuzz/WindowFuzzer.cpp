// libFuzzer entry: every input is a script file, played in the real main window.
#include "WindowFuzzHost.h"

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    InitWindowFuzz(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzWindowBytes(data, size);
    return 0;
}
