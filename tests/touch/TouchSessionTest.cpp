// The touch controls on a host's own player (server and local client in one scene): the rise
// button's speed and limit, and real SDL finger events, pushed and polled with SDL's video
// subsystem up (its dummy driver), through the window's event router into the joystick, the look
// area and the first-person movement. The gui runs headless, so its windows are where the window's
// would be.
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/core/Assets.h"
#include "engine/gui/EventRouter.h"
#include "engine/platform/ControlFeed.h"
#include "engine/platform/Input.h"
#include "engine/platform/InputBindings.h"
#include "engine/platform/TouchPointers.h"
#include "game/entities/DetectFocus.h"
#include "game/entities/FirstPersonControllerImproved.h"
#include "game/entities/LocalPlayer.h"
#include "game/touch/ButtonDown.h"
#include "game/touch/ButtonUp.h"
#include "game/touch/MobileJoystick.h"
#include "game/touch/TouchButton.h"
#include "game/touch/TouchControls.h"
#include "game/touch/TouchControlsObjects.h"
#include "game/touch/TouchLayout.h"
#include "engine/platform/IncomingCalls.h"
#include "game/ads/AdObjects.h"
#include "game/android/AndroidSceneLink.h"
#include "game/entities/RewardSpot.h"
#include "game/ui/UIInventory.h"
#include "game/ui/UIInventoryObjects.h"
#include "game/world/WorldGenerator.h"
#include "session/SessionFixture.h"
#include "ui/GuiHarness.h"

namespace vox {
namespace {

constexpr double kHostFrame = 1.0 / 60.0;
constexpr int kScreenWidth = test::GuiHarness::kWidth;
constexpr int kScreenHeightPx = test::GuiHarness::kHeight;

class TouchOnAHost : public SessionFixture {
 protected:
  void SetUp() override {
    SessionFixture::SetUp();
    DetectFocus::focused = true;
    server_.session->StopServer();
    host_ = MakePeer();
    Scene& scene = *host_.scene;
    feed_ = std::make_unique<ControlFeed>(InputBindings::FromJson(LoadJsonFile(AssetsDir() / "bindings.json")),
                                          Input::Of(scene));
    gui_ = std::make_unique<test::GuiHarness>(scene);
    ASSERT_TRUE(gui_->Ready());
    panels_ = CreatePanels(scene);
    TouchControlsHooks hooks;
    hooks.inventoryOpen = [inventory = panels_.inventory] { return inventory->IsOpen(); };
    hooks.openPauseMenu = [this] { ++pauseAsked_; };
    controls_ = &CreateTouchControls(scene, hooks);
    router_ = std::make_unique<EventRouter>(gui_->GetGui(), *feed_, TouchPointers::Of(scene));
    router_->SetTouchMode(true);
    router_->SetScreenSize(kScreenWidth, kScreenHeightPx);
    host_.session->networkPort = 0;
    host_.session->id = "Tina";
    ASSERT_TRUE(host_.session->StartHost());
    // Flat ground with its top face at 22.5 around the start points: a walk meets no hill.
    WorldGenerator* world = host_.session->World();
    ASSERT_NE(world, nullptr);
    for (int32_t x = -20; x <= 20; ++x) {
      for (int32_t z = -20; z <= 20; ++z) world->terrain.RememberHeight(x, z, 22);
    }
    ASSERT_TRUE(RunUntil([&] { return ClientLocalPlayer(scene) != nullptr; }));
    Frame(3);  // the controls show and lay themselves out
    player_ = ScenePlayerObject(scene);
    ASSERT_NE(player_, nullptr);
    layout_ = TouchLayout::For({static_cast<float>(kScreenWidth), static_cast<float>(kScreenHeightPx)});
  }

  void TearDown() override {
    if (host_.scene) host_.scene->Clear();
    gui_.reset();
    if (sdlVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SessionFixture::TearDown();
  }

  // The window's frame: the events polled into the router, then the scene's frame.
  void Frame(int count = 1) {
    for (int i = 0; i < count; ++i) {
      feed_->BeginFrame();
      SDL_Event event;
      while (sdlVideo_ && SDL_PollEvent(&event) != 0) router_->Route(event);
      host_.scene->RunFrame(kHostFrame);
    }
  }
  bool RunUntil(const std::function<bool()>& condition) {
    for (int i = 0; i < 300 && !condition(); ++i) Frame();
    return condition();
  }

  // SDL's video subsystem on its dummy driver, for the event queue; false when it cannot start.
  bool StartSdlVideo() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    sdlVideo_ = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    return sdlVideo_;
  }
  // A finger event at window pixels (x, y) pushed into SDL's queue.
  void PushFinger(Uint32 type, SDL_FingerID finger, float x, float y) {
    SDL_Event event{};
    event.type = type;
    event.tfinger.touchId = 7;
    event.tfinger.fingerId = finger;
    event.tfinger.x = x / kScreenWidth;
    event.tfinger.y = y / kScreenHeightPx;
    event.tfinger.pressure = 1.0f;
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
  }
  void PushTouchMouseButton(Uint32 type, float x, float y) {
    SDL_Event event{};
    event.type = type;
    event.button.which = SDL_TOUCH_MOUSEID;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.button.x = static_cast<Sint32>(x);
    event.button.y = static_cast<Sint32>(y);
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
  }

