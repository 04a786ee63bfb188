// The ad objects: the ad component's incoming calls, one ad component per run, and the
// watch-video button's unlock through a reward, the stored setting and a restart.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "android/BridgeTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/model/SkyColor.h"
#include "engine/platform/IncomingCalls.h"
#include "engine/platform/StoredSettings.h"
#include "game/ads/AdControls.h"
#include "game/ads/AdObjects.h"
#include "game/ads/AndroidAds.h"
#include "game/ads/WatchVedio.h"
#include "persistence/DataDirFixture.h"
#include "support/LogCapture.h"

namespace vox {
namespace {

// Sends one call by object and method name through a queue of its own, so no call is left over for
// the next one.
void Call(Scene& scene, const std::string& object, const std::string& method, const std::string& text) {
  IncomingCallQueue queue;
  queue.Push({object, method, text});
  DeliverIncomingCalls(scene, queue);
}

// The object must carry an AdButton, as the pointer is used unchecked. The reference lasts no
// longer than that component.
UIButton& ButtonOf(GameObject* object) { return object->GetComponent<AdButton>()->button; }

class AdObjectsTest : public test::FreshBridge {
 protected:
  // As a member it is built before SetUp and outlives TearDown, so it also listens while the
  // bridge is reset.
  test::DiagnosticsCapture capture;
};

TEST_F(AdObjectsTest, VideoHandleAds1ShowsOrHidesTheBannerAndOtherTextsChangeNothing) {
  struct Case {
    std::string text;
    bool shownBefore;
    bool shownAfter;
  };
  // Texts other than "1" and "0" are tried against a set state. "01" shows that the text is
  // compared as a whole and not read as a number.
  const std::vector<Case> cases = {
      {"1", false, true}, {"0", true, false}, {"2", true, true}, {"2", false, false}, {"", true, true}, {"01", false, false},
  };
  Scene scene;
  GameObject& menu = scene.CreateObject("PauseMenu");
  const AdObjects ads = CreateAdObjects(scene, &menu);
  ASSERT_NE(ads.ads, nullptr);
  EXPECT_EQ(ads.ads->Obj, ads.moreGames);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The starting state is set through the same hook and asserted, so a failure there isn't
    // mistaken for one of the text under test.
    Call(scene, "AndroidAds", "VideoHandleAds1", c.shownBefore ? "1" : "0");
    scene.RunFrame(0.02);
    ASSERT_EQ(ads.moreGames->ActiveSelf(), c.shownBefore);
    Call(scene, "AndroidAds", "VideoHandleAds1", c.text);
    scene.RunFrame(0.02);
    EXPECT_EQ(ads.moreGames->ActiveSelf(), c.shownAfter);
  }
}

TEST_F(AdObjectsTest, TheAdComponentsHooksAnswerTheAndroidSide) {
  Scene scene;
  CreateAdObjects(scene, nullptr);
  test::LogCapture log;
  for (const char* hook : {"ChaPingShow", "ShiPinShow", "Quit", "SetMoreGame", "SetHuTui", "HengFuShow", "HengFuClose",
                           "VideoHandleAds"}) {
    Call(scene, "AndroidAds", hook, "1");
  }
  // None of the eight hooks may log a line with this prefix, and the "Quit" hook must not make the
  // scene quit.
  EXPECT_EQ(log.CountStartingWith("android side:"), 0u);
  EXPECT_FALSE(scene.QuitRequested());
}

TEST_F(AdObjectsTest, OnlyTheFirstAdComponentOfTheRunStays) {
  Scene scene;
  const AdObjects first = CreateAdObjects(scene, nullptr);
  const AdObjects second = CreateAdObjects(scene, nullptr);
  EXPECT_EQ(second.ads, nullptr);
  // The objects are counted after a frame; by then the second ad object must be gone from the
  // scene and the first still be there.
  scene.RunFrame(0.02);
  EXPECT_EQ(AndroidAds::First(), first.ads);
  std::vector<GameObject*> adObjects;
  for (GameObject* object : scene.Objects()) {
    if (object->name == "AndroidAds") adObjects.push_back(object);
  }
  EXPECT_EQ(adObjects, std::vector<GameObject*>{&first.ads->Object()});
  // The first component has to go before the next scene makes its own, or that one would be turned
  // away as the second was above.
  scene.Clear();
  // The next scene's ad component is the first again.
  Scene next;
  EXPECT_NE(CreateAdObjects(next, nullptr).ads, nullptr);
}

TEST_F(AdObjectsTest, TheSkyButtonsSetTheSkyColour) {
  Scene scene;
  const AdObjects ads = CreateAdObjects(scene, nullptr);
  // The sky buttons are inactive while the controls are locked. They are switched on by hand here,
  // since this test is about the colour and not the unlock.
  ads.daySky->SetActive(true);
  ads.duskSky->SetActive(true);
  // Dusk comes first, so that the day button has another colour to replace.
  ASSERT_TRUE(ButtonOf(ads.duskSky).Click());
  EXPECT_EQ(SkyColor::Of(scene).color, kDuskSky);
  ASSERT_TRUE(ButtonOf(ads.daySky).Click());
  EXPECT_EQ(SkyColor::Of(scene).color, SkyColor::kDay);
}

class WatchVideoTest : public test::DataDirFixture {
 protected:
  // The base runs first because dataDir_ is needed for the settings file. The bridge is
  // process-wide and would otherwise carry requests from one test into the next.
  void SetUp() override {
    DataDirFixture::SetUp();
    SendMsgAndroidUtil::ReleaseProcessState();
    StoredSettings::Process().UseFile(dataDir_ / "settings.json");
  }
  // The settings let go of their file before the base fixture does its own teardown.
  void TearDown() override {
    SendMsgAndroidUtil::ReleaseProcessState();
    StoredSettings::Process().Reset();
    DataDirFixture::TearDown();
  }
  // Returns the lock state and checks that all four objects agree on it: the watch object and its
  // first button are active while locked, the two sky buttons while unlocked.
  static bool Locked(const AdObjects& ads) {
    const bool locked = ads.watch->Object().ActiveSelf();
    EXPECT_EQ(ads.watch->Buttons[0]->ActiveSelf(), locked);
    EXPECT_EQ(ads.daySky->ActiveSelf(), !locked);
    EXPECT_EQ(ads.duskSky->ActiveSelf(), !locked);
    return locked;
  }

