/*
 * Start schedules a call by name, which CallHandler resolves to DestroyNow, removing the whole
 * object.
 */
#include "game/session/DestroyAfter.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace vox {

void DestroyAfter::Start() { Invoke("DestroyNow", time); }

bool DestroyAfter::CallHandler(std::string_view name, const HandlerArgs& args) {
  // The key must match the string Start passes to Invoke.
  static const HandlerTable<DestroyAfter> kHandlers{{"DestroyNow", &DestroyAfter::DestroyNow}};
  return kHandlers.Call(*this, name, args) || Component::CallHandler(name, args);
}

void DestroyAfter::DestroyNow() { GetScene().Destroy(Object()); }

}  // namespace vox
