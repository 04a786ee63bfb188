#pragma once
// Which per-frame callbacks a component class has, known from its type when it is added: the scene
// walks only the components that have each one instead of every component of every object (most
// objects, every voxel among them, have none).
//
// A class has a callback when some class between Component and it declares that member: then
// `&T::Update` names that declaration, not Component's. A declaration the caller cannot reach
// (private or protected in the class) is one too, since Component's own is public.
#include <cstdint>
#include <type_traits>

namespace vox {

class Component;

enum FrameCallback : uint8_t {
  kFrameStart = 1 << 0,
  kFrameUpdate = 1 << 1,
  kFrameLateUpdate = 1 << 2,
  kFrameFixedUpdate = 1 << 3,
};

namespace frame_callbacks {

template <class Member>
constexpr bool IsComponentsOwn(Member) {
  return std::is_same_v<Member, void (Component::*)()>;
}

// One line per callback: the member's name cannot be a template argument.
#define VOX_DECLARES_FRAME_CALLBACK(T, member) \
  ([] {                                        \
    if constexpr (requires { &T::member; }) {   \
      return !IsComponentsOwn(&T::member);      \
    } else {                                    \
      return true;                              \
    }                                           \
  }())

template <class T>
constexpr uint8_t Of() {
  uint8_t callbacks = 0;
  if (VOX_DECLARES_FRAME_CALLBACK(T, Start)) callbacks |= kFrameStart;
  if (VOX_DECLARES_FRAME_CALLBACK(T, Update)) callbacks |= kFrameUpdate;
  if (VOX_DECLARES_FRAME_CALLBACK(T, LateUpdate)) callbacks |= kFrameLateUpdate;
  if (VOX_DECLARES_FRAME_CALLBACK(T, FixedUpdate)) callbacks |= kFrameFixedUpdate;
  return callbacks;
}

#undef VOX_DECLARES_FRAME_CALLBACK

}  // namespace frame_callbacks

template <class T>
inline constexpr uint8_t kFrameCallbacksOf = frame_callbacks::Of<T>();

}  // namespace vox
