/*
 * Builds a whole WAV file in memory: EncodeWav writes a 44-byte header and then the samples,
 * passing each number through Put16 or Put32 to fix its byte order.
 */
#include "WavFile.h"

namespace vox {

namespace {
// Low byte first: 22050 is 0x5622 and goes out as 22 56.
void Put16(std::string& out, uint32_t value) {
  out.push_back(static_cast<char>(value & 0xFF));
  out.push_back(static_cast<char>((value >> 8) & 0xFF));
}
void Put32(std::string& out, uint32_t value) {
  Put16(out, value & 0xFFFF);
  Put16(out, value >> 16);
}
}  // namespace

std::string EncodeWav(const std::vector<int16_t>& samples, int sampleRate) {
  constexpr uint32_t kChannels = 1;
  constexpr uint32_t kBytesPerSample = 2;
  const auto dataBytes = static_cast<uint32_t>(samples.size() * kBytesPerSample);
  std::string out;
  out.reserve(44 + dataBytes);
  out += "RIFF";
  // Counts what follows this field: the 44 header bytes less the first 8, plus the samples.
  Put32(out, 36 + dataBytes);
  out += "WAVE";
  out += "fmt ";
  Put32(out, 16);
  Put16(out, 1);  // PCM
  Put16(out, kChannels);
  Put32(out, static_cast<uint32_t>(sampleRate));
  // Bytes per second: 22050 x 1 x 2 = 44100.
  Put32(out, static_cast<uint32_t>(sampleRate) * kChannels * kBytesPerSample);
  Put16(out, kChannels * kBytesPerSample);
  Put16(out, 8 * kBytesPerSample);
  out += "data";
  Put32(out, dataBytes);
  // The cast keeps the bit pattern, so -1 goes out as FF FF.
  for (int16_t sample : samples) Put16(out, static_cast<uint16_t>(sample));
  return out;
}

}  // namespace vox
