/*
 * Keeps one process-wide pointer to the current side, without owning it or locking.
 */
#include "engine/platform/AndroidSide.h"

namespace vox {

namespace {

AndroidSide* currentSide = nullptr;

}  // namespace

AndroidSide* AndroidSide::Current() { return currentSide; }
void AndroidSide::SetCurrent(AndroidSide* side) { currentSide = side; }

}  // namespace vox
