#pragma once
#include "AppOptions.h"

namespace vox {

class Tuning;

// Runs a dedicated server until SIGINT / SIGTERM; returns the exit code (0 after a graceful stop,
// 2 when the server cannot start, e.g. its port is in use or another server holds its data
// folder). `headless` says the server runs because no display was found, which is logged as such.
int RunDedicatedServer(const AppOptions& options, const Tuning& tuning, bool headless);

}  // namespace vox
