#pragma once
// SIGINT and SIGTERM ask the main loop to stop gracefully: the handler only sets a flag that the
// loop reads between frames.
#include <atomic>

namespace vox {

// Installs the handlers; returns the flag they set.
const std::atomic<bool>& InstallStopSignals();

}  // namespace vox
