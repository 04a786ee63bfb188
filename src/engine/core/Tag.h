#pragma once
// An object's tag. Tags are few (the authored ones, "Player", ...) and every object has one, so a
// tag is the 32-bit number of the one shared copy of its text in the process's table: 4 bytes on
// each of tens of thousands of voxel objects instead of a string, copied as a number when a
// template stamps it on an object. It reads like a string: compare with text, convert to
// const std::string&, assign text.
//
// A process holds at most kMaxTexts different tag texts (std::length_error past that); texts are
// never freed, so that a tag may be kept until the very end of the process.
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

namespace vox {

class Tag {
 public:
  static constexpr uint32_t kMaxTexts = 1u << 16;

  Tag() = default;  // the empty tag
  // Explicit, so that `tag == "Player"` has one meaning (compare the text).
  explicit Tag(std::string_view text);

  Tag& operator=(std::string_view text) { return *this = Tag(text); }

  const std::string& str() const { return Text(number_); }
  operator const std::string&() const { return Text(number_); }
  bool empty() const { return number_ == 0; }

  // Equal text is the same number: one shared copy per text.
  friend bool operator==(const Tag& a, const Tag& b) { return a.number_ == b.number_; }
  friend bool operator==(const Tag& a, std::string_view text) { return a.str() == text; }
  friend std::ostream& operator<<(std::ostream& out, const Tag& tag);

 private:
  // The text of a number handed out by the table (0 is the empty text).
  static const std::string& Text(uint32_t number);
  uint32_t number_ = 0;
};

}  // namespace vox
