#pragma once
// The replicated list of item slots (inventory, equipment, crafting).
//
// One element on the wire: name (string; absent = count 0), valid (bool byte), amount (packed u32
// of the signed amount's bit pattern). A whole list: u16 count, then the elements. So one valid
// "wood" of 3 is 01 00 | 04 00 77 6F 6F 64 | 01 | 03 (10 bytes).
#include "engine/net/SyncList.h"
#include "game/data/Item.h"

namespace vox {

struct ItemCodec {
  using Value = Item;
  static void Write(NetWriter& w, const Item& item) {
    w.WriteString(item.name);
    w.WriteBool(item.valid);
    w.WritePackedI32(item.amount);
  }
  static void Read(NetReader& r, Item& item) {
    item.name = r.ReadString();
    item.valid = r.ReadBool();
    item.amount = r.ReadPackedI32();
  }
};

using SyncListItem = SyncList<Item, ItemCodec>;

}  // namespace vox
