// voxsand-music as a program: the committed track is exactly its output, the file is the WAV that
// the game's player expects, and the loop joins without a click.
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/Process.h"

namespace vox {
namespace {

namespace fs = std::filesystem;

// Runs the music generator as a child process and judges it by its exit code, its stderr and the
// file it leaves behind. The fixture gives each test a fresh directory that serves both as the
// process's directory and as the place for its output. One test compares the result byte for byte
// with the committed track, then decodes header and samples at fixed offsets; the other checks
// that bad arguments end with code 2.
std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Starts at the highest byte and shifts down: the bytes 0x22 0x56 give 0x56, then 0x5622, which is
// 22050. Without the uint8_t cast a negative char would sign-extend over the bytes already
// gathered. The caller must keep at + width within the string, and width at 4 or less.
uint32_t Little(const std::string& bytes, size_t at, int width) {
  uint32_t value = 0;
  for (int i = width - 1; i >= 0; --i) value = value << 8 | static_cast<uint8_t>(bytes[at + static_cast<size_t>(i)]);
  return value;
}

class MusicToolTest : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = test::FreshTempDir("music-tool"); }
  void TearDown() override { fs::remove_all(dir_); }

  // An empty result compares unequal to any expected code, so a run that yields no exit code fails
  // the caller's check. err is overwritten on every call.
  std::optional<int> Music(const std::vector<std::string>& args, std::string& err) {
    std::vector<std::string> argv{VOXSAND_MUSIC_EXE};
    argv.insert(argv.end(), args.begin(), args.end());
    test::Process process(argv, dir_, "music");
    const std::optional<int> code = process.Wait(std::chrono::seconds(30));
    err = process.Stderr();
    return code;
  }

  fs::path dir_;
};

TEST_F(MusicToolTest, WritesTheCommittedTrackAsALoopingMonoWav) {
  const fs::path out = dir_ / "audio" / "music.wav";
  std::string err;
  ASSERT_EQ(Music({"--out", out.string()}, err), 0) << err;
  const std::string bytes = ReadBytes(out);
  const fs::path committed = fs::path(VOXSAND_SOURCE_DIR) / "assets" / "audio" / "music.wav";
  EXPECT_TRUE(bytes == ReadBytes(committed)) << "regenerate with: voxsand-music --out assets/audio/music.wav";

  // Must stop the test here: the reads below use fixed offsets up to 43.
  ASSERT_GT(bytes.size(), 44u);
  EXPECT_EQ(bytes.substr(0, 4), "RIFF");
  EXPECT_EQ(Little(bytes, 4, 4), bytes.size() - 8);
  EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ");
  EXPECT_EQ(Little(bytes, 20, 2), 1u) << "PCM";
  EXPECT_EQ(Little(bytes, 22, 2), 1u) << "mono";
  EXPECT_EQ(Little(bytes, 24, 4), 22050u);
  EXPECT_EQ(Little(bytes, 34, 2), 16u);
  EXPECT_EQ(bytes.substr(36, 4), "data");
  const uint32_t dataBytes = Little(bytes, 40, 4);
  ASSERT_EQ(dataBytes, bytes.size() - 44);

  std::vector<int> samples;
  // Little returns the raw 16 bits, and the int16_t cast restores the sign: 0xFFFF becomes -1.
  for (size_t at = 44; at + 1 < bytes.size(); at += 2) samples.push_back(static_cast<int16_t>(Little(bytes, at, 2)));
  const double seconds = static_cast<double>(samples.size()) / 22050.0;
  EXPECT_GE(seconds, 20.0);
  EXPECT_LE(seconds, 40.0);

  // Heard, not clipped, and the end runs into the start like any two neighbouring samples: no
  // click where the player loops.
  int peak = 0;
  int largestStep = 0;
  for (size_t i = 0; i < samples.size(); ++i) {
    peak = std::max(peak, std::abs(samples[i]));
    if (i > 0) largestStep = std::max(largestStep, std::abs(samples[i] - samples[i - 1]));
  }
  EXPECT_GT(peak, 32767 / 3);
  EXPECT_LT(peak, 32767);
  // The allowed jump at the seam scales with the music itself: if the steepest step inside the
  // track is 2000, last and first sample may differ by 1000.
  EXPECT_LE(std::abs(samples.front() - samples.back()), largestStep / 2);
  // Sound all the way through: every second of the loop carries the music.
  for (size_t second = 0; second + 22050 <= samples.size(); second += 22050) {
    int loudest = 0;
    for (size_t i = second; i < second + 22050; ++i) loudest = std::max(loudest, std::abs(samples[i]));
    EXPECT_GT(loudest, peak / 4) << "second " << second / 22050;
  }
}

TEST_F(MusicToolTest, RefusesArgumentsItDoesNotKnow) {
  std::string err;
  EXPECT_EQ(Music({}, err), 2);
  EXPECT_NE(err.find("--out"), std::string::npos) << err;
  EXPECT_EQ(Music({"--out", (dir_ / "a.wav").string(), "--loud"}, err), 2);
  // The output path came before the unknown flag, so this shows that nothing is written before all
  // arguments are accepted.
  EXPECT_FALSE(fs::exists(dir_ / "a.wav"));
}

}  // namespace
}  // namespace vox
