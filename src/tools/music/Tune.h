#pragma once
// The game's background music, synthesised: a calm loop of eight bars at 84 beats a minute
// (about 23 seconds) over Cmaj7, Am7, Fmaj7 and G: a soft pad on the chords, a round bass on the
// first and third beats, a plucked arpeggio and a bell melody with an echo.
//
// The loop is seamless: every note, its release and its echoes are written into the track modulo
// its length, so what rings past the end sounds again at the start. Only additions and
// multiplications of doubles (no library sine, power or exponential), so every machine writes
// the same samples.
#include <cstdint>
#include <vector>

namespace vox {

inline constexpr int kMusicSampleRate = 22050;

std::vector<int16_t> ComposeMusic();

}  // namespace vox
