#pragma once
// The world file written a slice at a time, for a save spread over frames: the same bytes as
// Database::SaveWorld of the same entries, and the same one-step replacement of world.bin
// (AtomicFile.h). Until the last step the old file stays as it was; a save dropped before its end,
// or one that failed, leaves no temporary file behind.
#include <chrono>
#include <cstddef>
#include <functional>
#include <future>
#include <memory>
#include <string>

#include "game/persistence/WorldFile.h"

namespace vox {

class AtomicFileWriter;
class Database;

// Calls `entry` once for each of the entries [from, to), in file order.
using WorldEntrySliceFn = std::function<void(size_t from, size_t to, const WorldEntryFn& entry)>;

class WorldFileSave {
 public:
  // Creates the database folder when missing and the temporary file. `entries` must hand over
  // exactly entryCount entries in all, and stay valid as long as this object. Throws
  // DatabaseError naming the path and the reason (more than 2^31 - 1 entries, or no folder or
  // file can be made).
  WorldFileSave(const Database& database, const WorldHeader& header, size_t entryCount, WorldEntrySliceFn entries);
  WorldFileSave(const WorldFileSave&) = delete;
  WorldFileSave& operator=(const WorldFileSave&) = delete;
  ~WorldFileSave();

  // Writes entries for about `budget` of time. Once every entry is written, the next call starts
  // the flush to disk and the replacement of world.bin on a thread of their own (the wait for the
  // disk would stall a frame; no game state is touched there), and the calls after it look whether
  // that is done. True when it is. Throws DatabaseError when a
  // step fails; the old world.bin stays then and the save is over.
  bool Continue(std::chrono::steady_clock::duration budget);
  // Writes what is left and puts the file in place, now. Throws as Continue does. Dropping the
  // object while its commit runs waits for the commit.
  void Finish();

 private:
  bool Advance(std::chrono::steady_clock::duration budget, bool waitForDisk);
  void WriteBuffer();

  std::string path_;
  size_t entryCount_;
  WorldEntrySliceFn entries_;
  std::unique_ptr<AtomicFileWriter> file_;
  std::future<void> commit_;  // the flush and rename, once started
  std::string buffer_;
  size_t next_ = 0;
  size_t handedOver_ = 0;
  bool done_ = false;
};

}  // namespace vox
