// The spawn message's compact form: exact bytes of a short sequence, exact round trips of the
// positions and rotations that must not take the integer form, and refusal of malformed spawns.
#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "engine/net/ReplicationMessages.h"
#include "support/FloatBits.h"

namespace vox {
namespace {

using SpawnBytes = std::vector<uint8_t>;

SpawnMsg MakeSpawn(uint32_t netId, uint32_t assetId, glm::vec3 position,
                   glm::quat rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f), bool localPlayer = false) {
  SpawnMsg spawn;
  spawn.netId = netId;
  spawn.assetId = assetId;
  spawn.position = position;
  spawn.rotation = rotation;
  spawn.localPlayer = localPlayer;
  spawn.payload = {100, 99};  // two packed ints of state
  return spawn;
}

TEST(SpawnMessage, VoxelsInARowTakeTheFlagsAndOneByteACoordinate) {
  struct Case {
    SpawnMsg spawn;
    SpawnBytes bytes;
  };
  const Case cases[] = {
      // First on the connection: net id 0 + 1, a new asset id in full, cells against zero.
      {MakeSpawn(1, 0xAABBCCDD, {1, 2, -3}), {128 | 8 | 4, 0xDD, 0xCC, 0xBB, 0xAA, 2, 4, 5, 100, 99}},
      // Next voxel up, same template (recent slot 0): the flags, three differences, the state.
      {MakeSpawn(2, 0xAABBCCDD, {1, 3, -3}), {128 | 4, 0, 2, 0, 100, 99}},
      // Another template, a net id below the previous one (-1), a far cell (-201 -> 401).
      {MakeSpawn(1, 0x01020304, {-200, 3, -3}), {8 | 4, 1, 4, 3, 2, 1, 241, 161, 0, 0, 100, 99}},
      // A player: float position (the integer context stays at the last cell), rotation, local.
      {MakeSpawn(5, 0x01020304, {0.5f, 0, 0}, glm::quat(0, 0, 1, 0), true),
       {2 | 1, 8,                                               // slot 0; net id +4
        0, 0, 0, 0x3F, 0, 0, 0, 0, 0, 0, 0, 0,                  // 0.5 0 0
        0, 0, 0, 0, 0, 0, 0x80, 0x3F, 0, 0, 0, 0, 0, 0, 0, 0,  // x y z w = 0 1 0 0
        100, 99}},
      // Back to cells, from (-200, 3, -3), and to the first template, now in recent slot 1.
      {MakeSpawn(6, 0xAABBCCDD, {-199, 3, -3}), {128 | 16 | 4, 2, 0, 0, 100, 99}},
  };
  SpawnContext writerContext;
  SpawnContext readerContext;
  for (const Case& c : cases) {
    NetWriter writer;
    c.spawn.Serialize(writer, writerContext);
    EXPECT_EQ(writer.Bytes(), c.bytes) << c.spawn.netId;
    NetReader reader(c.bytes);
    SpawnMsg decoded;
    decoded.Deserialize(reader, readerContext);
    EXPECT_EQ(decoded.netId, c.spawn.netId);
    EXPECT_EQ(decoded.assetId, c.spawn.assetId);
    EXPECT_EQ(decoded.position, c.spawn.position);
    EXPECT_EQ(decoded.rotation, c.spawn.rotation);
    EXPECT_EQ(decoded.localPlayer, c.spawn.localPlayer);
    EXPECT_EQ(decoded.payload, c.spawn.payload);
  }
  EXPECT_EQ(readerContext.netId, writerContext.netId);
  EXPECT_EQ(readerContext.recentAssets, writerContext.recentAssets);
  EXPECT_EQ(readerContext.position, writerContext.position);
}

TEST(SpawnMessage, EveryPositionComesBackBitForBit) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    glm::vec3 position;
    bool integral;
  };
  const Case cases[] = {
      {{16777215, -16777215, 0}, true},        // the largest cells, a difference near 2^25
      {{-16777215, 16777215, 1}, true},        // and back across the whole range
      {{16777216, 0, 0}, false},               // 2^24: not every neighbour is a float there
      {{-0.0f, 1, 1}, false},                  // -0 keeps its sign
      {{1, 2, 3.5f}, false},
      {{nan, 0, 0}, false},
      {{inf, -inf, 0}, false},
      {{1e-30f, 0, 0}, false},
      {{-7, -8, -9}, true},
  };
  SpawnContext writerContext;
  SpawnContext readerContext;
  uint32_t netId = 4000000000u;
  for (const Case& c : cases) {
    SpawnMsg spawn = MakeSpawn(netId, 7, c.position, glm::quat(0.5f, -0.5f, 0.5f, -0.0f));
    netId += 3000000000u;  // wraps: differences are taken modulo 2^32
    NetWriter writer;
    spawn.Serialize(writer, writerContext);
    EXPECT_EQ((writer.Bytes()[0] & SpawnMsg::kIntegerPosition) != 0, c.integral) << c.position.x;
    NetReader reader(writer.Bytes());
    SpawnMsg decoded;
    decoded.Deserialize(reader, readerContext);
    EXPECT_EQ(decoded.netId, spawn.netId);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(test::SameBits(decoded.position[i], c.position[i])) << c.position[i];
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(test::SameBits(decoded.rotation[i], spawn.rotation[i]));
    EXPECT_TRUE(reader.AtEnd());
  }
}

TEST(SpawnMessage, MalformedSpawnsAreReadErrorsAndLeaveTheContext) {
  struct Case {
    const char* what;
    SpawnBytes bytes;
  };
  const Case cases[] = {
      {"empty", {}},
      {"asset id and a recent slot", {16 | 8, 2, 0, 0, 0, 0, 0, 0, 0}},
      {"cut in the position", {128 | 4, 2, 4}},
      {"cut in the asset id", {128 | 8, 0xDD, 0xCC}},
      {"cut in the rotation", {128 | 4 | 2, 0, 0, 0, 0, 0, 0x80}},
      // (16777215, 0, 0) + 1 leaves the exactly representable range.
      {"coordinate past 2^24", {128 | 4, 2, 0, 0}},
      {"bad packed lead byte", {4, 255, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SpawnContext context;
    context.netId = 9;
    context.UseAsset(5);
    context.position = {16777215, 0, 0};
    NetReader reader(c.bytes);
    SpawnMsg spawn;
    EXPECT_THROW(spawn.Deserialize(reader, context), NetReadError) << c.what;
    EXPECT_EQ(context.netId, 9u) << c.what;
    EXPECT_EQ(context.recentAssets[0], 5u) << c.what;
    EXPECT_EQ(context.position, glm::ivec3(16777215, 0, 0)) << c.what;
  }
}

}  // namespace
}  // namespace vox
