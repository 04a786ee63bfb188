#include "engine/net/RebuildSchedule.h"

#include <cmath>

namespace vox {

namespace {
// The low 32 bits of a whole number of ticks (a double that is exact where it matters: below
// 2^53 ticks, some four thousand years).
RebuildSchedule::Tick Wrap(double ticks) {
  if (std::fabs(ticks) >= 0x1p62) ticks = std::fmod(ticks, 0x1p32);
  return static_cast<RebuildSchedule::Tick>(static_cast<int64_t>(ticks));
}
}  // namespace

RebuildSchedule::Tick RebuildSchedule::TickAt(double seconds) { return Wrap(std::floor(seconds * kTicksPerSecond)); }

void RebuildSchedule::Push(Entry entry) {
  std::deque<Entry>* best = nullptr;
  std::deque<Entry>* empty = nullptr;
  for (std::deque<Entry>& run : runs_) {
    if (run.empty()) {
      if (empty == nullptr) empty = &run;
    } else if (Earlier(run.back(), entry) && (best == nullptr || Earlier(best->back(), run.back()))) {
      best = &run;
    }
  }
  if (best == nullptr) best = empty;
  if (best != nullptr) {
    best->push_back(entry);
    return;
  }
  heap_.push(entry);
}

bool RebuildSchedule::PopDue(Tick now, Entry& entry) {
  std::deque<Entry>* from = nullptr;
  const Entry* first = heap_.empty() ? nullptr : &heap_.top();
  for (std::deque<Entry>& run : runs_) {
    if (!run.empty() && (first == nullptr || Earlier(run.front(), *first))) {
      from = &run;
      first = &run.front();
    }
  }
  if (first == nullptr || Before(now, first->due)) return false;
  entry = *first;
  if (from == nullptr) {
    heap_.pop();
  } else {
    from->pop_front();
  }
  return true;
}

void RebuildSchedule::Heap::push(Entry entry) {
  if (size_ == pages_.size() * kPageSize) pages_.push_back(std::make_unique<Entry[]>(kPageSize));
  size_t at = size_++;
  while (at > 0) {
    size_t parent = (at - 1) / 2;
    if (!Earlier(entry, At(parent))) break;
    At(at) = At(parent);
    at = parent;
  }
  At(at) = entry;
}

void RebuildSchedule::Heap::pop() {
  Entry last = At(--size_);
  size_t at = 0;
  for (;;) {
    size_t child = 2 * at + 1;
    if (child >= size_) break;
    if (child + 1 < size_ && Earlier(At(child + 1), At(child))) ++child;
    if (!Earlier(At(child), last)) break;
    At(at) = At(child);
    at = child;
  }
  if (size_ > 0) At(at) = last;
  if (pages_.size() >= 2 && size_ + kPageSize <= (pages_.size() - 1) * kPageSize) pages_.pop_back();
}

void RebuildSchedule::Heap::clear() {
  pages_.clear();
  size_ = 0;
}

size_t RebuildSchedule::size() const {
  size_t total = heap_.size();
  for (const std::deque<Entry>& run : runs_) total += run.size();
  return total;
}

void RebuildSchedule::clear() {
  heap_.clear();
  for (std::deque<Entry>& run : runs_) run.clear();
}

}  // namespace vox
