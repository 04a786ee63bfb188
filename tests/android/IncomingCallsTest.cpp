// The queue of calls from the Android side and their delivery by name, without a JVM.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "android/BridgeTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/IncomingCalls.h"
#include "support/LogCapture.h"

namespace vox {
namespace {

// Calls queued as object name, method name and text wait in an IncomingCallQueue until
// DeliverIncomingCalls looks up the object in the scene and hands the text to the named method. A
// CallRecorder on the target keeps what it received, so the tests can compare texts and order.
// Pushing runs nothing in the scene, and a delivery empties the queue. Misaddressed or dropped
// calls show up in the log during delivery.
TEST(IncomingCalls, DeliveredInOrderToTheNamedObjectOnly) {
  Scene scene;
  auto& target = scene.CreateObject("Target").AddComponent<test::CallRecorder>();
  auto& other = scene.CreateObject("Other").AddComponent<test::CallRecorder>();
  IncomingCallQueue queue;
  queue.Push({"Target", "Record", "一"});
  queue.Push({"Target", "Record", "two"});
  EXPECT_TRUE(target.texts.empty());
  DeliverIncomingCalls(scene, queue);
  EXPECT_EQ(target.texts, (std::vector<std::string>{"一", "two"}));
  EXPECT_TRUE(other.texts.empty());
  DeliverIncomingCalls(scene, queue);  // each call is delivered once
  EXPECT_EQ(target.texts.size(), 2u);
}

TEST(IncomingCalls, AnUnknownObjectOrMethodIsAWarningAndNothingElse) {
  Scene scene;
  auto& target = scene.CreateObject("Target").AddComponent<test::CallRecorder>();
  IncomingCallQueue queue;
  queue.Push({"Nobody", "Record", "x"});
  queue.Push({"Target", "Explode", "x"});
  test::LogCapture log;
  DeliverIncomingCalls(scene, queue);
  EXPECT_TRUE(target.texts.empty());
  EXPECT_TRUE(log.Has("android side: no object \"Nobody\" for its call of Record"));
  EXPECT_TRUE(log.Has("android side: object \"Target\" has no method Explode"));
}

TEST(IncomingCalls, TheQueueIsBoundedAndReportsWhatItDropped) {
  Scene scene;
  auto& target = scene.CreateObject("Target").AddComponent<test::CallRecorder>();
  IncomingCallQueue queue;
  // Fills the queue and overruns it by two. With the late call below, three are refused, which is
  // the number the warning must give.
  for (size_t i = 0; i < IncomingCallQueue::kMaxCalls + 2; ++i) queue.Push({"Target", "Record", std::to_string(i)});
  EXPECT_FALSE(queue.Push({"Target", "Record", "late"}));
  test::LogCapture log;
  DeliverIncomingCalls(scene, queue);
  ASSERT_EQ(target.texts.size(), IncomingCallQueue::kMaxCalls);
  // The oldest calls are kept and the newest refused, so the last text delivered is the index
  // kMaxCalls - 1.
  EXPECT_EQ(target.texts.back(), std::to_string(IncomingCallQueue::kMaxCalls - 1));
  EXPECT_EQ(log.CountStartingWith("android side: calls dropped: 3 "), 1u);

  // Room again after the delivery; a text over the bound is dropped on its own.
  EXPECT_FALSE(queue.Push({"Target", "Record", std::string(IncomingCallQueue::kMaxTextBytes + 1, 'a')}));
  EXPECT_TRUE(queue.Push({"Target", "Record", std::string(IncomingCallQueue::kMaxTextBytes, 'a')}));
  DeliverIncomingCalls(scene, queue);
  EXPECT_EQ(target.texts.size(), IncomingCallQueue::kMaxCalls + 1);
  // The count starts again after each report: 1 here, not 4.
  EXPECT_EQ(log.CountStartingWith("android side: calls dropped: 1 "), 1u);
}

}  // namespace
}  // namespace vox
