#pragma once
// The world file: the generator's seed, frequency and octaves and the player's changes to the
// terrain, one entry per changed cell. Little-endian throughout, no magic, version or checksum:
//
//   offset 0   int32    seed
//          4   float32  frequency (IEEE-754 bits)
//          8   int32    octaves
//         12   int32    N, the number of entries
//         16   N entries back to back, each:
//                length   byte count of the tag's UTF-8 text, 7 bits a byte, least significant
//                         group first, 0x80 set while another byte follows (200 is C8 01); at
//                         most 5 bytes and at most 2^31 - 1
//                bytes    the tag: "VoxelStone", ..., "Air" for a removed voxel
//                int32 x, int32 y, int32 z
//
// The format knows tags only as text: which kind a tag names is the world's business
// (game/world/VoxelKind.h), so persistence does not depend on the world library.
//
// Both directions stream: the writer asks the caller for its entries one at a time (no list of
// strings is built), and the reader hands the header over as soon as it is read and then every
// entry as it is parsed, so the caller applies a million entries without an intermediate copy.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>

namespace vox {

struct WorldHeader {
  int32_t seed = 0;
  float frequency = 0.0f;
  int32_t octaves = 0;
  friend bool operator==(const WorldHeader&, const WorldHeader&) = default;
};

// Receives one entry. The tag's view is valid only during the call.
using WorldEntryFn = std::function<void(std::string_view tag, int32_t x, int32_t y, int32_t z)>;
// Receives the header and the number of entries that follow (never negative).
using WorldHeaderFn = std::function<void(const WorldHeader& header, int32_t entryCount)>;
// Enumerates the entries to write: calls its argument once per entry.
using WorldEntriesFn = std::function<void(const WorldEntryFn& entry)>;

// A world file that cannot be read to its end (cut short, a broken string length, a negative
// entry count), or entries that cannot be written (more than 2^31 - 1 of them, or a tag that
// long). The message gives the byte offset and what is wrong.
struct WorldFileError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

namespace WorldFile {

inline constexpr size_t kHeaderSize = 16;
inline constexpr int64_t kMaxEntries = std::numeric_limits<int32_t>::max();

// The file bytes: the header, then the entries in the order `entries` gives them. expectedEntries
// (the caller's map size, say) only sizes the buffer up front, which saves the copies of growing
// it; any count of entries is written. Throws WorldFileError for more than 2^31 - 1 entries or a
// tag of 2^31 bytes or more.
std::string Write(const WorldHeader& header, const WorldEntriesFn& entries, size_t expectedEntries = 0);

// The pieces of Write, for a file put together a slice at a time: the 16 header bytes with the
// entry count the caller will write, and one entry appended to `out` (throws WorldFileError for a
// tag of 2^31 bytes or more, and then appends nothing).
std::string HeaderBytes(const WorldHeader& header, int32_t entryCount);
void AppendEntry(std::string& out, std::string_view tag, int32_t x, int32_t y, int32_t z);

// Parses a whole file from memory. Calls onHeader once the 16 header bytes are read (with N), then
// onEntry for each of the N entries in file order. Bytes after the N-th entry are ignored.
//
// Throws WorldFileError when the file ends before its N entries do, when a string length has more
// than 5 groups or exceeds 2^31 - 1, or when N is negative. Everything handed over before the
// error stays handed over: the header when its 16 bytes were all there (and N was not negative),
// and every entry whose bytes were complete. A header or entry cut short is never handed over.
void Read(std::string_view bytes, const WorldHeaderFn& onHeader, const WorldEntryFn& onEntry);

}  // namespace WorldFile

}  // namespace vox
