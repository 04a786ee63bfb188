#include "game/world/SharedVoxelValues.h"

#include <algorithm>
#include <deque>

namespace vox {

namespace {

// Every set of shared voxel values of the process, by number; a deque, so a set never moves
// while a caller holds it and a template registered later is added.
std::deque<SharedVoxelValues>& SharedValuesTable() {
  static std::deque<SharedVoxelValues> table(1);  // number 0: the defaults
  return table;
}

}  // namespace

uint32_t SharedVoxelValues::Intern(const SharedVoxelValues& values) {
  std::deque<SharedVoxelValues>& table = SharedValuesTable();
  auto it = std::find(table.begin(), table.end(), values);
  if (it != table.end()) return static_cast<uint32_t>(it - table.begin());
  table.push_back(values);
  return static_cast<uint32_t>(table.size() - 1);
}

const SharedVoxelValues& SharedVoxelValues::Get(uint32_t number) { return SharedValuesTable()[number]; }

}  // namespace vox
