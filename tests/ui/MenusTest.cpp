// The start screen, the pause menu and the music switch, driven through the headless gui like a
// person would, with the messages to the phone's side watched through a recording Android side. The
// pause menu runs on a real host with a second real client; the music on SDL's dummy audio driver.
#include <chrono>
#include <cstdlib>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <imgui.h>

#include "engine/core/Assets.h"
#include "engine/platform/Input.h"
#include "engine/platform/sdl/MusicPlayer.h"
#include "game/android/SendMsgAndroidUtil.h"
#include "game/entities/LocalPlayer.h"
#include "game/menus/AudiosourceManager.h"
#include "game/menus/Hide.h"
#include "game/menus/MenuObjects.h"
#include "game/menus/PauseSwitch.h"
#include "game/menus/PauseWindow.h"
#include "game/menus/StartButtonWindow.h"
#include "game/ui/LoginScreenObjects.h"
#include "game/ui/UIInventory.h"
#include "game/ui/UIInventoryObjects.h"
#include "game/ui/UILogin.h"
#include "android/BridgeTestSupport.h"
#include "session/SessionFixture.h"
#include "ui/GuiHarness.h"

namespace vox {
namespace {

// The messages sent to the phone's side while it lives.
class SentMessages {
 public:
  const std::vector<std::string>& All() const { return side_.sent; }
  // The messages since the last call.
  std::vector<std::string> Take() {
    std::vector<std::string> taken(side_.sent.begin() + static_cast<long>(taken_), side_.sent.end());
    taken_ = side_.sent.size();
    return taken;
  }

 private:
  test::RecordingAndroidSide side_;
  size_t taken_ = 0;
};

using Messages = std::vector<std::string>;

TEST(StartScreenTest, ATapRevealsTheStartButtonWhichLeadsToTheLoginScreen) {
  SentMessages sent;
  Scene scene;
  test::GuiHarness gui(scene);
  ASSERT_TRUE(gui.Ready());
  GameObject& loginObject = scene.CreateObject("UILogin");
  GameObject& loginPanel = scene.CreateObject("LoginPanel");
  UILogin& login = loginObject.AddComponent<UILogin>();
  login.panel = &loginPanel;
  const MenuObjects menus = CreateMenus(scene, {.login = &login});
  Hide& hide = *menus.start;

  gui.Frame(2);
  EXPECT_EQ(sent.Take(), Messages{"ClickMianView"});
  EXPECT_TRUE(menus.StartScreenShown());
  EXPECT_FALSE(login.IsShown()) << "the login screen waits behind the start screen";
  EXPECT_TRUE(hide.bg->ActiveSelf());
  EXPECT_FALSE(hide.button->ActiveSelf());

  gui.ClickAt(300.0f, 500.0f);
  EXPECT_EQ(sent.Take(), Messages{"Click开始"});
  EXPECT_TRUE(hide.button->ActiveSelf());
  EXPECT_FALSE(hide.bg->ActiveSelf());
  EXPECT_FALSE(login.IsShown());

  gui.Frame();
  gui.Click(hide.button->GetComponent<StartButtonWindow>()->startButton.rect);
  EXPECT_TRUE(login.IsShown());
  EXPECT_FALSE(menus.StartScreenShown());
  gui.Frame(2);
  EXPECT_TRUE(sent.Take().empty()) << "the start screen reports itself once";
  scene.Clear();
}

TEST(StartScreenTest, StartFlagsGoStraightToTheLoginScreen) {
  SentMessages sent;
  Scene scene;
  test::GuiHarness gui(scene);
  GameObject& loginObject = scene.CreateObject("UILogin");
  UILogin& login = loginObject.AddComponent<UILogin>();
  login.panel = &scene.CreateObject("LoginPanel");
  const MenuObjects menus = CreateMenus(scene, {.login = &login, .startScreen = false});
  gui.Frame(2);
  EXPECT_FALSE(menus.StartScreenShown());
  EXPECT_TRUE(login.IsShown());
  EXPECT_TRUE(sent.All().empty());
  scene.Clear();
}

class PauseMenuTest : public SessionFixture {
 protected:
  // A host on a scene of its own with the login screen's manager link, the panels and the menus
  // (start screen passed), logged in and playing.
  void StartHost() {
    server_.session->StopServer();
    host_ = MakePeer();
    host_.session->networkPort = 0;
    host_.session->id = "hugo";
    gui_ = std::make_unique<test::GuiHarness>(*host_.scene);
    UILogin& login = host_.scene->CreateObject("UILogin").AddComponent<UILogin>();
    login.manager = host_.session;
    panels_ = CreatePanels(*host_.scene);
    menus_ = CreateMenus(*host_.scene, {.login = &login, .inventory = panels_.inventory, .startScreen = false});
    ASSERT_TRUE(host_.session->StartHost());
    ASSERT_TRUE(HostUntil([&] { return ClientLocalPlayer(*host_.scene) != nullptr; }));
    HostFrame();
  }

