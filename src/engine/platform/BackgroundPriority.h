#pragma once
// Disk work on threads of its own (file writes, flushes, renames) runs below the main loop's
// priority: where the two share a core, as on a server pinned to one, a frame is not held up by a
// save's kernel time, and the saves take the frames' idle time instead.
namespace vox {

// Lowers the calling thread's scheduling priority (Linux: its nice value, per thread) to the
// level for background disk work. Does nothing where that cannot be done.
void LowerThisThreadToBackground();

}  // namespace vox
