#include "game/world/Chunk.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Rounding.h"
#include "engine/core/Scene.h"
#include "engine/net/NetworkIdentity.h"
#include "game/world/WorldGenerator.h"

namespace vox {

std::string_view ChunkStateName(ChunkState state) {
  switch (state) {
    case ChunkState::Initial: return "INITIAL";
    case ChunkState::Showing: return "SHOWING";
    case ChunkState::Shown: return "SHOWN";
    case ChunkState::Hiding: return "HIDING";
  }
  return "?";
}

namespace {

// RoundToInt(quotient).value_or(0) without the general path for the common case: below 2^22 a
// float's whole part and the rest are exact, so halves go to even in float arithmetic. Every
// voxel's observer rebuild asks for its chunk, so this runs tens of thousands of times a second.
int32_t RoundChunkQuotient(float quotient) {
  if (!(std::fabs(quotient) < 4194304.0f)) return RoundToInt(quotient).value_or(0);  // also NaN
  const auto whole = static_cast<int32_t>(quotient);  // towards zero
  const float rest = quotient - static_cast<float>(whole);
  const bool odd = (whole & 1) != 0;
  if (rest > 0.5f || (rest == 0.5f && odd)) return whole + 1;
  if (rest < -0.5f || (rest == -0.5f && odd)) return whole - 1;
  return whole;
}

}  // namespace

glm::vec3 RoundToChunkPosition(glm::vec3 position, int32_t sizeXZ) {
  const float s = static_cast<float>(sizeXZ);
  int32_t x = RoundChunkQuotient(position.x / s);
  int32_t z = RoundChunkQuotient(position.z / s);
  return glm::vec3(static_cast<float>(x * sizeXZ), 0.0f, static_cast<float>(z * sizeXZ));
}

// Walks the chunk's columns, x outer and z inner, a budget of columns per frame. A task that its
// chunk has stopped (a newer task started) ends at its next step without touching anything.
class Chunk::ColumnTask final : public SteppedTask {
 public:
  ColumnTask(Chunk& chunk, bool show, int32_t budget, int32_t delayFrames)
      : chunk_(chunk),
        generation_(chunk.taskGeneration_),
        show_(show),
        budget_(budget),
        firstFrame_(chunk.GetScene().clock.frameCount + delayFrames) {}

  bool Step() override {
    if (chunk_.taskGeneration_ != generation_) return true;
    // One step per frame: the scene also steps a task in the frame it was started, after the
    // chunk ran its first step itself.
    const long frame = chunk_.GetScene().clock.frameCount;
    if (frame == lastFrame_ || frame < firstFrame_) return false;
    lastFrame_ = frame;
    const int32_t s = chunk_.settings.sizeXZ;
    const int32_t half = s / 2;
    const int32_t columns = s * s;
    while (next_ < columns) {
      int32_t x = chunk_.key_.x - half + next_ / s;
      int32_t z = chunk_.key_.z - half + next_ % s;
      ++next_;
      if (show_) {
        chunk_.ShowColumn(x, z);
      } else {
        chunk_.HideColumn(x, z);
      }
      if (budget_ > 0 && ++counter_ % budget_ == 0) return false;  // on with the next frame
    }
    if (show_) {
      chunk_.state = ChunkState::Shown;
    } else {
      chunk_.generator_->Spawner().Destroy(chunk_.Object());
    }
    return true;
  }

