/*
 * Carries out the component calls that need its object or scene, both reached through Object() and
 * so usable once it is attached; the object refreshes activation, and the scene's timers hold
 * calls by component and handler name.
 */
#include "engine/core/Component.h"

#include <new>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace vox {

// The base of every component, tens of thousands of them in voxel objects: its table pointer and
// three bytes, which its derived classes' first fields follow.
static_assert(sizeof(Component) <= 16, "Component grew: see its fields");

void* Component::AllocateHeapBlock(size_t bytes, size_t header) {
  // Plain new already aligns to the default, commonly 16: a header of 32 or 64 then needs the
  // aligned form, and FreeHeapBlock must get the same header to pick the matching delete.
  if (header > __STDCPP_DEFAULT_NEW_ALIGNMENT__) return ::operator new(bytes, std::align_val_t{header});
  return ::operator new(bytes);
}

void Component::FreeHeapBlock(void* block, size_t header) {
  if (header > __STDCPP_DEFAULT_NEW_ALIGNMENT__) {
    ::operator delete(block, std::align_val_t{header});
  } else {
    ::operator delete(block);
  }
}

Scene& Component::GetScene() const { return Object().GetScene(); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  Object().RefreshActivation();
}

bool Component::IsActive() const { return enabled_ && Object().ActiveInHierarchy(); }

// A class without handlers inherits this and so reports every name as unknown.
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
