// What the recorder's exec functions ask of it: an image that executes another program ends
// there, without running its exit handlers, so its operations are written first.
#pragma once

namespace tracer {

// Writes what the buffer holds and notes that the image is about to end by an exec. Holds the
// recorder's lock until ExecFailed, so that no thread records what the exec would lose. False
// (and nothing done) where the process has no trace of its own to finish, as in a child of
// vfork.
bool PrepareForExec();
// The exec that PrepareForExec prepared did not happen: the note goes, and recording goes on.
void ExecFailed();

} // namespace tracer
