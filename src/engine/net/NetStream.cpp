/*
 * Encodes values into a growing byte vector and decodes them from a span with a moving position.
 * Both halves build integers by shifting, so the format does not depend on the machine's byte
 * order. They fail differently: the writer records an error and carries on, so its user must check
 * Failed, while the reader throws before it touches a missing byte.
 */
#include "engine/net/NetStream.h"

#include <bit>
#include <cstring>

namespace vox {

// ---- NetWriter ----

void NetWriter::WriteU16(uint16_t value) {
  bytes_.push_back(static_cast<uint8_t>(value));
  bytes_.push_back(static_cast<uint8_t>(value >> 8));
}

void NetWriter::WriteU32(uint32_t value) {
  // 0x11223344 goes out as 44 33 22 11.
  for (int shift = 0; shift < 32; shift += 8) bytes_.push_back(static_cast<uint8_t>(value >> shift));
}

void NetWriter::WriteFloat(float value) { WriteU32(std::bit_cast<uint32_t>(value)); }

void NetWriter::WriteString(std::string_view value) {
  if (value.size() > kMaxStringBytes) {
    // The first error is kept; later ones do not replace it.
    if (error_.empty()) {
      error_ = "string of " + std::to_string(value.size()) + " bytes is too long to send (limit " +
               std::to_string(kMaxStringBytes) + ")";
    }
    return;
  }
  WriteU16(static_cast<uint16_t>(value.size()));
  bytes_.insert(bytes_.end(), value.begin(), value.end());
}

void NetWriter::WritePackedU32(uint32_t value) {
  if (value <= 240) {
    WriteU8(static_cast<uint8_t>(value));
  } else if (value <= 2287) {
    // For 1000 the rest is 760, written as 243 (241 + 2) and 248. The largest value here, 2287,
    // gives 248 and 255, which leaves 249 free as the next lead byte.
    WriteU8(static_cast<uint8_t>(241 + ((value - 240) >> 8)));
    WriteU8(static_cast<uint8_t>((value - 240) & 255));
  } else if (value <= 67823) {
    WriteU8(249);
    // 5000 leaves 2712, written as 10 and 152. The upper bound 67823 leaves 65535, the most two
    // bytes hold.
    WriteU8(static_cast<uint8_t>((value - 2288) >> 8));
    WriteU8(static_cast<uint8_t>((value - 2288) & 255));
  } else if (value <= 16777215) {
    WriteU8(250);
    WriteU8(static_cast<uint8_t>(value));
    WriteU8(static_cast<uint8_t>(value >> 8));
    WriteU8(static_cast<uint8_t>(value >> 16));
  } else {
    WriteU8(251);
    WriteU32(value);
  }
}

void NetWriter::WriteVec2(glm::vec2 value) {
  WriteFloat(value.x);
  WriteFloat(value.y);
}

void NetWriter::WriteVec3(glm::vec3 value) {
  WriteFloat(value.x);
  WriteFloat(value.y);
  WriteFloat(value.z);
}

void NetWriter::WriteBytes(std::span<const uint8_t> bytes) { bytes_.insert(bytes_.end(), bytes.begin(), bytes.end()); }

void NetWriter::PatchU16(size_t offset, uint16_t value) {
  // Patching never grows the buffer: at() throws std::out_of_range for an offset not yet written.
  bytes_.at(offset) = static_cast<uint8_t>(value);
  bytes_.at(offset + 1) = static_cast<uint8_t>(value >> 8);
}

void NetWriter::Clear() {
  bytes_.clear();
  // Clearing the error as well makes a failed writer usable again.
  error_.clear();
}

// ---- NetReader ----

void NetReader::Need(size_t count, const char* what) const {
  // Comparing with what remains, rather than adding count to the position, cannot overflow for a
  // huge count.
  if (Remaining() < count) {
    throw NetReadError(std::string("read past end: ") + what + " needs " + std::to_string(count) + " bytes, " +
                       std::to_string(Remaining()) + " left");
  }
}

uint8_t NetReader::ReadU8() {
  Need(1, "u8");
  return bytes_[position_++];
}

uint16_t NetReader::ReadU16() {
  Need(2, "u16");
  uint16_t value = static_cast<uint16_t>(bytes_[position_] | (bytes_[position_ + 1] << 8));
  position_ += 2;
  return value;
}

uint32_t NetReader::ReadU32() {
  Need(4, "u32");
  uint32_t value = 0;
  for (int i = 0; i < 4; ++i) value |= static_cast<uint32_t>(bytes_[position_ + i]) << (8 * i);
  position_ += 4;
  return value;
}

float NetReader::ReadFloat() {
  // ReadU32 checks the same four bytes; this earlier check makes the error name a float.
  Need(4, "float");
  return std::bit_cast<float>(ReadU32());
}

std::string NetReader::ReadString() {
  uint16_t count = ReadU16();
  // The u16 count could reach 65535, so the writer's limit is enforced here too.
  if (count > kMaxStringBytes) throw NetReadError("string byte count " + std::to_string(count) + " over the limit");
  Need(count, "string");
  std::string value(reinterpret_cast<const char*>(bytes_.data() + position_), count);
  position_ += count;
  return value;
}

uint32_t NetReader::ReadPackedU32() {
  uint8_t a0 = ReadU8();
  if (a0 <= 240) return a0;
  // Undoes the two-byte form: 243, 248 gives 240 + 256 * 2 + 248 = 1000.
  if (a0 <= 248) return 240 + 256 * static_cast<uint32_t>(a0 - 241) + ReadU8();
  if (a0 == 249) {
    // Read in its own statement because C++ does not fix the order in which the operands of + are
    // evaluated.
    uint32_t high = ReadU8();
    return 2288 + 256 * high + ReadU8();
  }
  if (a0 == 250) {
    Need(3, "packed u32");
    uint32_t value = bytes_[position_] | (bytes_[position_ + 1] << 8) | (bytes_[position_ + 2] << 16);
    position_ += 3;
    return value;
  }
  if (a0 == 251) return ReadU32();
  // Lead bytes 252 to 255 are never produced by WritePackedU32, so they mean malformed input.
  throw NetReadError("bad packed u32 lead byte " + std::to_string(a0));
}

glm::vec2 NetReader::ReadVec2() {
  float x = ReadFloat();
  float y = ReadFloat();
  return {x, y};
}

glm::vec3 NetReader::ReadVec3() {
  float x = ReadFloat();
  float y = ReadFloat();
  float z = ReadFloat();
  return {x, y, z};
}

std::span<const uint8_t> NetReader::ReadBytes(size_t count) {
  Need(count, "bytes");
  // Returns a view without copying, valid as long as the bytes given to the reader.
  auto slice = bytes_.subspan(position_, count);
  position_ += count;
  return slice;
}

}  // namespace vox
