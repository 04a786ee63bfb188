#pragma once
// Wire encodings, all little-endian. NetWriter and NetReader are the two halves of one format and
// are declared in the same order.
//
//   u8 / u16 / i16 / u32 / i32   fixed width
//   float                        4 bytes, IEEE 754 single
//   bool                         1 byte: 1 true, 0 false; on reading only 1 is true
//   string                       u16 byte count, then that many bytes of UTF-8 (no byte-order
//                                mark); an absent string is count 0; 32768 bytes or more cannot be
//                                written (the writer fails and whatever holds it sends nothing)
//   packed u32, by value v:
//     0 .. 240                   1 byte  v
//     241 .. 2287                2 bytes 241 + ((v - 240) >> 8), (v - 240) & 255
//     2288 .. 67823              3 bytes 249, (v - 2288) >> 8, (v - 2288) & 255
//     67824 .. 16777215          4 bytes 250, v & 255, (v >> 8) & 255, (v >> 16) & 255
//     16777216 and more          5 bytes 251, then v as 4 bytes, least significant first
//   packed i32                   the packed u32 of its bit pattern
//   zig-zag i32                  the packed u32 of (v << 1) ^ (v >> 31): 0, -1, 1, -2, ... become
//                                0, 1, 2, 3, ..., so small values of either sign take one byte
//                                (-120 .. 120); for deltas
//   Vec2 / Vec3                  2 / 3 floats
//
// A reader never reads past its end: any short or malformed read throws NetReadError, and the
// connection that sent it is closed by the layer that dispatched the message.
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace vox {

struct NetReadError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

constexpr size_t kMaxStringBytes = 32767;

// Zig-zag folding of signed values onto unsigned ones, in unsigned arithmetic (no overflow).
constexpr uint32_t ZigZag(int32_t value) {
  uint32_t bits = static_cast<uint32_t>(value);
  return (bits << 1) ^ (value < 0 ? 0xFFFFFFFFu : 0u);
}
constexpr int32_t UnZigZag(uint32_t folded) {
  return static_cast<int32_t>((folded >> 1) ^ (0u - (folded & 1u)));
}

class NetWriter {
 public:
  void WriteU8(uint8_t value) { bytes_.push_back(value); }
  void WriteU16(uint16_t value);
  void WriteI16(int16_t value) { WriteU16(static_cast<uint16_t>(value)); }
  void WriteU32(uint32_t value);
  void WriteI32(int32_t value) { WriteU32(static_cast<uint32_t>(value)); }
  void WriteFloat(float value);
  void WriteBool(bool value) { WriteU8(value ? 1 : 0); }
  // Fails the writer (see Failed) for 32768 bytes or more; writes nothing then.
  void WriteString(std::string_view value);
  void WritePackedU32(uint32_t value);
  void WritePackedI32(int32_t value) { WritePackedU32(static_cast<uint32_t>(value)); }
  void WriteZigZagI32(int32_t value) { WritePackedU32(ZigZag(value)); }
  void WriteVec2(glm::vec2 value);
  void WriteVec3(glm::vec3 value);
  void WriteBytes(std::span<const uint8_t> bytes);

  // Overwrites two bytes written earlier (frame lengths are patched after the payload).
  void PatchU16(size_t offset, uint16_t value);

  // True once a write was refused; the content must not be sent.
  bool Failed() const { return !error_.empty(); }
  const std::string& Error() const { return error_; }

  const std::vector<uint8_t>& Bytes() const { return bytes_; }
  size_t Size() const { return bytes_.size(); }
  void Clear();

 private:
  std::vector<uint8_t> bytes_;
  std::string error_;
};

class NetReader {
 public:
  explicit NetReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

  uint8_t ReadU8();
  uint16_t ReadU16();
  int16_t ReadI16() { return static_cast<int16_t>(ReadU16()); }
  uint32_t ReadU32();
  int32_t ReadI32() { return static_cast<int32_t>(ReadU32()); }
  float ReadFloat();
  bool ReadBool() { return ReadU8() == 1; }
  std::string ReadString();
  uint32_t ReadPackedU32();
  int32_t ReadPackedI32() { return static_cast<int32_t>(ReadPackedU32()); }
  int32_t ReadZigZagI32() { return UnZigZag(ReadPackedU32()); }
  glm::vec2 ReadVec2();
  glm::vec3 ReadVec3();
  std::span<const uint8_t> ReadBytes(size_t count);

  size_t Position() const { return position_; }
  size_t Remaining() const { return bytes_.size() - position_; }
  bool AtEnd() const { return position_ == bytes_.size(); }

 private:
  void Need(size_t count, const char* what) const;
  std::span<const uint8_t> bytes_;
  size_t position_ = 0;
};

}  // namespace vox
