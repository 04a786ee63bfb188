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

// The name of a temporary file of WriteFileAtomically: ".<target>.tmp.<pid>.<n>".
std::string TemporaryFileName(std::string_view target, uint64_t pid, uint64_t n);

// The target's file name when `fileName` is exactly such a name, as TemporaryFileName writes it:
// a non-empty target, pid and n in decimal without leading zeros (pid above 0); else nullopt.
std::optional<std::string> TemporaryFileTarget(std::string_view fileName);

}  // namespace vox
