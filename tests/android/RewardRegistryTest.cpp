// The reward registry, the incoming reward entry points and the custom rewards, without an
// Android side: requests register, reports dispatch, and every diagnostic text is exact.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "android/BridgeTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/Input.h"
#include "engine/platform/IncomingCalls.h"
#include "game/android/ReciveAndroidMsgUtil.h"
#include "game/android/SendMsgAndroidUtil.h"
#include "support/LogCapture.h"

namespace vox {
namespace {

using test::DiagnosticsCapture;

// Reward callbacks are registered through static calls on SendMsgAndroidUtil and run when a report
// names their key. Report takes the path of a real message: through a queue to the "Util" object,
// which SendMsgAndroidUtil::Instance creates in the scene, so a test calls Instance before it
// reports. Some tests call DispatchRewardEvent directly instead and skip the queue. The registry
// is shared by all scenes, while the bridge object belongs to one. Diagnostics and errors are
// captured as whole lists, which tests clear after their setup to compare exact contents.
class RewardRegistry : public test::FreshBridge {
 protected:
  // A report from the Android side, as it arrives: by name on the object "Util".
  void Report(const std::string& method, const std::string& text) {
    // A queue of its own for each report, delivered at once, so no frame has to run and nothing
    // carries over to the next report.
    IncomingCallQueue queue;
    queue.Push({"Util", method, text});
    DeliverIncomingCalls(scene, queue);
  }

