// The periodic observer rebuilds: once per interval each, spread over the interval, and a frame's
// work in proportion to the rebuilds due. A server replication without sockets: nobody connects,
// the interest component only counts.
#include <algorithm>
#include <set>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/net/LocalPipe.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkRangeInterest.h"
#include "engine/net/NetworkServer.h"
#include "engine/net/RebuildSchedule.h"
#include "engine/net/ServerReplication.h"

namespace vox {
namespace {

TEST(RebuildSchedule, ATimeCountsAsTheTickItFallsInAcrossTheWrap) {
  struct Case {
    double seconds;
    RebuildSchedule::Tick tick;
  };
  const Case cases[] = {
      {0.0, 0},
      {0.5, 32768},
      {1.0 / 64, 1024},
      {0.02, 1310},                            // 1310.72 ticks
      {65536.0 - 0x1p-17, 0xFFFFFFFFu},        // half a tick before the wrap
      {65536.0, 0},                            // the wrap
      {65537.0, 65536},                        // after it, counted afresh
      {-0.02, 0xFFFFFFFFu - 1310},             // before the clock's zero
      {1.0e12, static_cast<RebuildSchedule::Tick>(1000000000000LL * 65536 % (1LL << 32))},
      {1.0e15, 0x80000000u},                   // beyond 2^62 ticks: still the low 32 bits
  };
  for (const Case& c : cases) EXPECT_EQ(RebuildSchedule::TickAt(c.seconds), c.tick) << c.seconds;
  EXPECT_TRUE(RebuildSchedule::Before(0xFFFFFFF0u, 0x10u));  // across the wrap
  EXPECT_FALSE(RebuildSchedule::Before(0x10u, 0xFFFFFFF0u));
}

// Entries in order (runs of several intervals, as the server makes them), out of order, twins
// and ties, across the clock's wrap, taken while others still arrive: they come out earliest
// tick first, then lowest net id, and only once due.
TEST(RebuildSchedule, EntriesComeOutInOrderHoweverTheyArrive) {
  const int64_t base = (int64_t{1} << 32) - 40000;  // the run crosses the wrap
  std::mt19937 random(11);
  RebuildSchedule schedule;
  std::vector<std::pair<int64_t, uint32_t>> model;  // unwrapped ticks
  auto push = [&](int64_t due, uint32_t netId) {
    schedule.Push({static_cast<RebuildSchedule::Tick>(due), netId});
    model.emplace_back(due, netId);
  };
  const int64_t intervals[] = {65536, 6554, 1311};  // 1 s, 0.1 s, 0.02 s
  size_t taken = 0;
  for (int64_t now = base; now < base + 400000; now += 1311) {
    for (int64_t interval : intervals) {
      for (uint32_t netId = 0; netId < 5; ++netId) push(now + interval, static_cast<uint32_t>(interval) + netId);
    }
    for (int i = 0; i < 4; ++i) push(now + static_cast<int64_t>(random() % 70000), random() % 50);
    push(now + 100, 7);
    push(now + 100, 7);  // a twin
    std::sort(model.begin(), model.end());
    RebuildSchedule::Entry entry;
    while (schedule.PopDue(static_cast<RebuildSchedule::Tick>(now), entry)) {
      ASSERT_FALSE(model.empty());
      ASSERT_LE(model.front().first, now) << "taken before it was due";
      ASSERT_EQ(entry.due, static_cast<RebuildSchedule::Tick>(model.front().first)) << taken;
      ASSERT_EQ(entry.netId, model.front().second) << taken;
      model.erase(model.begin());
      ++taken;
    }
    ASSERT_TRUE(model.empty() || model.front().first > now) << "left behind although due";
    ASSERT_EQ(schedule.size(), model.size());
  }
  EXPECT_GT(taken, 5000u);
}

// Groups of objects spawned together come as entries of one tick with consecutive net ids, which
// the schedule keeps as ranges: taken one entry at a time, a range's next entry must still come
// after the fronts of the others, and a range must never take in an id past the wrap of net ids.
TEST(RebuildSchedule, EntriesOfOneTickWithConsecutiveIdsComeOutInOrderAmongOthers) {
  std::mt19937 random(5);
  RebuildSchedule schedule;
  std::vector<std::pair<uint32_t, uint32_t>> model;  // (due, net id), sorted on each check
  auto push = [&](uint32_t due, uint32_t netId) {
    schedule.Push({due, netId});
    model.emplace_back(due, netId);
  };
  auto takeDue = [&](uint32_t now) {
    std::sort(model.begin(), model.end());
    RebuildSchedule::Entry entry;
    while (schedule.PopDue(now, entry)) {
      ASSERT_FALSE(model.empty());
      ASSERT_LE(model.front().first, now) << "taken before it was due";
      ASSERT_EQ(entry.due, model.front().first);
      ASSERT_EQ(entry.netId, model.front().second) << "at tick " << entry.due;
      model.erase(model.begin());
    }
    ASSERT_TRUE(model.empty() || model.front().first > now) << "left behind although due";
    ASSERT_EQ(schedule.size(), model.size());
  };
  // Fill the four in-order runs first, so that what follows goes to the heap.
  for (uint32_t run = 0; run < 4; ++run) push(1'000'000 - run, 1);
  uint32_t nextId = 100;
  for (uint32_t round = 0; round < 200; ++round) {
    const uint32_t now = 10'000 + round * 500;
    for (int group = 0; group < 6; ++group) {
      const uint32_t due = now + 1 + static_cast<uint32_t>(random() % 3000);
      const uint32_t members = 1 + static_cast<uint32_t>(random() % 40);
      for (uint32_t i = 0; i < members; ++i) push(due, nextId++);
      if (group == 2) push(due, nextId - 1);                // a twin right after the range
      if (group == 3) push(due, nextId - members / 2 - 1);  // an id inside the range again
    }
    // Ranges whose ids interleave at one tick, and one that would run past the wrap of net ids.
    push(now + 700, 5);
    push(now + 700, 6);
    push(now + 700, 3);
    push(now + 700, 4);
    push(now + 900, UINT32_MAX - 1);
    push(now + 900, UINT32_MAX);
    push(now + 900, 0);
    push(now + 900, 1);
    takeDue(now);
    takeDue(now + static_cast<uint32_t>(random() % 500));  // often in the middle of a range
  }
  takeDue(2'000'000);
  EXPECT_TRUE(model.empty());
}

class CountingInterest : public NetworkRangeInterest {
 public:
  int rebuilds = 0;
  uint32_t group = 0;
  bool OnRebuildObservers(std::vector<NetConnection*>&, bool) override {
    ++rebuilds;
    return true;
  }
  uint32_t RebuildGroup() const override { return group; }
};

class RebuildScheduleTest : public ::testing::Test {
 protected:
  CountingInterest& SpawnCounted(float interval, uint32_t group = 0) {
    GameObject& object = scene_.CreateObject("Counted");
    object.AddComponent<NetworkIdentity>();
    auto& interest = object.AddComponent<CountingInterest>();
    interest.visUpdateInterval = interval;
    interest.group = group;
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

TEST_F(RebuildScheduleTest, ALateFramesRebuildsComeDueApartAgainOneIntervalOn) {
  std::vector<CountingInterest*> interests;
  for (int i = 0; i < 6400; ++i) interests.push_back(&SpawnCounted(1.0f));
  RunFrames(0.0, 1.0);
  // One frame stands for a quarter of a second: it takes that quarter's rebuilds at once.
  uint64_t before = replication_.Work().rebuilds;
  replication_.Update(1.25);
  EXPECT_GT(replication_.Work().rebuilds - before, 1200u);
  // One interval on they are due at their own times again, not all in one frame.
  RunFrames(1.25, 2.25);
  std::vector<uint64_t> perFrame = RunFrames(2.25, 3.25);
  EXPECT_LE(*std::max_element(perFrame.begin(), perFrame.end()), 2u * 6400u / perFrame.size());
  // Still once per interval each: at spawn, then at its time in each of the three intervals and,
  // for a quarter of them, in the fourth, which has begun.
  EXPECT_TRUE(std::all_of(interests.begin(), interests.end(), [](auto* i) { return i->rebuilds == 4 || i->rebuilds == 5; }));
}

TEST_F(RebuildScheduleTest, AGroupComesDueInOneFrameWhenItsMembersWereSpawnedApart) {
  // Three groups of 40, one member of each spawned every frame: each group's members come due in
  // one frame of every interval, once each, and the groups in different frames.
  std::vector<CountingInterest*> members[3];
  for (int frame = 0; frame < 40; ++frame) {
    scene_.clock.time = frame * kFrame;
    for (uint32_t group = 0; group < 3; ++group) members[group].push_back(&SpawnCounted(1.0f, 11 + group));
    replication_.Update(scene_.clock.time);
  }
  std::set<int> groupFrames[3];  // the frames of each interval in which a group came due
  for (int frame = 40; frame < 40 + 3 * 64; ++frame) {
    std::vector<int> before[3];
    for (int g = 0; g < 3; ++g) {
      for (auto* member : members[g]) before[g].push_back(member->rebuilds);
    }
    replication_.Update(frame * kFrame);
    for (int g = 0; g < 3; ++g) {
      size_t rebuilt = 0;
      for (size_t i = 0; i < members[g].size(); ++i) rebuilt += members[g][i]->rebuilds - before[g][i];
      ASSERT_TRUE(rebuilt == 0 || rebuilt == members[g].size()) << "group " << g << " split at frame " << frame;
      if (rebuilt != 0) groupFrames[g].insert(frame % 64);
    }
  }
  std::set<int> firstFrames;
  for (int g = 0; g < 3; ++g) {
    ASSERT_EQ(groupFrames[g].size(), 1u) << "group " << g << " moved";
    firstFrames.insert(*groupFrames[g].begin());
  }
  EXPECT_EQ(firstFrames.size(), 3u);
}

TEST_F(RebuildScheduleTest, AnIntervalOfWholeFramesKeepsItsFrameCountWithASummedClock) {
  // A server's clock is a sum of frame times, so the frame one interval on lands on the due time
  // only up to rounding: it still takes it, every 50 frames of 0.02 s, never 51.
  CountingInterest& interest = SpawnCounted(1.0f);  // net id 1: its first rebuild a whole interval on
  double now = 0.0;
  std::vector<int> frames;
  for (int frame = 1; frame <= 5000; ++frame) {
    now += 0.02;
    int before = interest.rebuilds;
    replication_.Update(now);
    if (interest.rebuilds != before) frames.push_back(frame);
  }
  ASSERT_EQ(frames.size(), 100u);
  for (size_t i = 0; i < frames.size(); ++i) EXPECT_EQ(frames[i], 50 * static_cast<int>(i + 1)) << i;
}

TEST_F(RebuildScheduleTest, APeriodHoldsAcrossTheClocksWrap) {
  // The schedule's 32-bit clock wraps at 65,536 s of scene time; a server runs on through it.
  scene_.clock.time = 65530.0;
  CountingInterest& interest = SpawnCounted(0.5f);  // net id 1: its first rebuild a whole interval on
  std::vector<double> times;
  for (int frame = 1; frame <= 12 * 64; ++frame) {
    int before = interest.rebuilds;
    replication_.Update(65530.0 + frame * kFrame);
    if (interest.rebuilds != before) times.push_back(65530.0 + frame * kFrame);
  }
  ASSERT_EQ(times.size(), 24u);
  for (size_t i = 0; i < times.size(); ++i) EXPECT_EQ(times[i], 65530.5 + 0.5 * static_cast<double>(i)) << i;
}

TEST_F(RebuildScheduleTest, AnIntervalBeyondTheClocksReachIsCappedNotWrappedRoundToAnEarlyRebuild) {
  // Capped at the longest the clock tells apart, 16,384 s (net id 1: a whole interval on).
  CountingInterest& slow = SpawnCounted(1.0e9f);
  int atSpawn = slow.rebuilds;
  for (double now = 1.0; now < 16384.0; now += 1.0) replication_.Update(now);
  EXPECT_EQ(slow.rebuilds, atSpawn);
  replication_.Update(16384.0);
  EXPECT_EQ(slow.rebuilds, atSpawn + 1);
}

// Shows itself to every connection that becomes ready, and says whether it may be asked.
class ShownAtReady : public NetworkInterest {
 public:
  bool mayShowAtReady = true;
  int checks = 0;
  bool OnRebuildObservers(std::vector<NetConnection*>&, bool) override { return true; }  // nobody
  bool OnCheckObserver(NetConnection&) override {
    ++checks;
    return true;
  }
  bool ChecksReadyConnections() const override { return mayShowAtReady; }
};

TEST_F(RebuildScheduleTest, AConnectionThatBecomesReadyAsksOnlyTheRulesThatMayShowAtOnce) {
  auto spawn = [&](bool mayShowAtReady) -> ShownAtReady& {
    GameObject& object = scene_.CreateObject("Shown");
    object.AddComponent<NetworkIdentity>();
    auto& interest = object.AddComponent<ShownAtReady>();
    interest.mayShowAtReady = mayShowAtReady;
    replication_.Spawn(object);
    return interest;
  };
  std::vector<ShownAtReady*> never, asked;
  for (int i = 0; i < 1000; ++i) never.push_back(&spawn(false));
  for (int i = 0; i < 3; ++i) asked.push_back(&spawn(true));
  ShownAtReady& gone = spawn(true);
  replication_.Destroy(gone.Object());

  NetConnection& connection = server_.AcceptLocal(std::make_shared<LocalPipe>());
  replication_.SetReady(connection);
  for (ShownAtReady* interest : asked) {
    EXPECT_EQ(interest->checks, 1);
    EXPECT_TRUE(interest->Object().GetComponent<NetworkIdentity>()->IsObservedBy(&connection));
  }
  EXPECT_TRUE(std::all_of(never.begin(), never.end(), [](auto* i) { return i->checks == 0; }));
  EXPECT_EQ(gone.checks, 0);
}

}  // namespace
}  // namespace vox
