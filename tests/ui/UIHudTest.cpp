// The hearts and the death panel on a real session: a host (server and local player in one scene)
// and a client of a separate server, each with the gui running headless.
#include <functional>
#include <string>

#include <gtest/gtest.h>
#include <imgui.h>

#include "engine/platform/Input.h"
#include "game/entities/FirstPersonControllerImproved.h"
#include "game/entities/LocalPlayer.h"
#include "game/ui/HudObjects.h"
#include "game/ui/UIHearts.h"
#include "game/ui/UIRespawn.h"
#include "session/SessionFixture.h"
#include "ui/GuiHarness.h"

namespace vox {
namespace {

using Heart = UIHearts::Heart;

class UIHudTest : public SessionFixture {
 protected:
  // A host in a scene of its own, logged in as `name`, with the display on it; `byPerson`: a
  // person's devices drive its character (so its first-person movement runs).
  Peer& StartHost(const std::string& name, bool byPerson = false) {
    server_.session->StopServer();
    host_ = MakePeer();
    Input::Of(*host_.scene).SetFedByDevices(byPerson);
    host_.session->networkPort = 0;
    host_.session->id = name;
    gui_ = std::make_unique<test::GuiHarness>(*host_.scene);
    hud_ = CreateHud(*host_.scene);
    EXPECT_TRUE(host_.session->StartHost());
    EXPECT_TRUE(RunUntil(*host_.scene, [&] { return ClientLocalPlayer(*host_.scene) != nullptr; }));
    return host_;
  }

  // A client of the fixture's server, with the display on it.
  Peer& JoinWithDisplay(const std::string& name) {
    Peer& peer = Client(name);
    gui_ = std::make_unique<test::GuiHarness>(*peer.scene);
    hud_ = CreateHud(*peer.scene);
    EXPECT_TRUE(PumpUntil([&] { return ClientLocalPlayer(*peer.scene) != nullptr; }));
    return peer;
  }

  static bool RunUntil(Scene& scene, const std::function<bool()>& condition) {
    for (int i = 0; i < 300 && !condition(); ++i) scene.RunFrame(1.0 / 60.0);
    return condition();
  }

  // Hover, press and release over `rect`, each a frame of every peer.
  void ClickWith(const std::function<void()>& frame, const UIRect& rect) {
    ASSERT_FALSE(rect.Empty()) << "never drawn";
    ImGuiIO& io = ImGui::GetIO();
    io.MousePos = ImVec2(rect.CenterX(), rect.CenterY());
    frame();
    io.MouseDown[0] = true;
    frame();
    io.MouseDown[0] = false;
    frame();
  }

  void TearDown() override {
    hud_ = {};
    if (host_.scene) host_.scene->Clear();
    for (auto& client : clients_) client.scene->Clear();
    gui_.reset();
    SessionFixture::TearDown();
  }

