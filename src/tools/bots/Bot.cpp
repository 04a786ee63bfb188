#include "Bot.h"

#include "engine/core/GameObject.h"

namespace vox {

NetworkManagerSandbox& Bot::Session() const { return *Object().GetComponent<NetworkManagerSandbox>(); }

void Bot::OnSessionConnected() { output_.Event(index_, "connected"); }

void Bot::Answered() {
  if (answered_) return;
  answered_ = true;
  loginMs_ = (output_.SecondsSinceStart() - connectStart_) * 1000.0;
}

void Bot::OnSessionLoginOk() {
  Answered();
  loggedIn_ = true;
  output_.Event(index_, "login_ok");
  if (scenario_ == Scenario::Login) Leave();
}

void Bot::OnSessionPopup(const std::string& text, bool causesDisconnect) {
  if (!loggedIn_ && causesDisconnect) {
    Answered();
    refused_ = true;
  }
  output_.Event(index_, "popup", {{"text", text}, {"disconnect", causesDisconnect}});
}

void Bot::OnSessionDisconnected() {
  output_.Event(index_, "disconnected");
  if (!answered_) failed_ = true;
  done_ = true;
}

void Bot::OnSessionConnectFailed(const std::string& reason) {
  output_.Event(index_, "connect_failed", {{"reason", reason}});
  failed_ = true;
  connectFailed_ = true;
  done_ = true;
}

void Bot::Leave() {
  if (done_ || leaveStart_) return;
  NetworkManagerSandbox& session = Session();
  NetConnection* connection = session.Client().Connection();
  if (session.Client().Connected() && connection != nullptr && connection->IsOpen()) {
    leaveStart_ = output_.SecondsSinceStart();
    connection->Disconnect();  // the disconnect event arrives with the server's acknowledgement
  } else {
    if (!answered_) failed_ = true;
    session.StopClient();
    done_ = true;
  }
}

void Bot::CheckLeaveTimeout() {
  if (done_ || !leaveStart_) return;
  if (output_.SecondsSinceStart() - *leaveStart_ >= 1.0) {
    Session().StopClient();  // reports "disconnected" through the session
    done_ = true;
  }
}

}  // namespace vox
