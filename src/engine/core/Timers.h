#pragma once
// One-shot and repeating timers by handler name. A timer belongs to a component and calls its
// handler through Component::CallHandler when due; timers of a destroyed component are dropped.
// Time is the scene's scaled game time, so a time scale of 0 pauses them.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/FlatHashMap.h"

namespace vox {

class Component;

class Timers {
 public:
  // Starts a timer (period 0 = one shot). A timer of the same component and handler that is
  // already running keeps running too: like repeated invocations, each fires on its own.
  void Start(Component& owner, std::string_view handler, double delay, double period);
  // Cancels every timer of this component and handler.
  void Cancel(Component& owner, std::string_view handler);
  void CancelAll(const Component& owner);
  bool IsRunning(const Component& owner, std::string_view handler) const;

  // Fires every timer due at or before `now`, in due order. A repeating timer fires once per call
  // at most, then is rescheduled a period later.
  void RunDue(double now);
  void SetNow(double now) { now_ = now; }

 private:
  struct Entry {
    Component* owner;
    std::string handler;
    double due;
    double period;
    bool cancelled;
  };
  // Marks a running timer cancelled and counts it off its owner.
  void Stop(Entry& entry);

  std::vector<Entry> entries_;
  // How many running timers each component has: every destroyed component asks (CancelAll), and
  // most have none, so that question must not walk the list.
  FlatHashMap<const Component*, uint32_t, std::hash<const Component*>> running_;
  double now_ = 0.0;
};

}  // namespace vox
