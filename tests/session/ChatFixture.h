#pragma once
// Players chatting over the loopback: each client's scene has a chat view that records the lines
// it is handed, as the chat window would show them.
#include <string>
#include <vector>

#include "engine/net/ServerReplication.h"
#include "game/chat/Chat.h"
#include "game/chat/ChatView.h"
#include "game/chat/MessageInfo.h"
#include "game/session/NetworkPosition.h"
#include "session/SessionFixture.h"

namespace vox {

class RecordedChat : public Component, public ChatView {
 public:
  void AddMessage(const MessageInfo& message) override { lines.push_back(message); }
  bool Has(const std::string& content) const {
    for (const MessageInfo& line : lines) {
      if (line.content == content) return true;
    }
    return false;
  }
  std::vector<MessageInfo> lines;
};

class ChatFixture : public SessionFixture {
 protected:
  struct Chatter {
    Peer* peer = nullptr;
    RecordedChat* view = nullptr;
    // The chat of the client's own player.
    Chat& chat() const { return *peer->Local()->GetComponent<Chat>(); }
  };

  // A client logged in as `name` with its player spawned, its view holding the welcome lines.
  Chatter Join(const std::string& name) {
    Chatter chatter;
    chatter.peer = &Client(name);
    chatter.view = &chatter.peer->session->Object().AddComponent<RecordedChat>();
    EXPECT_TRUE(PumpUntil([&] {
      return chatter.peer->Local() != nullptr && PlayerObject(name) != nullptr && chatter.view->lines.size() >= 5;
    })) << name << " did not arrive";
    return chatter;
  }

  // Moves a player on the server (its owner follows) and rebuilds who observes whom.
  void Place(const std::string& name, glm::vec3 position) {
    Player* player = PlayerObject(name);
    player->Object().GetComponent<NetworkPosition>()->Teleport(position);
    for (NetworkIdentity* identity : server_.session->ServerObjects().Spawned()) {
      if (identity->Object().GetComponent<Player>() != nullptr) {
        server_.session->ServerObjects().RebuildObservers(*identity, false);
      }
    }
  }

  // Whether `watcher`'s client holds a copy of `name`'s player object.
  bool Sees(const Chatter& watcher, const std::string& name) const {
    return watcher.peer->Copy(PlayerObject(name)->NetId()) != nullptr;
  }
};

}  // namespace vox
