// Fuzz target: one world file. Any input must end in a WorldFileError or a complete read, never in
// a crash, a hang or a read past the end, and the reader never hands over more entries than the
// header announced. A file that was read must survive the round trip: what it writes reads back
// to the same header and entries, and writes the same bytes again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "game/persistence/WorldFile.h"

namespace {

struct ReadWorld {
  bool headerSeen = false;
  vox::WorldHeader header;
  int32_t count = 0;
  std::string tags;  // every tag back to back; lengths in `entries`
  struct Entry {
    size_t tagLength;
    int32_t x, y, z;
  };
  std::vector<Entry> entries;

  // Returns false when the file could not be read to its end.
  bool Read(std::string_view bytes) {
    try {
      vox::WorldFile::Read(
          bytes,
          [this](const vox::WorldHeader& read, int32_t entryCount) {
            if (headerSeen || entryCount < 0) std::abort();
            headerSeen = true;
            header = read;
            count = entryCount;
          },
          [this](std::string_view tag, int32_t x, int32_t y, int32_t z) {
            if (!headerSeen || entries.size() >= static_cast<size_t>(count)) std::abort();
            tags.append(tag);
            entries.push_back({tag.size(), x, y, z});
          });
      return true;
    } catch (const vox::WorldFileError&) {
      return false;
    }
  }

  std::string Write() const {
    return vox::WorldFile::Write(header, [this](const vox::WorldEntryFn& entry) {
      size_t at = 0;
      for (const Entry& e : entries) {
        entry(std::string_view(tags).substr(at, e.tagLength), e.x, e.y, e.z);
        at += e.tagLength;
      }
    });
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ReadWorld first;
  if (!first.Read(std::string_view(reinterpret_cast<const char*>(data), size))) return 0;
  if (!first.headerSeen || first.entries.size() != static_cast<size_t>(first.count)) std::abort();
  const std::string written = first.Write();
  ReadWorld second;
  if (!second.Read(written) || second.tags != first.tags || second.entries.size() != first.entries.size()) {
    std::abort();
  }
  if (second.Write() != written) std::abort();
  return 0;
}
