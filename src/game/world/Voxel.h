#pragma once
// One block of the world: a networked object on an integer cell, registered by its cell in the
// scene's WorldRegistry on every peer. The server keeps its health: a hit lowers it, a pause of
// recoverAfter seconds after the last hit heals it whole, and at 0 the voxel leaves its item drop,
// records its cell as air in the world's changes, uncovers its neighbours and goes. The bottom
// layer of the world can be damaged down to 1 but never broken. Clients show a crack picture that
// follows the health.
//
// State on the wire (VoxelFields): initial healthMax, health (packed); update the dirty mask
// (packed), then each of the two whose bit is set.
#include <cstdint>
#include <optional>

#include "engine/net/NetworkBehaviour.h"
#include "engine/net/SyncFields.h"
#include "game/world/SharedVoxelValues.h"
#include "game/world/Terrain.h"
#include "game/world/WorldRegistry.h"

namespace vox {

class Chunk;
class WorldGenerator;

struct VoxelSync {
  int32_t healthMax = 5;
  int32_t health = 0;  // `_health`: 0 until spawned on the server
};

using VoxelFields = SyncFields<VoxelSync,                                //
                               Field<&VoxelSync::healthMax, PackedIntCodec>,  //
                               Field<&VoxelSync::health, PackedIntCodec>>;


class Voxel final : public NetworkBehaviour {
 public:
  // `shared`: the number of the template's values (SharedVoxelValues::Intern), 0 for defaults.
  explicit Voxel(uint32_t shared = 0) : shared_(shared) {}

  const SharedVoxelValues& Shared() const { return SharedVoxelValues::Get(shared_); }

  // Server: the chunk whose columns hold this voxel; nullptr when there is none. Looked up by
  // position each time rather than kept as a pointer: a voxel made in a column that its chunk's
  // hide had already passed must never point at a chunk that is gone. (Nor is the chunk's key
  // kept, nor the scene's registry: they are two roundings and a service lookup away, and every
  // byte counts in tens of thousands of voxels.)
  Chunk* AssociatedChunk() const;
  // Server: the key of that chunk (whether or not it exists now); none without a generator.
  std::optional<ChunkKey> AssociatedChunkKey() const;

  // The cell the voxel stands on (its position, whole numbers).
  const CellKey& Cell() const { return cell_; }
  int32_t health() const { return sync.health < sync.healthMax ? sync.health : sync.healthMax; }
  // Server: clamps to [floor, healthMax] (floor 1 on the bottom layer, else 0), breaks the voxel
  // at 0, else restarts the heal timer when damaged.
  void SetHealth(int32_t value);
  // Server, timer target: heals whole.
  void Recover();
  // Client: a new health arrived; drives the crack picture.
  void OnHpHook(int32_t value);
  // The crack picture shown as the second material layer, -1 for none: none until the voxel has a
  // health (spawned on the server, or its spawn's state read on a client), then the picture of
  // that health, so a voxel first seen damaged shows its crack at once.
  int32_t CrackIndex() const {
    return healthKnown_ ? CrackIndexFor(sync.health, sync.healthMax, Shared().crackTextureCount) : -1;
  }
  // The crack picture for a health (a ratio of healthMax in steps of 1 / crackTextureCount), -1
  // for whole health.
  static int32_t CrackIndexFor(int32_t value, int32_t healthMax, int32_t crackTextureCount);

  bool OnSerialize(NetWriter& writer, bool initialState) override;
  void OnDeserialize(NetReader& reader, bool initialState) override;
  std::string DirtyFieldNames(uint32_t mask) const override { return VoxelFields::Names(mask); }

 protected:
  void Awake() override;
  void OnStartServer() override;
  void OnDestroy() override;
  bool CallHandler(std::string_view name, const HandlerArgs& args) override;

 private:
  void Break(WorldGenerator& generator);
  void FindChunk(WorldRegistry& registry);
  // Takes the voxel's entry out of the scene's registry when the entry is this voxel's (a voxel
  // made since in the same cell keeps its own). Run on destruction, and as the handler
  // "OnDestroy" when the network destroys the voxel; a second run finds nothing to do.
  void LeaveRegistry();

  // The flags first, as bits of one byte: they fill the byte after the base's last one, before
  // the 4-byte fields.
  bool hasChunkKey_ : 1 = false;  // a generator was there when the voxel was made
  bool healthKnown_ : 1 = false;  // the health is the server's, not the default before the spawn
  bool stray_ : 1 = false;        // counted in WorldRegistry::strayVoxels

 public:
  VoxelSync sync;

 private:
  CellKey cell_{};
  uint32_t shared_ = 0;
};

}  // namespace vox
