// heapwright --figures: plays a script on a heap session without any window and writes the
// heap's figures after every line as comma-separated rows, to compare placement policies.
#pragma once

#include "app/CommandLine.h"

#include <cstdio>

class QTextStream;

// Writes the header, then for each policy played (the one of --policy, or all four in turn)
// row 0, the state before the first line, and a row after every line played. --policy and
// --coalescing choose what the script's first create takes; the script's own policy and
// coalescing lines change it as they do in the window. Every line that could not be carried
// out goes to `err`. Returns 0, or 1 when the script could not be read or a line could not be
// carried out; a heap operation that fails is part of the figures and fails nothing.
int WriteFigures(const CommandLine &line, std::FILE *out, QTextStream &err);
