/*
 * Carries chat lines from typed text to the chat window, with a client half and a server half in
 * one component. OnSubmit sorts the input into whisper or local chat and issues a command. The
 * DoMsg methods check the length again and send the line out, and the OnMsg methods build a
 * MessageInfo that AddMessage gives to the scene's ChatView. Whispers find their recipient by
 * object name in a per-scene list, which OnStartServer fills and Unlist empties.
 */
#include "game/chat/Chat.h"

#include <algorithm>
#include <vector>

#include <spdlog/spdlog.h>

#include "engine/core/GameObject.h"
#include "engine/core/LogText.h"
#include "engine/core/Scene.h"
#include "game/chat/ChatView.h"
#include "game/common/Utils.h"

namespace vox {

namespace {

// The server's spawned chats of one scene: a whisper finds its recipient among the players
// without walking every spawned object (most of them voxels).
struct ServerChats {
  std::vector<Chat*> all;
};

bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

}  // namespace

// Counts UTF-16 units, not bytes: a two-byte "é" counts 1, a four-byte emoji 2. A malformed byte
// counts 1 and is stepped over alone, so counting picks up again at the next valid character.
size_t Chat::MessageLength(std::string_view utf8) {
  size_t units = 0;
  size_t i = 0;
  while (i < utf8.size()) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    // The high bits of the first byte give the sequence length: 110 means 2, 1110 means 3, 11110
    // means 4. Anything else from 0x80 up gives 0, which is invalid.
    const size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    // The bounds test comes first, so the loop below never reads past a sequence cut off at the
    // end.
    bool valid = length != 0 && i + length <= utf8.size();
    for (size_t k = 1; valid && k < length; ++k) valid = (static_cast<unsigned char>(utf8[i + k]) & 0xC0) == 0x80;
    // Four bytes hold a character beyond U+FFFF: a surrogate pair in UTF-16.
    units += valid && length == 4 ? 2 : 1;
    i += valid ? length : 1;
  }
  return units;
}

bool Chat::FitsLength(std::string_view message) const {
  // The sign is tested before the cast, since -1 as size_t would allow any length. A negative
  // maxLength refuses every message, even an empty one.
  return maxLength >= 0 && MessageLength(message) <= static_cast<size_t>(maxLength);
}

std::string Chat::ParseGeneral(std::string_view command, std::string_view text) {
  // The command must be followed by a space and is cut off with it: with "/w", "/w Bob hi" gives
  // "Bob hi", while "/w" and "/wBob hi" give an empty string.
  if (text.size() <= command.size() || !StartsWith(text, command) || text[command.size()] != ' ') return {};
  return std::string(text.substr(command.size() + 1));
}

std::pair<std::string, std::string> Chat::ParsePM(std::string_view command, std::string_view text) {
  const std::string argument = ParseGeneral(command, text);
  // Splits at the first space only, so "Bob hi there" becomes "Bob" and "hi there". A doubled
  // space after the command puts that space at 0 and leaves the name empty, which OnSubmit
  // refuses.
  const size_t space = argument.find(' ');
  if (argument.empty() || space == std::string::npos) return {};
  return {argument.substr(0, space), argument.substr(space + 1)};
}

// The result is the text for the input field: empty after a local message or refused input, the
// whisper prefix after a whisper so the next one can follow, and the unchanged text when it is too
// long.
std::string Chat::OnSubmit(const std::string& text) {
  if (!IsClient()) {
    spdlog::warn("Chat.OnSubmit called without an active client");
    return {};
  }
  if (IsNullOrWhiteSpace(text)) return {};
  if (StartsWith(text, whisper.command)) {
    auto [name, message] = ParsePM(whisper.command, text);
    if (IsNullOrWhiteSpace(name) || IsNullOrWhiteSpace(message)) {
      spdlog::info("invalid whisper format: {}/{}", LogText(name), LogText(message));
      return {};
    }
    if (name == Object().name) {
      spdlog::info("cant whisper to self");
      return {};
    }
    // The server would drop it: keep it in the field, to be shortened.
    if (!FitsLength(message)) return text;
    CmdMsgWhisper(name, message);
    return WhisperPrefix(name);
  }
  // Must come after the whisper test, as that command may start with a slash too. Other slash
  // texts are dropped here, not shown to everyone as chat.
  if (StartsWith(text, "/")) return {};
  if (!FitsLength(text)) return text;
  CmdMsgLocal(text);
  return {};
}

