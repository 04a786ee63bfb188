#pragma once
// Whole-file replacement that a crash cannot tear: the bytes go to a temporary file in the target's
// folder, which is flushed to disk (fsync) and renamed over the target, and then the folder itself
// is flushed so the rename survives a power cut. Readers see the old file or the new one, never a
// mix. POSIX only (the phone and the desktops are both).
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace vox {

// Replaces (or creates) `path` with `bytes`; the folder must exist. The temporary file is named
// ".<file name>.tmp.<pid>.<n>" beside the target and created with O_EXCL, so concurrent writers
// never share one. Throws std::system_error (errno, and a message naming the step and the path)
// when any step fails; when the failure comes before the rename, the old file is untouched and the
// temporary file is removed. If only the final folder flush fails, the new file is already in place
// but may not survive a crash; that is reported the same way.
void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes);

// The same replacement in steps, for a file written a piece at a time (over several frames, say):
// the constructor creates the temporary file, Append adds bytes to it, Commit flushes it, renames
// it over the target and flushes the folder. Until Commit the target stays as it was; a writer
// dropped before Commit, or one whose step failed, removes its temporary file. Each step throws
// std::system_error as WriteFileAtomically does; after a throw the writer is spent.
class AtomicFileWriter {
 public:
  explicit AtomicFileWriter(std::filesystem::path path);
  AtomicFileWriter(const AtomicFileWriter&) = delete;
  AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;
  ~AtomicFileWriter();

  void Append(std::string_view bytes);
  // Asks the system to start writing what was appended so far to the disk, without waiting, so
  // that Commit's flush finds little left to do. Does nothing where the system has no such call.
  void WriteAhead();
  void Commit();

 private:
  [[noreturn]] void Abandon(int error, const std::string& step);

  std::filesystem::path path_;
  std::filesystem::path temporary_;
  int fd_ = -1;
  uint64_t appended_ = 0;
  uint64_t writtenAhead_ = 0;
};

// The name of a temporary file of WriteFileAtomically: ".<target>.tmp.<pid>.<n>".
std::string TemporaryFileName(std::string_view target, uint64_t pid, uint64_t n);

// The target's file name when `fileName` is exactly such a name, as TemporaryFileName writes it:
// a non-empty target, pid and n in decimal without leading zeros (pid above 0); else nullopt.
std::optional<std::string> TemporaryFileTarget(std::string_view fileName);

}  // namespace vox