 private:
  Chunk& chunk_;
  uint32_t generation_;
  bool show_;
  int32_t budget_;
  int32_t next_ = 0;
  int32_t counter_ = 0;
  long firstFrame_;
  long lastFrame_ = -1;
};

void Chunk::Awake() {
  registry_ = &WorldRegistry::Of(GetScene());
  const glm::vec3& p = Object().transform.position;
  key_ = ChunkKey{RoundToInt(p.x).value_or(0), RoundToInt(p.z).value_or(0)};
  // Voxels that stand in its columns already belong to a chunk it replaces, or are strays.
  if (registry_->ChunkAt(key_) != nullptr || registry_->strayVoxels.count(key_) != 0) voxelHeights_ = ~uint64_t{0};
  registry_->AddChunk(key_, *this);
  QueueStep();
  Object().name = "Chunk[" + std::to_string(key_.x) + ", " + std::to_string(key_.z) + "]";
}

void Chunk::OnDestroy() {
  registry_->RemoveChunk(key_, *this);
  ++registry_->chunksDestroyed;
  if (stepQueued_) std::erase(registry_->chunksToStep, this);
  if (!players.empty()) ++registry_->occupiedChunksDestroyed;
}

bool Chunk::PlayerStandsHere() const {
  for (NetworkIdentity* player : players) {
    glm::vec3 under = RoundToChunkPosition(player->Object().transform.position, settings.sizeXZ);
    if (static_cast<int32_t>(under.x) == key_.x && static_cast<int32_t>(under.z) == key_.z) return true;
  }
  return false;
}

void Chunk::QueueStep() {
  if (stepQueued_) return;
  stepQueued_ = true;
  registry_->chunksToStep.push_back(this);
}

void Chunk::FrameStep() {
  stepQueued_ = false;
  if (players.empty()) {
    if (state != ChunkState::Hiding) HideVoxelsAndDestroy(settings.unspawnIterationsPerFrame);
  } else if (state != ChunkState::Shown && PlayerStandsHere()) {
    ShowVoxels(0);
  } else if (state != ChunkState::Showing && state != ChunkState::Shown) {
    ShowVoxels(settings.spawnIterationsPerFrame);
  }
}

void Chunk::ShowVoxels(int32_t columnsPerFrame) { StartColumns(true, columnsPerFrame); }

void Chunk::HideVoxelsAndDestroy(int32_t columnsPerFrame) {
  // Consecutive hides take consecutive delays, so the chunks of one crossing spread evenly.
  const auto spread = static_cast<uint64_t>(std::max(settings.unspawnStaggerFrames, 0)) + 1;
  const auto delay = static_cast<int32_t>(registry_->hidesStarted++ % spread);
  StartColumns(false, columnsPerFrame, delay);
}

void Chunk::StartColumns(bool show, int32_t columnsPerFrame, int32_t delayFrames) {
  if (generator_ == nullptr) return;
  ++taskGeneration_;
  state = show ? ChunkState::Showing : ChunkState::Hiding;
  auto task = std::make_unique<ColumnTask>(*this, show, columnsPerFrame, delayFrames);
  if (!task->Step()) GetScene().StartTask(*this, std::move(task));
}

void Chunk::ShowColumn(int32_t x, int32_t z) {
  generator_->Voxels().ShowColumn(x, z);
  generator_->Structures().TryAt(x, z);
}

bool Chunk::NoteVoxel(int32_t y) {
  // A voxel is made only where a generator is: the registry names it.
  const int32_t level = y - registry_->generator->terrain.settings.bottom;
  if (level >= 0 && level < 64) voxelHeights_ |= uint64_t{1} << level;
  return state != ChunkState::Hiding;
}

void Chunk::HideColumn(int32_t x, int32_t z) {
  const TerrainSettings& s = generator_->terrain.settings;
  const bool everyHeight = s.top - s.bottom >= 64;
  // The cells are looked up a column at a time, their slots asked for before the first lookup, so
  // that the lookups' cache misses overlap (most heights of a column hold no voxel: the slot is
  // all such a lookup reads).
  std::array<CellKey, 64> cells;
  size_t count = 0;
  for (int32_t y = s.bottom; y <= s.top; ++y) {
    if (!everyHeight && (voxelHeights_ >> (y - s.bottom) & 1u) == 0) continue;
    if (count == cells.size()) {
      DestroyVoxelsIn(std::span(cells.data(), count));
      count = 0;
    }
    cells[count++] = CellKey{x, y, z};
  }
  DestroyVoxelsIn(std::span(cells.data(), count));
}

void Chunk::DestroyVoxelsIn(std::span<const CellKey> cells) {
  for (const CellKey& cell : cells) registry_->voxels.PrefetchSlotOf(cell);
  for (const CellKey& cell : cells) {
    if (Voxel* voxel = registry_->VoxelAt(cell)) generator_->Spawner().Destroy(voxel->Object());
  }
}

}  // namespace vox
