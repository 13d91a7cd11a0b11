// Plays arbitrary bytes as a script file against the real main window, headless: the file is
// loaded through the Load command, played with the window's own operations, and the heap is
// checked after every heap operation. Shared by the fuzzer and the corpus replay.
#pragma once

#include <cstddef>
#include <cstdint>

// Makes the application on the offscreen platform and the one window all inputs share.
void InitWindowFuzz(int *argc, char ***argv);

// Aborts (so the fuzzer or the test reports it) when the heap or the views are found broken.
void FuzzWindowBytes(const std::uint8_t *data, std::size_t size);
