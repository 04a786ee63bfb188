/*
 * Measures a decoded record against bounds taken from the tuning and refuses it by throwing
 * CharacterFileError at the first value out of range. Check goes through the coordinates in x, y,
 * z order and then the three lists slot by slot, so the message names the earliest offender in
 * that order. Nothing is clamped or repaired, and the record is not changed.
 */
#include "game/persistence/CharacterLimits.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Tuning.h"
#include "game/data/ItemTemplate.h"
#include "game/persistence/CharacterFile.h"
#include "game/persistence/XmlText.h"

namespace vox {

namespace {

[[noreturn]] void Refuse(const std::string& what) { throw CharacterFileError(what); }

void CheckCoordinate(char axis, float value, float low, float high) {
  const std::string name = std::string("position ") + axis + " ";
  // This test has to come first: NaN compares false with both bounds, so the range test alone
  // would let it pass.
  if (!std::isfinite(value)) Refuse(name + FormatFloat(value) + " is not a finite number");
  if (value < low || value > high) {
    Refuse(name + FormatFloat(value) + " is outside " + FormatFloat(low) + ".." + FormatFloat(high));
  }
}

void CheckList(std::string_view list, const std::vector<Item>& items, int32_t maxSlots) {
  // A negative cap counts as 0 before the cast; cast directly, -1 would become a huge size_t and
  // admit any list.
  if (items.size() > static_cast<size_t>(std::max(maxSlots, 0))) {
    Refuse(std::string(list) + " holds " + std::to_string(items.size()) + " slots, more than " +
           std::to_string(maxSlots) + " (CharacterFile.maxListSlots)");
  }
  const auto& templates = ItemTemplate::dict();
  for (size_t slot = 0; slot < items.size(); ++slot) {
    const Item& item = items[slot];
    if (!item.valid) continue;
    const auto found = templates.find(item.name);
    if (found == templates.end()) continue;
    // A maxStack of 64 gives the range 1..64, so 65 is refused; a maxStack of 0 still gives 1..1.
    const int32_t most = std::max(found->second.maxStack, 1);
    if (item.amount < 1 || item.amount > most) {
      Refuse(std::string(list) + " slot " + std::to_string(slot) + ": " + QuoteForMessage(item.name) + " amount " +
             FormatInt32(item.amount) + " is outside 1.." + FormatInt32(most) + " (its stack)");
    }
  }
}

}  // namespace

CharacterLimits CharacterLimits::FromTuning(const Tuning& tuning) {
  CharacterLimits limits;
  limits.minY = tuning.GetFloat("CharacterFile.minY");
  limits.maxY = tuning.GetFloat("CharacterFile.maxY");
  limits.maxHorizontal = tuning.GetFloat("CharacterFile.maxHorizontal");
  limits.maxListSlots = tuning.GetInt("CharacterFile.maxListSlots");
  return limits;
}

void CharacterLimits::Check(const CharacterRecord& record) const {
  // One reach serves both signs: with 1.0e6, x and z may run from -1000000 to 1000000, ends
  // included.
  CheckCoordinate('x', record.position.x, -maxHorizontal, maxHorizontal);
  CheckCoordinate('y', record.position.y, minY, maxY);
  CheckCoordinate('z', record.position.z, -maxHorizontal, maxHorizontal);
  CheckList("inventory", record.inventory, maxListSlots);
  CheckList("equipment", record.equipment, maxListSlots);
  CheckList("craftingItems", record.craftingItems, maxListSlots);
}

}  // namespace vox