  Peer host_{nullptr};
  std::unique_ptr<test::GuiHarness> gui_;
  HudObjects hud_;
};

TEST_F(UIHudTest, OneHeartPerPointOfMaximumHealthFullUpToTheHealth) {
  Peer& host = StartHost("hana");
  Player& player = *ClientLocalPlayer(*host.scene);
  const int32_t worn = player.healthMax() - player.baseHealthMax;  // the default equipment's bonus

  struct Case {
    int32_t healthMax;
    int32_t health;
    size_t full;
    size_t empty;
  };
  const Case cases[] = {
      {10, 10, 10, 0},
      {10, 3, 3, 7},  // no half hearts: the rest is empty
      {10, 1, 1, 9},
      {12, 12, 12, 0},  // a higher maximum adds hearts at the end
      {12, 5, 5, 7},
      {4, 4, 4, 0},  // and a lower one takes them away
      {10, 0, 0, 10},
  };
  for (const Case& c : cases) {
    player.baseHealthMax = c.healthMax - worn;
    ASSERT_EQ(player.healthMax(), c.healthMax);
    player.SetHealth(c.health);
    gui_->Frame();
    const std::vector<Heart>& hearts = hud_.hearts->Hearts();
    ASSERT_EQ(hearts.size(), c.full + c.empty) << c.healthMax << "/" << c.health;
    for (size_t i = 0; i < hearts.size(); ++i) {
      EXPECT_EQ(hearts[i], i < c.full ? Heart::Full : Heart::Empty) << c.healthMax << "/" << c.health << " heart " << i;
    }
  }
}

// On a host the server lives in the same scene: dying must not stop its clock. Only the user's own
// movement is held, and the button ends the session and asks for the first scene.
TEST_F(UIHudTest, AHostsDeathHoldsItsOwnCharacterButNotTheServer) {
  Peer& host = StartHost("hugo", true);
  Player& player = *ClientLocalPlayer(*host.scene);
  auto* movement = player.Object().GetComponent<FirstPersonControllerImproved>();
  ASSERT_NE(movement, nullptr);
  gui_->Frame(2);
  ASSERT_TRUE(movement->Enabled());
  ASSERT_FALSE(movement->held);
  EXPECT_FALSE(hud_.respawn->IsShown());

  player.SetHealth(0);
  gui_->Frame(2);
  EXPECT_TRUE(hud_.respawn->IsShown());
  EXPECT_TRUE(movement->held) << "the dead character does not move";
  EXPECT_TRUE(movement->Enabled()) << "held, not switched off: it still hides the user's own body";
  EXPECT_EQ(host.scene->clock.timeScale, 1.0);
  const double before = host.scene->clock.time;
  gui_->Frame(30);
  EXPECT_GT(host.scene->clock.time, before + 0.4) << "the server's time goes on";
  EXPECT_TRUE(host.session->IsServerActive());

  ClickWith([&] { gui_->Frame(); }, hud_.respawn->button.rect);
  EXPECT_EQ(host.scene->SceneToLoad(), 0);
  EXPECT_FALSE(host.session->IsServerActive());
  EXPECT_FALSE(host.session->IsClientActive());
  EXPECT_TRUE(log_.Has("TODO respawn"));
  EXPECT_EQ(host.scene->clock.timeScale, 1.0);
}

// A client's death stops its own time, not the server's; the button lifts the freeze and takes the
// client back to the first scene, since the server leaves a client's respawn to the host alone.
TEST_F(UIHudTest, AClientsDeathStopsItsTimeUntilTheButtonTakesItBack) {
  Peer& client = JoinWithDisplay("cleo");
  Player& server = *PlayerObject("cleo");
  Frame();
  EXPECT_FALSE(hud_.respawn->IsShown());
  EXPECT_EQ(client.scene->clock.timeScale, 1.0);

  server.SetHealth(0);
  ASSERT_TRUE(PumpUntil([&] { return hud_.respawn->IsShown(); }));
  Frame();
  EXPECT_EQ(client.scene->clock.timeScale, 0.0);
  const double frozenAt = client.scene->clock.time;
  PumpFor(10);
  EXPECT_EQ(client.scene->clock.time, frozenAt);
  EXPECT_EQ(server_.scene->clock.timeScale, 1.0);

  // Healed before the click: the panel goes and time runs again, or the living character would
  // stay frozen with no button to press.
  server.Revive(1.0f);
  ASSERT_TRUE(PumpUntil([&] { return !hud_.respawn->IsShown(); }));
  EXPECT_EQ(client.scene->clock.timeScale, 1.0);

  server.SetHealth(0);
  ASSERT_TRUE(PumpUntil([&] { return hud_.respawn->IsShown(); }));
  Frame();
  ClickWith([&] { Frame(); }, hud_.respawn->button.rect);
  EXPECT_EQ(client.scene->clock.timeScale, 1.0);
  EXPECT_EQ(client.scene->SceneToLoad(), 0);
  EXPECT_FALSE(client.session->IsClientActive());
  EXPECT_TRUE(server_.session->IsServerActive()) << "a client's respawn leaves the server alone";
}

}  // namespace
}  // namespace vox
