#pragma once
// When the spawned objects' next periodic observer rebuilds are due: entries of (due tick, net id),
// taken earliest first and, among equal ticks, lowest net id first.
//
// Most entries arrive in the order they come due: after its first periodic rebuild an object is
// scheduled again one interval after its last due time, so the objects of one interval come due
// in the order they were scheduled. So the schedule keeps a few first-in first-out runs,
// each in order: a new entry goes to the end of the run whose last entry is the latest one before
// it (in practice one run per interval in use), which costs no ordering work, and only the rest
// (the first periodic rebuilds, spread over their interval, and direct rebuilds out of turn) go
// to a binary heap. Taking the next entry compares the heap's top with the runs' fronts. The runs
// are std::deques of 8-byte entries (blocks of 64, freed as they empty) and the heap is kept in
// pages of 512, so the schedule holds what is pending plus a block or a page or so each, never a
// doubling array's spare half, and growing never copies what it holds.
//
// The heap holds ranges: entries of one due tick and consecutive net ids, as the objects of one
// rebuild group spawned together arrive (a chunk's voxels), take one 12-byte element between them.
// The range being pushed stays open beside the heap while each new entry extends it.
//
// Times are ticks of 1/65536 s in 32 bits (half the room of a double, which matters at tens of
// thousands of entries). The present is the tick it falls in; a due time is kept as the tick
// before the one it falls in, so that a frame whose time lands on it, up to the rounding of the
// frame clock's sums (an interval of a whole number of frames), takes it in that frame: an entry
// runs at most two ticks (31 us, well under any frame) before its exact time, never after it.
// (Comparing doubles would make such a frame a toss between it and the next one.) The tick count
// wraps every 2^32 ticks (about 18 hours) and is compared across the wrap, which is right while
// every pending entry lies within 2^31 ticks (9 hours) of the present; intervals are capped at
// 2^30 ticks (4.5 hours) so that a server can run for any length of time.
#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "engine/core/PagedVector.h"

namespace vox {

class RebuildSchedule {
 public:
  using Tick = uint32_t;
  static constexpr double kTicksPerSecond = 65536.0;
  // The longest interval between rebuilds, in seconds (2^30 ticks).
  static constexpr double kMaxIntervalSeconds = 16384.0;

  // The tick a time in seconds falls in (the last one at or before it), and the tick kept for a
  // due time (the one before). The time must be finite.
  static Tick TickAt(double seconds);
  static Tick DueTick(double seconds) { return TickAt(seconds) - 1; }
  // A length of time in whole ticks, to the nearest (at most kMaxIntervalSeconds).
  static Tick TicksOf(double seconds);
  // The due tick of the first time after `now` that lies at `phase` (in [0, 1)) of an interval
  // counted from tick 0: objects given the same phase and interval come due on the same ticks
  // whenever they were scheduled. (Counted within the clock's wrap, which an interval of a whole
  // number of seconds divides.) An interval under one tick is due at once.
  static Tick FirstDueAtPhase(double now, double interval, double phase);
  // Whether tick a comes before tick b, across the wrap.
  static bool Before(Tick a, Tick b) { return static_cast<int32_t>(a - b) < 0; }

  struct Entry {
    Tick due;
    uint32_t netId;
  };
  // Earlier tick first, then lower net id (a run of objects sharing a tick goes in order).
  static bool Earlier(const Entry& a, const Entry& b) { return a.due != b.due ? Before(a.due, b.due) : a.netId < b.netId; }

  void Push(Entry entry);
  // Takes the earliest entry if it is due at `now`; false when nothing is due.
  bool PopDue(Tick now, Entry& entry);

  size_t size() const;
  void clear();

 private:
  // Entries of one due tick with the net ids first, first + 1, ..., first + count - 1.
  struct Range {
    Tick due = 0;
    uint32_t first = 0;
    uint32_t count = 0;
    Entry Front() const { return {due, first}; }
    // Whether the entry is the one right after the range's last.
    bool Extends(const Entry& entry) const {
      return count != 0 && entry.due == due && entry.netId > first && entry.netId - first == count;
    }
  };

  // A binary heap of ranges, earliest front on top, in pages of 512 ranges (6 KB).
  class Heap {
   public:
    bool empty() const { return ranges_.empty(); }
    size_t size() const { return entries_; }
    const Range& top() const { return ranges_[0]; }
    void push(const Range& range);
    // Takes the top's front entry.
    void popFront();
    void clear() {
      ranges_.clear();
      entries_ = 0;
    }

   private:
    void SiftDown(size_t at);
    PagedVector<Range, 9> ranges_;
    size_t entries_ = 0;
  };

  static constexpr size_t kRuns = 4;
  std::array<std::deque<Entry>, kRuns> runs_;
  Heap heap_;
  Range open_;  // on its way to the heap (count 0: none)
};

}  // namespace vox
