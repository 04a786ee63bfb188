#pragma once
// A WAV file of 16-bit PCM samples, mono: the RIFF header, the "fmt " chunk and the "data" chunk,
// little-endian, as SDL2_mixer and every player read it.
#include <cstdint>
#include <string>
#include <vector>

namespace vox {

std::string EncodeWav(const std::vector<int16_t>& samples, int sampleRate);

}  // namespace vox
