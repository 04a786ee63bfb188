/*
 * Turns the state of one invisible ImGui button into pointer, drag and drop events. Draw delivers
 * enter, exit, press and click, then lets the area act as drag source and as drop target;
 * FinishFrame later ends drags that were not carried on in the frame. Two process-wide lists, of
 * live areas and of dragging ones, let code that holds an area's pointer across handlers check
 * that it still exists. Per-frame facts are stored as frame numbers, so they expire without being
 * reset.
 */
#include "engine/gui/UIPointerArea.h"

#include <algorithm>
#include <vector>

#include <imgui.h>
#include <imgui_internal.h>

#include "engine/gui/UIElementRect.h"

namespace vox {

namespace {

constexpr const char* kPayloadType = "UIPointerArea";

// What a drag carries: the source, and its serial to tell it from a later area at that address.
struct DragPayload {
  UIPointerArea* area;
  uint64_t serial;
};

struct AreaEntry {
  UIPointerArea* area;
  uint64_t serial;
};

// One gui context per process, so one registry: every live area, and those with a drag under way.
std::vector<AreaEntry>& LiveAreas() {
  static std::vector<AreaEntry> areas;
  return areas;
}
std::vector<UIPointerArea*>& DraggingAreas() {
  static std::vector<UIPointerArea*> areas;
  return areas;
}
uint64_t NextSerial() {
  static uint64_t next = 1;
  return next++;
}

// Matches address and serial together: if area 7 dies during its drag and area 8 is created at the
// same address, the payload's 7 matches no entry and the result is null.
UIPointerArea* LiveArea(const DragPayload& payload) {
  for (const AreaEntry& entry : LiveAreas()) {
    if (entry.area == payload.area && entry.serial == payload.serial) return entry.area;
  }
  return nullptr;
}

PointerButton ButtonOf(int imguiButton) {
  switch (imguiButton) {
    case ImGuiMouseButton_Right: return PointerButton::Secondary;
    case ImGuiMouseButton_Middle: return PointerButton::Middle;
    default: return PointerButton::Primary;
  }
}

PointerEvent EventAtPointer(PointerButton button) {
  const ImVec2 pointer = ImGui::GetIO().MousePos;
  return PointerEvent{button, pointer.x, pointer.y};
}

}  // namespace

UIPointerArea::UIPointerArea() : serial_(NextSerial()) { LiveAreas().push_back(AreaEntry{this, serial_}); }

UIPointerArea::~UIPointerArea() {
  // Both lists hold raw pointers, so the area must leave both before its memory goes.
  std::erase_if(LiveAreas(), [this](const AreaEntry& entry) { return entry.area == this; });
  std::erase(DraggingAreas(), this);
}

bool UIPointerArea::DropHovered() const {
  return ImGui::GetCurrentContext() != nullptr && dropHoveredFrame_ == ImGui::GetFrameCount();
}

// True only between the click in Draw and the start of the next gui frame, when the frame count
// moves on.
bool UIPointerArea::Clicked(PointerButton button) const {
  return ImGui::GetCurrentContext() != nullptr && clickedFrame_ == ImGui::GetFrameCount() && pressedButton_ == button;
}

void UIPointerArea::Deliver(const Handler& handler, PointerButton button) const {
  if (handler) handler(EventAtPointer(button));
}

void UIPointerArea::Draw(float width, float height) {
  ImGui::PushID(this);
  const bool clicked = ImGui::InvisibleButton("##area", ImVec2(width, height),
                                              ImGuiButtonFlags_MouseButtonLeft | ImGuiButtonFlags_MouseButtonRight |
                                                  ImGuiButtonFlags_MouseButtonMiddle);
  ImGui::PopID();
  rect = LastItemRect();
  drawnFrame_ = ImGui::GetFrameCount();

  const bool hovered = ImGui::IsItemHovered();
  // Compares with the state of the previous Draw, so enter and exit fire on a change, not every
  // frame.
  if (hovered != hovered_) {
    hovered_ = hovered;
    Deliver(hovered ? onEnter : onExit, PointerButton::Primary);
  }
  if (ImGui::IsItemActivated()) {
    // Remembered here because the later up and click events report this same button.
    pressedButton_ = ButtonOf(ImGui::GetCurrentContext()->ActiveIdMouseButton);
    Deliver(onDown, pressedButton_);
  }
  // Runs before the click test, so a plain click delivers onUp and then onClick.
  if (ImGui::IsItemDeactivated()) Deliver(onUp, pressedButton_);
  // ImGui reports no press for a release that ends a drag, so a click is never also a drop.
  if (clicked) {
    clickedFrame_ = drawnFrame_;
    Deliver(onClick, pressedButton_);
  }
  // Both helpers act on ImGui's last item, so no other item may be submitted between the button
  // above and these calls.
  HandleDragSource();
  HandleDropTarget();
}

void UIPointerArea::HandleDragSource() {
  if (!ImGui::BeginDragDropSource(ImGuiDragDropFlags_SourceNoPreviewTooltip)) return;
  const DragPayload payload{this, serial_};
  // ImGui copies the bytes, so the payload can be a local variable.
  ImGui::SetDragDropPayload(kPayloadType, &payload, sizeof payload);
  ImGui::EndDragDropSource();
  // Runs on the first frame of a drag only; that frame delivers onBeginDrag and then the first
  // onDrag.
  if (!dragging_) {
    dragging_ = true;
    dragButton_ = ButtonOf(ImGui::GetCurrentContext()->DragDropMouseButton);
    DraggingAreas().push_back(this);
    Deliver(onBeginDrag, dragButton_);
  }
  // Marks the drag as carried in this frame, which keeps FinishFrame from ending it.
  dragFrame_ = ImGui::GetFrameCount();
  Deliver(onDrag, dragButton_);
}

void UIPointerArea::HandleDropTarget() {
  if (!ImGui::BeginDragDropTarget()) return;
  // Accepting before delivery returns the payload while the drag merely hovers, which feeds
  // DropHovered; IsDelivery then singles out the release.
  const ImGuiDragDropFlags flags = ImGuiDragDropFlags_AcceptBeforeDelivery | ImGuiDragDropFlags_AcceptNoDrawDefaultRect;
  if (const ImGuiPayload* payload = ImGui::AcceptDragDropPayload(kPayloadType, flags)) {
    dropHoveredFrame_ = ImGui::GetFrameCount();
    if (payload->IsDelivery() && payload->DataSize == static_cast<int>(sizeof(DragPayload))) {
      UIPointerArea* source = LiveArea(*static_cast<const DragPayload*>(payload->Data));
      const PointerButton button = ButtonOf(ImGui::GetCurrentContext()->DragDropMouseButton);
      if (source != nullptr && onDrop) onDrop(*source, EventAtPointer(button));
    }
  }
  ImGui::EndDragDropTarget();
}

void UIPointerArea::FinishFrame() {
  if (ImGui::GetCurrentContext() == nullptr) return;
  const int frame = ImGui::GetFrameCount();
  // A copy: a handler may destroy areas, which leave the list.
  const std::vector<UIPointerArea*> dragging = DraggingAreas();
  for (UIPointerArea* area : dragging) {
    // A handler run for an earlier area may have destroyed this one, so the copied pointer is
    // looked up before it is followed.
    if (std::find(DraggingAreas().begin(), DraggingAreas().end(), area) == DraggingAreas().end()) continue;
    // On release the source no longer carries the drag: last carried in frame 120 and released in
    // 121, it differs from 121 and ends now.
    if (area->dragFrame_ == frame) continue;
    // List and flag are cleared before any handler runs, so handlers see Dragging() as false and
    // nothing needs writing to the area afterwards.
    std::erase(DraggingAreas(), area);
    area->dragging_ = false;
    const PointerEvent end = EventAtPointer(area->dragButton_);
    // ImGui never offers a drag to its own source; released over it, the source is its own target.
    if (area->drawnFrame_ == frame && area->rect.Contains(end.x, end.y) && area->onDrop) {
      area->onDrop(*area, end);
    }
    // onDrop may have destroyed the area, so it is looked up again before onEndDrag is read.
    if (std::find_if(LiveAreas().begin(), LiveAreas().end(), [area](const AreaEntry& e) { return e.area == area; }) ==
        LiveAreas().end()) {
      continue;
    }
    if (area->onEndDrag) area->onEndDrag(end);
  }
}

}  // namespace vox
