// Fuzz target: one character file. Any input must end in a CharacterFileError or a record, never in
// a crash, a hang or a read past the end. A record that was read must also survive the round trip:
// it writes without an error, and what it writes reads back to the same record and the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "game/persistence/CharacterFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vox::CharacterRecord record;
  try {
    record = vox::CharacterFile::Read(std::string_view(reinterpret_cast<const char*>(data), size));
  } catch (const vox::CharacterFileError&) {
    return 0;
  }
  // Compared as file bytes, so that NaN coordinates compare too.
  const std::string written = vox::CharacterFile::Write(record);
  const std::string rewritten = vox::CharacterFile::Write(vox::CharacterFile::Read(written));
  if (written != rewritten) std::abort();
  return 0;
}
