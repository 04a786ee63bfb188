/*
 * Hands calls from other threads to the scene through a bounded queue. Pushing and counting happen
 * under the mutex; DeliverIncomingCalls empties the queue in one step with TakeAll and sends the
 * messages with the mutex released, so a handler can push without a deadlock. A call that finds no
 * object or no method costs a warning, and the rest still go out.
 */
#include "engine/platform/IncomingCalls.h"

#include <spdlog/spdlog.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace vox {

IncomingCallQueue& IncomingCallQueue::Process() {
  static IncomingCallQueue queue;
  return queue;
}

bool IncomingCallQueue::Push(IncomingCall call) {
  const bool tooLong = call.objectName.size() > kMaxTextBytes || call.methodName.size() > kMaxTextBytes ||
                       call.argument.size() > kMaxTextBytes;
  std::lock_guard lock(mutex_);
  // A full queue refuses the newcomer and keeps the older calls: with 256 waiting, the 257th is
  // dropped.
  if (tooLong || calls_.size() >= kMaxCalls) {
    ++dropped_;
    return false;
  }
  calls_.push_back(std::move(call));
  return true;
}

void IncomingCallQueue::CountDropped() {
  std::lock_guard lock(mutex_);
  ++dropped_;
}

std::vector<IncomingCall> IncomingCallQueue::TakeAll(size_t& dropped) {
  std::lock_guard lock(mutex_);
  dropped = dropped_;
  // Reset under the same lock as the read, so each drop is reported once.
  dropped_ = 0;
  std::vector<IncomingCall> taken;
  // Leaves `calls_` empty without copying any text.
  taken.swap(calls_);
  return taken;
}

void DeliverIncomingCalls(Scene& scene, IncomingCallQueue& queue) {
  size_t dropped = 0;
  // Taken first: a handler may queue further calls (they wait for the next frame).
  const std::vector<IncomingCall> calls = queue.TakeAll(dropped);
  if (dropped > 0) {
    spdlog::warn("android side: calls dropped: {} (more than {} queued in a frame, or a text over {} bytes)", dropped,
                 IncomingCallQueue::kMaxCalls, IncomingCallQueue::kMaxTextBytes);
  }
  for (const IncomingCall& call : calls) {
    GameObject* object = scene.Find(call.objectName);
    if (object == nullptr) {
      spdlog::warn("android side: no object \"{}\" for its call of {}", call.objectName, call.methodName);
      continue;
    }
    if (!object->SendMessage(call.methodName, {HandlerArg(call.argument)})) {
      spdlog::warn("android side: object \"{}\" has no method {}", call.objectName, call.methodName);
    }
  }
}

}  // namespace vox
