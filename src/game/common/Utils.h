#pragma once
// Small helpers shared by the game's subsystems.
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

#include <glm/vec3.hpp>

namespace vox {

// Empty, or nothing but white space once trimmed at both ends.
bool IsNullOrWhiteSpace(std::string_view text);

// Characters (Unicode code points) of UTF-8 text; a byte that is not part of a valid sequence
// counts as one character, as a decoder that replaces it would see it.
size_t CountCharacters(std::string_view utf8);

// ((n rem m) + m) rem m: mod(-1, 8) == 7.
int Mod(int n, int m);

// The last run of one capital letter A-Z and the lower-case letters a-z after it, or the empty
// string: "EquipmentShoulders" gives "Shoulders", "ItemHelmet" "Helmet".
std::string ParseLastNoun(std::string_view text);

// (a, 0, b) with a and b independent uniform random numbers in [-1, 1].
glm::vec3 RandVec3XZ();

class Input;

// -1, 0 or 1: the sign of the virtual axis "Mouse ScrollWheel" this frame.
int GetAxisRawScrollUniversal(const Input& input);
// Some button of the list went up / went down this frame (the buttons of the virtual input layer,
// bound to keys in assets/bindings.json).
bool AnyKeyUp(const Input& input, std::initializer_list<std::string_view> buttons);
bool AnyKeyDown(const Input& input, std::initializer_list<std::string_view> buttons);

// The index of the first entry of a list for which `predicate` holds, scanning from 0, or -1.
template <class List, class Predicate>
int FindIndex(const List& list, Predicate predicate) {
  int index = 0;
  for (const auto& entry : list) {
    if (predicate(entry)) return index;
    ++index;
  }
  return -1;
}

}  // namespace vox
