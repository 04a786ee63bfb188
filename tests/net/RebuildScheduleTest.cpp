// The periodic observer rebuilds: once per interval each, spread over the interval, and a frame's
// work in proportion to the rebuilds due. A server replication without sockets: nobody connects,
// the interest component only counts.
#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkInterest.h"
#include "engine/net/NetworkServer.h"
#include "engine/net/ServerReplication.h"

namespace vox {
namespace {

class CountingInterest : public NetworkInterest {
 public:
  int rebuilds = 0;
  bool OnRebuildObservers(std::vector<NetConnection*>&, bool) override {
    ++rebuilds;
    return true;
  }
};

class RebuildScheduleTest : public ::testing::Test {
 protected:
  CountingInterest& SpawnCounted(float interval) {
    GameObject& object = scene_.CreateObject("Counted");
    object.AddComponent<NetworkIdentity>();
    auto& interest = object.AddComponent<CountingInterest>();
    interest.visUpdateInterval = interval;
    replication_.Spawn(object);
    return interest;
  }
  // Runs 64 frames a second (times exact in binary) after `from` up to `to`; the rebuilds of each
  // frame.
  std::vector<uint64_t> RunFrames(double from, double to) {
    std::vector<uint64_t> perFrame;
    for (int frame = 1; from + frame * kFrame <= to + 1e-9; ++frame) {
      uint64_t before = replication_.Work().rebuilds;
      replication_.Update(from + frame * kFrame);
      perFrame.push_back(replication_.Work().rebuilds - before);
    }
    return perFrame;
  }
  static constexpr double kFrame = 1.0 / 64;

  Scene scene_;
  NetworkServer server_;
  ServerReplication replication_{scene_, server_};
};

TEST_F(RebuildScheduleTest, AnObjectIsRebuiltAtSpawnAndThenOncePerInterval) {
  CountingInterest& interest = SpawnCounted(0.5f);
  EXPECT_EQ(interest.rebuilds, 1);  // at spawn
  std::vector<double> times;
  for (int frame = 1; frame <= 192; ++frame) {  // 3 s
    int before = interest.rebuilds;
    replication_.Update(frame * kFrame);
    if (interest.rebuilds != before) times.push_back(frame * kFrame);
  }
  // First periodic one within the first interval, then exactly one interval apart.
  ASSERT_EQ(times.size(), 6u);
  EXPECT_GT(times[0], 0.0);
  EXPECT_LE(times[0], 0.5 + 1e-9);
  for (size_t i = 1; i < times.size(); ++i) EXPECT_NEAR(times[i] - times[i - 1], 0.5, 1e-9) << i;

  // A rebuild asked for directly puts the next periodic one a whole interval later.
  double last = times.back();
  scene_.clock.time = last + 0.125;
  replication_.RebuildObservers(*interest.Object().GetComponent<NetworkIdentity>(), false);
  int before = interest.rebuilds;
  replication_.Update(last + 0.5);
  EXPECT_EQ(interest.rebuilds, before);
  replication_.Update(last + 0.625);
  EXPECT_EQ(interest.rebuilds, before + 1);
}

TEST_F(RebuildScheduleTest, TenThousandObjectsWithNothingDueCostNothing) {
  std::vector<CountingInterest*> interests;
  for (int i = 0; i < 10000; ++i) interests.push_back(&SpawnCounted(1.0f));
  ServerReplication::WorkCounters atSpawn = replication_.Work();
  EXPECT_EQ(atSpawn.rebuilds, 10000u);

  // Nothing is due at the spawn time: no rebuild, no entry looked at.
  replication_.Update(0.0);
  EXPECT_EQ(replication_.Work().rebuilds, atSpawn.rebuilds);
  EXPECT_EQ(replication_.Work().queueEntriesTaken, atSpawn.queueEntriesTaken);

  // Over the first interval each is rebuilt once, spread over the frames rather than all at once.
  std::vector<uint64_t> perFrame = RunFrames(0.0, 1.0);
  EXPECT_EQ(replication_.Work().rebuilds - atSpawn.rebuilds, 10000u);
  EXPECT_EQ(replication_.Work().queueEntriesTaken - atSpawn.queueEntriesTaken, 10000u);
  EXPECT_TRUE(std::all_of(interests.begin(), interests.end(), [](auto* i) { return i->rebuilds == 2; }));
  EXPECT_LE(*std::max_element(perFrame.begin(), perFrame.end()), 2u * 10000u / perFrame.size());

  // Destroyed objects are skipped when their entry comes up, and never rebuilt again.
  for (size_t i = 0; i < interests.size(); i += 2) replication_.Destroy(interests[i]->Object());
  ServerReplication::WorkCounters afterDestroy = replication_.Work();
  RunFrames(1.0, 2.0);
  EXPECT_EQ(replication_.Work().rebuilds - afterDestroy.rebuilds, 5000u);
  EXPECT_EQ(replication_.Work().queueEntriesTaken - afterDestroy.queueEntriesTaken, 10000u);
  // The next interval looks at the living ones only.
  ServerReplication::WorkCounters second = replication_.Work();
  RunFrames(2.0, 3.0);
  EXPECT_EQ(replication_.Work().queueEntriesTaken - second.queueEntriesTaken, 5000u);
}

}  // namespace
}  // namespace vox
