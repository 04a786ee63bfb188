#include "game/world/Voxel.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "engine/core/GameObject.h"
#include "engine/core/Rounding.h"
#include "game/world/Cells.h"
#include "game/world/Chunk.h"
#include "game/world/WorldGenerator.h"
#include "game/world/WorldRandom.h"
#include "game/world/WorldRegistry.h"

namespace vox {

// A voxel's object block holds it: keep it at the size its fields are packed for.
static_assert(sizeof(Voxel) <= 56, "Voxel grew: see the field order in Voxel.h and NetworkBehaviour.h");

const CellKey& CellOfVoxel::operator()(const Voxel& voxel) const { return voxel.Cell(); }

namespace {

// The chunk key of a position, with the generator's chunk size.
ChunkKey ChunkKeyOf(const WorldGenerator& generator, const glm::vec3& position) {
  glm::vec3 key = RoundToChunkPosition(position, generator.chunkSettings.sizeXZ);
  return ChunkKey{static_cast<int32_t>(key.x), static_cast<int32_t>(key.z)};
}

}  // namespace


void Voxel::Awake() {
  WorldRegistry& registry = WorldRegistry::Of(GetScene());
  cell_ = CellOf(Object().transform.position);
  WorldGenerator* generator = registry.generator;
  if (generator != nullptr && cell_.y > generator->terrain.settings.top) {
    // Nothing stands above the top of the world, whoever asked for it: it would never be hidden
    // or saved the same way as the rest.
    GetScene().Destroy(Object());
    return;
  }
  registry.voxels.insert(*this);
  registry.changes.Note(cell_);
  if (generator != nullptr) FindChunk(registry);
}

void Voxel::FindChunk(WorldRegistry& registry) {
  hasChunkKey_ = true;
  const ChunkKey key = ChunkKeyOf(*registry.generator, Object().transform.position);
  Chunk* chunk = registry.ChunkAt(key);
  if (chunk == nullptr) spdlog::warn("no chunk found for voxel: {}", Object().name);
  if (chunk == nullptr || !chunk->NoteVoxel(cell_.y)) {
    stray_ = true;
    ++registry.strayVoxels[key];
  }
}

std::optional<ChunkKey> Voxel::AssociatedChunkKey() const {
  if (!hasChunkKey_) return std::nullopt;
  // Chunks go with their generator, so without one there is no chunk to find.
  const WorldRegistry& registry = WorldRegistry::Of(GetScene());
  if (registry.generator == nullptr) return std::nullopt;
  return ChunkKeyOf(*registry.generator, Object().transform.position);
}

Chunk* Voxel::AssociatedChunk() const {
  std::optional<ChunkKey> key = AssociatedChunkKey();
  return key ? WorldRegistry::Of(GetScene()).ChunkAt(*key) : nullptr;
}

void Voxel::OnStartServer() {
  healthKnown_ = true;
  SetHealth(sync.healthMax);
}

void Voxel::OnDestroy() { LeaveRegistry(); }

void Voxel::LeaveRegistry() {
  WorldRegistry& registry = WorldRegistry::Of(GetScene());
  if (registry.voxels.find(cell_) != this) return;
  registry.voxels.erase(cell_);
  registry.changes.Note(cell_);
  if (stray_) {
    stray_ = false;
    // Without its generator (a scene going down) the world has no chunks left to count for.
    if (std::optional<ChunkKey> key = AssociatedChunkKey()) {
      auto it = registry.strayVoxels.find(*key);
      if (it != registry.strayVoxels.end() && --it->second == 0) registry.strayVoxels.erase(*key);
    }
  }
}

bool Voxel::CallHandler(std::string_view name, const HandlerArgs& args) {
  // "OnDestroy": the cleanup a destroy handler runs, for a dispatch at the moment the network
  // destroys the voxel (NetworkOnDestroyFix) rather than at the end of the frame.
  static const HandlerTable<Voxel> kHandlers{{"Recover", &Voxel::Recover}, {"OnDestroy", &Voxel::LeaveRegistry}};
  return kHandlers.Call(*this, name, args) || NetworkBehaviour::CallHandler(name, args);
}

void Voxel::SetHealth(int32_t value) {
  WorldRegistry& registry = WorldRegistry::Of(GetScene());
  WorldGenerator* generator = registry.generator;
  int32_t floor = generator != nullptr && cell_.y <= generator->terrain.settings.bottom ? 1 : 0;
  sync.health = std::clamp(value, floor, std::max(floor, sync.healthMax));
  SetDirtyBit(VoxelFields::Bit<&VoxelSync::health>);
  // A host's own client draws this very voxel, so its crack follows the server's write.
  registry.changes.Note(cell_);
  if (generator == nullptr || !IsServer()) return;
  if (sync.health == 0) {
    Break(*generator);
  } else if (sync.health < sync.healthMax) {
    CancelInvoke("Recover");
    Invoke("Recover", Shared().recoverAfter);
  }
}

void Voxel::Recover() {
  if (!IsServer()) {
    spdlog::warn("{}: Voxel.Recover is server-only", Object().name);
    return;
  }
  if (Enabled() && health() < sync.healthMax) SetHealth(sync.healthMax);
}

void Voxel::Break(WorldGenerator& generator) {
  glm::vec3 position = Object().transform.position;
  if (const uint32_t itemDrop = Shared().itemDrop; itemDrop != 0) {
    WorldRandom& random = GetScene().Service<WorldRandom>();
    float a = random.Range(-1.0f, 1.0f);
    float b = random.Range(-1.0f, 1.0f);
    generator.Spawner().Spawn(itemDrop, position + glm::vec3(a, 0.0f, b) * 0.5f);
  }
  // The cell is air before the neighbours are predicted, so they see the new hole.
  generator.Changes().Record(cell_, VoxelKind::Air);
  generator.Voxels().GenerateDirectNeighbors(position);
  generator.Spawner().Destroy(Object());
}

int32_t Voxel::CrackIndexFor(int32_t value, int32_t healthMax, int32_t crackTextureCount) {
  if (crackTextureCount <= 0 || value == healthMax) return -1;
  float ratio = value == 0 || healthMax == 0 ? 0.0f : static_cast<float>(value) / static_cast<float>(healthMax);
  int32_t index = RoundToInt(ratio / (1.0f / static_cast<float>(crackTextureCount))).value_or(0);
  // A health just under whole can round to one past the last picture: it shows the last one.
  return std::clamp(index, 0, crackTextureCount - 1);
}

void Voxel::OnHpHook(int32_t value) {
  if (value < 0 || value > sync.healthMax) return;
  sync.health = value;
  healthKnown_ = true;
  WorldRegistry::Of(GetScene()).changes.Note(cell_);
}

bool Voxel::OnSerialize(NetWriter& writer, bool initialState) {
  return VoxelFields::Serialize(writer, sync, DirtyBits(), initialState);
}

void Voxel::OnDeserialize(NetReader& reader, bool initialState) {
  if (initialState) {
    VoxelFields::ReadInitial(reader, sync);
    healthKnown_ = true;
    return;
  }
  VoxelSync incoming = sync;
  uint32_t mask = VoxelFields::ReadChanges(reader, incoming);
  if ((mask & VoxelFields::Bit<&VoxelSync::healthMax>) != 0) sync.healthMax = incoming.healthMax;
  if ((mask & VoxelFields::Bit<&VoxelSync::health>) != 0) OnHpHook(incoming.health);
}

}  // namespace vox
