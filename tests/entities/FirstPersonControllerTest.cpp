// The first-person movement with the real character controller on a small floor of voxels: speed
// from the stick (diagonal and half stick at runSpeed), stopping, jumping, landing, holding over
// a hole, and no movement without focus or while a text field has the keyboard.
#include <cmath>

#include <gtest/gtest.h>

#include "engine/net/NetworkIdentity.h"
#include "engine/physics/CharacterController.h"
#include "engine/platform/Input.h"
#include "game/entities/DetectFocus.h"
#include "game/entities/FirstPersonControllerImproved.h"
#include "game/entities/Player.h"
#include "physics/PhysicsTestScene.h"

namespace vox {
namespace {

// A layer index, not a mask: the movement gets it as 1u << 8.
constexpr int kVoxelLayer = 8;
constexpr double kFrame = 0.02;  // one fixed step per frame

// Builds a local player that stands settled on the floor before the test body starts, so tests can
// measure from a known place.
class FirstPersonControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The flag is static and outlives a test, so it is set before each one and again in TearDown.
    DetectFocus::focused = true;
    // A floor of 21 x 21 voxels whose top face is y = 0, with a hole of one column at x = 8.
    for (int x = -10; x <= 10; ++x) {
      for (int z = -10; z <= 10; ++z) {
        // A voxel at y = -1 fills the height from -1 to 0. The missing one leaves x 8 to 9, z 0 to
        // 1 open, the column around (8.5, 0.5).
        if (x != 8 || z != 0) world_.Voxel(x, -1, z, kVoxelLayer);
      }
    }
    GameObject& object = world_.scene.CreateObject("Alice");
    object.transform.position = glm::vec3(0.5f, 0.0f, 0.5f);
    // This flag and SetFedByDevices(true) below must both be set before the first frame; without
    // either one the movement component switches itself off.
    object.AddComponent<NetworkIdentity>().isLocalPlayer = true;
    auto& capsule = object.AddComponent<CapsuleCollider>();
    capsule.radius = 0.4f;
    capsule.height = 1.8f;
    // Half the height, so the capsule's lower end is at the object's origin and standing on the
    // floor means y = 0.
    capsule.center = glm::vec3(0.0f, 0.9f, 0.0f);
    object.AddComponent<Player>();
    controller_ = &object.AddComponent<CharacterController>();
    movement_ = &object.AddComponent<FirstPersonControllerImproved>();
    movement_->voxelLayers = 1u << kVoxelLayer;
    movement_->cameraOffset = 1.6f;
    object_ = &object;
    input().SetFedByDevices(true);
    Run(0.5);  // settles on the floor
  }
  void TearDown() override { DetectFocus::focused = true; }

  Input& input() { return Input::Of(world_.scene); }
  void Run(double seconds) {
    // The small margin absorbs the rounding of repeated 0.02 steps, which could otherwise leave t
    // just under the end and run one frame too many. Run(0.1) is five frames.
    for (double t = 0.0; t < seconds - 1e-9; t += kFrame) world_.scene.RunFrame(kFrame);
  }
  glm::vec3 Position() const { return object_->transform.position; }
  // Average speed from the straight line between start and end; height is left out, and a change
  // of direction on the way would lower the result.
  float HorizontalSpeedOver(double seconds) {
    const glm::vec3 before = Position();
    Run(seconds);
    const glm::vec3 delta = Position() - before;
    return std::sqrt(delta.x * delta.x + delta.z * delta.z) / static_cast<float>(seconds);
  }

  PhysicsTestScene world_;
  GameObject* object_ = nullptr;
  CharacterController* controller_ = nullptr;
  FirstPersonControllerImproved* movement_ = nullptr;
};

TEST_F(FirstPersonControllerTest, StandsOnTheFloorOnceSettled) {
  EXPECT_TRUE(controller_->IsGrounded());
  EXPECT_TRUE(movement_->Enabled());
  EXPECT_NEAR(Position().y, 0.0f, 0.02f);
}

