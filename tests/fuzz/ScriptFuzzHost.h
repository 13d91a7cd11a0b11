// Plays arbitrary bytes as a script file against a host that runs a real heap and checks the
// heap after every operation; captures and resizes are only counted. Shared by the fuzzer and
// by the corpus replay that runs in the ordinary test suite.
#pragma once

#include <cstddef>
#include <cstdint>

// Aborts (so the fuzzer or the test reports it) when the heap is found broken.
void FuzzScriptBytes(const std::uint8_t *data, std::size_t size);
