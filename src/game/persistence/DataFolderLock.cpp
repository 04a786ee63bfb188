#include "game/persistence/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>

#include <spdlog/spdlog.h>

#include "game/persistence/Database.h"

namespace vox {

namespace {

std::string ErrnoMessage(int error) { return std::generic_category().message(error); }

}  // namespace

std::filesystem::path DataFolderLock::Path(const std::filesystem::path& dataDir) {
  return Database::Path(dataDir) / "server.lock";
}

DataFolderLock::DataFolderLock(const std::filesystem::path& dataDir) {
  const std::filesystem::path path = Path(dataDir);
  std::error_code created;
  std::filesystem::create_directories(path.parent_path(), created);
  if (created) throw DatabaseError("cannot create " + path.parent_path().string() + ": " + created.message());
  // O_CLOEXEC: a program this process starts must not inherit, and so keep, the lock.
  fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd_ < 0) throw DatabaseError("cannot open " + path.string() + ": " + ErrnoMessage(errno));
  // flock, not fcntl: its lock belongs to the open file, so a second lock of the same process (a
  // test, or a host started beside a server) is refused too, where fcntl locks would merge.
  int result = 0;
  do {
    result = ::flock(fd_, LOCK_EX | LOCK_NB);
  } while (result != 0 && errno == EINTR);
  if (result != 0) {
    const int error = errno;
    ::close(fd_);
    fd_ = -1;
    if (error == EWOULDBLOCK) throw DatabaseError("data folder in use by another server: " + dataDir.string());
    throw DatabaseError("cannot lock " + path.string() + ": " + ErrnoMessage(error));
  }
  // The pid is only a note for the operator: the lock holds without it.
  const std::string pid = std::to_string(::getpid()) + "\n";
  if (::ftruncate(fd_, 0) != 0 || ::pwrite(fd_, pid.data(), pid.size(), 0) != static_cast<ssize_t>(pid.size())) {
    spdlog::warn("cannot write the server's pid into {}: {}", path.string(), ErrnoMessage(errno));
  }
}

DataFolderLock::~DataFolderLock() {
  if (fd_ >= 0) ::close(fd_);  // closing the only descriptor of the open file releases its lock
}

}  // namespace vox
