#pragma once
// Pointing a bot's view: yaw and pitch are set so that the player's look ray (from EyePosition()
// along LookDirection()) goes through a point, and the physics ray the game itself casts tells
// what that ray hits first.
#include <glm/vec3.hpp>

namespace vox {

class GameObject;
class Player;
class Voxel;

// Turns the player's view to the point; a point at the eye leaves the view as it was.
void AimAt(Player& player, glm::vec3 point);
// True when the look ray within the player's click range hits a collider of `target` before
// anything else, i.e. when a click now acts on `target`.
bool AimsAt(const Player& player, const GameObject& target);
// Turns the view to the voxel's centre, else (when a neighbour's face is in the way) to a point
// just under the middle of its top face; true when a click then acts on the voxel.
bool AimAtVoxel(Player& player, const Voxel& voxel);

}  // namespace vox
