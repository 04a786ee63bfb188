#pragma once
// What one connection may still have dispatched in this server frame. Every frame counts, the
// refused and skipped ones too; the first frame of a walk always runs, so a frame larger than the
// byte budget is never stuck.
#include <cstddef>

namespace vox {

struct ReceiveBudget {
  int messages = 0;
  size_t bytes = 0;
  bool Spent() const { return messages <= 0 || bytes == 0; }
  void Take(size_t frameBytes) {
    --messages;
    bytes -= frameBytes < bytes ? frameBytes : bytes;
  }
};

}  // namespace vox
