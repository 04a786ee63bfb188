#pragma once
// The chat window as the chat component sees it: where every line to show goes. The component
// finds it in its scene when a line arrives (there is at most one); a process without a window (a
// dedicated server, a test) has none and the line goes nowhere, a bot has its own that prints.
namespace vox {

struct MessageInfo;

class ChatView {
 public:
  virtual ~ChatView() = default;
  virtual void AddMessage(const MessageInfo& message) = 0;
};

}  // namespace vox
