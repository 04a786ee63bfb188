#pragma once
// The server's file storage under the data directory:
//   <data dir>/Database/Characters/<name>   one character file per character (CharacterFile.h)
//   <data dir>/Database/world.bin           the world (WorldFile.h)
//
// A Database holds only its folder, fixed at construction, so several (tests, tools) can live side
// by side; the server makes one from the resolved data directory and keeps it for the run. Every
// operation opens, uses and closes its file before it returns, on the calling thread. The server
// writes its character files through a CharacterWriter, off its main loop.
//
// Character names become file names unchanged. The login refuses every name that is not 1 to
// maxNameLength characters of a-z, A-Z, 0-9 and '_'; this class refuses such names again, before
// any path is formed, so no name can ever reach outside the Characters folder.
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "game/persistence/CharacterRecord.h"
#include "game/persistence/WorldFile.h"

namespace vox {

// What LoadWorld found.
struct WorldLoadResult {
  enum class Status {
    NoFile,      // no world file: nothing was handed over
    Loaded,      // read to its end: the header and every entry were handed over
    Broken,      // not readable to its end: what was read was handed over, the file left in place
    MovedAside   // not readable to its end: what was read was handed over, the file moved aside
  };
  Status status = Status::NoFile;
  // Broken, MovedAside: why the file could not be read to its end. MovedAside: where it is now.
  std::string problem;
  std::filesystem::path movedTo;
};

// A refused character name, or a file or folder that cannot be read or written. The message names
// the path and the reason.
struct DatabaseError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class Database {
 public:
  static constexpr int kDefaultMaxNameLength = 16;

  // dataDir: the per-user data directory (ResolveDataDirectory). maxNameLength: the login's limit
  // (charNameMaxLength); pass the same value so the two lines of defence agree.
  explicit Database(const std::filesystem::path& dataDir, int maxNameLength = kDefaultMaxNameLength);

  // dataDir joined with "Database".
  static std::filesystem::path Path(const std::filesystem::path& dataDir);
  const std::filesystem::path& Path() const { return path_; }
  // Path() joined with "Characters".
  std::filesystem::path CharactersPath() const;
  // CharactersPath() joined with the name, no extension. Throws DatabaseError for a name that is
  // not 1 to maxNameLength characters of a-z, A-Z, 0-9, '_' (every operation below checks the same).
  std::filesystem::path CharacterPath(std::string_view name) const;
  bool IsValidName(std::string_view name) const;

  // True when anything stands at CharacterPath(name): a file, or something that is in the way of
  // one (a folder), so that nothing ever creates a new character over it. Throws DatabaseError when
  // that cannot be found out (a folder on the way cannot be searched).
  bool CharacterExists(std::string_view name) const;

  // Writes the character's file, replacing an older one in one step (AtomicFile.h): creates the
  // Characters folder and its parents when missing. Throws DatabaseError when the file cannot be
  // written (the old file, if any, stays as it was and no temporary file is left), and
  // CharacterFileError when the record has an item name XML cannot carry (nothing is written).
  void SaveCharacter(std::string_view name, const CharacterRecord& record) const;
  // The disk half of SaveCharacter: writes bytes already encoded (CharacterFile::Write) as the
  // character's file, throwing DatabaseError as SaveCharacter does. It touches only the file
  // system, so any thread may call it (CharacterWriter.h does, on its own).
  void WriteCharacterFile(std::string_view name, std::string_view bytes) const;

  // Reads the character's file. Logs its path (info). No file: logs the warning
  // "couldnt load character data:<path>" and returns nullopt. A file that cannot be read throws
  // DatabaseError; one that does not parse throws CharacterFileError whose message starts with the
  // path. Loading only reads: on every path the file stays byte for byte as it was and nothing is
  // created. A caller that gets an error must not save that character until it loads again, or the
  // save would replace the only copy of it.
  std::optional<CharacterRecord> LoadCharacter(std::string_view name) const;

  // Creates Path() and its parents when missing. Throws DatabaseError naming the folder and the reason.
  void CreateFolder() const;

  // Path() joined with "world.bin".
  std::filesystem::path WorldPath() const;
  // True when anything stands at WorldPath(). Throws DatabaseError when that cannot be found out.
  bool WorldExists() const;

  // Writes the world file (WorldFile::Write, expectedEntries sizes its buffer) and replaces the old
  // one in one step (AtomicFile.h), creating the folder and its parents when missing. Throws
  // DatabaseError naming the path and the reason when it cannot (the old file, if any, stays as it
  // was and no temporary file is left).
  void SaveWorld(const WorldHeader& header, const WorldEntriesFn& entries, size_t expectedEntries = 0) const;

  // Reads the world file through WorldFile::Read, handing the header and the entries to the
  // callbacks as they are parsed. No file: NoFile, nothing logged. A file that cannot be read to its
  // end (cut short, broken, or a read error) keeps what was handed over with the caller and is
  // moved aside to "world.bin.corrupt-<UTC time>" (e.g. world.bin.corrupt-20261230T041500Z, with
  // "-2", "-3", ... added when that name is taken), with one error line naming both paths; the
  // result is MovedAside, and the next SaveWorld writes a fresh file without touching it.
  // Throws DatabaseError, and then the caller must not save the world this run, when such a file
  // cannot be moved aside (it is still at WorldPath()), or when something other than a file (a
  // folder) is in the way. Exceptions from the callbacks pass through and leave the file alone.
  WorldLoadResult LoadWorld(const WorldHeaderFn& onHeader, const WorldEntryFn& onEntry) const;

  // Removes what interrupted saves left behind: the regular files of Path() and CharactersPath()
  // named exactly as the atomic writer names its temporary files (AtomicFile.h) for a file this
  // database writes there (world.bin; a valid character name). Anything else, folders and links of
  // such a name included, stays. One info line per removed file, a warning per file or folder that
  // cannot be removed or searched; never throws for those. Returns how many files were removed.
  // Only a server that holds the data folder's lock (DataFolderLock.h) may call it: then no other
  // writer is at work there, and every such file is a leftover.
  size_t RemoveStaleTemporaryFiles() const;

  // Reads the world file the way LoadWorld does, but only reads: a file that cannot be read to its
  // end gives Broken and stays where it is, and nothing is logged (for tools that look at a
  // server's data without touching it). Throws DatabaseError for a folder in the way.
  WorldLoadResult ReadWorld(const WorldHeaderFn& onHeader, const WorldEntryFn& onEntry) const;

 private:
  std::filesystem::path path_;
  int maxNameLength_;
};

}  // namespace vox
