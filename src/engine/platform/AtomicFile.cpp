/*
 * Writes new content beside the target and swaps it in by rename. The constructor opens the
 * temporary file, Append fills it, and Commit flushes, closes and renames it in that order before
 * flushing the folder. `fd_` carries the writer's state: while it is 0 or above, a temporary file
 * is open and the destructor removes it; at -1 the writer is spent and further steps throw EBADF.
 * The two name functions build and parse the temporary names.
 */
#include "engine/platform/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <string>
#include <system_error>
#include <utility>

namespace vox {

namespace {

[[noreturn]] void ThrowErrno(int error, const std::string& step, const std::filesystem::path& path) {
  throw std::system_error(error, std::generic_category(), step + " " + path.string());
}

// Shared by all writers of the process, so two of them on the same target try different names.
std::atomic<unsigned> temporaryCounter{0};

// A decimal number as std::to_string writes it (no sign, no leading zero), or nullopt.
std::optional<uint64_t> ParseDecimal(std::string_view text) {
  // "0" passes and "07" does not, which leaves each number a single spelling. from_chars accepts
  // no sign for an unsigned type, and the end check below refuses leftovers such as the x of
  // "12x".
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
  // Read from the right, because the target's own name may contain dots or the marker. In
  // ".a.txt.tmp.12.3" the last dot is at 13 and the marker at 6, which gives pid 12, n 3 and the
  // target "a.txt".
  const size_t lastDot = fileName.rfind('.');
  if (lastDot == std::string_view::npos || lastDot == 0) return std::nullopt;
  const size_t marker = fileName.rfind(kMarker, lastDot - 1);
  // A marker below 2 leaves no room for a target after the leading dot. The third test catches a
  // marker whose closing dot is the last dot itself: ".a.tmp.5" has the marker at 2 and the last
  // dot at 6, and 2 + 5 > 6 means the pid is absent.
  if (marker == std::string_view::npos || marker < 2 || marker + kMarker.size() > lastDot || fileName[0] != '.') {
    return std::nullopt;
  }
  const auto pid = ParseDecimal(fileName.substr(marker + kMarker.size(), lastDot - marker - kMarker.size()));
  const auto n = ParseDecimal(fileName.substr(lastDot + 1));
  if (!pid || *pid == 0 || !n) return std::nullopt;
  return std::string(fileName.substr(1, marker - 1));
}

void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes) {
  AtomicFileWriter writer(path);
  writer.Append(bytes);
  writer.Commit();
}

AtomicFileWriter::AtomicFileWriter(std::filesystem::path path) : path_(std::move(path)) {
  const std::filesystem::path folder = path_.has_parent_path() ? path_.parent_path() : std::filesystem::path(".");
  const std::string target = path_.filename().string();
  const auto pid = static_cast<uint64_t>(::getpid());
  // O_EXCL: a leftover of a crashed process with a reused pid is skipped, never written into.
  for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
    temporary_ = folder / TemporaryFileName(target, pid, temporaryCounter.fetch_add(1));
    fd_ = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd_ < 0 && errno != EEXIST) ThrowErrno(errno, "cannot create", temporary_);
  }
  if (fd_ < 0) ThrowErrno(EEXIST, "cannot create a temporary file for", path_);
}

AtomicFileWriter::~AtomicFileWriter() {
  if (fd_ >= 0) {
    ::close(fd_);
    ::unlink(temporary_.c_str());
  }
}

void AtomicFileWriter::Abandon(int error, const std::string& step) {
  if (fd_ >= 0) ::close(fd_);
  // Cleared so that the destructor does not close the descriptor again; `error` was passed by
  // value, so the close and unlink here cannot change it.
  fd_ = -1;
  ::unlink(temporary_.c_str());
  ThrowErrno(error, step, path_);
}

void AtomicFileWriter::Append(std::string_view bytes) {
  if (fd_ < 0) ThrowErrno(EBADF, "cannot write", path_);
  for (size_t written = 0; written < bytes.size();) {
    // write may take fewer bytes than asked, so the loop continues from where it stopped; an
    // interrupted call is simply repeated.
    const ssize_t result = ::write(fd_, bytes.data() + written, bytes.size() - written);
    if (result < 0) {
      if (errno == EINTR) continue;
      Abandon(errno, "cannot write");
    }
    written += static_cast<size_t>(result);
  }
  appended_ += bytes.size();
}

void AtomicFileWriter::WriteAhead() {
#ifdef __linux__
  if (fd_ < 0 || appended_ == writtenAhead_) return;
  // Only a hint: a failure here shows up again, and is reported, at Commit's flush.
  ::sync_file_range(fd_, static_cast<off_t>(writtenAhead_), static_cast<off_t>(appended_ - writtenAhead_),
                    SYNC_FILE_RANGE_WRITE);
  // The next call starts here: with 60 bytes already handed over and 100 appended, it covers 40
  // bytes from offset 60.
  writtenAhead_ = appended_;
#endif
}

void AtomicFileWriter::Commit() {
  if (fd_ < 0) ThrowErrno(EBADF, "cannot replace", path_);
  // Must come before the rename: otherwise a power cut could leave the target's name on content
  // that never reached the disk.
  if (::fsync(fd_) != 0) Abandon(errno, "cannot flush");
  const int closed = ::close(fd_);
  // Cleared before the result is looked at, since a failed close must not be repeated by the
  // destructor.
  fd_ = -1;
  if (closed != 0) {
    const int error = errno;
    ::unlink(temporary_.c_str());
    ThrowErrno(error, "cannot close", path_);
  }
  if (::rename(temporary_.c_str(), path_.c_str()) != 0) {
    const int error = errno;
    ::unlink(temporary_.c_str());
    ThrowErrno(error, "cannot replace", path_);
  }
  const std::filesystem::path folder = path_.has_parent_path() ? path_.parent_path() : std::filesystem::path(".");
  const int directory = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  const bool flushed = directory >= 0 && ::fsync(directory) == 0;
  // Saved now because the close below can overwrite errno.
  const int error = errno;
  if (directory >= 0) ::close(directory);
  if (!flushed) ThrowErrno(error, "wrote but cannot flush the folder of", path_);
}

}  // namespace vox
