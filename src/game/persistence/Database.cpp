#include "game/persistence/Database.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>

#include <spdlog/spdlog.h>

#include "game/persistence/AtomicFile.h"
#include "game/persistence/CharacterFile.h"
#include "game/persistence/XmlText.h"

namespace vox {

namespace {

std::string ErrnoText(int error) { return std::generic_category().message(error); }

// The whole file, or nullopt when nothing is at the path. Throws DatabaseError for any other
// failure (a folder at the path, no permission, an I/O error).
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return std::nullopt;
    throw DatabaseError("cannot open " + path.string() + ": " + ErrnoText(errno));
  }
  std::string bytes;
  struct stat info {};
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) bytes.reserve(static_cast<size_t>(info.st_size));
  char buffer[16384];
  for (;;) {
    const ssize_t result = ::read(fd, buffer, sizeof buffer);
    if (result < 0) {
      if (errno == EINTR) continue;
      const int error = errno;
      ::close(fd);
      throw DatabaseError("cannot read " + path.string() + ": " + ErrnoText(error));
    }
    if (result == 0) break;
    bytes.append(buffer, static_cast<size_t>(result));
  }
  ::close(fd);
  return bytes;
}

}  // namespace

Database::Database(const std::filesystem::path& dataDir, int maxNameLength)
    : path_(Path(dataDir)), maxNameLength_(maxNameLength) {}

std::filesystem::path Database::Path(const std::filesystem::path& dataDir) { return dataDir / "Database"; }

std::filesystem::path Database::CharactersPath() const { return path_ / "Characters"; }

bool Database::IsValidName(std::string_view name) const {
  if (name.empty() || name.size() > static_cast<size_t>(maxNameLength_)) return false;
  for (const char c : name) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    if (!ok) return false;
  }
  return true;
}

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
  if (error && error != std::errc::no_such_file_or_directory && error != std::errc::not_a_directory) {
    throw DatabaseError("cannot look for " + path.string() + ": " + error.message());
  }
  return std::filesystem::exists(status);
}

void Database::SaveCharacter(std::string_view name, const CharacterRecord& record) const {
  const std::filesystem::path path = CharacterPath(name);
  const std::string bytes = CharacterFile::Write(record);  // before touching the disk: it may throw
  std::error_code error;
  std::filesystem::create_directories(path.parent_path(), error);
  if (error) throw DatabaseError("cannot create " + path.parent_path().string() + ": " + error.message());
  try {
    WriteFileAtomically(path, bytes);
  } catch (const std::system_error& failure) {
    throw DatabaseError(std::string(failure.what()));
  }
}

std::optional<CharacterRecord> Database::LoadCharacter(std::string_view name) const {
  const std::filesystem::path path = CharacterPath(name);
  spdlog::info("{}", path.string());
  const std::optional<std::string> bytes = ReadWholeFile(path);
  if (!bytes) {
    spdlog::warn("couldnt load character data:{}", path.string());
    return std::nullopt;
  }
  try {
    return CharacterFile::Read(*bytes);
  } catch (const CharacterFileError& failure) {
    throw CharacterFileError(path.string() + ": " + failure.what());
  }
}

}  // namespace vox
