/*
 * Queues copies of undispatched packets and hands them back oldest first, tracking progress
 * through the front packet by offset rather than by moving bytes.
 */
#include "engine/net/ReceiveBacklog.h"

#include <algorithm>

namespace vox {

void ReceiveBacklog::Append(std::span<const uint8_t> rest) {
  if (rest.empty()) return;
  packets_.emplace_back(rest.begin(), rest.end());
  bytes_ += rest.size();
}

std::span<const uint8_t> ReceiveBacklog::Front() const {
  if (packets_.empty()) return {};
  return std::span<const uint8_t>(packets_.front()).subspan(frontOffset_);
}

void ReceiveBacklog::Consume(size_t count) {
  if (packets_.empty()) return;
  // With 10 bytes and offset 4, a count of 8 becomes 6, so consumption never spills into the next
  // packet.
  count = std::min(count, packets_.front().size() - frontOffset_);
  frontOffset_ += count;
  bytes_ -= count;
  if (frontOffset_ == packets_.front().size()) {
    packets_.pop_front();
    frontOffset_ = 0;
  }
}

void ReceiveBacklog::Clear() {
  packets_.clear();
  frontOffset_ = 0;
  bytes_ = 0;
}

}  // namespace vox