// The stick gives a direction only: (1, 1), about 1.41 long, and (0, 0.5) must both come out at
// runSpeed.
TEST_F(FirstPersonControllerTest, AnyDeflectionOfTheStickMovesAtRunSpeed) {
  struct Case {
    float horizontal, vertical;
  } cases[] = {{0.0f, 1.0f}, {1.0f, 1.0f}, {0.0f, 0.5f}, {-0.3f, 0.0f}};
  for (const Case& c : cases) {
    input().SetAxis("Horizontal", c.horizontal);
    input().SetAxis("Vertical", c.vertical);
    Run(0.1);  // the first step after a change
    // Back to the start before measuring, so that the distances of the cases do not add up and
    // carry the player to the hole or the edge.
    object_->transform.position = glm::vec3(0.5f, 0.0f, 0.5f);
    EXPECT_NEAR(HorizontalSpeedOver(0.4), movement_->runSpeed, 0.3f) << c.horizontal << ", " << c.vertical;
    input().SetAxis("Horizontal", 0.0f);
    input().SetAxis("Vertical", 0.0f);
    Run(0.1);
    EXPECT_NEAR(HorizontalSpeedOver(0.2), 0.0f, 1e-4f) << "released: stops";
    object_->transform.position = glm::vec3(0.5f, 0.0f, 0.5f);
    Run(0.1);
  }
}

TEST_F(FirstPersonControllerTest, AJumpRisesToItsHeightAndLands) {
  input().SetButton("Jump", true);
  float highest = Position().y;
  // Two seconds of frames. With 7 up and 19.62 down the flight takes 2 x 7 / 19.62, about 0.71 s,
  // so the landing is well inside the loop.
  for (int i = 0; i < 100; ++i) {
    world_.scene.RunFrame(kFrame);
    // Released after the first frame, so the loop sees a single press.
    input().SetButton("Jump", false);
    highest = std::max(highest, Position().y);
  }
  // v^2 / (2 g m): 7^2 / (2 x 9.81 x 2) = 1.25.
  EXPECT_NEAR(highest, 1.25f, 0.15f);
  EXPECT_TRUE(controller_->IsGrounded());
  EXPECT_FALSE(movement_->jumping);
  EXPECT_NEAR(Position().y, 0.0f, 0.02f);
}

TEST_F(FirstPersonControllerTest, HoldsInTheAirOverAColumnWithNothingBelow) {
  // The middle of the hole. Half a second of free fall at 19.62 would take about 2.45 off the
  // height, so staying at 3 is no matter of tolerance.
  object_->transform.position = glm::vec3(8.5f, 3.0f, 0.5f);
  Run(0.5);
  EXPECT_TRUE(movement_->NothingBelow());
  EXPECT_NEAR(Position().y, 3.0f, 1e-4f);
}

// The stick stays forward throughout. Focus is back before typing starts, so each stop has one
// cause, and the last run shows that movement resumes once both are gone.
TEST_F(FirstPersonControllerTest, NoFocusOrATextFieldStopsTheCharacter) {
  input().SetAxis("Vertical", 1.0f);
  DetectFocus::focused = false;
  Run(0.1);
  EXPECT_NEAR(HorizontalSpeedOver(0.2), 0.0f, 1e-4f) << "without focus";
  DetectFocus::focused = true;
  input().SetTextInputActive(true);
  Run(0.1);
  EXPECT_NEAR(HorizontalSpeedOver(0.2), 0.0f, 1e-4f) << "typing";
  input().SetTextInputActive(false);
  Run(0.1);
  EXPECT_GT(HorizontalSpeedOver(0.2), 7.0f);
}

// The two passes each break one of the two conditions: first the copy is not the local player's,
// then it is but no device feeds it. One frame is enough for the component to turn itself off, and
// no floor is needed for that.
TEST(FirstPersonControllerSwitch, ACopyThatIsNotTheLocalPlayersOrNotFedByDevicesSwitchesItOff) {
  for (bool local : {false, true}) {
    Scene scene;
    if (local) Input::Of(scene).SetFedByDevices(false);
    GameObject& object = scene.CreateObject("Bob");
    object.AddComponent<NetworkIdentity>().isLocalPlayer = local;
    object.AddComponent<CapsuleCollider>();
    object.AddComponent<Player>();
    object.AddComponent<CharacterController>();
    auto& movement = object.AddComponent<FirstPersonControllerImproved>();
    scene.RunFrame(kFrame);
    EXPECT_FALSE(movement.Enabled()) << (local ? "a local player that no device feeds" : "another player's copy");
  }
}

}  // namespace
}  // namespace vox
