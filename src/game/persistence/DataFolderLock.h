#pragma once
// One server per data folder. Two servers on one folder would each overwrite the other's saves, so
// a server holds an advisory lock (flock) on <data dir>/Database/server.lock for as long as it runs.
// The kernel drops the lock when the holding process ends, however it ends, so a crash never
// blocks the next start. Tools that only read the folder (voxsand-map) take no lock.
#include <filesystem>

namespace vox {

class DataFolderLock {
 public:
  // Takes the lock: creates the Database folder and the lock file when missing, then writes the
  // holder's pid into the file (for the operator; the lock itself is what counts). Throws
  // DatabaseError "data folder in use by another server: <data dir>" when another holder has it
  // (another process, or another DataFolderLock of this process), and a DatabaseError naming the
  // path and the reason when the file cannot be created or locked.
  explicit DataFolderLock(const std::filesystem::path& dataDir);
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;
  // Releases the lock (the file stays: removing it could race the next holder).
  ~DataFolderLock();

  // <data dir>/Database/server.lock
  static std::filesystem::path Path(const std::filesystem::path& dataDir);

 private:
  int fd_ = -1;
};

}  // namespace vox
