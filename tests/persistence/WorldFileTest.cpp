/*
 * Pins the world format byte for byte and checks how the reader stops on damaged input. A file is
 * a 16-byte header of four little-endian values (seed, frequency, octaves, entry count), then per
 * entry a length-prefixed tag and three 32-bit coordinates. Worlds are written to a string and
 * read back into a RecordedWorld, which keeps the header, the entries and the error message
 * together, so a test can tell how far the reader came before it gave up.
 */
#include <bit>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/persistence/WorldFile.h"
#include "persistence/WorldRecording.h"
#include "support/FloatBits.h"

namespace vox {
namespace {

using test::RecordedWorld;
using test::WorldCell;

// Takes ints because values above 0x7F would be a narrowing error in a braced list of signed char.
// Appending one at a time keeps zero bytes, where a plain string literal would end at the first
// one.
std::string Bytes(std::initializer_list<int> values) {
  std::string bytes;
  for (const int value : values) bytes.push_back(static_cast<char>(value));
  return bytes;
}

const WorldHeader kExampleHeader{1234, 0.01f, 3};
const std::vector<WorldCell> kExampleCells = {{"VoxelStone", 10, 5, -2}, {"Air", 0, 20, 7}};
// The first row is the header, then tag and coordinates alternate: 16 + (11 + 12) + (4 + 12) = 55
// bytes. The seed 1234 is 0x04D2 and is stored low byte first; the z of -2 is stored as two's
// complement.
const std::string kExampleBytes = Bytes({
    0xD2, 0x04, 0x00, 0x00, 0x0A, 0xD7, 0x23, 0x3C, 0x03, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00,  //
    0x0A, 0x56, 0x6F, 0x78, 0x65, 0x6C, 0x53, 0x74, 0x6F, 0x6E, 0x65,                                //
    0x0A, 0x00, 0x00, 0x00, 0x05, 0x00, 0x00, 0x00, 0xFE, 0xFF, 0xFF, 0xFF,                          //
    0x03, 0x41, 0x69, 0x72,                                                                          //
    0x00, 0x00, 0x00, 0x00, 0x14, 0x00, 0x00, 0x00, 0x07, 0x00, 0x00, 0x00,
});

TEST(WorldFileTest, TheWorkedExampleBothWays) {
  ASSERT_EQ(kExampleBytes.size(), 55u);
  EXPECT_EQ(test::WriteWorld(kExampleHeader, kExampleCells), kExampleBytes);

  const RecordedWorld read = test::ReadWorld(kExampleBytes);
  EXPECT_EQ(read.error, std::nullopt);
  EXPECT_EQ(read.header, kExampleHeader);
  EXPECT_EQ(read.entryCount, 2);
  EXPECT_EQ(read.cells, kExampleCells);
}

TEST(WorldFileTest, NoChangesIsTheBareHeader) {
  const std::string bytes = test::WriteWorld({-7, 0.25f, 7}, {});
  EXPECT_EQ(bytes, Bytes({0xF9, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x80, 0x3E, 0x07, 0, 0, 0, 0, 0, 0, 0}));
  const RecordedWorld read = test::ReadWorld(bytes);
  EXPECT_EQ(read.error, std::nullopt);
  EXPECT_EQ(read.entryCount, 0);
  EXPECT_TRUE(read.cells.empty());
}

TEST(WorldFileTest, FrequencyKeepsEveryBit) {
  const float frequencies[] = {
      0.01f, -0.0f, std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::max(),
      std::numeric_limits<float>::infinity(), std::bit_cast<float>(0x7FC12345u), std::bit_cast<float>(0xFF800001u),
  };
  for (const float frequency : frequencies) {
    const RecordedWorld read = test::ReadWorld(test::WriteWorld({1, frequency, 2}, {}));
    ASSERT_TRUE(read.header.has_value());
    // Compares bits, since == would fail for the NaNs and would let -0 pass as 0.
    EXPECT_TRUE(test::SameBits(read.header->frequency, frequency)) << std::bit_cast<uint32_t>(frequency);
  }
}

// The length groups at their boundaries, and coordinates at the ends of their range.
TEST(WorldFileTest, TagLengthsAndExtremeCoordinatesRoundTrip) {
  struct Row {
    size_t length;
    std::string prefix;
  };
  // A length is stored 7 bits per byte, low group first, with the high bit set while more bytes
  // follow. 200 is 72 + 1 * 128, hence 0xC8 (72 with the high bit) and 0x01. 127 and 16383 are the
  // largest lengths that fit one and two bytes.
  const Row rows[] = {
      {0, Bytes({0x00})},           {1, Bytes({0x01})},           {127, Bytes({0x7F})},
      {128, Bytes({0x80, 0x01})},   {200, Bytes({0xC8, 0x01})},   {16383, Bytes({0xFF, 0x7F})},
      {16384, Bytes({0x80, 0x80, 0x01})},
  };
  constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  for (const Row& row : rows) {
    // The short entry behind the long one shows that the reader resumes at the right byte.
    const std::vector<WorldCell> cells = {{std::string(row.length, 'q'), kMin, kMax, -1}, {"Air", 0, -0, 1}};
    const std::string bytes = test::WriteWorld(kExampleHeader, cells);
    EXPECT_EQ(bytes.substr(WorldFile::kHeaderSize, row.prefix.size()), row.prefix) << row.length;
    const RecordedWorld read = test::ReadWorld(bytes);
    EXPECT_EQ(read.error, std::nullopt) << row.length;
    EXPECT_EQ(read.cells, cells) << row.length;
  }
}

// Every way a file can stop short of its N entries. What was handed over before the failure must
// stay exactly what the complete part of the file holds: the header once its 16 bytes are there,
// then only whole entries.
TEST(WorldFileTest, AFileThatCannotBeReadToItsEndKeepsWhatWasReadAndSaysWhy) {
  const std::string longTag(200, 'L');
  const std::vector<WorldCell> withLongTag = {{"VoxelStone", 10, 5, -2}, {longTag, 1, 2, 3}};
  const std::string longFile = test::WriteWorld(kExampleHeader, withLongTag);
  // Offset 39: the header, then a length byte with 10 tag bytes, then 12 bytes of coordinates. The
  // second tag's length starts here and takes two bytes, so a cut can fall between them.
  const size_t secondEntry = WorldFile::kHeaderSize + 11 + 12;
  ASSERT_EQ(longFile.substr(secondEntry, 2), Bytes({0xC8, 0x01}));

  std::string withCount3 = kExampleBytes;
  // The count is at bytes 12 to 15, so this raises it from 2 to 3 without adding an entry.
  withCount3[12] = 3;
  std::string negative = kExampleBytes;
  negative.replace(12, 4, Bytes({0xFF, 0xFF, 0xFF, 0xFF}));
  // Announces one entry, to which the rows below append a hand-made tag length.
  const std::string headerOne = kExampleBytes.substr(0, 12) + Bytes({1, 0, 0, 0});

  const std::vector<WorldCell> none;
  const std::vector<WorldCell> first = {kExampleCells[0]};
  struct Row {
    const char* name;
    std::string bytes;
    bool headerHanded;
    std::vector<WorldCell> handed;
    const char* reason;  // a part of the message
  };
  // The 20 bytes of 'x' after the hand-made lengths make sure that the length itself is at fault
  // and not the end of the file. The groups ending in 0x0F give 2^32 - 1, which is too large;
  // those ending in 0x07 give 2^31 - 1, a valid length that fails because just 20 bytes follow. A
  // negative count is refused before the header is handed over.
  const Row rows[] = {
      {"empty", "", false, none, "header"},
      {"cut inside the header", kExampleBytes.substr(0, 10), false, none, "the file has 10"},
      {"cut inside the count", kExampleBytes.substr(0, 15), false, none, "header"},
      {"cut before a string length", kExampleBytes.substr(0, 16), true, none, "entry 1 of 2 at byte 16"},
      {"cut inside a string length", longFile.substr(0, secondEntry + 1), true, first, "inside its tag length"},
      {"cut inside a string", kExampleBytes.substr(0, 22), true, none, "has a tag of 10 bytes"},
      {"cut inside a long string", longFile.substr(0, longFile.size() - 20), true, first, "has a tag of 200 bytes"},
      {"cut inside the coordinates", kExampleBytes.substr(0, 53), true, first, "inside its coordinates"},
      {"a length of 6 groups", headerOne + Bytes({0x80, 0x80, 0x80, 0x80, 0x80, 0x00}) + std::string(20, 'x'), true,
       none, "more than 5 bytes"},
      {"a length past 2^31 - 1", headerOne + Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0x0F}) + std::string(20, 'x'), true,
       none, "more than 2^31 - 1"},
      {"a length of 2^31 - 1", headerOne + Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0x07}) + std::string(20, 'x'), true, none,
       "has a tag of 2147483647 bytes"},
      {"negative N", negative, false, none, "negative"},
      {"N larger than the entries present", withCount3, true, kExampleCells, "entry 3 of 3"},
  };
  for (const Row& row : rows) {
    const RecordedWorld read = test::ReadWorld(row.bytes);
    ASSERT_TRUE(read.error.has_value()) << row.name;
    EXPECT_NE(read.error->find(row.reason), std::string::npos) << row.name << ": " << *read.error;
    EXPECT_EQ(read.header.has_value(), row.headerHanded) << row.name;
    if (read.header) {
      EXPECT_EQ(*read.header, kExampleHeader) << row.name;
    }
    EXPECT_EQ(read.cells, row.handed) << row.name;
  }
}

TEST(WorldFileTest, BytesAfterTheLastEntryAreIgnored) {
  const std::string noEntries = test::WriteWorld(kExampleHeader, {});
  // 0x0A and 0x03 would each be a valid tag length, so a reader that ran past the count would fail
  // on a cut entry.
  for (const std::string& bytes : {noEntries + "trailing junk", noEntries + Bytes({0x0A}), kExampleBytes + "\x03"}) {
    const RecordedWorld read = test::ReadWorld(bytes);
    EXPECT_EQ(read.error, std::nullopt);
    EXPECT_EQ(read.header, kExampleHeader);
    // The size tells the worlds apart: 29 and 17 bytes without entries, 56 with the two of the
    // example.
    EXPECT_EQ(read.cells, bytes.size() < 40 ? std::vector<WorldCell>{} : kExampleCells);
  }
}

}  // namespace
}  // namespace vox
