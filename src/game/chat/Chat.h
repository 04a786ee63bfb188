#pragma once
// The chat of one player object: turns what the local user types into chat commands, delivers
// them on the server, and turns what arrives into coloured lines for the chat window (ChatView).
//
// Channels: local (every client observing the sender's player object: the players nearby, the
// sender included), whisper (one player, by exact character name) and info (the welcome lines,
// written locally, and TargetMsgInfo lines from the server, such as the death notice).
//
// No replicated state. Every command and call travels on channel 1 (unreliable): a lost line is
// not resent. Calls, all strings, in this order:
//   Chat.CmdMsgLocal            message                 owner's client -> server
//   Chat.CmdMsgWhisper          playerName, message     owner's client -> server
//   Chat.RpcMsgLocal            sender, message         server -> observers of the sender
//   Chat.TargetMsgWhisperFrom   sender, message         server -> the recipient
//   Chat.TargetMsgWhisperTo     receiver, message       server -> the sender
//   Chat.TargetMsgInfo          message                 server -> the owner
//
// A message longer than maxLength UTF-16 code units is refused on both sides: the client does not
// send it, and a server that gets one anyway drops it without a word.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "engine/net/NetworkBehaviour.h"
#include "engine/net/SyncFields.h"
#include "game/chat/ChannelInfo.h"
#include "game/chat/MessageInfo.h"

namespace vox {

class Chat : public NetworkBehaviour {
 public:
  ChannelInfo whisper{"/w", "(TO)", "(FROM)", glm::vec4(1.0f, 0.0f, 1.0f, 1.0f)};
  ChannelInfo local{"", "", "", glm::vec4(1.0f, 1.0f, 1.0f, 1.0f)};
  ChannelInfo info{"", "(Info)", "(Info)", glm::vec4(1.0f, 0.0f, 0.0f, 1.0f)};
  // The longest message delivered, in UTF-16 code units; the window's input field holds no more.
  int32_t maxLength = 70;

  Chat() { channel = kChannelUnreliable; }

  // The length maxLength counts: UTF-16 code units (a character beyond U+FFFF counts two; a byte
  // that is not part of well-formed UTF-8 counts one, as its replacement character would).
  static size_t MessageLength(std::string_view utf8);
  bool FitsLength(std::string_view message) const;

  // Client: handles one typed line and returns what the input field keeps: empty, or after a
  // whisper sent "/w NAME " ready for the next one. Sends nothing for blank input, malformed
  // whispers, whispers to oneself, other slash commands and messages over maxLength (which stay in
  // the field, to be shortened). Without an active client: a warning, nothing sent, "".
  std::string OnSubmit(const std::string& text);
  // The text after `command` and one space, or "" when text does not start so.
  static std::string ParseGeneral(std::string_view command, std::string_view text);
  // (player name, message) of "COMMAND NAME MESSAGE": the name ends at the first space after the
  // command's; both empty when there is no name or no space after it.
  static std::pair<std::string, std::string> ParsePM(std::string_view command, std::string_view text);
  // Client: hands the line to the scene's chat window, if there is one.
  void AddMessage(const MessageInfo& message);

  // ---- commands (owner's client) and their server bodies ----
  void CmdMsgLocal(const std::string& message) { Remote::Send<&Chat::DoMsgLocal>(*this, message); }
  void CmdMsgWhisper(const std::string& playerName, const std::string& message) {
    Remote::Send<&Chat::DoMsgWhisper>(*this, playerName, message);
  }
  void DoMsgLocal(const std::string& message);
  void DoMsgWhisper(const std::string& playerName, const std::string& message);

  // ---- calls (server) and their client bodies ----
  void RpcMsgLocal(const std::string& sender, const std::string& message) {
    Remote::Send<&Chat::OnMsgLocal>(*this, sender, message);
  }
  void TargetMsgWhisperFrom(const std::string& sender, const std::string& message) {
    Remote::Send<&Chat::OnMsgWhisperFrom>(*this, sender, message);
  }
  void TargetMsgWhisperTo(const std::string& receiver, const std::string& message) {
    Remote::Send<&Chat::OnMsgWhisperTo>(*this, receiver, message);
  }
  // Server: one information line for this player's own user ("You Died.").
  void TargetMsgInfo(const std::string& message) { Remote::Send<&Chat::OnMsgInfo>(*this, message); }
  void OnMsgLocal(const std::string& sender, const std::string& message);
  void OnMsgWhisperFrom(const std::string& sender, const std::string& message);
  void OnMsgWhisperTo(const std::string& receiver, const std::string& message);
  void OnMsgInfo(const std::string& message);

  // The input that starts a whisper to `name`: "/w NAME ".
  std::string WhisperPrefix(const std::string& name) const { return whisper.command + " " + name + " "; }

  using Remote = RemoteMethodList<
      Chat, NoRemoteMethods,  //
      Command<"Chat.CmdMsgLocal", &Chat::DoMsgLocal, kChannelUnreliable, StringCodec>,
      Command<"Chat.CmdMsgWhisper", &Chat::DoMsgWhisper, kChannelUnreliable, StringCodec, StringCodec>,
      ClientRpc<"Chat.RpcMsgLocal", &Chat::OnMsgLocal, kChannelUnreliable, StringCodec, StringCodec>,
      TargetRpc<"Chat.TargetMsgWhisperFrom", &Chat::OnMsgWhisperFrom, kChannelUnreliable, StringCodec, StringCodec>,
      TargetRpc<"Chat.TargetMsgWhisperTo", &Chat::OnMsgWhisperTo, kChannelUnreliable, StringCodec, StringCodec>,
      TargetRpc<"Chat.TargetMsgInfo", &Chat::OnMsgInfo, kChannelUnreliable, StringCodec>>;
  const RemoteMethodTable* RemoteMethods() const override { return Remote::Table(); }

  // Writes the welcome lines.
  void OnStartLocalPlayer() override;
  void OnStartServer() override;
  void OnNetworkDestroy() override;

 protected:
  void OnDestroy() override;

 private:
  // The spawned chat of the server whose object is named `name`, or nullptr.
  Chat* FindServerChat(const std::string& name) const;
  void Unlist();
  bool listed_ = false;
};

}  // namespace vox
