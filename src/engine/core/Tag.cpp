#include "engine/core/Tag.h"

#include <mutex>
#include <ostream>
#include <unordered_set>

namespace vox {
namespace {

// The shared copies, never freed: an object may keep a tag until the very end of the process,
// after every other static is gone. Set nodes never move, so the pointers stay good.
struct TagTable {
  std::mutex mutex;
  std::unordered_set<std::string> texts;
};

TagTable& Table() {
  static TagTable* table = new TagTable;
  return *table;
}

}  // namespace

const std::string* Tag::Empty() {
  static const std::string* empty = &*Table().texts.emplace().first;
  return empty;
}

Tag::Tag(std::string_view text) {
  if (text.empty()) return;
  TagTable& table = Table();
  std::lock_guard<std::mutex> lock(table.mutex);
  text_ = &*table.texts.emplace(text).first;
}

std::ostream& operator<<(std::ostream& out, const Tag& tag) { return out << tag.str(); }

}  // namespace vox
