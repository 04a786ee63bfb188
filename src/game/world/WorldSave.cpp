/*
 * Runs one save as a small state machine: the first advance opens the file writer, each later one
 * continues it, and completion or an exception ends it. Step and Finish share that path and differ
 * only in the time they allow. Once the save is over, further calls return at once and change
 * nothing.
 */
#include "game/world/WorldSave.h"

#include <utility>

#include <spdlog/spdlog.h>

#include "game/persistence/Database.h"
#include "game/persistence/WorldFileSave.h"

namespace vox {

WorldSave::WorldSave(const Database& database, WorldSnapshot snapshot, std::chrono::steady_clock::duration budget)
    : database_(database), snapshot_(std::move(snapshot)), budget_(budget) {}

WorldSave::~WorldSave() = default;

// Leaves saved_ false, so Saved tells a failure from a success although both end the save.
void WorldSave::Fail(const std::exception& error) {
  over_ = true;
  file_.reset();
  spdlog::error("world not saved: {}", error.what());
}

bool WorldSave::Advance(std::chrono::steady_clock::duration budget) {
  if (over_) return true;
  const auto start = std::chrono::steady_clock::now();
  try {
    if (file_ == nullptr) {
      const size_t tagged = snapshot_.tagged.size();
      // The slices come in order, so the changes are walked once with a cursor.
      auto entries = [this, tagged, cursor = snapshot_.changes->begin(), at = size_t{0}](
                         size_t from, size_t to, const WorldEntryFn& entry) mutable {
        for (size_t i = from; i < to; ++i) {
          // Tagged entries take the first indexes and the changes follow: with 2 tagged, index 5
          // is change 3.
          if (i < tagged) {
            const WorldSnapshot::TaggedEntry& e = snapshot_.tagged[i];
            entry(e.tag, e.cell.x, e.cell.y, e.cell.z);
            continue;
          }
          // The cursor only moves forward, so a slice that begins behind it restarts from the
          // first change.
          if (i - tagged < at) {
            cursor = snapshot_.changes->begin();
            at = 0;
          }
          for (; at < i - tagged; ++at) ++cursor;
          const auto& [cell, kind] = *cursor;
          entry(VoxelKindTag(kind), cell.x, cell.y, cell.z);
          ++cursor;
          ++at;
        }
      };
      file_ = std::make_unique<WorldFileSave>(database_, snapshot_.header, tagged + snapshot_.changes->size(), entries);
    } else if (file_->Continue(budget)) {
      over_ = true;
      saved_ = true;
      file_.reset();
      spdlog::info("saved game world");
    }
  } catch (const std::exception& error) {
    Fail(error);
  }
  workSeconds_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return over_;
}

bool WorldSave::Step() { return Advance(budget_); }

void WorldSave::Finish() {
  // Half the maximum can be added to a clock reading without overflowing.
  while (!Advance(std::chrono::steady_clock::duration::max() / 2)) {
  }
}

}  // namespace vox
