#include "engine/net/RebuildSchedule.h"

#include <algorithm>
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

RebuildSchedule::Tick RebuildSchedule::TicksOf(double seconds) {
  return static_cast<Tick>(std::lround(std::clamp(seconds, 0.0, kMaxIntervalSeconds) * kTicksPerSecond));
}

RebuildSchedule::Tick RebuildSchedule::FirstDueAtPhase(double now, double interval, double phase) {
  const Tick period = TicksOf(interval);
  const Tick nowTick = TickAt(now);
  if (period == 0) return nowTick - 1;
  const Tick offset = static_cast<Tick>(std::clamp(phase, 0.0, 1.0) * period) % period;
  // The next tick after now that is `offset` past a multiple of the period, kept as the tick before.
  const Tick sincePhase = static_cast<Tick>(nowTick - offset) % period;
  return nowTick - sincePhase + period - 1;
}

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
  size_t at = entries_.size();
  entries_.emplace_back();
  while (at > 0) {
    size_t parent = (at - 1) / 2;
    if (!Earlier(entry, entries_[parent])) break;
    entries_[at] = entries_[parent];
    at = parent;
  }
  entries_[at] = entry;
}

void RebuildSchedule::Heap::pop() {
  const size_t size = entries_.size() - 1;
  Entry last = entries_[size];
  size_t at = 0;
  for (;;) {
    size_t child = 2 * at + 1;
    if (child >= size) break;
    if (child + 1 < size && Earlier(entries_[child + 1], entries_[child])) ++child;
    if (!Earlier(entries_[child], last)) break;
    entries_[at] = entries_[child];
    at = child;
  }
  if (size > 0) entries_[at] = last;
  entries_.pop_back();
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
