#pragma once
// What play can make of a character, beyond what its file's format allows. A character file that
// parses but holds a value outside these limits (an amount no stack reaches, a position off any
// world, a list longer than one state message can carry) is refused whole, like a file that does
// not parse: the game never runs on such a value and never saves it back over the file.
//
// Authored in assets/tuning.json under "CharacterFile" (y range, horizontal reach, list cap). The
// amounts come from the item templates: every way into a slot (stacking, merging, picking up,
// crafting, the default items) stops at the template's max stack or gives 1, so an amount from 1
// to that stack is all play can make, and every sum the game forms of amounts stays within int.
#include <cstdint>

#include "game/persistence/CharacterRecord.h"

namespace vox {

class Tuning;

struct CharacterLimits {
  float minY = -1000.0f;
  float maxY = 10000.0f;
  float maxHorizontal = 1.0e6f;  // the largest |x| and |z|
  int32_t maxListSlots = 4096;   // per list: inventory, equipment, crafting

  // The values of the tuning's CharacterFile section; throws TuningError for a missing one.
  static CharacterLimits FromTuning(const Tuning& tuning);

  // Throws CharacterFileError whose message names the first value outside the limits, where it
  // stands and the range it must keep to; returns quietly for a record play can make. Coordinates
  // must be finite; each list may hold up to maxListSlots slots; an item that is valid and whose
  // name is an item template must hold 1 to max(its maxStack, 1). Items that are not valid or whose
  // template is unknown are not judged: the game loads them as empty slots. Throws
  // ItemTemplateError when the item templates cannot be read.
  void Check(const CharacterRecord& record) const;
};

}  // namespace vox
