#include "engine/core/Tag.h"

#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <ostream>
#include <stdexcept>
#include <string>
#include <unordered_map>

namespace vox {
namespace {

// The shared copies by number, never freed: an object may keep a tag until the very end of the
// process, after every other static is gone. Numbers are given out under the lock; reading a
// number's text does not lock: a thread holds a tag's number only after it was made (under the
// lock, or handed over with the object that carries it), so its page and text are there. Pages of
// a fixed size, so that a text once listed never moves.
class TagTable {
 public:
  static constexpr uint32_t kPageBits = 8;
  static constexpr uint32_t kPageSize = 1u << kPageBits;

  TagTable() { Number(""); }

  uint32_t Number(std::string_view text) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto found = numbers_.find(std::string(text));
    if (found != numbers_.end()) return found->second;
    if (count_ == Tag::kMaxTexts) throw std::length_error("too many different tag texts");
    const uint32_t number = count_;
    std::atomic<const std::string*>* page = pages_[number >> kPageBits].load(std::memory_order_relaxed);
    if (page == nullptr) {
      page = new std::atomic<const std::string*>[kPageSize]{};
      pages_[number >> kPageBits].store(page, std::memory_order_release);
    }
    auto inserted = numbers_.emplace(std::string(text), number).first;
    page[number & (kPageSize - 1)].store(&inserted->first, std::memory_order_release);
    ++count_;
    return number;
  }

  const std::string& Text(uint32_t number) const {
    const std::atomic<const std::string*>* page = pages_[number >> kPageBits].load(std::memory_order_acquire);
    return *page[number & (kPageSize - 1)].load(std::memory_order_acquire);
  }

 private:
  std::mutex mutex_;
  std::unordered_map<std::string, uint32_t> numbers_;  // nodes never move: the texts stay put
  std::array<std::atomic<std::atomic<const std::string*>*>, Tag::kMaxTexts / kPageSize> pages_{};
  uint32_t count_ = 0;
};

TagTable& Table() {
  static TagTable* table = new TagTable;
  return *table;
}

}  // namespace

const std::string& Tag::Text(uint32_t number) { return Table().Text(number); }

Tag::Tag(std::string_view text) {
  if (text.empty()) return;
  number_ = Table().Number(text);
}

std::ostream& operator<<(std::ostream& out, const Tag& tag) { return out << tag.str(); }

}  // namespace vox
