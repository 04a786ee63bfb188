// Throughput of the character file: in memory (Write, Read) and through the Database on real files
// (save with fsync of file and folder and the rename, then load; and the main loop's part of a save
// queued with the writer thread), for a character of 30 inventory, 8 equipment and 4 crafting
// slots, with the files in a fresh folder (TemporaryDataDir.h).
#include <filesystem>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "game/persistence/CharacterFile.h"
#include "game/persistence/CharacterWriter.h"
#include "game/persistence/Database.h"
#include "persistence/TemporaryDataDir.h"

namespace vox {
namespace {

CharacterRecord TypicalCharacter() {
  CharacterRecord record;
  record.position = {1234.567f, 41.0f, -987.125f};
  record.health = 87;
  record.toolbarSelection = 3;
  const char* names[] = {"Stone", "Wood", "Dirt", "Sand", "Leaves", "IronSword", "HealthPotion"};
  for (int i = 0; i < 30; ++i) {
    if (i % 3 == 2) {
      record.inventory.push_back({});  // an empty slot
    } else {
      record.inventory.push_back({names[i % 7], true, 1 + (i * 7) % 64});
    }
  }
  record.equipment = {{"IronHelmet", true, 1}, {"IronArmor", true, 1}, {}, {}, {}, {}, {"Ring", true, 1}, {}};
  record.craftingItems = {{"Wood", true, 4}, {}, {}, {}};
  return record;
}

void BM_CharacterWrite(benchmark::State& state) {
  const CharacterRecord record = TypicalCharacter();
  size_t bytes = 0;
  for (auto _ : state) {
    const std::string text = CharacterFile::Write(record);
    bytes += text.size();
    benchmark::DoNotOptimize(text.data());
  }
  state.SetItemsProcessed(state.iterations());
  state.SetBytesProcessed(static_cast<int64_t>(bytes));
}
BENCHMARK(BM_CharacterWrite);

void BM_CharacterRead(benchmark::State& state) {
  const std::string text = CharacterFile::Write(TypicalCharacter());
  for (auto _ : state) {
    CharacterRecord record = CharacterFile::Read(text);
    benchmark::DoNotOptimize(record.inventory.data());
  }
  state.SetItemsProcessed(state.iterations());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_CharacterRead);

// One item = one character saved (temporary file, fsync, rename, folder fsync) and loaded again.
void BM_CharacterSaveAndLoad(benchmark::State& state) {
  const bench::TemporaryDataDir dataDir;
  const Database database(dataDir.Path());
  CharacterRecord record = TypicalCharacter();
  for (auto _ : state) {
    ++record.health;
    database.SaveCharacter("Walker42", record);
    auto loaded = database.LoadCharacter("Walker42");
    benchmark::DoNotOptimize(loaded);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CharacterSaveAndLoad)->UseRealTime();

// Saves only, to separate the cost of making it durable from the cost of reading it back.
void BM_CharacterSave(benchmark::State& state) {
  const bench::TemporaryDataDir dataDir;
  const Database database(dataDir.Path());
  const CharacterRecord record = TypicalCharacter();
  for (auto _ : state) database.SaveCharacter("Walker42", record);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CharacterSave)->UseRealTime();

// What a save costs the server's main loop: the record encoded and its bytes queued with a
// CharacterWriter, whose thread does the disk work of BM_CharacterSave meanwhile. 100 characters
// in turn, as a periodic save of 100 players; the last writes are waited for outside the timing.
void BM_CharacterSaveQueued(benchmark::State& state) {
  const bench::TemporaryDataDir dataDir;
  const Database database(dataDir.Path());
  CharacterWriter writer([&database](const std::string& name, std::string_view bytes) {
    database.WriteCharacterFile(name, bytes);
  });
  const CharacterRecord record = TypicalCharacter();
  std::vector<std::string> names;
  for (int i = 0; i < 100; ++i) names.push_back("Walker" + std::to_string(i));
  size_t next = 0;
  for (auto _ : state) {
    writer.Write(names[next], CharacterFile::Write(record));
    next = (next + 1) % names.size();
  }
  writer.Flush();  // after the loop: not timed
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CharacterSaveQueued)->UseRealTime();

}  // namespace
}  // namespace vox
