// The login screen and popup with the real session component, driven through ImGui frame by frame
// with synthetic input (no window, no renderer). "Connecting" is a real client waiting for an
// answer from a port where nothing listens.
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "game/session/NetworkManagerSandbox.h"
#include "game/ui/LoginScreenObjects.h"
#include "game/ui/UILogin.h"
#include "game/ui/UIPopup.h"
#include "ui/GuiHarness.h"
#include "ui/UdpPort.h"

namespace vox {
namespace {

// The session component, remembering what it was given at the moment a client started.
class RecordingSandbox : public NetworkManagerSandbox {
 public:
  int clientStarts = 0;
  std::string idAtStart;
  std::string addressAtStart;

 protected:
  void OnStartClient() override {
    ++clientStarts;
    idAtStart = id;
    addressAtStart = networkAddress;
    NetworkManagerSandbox::OnStartClient();
  }
};

class UILoginTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(harness.Ready());
    manager.connectTimeoutMs = 60000;  // stays "connecting" for the whole test
    manager.networkPort = 0;           // a server started here takes any free port
    silentAddress = "127.0.0.1:" + std::to_string(test::UnusedUdpPort());
    login.addressInput.text = silentAddress;
    // Auto-fitting windows settle their size (and so their centred place) over the first frames.
    harness.Frame(3);
  }

  // Clicks Login and checks that a connection attempt is under way.
  void StartConnecting() {
    harness.Click(login.loginButton.rect);
    ASSERT_TRUE(manager.IsConnecting());
    harness.Frame();
  }

  Scene scene;
  test::GuiHarness harness{scene};
  RecordingSandbox& manager = scene.CreateObject("NetworkManager").AddComponent<RecordingSandbox>();
  LoginScreenObjects screen = CreateLoginScreen(scene, manager);
  UILogin& login = *screen.login;
  UIPopup& popup = *screen.popup;
  std::string silentAddress;
};

TEST_F(UILoginTest, ConnectingLocksTheStartButtonsUntilCancelled) {
  EXPECT_EQ(login.statusText.text, "");
  EXPECT_FALSE(login.cancelButton.DrawnLastFrame());
  StartConnecting();

  EXPECT_EQ(login.statusText.text, "Connecting...");
  EXPECT_TRUE(login.cancelButton.shown);
  EXPECT_TRUE(login.cancelButton.DrawnLastFrame());
  for (UIButton* button : {&login.loginButton, &login.hostButton, &login.dedicatedButton}) {
    EXPECT_FALSE(button->interactable) << button->label;
  }

  // Clicks on the locked buttons do nothing. A Login that got through would try this bad address
  // and report it in the popup; Host or Dedicated would start a server.
  login.addressInput.text = "not an address:";
  harness.Frame();
  for (UIButton* button : {&login.loginButton, &login.hostButton, &login.dedicatedButton}) {
    harness.Click(button->rect);
  }
  EXPECT_EQ(manager.clientStarts, 1);
  EXPECT_FALSE(popup.IsShown()) << popup.messageText.text;
  EXPECT_FALSE(manager.IsServerActive());
  EXPECT_TRUE(manager.IsConnecting());

  harness.Click(login.cancelButton.rect);
  EXPECT_FALSE(manager.IsConnecting());
  harness.Frame();
  EXPECT_EQ(login.statusText.text, "");
  EXPECT_FALSE(login.cancelButton.DrawnLastFrame());
  for (UIButton* button : {&login.loginButton, &login.hostButton, &login.dedicatedButton}) {
    EXPECT_TRUE(button->interactable) << button->label;
  }

  // Clickable again, and one click is one start: a second start of the same server would fail
  // and put its reason in the popup.
  harness.Click(login.dedicatedButton.rect);
  EXPECT_TRUE(manager.IsServerActive());
  EXPECT_FALSE(popup.IsShown()) << popup.messageText.text;
  EXPECT_FALSE(login.IsShown());  // the session hides the screen once a server runs
}

