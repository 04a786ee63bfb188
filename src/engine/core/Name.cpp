/*
 * Creates, assigns and frees the text behind a name, keeping the count of a shared block equal to
 * the names that point at it.
 */
#include "engine/core/Name.h"

#include <cstring>
#include <limits>
#include <new>
#include <ostream>
#include <stdexcept>

namespace vox {

Name::Name(std::string_view text) {
  if (text.empty()) return;
  if (text.size() <= kInline) {
    // Skips the lowest byte, which the next line fills: "drop" has length 4, so it becomes 9.
    std::memcpy(reinterpret_cast<char*>(&bits_) + 1, text.data(), text.size());
    bits_ |= (text.size() << 1) | 1;
    return;
  }
  if (text.size() > std::numeric_limits<uint32_t>::max() - sizeof(Text)) throw std::length_error("name too long");
  void* block = ::operator new(sizeof(Text) + text.size());
  // The count starts at 1 for this name, so no Retain is needed.
  Text* shared = new (block) Text{{1}, static_cast<uint32_t>(text.size())};
  std::memcpy(reinterpret_cast<char*>(shared + 1), text.data(), text.size());
  bits_ = reinterpret_cast<uintptr_t>(shared);
}

Name& Name::operator=(const Name& other) noexcept {
  other.Retain();  // first: `name = name` must not free the text it keeps
  Release();
  bits_ = other.bits_;
  return *this;
}

Name& Name::operator=(Name&& other) noexcept {
  if (this != &other) {
    // Without the self-check above, this could free the text that is about to be taken over.
    Release();
    bits_ = other.bits_;
    other.bits_ = 0;
  }
  return *this;
}

void Name::Free(Text* text) noexcept {
  text->~Text();
  ::operator delete(text);
}

std::ostream& operator<<(std::ostream& out, const Name& name) { return out << name.view(); }

}  // namespace vox
