#pragma once
// A server and clients in one process, over real UDP on 127.0.0.1: each peer a scene of its own
// with the session objects, the server on a free port and a fresh data directory per test.
#include <chrono>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Assets.h"
#include "engine/core/Scene.h"
#include "engine/core/Tuning.h"
#include "engine/net/NetworkIdentity.h"
#include "game/entities/Player.h"
#include "game/session/LoginScreenView.h"
#include "game/session/NetworkManagerSandbox.h"
#include "game/session/PopupView.h"
#include "game/session/SessionScene.h"
#include "support/LogCapture.h"
#include "support/Process.h"
#include "support/Pump.h"
#include "support/RawEnetPeer.h"

namespace vox {

// Stand-ins for the login screen and popup: the same show / append rules, no drawing.
class TestPopup : public Component, public PopupView {
 public:
  void Show(const std::string& message) override {
    text = shown ? text + ";\n" + message : message;
    shown = true;
  }
  bool shown = false;
  std::string text;
};

class TestLoginScreen : public Component, public LoginScreenView {
 public:
  void Show() override { shown = true; }
  void Hide() override { shown = false; }
  bool shown = true;
};

struct Peer {
  std::unique_ptr<Scene> scene = std::make_unique<Scene>();
  NetworkManagerSandbox* session = nullptr;
  TestPopup* popup = nullptr;
  TestLoginScreen* login = nullptr;

  // This client's own player object, or nullptr.
  GameObject* Local() const {
    NetworkIdentity* identity = session->ClientObjects().LocalPlayer();
    return identity != nullptr ? &identity->Object() : nullptr;
  }
  // This client's copy of an object, or nullptr.
  GameObject* Copy(uint32_t netId) const {
    NetworkIdentity* identity = session->ClientObjects().Find(netId);
    return identity != nullptr ? &identity->Object() : nullptr;
  }
};

class SessionFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    dataDir_ = test::FreshTempDir(std::string("session-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    tuning_.Load(LoadJsonFile(AssetsDir() / "tuning.json"));
    Tune(tuning_);
    server_ = MakePeer();
    server_.session->networkPort = 0;  // any free port
    ASSERT_TRUE(server_.session->StartServer());
    port_ = server_.session->Server().Port();
  }

  void TearDown() override {
    server_.scene->Clear();
    std::filesystem::remove_all(dataDir_);
  }

  // Changes tuning values before any peer is made.
  virtual void Tune(Tuning&) {}

  // A peer on the fixture's data folder, or on a folder of its own (a second server: one data
  // folder serves one server at a time).
  Peer MakePeer() { return MakePeer(dataDir_); }
  Peer MakePeer(const std::filesystem::path& dataDir) {
    Peer peer;
    peer.scene->tuning = &tuning_;
    peer.session = &CreateSessionObjects(*peer.scene, dataDir.string());
    GameObject& object = peer.session->Object();
    peer.popup = &object.AddComponent<TestPopup>();
    peer.login = &object.AddComponent<TestLoginScreen>();
    return peer;
  }

  Peer& Client(const std::string& name) {
    clients_.push_back(MakePeer());
    Peer& peer = clients_.back();
    peer.session->id = name;
    peer.session->networkAddress = "127.0.0.1:" + std::to_string(port_);
    EXPECT_TRUE(peer.session->StartClient());
    return peer;
  }

  void Frame() {
    server_.scene->RunFrame(0.01);
    for (auto& client : clients_) client.scene->RunFrame(0.01);
    for (auto* raw : raws_) raw->Service();
  }

  // Runs frames until the condition holds; false after three seconds.
  bool PumpUntil(const std::function<bool()>& condition) {
    return test::PumpUntil([this] { Frame(); }, condition);
  }
  void PumpFor(int frames) {
    for (int i = 0; i < frames; ++i) {
      Frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }

  bool InLobby(const std::string& name) const {
    for (const auto& [connection, lobbyName] : server_.session->lobby) {
      if (lobbyName == name) return true;
    }
    return false;
  }
  Player* PlayerObject(const std::string& name) const {
    for (NetworkIdentity* identity : server_.session->ServerObjects().Spawned()) {
      if (identity->Object().name == name) return identity->Object().GetComponent<Player>();
    }
    return nullptr;
  }

  std::filesystem::path dataDir_;
  test::LogCapture log_;
  Tuning tuning_;
  Peer server_;
  uint16_t port_ = 0;
  std::deque<Peer> clients_;  // references to elements stay valid as clients join
  std::vector<test::RawEnetPeer*> raws_;
};

}  // namespace vox
