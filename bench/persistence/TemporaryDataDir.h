#pragma once
// A fresh data directory under $TMPDIR (else /tmp) for one benchmark, removed at its end: the
// figures of saves depend on that file system's fsync.
#include <unistd.h>

#include <filesystem>
#include <string>

namespace vox::bench {

class TemporaryDataDir {
 public:
  TemporaryDataDir()
      : path_(std::filesystem::temp_directory_path() / ("voxsand-bench-" + std::to_string(::getpid()))) {
    std::filesystem::remove_all(path_);
  }
  TemporaryDataDir(const TemporaryDataDir&) = delete;
  TemporaryDataDir& operator=(const TemporaryDataDir&) = delete;
  ~TemporaryDataDir() { std::filesystem::remove_all(path_); }
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace vox::bench
