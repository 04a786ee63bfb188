// What an erase from a large flat index costs when its objects lie scattered in memory, as a
// server's voxels and spawned identities do: each entry of the probe run after the hole is read
// for its home slot, and each such read is a cache miss.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <numeric>
#include <random>
#include <vector>

#include "engine/core/FlatIndex.h"

namespace {

struct Entry {
  uint32_t key = 0;
  char body[240] = {};  // about a voxel object's size, so neighbours share no cache line
};

struct KeyOfEntry {
  const uint32_t& operator()(const Entry& entry) const { return entry.key; }
};

using Index = vox::FlatIndex<Entry, KeyOfEntry, std::hash<uint32_t>>;

// Erases one entry and indexes another in its place, over a table of state.range(0) entries that
// is as full as it gets before it grows (the worst case for the runs an erase walks).
void BM_FlatIndexEraseAndInsert(benchmark::State& state) {
  const auto count = static_cast<size_t>(state.range(0));
  std::vector<std::unique_ptr<Entry>> entries(count * 2);
  std::vector<size_t> order(entries.size());
  std::iota(order.begin(), order.end(), 0);
  std::mt19937 random(7);
  std::shuffle(order.begin(), order.end(), random);
  for (size_t i : order) {  // allocated in a shuffled order: neighbours in key are far apart
    entries[i] = std::make_unique<Entry>();
    entries[i]->key = static_cast<uint32_t>(i);
  }
  Index index;
  for (size_t i = 0; i < count; ++i) index.insert(*entries[i]);
  size_t next = count;
  for (auto _ : state) {
    const size_t gone = random() % entries.size();
    if (index.erase(static_cast<uint32_t>(gone))) {
      while (index.contains(static_cast<uint32_t>(next))) next = (next + 1) % entries.size();
      index.insert(*entries[next]);
    }
  }
  state.counters["entries"] = static_cast<double>(index.size());
}
BENCHMARK(BM_FlatIndexEraseAndInsert)->Arg(100000)->Arg(200000)->Unit(benchmark::kNanosecond);

}  // namespace

namespace {

// Finds of a batch of 32 keys, as an observer rebuild batch makes them: one after another, and
// with the batch's slots and entries asked for ahead (FlatIndex::PrefetchSlotOf, PrefetchEntryOf).
template <bool kAhead>
void BM_FlatIndexFindBatch(benchmark::State& state) {
  const auto count = static_cast<size_t>(state.range(0));
  std::vector<std::unique_ptr<Entry>> entries(count);
  std::vector<size_t> order(count);
  std::iota(order.begin(), order.end(), 0);
  std::mt19937 random(7);
  std::shuffle(order.begin(), order.end(), random);
  for (size_t i : order) {
    entries[i] = std::make_unique<Entry>();
    entries[i]->key = static_cast<uint32_t>(i);
  }
  Index index;
  for (size_t i = 0; i < count; ++i) index.insert(*entries[i]);
  std::array<uint32_t, 32> keys{};
  std::array<Entry*, 32> found{};
  for (auto _ : state) {
    for (uint32_t& key : keys) key = static_cast<uint32_t>(random() % count);
    if constexpr (kAhead) {
      for (uint32_t key : keys) index.PrefetchSlotOf(key);
      for (uint32_t key : keys) index.PrefetchEntryOf(key);
    }
    for (size_t i = 0; i < keys.size(); ++i) found[i] = index.find(keys[i]);
    benchmark::DoNotOptimize(found);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(keys.size()));
}
BENCHMARK(BM_FlatIndexFindBatch<false>)->Arg(100000)->Arg(1000000)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_FlatIndexFindBatch<true>)->Arg(100000)->Arg(1000000)->Unit(benchmark::kNanosecond);

}  // namespace
