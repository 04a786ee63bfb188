#pragma once
// The background music of the process: one track on SDL2_mixer's music channel, looping.
//
// Open starts the audio device and loads the track. Where no device can be had (no sound hardware,
// no sound server, a machine in CI) Open returns false and the player stays silent: Play and Stop
// then do nothing and Playing() stays false, so the game runs the same without sound. The first
// player of the process that finds no device says so once in the log (info); so does the first one
// that opens the "dummy" driver, which plays into nothing.
//
// One per process (SDL2_mixer has one music channel); it closes the device when destroyed.
#include <filesystem>
#include <string>

typedef struct _Mix_Music Mix_Music;

namespace vox {

class MusicPlayer {
 public:
  MusicPlayer() = default;
  ~MusicPlayer();
  MusicPlayer(const MusicPlayer&) = delete;
  MusicPlayer& operator=(const MusicPlayer&) = delete;

  // True when the device is open and the track loaded; false (logged) when the game is silent.
  bool Open(const std::filesystem::path& track);
  void Close();
  bool Audible() const { return music_ != nullptr; }

  // Plays the track from its start, looping until Stop.
  void PlayFromStart();
  void Stop();
  bool Playing() const;
  // Seconds into the track where it plays now (0 when silent or stopped).
  double PositionSeconds() const;

  // Whether this process has said that it runs without sound.
  static bool SilenceReported();

 private:
  bool subsystemStarted_ = false;
  bool deviceOpen_ = false;
  Mix_Music* music_ = nullptr;
};

}  // namespace vox
