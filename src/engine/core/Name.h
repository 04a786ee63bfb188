#pragma once
// An object's name in eight bytes. A text of up to seven bytes sits in the name itself (most
// names given by hand: "voxel", "Chunk", "drop"); a longer one is a shared, reference-counted,
// immutable text. Copying a name shares its text (every object made from a template carries the
// template's name at the cost of one count), assigning new text gives the name a text of its own,
// and the last name to let go of a text frees it. Unlike tags, names are not interned: names such
// as "Chunk[10, -5]" or player names are unique, and a table of them would grow as long as the
// world is explored.
//
// It reads like a string: compare with text, convert to std::string_view, assign text, format
// with fmt/spdlog or stream it.
//
// The count is atomic: the template registry of a process is shared by all its scenes, so its
// names are copied into objects of several scenes, and a scene per thread must not corrupt it.
#include <atomic>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

#include <fmt/core.h>

namespace vox {

class Name {
 public:
  // Longest text kept in the name itself.
  static constexpr size_t kInline = sizeof(uintptr_t) - 1;

  Name() noexcept = default;  // the empty name
  Name(std::string_view text);
  Name(const char* text) : Name(std::string_view(text)) {}
  Name(const std::string& text) : Name(std::string_view(text)) {}
  Name(const Name& other) noexcept : bits_(other.bits_) { Retain(); }
  Name(Name&& other) noexcept : bits_(other.bits_) { other.bits_ = 0; }
  Name& operator=(const Name& other) noexcept;
  Name& operator=(Name&& other) noexcept;
  ~Name() { Release(); }

  std::string_view view() const noexcept {
    if (IsInline()) return {reinterpret_cast<const char*>(&bits_) + 1, (bits_ & 0xff) >> 1};
    const Text* text = Shared();
    return text == nullptr ? std::string_view() : std::string_view(reinterpret_cast<const char*>(text + 1), text->size);
  }
  operator std::string_view() const noexcept { return view(); }
  std::string str() const { return std::string(view()); }
  size_t size() const noexcept { return view().size(); }
  bool empty() const noexcept { return bits_ == 0; }

  // Whether two names hold one text: copies of one shared text, or the same short text.
  bool SharesTextWith(const Name& other) const noexcept { return bits_ == other.bits_; }

  friend bool operator==(const Name& name, std::string_view text) noexcept { return name.view() == text; }
  friend std::ostream& operator<<(std::ostream& out, const Name& name);

 private:
  // A shared text's header; its characters follow it in the same block.
  struct Text {
    std::atomic<uint32_t> count;
    uint32_t size;
  };
  // The lowest byte is the first in memory: it holds (length << 1) | 1 for text kept inline, and
  // is even for a Text pointer (blocks are aligned), so the characters follow it.
  static_assert(std::endian::native == std::endian::little);

  bool IsInline() const noexcept { return (bits_ & 1) != 0; }
  Text* Shared() const noexcept { return IsInline() ? nullptr : reinterpret_cast<Text*>(bits_); }
  void Retain() const noexcept {
    if (Text* text = Shared()) text->count.fetch_add(1, std::memory_order_relaxed);
  }
  void Release() noexcept {
    Text* text = Shared();
    if (text != nullptr && text->count.fetch_sub(1, std::memory_order_acq_rel) == 1) Free(text);
  }
  static void Free(Text* text) noexcept;

  uintptr_t bits_ = 0;  // 0: empty
};

}  // namespace vox

template <>
struct fmt::formatter<vox::Name> : fmt::formatter<std::string_view> {
  template <class FormatContext>
  auto format(const vox::Name& name, FormatContext& context) const {
    return fmt::formatter<std::string_view>::format(name.view(), context);
  }
};
