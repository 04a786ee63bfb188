#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace vox {

Scene& Component::GetScene() const { return object_->GetScene(); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  object_->RefreshActivation();
}

bool Component::IsActive() const { return enabled_ && object_->ActiveInHierarchy(); }

bool Component::CallHandler(std::string_view, const HandlerArgs&) { return false; }

void Component::Invoke(std::string_view handler, double delay) {
  GetScene().timers.Start(*this, handler, delay, 0.0);
}

void Component::InvokeRepeating(std::string_view handler, double delay, double period) {
  GetScene().timers.Start(*this, handler, delay, period);
}

void Component::CancelInvoke(std::string_view handler) { GetScene().timers.Cancel(*this, handler); }

bool Component::IsInvoking(std::string_view handler) const {
  return GetScene().timers.IsRunning(*this, handler);
}

}  // namespace vox
