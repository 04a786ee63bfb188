#pragma once
// The value record of one slot of an inventory, equipment or crafting list. It holds only the
// template's name, a validity flag and an amount; every other property is looked up in the item
// template registry by name whenever it is read, so records stay small on the wire and in files.
//
// A slot is empty exactly when `valid` is false; an empty slot may still carry an old name and an
// amount of 0 (emptying a slot clears only `valid`). An absent name is the empty string.
#include <cstdint>
#include <string>

namespace vox {

struct Item {
  std::string name;
  bool valid = false;
  int32_t amount = 0;

  friend bool operator==(const Item&, const Item&) = default;
};

}  // namespace vox
