// The caption an exported map shows, read from the session whose heap the map draws.
#pragma once

#include "views/MapCaption.h"

class HeapSession;

// The step the history is at (counting the steps it let go), `line`, and the heap's figures
// when there is a heap.
MapCaption SessionCaption(const HeapSession &session, const QString &line);
// In the window: the line is the one the current step recorded, or the step's name.
MapCaption CurrentStepCaption(const HeapSession &session);
