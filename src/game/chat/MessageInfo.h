#pragma once
// One chat line as the window shows it: `content` is "<b>" + sender + identifier + ":</b> " +
// message, where only that leading bold run is markup (the window draws the rest as plain text,
// so a player cannot forge markup by typing tags). `replyPrefix` is the input that starts a reply
// to the line ("/w Bob "), or empty. The parts stay alongside for readers that want them apart
// (the bots print them).
#include <string>
#include <utility>

#include <glm/vec4.hpp>

namespace vox {

// Where a line came from. The welcome lines are Info whatever they look like.
enum class ChatLineKind { Local, WhisperFrom, WhisperTo, Info };

struct MessageInfo {
  std::string content;
  std::string replyPrefix;
  glm::vec4 color{1.0f};
  ChatLineKind kind = ChatLineKind::Info;
  std::string sender;      // the name part: the sender, or the receiver of a whisper sent
  std::string identifier;  // the tag after the name: "(FROM)", "(TO)", "(Info)" or empty
  std::string message;     // the text alone

  MessageInfo(std::string name, std::string tag, std::string text, std::string reply, glm::vec4 lineColor,
              ChatLineKind lineKind)
      : content("<b>" + name + tag + ":</b> " + text),
        replyPrefix(std::move(reply)),
        color(lineColor),
        kind(lineKind),
        sender(std::move(name)),
        identifier(std::move(tag)),
        message(std::move(text)) {}

  // The bold run at the start of `content` ("NAME(TAG):"), without its markup.
  std::string NamePart() const { return sender + identifier + ":"; }
};

}  // namespace vox
