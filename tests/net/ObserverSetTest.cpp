// The observer set in its three forms (empty, one in place, a block from two on): the same
// answers as a vector through every change from one form to another.
#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/net/NetConnection.h"
#include "engine/net/ObserverSet.h"

namespace vox {
namespace {

class StubConnection final : public NetConnection {
 public:
  explicit StubConnection(int id) : NetConnection(id, "stub") {}

 protected:
  void Transmit(uint8_t, std::span<const uint8_t>) override {}
  void Close(DisconnectReason) override {}
};

TEST(ObserverSet, AgreesWithAVectorThroughGrowingAndShrinking) {
  std::vector<std::unique_ptr<StubConnection>> pool;
  for (int i = 0; i < 9; ++i) pool.push_back(std::make_unique<StubConnection>(i));
  ObserverSet set;
  std::vector<NetConnection*> model;
  auto check = [&](const std::string& step) {
    ASSERT_EQ(set.empty(), model.empty()) << step;
    ASSERT_EQ(set.size(), model.size()) << step;
    ASSERT_EQ(std::vector<NetConnection*>(set.begin(), set.end()), model) << step;
    for (const auto& connection : pool) {
      bool in = std::find(model.begin(), model.end(), connection.get()) != model.end();
      ASSERT_EQ(set.contains(connection.get()), in) << step << " " << connection->ConnectionId();
    }
  };
  check("new");
  // Random joins and leaves, up to all nine and down to none, many times over: every form and
  // every change between forms, with leaves from the front, middle and end.
  std::mt19937 random(7);
  for (int step = 0; step < 3000; ++step) {
    NetConnection* connection = pool[random() % pool.size()].get();
    auto at = std::find(model.begin(), model.end(), connection);
    bool in = at != model.end();
    if (!in && random() % 2 == 0) {
      set.push_back(connection);
      model.push_back(connection);
    } else {
      ASSERT_EQ(set.erase(connection), in) << step;
      if (in) model.erase(at);
    }
    ASSERT_NO_FATAL_FAILURE(check("step " + std::to_string(step)));
  }
  for (const auto& connection : pool) {
    if (!set.contains(connection.get())) set.push_back(connection.get());
  }
  EXPECT_EQ(set.size(), pool.size());
  set.clear();
  model.clear();
  check("cleared");
}

}  // namespace
}  // namespace vox
