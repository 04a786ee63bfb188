/*
 * Splits the work between frames and physics steps. Update turns the view, notices landings and
 * stores a jump press in jumpRequest; FixedUpdate uses up that request, builds moveDir and hands
 * it to the controller. The x and z of moveDir are rebuilt each step, while y carries over in the
 * air and so accumulates the fall speed. Both loops return while controller is null, and Start
 * sets it only for a character driven by this device's user.
 */
#include "game/entities/FirstPersonControllerImproved.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include "engine/core/GameObject.h"
#include "engine/core/JsonNumber.h"
#include "engine/core/Scene.h"
#include "engine/model/LocalPose.h"
#include "engine/model/Renderer.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/platform/Input.h"
#include "game/android/SendMsgAndroidUtil.h"
#include "game/entities/DetectFocus.h"
#include "game/entities/Player.h"

namespace vox {

namespace {
// Two move requests closer than this count as the same.
constexpr float kSameRequest = 0.00001f;
// Far enough to count as "at any depth" for a world whose columns span a few dozen units.
constexpr float kBelowAnyDepth = 1.0e6f;
const glm::vec3 kDown(0.0f, -1.0f, 0.0f);
}  // namespace

// A missing key keeps the present value. Call it before Start, which reads cameraOffset once to
// place the camera.
void FirstPersonControllerImproved::Configure(const nlohmann::json& authored) {
  walkSpeed = JsonNumberOr(authored, "walkSpeed", walkSpeed);
  runSpeed = JsonNumberOr(authored, "runSpeed", runSpeed);
  jumpSpeed = JsonNumberOr(authored, "jumpSpeed", jumpSpeed);
  gravityMultiplier = JsonNumberOr(authored, "gravityMultiplier", gravityMultiplier);
  stickToGroundForce = JsonNumberOr(authored, "stickToGroundForce", stickToGroundForce);
  cameraOffset = JsonNumberOr(authored, "cameraOffset", cameraOffset);
  voxelLayers = JsonNumberOr(authored, "voxelLayers", voxelLayers);
  mouseLook.XSensitivity = JsonNumberOr(authored, "XSensitivity", mouseLook.XSensitivity);
  mouseLook.YSensitivity = JsonNumberOr(authored, "YSensitivity", mouseLook.YSensitivity);
  mouseLook.smooth = authored.value("smooth", mouseLook.smooth);
}

void FirstPersonControllerImproved::Start() {
  SendMsgAndroidUtil::ClickSelectBtn("GameView");
  player_ = Object().GetComponent<Player>();
  if (player_ == nullptr || !player_->IsLocalPlayer() || !Input::Of(GetScene()).FedByDevices()) {
    SetEnabled(false);
    return;
  }
  controller = Object().GetComponent<CharacterController>();
  // The placement is set before the calls below, which derive the player's view and the camera
  // object's pose from it.
  camera.position = glm::vec3(0.0f, cameraOffset, 0.0f);
  camera.rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  mouseLook.Init(Object().transform, camera);
  player_->eyeHeight = cameraOffset;  // the camera never moves on the body, only turns
  HandViewToPlayer();
  if (arm != nullptr) arm->SetActive(true);
  PlaceCameraObject();
}

void FirstPersonControllerImproved::PlaceCameraObject() {
  // Without an arm, a parent or a LocalPose there is nothing to place, and the view still works
  // through the player's yaw and pitch.
  GameObject* cameraObject = arm == nullptr ? nullptr : arm->Parent();
  auto* pose = cameraObject == nullptr ? nullptr : cameraObject->GetComponent<LocalPose>();
  if (pose == nullptr) return;
  pose->position = camera.position;
  pose->rotation = camera.rotation;
}

bool FirstPersonControllerImproved::HasFocus() { return DetectFocus::focused; }

bool FirstPersonControllerImproved::TextInputActive() const {
  return Input::Of(GetScene()).TextInputActive();
}

void FirstPersonControllerImproved::Update() {
  if (controller == nullptr) return;
  // Runs ahead of the held check, so that holding the controls does not let the body reappear.
  for (Renderer* renderer : hideForLocalPlayer) renderer->SetEnabled(false);
  if (held) return;
  const bool grounded = controller->IsGrounded();
  // First frame on the ground: the fall speed is dropped and a new jump is allowed.
  if (!previouslyGrounded && grounded) {
    moveDir.y = 0.0f;
    jumping = false;
  }
  // Walking off an edge: the last ground step left y at -stickToGroundForce, so without this reset
  // the fall would begin at 10 units a second by default. A jump is left out because its upward
  // speed must survive.
  if (!grounded && !jumping && previouslyGrounded) moveDir.y = 0.0f;
  previouslyGrounded = grounded;
  Input& input = Input::Of(GetScene());
  if (HasFocus()) {
    mouseLook.LookRotation(Object().transform, camera, input, static_cast<float>(GetScene().clock.deltaTime));
    HandViewToPlayer();
    PlaceCameraObject();
  }
  // The button reads as down for one frame only, so a stored request is not sampled again, or the
  // next frame would overwrite it with false before a physics step had used it.
  if (!TextInputActive() && !jumpRequest && !jumping) jumpRequest = input.GetButtonDown("Jump");
}

void FirstPersonControllerImproved::FixedUpdate() {
  if (controller == nullptr || held) return;
  Scene& scene = GetScene();
  const Input& input = Input::Of(scene);
  const glm::quat body = Object().transform.rotation;

  // 1. The move request.
  if (HasFocus() && !TextInputActive()) {
    const float speed = runSpeed;
    glm::vec2 stick(input.GetAxis("Horizontal"), input.GetAxis("Vertical"));
    if (glm::dot(stick, stick) > 1.0f) stick = glm::normalize(stick);
    // Uses the body's rotation, not the camera's, so looking up or down does not change the
    // direction of the walk.
    const glm::vec3 desired = body * glm::vec3(0.0f, 0.0f, 1.0f) * stick.y + body * glm::vec3(1.0f, 0.0f, 0.0f) * stick.x;
    if (glm::distance(desired, moveRequest) >= kSameRequest || speed != moveRequestSpeed) {
      moveRequest = desired;
      moveRequestSpeed = speed;
    }
  } else if (moveRequestSpeed != 0.0f) {
    moveRequest = glm::vec3(0.0f);
    moveRequestSpeed = 0.0f;
  }

  // 2-3. Along the ground's plane, at the full speed for any deflection.
  const glm::vec3 normal = GroundNormal();
  glm::vec3 direction = moveRequest;
  // Removes the part that points into or out of the slope. With normal (0, 0.8, 0.6), forward (0,
  // 0, 1) becomes (0, -0.48, 0.64), then (0, -0.6, 0.8) at unit length, so z moves at 6.4 for a
  // speed of 8. A zero normal means no ground was found and leaves the direction level.
  if (normal != glm::vec3(0.0f)) direction -= normal * glm::dot(direction, normal);
  // A zero vector is left alone, since normalizing it would divide by zero and spread NaN into the
  // move.
  if (glm::dot(direction, direction) > 0.0f) direction = glm::normalize(direction);
  moveRequest = direction;
  moveDir.x = direction.x * moveRequestSpeed;
  moveDir.z = direction.z * moveRequestSpeed;

  // 4. Vertical.
  const float step = static_cast<float>(scene.clock.fixedDeltaTime);
  if (heightHolds > 0) {
    moveDir.y = 0.0f;
    // A press made meanwhile is discarded, so the character does not jump once the height is
    // released.
    jumpRequest = false;
  } else if (controller->IsGrounded()) {
    // Assigned rather than added, so the downward push stays constant however long the character
    // stands.
    moveDir.y = -stickToGroundForce;
    if (jumpRequest) {
      jumpRequest = false;
      jumping = true;
      moveDir.y = jumpSpeed;
    }
  } else {
    const PhysicsWorld* world = PhysicsWorld::Find(scene);
    const glm::vec3 gravity = world != nullptr ? world->gravity : glm::vec3(0.0f, -9.81f, 0.0f);
    // With gravity 9.81 down, a multiplier of 2 and a step of 0.02 s, y drops by about 0.39 each
    // step.
    moveDir += gravity * gravityMultiplier * step;
  }

  // 5. Held in the air over a hole in the world.
  if (NothingBelow()) moveDir.y = 0.0f;

  // 6. The move.
  collisionFlags = controller->Move(moveDir * step);
}

// Casts a sphere as wide as the controller from the object's position down half its height. A zero
// vector stands for no hit or no physics world.
glm::vec3 FirstPersonControllerImproved::GroundNormal() const {
  const PhysicsWorld* world = PhysicsWorld::Find(GetScene());
  if (world == nullptr) return glm::vec3(0.0f);
  auto hit = world->SphereCast(Object().transform.position, controller->Radius(), kDown, controller->Height() * 0.5f);
  return hit ? hit->normal : glm::vec3(0.0f);
}

bool FirstPersonControllerImproved::NothingBelow() const {
  const PhysicsWorld* world = PhysicsWorld::Find(GetScene());
  // No physics world counts as a hole, so the character keeps its height instead of falling
  // without end.
  if (world == nullptr) return true;
  return !world->Raycast(Object().transform.position, kDown, kBelowAnyDepth, voxelLayers).has_value();
}

void FirstPersonControllerImproved::OnControllerColliderHit(const ControllerHit& hit) {
  // Only an exact Below stops the push; standing on the ground while also touching a side still
  // pushes.
  if (collisionFlags == CollisionFlags::Below || hit.collider == nullptr || controller == nullptr) return;
  auto* body = hit.collider->Object().GetComponent<RigidBody>();
  if (body == nullptr || body->isKinematic) return;
  // Running into a crate at 8 units a second gives it an impulse of 0.8.
  body->AddImpulseAtPoint(controller->Velocity() * 0.1f, hit.point);
}

glm::vec3 FirstPersonControllerImproved::CameraPosition() const {
  // The offset is turned with the body before it is added, so it stays fixed relative to the
  // character.
  return Object().transform.position + Object().transform.rotation * camera.position;
}

glm::quat FirstPersonControllerImproved::CameraRotation() const { return Object().transform.rotation * camera.rotation; }

void FirstPersonControllerImproved::HandViewToPlayer() {
  if (player_ == nullptr) return;
  const glm::vec3 forward = CameraRotation() * glm::vec3(0.0f, 0.0f, 1.0f);
  // Yaw is 0 facing +z and 90 facing +x; pitch is positive when looking up.
  player_->yaw = glm::degrees(std::atan2(forward.x, forward.z));
  // Rounding can push y slightly past 1, where asin would return NaN, hence the clamp.
  player_->pitch = glm::degrees(std::asin(std::clamp(forward.y, -1.0f, 1.0f)));
}

}  // namespace vox
