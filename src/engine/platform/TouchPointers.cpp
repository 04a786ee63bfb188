/*
 * Routes each finger to at most one handler. Down offers the finger around and records the taker
 * in fingers_; Move and Up look the owner up there and call it alone. Handlers are held as plain
 * pointers, so each must be removed before it is destroyed.
 */
#include "engine/platform/TouchPointers.h"

#include <algorithm>

namespace vox {

void TouchPointers::AddHandler(PointerHandler* handler) {
  if (handler == nullptr || std::find(handlers_.begin(), handlers_.end(), handler) != handlers_.end()) return;
  handlers_.push_back(handler);
}

void TouchPointers::RemoveHandler(PointerHandler* handler) {
  handlers_.erase(std::remove(handlers_.begin(), handlers_.end(), handler), handlers_.end());
  for (auto& [id, finger] : fingers_) {
    if (finger.owner == handler) finger.owner = nullptr;
  }
}

bool TouchPointers::Down(int64_t id, glm::vec2 position) {
  // The earlier press ends at its last known position, so its owner hears a release with zero
  // delta before the new press is offered.
  if (fingers_.contains(id)) Up(id, fingers_[id].position);
  Finger& finger = fingers_[id];
  finger.position = position;
  const FingerEvent event{id, position, glm::vec2(0.0f)};
  // A copy, the one to ask first at the front: a handler may add or remove handlers while it
  // takes the finger.
  std::vector<PointerHandler*> handlers(handlers_.rbegin(), handlers_.rend());
  // Stable, so equal layers keep the newest-first order of the copy: A and B on layer 0, then C on
  // layer 1, are asked as C, B, A.
  std::stable_sort(handlers.begin(), handlers.end(),
                   [](const PointerHandler* a, const PointerHandler* b) { return a->Layer() > b->Layer(); });
  for (PointerHandler* handler : handlers) {
    // A handler asked earlier may have removed this one, whose pointer in the copy must then not
    // be used.
    if (std::find(handlers_.begin(), handlers_.end(), handler) == handlers_.end()) continue;
    if (handler->Contains(position) && handler->OnPointerDown(event)) {
      // The handler may have removed itself while taking it.
      auto found = fingers_.find(id);
      if (found != fingers_.end() && std::find(handlers_.begin(), handlers_.end(), handler) != handlers_.end()) {
        found->second.owner = handler;
      }
      return true;
    }
  }
  return false;
}

void TouchPointers::Move(int64_t id, glm::vec2 position) {
  auto it = fingers_.find(id);
  if (it == fingers_.end()) return;
  const FingerEvent event{id, position, position - it->second.position};
  it->second.position = position;
  if (it->second.owner != nullptr) it->second.owner->OnPointerMove(event);
}

void TouchPointers::Up(int64_t id, glm::vec2 position) {
  auto it = fingers_.find(id);
  if (it == fingers_.end()) return;
  PointerHandler* owner = it->second.owner;
  const FingerEvent event{id, position, position - it->second.position};
  // Erased before the call, so the owner already sees the finger as lifted and may call back into
  // this class.
  fingers_.erase(it);
  if (owner != nullptr) owner->OnPointerUp(event);
}

void TouchPointers::CancelAll() {
  // Starts from the beginning each time, because OnPointerUp may change fingers_ and leave a kept
  // iterator invalid.
  while (!fingers_.empty()) {
    auto first = fingers_.begin();
    Up(first->first, first->second.position);
  }
}

PointerHandler* TouchPointers::Owner(int64_t id) const {
  auto it = fingers_.find(id);
  return it == fingers_.end() ? nullptr : it->second.owner;
}

}  // namespace vox
