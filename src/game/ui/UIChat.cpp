/*
 * Keeps the chat's lines and turns key presses, the send button and the field's end of edit into
 * submits to the local player's Chat. Update rebuilds the handlers each frame around the current
 * Chat, and the window's draw code fires them later through EndEdit and the button.
 */
#include "game/ui/UIChat.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/gui/Selection.h"
#include "engine/platform/Input.h"
#include "game/chat/Chat.h"
#include "game/entities/LocalPlayer.h"

namespace vox {

// Both results are views into `content`, which must outlive them. "<b>Ann:</b> hi" gives "Ann:"
// and "hi"; without a closing tag the whole content comes back as plain text.
std::pair<std::string_view, std::string_view> SplitLeadingBold(std::string_view content) {
  constexpr std::string_view kOpen = "<b>";
  constexpr std::string_view kClose = "</b>";
  if (content.substr(0, kOpen.size()) != kOpen) return {{}, content};
  const size_t close = content.find(kClose, kOpen.size());
  if (close == std::string_view::npos) return {{}, content};
  std::string_view rest = content.substr(close + kClose.size());
  if (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
  return {content.substr(kOpen.size(), close - kOpen.size()), rest};
}

void UIChat::Awake() {
  sendButton.label = "Send";
  messageInput.hint = "Press Enter to chat";
}

bool UIChat::AnyActivationKey(bool released) const {
  const Input& input = Input::Of(GetScene());
  for (const std::string& key : activationKeys) {
    if (released ? input.GetButtonUp(key) : input.GetButtonDown(key)) return true;
  }
  return false;
}

void UIChat::Update() {
  Player* player = ClientLocalPlayer(GetScene());
  if (panel != nullptr) panel->SetActive(player != nullptr);
  activationDown_ = false;
  Chat* chat = player != nullptr ? player->Object().GetComponent<Chat>() : nullptr;
  if (chat == nullptr) {
    // The handlers hold a raw Chat pointer from an earlier frame, so they are dropped along with
    // the player.
    focusRequested_ = refocusOnRelease_ = false;
    onEndEdit = nullptr;
    sendButton.onClick = nullptr;
    return;
  }
  messageInput.characterLimit = chat->maxLength;
  if (AnyActivationKey(true)) {
    focusRequested_ = true;
    refocusOnRelease_ = false;
  }
  activationDown_ = AnyActivationKey(false);
  onEndEdit = [this, chat](const std::string&) {
    if (activationDown_) {
      Submit(*chat);
      // Keeps Typing() true while the key is still held; its release then turns this into a focus
      // request.
      refocusOnRelease_ = true;
    }
    DeselectCarefully();
  };
  sendButton.onClick = [this, chat] {
    Submit(*chat);
    DeselectCarefully();
  };
}

void UIChat::Submit(Chat& chat) { messageInput.text = chat.OnSubmit(messageInput.text); }

void UIChat::EndEdit() {
  if (onEndEdit) onEndEdit(messageInput.text);
}

void UIChat::AddMessage(const MessageInfo& message) {
  // A keepHistory of 0 or less counts as 1, since a limit of 0 would keep the loop popping from an
  // empty deque.
  const size_t keep = static_cast<size_t>(keepHistory > 0 ? keepHistory : 1);
  while (lines.size() >= keep) lines.pop_front();
  lines.push_back(UIChatLine{message, UIRect{}});
  AutoScroll();
}

void UIChat::ClickLine(const UIChatLine& line) {
  if (line.info.replyPrefix.empty()) return;
  messageInput.text = line.info.replyPrefix;
  focusRequested_ = true;
}

}  // namespace vox
