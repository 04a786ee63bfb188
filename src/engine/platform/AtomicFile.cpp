#include "engine/platform/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <string>
#include <system_error>

namespace vox {

namespace {

[[noreturn]] void ThrowErrno(int error, const std::string& step, const std::filesystem::path& path) {
  throw std::system_error(error, std::generic_category(), step + " " + path.string());
}

// Closes a descriptor once; the explicit Close reports what close(2) says (on some file systems a
// delayed write error shows up only there).
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int Get() const { return fd_; }
  int Close() {
    const int result = ::close(fd_);
    fd_ = -1;
    return result;
  }

 private:
  int fd_;
};

std::atomic<unsigned> temporaryCounter{0};

// Gives up on a temporary file: closes and removes it, so a failed write leaves nothing behind.
[[noreturn]] void Abandon(Descriptor& file, const std::filesystem::path& temporary, int error, const std::string& step,
                          const std::filesystem::path& path) {
  if (file.Get() >= 0) file.Close();
  ::unlink(temporary.c_str());
  ThrowErrno(error, step, path);
}

// A decimal number as std::to_string writes it (no sign, no leading zero), or nullopt.
std::optional<uint64_t> ParseDecimal(std::string_view text) {
  if (text.empty() || (text.size() > 1 && text[0] == '0')) return std::nullopt;
  uint64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

std::string TemporaryFileName(std::string_view target, uint64_t pid, uint64_t n) {
  return "." + std::string(target) + ".tmp." + std::to_string(pid) + "." + std::to_string(n);
}

std::optional<std::string> TemporaryFileTarget(std::string_view fileName) {
  constexpr std::string_view kMarker = ".tmp.";
  const size_t lastDot = fileName.rfind('.');
  if (lastDot == std::string_view::npos || lastDot == 0) return std::nullopt;
  const size_t marker = fileName.rfind(kMarker, lastDot - 1);
  if (marker == std::string_view::npos || marker < 2 || marker + kMarker.size() > lastDot || fileName[0] != '.') {
    return std::nullopt;
  }
  const auto pid = ParseDecimal(fileName.substr(marker + kMarker.size(), lastDot - marker - kMarker.size()));
  const auto n = ParseDecimal(fileName.substr(lastDot + 1));
  if (!pid || *pid == 0 || !n) return std::nullopt;
  return std::string(fileName.substr(1, marker - 1));
}

void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes) {
  const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
  const std::string target = path.filename().string();
  const auto pid = static_cast<uint64_t>(::getpid());

  // O_EXCL: a leftover of a crashed process with a reused pid is skipped, never written into.
  std::filesystem::path temporary;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    temporary = folder / TemporaryFileName(target, pid, temporaryCounter.fetch_add(1));
    fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) ThrowErrno(errno, "cannot create", temporary);
  }
  if (fd < 0) ThrowErrno(EEXIST, "cannot create a temporary file for", path);
  Descriptor file(fd);

  for (size_t written = 0; written < bytes.size();) {
    const ssize_t result = ::write(file.Get(), bytes.data() + written, bytes.size() - written);
    if (result < 0) {
      if (errno == EINTR) continue;
      Abandon(file, temporary, errno, "cannot write", path);
    }
    written += static_cast<size_t>(result);
  }
  if (::fsync(file.Get()) != 0) Abandon(file, temporary, errno, "cannot flush", path);
  if (file.Close() != 0) Abandon(file, temporary, errno, "cannot close", path);
  if (::rename(temporary.c_str(), path.c_str()) != 0) Abandon(file, temporary, errno, "cannot replace", path);

  Descriptor directory(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (directory.Get() < 0 || ::fsync(directory.Get()) != 0) {
    ThrowErrno(errno, "wrote but cannot flush the folder of", path);
  }
}

}  // namespace vox