void Chat::AddMessage(const MessageInfo& message) {
  if (!IsClient()) {
    spdlog::warn("Chat.AddMessage called without an active client");
    return;
  }
  // Without a ChatView in the scene the line is dropped.
  if (auto* view = GetScene().FindObjectOfType<ChatView>()) view->AddMessage(message);
}

// ---- server ----

void Chat::DoMsgLocal(const std::string& message) {
  // OnSubmit has checked this on the client, but the server applies its own limit to what arrives.
  if (!FitsLength(message)) return;
  RpcMsgLocal(Object().name.str(), message);
}

void Chat::DoMsgWhisper(const std::string& playerName, const std::string& message) {
  if (!FitsLength(message)) return;
  Chat* recipient = FindServerChat(playerName);
  // An unknown name ends the whisper silently: the sender gets no echo line either.
  if (recipient == nullptr) return;
  // Each side gets the other's name: the recipient sees who wrote, the sender sees whom the
  // message reached.
  recipient->TargetMsgWhisperFrom(Object().name.str(), message);
  TargetMsgWhisperTo(recipient->Object().name.str(), message);
}

Chat* Chat::FindServerChat(const std::string& name) const {
  for (Chat* chat : GetScene().Service<ServerChats>().all) {
    // With equal names the chat listed first wins. Objects already marked destroyed are passed
    // over while they are still in the list.
    if (chat->Object().name == name && !chat->Object().IsDestroyed()) return chat;
  }
  return nullptr;
}

void Chat::OnStartServer() {
  // The flag keeps a repeated start from listing this chat twice.
  if (listed_) return;
  listed_ = true;
  GetScene().Service<ServerChats>().all.push_back(this);
}

// Reached from both destroy hooks, whichever runs first; the second finds listed_ false and does
// nothing. Without the removal the list would keep a dangling pointer.
void Chat::Unlist() {
  if (!listed_) return;
  listed_ = false;
  auto& all = GetScene().Service<ServerChats>().all;
  all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

void Chat::OnNetworkDestroy() { Unlist(); }
void Chat::OnDestroy() { Unlist(); }

// ---- client ----

void Chat::OnMsgLocal(const std::string& sender, const std::string& message) {
  // Own lines are recognised by name alone, so a line from another player of the same name gets
  // the outgoing tag too.
  const std::string& identifier = sender != Object().name ? local.identifierIn : local.identifierOut;
  AddMessage(MessageInfo(sender, identifier, message, WhisperPrefix(sender), local.color, ChatLineKind::Local));
}

void Chat::OnMsgWhisperFrom(const std::string& sender, const std::string& message) {
  AddMessage(MessageInfo(sender, whisper.identifierIn, message, WhisperPrefix(sender), whisper.color,
                         ChatLineKind::WhisperFrom));
}

void Chat::OnMsgWhisperTo(const std::string& receiver, const std::string& message) {
  AddMessage(MessageInfo(receiver, whisper.identifierOut, message, WhisperPrefix(receiver), whisper.color,
                         ChatLineKind::WhisperTo));
}

void Chat::OnMsgInfo(const std::string& message) {
  // In the log too: a session without a window (a test, a bot run with logs) still tells of it.
  spdlog::info("{}", LogText(message));
  AddMessage(MessageInfo("", info.identifierIn, message, "", info.color, ChatLineKind::Info));
}

// Adds help and two sample lines to the local window; nothing is sent. The samples use the whisper
// and local colours but are of kind Info, so they can be told from real messages.
void Chat::OnStartLocalPlayer() {
  AddMessage(MessageInfo("", info.identifierIn, "Just type a message here to chat!", "", info.color, ChatLineKind::Info));
  AddMessage(MessageInfo("", info.identifierIn, "  Use /w NAME to whisper a player", "", info.color, ChatLineKind::Info));
  AddMessage(MessageInfo("", info.identifierIn, "  Or click on a message to reply", "", info.color, ChatLineKind::Info));
  AddMessage(MessageInfo("Someone", whisper.identifierIn, "Are you there?", WhisperPrefix("Someone"), whisper.color,
                         ChatLineKind::Info));
  AddMessage(MessageInfo("Someone", local.identifierIn, "Hello!", "", local.color, ChatLineKind::Info));
}

}  // namespace vox
