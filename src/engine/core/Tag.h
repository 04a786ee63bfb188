#pragma once
// An object's tag. Tags are few (the authored ones, "Player", ...) and every object has one, so a
// tag is a pointer to the one shared copy of its text: 8 bytes on each of tens of thousands of
// voxel objects instead of a string, copied as a pointer when a template stamps it on an object.
// It reads like a string: compare with text, convert to const std::string&, assign text.
#include <iosfwd>
#include <string>
#include <string_view>

namespace vox {

class Tag {
 public:
  Tag() = default;  // the empty tag
  // Explicit, so that `tag == "Player"` has one meaning (compare the text).
  explicit Tag(std::string_view text);

  Tag& operator=(std::string_view text) { return *this = Tag(text); }

  const std::string& str() const { return *text_; }
  operator const std::string&() const { return *text_; }
  bool empty() const { return text_->empty(); }

  // Equal text is the same pointer: one shared copy per text.
  friend bool operator==(const Tag& a, const Tag& b) { return a.text_ == b.text_; }
  friend bool operator==(const Tag& a, std::string_view text) { return *a.text_ == text; }
  friend std::ostream& operator<<(std::ostream& out, const Tag& tag);

 private:
  static const std::string* Empty();
  const std::string* text_ = Empty();
};

}  // namespace vox
