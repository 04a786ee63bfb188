#pragma once
// The view rotation of the first-person character: "Mouse X" turns the body about the vertical
// axis, "Mouse Y" tilts the camera about its horizontal axis, up positive, the tilt held between
// MinimumX (looking up) and MaximumX (looking down) degrees. A plain record that the movement
// controller owns and calls each frame.
//
// Directions as everywhere in the world: forward +z, right +x, up +y. A turn by a positive angle
// about +y takes forward towards right; about +x, forward towards down.
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Transform.h"

namespace vox {

class Input;

struct MouseLook {
  float XSensitivity = 2.0f;  // degrees of body turn per unit of "Mouse X"
  float YSensitivity = 2.0f;  // degrees of camera tilt per unit of "Mouse Y"
  bool clampVerticalRotation = true;
  float MinimumX = -90.0f;
  float MaximumX = 90.0f;
  bool smooth = false;
  float smoothTime = 5.0f;  // fraction of the way to the target per second while smooth
  bool lockCursor = true;   // the view turns only while this is set
  glm::quat m_CharacterTargetRot{1.0f, 0.0f, 0.0f, 0.0f};
  glm::quat m_CameraTargetRot{1.0f, 0.0f, 0.0f, 0.0f};

  // Both targets become the current rotations. `camera` is the camera's placement relative to
  // the character, here and in LookRotation.
  void Init(const Transform& character, const Transform& camera);
  // Turns the targets by this frame's mouse axes and moves the rotations onto them, at once or,
  // while smooth, by smoothTime x deltaTime of the way. Does nothing while lockCursor is false.
  void LookRotation(Transform& character, Transform& camera, const Input& input, float deltaTime);
  // q scaled to w = 1 (not to unit length), its tilt about x then held to [MinimumX, MaximumX]
  // degrees. A half turn (w = 0) counts as 180 degrees towards the side of x, y and z kept.
  glm::quat ClampRotationAroundXAxis(glm::quat q) const;
  // Sets lockCursor: false stops the view turning (a panel is open and the pointer is for its
  // slots), true lets it turn again. The pointer itself is the window's (PointerCapture).
  void SetCursorLock(bool value);

 private:
  void TiltCameraTarget(float degrees);
};

}  // namespace vox
