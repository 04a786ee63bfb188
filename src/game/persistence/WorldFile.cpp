#include "game/persistence/WorldFile.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>

namespace vox {

namespace {

constexpr int kMaxLengthGroups = 5;
constexpr uint64_t kMaxTagLength = static_cast<uint64_t>(std::numeric_limits<int32_t>::max());
// Bytes of one entry besides its tag: the three coordinates.
constexpr size_t kCoordinateBytes = 12;
// Tags up to this long are copied into the entry's bytes before they are appended (every voxel
// tag is); longer ones are appended on their own.
constexpr size_t kShortTag = 32;
// An entry with a voxel tag takes 1 + 3 to 11 + 12 bytes. The size hint is believed up to 16 M
// entries (384 MiB), so a wild one cannot make the reservation itself fail; past that the buffer
// grows as it goes.
constexpr size_t kTypicalEntryBytes = 24;
constexpr size_t kReserveLimit = size_t{1} << 24;

void PutInt32(char* out, int32_t value) {
  const auto bits = static_cast<uint32_t>(value);
  for (int i = 0; i < 4; ++i) out[i] = static_cast<char>((bits >> (8 * i)) & 0xFFu);
}

int32_t GetInt32(const char* in) {
  uint32_t bits = 0;
  for (int i = 0; i < 4; ++i) bits |= static_cast<uint32_t>(static_cast<unsigned char>(in[i])) << (8 * i);
  return static_cast<int32_t>(bits);
}

std::string EntryPlace(int32_t index, int32_t count, size_t offset) {
  return "entry " + std::to_string(index + 1) + " of " + std::to_string(count) + " at byte " + std::to_string(offset);
}

}  // namespace

std::string WorldFile::HeaderBytes(const WorldHeader& header, int32_t entryCount) {
  std::string out(kHeaderSize, '\0');
  PutInt32(out.data(), header.seed);
  PutInt32(out.data() + 4, std::bit_cast<int32_t>(header.frequency));
  PutInt32(out.data() + 8, header.octaves);
  PutInt32(out.data() + 12, entryCount);
  return out;
}

void WorldFile::AppendEntry(std::string& out, std::string_view tag, int32_t x, int32_t y, int32_t z) {
  if (tag.size() > kMaxTagLength) {
    throw WorldFileError("cannot write a world entry tag of " + std::to_string(tag.size()) + " bytes");
  }
  // The entry is put together on the stack and appended in one piece: no allocation of its own
  // once the buffer has grown, and one bounds check instead of three.
  char entryBytes[kMaxLengthGroups + kShortTag + kCoordinateBytes];
  char* p = entryBytes;
  for (auto rest = static_cast<uint32_t>(tag.size());; rest >>= 7) {
    const auto group = static_cast<unsigned char>(rest & 0x7Fu);
    if (rest < 0x80u) {
      *p++ = static_cast<char>(group);
      break;
    }
    *p++ = static_cast<char>(group | 0x80u);
  }
  if (tag.size() <= kShortTag) {
    if (!tag.empty()) std::memcpy(p, tag.data(), tag.size());
    p += tag.size();
  } else {
    out.append(entryBytes, p);
    out.append(tag);
    p = entryBytes;
  }
  PutInt32(p, x);
  PutInt32(p + 4, y);
  PutInt32(p + 8, z);
  out.append(entryBytes, p + kCoordinateBytes);
}

std::string WorldFile::Write(const WorldHeader& header, const WorldEntriesFn& entries, size_t expectedEntries) {
  std::string out = HeaderBytes(header, 0);
  out.reserve(kHeaderSize + std::min<size_t>(expectedEntries, kReserveLimit) * kTypicalEntryBytes);
  int64_t count = 0;
  entries([&](std::string_view tag, int32_t x, int32_t y, int32_t z) {
    if (count == kMaxEntries) {
      throw WorldFileError("cannot write more than " + std::to_string(count) + " world entries");
    }
    AppendEntry(out, tag, x, y, z);
    ++count;
  });
  PutInt32(out.data() + 12, static_cast<int32_t>(count));
  return out;
}

void WorldFile::Read(std::string_view bytes, const WorldHeaderFn& onHeader, const WorldEntryFn& onEntry) {
  if (bytes.size() < kHeaderSize) {
    throw WorldFileError("end of data in the header: it needs " + std::to_string(kHeaderSize) +
                         " bytes, the file has " + std::to_string(bytes.size()));
  }
  const char* const data = bytes.data();
  WorldHeader header;
  header.seed = GetInt32(data);
  header.frequency = std::bit_cast<float>(GetInt32(data + 4));
  header.octaves = GetInt32(data + 8);
  const int32_t count = GetInt32(data + 12);
  if (count < 0) {
    throw WorldFileError("broken world file: the entry count at byte 12 is negative (" + std::to_string(count) + ")");
  }
  onHeader(header, count);

  size_t at = kHeaderSize;
  const size_t end = bytes.size();
  for (int32_t index = 0; index < count; ++index) {
    const size_t start = at;
    uint64_t length = 0;
    for (int group = 0;; ++group) {
      if (group == kMaxLengthGroups) {
        throw WorldFileError("end of data: " + EntryPlace(index, count, start) + " has a tag length of more than " +
                             std::to_string(kMaxLengthGroups) + " bytes");
      }
      if (at == end) {
        throw WorldFileError("end of data: " + EntryPlace(index, count, start) + " ends inside its tag length");
      }
      const auto byte = static_cast<unsigned char>(data[at++]);
      length |= static_cast<uint64_t>(byte & 0x7Fu) << (7 * group);
      if ((byte & 0x80u) == 0) break;
    }
    if (length > kMaxTagLength) {
      throw WorldFileError("end of data: " + EntryPlace(index, count, start) + " has a tag length of " +
                           std::to_string(length) + ", more than 2^31 - 1");
    }
    if (length > end - at) {
      throw WorldFileError("end of data: " + EntryPlace(index, count, start) + " has a tag of " +
                           std::to_string(length) + " bytes, the file has " + std::to_string(end - at) + " left");
    }
    const std::string_view tag(data + at, static_cast<size_t>(length));
    at += static_cast<size_t>(length);
    if (end - at < kCoordinateBytes) {
      throw WorldFileError("end of data: " + EntryPlace(index, count, start) + " ends inside its coordinates");
    }
    onEntry(tag, GetInt32(data + at), GetInt32(data + at + 4), GetInt32(data + at + 8));
    at += kCoordinateBytes;
  }
}

}  // namespace vox