  test::DiagnosticsCapture capture;
};

TEST_F(WatchVideoTest, TheRewardUnlocksTheControlsForGood) {
  {
    Scene scene;
    SendMsgAndroidUtil::Instance(scene);
    const AdObjects ads = CreateAdObjects(scene, nullptr);
    scene.RunFrame(0.02);
    EXPECT_TRUE(Locked(ads));
    ASSERT_TRUE(ButtonOf(ads.watch->Buttons[0]).Click());
    EXPECT_TRUE(SendMsgAndroidUtil::CheckRegister("RewardGetItem"));
    // The click only registers the request; the controls stay locked until the report arrives.
    EXPECT_TRUE(Locked(ads));
    Call(scene, "Util", "GetAndroidMsg", "RewardGetItem");
    EXPECT_FALSE(Locked(ads));
    // The unlock is on disk as soon as the report is handled, before the scene ends.
    EXPECT_EQ(Contents(dataDir_ / "settings.json"), "{\n  \"WatchAb\": 1\n}\n");
  }
  // A restart: the settings read again, the objects made anew.
  SendMsgAndroidUtil::ReleaseProcessState();
  // The first scene is already destroyed and the bridge released, so the unlock seen below can
  // come only from the file.
  StoredSettings::Process().UseFile(dataDir_ / "settings.json");
  Scene restarted;
  const AdObjects ads = CreateAdObjects(restarted, nullptr);
  restarted.RunFrame(0.02);
  EXPECT_FALSE(Locked(ads));
}

TEST_F(WatchVideoTest, AReportWithoutARequestUnlocksNothing) {
  Scene scene;
  SendMsgAndroidUtil::Instance(scene);
  const AdObjects ads = CreateAdObjects(scene, nullptr);
  scene.RunFrame(0.02);
  // The same report as in the unlocking test, but with no click before it, so no action is
  // registered.
  Call(scene, "Util", "GetAndroidMsg", "RewardGetItem");
  EXPECT_TRUE(Locked(ads));
  // Comparing the whole list also proves that this is the only error.
  EXPECT_EQ(capture.errors,
            std::vector<std::string>{test::DiagnosticsCapture::Shown("参数异常或未注册Action:RewardGetItem")});
  EXPECT_EQ(StoredSettings::Process().GetInt("WatchAb", 0), 0);
}

TEST_F(WatchVideoTest, ARewardAfterTheButtonIsGoneStoresTheUnlockAndTouchesNothing) {
  {
    Scene scene;
    const AdObjects ads = CreateAdObjects(scene, nullptr);
    scene.RunFrame(0.02);
    // Makes the request directly, without a click. The registration must outlive the scene, which
    // ends with this block.
    ads.watch->Blast();
  }  // a scene load: every object of the scene is destroyed
  Scene next;
  SendMsgAndroidUtil::Instance(next);
  Call(next, "Util", "GetAndroidMsg", "RewardGetItem");
  // The value is stored although the button that asked is gone.
  EXPECT_EQ(StoredSettings::Process().GetInt("WatchAb", 0), 1);
  // The report used the registration up, so a second one would count as unrequested.
  EXPECT_FALSE(SendMsgAndroidUtil::CheckRegister("RewardGetItem"));
}

}  // namespace
}  // namespace vox
