#pragma once
// Small helpers shared by the game's subsystems.
#include <cstddef>
#include <string_view>

namespace vox {

// Empty, or nothing but white space once trimmed at both ends.
bool IsNullOrWhiteSpace(std::string_view text);

// Characters (Unicode code points) of UTF-8 text; a byte that is not part of a valid sequence
// counts as one character, as a decoder that replaces it would see it.
size_t CountCharacters(std::string_view utf8);

// ((n rem m) + m) rem m: mod(-1, 8) == 7.
int Mod(int n, int m);

}  // namespace vox