  void HostFrame() {
    gui_->Frame();
    for (auto& client : clients_) client.scene->RunFrame(0.01);
  }
  bool HostUntil(const std::function<bool()>& condition) {
    for (int i = 0; i < 400 && !condition(); ++i) {
      HostFrame();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return condition();
  }
  void PressEscape() {
    Input::Of(*host_.scene).SetButton("Escape", true);
    HostFrame();
    Input::Of(*host_.scene).SetButton("Escape", false);
    HostFrame();
  }
  void Click(const UIRect& rect) {
    ImGuiIO& io = ImGui::GetIO();
    io.MousePos = ImVec2(rect.CenterX(), rect.CenterY());
    HostFrame();
    io.MouseDown[0] = true;
    HostFrame();
    io.MouseDown[0] = false;
    HostFrame();
  }

  void TearDown() override {
    if (host_.scene) host_.scene->Clear();
    for (auto& client : clients_) client.scene->Clear();
    gui_.reset();
    SessionFixture::TearDown();
  }

  SentMessages sent_;
  Peer host_{nullptr};
  std::unique_ptr<test::GuiHarness> gui_;
  PanelObjects panels_;
  MenuObjects menus_;
};

TEST_F(PauseMenuTest, EscapeOpensTheMenuAndItsButtonsContinueSetAndReturnHome) {
  StartHost();
  // A second player on the host: returning home must take the server down under it too.
  clients_.push_back(MakePeer());
  Peer& other = clients_.back();
  other.session->id = "olga";
  other.session->networkAddress = "127.0.0.1:" + std::to_string(host_.session->Server().Port());
  ASSERT_TRUE(other.session->StartClient());
  ASSERT_TRUE(HostUntil([&] { return other.Local() != nullptr; }));
  sent_.Take();

  PauseWindow& pause = *menus_.pause;
  EXPECT_TRUE(menus_.pauseSwitch->pauseButton.shown);
  PressEscape();
  ASSERT_TRUE(menus_.Paused());
  EXPECT_FALSE(menus_.pauseSwitch->pauseButton.shown);
  EXPECT_EQ(sent_.Take(), Messages{"ClickPauseView"});
  HostFrame();

  Click(pause.b2.rect);
  EXPECT_FALSE(menus_.Paused());
  EXPECT_EQ(sent_.Take(), Messages{"CloseSetting"});

  // Shown again by the pause button: no second "PauseView"; Escape closes it like Continue.
  HostFrame();
  menus_.pauseSwitch->pauseButton.Click();
  HostFrame();
  EXPECT_TRUE(menus_.Paused());
  PressEscape();
  EXPECT_FALSE(menus_.Paused());
  EXPECT_EQ(sent_.Take(), Messages{"CloseSetting"});

  PressEscape();
  ASSERT_TRUE(menus_.Paused());
  HostFrame();
  Click(pause.settingsButton.rect);
  EXPECT_TRUE(pause.SettingOpen());
  EXPECT_EQ(sent_.Take(), Messages{"OpenSetting"});
  PressEscape();
  EXPECT_FALSE(pause.SettingOpen()) << "Escape on the settings page goes back to the menu";
  EXPECT_TRUE(menus_.Paused());
  EXPECT_EQ(sent_.Take(), Messages{"CloseSetting"});
  EXPECT_GT(host_.scene->clock.timeScale, 0.0) << "the shared world keeps running while paused";

  HostFrame();
  Click(pause.b1.rect);
  EXPECT_EQ(sent_.Take(), Messages{"ClickReturnHome"});
  EXPECT_EQ(host_.scene->SceneToLoad(), 0);
  EXPECT_FALSE(host_.session->IsServerActive());
  EXPECT_FALSE(host_.session->IsClientActive());
  for (int i = 0; i < 300 && other.session->IsClientActive(); ++i) {
    other.scene->RunFrame(0.01);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_FALSE(other.session->IsClientActive()) << "the other player was disconnected";
}

// Escape takes one step back at a time, and is only the pause key while playing: not while a text
// field has the keyboard.
TEST_F(PauseMenuTest, EscapeClosesTheInventoryFirstAndWaitsWhileTyping) {
  StartHost();
  panels_.inventory->SetOpen(true);
  HostFrame();
  PressEscape();
  EXPECT_FALSE(panels_.inventory->IsOpen());
  EXPECT_FALSE(menus_.Paused());

  Input::Of(*host_.scene).SetTextInputActive(true);
  PressEscape();
  EXPECT_FALSE(menus_.Paused()) << "typing in a field";
  Input::Of(*host_.scene).SetTextInputActive(false);

  PressEscape();
  EXPECT_TRUE(menus_.Paused());
  panels_.inventory->SetOpen(true);
  HostFrame();
  // The session ends under the menu (the server went away): the menu goes with it.
  host_.session->StopHost();
  HostFrame();
  EXPECT_FALSE(menus_.Paused());
}

class MusicTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (!music_.Open(AssetsDir() / "audio" / "music.wav")) GTEST_SKIP() << "no dummy audio driver in this SDL";
  }
  // Waits (real time: the dummy device plays at the device's pace) until the track has moved on.
  bool PlaysOnTo(double seconds) {
    for (int i = 0; i < 200 && music_.PositionSeconds() < seconds; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return music_.PositionSeconds() >= seconds;
  }

  MusicPlayer music_;
};

TEST_F(MusicTest, TheMusicButtonSwitchesOffThenOnAndPlaysFromTheStart) {
  SentMessages sent;
  Scene scene;
  test::GuiHarness gui(scene);
  const MenuObjects menus = CreateMenus(scene, {.music = &music_, .startScreen = false});
  AudiosourceManager& audio = *menus.audio;
  gui.Frame();
  EXPECT_TRUE(audio.isMusic);
  EXPECT_TRUE(music_.Playing()) << "the music plays when the scene starts";
  EXPECT_TRUE(audio.textures[1]->ActiveSelf());
  EXPECT_FALSE(audio.textures[0]->ActiveSelf());
  ASSERT_TRUE(PlaysOnTo(0.3));

  // Shown by hand: with nobody playing here, the pause switch would hide it again.
  menus.pauseSwitch->SetEnabled(false);
  menus.pauseWindow->SetActive(true);
  gui.Frame(2);
  sent.Take();
  gui.Click(audio.button.rect);
  EXPECT_EQ(sent.Take(), Messages{"ClickMusicOff"});
  EXPECT_FALSE(audio.isMusic);
  EXPECT_FALSE(music_.Playing());
  EXPECT_TRUE(audio.textures[0]->ActiveSelf());
  EXPECT_FALSE(audio.textures[1]->ActiveSelf());

  gui.Click(audio.button.rect);
  EXPECT_EQ(sent.Take(), Messages{"ClickMusicOn"});
  EXPECT_TRUE(audio.isMusic);
  EXPECT_TRUE(music_.Playing());
  EXPECT_LT(music_.PositionSeconds(), 0.25) << "played again from the start";
  EXPECT_FALSE(audio.textures[0]->ActiveSelf());
  EXPECT_TRUE(audio.textures[1]->ActiveSelf());

  scene.Clear();
  EXPECT_FALSE(music_.Playing()) << "the music ends with its scene";
}

TEST(MusicPlayerTest, WithoutAnAudioDeviceTheGameIsSilentAndSaysSoOnce) {
  test::LogCapture log;
  const bool saidBefore = MusicPlayer::SilenceReported();  // once per process: maybe by a test before
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  MusicPlayer first;
  MusicPlayer second;
  EXPECT_FALSE(first.Open(AssetsDir() / "audio" / "music.wav"));
  EXPECT_FALSE(second.Open(AssetsDir() / "audio" / "music.wav"));
  first.PlayFromStart();
  EXPECT_FALSE(first.Playing());
  EXPECT_EQ(first.PositionSeconds(), 0.0);
  size_t said = 0;
  for (const std::string& line : log.Lines()) said += line.find("without sound") != std::string::npos ? 1 : 0;
  EXPECT_EQ(said, saidBefore ? 0u : 1u);
  EXPECT_TRUE(MusicPlayer::SilenceReported());
}

}  // namespace
}  // namespace vox
