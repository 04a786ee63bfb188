#include "Tune.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

namespace vox {

namespace {

constexpr int kBeatSamples = kMusicSampleRate * 60 / 84;  // a whole number at 84 beats a minute
constexpr int kBeatsPerBar = 4;
constexpr int kBars = 8;
constexpr int kLength = kBeatSamples * kBeatsPerBar * kBars;
constexpr double kPeak = 0.72;  // of full scale: room for the player's own mixing

// Equal temperament from a table, not from a power: the ratio of each semitone above C.
constexpr std::array<double, 12> kSemitone = {1.0,      1.059463, 1.122462, 1.189207, 1.259921, 1.334840,
                                              1.414214, 1.498307, 1.587401, 1.681793, 1.781797, 1.887749};
constexpr double kC0 = 16.351598;

// A note by its number: 12 x octave + semitone (C4 = 48).
double Frequency(int note) {
  double frequency = kC0 * kSemitone[static_cast<size_t>(note % 12)];
  for (int octave = note / 12; octave > 0; --octave) frequency *= 2.0;
  return frequency;
}

// A sine of one turn over phase 0..1, from two parabolas (within a thousandth of the true sine).
double Sine(double phase) {
  const double x = 2.0 * (phase - std::floor(phase)) - 1.0;  // -1..1
  const double y = -4.0 * x * (1.0 - std::abs(x));
  return 0.225 * (y * std::abs(y) - y) + y;
}

double Triangle(double phase) {
  const double x = phase - std::floor(phase);
  return x < 0.5 ? 4.0 * x - 1.0 : 3.0 - 4.0 * x;
}

enum class Voice { Pad, Bass, Pluck, Bell };

struct Note {
  int note;
  double startBeat;
  double beats;  // how long it is held (the release comes after)
  double volume;
  Voice voice;
};

// Attack and release in seconds, and for struck voices the decay time constant while held.
struct Envelope {
  double attack;
  double release;
  double decay;  // 0: holds its level
};

Envelope EnvelopeOf(Voice voice) {
  switch (voice) {
    case Voice::Pad: return {1.2, 1.6, 0.0};
    case Voice::Bass: return {0.02, 0.35, 1.1};
    case Voice::Pluck: return {0.005, 0.25, 0.35};
    case Voice::Bell: return {0.004, 0.9, 0.7};
  }
  return {0.01, 0.1, 0.0};
}

double Tone(Voice voice, double phase, double t) {
  switch (voice) {
    case Voice::Pad:
      // Two slightly detuned layers beat slowly against each other.
      return 0.6 * Triangle(phase) + 0.4 * Sine(phase * 1.003 + 0.25 * Sine(t * 0.21));
    case Voice::Bass: return 0.85 * Sine(phase) + 0.15 * Triangle(phase);
    case Voice::Pluck: return 0.7 * Sine(phase) + 0.3 * Triangle(2.0 * phase);
    case Voice::Bell: return 0.65 * Sine(phase) + 0.25 * Sine(2.0 * phase) + 0.1 * Sine(3.01 * phase);
  }
  return 0.0;
}

// Adds a note into `track`, wrapping at its end.
void Render(const Note& note, std::vector<double>& track) {
  const Envelope envelope = EnvelopeOf(note.voice);
  const double rate = kMusicSampleRate;
  const double frequency = Frequency(note.note);
  const auto start = static_cast<long>(note.startBeat * kBeatSamples);
  const auto held = static_cast<long>(note.beats * kBeatSamples);
  const auto released = static_cast<long>(envelope.release * rate);
  const double attackStep = 1.0 / (envelope.attack * rate);
  // Per-sample factors of the decays: 1 - 1/(tau x rate), the first terms of e^(-1/(tau x rate)).
  const double decayFactor = envelope.decay > 0.0 ? 1.0 - 1.0 / (envelope.decay * rate) : 1.0;
  const double releaseFactor = 1.0 - 5.0 / (envelope.release * rate);
  double attack = 0.0;  // rises to 1 over the attack
  double decay = 1.0;   // falls while held, for struck voices
  double level = 0.0;
  double phase = 0.0;
  const double phaseStep = frequency / rate;
  for (long i = 0; i < held + released; ++i) {
    if (i < held) {
      attack = std::min(attack + attackStep, 1.0);
      decay *= decayFactor;
      level = attack * decay;
    } else {
      level *= releaseFactor;
    }
    const double t = static_cast<double>(i) / rate;
    const long at = (start + i) % kLength;
    track[static_cast<size_t>(at)] += note.volume * level * Tone(note.voice, phase, t);
    phase += phaseStep;
    if (phase >= 1.0) phase -= 1.0;
  }
}

// Chords as note numbers, root first; C4 = 48.
constexpr std::array<std::array<int, 4>, 4> kChords = {{
    {48, 52, 55, 59},  // Cmaj7
    {45, 48, 52, 55},  // Am7
    {41, 45, 48, 52},  // Fmaj7
    {43, 47, 50, 55},  // G
}};

// The bell's melody: bar, beat in the bar, note, beats held.
struct MelodyNote {
  int bar;
  double beat;
  int note;
  double beats;
};
constexpr MelodyNote kMelody[] = {
    {0, 0.0, 67, 1.5}, {0, 1.5, 64, 0.5}, {0, 2.0, 62, 1.0}, {0, 3.0, 64, 1.0},
    {1, 0.0, 60, 2.0}, {1, 2.5, 64, 0.5}, {1, 3.0, 67, 1.0},
    {2, 0.0, 69, 1.5}, {2, 1.5, 67, 0.5}, {2, 2.0, 64, 2.0},
    {3, 0.0, 62, 1.0}, {3, 1.0, 64, 0.5}, {3, 1.5, 62, 0.5}, {3, 2.0, 59, 2.0},
    {4, 0.0, 67, 1.0}, {4, 1.0, 69, 0.5}, {4, 1.5, 67, 0.5}, {4, 2.0, 71, 2.0},
    {5, 0.0, 72, 1.5}, {5, 1.5, 69, 0.5}, {5, 2.0, 67, 2.0},
    {6, 0.0, 65, 1.0}, {6, 1.0, 64, 1.0}, {6, 2.0, 62, 1.0}, {6, 3.0, 60, 1.0},
    {7, 0.0, 62, 2.0}, {7, 2.0, 59, 1.0}, {7, 3.0, 62, 1.0},
};

// The arpeggio's order over the chord's four notes, in eighths.
constexpr std::array<int, 8> kArpeggio = {0, 2, 1, 3, 2, 1, 3, 2};

std::vector<Note> Score() {
  std::vector<Note> notes;
  for (int bar = 0; bar < kBars; ++bar) {
    const auto& chord = kChords[static_cast<size_t>(bar % 4)];
    const double barStart = bar * kBeatsPerBar;
    for (int tone : chord) notes.push_back({tone, barStart, 4.0, 0.11, Voice::Pad});
    notes.push_back({chord[0] - 12, barStart, 1.6, 0.42, Voice::Bass});
    notes.push_back({chord[0] - 12, barStart + 2.0, 1.6, 0.34, Voice::Bass});
    for (size_t eighth = 0; eighth < kArpeggio.size(); ++eighth) {
      const int tone = chord[static_cast<size_t>(kArpeggio[eighth])] + 12;
      notes.push_back({tone, barStart + 0.5 * static_cast<double>(eighth), 0.4, eighth % 2 == 0 ? 0.12 : 0.08,
                       Voice::Pluck});
    }
  }
  for (const MelodyNote& melody : kMelody) {
    notes.push_back({melody.note, melody.bar * kBeatsPerBar + melody.beat, melody.beats, 0.26, Voice::Bell});
  }
  return notes;
}

// Echoes of `dry` into `wet`, a beat and a half apart, each quieter, wrapping at the end.
void AddEcho(const std::vector<double>& dry, std::vector<double>& wet) {
  const long delay = kBeatSamples * 3 / 2;
  double gain = 1.0;
  for (int echo = 1; echo <= 4; ++echo) {
    gain *= 0.38;
    for (long i = 0; i < kLength; ++i) {
      const long from = ((i - delay * echo) % kLength + kLength) % kLength;
      wet[static_cast<size_t>(i)] += gain * dry[static_cast<size_t>(from)];
    }
  }
}

}  // namespace

std::vector<int16_t> ComposeMusic() {
  std::vector<double> track(kLength, 0.0);
  std::vector<double> echoed(kLength, 0.0);
  for (const Note& note : Score()) {
    Render(note, note.voice == Voice::Bell || note.voice == Voice::Pluck ? echoed : track);
  }
  for (size_t i = 0; i < track.size(); ++i) track[i] += echoed[i];
  AddEcho(echoed, track);

  double peak = 0.0;
  for (double sample : track) peak = std::max(peak, std::abs(sample));
  const double scale = peak > 0.0 ? kPeak * 32767.0 / peak : 0.0;
  std::vector<int16_t> samples(track.size());
  for (size_t i = 0; i < track.size(); ++i) samples[i] = static_cast<int16_t>(std::lround(track[i] * scale));
  return samples;
}

}  // namespace vox
