// The world file with a million player changes, held the way the world holds them (a hash map of
// cell to kind): written from the map and parsed into a fresh map in memory, and saved through the
// Database (temporary file, fsync, rename, folder fsync) and loaded back into a fresh map; and the
// format alone, from a flat array into a sum, to show what the map itself costs.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <benchmark/benchmark.h>

#include "game/persistence/Database.h"
#include "game/persistence/WorldFile.h"
#include "game/world/Terrain.h"
#include "game/world/VoxelKind.h"
#include "game/world/WorldChanges.h"
#include "persistence/TemporaryDataDir.h"

namespace vox {
namespace {

using CellMap = std::unordered_map<CellKey, VoxelKind, CellKeyHash>;

constexpr size_t kChanges = 1'000'000;
const WorldHeader kHeader{1234, 0.01f, 3};

// Changes spread over a 2000 x 2000 area and 64 levels, every kind and Air among them.
const CellMap& MillionChanges() {
  static const CellMap cells = [] {
    CellMap map;
    map.reserve(kChanges);
    // The high half of a 64-bit LCG: the low bits of an LCG repeat too soon to fill the map.
    uint64_t state = 12345;
    const auto next = [&state] {
      state = state * 6364136223846793005ull + 1442695040888963407ull;
      return static_cast<uint32_t>(state >> 32);
    };
    while (map.size() < kChanges) {
      const auto x = static_cast<int32_t>(next() % 2000) - 1000;
      const auto y = static_cast<int32_t>(next() % 64);
      const auto z = static_cast<int32_t>(next() % 2000) - 1000;
      const uint32_t kind = next() % 9;
      map[CellKey{x, y, z}] = kind == 8 ? VoxelKind::Air : kVoxelKinds[kind];
    }
    return map;
  }();
  return cells;
}

WorldEntriesFn EntriesOf(const CellMap& cells) {
  return [&cells](const WorldEntryFn& entry) {
    for (const auto& [cell, kind] : cells) entry(VoxelKindTag(kind), cell.x, cell.y, cell.z);
  };
}

// What the world does with what it reads: reserve at the header, look the tag up, insert.
struct MapLoader {
  CellMap cells;
  WorldHeader header;
  WorldHeaderFn OnHeader() {
    return [this](const WorldHeader& read, int32_t count) {
      header = read;
      cells.reserve(static_cast<size_t>(count));
    };
  }
  WorldEntryFn OnEntry() {
    return [this](std::string_view tag, int32_t x, int32_t y, int32_t z) {
      if (const auto kind = VoxelKindFromTag(tag)) cells[CellKey{x, y, z}] = *kind;
    };
  }
};

void BM_WorldWriteAndReadInMemory(benchmark::State& state) {
  const CellMap& cells = MillionChanges();
  size_t bytes = 0;
  for (auto _ : state) {
    const std::string file = WorldFile::Write(kHeader, EntriesOf(cells), cells.size());
    MapLoader loader;
    WorldFile::Read(file, loader.OnHeader(), loader.OnEntry());
    if (loader.cells.size() != cells.size()) state.SkipWithError("lost entries");
    bytes = file.size();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kChanges));
  state.counters["file_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_WorldWriteAndReadInMemory)->Unit(benchmark::kMillisecond)->UseRealTime();

// The format's own cost: the same entries from a flat array, parsed into a running sum.
void BM_WorldFormatOnly(benchmark::State& state) {
  struct Change {
    VoxelKind kind;
    CellKey cell;
  };
  std::vector<Change> changes;
  changes.reserve(kChanges);
  for (const auto& [cell, kind] : MillionChanges()) changes.push_back({kind, cell});
  for (auto _ : state) {
    const std::string file = WorldFile::Write(
        kHeader,
        [&changes](const WorldEntryFn& entry) {
          for (const Change& c : changes) entry(VoxelKindTag(c.kind), c.cell.x, c.cell.y, c.cell.z);
        },
        changes.size());
    int64_t sum = 0;
    WorldFile::Read(
        file, [](const WorldHeader&, int32_t) {},
        [&sum](std::string_view tag, int32_t x, int32_t y, int32_t z) {
          sum += static_cast<int64_t>(tag.size()) + x + y + z;
        });
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kChanges));
}
BENCHMARK(BM_WorldFormatOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

// One iteration = the million changes saved to world.bin and loaded back into a fresh map.
void BM_WorldSaveAndLoad(benchmark::State& state) {
  const CellMap& cells = MillionChanges();
  const bench::TemporaryDataDir dataDir;
  const Database database(dataDir.Path());
  for (auto _ : state) {
    database.SaveWorld(kHeader, EntriesOf(cells), cells.size());
    MapLoader loader;
    if (database.LoadWorld(loader.OnHeader(), loader.OnEntry()).status != WorldLoadResult::Status::Loaded ||
        loader.cells.size() != cells.size()) {
      state.SkipWithError("the world did not load whole");
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kChanges));
}
BENCHMARK(BM_WorldSaveAndLoad)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_WorldSave(benchmark::State& state) {
  const CellMap& cells = MillionChanges();
  const bench::TemporaryDataDir dataDir;
  const Database database(dataDir.Path());
  for (auto _ : state) database.SaveWorld(kHeader, EntriesOf(cells), cells.size());
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kChanges));
}
BENCHMARK(BM_WorldSave)->Unit(benchmark::kMillisecond)->UseRealTime();

// The periodic save as the server runs it, a frame's share at a time: one iteration = the million
// changes copied and written to world.bin in steps of the server's budget. The figures that
// matter are per frame: first_frame_ms (the copy and the first step, in the frame the save is
// due; first_save_first_frame_ms for the run's first save, which also makes the copy's memory)
// and worst_step_ms (the longest later step, the final flush and rename included), against
// BM_WorldSave, which is the frame of a one-shot save.
void BM_WorldSaveOverFrames(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  Terrain terrain;
  WorldChanges changes(terrain);
  for (const auto& [cell, kind] : MillionChanges()) changes.Record(cell, kind);
  const bench::TemporaryDataDir dataDir;
  const Database database(dataDir.Path());
  double firstFrame = 0.0;
  double firstSaveFrame = 0.0;
  int64_t saves = 0;
  double copyMs = 0.0;
  double worstStep = 0.0;
  int64_t steps = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    std::unique_ptr<WorldSave> save = changes.StartSave(database, std::chrono::milliseconds(4));
    const auto copied = Clock::now();
    save->Step();
    copyMs = std::chrono::duration<double, std::milli>(copied - start).count();  // the last one
    const double frame = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    // The first save of a run makes the copy's memory; later ones copy into it.
    (saves++ == 0 ? firstSaveFrame : firstFrame) = std::max(saves == 1 ? firstSaveFrame : firstFrame, frame);
    for (bool done = false; !done; ++steps) {
      const auto stepStart = Clock::now();
      done = save->Step();
      worstStep = std::max(worstStep, std::chrono::duration<double, std::milli>(Clock::now() - stepStart).count());
    }
    if (!save->Saved()) state.SkipWithError("the world was not saved");
  }
  state.counters["first_frame_ms"] = firstFrame;
  state.counters["first_save_first_frame_ms"] = firstSaveFrame;
  state.counters["copy_ms"] = copyMs;
  state.counters["worst_step_ms"] = worstStep;
  state.counters["steps"] = static_cast<double>(steps) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_WorldSaveOverFrames)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace vox
