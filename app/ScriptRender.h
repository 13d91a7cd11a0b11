// heapwright --render: plays a script on the heap session of a main window that is never shown
// (the offscreen platform) and writes images of the memory map, or of the whole window, to
// numbered files. The views are brought up to date only for an image.
#pragma once

#include "app/CommandLine.h"

class QTextStream;

// Writes one image at each "capture" line, or with `each` after every line that changed the
// heap, named after the script and numbered from 1 ("demo-0001.png"), printing each file's path
// on `out` as it is written. Without a size the window is made wide enough for a map of 800
// pixels. The pauses between lines are not waited for. Every error line of the log (and the
// text of any message box) goes to `err`. Returns 0, or 1 when the script could not be read, a
// line could not be carried out or an image could not be written; a heap operation that fails
// is part of the story and fails nothing.
int RenderScript(const CommandLine &line, QTextStream &out, QTextStream &err);