  Scene scene;
  DiagnosticsCapture capture;
  test::LogCapture log;
};

TEST_F(RewardRegistry, AVideoRewardRunsOnceAndASecondReportIsAnError) {
  SendMsgAndroidUtil::Instance(scene);
  // Drops whatever setting up the instance reported, because the list is compared as a whole
  // below.
  capture.Clear();
  int ran = 0;
  // The key is "Reward" plus the type, here "RewardGetItem". Asking for the video only registers
  // the callback; the report runs it.
  SendMsgAndroidUtil::ClickWatchAdBtn("GetItem", AdCallback([&] { ++ran; }));
  EXPECT_TRUE(SendMsgAndroidUtil::CheckRegister("RewardGetItem"));
  EXPECT_EQ(ran, 0);

  Report("GetAndroidMsg", "RewardGetItem");
  EXPECT_EQ(ran, 1);
  // Dispatching removes the entry, which is why the second report below finds nothing and becomes
  // an error.
  EXPECT_FALSE(SendMsgAndroidUtil::CheckRegister("RewardGetItem"));
  EXPECT_EQ(capture.diagnostics, std::vector<std::string>{DiagnosticsCapture::Shown("分发广告奖励! RewardGetItem")});

  Report("GetAndroidMsg", "RewardGetItem");
  EXPECT_EQ(ran, 1);
  EXPECT_EQ(capture.errors, std::vector<std::string>{DiagnosticsCapture::Shown("参数异常或未注册Action:RewardGetItem")});
  EXPECT_TRUE(log.Has("参数异常或未注册Action:RewardGetItem"));
}

TEST_F(RewardRegistry, ASecondRequestWithAnotherCallbackReplacesTheFirst) {
  int first = 0;
  int second = 0;
  // Kept in a variable so that the same callback can be passed twice; a repeat is recognised and
  // causes no replacement notice.
  const AdCallback firstCallback([&] { ++first; });
  SendMsgAndroidUtil::ClickWatchAdBtn("GetItem", firstCallback);
  capture.Clear();
  SendMsgAndroidUtil::ClickWatchAdBtn("GetItem", firstCallback);  // the same callback: nothing
  EXPECT_TRUE(capture.diagnostics.empty());
  SendMsgAndroidUtil::ClickWatchAdBtn("GetItem", AdCallback([&] { ++second; }));
  EXPECT_EQ(capture.diagnostics, std::vector<std::string>{DiagnosticsCapture::Shown("请注意你替换了委托!")});

  // One key holds one callback, so the report reaches only the latest.
  SendMsgAndroidUtil::Instance(scene).DispatchRewardEvent("RewardGetItem");
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
}

TEST_F(RewardRegistry, RegistryDiagnostics) {
  SendMsgAndroidUtil& bridge = SendMsgAndroidUtil::Instance(scene);
  capture.Clear();
  // An empty type is turned away before registration; otherwise the bare prefix "Reward" would now
  // be a key.
  SendMsgAndroidUtil::ClickWatchAdBtn("", AdCallback([] {}));
  EXPECT_FALSE(SendMsgAndroidUtil::CheckRegister("Reward"));
  SendMsgAndroidUtil::RemoveAdListener("RewardNone");
  // Unlike ClickWatchAdBtn, this takes the complete key and adds no prefix.
  SendMsgAndroidUtil::AddAdListener("RewardEmpty", AdCallback());
  bridge.DispatchRewardEvent("RewardEmpty");
  EXPECT_TRUE(SendMsgAndroidUtil::CheckRegister("RewardEmpty"));  // an empty callback stays
  // No custom callback has been added in this test, so the amount has no receiver and gives the
  // last of the four diagnostics.
  SendMsgAndroidUtil::DispatchCustomAdReward(3);
  EXPECT_EQ(capture.diagnostics, (std::vector<std::string>{
                                     DiagnosticsCapture::Shown("广告类型为空!"),
                                     DiagnosticsCapture::Shown("不存在RewardNone的委托!"),
                                     DiagnosticsCapture::Shown("事件为空:RewardEmpty"),
                                     DiagnosticsCapture::Shown("没有注册Action!"),
                                 }));
  EXPECT_TRUE(capture.errors.empty());
}

TEST_F(RewardRegistry, FallRunsTheFailureCallback) {
  SendMsgAndroidUtil& bridge = SendMsgAndroidUtil::Instance(scene);
  int failed = 0;
  // The failure callback sits on the scene's bridge object, not in the registry under a key.
  bridge.act = AdCallback([&] { ++failed; });
  Report("GetAndroidMsg", "fall");
  EXPECT_EQ(failed, 1);
  // "fall" is no registered reward: it is reported as one too.
  EXPECT_EQ(capture.errors, std::vector<std::string>{DiagnosticsCapture::Shown("参数异常或未注册Action:fall")});
}

TEST_F(RewardRegistry, ACallbackWhoseOwnerIsGoneDoesNotRun) {
  struct Owner {
    OwnerToken token;
    int rewards = 0;
  };
  auto owner = std::make_unique<Owner>();
  // Points into the owner, so running the callback after the reset would write to freed memory.
  // The separate ranAfter outlives the owner and can still be checked.
  int* counter = &owner->rewards;
  int ranAfter = 0;
  SendMsgAndroidUtil::ClickWatchAdBtn("GetItem", AdCallback::WhileAlive(owner->token.Weak(), [counter, &ranAfter] {
    ++*counter;
    ++ranAfter;
  }));
  owner.reset();
  SendMsgAndroidUtil::Instance(scene).DispatchRewardEvent("RewardGetItem");
  EXPECT_EQ(ranAfter, 0);
  // The entry is used up although its callback did not run, in contrast to an empty callback,
  // which stays registered.
  EXPECT_FALSE(SendMsgAndroidUtil::CheckRegister("RewardGetItem"));
}

TEST_F(RewardRegistry, TheRegistryOutlivesTheSceneAndEachSceneHasOneUtilObject) {
  int ran = 0;
  {
    Scene first;
    SendMsgAndroidUtil& a = SendMsgAndroidUtil::Instance(first);
    EXPECT_EQ(&SendMsgAndroidUtil::Instance(first), &a);
    int utilObjects = 0;
    // The comparison adds 1 for each object named "Util", so a second one from the repeated
    // Instance call would show.
    for (GameObject* object : first.Objects()) utilObjects += object->name == "Util";
    EXPECT_EQ(utilObjects, 1);
    EXPECT_NE(a.Object().GetComponent<ReciveAndroidMsgUtil>(), nullptr);
    // The callback captures ran from outside this block, so it stays valid after the first scene
    // is gone.
    SendMsgAndroidUtil::ClickWatchAdBtn("GetItem", AdCallback([&] { ++ran; }));
  }
  // The next scene gets its own bridge object; the request made in the first one still holds.
  SendMsgAndroidUtil::Instance(scene);
  Report("GetAndroidMsg", "RewardGetItem");
  EXPECT_EQ(ran, 1);
}

// One report and its outcome. Without a dispatched value the callback must not run; an empty error
// as well means the text is ignored without a captured error.
struct CustomRewardCase {
  std::string text;
  std::optional<int32_t> dispatched;
  std::string error;  // empty: none
};

TEST_F(RewardRegistry, CustomRewardReadsTheAmountAfterTheLastLowerCaseM) {
  // The amount is what follows the last "m": "m12m3" gives 3 and the 12 is ignored. It must be a
  // whole number above zero that fits in an int32_t, so 99999999999 is refused against a maximum
  // of 2147483647.
  const std::vector<CustomRewardCase> cases = {
      {"CustomRewardNum5", 5, ""},  // the last "m" is the one of "Num"
      {"m12m3", 3, ""},
      {"Rewardm5", 5, ""},
      {"m1000", 1000, ""},
      {"42", 42, ""},  // no "m": the whole text
      {"Rewardm", std::nullopt, "未添加数量!"},
      {"", std::nullopt, "未添加数量!"},
      {"Rewardm0", std::nullopt, "数量异常:0"},
      {"Rewardm-3", std::nullopt, "数量异常:-3"},
      {"Rewardmlots", std::nullopt, ""},
      {"m5M", std::nullopt, ""},       // an upper-case M is no separator: "5M" is not a number
      {"m99999999999", std::nullopt, ""},  // beyond 32 bits
  };
  std::vector<int32_t> received;
  // Registered once for the whole table: unlike a video reward, the custom callback stays after a
  // dispatch.
  SendMsgAndroidUtil::AddCustomAdReward(CustomRewardCallback([&](int32_t n) { received.push_back(n); }));
  SendMsgAndroidUtil::Instance(scene);
  for (const CustomRewardCase& c : cases) {
    SCOPED_TRACE(c.text);
    received.clear();
    capture.Clear();
    Report("CustomReward", c.text);
    EXPECT_EQ(received, c.dispatched ? std::vector<int32_t>{*c.dispatched} : std::vector<int32_t>{});
    EXPECT_EQ(capture.errors, c.error.empty() ? std::vector<std::string>{}
                                              : std::vector<std::string>{DiagnosticsCapture::Shown(c.error)});
    // For refused texts only the errors are pinned down; their diagnostics are left open.
    if (c.dispatched) {
      EXPECT_EQ(capture.diagnostics, std::vector<std::string>{DiagnosticsCapture::Shown("分发自定义奖励!")});
    }
  }
}

TEST_F(RewardRegistry, TheSpaceKeyHandsACustomRewardOfOneHundredOncePerPress) {
  std::vector<int32_t> received;
  SendMsgAndroidUtil::AddCustomAdReward(CustomRewardCallback([&](int32_t n) { received.push_back(n); }));
  SendMsgAndroidUtil::Instance(scene);
  Input& input = Input::Of(scene);
  // A frame with the key up comes first, so the next one sees it change from up to down.
  scene.RunFrame(0.02);
  input.SetButton("Space", true);
  scene.RunFrame(0.02);
  scene.RunFrame(0.02);  // still held: no new press
  // One entry for two frames with the key down: the first gives 100, the held one adds nothing.
  EXPECT_EQ(received, std::vector<int32_t>{100});
}

}  // namespace
}  // namespace vox
