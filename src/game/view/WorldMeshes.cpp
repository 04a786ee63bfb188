/*
 * Tracks which voxel cells stand in which region and rebuilds the meshes of regions that changed.
 * Start queues the existing voxels in the registry's change log, so the first Update handles them
 * like later changes. Update drains the log through Note, which updates region membership and
 * collects dirty keys in a set, so many changes in one region cost one rebuild. Rebuild then reads
 * voxels, looks and neighbouring surfaces from the registry as it stands at that moment.
 */
#include "game/view/WorldMeshes.h"

#include <algorithm>
#include <limits>

#include "engine/core/GameObject.h"
#include "game/world/Voxel.h"
#include "game/world/WorldRegistry.h"

namespace vox {

namespace {

// Division that rounds down, where C++ rounds toward zero: -1 / 15 gives 0 with a remainder, so it
// is lowered to -1. Without this, cells on both sides of zero would share a region.
int32_t FloorDiv(int32_t value, int32_t divisor) {
  int32_t quotient = value / divisor;
  if ((value % divisor != 0) && ((value < 0) != (divisor < 0))) --quotient;
  return quotient;
}

constexpr std::array<glm::ivec3, 4> kSideways = {{{1, 0, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, -1}}};

}  // namespace

// With chunkSize 5 and chunksPerRegion 3, a region is 15 columns wide and the offset is 2, so
// region 0 covers columns -2 to 12. Sizes below 1 count as 1, which keeps the divisor above zero.
WorldMeshes::WorldMeshes(WorldRegistry& registry, const VoxelLooks& looks, int chunkSize, int chunksPerRegion)
    : registry_(registry),
      looks_(looks),
      regionSize_(std::max(1, chunkSize) * std::max(1, chunksPerRegion)),
      offset_(std::max(1, chunkSize) / 2) {}

WorldMeshes::~WorldMeshes() { Stop(); }

void WorldMeshes::Start() {
  if (started_) return;
  started_ = true;
  // Listening starts before the existing cells are noted, so that the log is already on when they
  // are entered.
  registry_.changes.Listen(true);
  for (const Voxel* voxel : registry_.voxels) registry_.changes.Note(voxel->Cell());
}

void WorldMeshes::Stop() {
  if (!started_) return;
  started_ = false;
  registry_.changes.Listen(false);
}

RegionKey WorldMeshes::RegionOf(const CellKey& cell) const {
  return RegionKey{FloorDiv(cell.x + offset_, regionSize_), FloorDiv(cell.z + offset_, regionSize_)};
}

void WorldMeshes::Note(const CellKey& cell, std::unordered_set<RegionKey, RegionKeyHash>& dirty) {
  const RegionKey key = RegionOf(cell);
  // Membership follows the registry as it is now: the cell's latest change is what stands there.
  if (registry_.VoxelAt(cell) != nullptr) {
    regions_[key].cells.insert(cell);
  } else if (auto it = regions_.find(key); it != regions_.end()) {
    it->second.cells.erase(cell);
  }
  dirty.insert(key);
  // Regions divide only x and z, so steps up or down cannot leave one. In the 15-column example, a
  // change at x = 12 also marks the region of x = 13, but only if that region is already tracked.
  for (const glm::ivec3& step : kSideways) {
    const RegionKey next = RegionOf(CellKey{cell.x + step.x, cell.y, cell.z + step.z});
    if (!(next == key) && regions_.contains(next)) dirty.insert(next);
  }
}

std::vector<RegionKey> WorldMeshes::Update() {
  std::unordered_set<RegionKey, RegionKeyHash> dirty;
  for (const CellKey& cell : registry_.changes.Drain()) Note(cell, dirty);
  std::vector<RegionKey> rebuilt;
  rebuilt.reserve(dirty.size());
  for (const RegionKey& key : dirty) {
    auto it = regions_.find(key);
    // A removal can mark a key that has no region; there is nothing to rebuild then.
    if (it == regions_.end()) continue;
    Rebuild(key, it->second);
    rebuilt.push_back(key);
    // The key is already in the result, so the caller learns of the region and finds it gone from
    // Regions().
    if (it->second.cells.empty()) regions_.erase(it);
  }
  return rebuilt;
}

const KindLook& WorldMeshes::LookOf(const Voxel& voxel) const {
  const Tag& tag = voxel.Object().GetTag();
  const void* address = &tag.str();
  auto it = kindByTag_.find(address);
  if (it == kindByTag_.end()) {
    // A tag that names no kind is cached as Air, so its text is parsed just once.
    it = kindByTag_.emplace(address, VoxelKindFromTag(tag.str()).value_or(VoxelKind::Air)).first;
  }
  return looks_.Of(it->second);
}

std::optional<VoxelSurface> WorldMeshes::SurfaceAt(const CellKey& cell) const {
  const Voxel* voxel = registry_.VoxelAt(cell);
  if (voxel == nullptr) return std::nullopt;
  return LookOf(*voxel).surface;
}

void WorldMeshes::Rebuild(const RegionKey&, WorldRegion& region) {
  std::vector<MesherCell> cells;
  cells.reserve(region.cells.size());
  glm::vec3 min(std::numeric_limits<float>::max());
  glm::vec3 max(std::numeric_limits<float>::lowest());
  for (const CellKey& cell : region.cells) {
    const Voxel* voxel = registry_.VoxelAt(cell);
    if (voxel == nullptr) continue;
    const KindLook& look = LookOf(*voxel);
    MesherCell& out = cells.emplace_back();
    out.cell = glm::ivec3(cell.x, cell.y, cell.z);
    out.topLayer = look.top;
    out.sideLayer = look.side;
    out.bottomLayer = look.bottom;
    out.surface = look.surface;
    out.crackLayer = looks_.CrackLayer(voxel->CrackIndex(), voxel->Shared().crackTextureCount);
    // Voxels are centred on their cell, so the bounds reach half a unit beyond it: a lone voxel at
    // 4 spans 3.5 to 4.5.
    min = glm::min(min, glm::vec3(out.cell) - 0.5f);
    max = glm::max(max, glm::vec3(out.cell) + 0.5f);
  }
  region.mesh = VoxelMesher::Build(cells, [this](const glm::ivec3& at) { return SurfaceAt(CellKey{at.x, at.y, at.z}); });
  // With no cells, min and max still hold their extreme starting values, so zero bounds replace
  // them.
  region.min = cells.empty() ? glm::vec3(0.0f) : min;
  region.max = cells.empty() ? glm::vec3(0.0f) : max;
}

}  // namespace vox
