#pragma once
// Moves the local player's character and turns its view: every copy of a player object carries
// one, and at its first activation every copy but the local player's switches it off, so only the
// user's own character is driven, on the user's own device. It moves through the object's
// CharacterController and turns the body and the camera through the MouseLook it owns.
//
// Input comes from the scene's virtual input layer: "Horizontal" and "Vertical" (strafe and
// forward, -1..1), "Jump" (taken on the frame it goes down), "Mouse X" and "Mouse Y" (through
// MouseLook). Without the application's focus (DetectFocus::focused) the character stops and the
// view does not turn; while a text field has the keyboard (Input::TextInputActive) it stops and
// cannot jump, but the view still turns.
//
// It drives only a character whose input comes from a person's devices (Input::FedByDevices: the
// window's keyboard and mouse, later the touch controls). The bots move their characters
// themselves, and a test drives the transform directly, so there it switches itself off too.
//
// Every frame: landing and walking off edges reset the vertical speed, the view turns, the jump
// button is sampled (kept until a physics step starts the jump, so no press is lost). Every physics
// step: the move request from the axes (always at runSpeed, a diagonal or half stick too), along
// the ground's plane; gravity x gravityMultiplier in the air, stickToGroundForce down on the
// ground, the jump; held in the air over a column with no voxel below at any depth (the chunks
// under it may not have arrived); then the controller's move.
//
// The camera is not an object of the simulation: the controller keeps its placement relative to
// the character (cameraOffset up, tilted by MouseLook) and hands the view to the Player it drives
// (Player::yaw and Player::pitch), which the aim and the renderer's camera follow.
//
// Walking into a loose rigid body (not standing on it) pushes it: an impulse of 0.1 x the
// controller's velocity at the contact point.
#include <cstdint>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/physics/CollisionFlags.h"
#include "engine/physics/ContactListener.h"
#include "game/entities/MouseLook.h"

namespace vox {

class CharacterController;
class GameObject;
class Player;
class Renderer;

class FirstPersonControllerImproved : public Component, public ContactListener {
 public:
  float walkSpeed = 5.0f;  // not used by the movement: the character always moves at runSpeed
  float runSpeed = 8.0f;
  float jumpSpeed = 7.0f;
  float gravityMultiplier = 2.0f;
  float stickToGroundForce = 10.0f;
  float cameraOffset = 0.8f;
  MouseLook mouseLook;
  uint32_t voxelLayers = 0xFFFFFFFFu;
  CollisionFlags collisionFlags = CollisionFlags::None;
  bool jumping = false;
  bool previouslyGrounded = false;
  glm::vec3 moveDir{0.0f};
  bool jumpRequest = false;
  glm::vec3 moveRequest{0.0f};
  float moveRequestSpeed = 0.0f;
  CharacterController* controller = nullptr;
  // The first-person arm, hanging from the camera's object; shown on the user's own device only.
  GameObject* arm = nullptr;
  // Parts of the own body that the local user must not see (disabled again every frame).
  std::vector<Renderer*> hideForLocalPlayer;
  // The user's controls are held (a dead player on a host, whose clock keeps running for the
  // others): the character neither moves nor turns nor jumps, and its body stays hidden.
  bool held = false;
  // How many controls move the character up or down themselves right now (the touch controls'
  // rise and sink buttons, which set its height directly). While any does, the movement leaves the
  // height to them: no gravity, no fall speed building up, no jump; walking still works. Once the
  // last lets go the character falls from where it is, from a standstill.
  int heightHolds = 0;
  // The camera's placement relative to the character: cameraOffset up, tilted by the look.
  Transform camera;

  // Reads the authored values of the player template (its "firstPersonController" object).
  void Configure(const nlohmann::json& authored);

  // True when no voxel lies anywhere straight below the character.
  bool NothingBelow() const;
  // The camera's world position and rotation.
  glm::vec3 CameraPosition() const;
  glm::quat CameraRotation() const;

  void OnControllerColliderHit(const ControllerHit& hit) override;

 protected:
  void Start() override;
  void Update() override;
  void FixedUpdate() override;

 private:
  static bool HasFocus();
  bool TextInputActive() const;
  void HandViewToPlayer();
  // The camera's object (the arm's parent) follows the camera's placement on the body.
  void PlaceCameraObject();
  glm::vec3 GroundNormal() const;

  Player* player_ = nullptr;
};

}  // namespace vox
