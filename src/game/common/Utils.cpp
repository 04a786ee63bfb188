/*
 * Small stateless checks and conversions, plus one random vector source that keeps a generator
 * between calls. The two text scanners walk UTF-8 by bytes: one stops at the first character that
 * is not white space, the other steps over whole sequences and falls back to single bytes. The
 * input helpers reduce an axis or a list of buttons to one answer.
 */
#include "game/common/Utils.h"

#include <cmath>
#include <cstdint>
#include <random>

#include "engine/platform/Input.h"

namespace vox {

namespace {

// Needs i < text.size(). On true, length is the number of bytes the caller must skip: the bytes E3
// 80 80 give 3. The caller stops on false, so length matters only for a match.
bool IsWhiteSpaceAt(std::string_view text, size_t i, size_t& length) {
  unsigned char c = static_cast<unsigned char>(text[i]);
  length = 1;
  if (c == ' ' || (c >= '\t' && c <= '\r')) return true;
  // U+0085 and U+00A0 (two bytes), and the common wide spaces of U+2000..U+200A, U+2028, U+2029,
  // U+202F, U+205F, U+3000 and U+1680 (three bytes).
  if (c == 0xC2 && i + 1 < text.size()) {
    unsigned char d = static_cast<unsigned char>(text[i + 1]);
    length = 2;
    return d == 0x85 || d == 0xA0;
  }
  if ((c == 0xE2 || c == 0xE3 || c == 0xE1) && i + 2 < text.size()) {
    unsigned char d = static_cast<unsigned char>(text[i + 1]);
    unsigned char e = static_cast<unsigned char>(text[i + 2]);
    length = 3;
    if (c == 0xE1) return d == 0x9A && e == 0x80;
    if (c == 0xE3) return d == 0x80 && e == 0x80;
    if (d == 0x80) return e <= 0x8A || e == 0xA8 || e == 0xA9 || e == 0xAF;
    if (d == 0x81) return e == 0x9F;
  }
  length = 1;
  return false;
}

}  // namespace

bool IsNullOrWhiteSpace(std::string_view text) {
  size_t i = 0;
  while (i < text.size()) {
    size_t length = 1;
    if (!IsWhiteSpaceAt(text, i, length)) return false;
    i += length;
  }
  return true;
}

size_t CountCharacters(std::string_view utf8) {
  size_t count = 0;
  size_t i = 0;
  while (i < utf8.size()) {
    unsigned char lead = static_cast<unsigned char>(utf8[i]);
    // The lead byte's top bits give the sequence length: 0xC3 >> 5 is 6, so two bytes. A
    // continuation byte or 0xF8 and above gives 0, which is invalid.
    size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    bool valid = length != 0 && i + length <= utf8.size();
    for (size_t k = 1; valid && k < length; ++k) {
      valid = (static_cast<unsigned char>(utf8[i + k]) & 0xC0) == 0x80;
    }
    // A broken sequence advances one byte, so the bytes after it are judged afresh: E2 82 41
    // counts as three characters.
    i += valid ? length : 1;
    ++count;
  }
  return count;
}

// The inner remainder can be negative, since C++ rounds division toward zero. For a positive m the
// result lies in 0..m-1; m must not be 0.
int Mod(int n, int m) { return ((n % m) + m) % m; }

std::string ParseLastNoun(std::string_view text) {
  std::string_view last;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] < 'A' || text[i] > 'Z') continue;
    size_t end = i + 1;
    while (end < text.size() && text[end] >= 'a' && text[end] <= 'z') ++end;
    last = text.substr(i, end - i);
    // The loop's own ++i then lands on the first character after the run, so "ABc" yields "A" and
    // then "Bc".
    i = end - 1;
  }
  return std::string(last);
}

glm::vec3 RandVec3XZ() {
  // One generator for the process, on the main loop only.
  static std::mt19937 generator{std::random_device{}()};
  std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
  const float a = unit(generator);
  const float b = unit(generator);
  return glm::vec3(a, 0.0f, b);
}

int GetAxisRawScrollUniversal(const Input& input) {
  const float scroll = input.GetAxis("Mouse ScrollWheel");
  // NaN must stop here: it fails the comparison below and would otherwise count as -1.
  if (!std::isfinite(scroll) || scroll == 0.0f) return 0;
  return scroll > 0.0f ? 1 : -1;
}

bool AnyKeyUp(const Input& input, std::initializer_list<std::string_view> buttons) {
  for (std::string_view button : buttons) {
    if (input.GetButtonUp(std::string(button))) return true;
  }
  return false;
}

bool AnyKeyDown(const Input& input, std::initializer_list<std::string_view> buttons) {
  for (std::string_view button : buttons) {
    if (input.GetButtonDown(std::string(button))) return true;
  }
  return false;
}

}  // namespace vox
