#include "engine/gui/UIInputField.h"

#include <imgui.h>
#include <imgui_stdlib.h>

#include "engine/gui/UIElementRect.h"

namespace vox {

namespace {

bool IsContinuationByte(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

// Byte offset where the code point number `count` starts (or the end of the text).
int OffsetOfCharacter(const char* text, int length, int count) {
  int offset = 0;
  while (offset < length && count > 0) {
    ++offset;
    while (offset < length && IsContinuationByte(text[offset])) ++offset;
    --count;
  }
  return offset;
}

// Keeps the field within its character limit after every edit. The characters just typed or
// pasted sit right before the cursor, so those are the ones dropped.
int EnforceLimit(ImGuiInputTextCallbackData* data) {
  if (data->EventFlag != ImGuiInputTextFlags_CallbackEdit) return 0;
  const auto& field = *static_cast<const UIInputField*>(data->UserData);
  int excess = CountCharacters(std::string(data->Buf, static_cast<size_t>(data->BufTextLen))) - field.characterLimit;
  if (excess <= 0) return 0;
  const int end = data->CursorPos;
  int start = end;
  while (excess > 0 && start > 0) {
    --start;
    while (start > 0 && IsContinuationByte(data->Buf[start])) --start;
    --excess;
  }
  if (end > start) data->DeleteChars(start, end - start);
  if (excess > 0) {  // the cursor was too close to the start: cut the end instead
    const int keep = OffsetOfCharacter(data->Buf, data->BufTextLen, field.characterLimit);
    data->DeleteChars(keep, data->BufTextLen - keep);
  }
  return 0;
}

}  // namespace

int CountCharacters(const std::string& text) {
  int count = 0;
  for (char byte : text) {
    if (!IsContinuationByte(byte)) ++count;
  }
  return count;
}

bool UIInputField::Draw(float width) {
  focused = false;
  if (!shown) {
    rect = UIRect{};
    return false;
  }
  ImGui::PushID(this);
  if (width > 0.0f) ImGui::SetNextItemWidth(width);
  ImGui::BeginDisabled(!interactable);
  const bool limited = characterLimit > 0;
  const bool changed =
      ImGui::InputTextWithHint("##field", hint.c_str(), &text, limited ? ImGuiInputTextFlags_CallbackEdit : 0,
                               limited ? EnforceLimit : nullptr, this);
  ImGui::EndDisabled();
  focused = ImGui::IsItemActive();
  rect = LastItemRect();
  ImGui::PopID();
  return changed;
}

}  // namespace vox
