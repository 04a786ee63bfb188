#pragma once
// One chat channel as the chat component and its window see it: the prefix that selects it in
// typed input, the tags shown after the name on sent and on received lines, and its colour.
#include <string>
#include <utility>

#include <glm/vec4.hpp>

namespace vox {

struct ChannelInfo {
  std::string command;
  std::string identifierOut;
  std::string identifierIn;
  glm::vec4 color{1.0f};

  ChannelInfo(std::string commandPrefix, std::string tagOut, std::string tagIn, glm::vec4 lineColor)
      : command(std::move(commandPrefix)),
        identifierOut(std::move(tagOut)),
        identifierIn(std::move(tagIn)),
        color(lineColor) {}
};

}  // namespace vox
