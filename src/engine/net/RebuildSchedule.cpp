/*
 * Keeps pending entries in several containers, each ordered by itself, and merges them when they
 * are taken. Push places an entry in a run if one accepts it, else in the open range, which moves
 * to the heap once an entry fails to extend it. PopDue compares the fronts of all of them, so the
 * order taken does not depend on where Push put an entry. Nothing is removed by net id: a replaced
 * entry stays until it is taken, and the caller must recognise it.
 */
#include "engine/net/RebuildSchedule.h"

#include <algorithm>
#include <cmath>

namespace vox {

namespace {
// The low 32 bits of a whole number of ticks (a double that is exact where it matters: below
// 2^53 ticks, some four thousand years).
RebuildSchedule::Tick Wrap(double ticks) {
  // Keeps the cast below within int64_t; taking out multiples of 2^32 leaves the low 32 bits as
  // they were.
  if (std::fabs(ticks) >= 0x1p62) ticks = std::fmod(ticks, 0x1p32);
  // Through a signed 64-bit integer, because converting a negative double straight to an unsigned
  // type is undefined; -1 becomes 0xFFFFFFFF.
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
  // Already before now, so the next PopDue can take it; a zero period must not reach the
  // remainders below.
  if (period == 0) return nowTick - 1;
  const Tick offset = static_cast<Tick>(std::clamp(phase, 0.0, 1.0) * period) % period;
  // The next tick after now that is `offset` past a multiple of the period, kept as the tick before.
  const Tick sincePhase = static_cast<Tick>(nowTick - offset) % period;
  // With period 100, offset 30 and now 250, sincePhase is 20 and the result 329, the tick before
  // 330. At now 230 it is also 329, a whole period on.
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
  // An empty run is started only when no other fits, so one interval's entries do not scatter over
  // the runs.
  if (best == nullptr) best = empty;
  if (best != nullptr) {
    best->push_back(entry);
    return;
  }
  if (open_.Extends(entry)) {
    ++open_.count;
    return;
  }
  if (open_.count != 0) heap_.push(open_);
  open_ = Range{entry.due, entry.netId, 1};
}

bool RebuildSchedule::PopDue(Tick now, Entry& entry) {
  // Where the earliest entry is: a run, the heap's top or the open range.
  enum class Source { None, Run, Top, Open } source = Source::None;
  std::deque<Entry>* from = nullptr;
  Entry first{};
  const auto consider = [&](const Entry& candidate, Source where) {
    if (source != Source::None && !Earlier(candidate, first)) return false;
    first = candidate;
    source = where;
    return true;
  };
  if (!heap_.empty()) consider(heap_.top().Front(), Source::Top);
  if (open_.count != 0) consider(open_.Front(), Source::Open);
  for (std::deque<Entry>& run : runs_) {
    if (!run.empty() && consider(run.front(), Source::Run)) from = &run;
  }
  // An entry due exactly at now is taken, since Before is strict.
  if (source == Source::None || Before(now, first.due)) return false;
  entry = first;
  switch (source) {
    case Source::Run:
      from->pop_front();
      break;
    case Source::Top:
      heap_.popFront();
      break;
    case Source::Open:
      // At count 0 the range extends no more, so a later Push starts afresh.
      ++open_.first;
      --open_.count;
      break;
    case Source::None:
      break;
  }
  return true;
}

void RebuildSchedule::Heap::push(const Range& range) {
  size_t at = ranges_.size();
  ranges_.emplace_back();
  while (at > 0) {
    size_t parent = (at - 1) / 2;
    if (!Earlier(range.Front(), ranges_[parent].Front())) break;
    ranges_[at] = ranges_[parent];
    at = parent;
  }
  ranges_[at] = range;
  entries_ += range.count;
}

void RebuildSchedule::Heap::popFront() {
  --entries_;
  Range& top = ranges_[0];
  if (top.count > 1) {
    // The next entry of the range may now come after another range's front.
    ++top.first;
    --top.count;
    SiftDown(0);
    return;
  }
  const size_t size = ranges_.size() - 1;
  if (size > 0) {
    ranges_[0] = ranges_[size];
    ranges_.pop_back();
    SiftDown(0);
  } else {
    ranges_.pop_back();
  }
}

void RebuildSchedule::Heap::SiftDown(size_t at) {
  const size_t size = ranges_.size();
  // A copy, since its slot is overwritten as children move up.
  const Range moving = ranges_[at];
  for (;;) {
    size_t child = 2 * at + 1;
    if (child >= size) break;
    if (child + 1 < size && Earlier(ranges_[child + 1].Front(), ranges_[child].Front())) ++child;
    if (!Earlier(ranges_[child].Front(), moving.Front())) break;
    ranges_[at] = ranges_[child];
    at = child;
  }
  ranges_[at] = moving;
}

size_t RebuildSchedule::size() const {
  // The heap's size counts entries, not ranges.
  size_t total = heap_.size() + open_.count;
  for (const std::deque<Entry>& run : runs_) total += run.size();
  return total;
}

void RebuildSchedule::clear() {
  heap_.clear();
  open_ = Range{};
  for (std::deque<Entry>& run : runs_) run.clear();
}

}  // namespace vox