  Input& input() { return Input::Of(*host_.scene); }
  glm::vec3 Position() const { return player_->transform.position; }

  Peer host_{nullptr};
  std::unique_ptr<ControlFeed> feed_;
  std::unique_ptr<test::GuiHarness> gui_;
  std::unique_ptr<EventRouter> router_;
  PanelObjects panels_;
  TouchControls* controls_ = nullptr;
  GameObject* player_ = nullptr;
  TouchLayout layout_;
  bool sdlVideo_ = false;
  int pauseAsked_ = 0;
};

TEST_F(TouchOnAHost, TheRiseButtonStopsFiftyAboveEachPressAndKeepsItsSpeed) {
  ButtonDown* rise = controls_->rise->Object().GetComponent<ButtonDown>();
  ASSERT_NE(rise, nullptr);
  // The button alone moves the player: heights from 10 up are partly inside the ground, where
  // the movement would push the body out.
  player_->GetComponent<FirstPersonControllerImproved>()->SetEnabled(false);
  auto& fingers = TouchPointers::Of(*host_.scene);
  struct Press {
    float from;
    float startSpeed;  // t when the press begins
  };
  // From rest at 10: 50 units at t growing by 10/s take sqrt(10) s and end at t = sqrt(1000).
  const Press presses[] = {{10.0f, 0.0f}, {60.0f, std::sqrt(1000.0f)}};
  player_->transform.position.y = 10.0f;
  for (const Press& press : presses) {
    EXPECT_NEAR(Position().y, press.from, 0.6f);
    EXPECT_NEAR(rise->t, press.startSpeed, 0.5f);
    ASSERT_TRUE(fingers.Down(1, controls_->rise->center));
    const float begin = Position().y;
    Frame(static_cast<int>(6.0 / kHostFrame));  // well past the time the 50 units take
    const float top = Position().y;
    EXPECT_GT(top, begin + 50.0f) << "stopped short";
    EXPECT_LT(top, begin + 50.0f + rise->t * kHostFrame + 0.01f) << "went on past the limit";
    const float speedAtTop = rise->t;
    Frame(30);
    EXPECT_EQ(Position().y, top) << "still rising above the limit";
    EXPECT_EQ(rise->t, speedAtTop);
    fingers.Up(1, controls_->rise->center);
    player_->transform.position.y = begin + 50.0f;  // where the next press starts
  }
  // Growing speed: the second press covered its 50 units in less time, from sqrt(1000) on.
  EXPECT_NEAR(rise->t, std::sqrt(2000.0f), 0.8f);
}

// With the pointer free (the inventory open), the left button pressed over the world and let go
// over the inventory window is let go in the game too: a hit does not go on by itself.
TEST_F(TouchOnAHost, AMouseButtonLetGoOverAWindowIsLetGoInTheGame) {
  if (!StartSdlVideo()) GTEST_SKIP() << "no SDL video (dummy driver): " << SDL_GetError();
  router_->SetTouchMode(false);
  panels_.inventory->SetOpen(true);
  Frame(3);
  glm::vec2 overWindow{-1.0f};
  glm::vec2 overWorld{-1.0f};
  for (float y = 10.0f; y < kScreenHeightPx; y += 20.0f) {
    for (float x = 10.0f; x < kScreenWidth; x += 20.0f) {
      (gui_->GetGui().WindowAt(x, y) ? overWindow : overWorld) = {x, y};
    }
  }
  ASSERT_GE(overWindow.x, 0.0f) << "the inventory window is not drawn";
  ASSERT_GE(overWorld.x, 0.0f);
  auto pushButton = [](Uint32 type, glm::vec2 at) {
    SDL_Event event{};
    event.type = type;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.button.x = static_cast<Sint32>(at.x);
    event.button.y = static_cast<Sint32>(at.y);
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
  };
  gui_->MoveTo(overWorld.x, overWorld.y);
  Frame();
  pushButton(SDL_MOUSEBUTTONDOWN, overWorld);
  Frame();
  ASSERT_TRUE(input().GetButton("MouseL"));
  gui_->MoveTo(overWindow.x, overWindow.y);
  Frame();
  pushButton(SDL_MOUSEBUTTONUP, overWindow);
  Frame();
  EXPECT_FALSE(input().GetButton("MouseL")) << "the hit goes on after its button was let go";
}

// The Android side's "VideoHandleAds" call, delivered as it arrives from Java, puts the local player
// at the reward spot; the movement carries on from there (it falls back to the ground below) and
// does not pull the player back.
TEST_F(TouchOnAHost, TheAdHandlersCallPutsThePlayerAtTheRewardSpot) {
  Scene& scene = *host_.scene;
  CreateAdObjects(scene, nullptr);
  ConnectSceneToAndroidSide(scene);
  ASSERT_TRUE(IncomingCallQueue::Process().Push({"AndroidAds", "VideoHandleAds", ""}));
  Frame();
  EXPECT_EQ(Position().x, kRewardSpot.x);
  EXPECT_EQ(Position().z, kRewardSpot.z);
  EXPECT_NEAR(Position().y, kRewardSpot.y, 0.5f);
  ASSERT_TRUE(RunUntil([&] { return Position().y < 24.0f; })) << "the player did not fall from the spot";
  EXPECT_NEAR(Position().x, kRewardSpot.x, 1e-3f);
  EXPECT_NEAR(Position().z, kRewardSpot.z, 1e-3f);
}

TEST_F(TouchOnAHost, WhileAHeightButtonIsHeldTheMovementLeavesTheHeightAlone) {
  auto* movement = player_->GetComponent<FirstPersonControllerImproved>();
  ASSERT_NE(movement, nullptr);
  // The host's movement runs only for a person's devices: the feed made it so.
  ASSERT_TRUE(input().FedByDevices());
  auto& fingers = TouchPointers::Of(*host_.scene);
  ASSERT_TRUE(fingers.Down(1, controls_->rise->center));
  Frame(60);
  EXPECT_EQ(movement->heightHolds, 1);
  EXPECT_EQ(movement->moveDir.y, 0.0f) << "gravity built up a fall under the button";
  const float held = Position().y;
  fingers.Up(1, controls_->rise->center);
  EXPECT_EQ(movement->heightHolds, 0);
  ButtonUp* sink = controls_->sink->Object().GetComponent<ButtonUp>();
  ASSERT_NE(sink, nullptr);
  ASSERT_TRUE(fingers.Down(2, controls_->sink->center));
  Frame(30);
  EXPECT_LT(sink->t, 0.0f);
  EXPECT_LT(Position().y, held) << "the sink button did not lower the player";
  fingers.Up(2, controls_->sink->center);
  EXPECT_EQ(movement->heightHolds, 0);
}

TEST_F(TouchOnAHost, FingersDriveTheJoystickAndTheLookAtOnceAndTheCharacterWalks) {
  if (!StartSdlVideo()) GTEST_SKIP() << "SDL's video subsystem does not start: " << SDL_GetError();
  auto* movement = player_->GetComponent<FirstPersonControllerImproved>();
  ASSERT_NE(movement, nullptr);
  ASSERT_TRUE(movement->Enabled());
  const glm::vec3 start = Position();
  const glm::vec3 right = player_->transform.rotation * glm::vec3(1.0f, 0.0f, 0.0f);
  const glm::quat facing = player_->transform.rotation;

  // One thumb on the joystick, pushed fully right; the other dragging across the look area.
  const glm::vec2 stick = layout_.joystickRest;
  PushFinger(SDL_FINGERDOWN, 1, stick.x, stick.y);
  PushFinger(SDL_FINGERMOTION, 1, stick.x + 150.0f, stick.y);
  PushFinger(SDL_FINGERDOWN, 2, 900.0f, 300.0f);
  Frame();
  EXPECT_EQ(TouchPointers::Of(*host_.scene).Owner(EventRouter::FingerId({SDL_FINGERDOWN, 0, 7, 1})), controls_->joystick);
  float turned = 0.0f;
  for (int i = 0; i < 20; ++i) {
    PushFinger(SDL_FINGERMOTION, 2, 900.0f + 5.0f * (i + 1), 300.0f);
    Frame();
    turned += input().GetAxis("Mouse X");
  }
  Frame(40);
  EXPECT_NEAR(input().GetAxis("Horizontal"), 1.0f, 1e-4f);
  EXPECT_NEAR(turned, 100.0f * 0.1f, 0.5f) << "the look area's drag, at the mouse's scale";
  EXPECT_NE(player_->transform.rotation, facing) << "the view did not turn";
  const glm::vec3 walked = Position() - start;
  EXPECT_GT(glm::dot(glm::vec3(walked.x, 0.0f, walked.z), right), 3.0f) << "the character did not walk right";

  // Both lifted: the stick glides home and the character stops.
  PushFinger(SDL_FINGERUP, 1, stick.x + 150.0f, stick.y);
  PushFinger(SDL_FINGERUP, 2, 1000.0f, 300.0f);
  Frame(30);
  EXPECT_EQ(input().GetAxis("Horizontal"), 0.0f);
  const glm::vec3 stopped = Position();
  Frame(10);
  EXPECT_NEAR(std::hypot(Position().x - stopped.x, Position().z - stopped.z), 0.0f, 1e-3f);
}

TEST_F(TouchOnAHost, FingersOnAWindowOfTheGuiAndTouchMadeMouseEventsStayOffTheGame) {
  if (!StartSdlVideo()) GTEST_SKIP() << "SDL's video subsystem does not start: " << SDL_GetError();
  panels_.inventory->SetOpen(true);
  Frame(3);
  // The inventory window covers the middle: a finger there is the gui's, though it is in the
  // look area's half.
  ASSERT_TRUE(gui_->GetGui().WindowAt(kScreenWidth * 0.55f, kScreenHeightPx * 0.45f));
  PushFinger(SDL_FINGERDOWN, 3, kScreenWidth * 0.55f, kScreenHeightPx * 0.45f);
  PushFinger(SDL_FINGERMOTION, 3, kScreenWidth * 0.55f + 80.0f, kScreenHeightPx * 0.45f);
  Frame();
  float turned = input().GetAxis("Mouse X");
  Frame();
  turned += input().GetAxis("Mouse X");
  EXPECT_EQ(turned, 0.0f) << "a drag on the inventory turned the view";
  PushFinger(SDL_FINGERUP, 3, kScreenWidth * 0.55f + 80.0f, kScreenHeightPx * 0.45f);
  // A phone's touch also comes as mouse events: they never press the game's "MouseL".
  PushTouchMouseButton(SDL_MOUSEBUTTONDOWN, 1000.0f, 200.0f);
  Frame();
  EXPECT_FALSE(input().GetButton("MouseL"));
  EXPECT_FALSE(input().GetButtonDown("MouseL"));
  PushTouchMouseButton(SDL_MOUSEBUTTONUP, 1000.0f, 200.0f);
  Frame();
  EXPECT_FALSE(input().GetButtonUp("MouseL"));
}

TEST_F(TouchOnAHost, TheActionButtonsHoldTheirVirtualButtons) {
  auto& fingers = TouchPointers::Of(*host_.scene);
  struct Case {
    TouchButton* button;
    const char* name;
  };
  const Case cases[] = {{controls_->jump, "Jump"}, {controls_->hit, "MouseL"}, {controls_->place, "MouseR"}};
  for (const Case& c : cases) {
    ASSERT_TRUE(fingers.Down(5, c.button->center)) << c.name;
    EXPECT_TRUE(input().GetButtonDown(c.name)) << c.name;
    Frame(3);
    EXPECT_TRUE(input().GetButton(c.name)) << c.name << ": held while the finger is";
    // The finger slides off the button: still held until it lifts.
    fingers.Move(5, c.button->center + glm::vec2(0.0f, -200.0f));
    EXPECT_TRUE(input().GetButton(c.name)) << c.name;
    fingers.Up(5, c.button->center + glm::vec2(0.0f, -200.0f));
    EXPECT_FALSE(input().GetButton(c.name)) << c.name;
    Frame();
  }
  // A tap quicker than a frame is still that frame's press.
  fingers.Down(6, controls_->place->center);
  fingers.Up(6, controls_->place->center);
  EXPECT_TRUE(input().GetButtonDown("MouseR"));
}

TEST_F(TouchOnAHost, TheInventoryButtonOpensTheWindowAndTheControlsMakeRoom) {
  auto& fingers = TouchPointers::Of(*host_.scene);
  ASSERT_FALSE(panels_.inventory->IsOpen());
  ASSERT_TRUE(controls_->panel->ActiveSelf());
  const glm::vec2 bag = controls_->inventory->center;
  fingers.Down(1, bag);
  fingers.Up(1, bag);
  Frame(2);
  EXPECT_TRUE(panels_.inventory->IsOpen());
  EXPECT_FALSE(controls_->panel->ActiveSelf()) << "the joystick and buttons stay over the inventory";
  EXPECT_FALSE(fingers.Down(2, layout_.joystickRest)) << "a hidden joystick took a finger";
  fingers.Up(2, layout_.joystickRest);
  fingers.Down(3, bag);
  fingers.Up(3, bag);
  Frame(2);
  EXPECT_FALSE(panels_.inventory->IsOpen());
  EXPECT_TRUE(controls_->panel->ActiveSelf());

  // The pause button asks for the pause menu.
  fingers.Down(4, controls_->pause->center);
  fingers.Up(4, controls_->pause->center);
  EXPECT_EQ(pauseAsked_, 1);
}

}  // namespace
}  // namespace vox
