/*
 * Turns SIGINT and SIGTERM into one process-wide atomic flag, and touches nothing else in the
 * handler, where very little may be done.
 */
#include "engine/platform/SignalStop.h"

#include <csignal>

namespace vox {

namespace {
std::atomic<bool> stopRequested{false};

extern "C" void OnStopSignal(int) { stopRequested.store(true); }
}  // namespace

const std::atomic<bool>& InstallStopSignals() {
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
  return stopRequested;
}

}  // namespace vox