TEST_F(UILoginTest, LoginSendsTheTypedTextOfThatFrame) {
  login.nameInput.text = "";
  login.addressInput.text = "";
  harness.Frame();

  harness.Click(login.nameInput.rect);
  harness.Type("Alice_2");
  harness.Click(login.addressInput.rect);
  harness.Type(silentAddress);
  EXPECT_EQ(manager.clientStarts, 0);

  // Press over Login, then release: the release frame runs the listener.
  harness.MoveTo(login.loginButton.rect.CenterX(), login.loginButton.rect.CenterY());
  harness.Frame();
  ImGui::GetIO().MouseDown[0] = true;
  harness.Frame();
  ImGui::GetIO().MouseDown[0] = false;
  harness.Frame();

  ASSERT_EQ(manager.clientStarts, 1);
  EXPECT_EQ(manager.idAtStart, "Alice_2");
  EXPECT_EQ(manager.addressAtStart, silentAddress);
  EXPECT_TRUE(manager.IsConnecting());
}

TEST_F(UILoginTest, QueuedClickStartsWithTheFilledInName) {
  // What --name does: fill the field and log in at once.
  login.nameInput.text = "Bob";
  login.ClickNextFrame(login.loginButton);
  harness.Frame();
  EXPECT_EQ(manager.clientStarts, 1);
  EXPECT_EQ(manager.idAtStart, "Bob");
}

TEST_F(UILoginTest, HiddenScreenDoesNothing) {
  login.Hide();
  login.nameInput.text = "Typed";
  manager.id = "Kept";
  harness.Frame();
  EXPECT_EQ(manager.id, "Kept");
  EXPECT_FALSE(login.loginButton.DrawnLastFrame());

  login.Show();
  harness.Frame();
  EXPECT_EQ(manager.id, "Typed");
  EXPECT_TRUE(login.loginButton.DrawnLastFrame());
}

TEST_F(UILoginTest, QuitButtonQuits) {
  harness.Click(login.quitButton.rect);
  EXPECT_TRUE(scene.QuitRequested());
}

struct ServerStartCase {
  const char* name;
  UIButton UILogin::*button;
  friend void PrintTo(const ServerStartCase& c, std::ostream* out) { *out << c.name; }
};

class ServerStartFailureTest : public UILoginTest, public ::testing::WithParamInterface<ServerStartCase> {};

TEST_P(ServerStartFailureTest, PortInUseShowsTheReasonInThePopup) {
  test::HeldUdpPort held;
  ASSERT_NE(held.Port(), 0);
  manager.networkPort = held.Port();
  harness.Click((login.*GetParam().button).rect);
  EXPECT_FALSE(manager.IsServerActive());
  EXPECT_FALSE(manager.IsClientActive());
  ASSERT_FALSE(manager.LastError().empty());
  EXPECT_TRUE(popup.IsShown());
  EXPECT_EQ(popup.messageText.text, manager.LastError());
  EXPECT_TRUE(login.IsShown());
}

INSTANTIATE_TEST_SUITE_P(Buttons, ServerStartFailureTest,
                         ::testing::Values(ServerStartCase{"Host", &UILogin::hostButton},
                                           ServerStartCase{"Dedicated", &UILogin::dedicatedButton}),
                         [](const ::testing::TestParamInfo<ServerStartCase>& param) { return param.param.name; });

TEST_F(UILoginTest, PopupAppendsWhileShownAndStartsOverOnceClosed) {
  popup.Show("first");
  popup.Show("second");
  EXPECT_EQ(popup.messageText.text, "first;\nsecond");
  harness.Frame();

  // The popup covers the screen beneath: Quit cannot be reached until it is closed.
  harness.Click(login.quitButton.rect);
  EXPECT_FALSE(scene.QuitRequested());
  EXPECT_TRUE(popup.IsShown());

  harness.Click(popup.closeButton.rect);
  EXPECT_FALSE(popup.IsShown());
  popup.Show("third");
  EXPECT_EQ(popup.messageText.text, "third");
}

TEST_F(UILoginTest, InstanceIsTheLiveLoginScreen) {
  EXPECT_EQ(UILogin::instance, &login);
  scene.Destroy(login.Object());
  harness.Frame();
  EXPECT_EQ(UILogin::instance, nullptr);
}

}  // namespace
}  // namespace vox
