#pragma once
// World file entries as plain values, and a recorder that keeps what a reader handed over (header,
// entries, in order) next to the error that stopped it, so tests compare both in one go.
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "game/persistence/WorldFile.h"

namespace vox {

inline std::ostream& operator<<(std::ostream& out, const WorldHeader& header) {
  return out << "{seed " << header.seed << ", frequency " << header.frequency << ", octaves " << header.octaves << "}";
}

namespace test {

struct WorldCell {
  std::string tag;
  int32_t x = 0, y = 0, z = 0;
  friend bool operator==(const WorldCell&, const WorldCell&) = default;
  friend std::ostream& operator<<(std::ostream& out, const WorldCell& cell) {
    return out << "(" << cell.tag << ", " << cell.x << ", " << cell.y << ", " << cell.z << ")";
  }
};

inline WorldEntriesFn EnumerateCells(const std::vector<WorldCell>& cells) {
  return [&cells](const WorldEntryFn& entry) {
    for (const WorldCell& cell : cells) entry(cell.tag, cell.x, cell.y, cell.z);
  };
}

inline std::string WriteWorld(const WorldHeader& header, const std::vector<WorldCell>& cells) {
  return WorldFile::Write(header, EnumerateCells(cells));
}

struct RecordedWorld {
  std::optional<WorldHeader> header;
  int32_t entryCount = -1;
  std::vector<WorldCell> cells;
  std::optional<std::string> error;

  WorldHeaderFn OnHeader() {
    return [this](const WorldHeader& read, int32_t count) {
      // Handed over once, and before any entry.
      EXPECT_FALSE(header.has_value());
      EXPECT_TRUE(cells.empty());
      header = read;
      entryCount = count;
    };
  }
  WorldEntryFn OnEntry() {
    return [this](std::string_view tag, int32_t x, int32_t y, int32_t z) {
      EXPECT_TRUE(header.has_value());
      cells.push_back({std::string(tag), x, y, z});
    };
  }
};

inline RecordedWorld ReadWorld(std::string_view bytes) {
  RecordedWorld recorded;
  try {
    WorldFile::Read(bytes, recorded.OnHeader(), recorded.OnEntry());
  } catch (const WorldFileError& error) {
    recorded.error = error.what();
  }
  return recorded;
}

}  // namespace test
}  // namespace vox
