#include "engine/core/Timers.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace vox {

void Timers::Start(Component& owner, std::string_view handler, double delay, double period) {
  entries_.push_back(Entry{&owner, std::string(handler), now_ + delay, period, false});
  ++running_[&owner];
}

void Timers::Stop(Entry& entry) {
  if (entry.cancelled) return;
  entry.cancelled = true;
  auto it = running_.find(entry.owner);
  if (it != running_.end() && --it->second == 0) running_.erase(entry.owner);
}

void Timers::Cancel(Component& owner, std::string_view handler) {
  if (running_.find(&owner) == running_.end()) return;
  for (auto& entry : entries_) {
    if (entry.owner == &owner && entry.handler == handler) Stop(entry);
  }
}

void Timers::CancelAll(const Component& owner) {
  if (running_.find(&owner) == running_.end()) return;
  for (auto& entry : entries_) {
    if (entry.owner == &owner) Stop(entry);
  }
}

bool Timers::IsRunning(const Component& owner, std::string_view handler) const {
  if (running_.find(&owner) == running_.end()) return false;
  return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& entry) {
    return !entry.cancelled && entry.owner == &owner && entry.handler == handler;
  });
}

void Timers::RunDue(double now) {
  now_ = now;
  // Collect due timers first: a handler may start or cancel timers.
  std::vector<size_t> due;
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (!entries_[i].cancelled && entries_[i].due <= now) due.push_back(i);
  }
  std::stable_sort(due.begin(), due.end(), [&](size_t a, size_t b) { return entries_[a].due < entries_[b].due; });
  // Fire by copy of the identity; indices stay valid because entries are only appended meanwhile.
  for (size_t index : due) {
    if (entries_[index].cancelled) continue;
    Component* owner = entries_[index].owner;
    // An object destroyed earlier in this frame is already gone for everyone else: its timers
    // would run on a half torn-down object.
    if (owner->Object().IsDestroyed()) {
      Stop(entries_[index]);
      continue;
    }
    std::string handler = entries_[index].handler;
    if (entries_[index].period > 0.0) {
      entries_[index].due += entries_[index].period;
      if (entries_[index].due <= now) entries_[index].due = now + entries_[index].period;
    } else {
      Stop(entries_[index]);
    }
    owner->CallHandler(handler, {});
  }
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.cancelled; }),
                 entries_.end());
}

}  // namespace vox
