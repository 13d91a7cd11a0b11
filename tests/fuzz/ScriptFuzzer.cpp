// libFuzzer entry: every input is a script file.
#include "ScriptFuzzHost.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzScriptBytes(data, size);
    return 0;
}
