#pragma once
// Reads every saved file of a server's data folder with the readers the server itself loads them
// with, and says for each whether it would load: the character files (CharacterFile::Read and the
// limits the login applies, CharacterLimits) and the world file (WorldFile::Read to its end). Only
// reads: nothing in the folder is created, moved or changed.
#include <filesystem>
#include <string>
#include <vector>

#include "game/persistence/CharacterLimits.h"

namespace vox {

struct FileVerdict {
  enum class Kind {
    Loads,     // a character or world file that parses to its end and keeps to the limits
    Broken,    // one that would not load: `detail` says why
    Missing,   // no world file (a server that has not saved its world yet)
    Leftover,  // a temporary file of an interrupted save; the next server removes it
    Other      // anything else in the Characters folder: the server never reads it
  };
  Kind kind = Kind::Loads;
  std::filesystem::path path;  // relative to the Database folder, e.g. "Characters/bot0"
  std::string detail;

  // One line: "<kind> <path>" and ": <detail>" when there is one, e.g. "broken world.bin: ...".
  std::string Line() const;
};

// The verdicts for dataDir (the folder that holds "Database"), characters in name order, then the
// world file. A data folder without a Database folder gives only the world's Missing. Throws
// std::runtime_error when dataDir is not a folder or a folder in it cannot be listed.
std::vector<FileVerdict> CheckDataFolder(const std::filesystem::path& dataDir, const CharacterLimits& limits);

}  // namespace vox
