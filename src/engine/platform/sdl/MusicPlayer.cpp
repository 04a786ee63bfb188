/*
 * Brings up audio in stages, subsystem, device, then track, and records each stage reached, so
 * that Close can undo just those from whatever point Open fails. A loaded track is the condition
 * for playback: starting, stopping and the position query do nothing useful without one. The flag
 * behind the silence message belongs to the process, not to a player.
 */
#include "engine/platform/sdl/MusicPlayer.h"

#include <atomic>

#include <SDL.h>
#include <SDL_mixer.h>
#include <spdlog/spdlog.h>

namespace vox {

namespace {

constexpr int kFrequency = 44100;
constexpr int kChannels = 2;
constexpr int kChunkSize = 2048;

// Once per process: a silent game is worth one line, not one per scene.
std::atomic<bool> silenceReported{false};

void ReportSilence(const std::string& reason) {
  // exchange sets the flag and returns its old value in one step, so of several callers only the
  // first gets past.
  if (silenceReported.exchange(true)) return;
  spdlog::info("music: {}; the game runs without sound", reason);
}

}  // namespace

MusicPlayer::~MusicPlayer() { Close(); }

bool MusicPlayer::SilenceReported() { return silenceReported.load(); }

bool MusicPlayer::Open(const std::filesystem::path& track) {
  Close();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    ReportSilence(std::string("no audio device (") + SDL_GetError() + ")");
    return false;
  }
  // Set before the device is tried, so that Close on the failure path below balances the
  // successful init.
  subsystemStarted_ = true;
  if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, kChannels, kChunkSize) != 0) {
    ReportSilence(std::string("the audio device does not open (") + Mix_GetError() + ")");
    Close();
    return false;
  }
  deviceOpen_ = true;
  music_ = Mix_LoadMUS(track.string().c_str());
  if (music_ == nullptr) {
    // The message is built before Close, whose own library calls could replace the error text.
    ReportSilence("cannot load " + track.string() + " (" + Mix_GetError() + ")");
    Close();
    return false;
  }
  const char* driver = SDL_GetCurrentAudioDriver();
  if (driver != nullptr && std::string(driver) == "dummy") ReportSilence("the audio driver is \"dummy\"");
  return true;
}

void MusicPlayer::Close() {
  if (music_ != nullptr) {
    Mix_HaltMusic();
    Mix_FreeMusic(music_);
    music_ = nullptr;
  }
  if (deviceOpen_) Mix_CloseAudio();
  deviceOpen_ = false;
  if (subsystemStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  subsystemStarted_ = false;
}

void MusicPlayer::PlayFromStart() {
  if (music_ == nullptr) return;
  // Playing anew starts at the beginning, also over a track already playing.
  if (Mix_PlayMusic(music_, -1) != 0) spdlog::warn("music: cannot play ({})", Mix_GetError());
}

void MusicPlayer::Stop() {
  if (music_ != nullptr) Mix_HaltMusic();
}

bool MusicPlayer::Playing() const { return music_ != nullptr && Mix_PlayingMusic() != 0; }

double MusicPlayer::PositionSeconds() const {
  if (!Playing()) return 0.0;
  const double position = Mix_GetMusicPosition(music_);
  // SDL_mixer reports a negative position when it cannot tell, which becomes 0 here.
  return position > 0.0 ? position : 0.0;
}

}  // namespace vox
