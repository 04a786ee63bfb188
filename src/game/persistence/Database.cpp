/*
 * Maps character names and the world to files under the data folder and moves their content to and
 * from disk. Character names go through CharacterPath, which checks them before a path is formed.
 * Saves hold the complete encoded bytes in memory before WriteFileAtomically is called; loads read
 * the whole file first and then hand it to CharacterFile or WorldFile. A character file that does
 * not parse is reported by an exception and stays where it is, while LoadWorld moves a broken
 * world file aside.
 */
#include "game/persistence/Database.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <functional>
#include <string>
#include <system_error>

#include <spdlog/spdlog.h>

#include "engine/core/LogText.h"
#include "engine/platform/AtomicFile.h"
#include "game/persistence/CharacterFile.h"
#include "game/persistence/XmlText.h"

namespace vox {

namespace {

std::string ErrnoText(int error) { return std::generic_category().message(error); }

// The whole file, or nullopt when nothing is at the path. Throws DatabaseError for any other
// failure (a folder at the path, no permission, an I/O error).
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path) {
  // No O_NOFOLLOW here, so a symbolic link at the path is read through to its target.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return std::nullopt;
    throw DatabaseError("cannot open " + path.string() + ": " + ErrnoText(errno));
  }
  // Straight into the string, sized from fstat with one byte to spare so the read that sees the
  // end needs no growth; a file that grows meanwhile still reads whole.
  std::string bytes;
  struct stat info {};
  // The size is only a hint: when fstat fails or the path is no regular file, the string starts
  // empty and the loop grows it. A file of 100 bytes gets a buffer of 101, so after 100 bytes are
  // read there is still room for the read that returns 0.
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) bytes.resize(static_cast<size_t>(info.st_size) + 1);
  size_t used = 0;
  for (;;) {
    // A full buffer must grow before the next read, because a read of length 0 returns 0 and would
    // pass for the end of the file. An empty buffer becomes 16384 bytes, then 32768, and so on.
    if (used == bytes.size()) bytes.resize(std::max<size_t>(16384, 2 * bytes.size()));
    const ssize_t result = ::read(fd, bytes.data() + used, bytes.size() - used);
    if (result < 0) {
      // A signal arrived before any byte was read; used has not moved, so the same read is simply
      // repeated.
      if (errno == EINTR) continue;
      // Saved first, since close may overwrite errno.
      const int error = errno;
      ::close(fd);
      throw DatabaseError("cannot read " + path.string() + ": " + ErrnoText(error));
    }
    if (result == 0) break;
    used += static_cast<size_t>(result);
  }
  // Cuts off the unused tail, which the earlier resize filled with zero bytes.
  bytes.resize(used);
  ::close(fd);
  return bytes;
}

// "20261230T041500Z": the time in UTC, for the names of files moved aside.
std::string UtcStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm parts{};
  ::gmtime_r(&now, &parts);
  char text[32];
  // A four-digit year gives 16 characters, which fit in text; the returned length leaves out the
  // terminating null.
  const size_t length = std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &parts);
  return std::string(text, length);
}

// Renames `path` to "<path>.<suffix>", or "<path>.<suffix>-2", "-3", ... when that name is taken,
// so an older file moved aside is never replaced. Only this process writes its database folder,
// so the look before the rename is not racing anyone. Returns the new path; throws DatabaseError.
std::filesystem::path MoveAside(const std::filesystem::path& path, const std::string& suffix) {
  const std::string base = path.string() + "." + suffix;
  for (int attempt = 1; attempt <= 1000; ++attempt) {
    const std::filesystem::path candidate = attempt == 1 ? base : base + "-" + std::to_string(attempt);
    std::error_code error;
    // The link itself is examined, so a dangling symbolic link counts as taken. Following it would
    // report the name as free, and the rename would then replace the link.
    const bool taken = std::filesystem::exists(std::filesystem::symlink_status(candidate, error));
    // A missing file may be reported through the error code too, and here it means that the name
    // is free. Any other error leaves that unknown, so it stops the move.
    if (error && error != std::errc::no_such_file_or_directory) {
      throw DatabaseError("cannot look for " + candidate.string() + ": " + error.message());
    }
    if (taken) continue;
    if (::rename(path.c_str(), candidate.c_str()) != 0) {
      throw DatabaseError("cannot move " + path.string() + " to " + candidate.string() + ": " + ErrnoText(errno));
    }
    return candidate;
  }
  throw DatabaseError("cannot move " + path.string() + " aside: every name up to " + base + "-1000 is taken");
}

