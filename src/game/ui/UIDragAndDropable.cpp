/*
 * Turns pointer events on a slot into a drag image and into messages for the local player's
 * PlayerDndHandling. Awake ties the slot's pointer area to the handlers; a drag then runs through
 * begin, drag and end on the source slot, while the drop arrives at the target slot. The target
 * marks the source through draggedToSlot and the source's end handler reads that flag, so the drop
 * has to be delivered before the end of the drag. The image object is held in currentlyDragged
 * from the begin until the end, a disable or a destroy removes it.
 */
#include "game/ui/UIDragAndDropable.h"

#include <charconv>

#include <imgui.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/gui/GuiTextures.h"
#include "game/entities/LocalPlayer.h"
#include "game/ui/UIDragAndDropHandling.h"
#include "game/ui/UIShowToolTip.h"

namespace vox {

namespace {
// Null without a local player or while that player has no handling component; the callers then
// send nothing, though the drag image still comes and goes.
PlayerDndHandling* LocalDispatcher(Scene& scene) {
  Player* player = ClientLocalPlayer(scene);
  return player != nullptr ? player->Object().GetComponent<PlayerDndHandling>() : nullptr;
}

GameObject& TopOfHierarchy(GameObject& object) {
  GameObject* top = &object;
  while (top->Parent() != nullptr) top = top->Parent();
  return *top;
}
}  // namespace

int SlotIndexOf(const GameObject& slot) {
  const std::string_view name = slot.name.view();
  int value = 0;
  const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), value);
  // from_chars stops at the first character it can't use, so the end check rejects a name with a
  // tail: "12" gives 12, "12a" parses 12 but returns 0, and an empty name fails with an error and
  // returns 0.
  if (error != std::errc() || end != name.data() + name.size()) return 0;
  return value;
}

void UIDragAndDropable::Awake() {
  // OnDrop is handed the source's area, not its component; owner is the way back from one to the
  // other.
  area.owner = this;
  area.onBeginDrag = [this](const PointerEvent& event) { OnBeginDrag(event); };
  area.onDrag = [this](const PointerEvent& event) { OnDrag(event); };
  area.onEndDrag = [this](const PointerEvent& event) { OnEndDrag(event); };
  area.onDrop = [this](UIPointerArea& source, const PointerEvent& event) { OnDrop(source, event); };
  area.onClick = [this](const PointerEvent& event) { OnPointerClick(event); };
  // The slot's tooltip hears the pointer through the same area; a disabled one hears nothing.
  area.onEnter = [this](const PointerEvent&) {
    if (auto* tooltip = Object().GetComponent<UIShowToolTip>(); tooltip != nullptr && tooltip->IsActive()) {
      tooltip->OnPointerEnter();
    }
  };
  area.onExit = [this](const PointerEvent&) {
    if (auto* tooltip = Object().GetComponent<UIShowToolTip>(); tooltip != nullptr && tooltip->IsActive()) {
      tooltip->OnPointerExit();
    }
  };
}

void UIDragAndDropable::OnBeginDrag(const PointerEvent& event) {
  if (!IsActive() || !dragable || event.button != button || !drageeTemplate) return;
  // A begin that follows another without an end between them would otherwise leave the former
  // image in the scene with nothing pointing at it.
  DestroyDragImage();
  GameObject& dragged = drageeTemplate(GetScene());
  // Holds the place of the slot's object until the first OnDrag moves the image to the pointer.
  dragged.transform.position = Object().transform.position;
  if (auto* picture = dragged.GetComponent<UIDragImage>(); picture != nullptr && image != nullptr) {
    picture->image.sprite = image->sprite;
  }
  // Made last, so drawn over every other window; kept with the root of the slot's interface.
  dragged.SetParent(&TopOfHierarchy(Object()));
  currentlyDragged = &dragged;
}

void UIDragAndDropable::OnDrag(const PointerEvent& event) {
  if (!dragable || event.button != button || currentlyDragged == nullptr) return;
  currentlyDragged->transform.position = glm::vec3(event.x, event.y, 0.0f);
}

void UIDragAndDropable::OnDrop(UIPointerArea& sourceArea, const PointerEvent& event) {
  if (!IsActive() || !dropable || event.button != button) return;
  // static_cast checks nothing at run time, so each area that can be dropped here must have a
  // UIDragAndDropable, or null, as its owner.
  auto* source = static_cast<UIDragAndDropable*>(sourceArea.owner);
  if (source == nullptr) return;
  // Set before the self check, so a slot dropped on itself counts as taken: no message goes out
  // here, and OnEndDrag doesn't report the drag as ended outside.
  source->draggedToSlot = true;
  if (source == this) return;
  if (PlayerDndHandling* handling = LocalDispatcher(GetScene())) {
    handling->OnDragAndDrop(source->Object().GetTag().str(), SlotIndexOf(source->Object()), Object().GetTag().str(),
                            SlotIndexOf(Object()));
  }
}

void UIDragAndDropable::OnEndDrag(const PointerEvent& event) {
  // Comes before the checks, so the image goes even if dragable was switched off in the middle of
  // the drag.
  DestroyDragImage();
  if (!dragable || event.button != button) return;
  if (!draggedToSlot) {
    if (PlayerDndHandling* handling = LocalDispatcher(GetScene())) {
      handling->OnDragAndClear(Object().GetTag().str(), SlotIndexOf(Object()));
    }
  }
  draggedToSlot = false;
}

void UIDragAndDropable::OnPointerClick(const PointerEvent& event) {
  if (!IsActive() || event.button != button || !useClick || !ClickCallback) return;
  // A copy: the callback may replace itself.
  const auto callback = ClickCallback;
  callback(Object());
}

void UIDragAndDropable::OnDisable() { DestroyDragImage(); }
void UIDragAndDropable::OnDestroy() { DestroyDragImage(); }

// Can be called repeatedly: the pointer is null after the first call, so an end of drag followed
// by a disable and a destroy removes the image once.
void UIDragAndDropable::DestroyDragImage() {
  if (currentlyDragged == nullptr) return;
  currentlyDragged->SetParent(nullptr);
  GetScene().Destroy(*currentlyDragged);
  currentlyDragged = nullptr;
}

void UIDragImage::OnGui() {
  if (!image.Visible()) return;
  const ImTextureID texture = GuiTextures::Instance().Get(image.sprite);
  if (texture == ImTextureID{}) return;
  const glm::vec3 at = Object().transform.position;
  // The position is the picture's centre: with a size of 48 and the pointer at (100, 100) it spans
  // (76, 76) to (124, 124).
  const ImVec2 min(at.x - size * 0.5f, at.y - size * 0.5f);
  ImGui::GetForegroundDrawList()->AddImage(texture, min, ImVec2(min.x + size, min.y + size), ImVec2(0, 0), ImVec2(1, 1),
                                           IM_COL32(255, 255, 255, 220));
}

}  // namespace vox
