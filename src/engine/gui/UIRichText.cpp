/*
 * Splits markup into lines of plain and bold runs, then draws each line's runs side by side,
 * switching font for the bold ones. Parsing is a single pass with one bold flag, which carries
 * over line breaks.
 */
#include "engine/gui/UIRichText.h"

#include <imgui.h>

#include "engine/gui/Gui.h"

namespace vox {

namespace {
constexpr std::string_view kBoldOpen = "<b>";
constexpr std::string_view kBoldClose = "</b>";
}  // namespace

std::vector<std::vector<RichTextRun>> ParseRichText(std::string_view markup) {
  // Starts with one line, so empty markup yields a single empty line.
  std::vector<std::vector<RichTextRun>> lines(1);
  bool bold = false;
  std::string run;
  auto endRun = [&] {
    if (!run.empty()) lines.back().push_back(RichTextRun{run, bold});
    run.clear();
  };
  for (size_t i = 0; i < markup.size();) {
    const std::string_view rest = markup.substr(i);
    // Tags count only when they change the state: a second <b> inside bold, or a stray </b>, stays
    // as text. "a<b>b\nc</b>" gives plain a and bold b, then bold c on the next line.
    if (!bold && rest.starts_with(kBoldOpen)) {
      endRun();
      bold = true;
      i += kBoldOpen.size();
    } else if (bold && rest.starts_with(kBoldClose)) {
      endRun();
      bold = false;
      i += kBoldClose.size();
    } else if (markup[i] == '\n') {
      endRun();
      lines.emplace_back();
      ++i;
    } else {
      run += markup[i++];
    }
  }
  endRun();
  return lines;
}

void DrawRichText(std::string_view markup, float wrapWidth) {
  // The wrap position is a window coordinate, not a width: cursor 20 and width 200 give 220.
  if (wrapWidth > 0.0f) ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + wrapWidth);
  for (const std::vector<RichTextRun>& line : ParseRichText(markup)) {
    if (line.empty()) {
      ImGui::NewLine();
      continue;
    }
    for (size_t i = 0; i < line.size(); ++i) {
      if (i > 0) ImGui::SameLine(0.0f, 0.0f);
      if (line[i].bold) ImGui::PushFont(GetGuiFont(GuiFont::Bold));
      const std::string& text = line[i].text;
      ImGui::TextUnformatted(text.data(), text.data() + text.size());
      if (line[i].bold) ImGui::PopFont();
    }
  }
  if (wrapWidth > 0.0f) ImGui::PopTextWrapPos();
}

}  // namespace vox