// Removes the regular files of `folder` that are temporary files of a target `isTarget` accepts.
size_t RemoveTemporaryFilesIn(const std::filesystem::path& folder, const std::function<bool(std::string_view)>& isTarget) {
  size_t removed = 0;
  std::error_code error;
  // Stepped with an error code: a folder that fails half way is reported, never thrown out of here.
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const std::filesystem::path& path = it->path();
    const std::optional<std::string> target = TemporaryFileTarget(path.filename().string());
    // Both conditions must hold before a file is touched: its name has the temporary form, and the
    // target in that name is one the caller owns.
    if (!target || !isTarget(*target)) continue;
    std::error_code kind;
    // Links are not followed, so a symbolic link or a folder with a matching name is left in
    // place.
    if (!std::filesystem::is_regular_file(it->symlink_status(kind)) || kind) continue;
    if (::unlink(path.c_str()) != 0) {
      // A file that cannot be removed is logged and left out of the count, and the loop goes on to
      // the rest.
      spdlog::warn("cannot remove the temporary file {}: {}", LogText(path.string()), ErrnoText(errno));
      continue;
    }
    spdlog::info("removed the temporary file of an interrupted save: {}", LogText(path.string()));
    ++removed;
  }
  // A folder that does not exist yet has nothing to clean up, so that case passes without a
  // warning.
  if (error && error != std::errc::no_such_file_or_directory) {
    spdlog::warn("cannot look for temporary files in {}: {}", LogText(folder.string()), error.message());
  }
  return removed;
}

}  // namespace

Database::Database(const std::filesystem::path& dataDir, int maxNameLength)
    : path_(Path(dataDir)), maxNameLength_(maxNameLength) {}

std::filesystem::path Database::Path(const std::filesystem::path& dataDir) { return dataDir / "Database"; }

std::filesystem::path Database::CharactersPath() const { return path_ / "Characters"; }

// Slash and dot are not accepted, so a valid name is a single path component and can never be
// "..". Length is counted in bytes, and the explicit ASCII ranges make the answer independent of
// the locale. With a maximum of 16, "Bob_1" passes while "Bob.1" and the empty name do not.
bool Database::IsValidName(std::string_view name) const {
  if (name.empty() || name.size() > static_cast<size_t>(maxNameLength_)) return false;
  for (const char c : name) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    if (!ok) return false;
  }
  return true;
}

// Throws for a refused name instead of returning an empty path, so the methods that call it need
// no name check of their own.
std::filesystem::path Database::CharacterPath(std::string_view name) const {
  if (!IsValidName(name)) {
    throw DatabaseError("refusing the character name " + QuoteForMessage(name) + ": a name is 1 to " +
                        std::to_string(maxNameLength_) + " characters of a-z, A-Z, 0-9 and _");
  }
  return CharactersPath() / std::string(name);
}

bool Database::CharacterExists(std::string_view name) const {
  const std::filesystem::path path = CharacterPath(name);
  std::error_code error;
  const auto status = std::filesystem::symlink_status(path, error);
  // not_a_directory means that a parent in the path is not a folder, so nothing can exist below
  // it; that counts as absent. Other errors throw, because answering false would claim that there
  // is no file when that is not known.
  if (error && error != std::errc::no_such_file_or_directory && error != std::errc::not_a_directory) {
    throw DatabaseError("cannot look for " + path.string() + ": " + error.message());
  }
  return std::filesystem::exists(status);
}

void Database::SaveCharacter(std::string_view name, const CharacterRecord& record) const {
  CharacterPath(name);  // a refused name is refused before the record is encoded
  WriteCharacterFile(name, CharacterFile::Write(record));  // encoded before touching the disk: it may throw
}

void Database::WriteCharacterFile(std::string_view name, std::string_view bytes) const {
  const std::filesystem::path path = CharacterPath(name);
  std::error_code error;
  std::filesystem::create_directories(path.parent_path(), error);
  if (error) throw DatabaseError("cannot create " + path.parent_path().string() + ": " + error.message());
  try {
    WriteFileAtomically(path, bytes);
  } catch (const std::system_error& failure) {
    // Callers get a DatabaseError here as for the other disk failures, with the original message
    // kept.
    throw DatabaseError(std::string(failure.what()));
  }
}

std::optional<CharacterRecord> Database::LoadCharacter(std::string_view name) const {
  const std::filesystem::path path = CharacterPath(name);
  spdlog::info("{}", path.string());
  const std::optional<std::string> bytes = ReadWholeFile(path);
  // nullopt stands for a missing file alone. A file that exists but cannot be read throws in
  // ReadWholeFile, so it cannot pass for a character without one.
  if (!bytes) {
    spdlog::warn("couldnt load character data:{}", path.string());
    return std::nullopt;
  }
  try {
    return CharacterFile::Read(*bytes);
  } catch (const CharacterFileError& failure) {
    // The parser is given only bytes, so the path is added here; the type stays
    // CharacterFileError, which lets a caller tell bad content from a disk failure.
    throw CharacterFileError(path.string() + ": " + failure.what());
  }
}

