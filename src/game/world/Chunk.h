#pragma once
// A square of sizeXZ x sizeXZ columns, all heights from the world's bottom to its top, whose voxel
// objects the server makes and removes together. The world generator creates a chunk for every
// chunk position a player's view square covers, fills its `players` every frame and then lets it
// decide: show its voxels a few columns per frame, show them at once because a player stands in
// it, or hide them a few columns per frame and then go.
//
// Chunks exist on the server only: nothing on a client needs them, so they are plain scene
// objects, never spawned on the network.
//
// States: INITIAL -> SHOWING -> SHOWN; any -> HIDING when no player covers the chunk; HIDING ->
// SHOWING when players come back; a player standing in the chunk makes it SHOWN in that frame.
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "game/world/WorldRegistry.h"

namespace vox {

class NetworkIdentity;
class WorldGenerator;

enum class ChunkState : uint8_t { Initial, Showing, Shown, Hiding };
std::string_view ChunkStateName(ChunkState state);

// The position of the chunk under a point: (round(x / s) * s, 0, round(z / s) * s), float
// divisions rounded to the nearest integer with halves to even; y is ignored.
glm::vec3 RoundToChunkPosition(glm::vec3 position, int32_t sizeXZ);

// The authored chunk values ("Chunk" in the tuning file).
struct ChunkSettings {
  int32_t sizeXZ = 5;  // always odd, so that chunks tile the plane around their centres
  int32_t spawnIterationsPerFrame = 1;
  int32_t unspawnIterationsPerFrame = 3;
  // Hides that start together begin over this many frames, one after another, rather than all in
  // the frame their chunks were left: a player who crosses into a new chunk leaves a whole row of
  // the view at once, and the row's hides would otherwise run side by side. 0: each at once.
  int32_t unspawnStaggerFrames = 0;
  // An even size gets its lowest bit set (4 becomes 5).
  void Normalise() { sizeXZ |= 1; }
};

class Chunk : public Component {
 public:
  // Players whose view square covers this chunk, kept by the generator's pass each frame.
  std::vector<NetworkIdentity*> players;
  ChunkSettings settings;
  ChunkState state = ChunkState::Initial;

  const ChunkKey& Key() const { return key_; }
  // The decision of a frame (run by the generator after it updated `players`). It changes
  // nothing twice in a row while `players` stays as it is, so the generator runs it only for the
  // chunks queued since its last pass: new ones, and those whose `players` it changed.
  void FrameStep();
  void QueueStep();
  // Stops any running show or hide and starts the named one with a budget of columns per frame
  // (0 or less: all at once); its first step runs inside the call.
  void ShowVoxels(int32_t columnsPerFrame);
  void HideVoxelsAndDestroy(int32_t columnsPerFrame);

  void Attach(WorldGenerator& generator) { generator_ = &generator; }

  // A voxel of this chunk's columns was registered at height y: its hide looks there. False when
  // the chunk is hiding, as its hide may have passed the voxel's column already (the voxel is
  // then a stray, WorldRegistry::strayVoxels).
  bool NoteVoxel(int32_t y);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  class ColumnTask;
  bool PlayerStandsHere() const;
  void StartColumns(bool show, int32_t columnsPerFrame, int32_t delayFrames = 0);
  void DestroyVoxelsIn(std::span<const CellKey> cells);
  // One column of the show or the hide.
  void ShowColumn(int32_t x, int32_t z);
  void HideColumn(int32_t x, int32_t z);

  WorldGenerator* generator_ = nullptr;
  WorldRegistry* registry_ = nullptr;
  ChunkKey key_{};
  uint32_t taskGeneration_ = 0;
  // The heights at which voxels of its columns were registered, bit i for the world's bottom + i,
  // so that a hide looks up a handful of cells per column instead of every height. All bits when
  // voxels may be there that it was not told of (see Awake); a world taller than the bits hides
  // by every height.
  uint64_t voxelHeights_ = 0;
  bool stepQueued_ = false;  // a task whose generation is not this one has been stopped
};

}  // namespace vox
