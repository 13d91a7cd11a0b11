// heapwright --figures: plays a script, or an allocation trace, on a heap session without any
// window and writes the heap's figures after every line as comma-separated rows, to compare
// placement policies.
#pragma once

#include "app/CommandLine.h"

#include <cstdio>

class QTextStream;

// Writes the header, then for each policy played (the one of --policy, or all four in turn)
// row 0, the state before the first line, and a row after every line played. --policy and
// --coalescing choose what the script's first create takes; the script's own policy and
// coalescing lines change it as they do in the window. Every line that could not be carried
// out goes to `err`. A trace (".rep") is read as the window opens it, on the heap of --heap-size
// or the one chosen from it: row 0 is the fresh heap, named by its create line, and each row
// after it names the trace's own line; the free or reallocation of an id whose allocation
// failed is part of the figures, as the failure is. Returns 0, or 1 when the script could not
// be read, the trace was refused or a line could not be carried out; a heap operation that
// fails is part of the figures and fails nothing.
int WriteFigures(const CommandLine &line, std::FILE *out, QTextStream &err);