void Database::CreateFolder() const {
  std::error_code error;
  // A folder that already exists is no error, so this can be called before every save.
  std::filesystem::create_directories(path_, error);
  if (error) throw DatabaseError("cannot create " + path_.string() + ": " + error.message());
}

std::filesystem::path Database::WorldPath() const { return path_ / "world.bin"; }

bool Database::WorldExists() const {
  const std::filesystem::path path = WorldPath();
  std::error_code error;
  const auto status = std::filesystem::symlink_status(path, error);
  if (error && error != std::errc::no_such_file_or_directory && error != std::errc::not_a_directory) {
    throw DatabaseError("cannot look for " + path.string() + ": " + error.message());
  }
  return std::filesystem::exists(status);
}

void Database::SaveWorld(const WorldHeader& header, const WorldEntriesFn& entries, size_t expectedEntries) const {
  const std::filesystem::path path = WorldPath();
  std::string bytes;
  try {
    bytes = WorldFile::Write(header, entries, expectedEntries);  // before touching the disk: it may throw
  } catch (const WorldFileError& failure) {
    // WorldFile is not given the path, so it is added here. The previous world file is still
    // untouched at this point.
    throw DatabaseError("cannot write " + path.string() + ": " + failure.what());
  }
  CreateFolder();
  try {
    WriteFileAtomically(path, bytes);
  } catch (const std::system_error& failure) {
    throw DatabaseError(std::string(failure.what()));
  }
}

// Nothing here tells an interrupted save from one in progress, so call it only while no save is
// running. The two folders are handled independently: trouble in one is logged and the other is
// still searched.
size_t Database::RemoveStaleTemporaryFiles() const {
  const std::string world = WorldPath().filename().string();
  return RemoveTemporaryFilesIn(path_, [&](std::string_view target) { return target == world; }) +
         RemoveTemporaryFilesIn(CharactersPath(), [this](std::string_view target) { return IsValidName(target); });
}

// Reads without changing anything on disk. Broken does not say how many entries onEntry has
// already received, so a caller must be ready to discard what it took in.
WorldLoadResult Database::ReadWorld(const WorldHeaderFn& onHeader, const WorldEntryFn& onEntry) const {
  const std::filesystem::path path = WorldPath();
  std::error_code error;
  // Reading a folder would fail and come back as Broken, and LoadWorld would then rename the whole
  // folder aside; throwing here prevents that.
  if (std::filesystem::is_directory(std::filesystem::symlink_status(path, error))) {
    throw DatabaseError("cannot load the world: " + path.string() + " is a folder");
  }

  WorldLoadResult result;
  try {
    const std::optional<std::string> bytes = ReadWholeFile(path);  // closed again when it returns
    // The untouched result, with its default status and no problem text, stands for a missing
    // world file.
    if (!bytes) return result;
    WorldFile::Read(*bytes, onHeader, onEntry);
    result.status = WorldLoadResult::Status::Loaded;
  } catch (const WorldFileError& failure) {
    result.status = WorldLoadResult::Status::Broken;
    result.problem = failure.what();
  } catch (const DatabaseError& failure) {
    // A file that cannot be opened or read, for instance for lack of permission, counts as Broken
    // like one that does not parse, so LoadWorld moves it aside too.
    result.status = WorldLoadResult::Status::Broken;
    result.problem = failure.what();
  }
  return result;
}

WorldLoadResult Database::LoadWorld(const WorldHeaderFn& onHeader, const WorldEntryFn& onEntry) const {
  WorldLoadResult result = ReadWorld(onHeader, onEntry);
  if (result.status != WorldLoadResult::Status::Broken) return result;
  const std::filesystem::path path = WorldPath();

  // The next save would replace the only copy of whatever the file still holds: keep it aside.
  try {
    // Gives a name such as world.bin.corrupt-20261230T041500Z, and the same with -2 added if that
    // one exists.
    result.movedTo = MoveAside(path, "corrupt-" + UtcStamp());
  } catch (const DatabaseError& failure) {
    spdlog::error("cannot read the world file {} to its end ({}) and cannot move it aside: {}", path.string(),
                  result.problem, failure.what());
    // Thrown rather than returned, so that the caller cannot carry on as if the path were free for
    // a new world.
    throw DatabaseError("cannot read " + path.string() + " to its end (" + result.problem +
                        ") and cannot move it aside: " + failure.what());
  }
  spdlog::error("cannot read the world file {} to its end ({}); moved it to {}", path.string(), result.problem,
                result.movedTo.string());
  // Replaces Broken, so LoadWorld never returns that status; problem keeps the reason and movedTo
  // the new place.
  result.status = WorldLoadResult::Status::MovedAside;
  return result;
}

}  // namespace vox
