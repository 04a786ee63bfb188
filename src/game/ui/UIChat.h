#pragma once
// The chat window: the lines of the chat (newest last, at most keepHistory), a one-line input
// field and a send button. Chat hands it every line (ChatView); it hands typed text back to the
// Chat of the local player. Every frame (Update):
//   1. the panel is shown exactly while there is a local player; without one nothing else runs;
//   2. the field's character limit is the chat's maxLength;
//   3. an activation key (Return, keypad Enter) released focuses the field;
//   4. the field's end of edit (it loses the keyboard) submits its text only when an activation
//      key went down this frame, then lets the selection go; leaving the field by clicking
//      elsewhere or with Escape submits nothing;
//   5. the send button submits the field's text and lets the selection go.
// A submit puts Chat::OnSubmit's result in the field (empty, or "/w NAME " after a whisper) with
// the caret at its end. A click on a line that has a reply prefix puts that prefix in the field
// and focuses it.
//
// The field holds at most maxLength characters as the user types. ImGui keeps only characters of
// the basic multilingual plane in a field (16-bit ImWchar), so there a character is one UTF-16
// code unit and the field's limit is the chat's. UIChatWindow draws it all.
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/gui/UIButton.h"
#include "engine/gui/UIInputField.h"
#include "engine/gui/UIRect.h"
#include "game/chat/ChatView.h"
#include "game/chat/MessageInfo.h"

namespace vox {

class Chat;
class GameObject;

// One line of the window and where it was last drawn.
struct UIChatLine {
  MessageInfo info;
  UIRect rect;
};

// The leading "<b>...</b>" of a line's content and the plain text after it (one space after the
// markup dropped). Only that first run is markup: everything after it is text as typed, tags and
// all. Content without the leading run is all plain text.
std::pair<std::string_view, std::string_view> SplitLeadingBold(std::string_view content);

class UIChat : public Component, public ChatView {
 public:
  GameObject* panel = nullptr;  // shown or hidden as a whole
  UIInputField messageInput;
  UIButton sendButton;
  std::deque<UIChatLine> lines;  // oldest first
  // Virtual input buttons (assets/bindings.json) that focus the field and submit it.
  std::vector<std::string> activationKeys{"Return", "KeypadEnter"};
  int32_t keepHistory = 100;

  // The field's end of edit: set every frame, replacing the last frame's handler.
  std::function<void(const std::string&)> onEndEdit;

  void AddMessage(const MessageInfo& message) override;
  // Scrolls the line list to the newest line at the next draw.
  void AutoScroll() { scrollToBottom_ = true; }
  // A click on a line: its reply prefix (if any) goes into the field, focused.
  void ClickLine(const UIChatLine& line);

  // The user is at the chat: the field has the keyboard, or is about to get it back (after a
  // submit by key, until the key is released). The window leaves the pointer free meanwhile.
  bool Typing() const { return messageInput.focused || focusRequested_ || refocusOnRelease_; }

  // For UIChatWindow, inside its gui frame.
  bool TakeFocusRequest() { return std::exchange(focusRequested_, false); }
  bool TakeScrollRequest() { return std::exchange(scrollToBottom_, false); }
  // The field lost the keyboard this frame.
  void EndEdit();

 protected:
  void Awake() override;
  void Update() override;

 private:
  bool AnyActivationKey(bool released) const;
  // Runs OnSubmit on the field's text and puts the result back.
  void Submit(Chat& chat);

  bool activationDown_ = false;
  bool focusRequested_ = false;
  bool refocusOnRelease_ = false;
  bool scrollToBottom_ = false;
};

}  // namespace vox
