#pragma once
// Text with one kind of markup: <b>...</b> shows its part in the bold face. Every other character,
// '<' of anything else included, shows as it is, and an unclosed <b> runs to the end of the text.
// Lines break at '\n' (and, with a wrap width, where a word would pass it).
#include <string>
#include <string_view>
#include <vector>

namespace vox {

struct RichTextRun {
  std::string text;
  bool bold = false;
  friend bool operator==(const RichTextRun&, const RichTextRun&) = default;
};

// The runs of one line each, in order; empty runs are left out (an empty line has none).
std::vector<std::vector<RichTextRun>> ParseRichText(std::string_view markup);

// Draws at the ImGui cursor of the current window.
void DrawRichText(std::string_view markup, float wrapWidth = 0.0f);

}  // namespace vox
