// The character controller on unit voxels the way the game lays them out (centred on whole
// coordinates): sliding, ground, ceilings, long moves, steps, pushing out, notifications,
// velocity, what blocks it and what does not, and what a move costs.
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PhysicsTestScene.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/ContactListener.h"

namespace vox {
namespace {

// Builds small voxel scenes, moves a capsule player through them and checks where its feet end,
// which sides it touched, what its object heard and what the move cost. A test lays the solids in
// a fresh ControllerWorld, adds the player, calls Move, then reads the transform and the
// controller's state. HitLog and Mover sit on the player's own object: one collects hits, the
// other calls Move from the fixed step. Expected positions come from a solid's face, offset by the
// capsule's radius where the contact is sideways, and by the skin.
constexpr float kSkin = 0.01f;
constexpr float kFloorTop = 0.5f;  // of the floor voxels centred on y = 0
// Resting height of the feet: 0.5 + 0.01 = 0.51. Starting a player here puts it skin clear of the
// floor, so a level move has nothing to push out of.
constexpr float kStand = kFloorTop + kSkin;

// Records what the controller's object hears.
class HitLog : public Component, public ContactListener {
 public:
  std::vector<ControllerHit> hits;
  // Hits are appended in the order they are reported, so indices show which pass came first. The
  // log keeps growing over several moves until a test clears it.
  void OnControllerColliderHit(const ControllerHit& hit) override { hits.push_back(hit); }
};

class ControllerWorld {
 public:
  PhysicsTestScene t;

  // A voxel centred on n spans n - 0.5 to n + 0.5, hence the half-unit shift. It is set while the
  // world is still empty, before a test adds its solids.
  ControllerWorld() { EXPECT_TRUE(t.World().SetCellShift(0.5)); }

  // Voxels centred on (x, y, z) for x in [x0, x1], z in [z0, z1].
  void Slab(int x0, int x1, int y, int z0, int z1, int layer = 0) {
    // Both ends are inclusive: Floor's -6 to 12 by -6 to 6 gives 19 x 13 voxels.
    for (int x = x0; x <= x1; ++x) {
      for (int z = z0; z <= z1; ++z) t.CentredVoxel(x, y, z, layer);
    }
  }
  void Floor() { Slab(-6, 12, 0, -6, 6); }
  // A wall of voxels whose face towards -x is at x = 2.5, two voxels high.
  void Wall(int layer = 0) {
    Slab(3, 3, 1, -6, 6, layer);
    Slab(3, 3, 2, -6, 6, layer);
  }

  // A player: a capsule of radius 0.5 and height 2 standing on the object's position (its feet).
  CharacterController& Player(glm::vec3 feet) {
    GameObject& object = t.scene.CreateObject("player");
    object.transform.position = feet;
    auto& capsule = object.AddComponent<CapsuleCollider>();
    capsule.radius = 0.5f;
    capsule.height = 2.0f;
    // Half the height above the object's position, which puts the capsule's lowest point at 1 - 2
    // / 2 = 0, exactly on the feet. Changing the height without the centre would shift the
    // expected feet positions.
    capsule.center = glm::vec3(0.0f, 1.0f, 0.0f);
    return object.AddComponent<CharacterController>();
  }
};

glm::vec3 Feet(const CharacterController& controller) { return controller.Object().transform.position; }

TEST(CharacterController, MovesSlideAndStopWhereTheSolidsSay) {
  struct Case {
    std::string name;
    std::function<void(ControllerWorld&)> build;
    glm::vec3 feet;
    glm::vec3 motion;
    int moves;
    CollisionFlags flags;  // of the last move
    glm::vec3 expected;    // feet at the end
  };
  auto floor = [](ControllerWorld& w) { w.Floor(); };
  auto walled = [](ControllerWorld& w) {
    w.Floor();
    w.Wall();
  };
  // The wall's face at 2.5, less the radius 0.5 and the skin 0.01, leaves the feet at x = 1.99.
  const float atWall = 2.5f - 0.5f - kSkin;
  // Free axes add up over the moves and blocked ones end at a face. The diagonal walk, for one,
  // has 15 x 0.2 = 3.0 along z but stays at 1.99 in x, and the jump ends at 3.5 - 0.01 - 2.0 =
  // 1.49, where the head is skin clear of the ceiling voxel's underside.
  const std::vector<Case> cases = {
      {"falls onto the floor and stands on its top face", floor, {0.3f, 3.0f, -0.2f}, {0, -0.5f, 0}, 10,
       CollisionFlags::Below, {0.3f, kStand, -0.2f}},
      {"a level move on the floor touches nothing", floor, {0, kStand, 0}, {0.3f, 0, 0}, 3, CollisionFlags::None,
       {0.9f, kStand, 0}},
      {"walks into a wall and stops skin clear of it", walled, {0, kStand, 0}, {0.2f, -0.1f, 0}, 30,
       CollisionFlags::Below | CollisionFlags::Sides, {atWall, kStand, 0}},
      {"a diagonal walk into a wall keeps its part along the wall", walled, {0, kStand, 0}, {0.2f, -0.1f, 0.2f}, 15,
       CollisionFlags::Below | CollisionFlags::Sides, {atWall, kStand, 3.0f}},
      {"one diagonal move slides past the wall's seams", walled, {0, kStand, -4.0f}, {6.0f, 0, 7.5f}, 1,
       CollisionFlags::Sides, {atWall, kStand, 3.5f}},
      {"a jump stops under a ceiling", [](ControllerWorld& w) { w.Floor(); w.Slab(-1, 1, 4, -1, 1); },
       {0, kStand, 0}, {0, 0.5f, 0}, 4, CollisionFlags::Above, {0, 3.5f - kSkin - 2.0f, 0}},
      {"12 units down in one move onto a floor 1 unit thick", floor, {0.4f, 12.0f, 0.4f}, {0, -12.0f, 0}, 1,
       CollisionFlags::Below, {0.4f, kStand, 0.4f}},
      {"20 units sideways in one move into a wall", walled, {-3.0f, kStand, 0}, {20.0f, 0, 0}, 1,
       CollisionFlags::Sides, {atWall, kStand, 0}},
      {"a 0.25 s frame at 50 units/s falling at a slant", floor, {-5.0f, 8.0f, 0}, {7.5f, -10.0f, 0}, 1,
       CollisionFlags::Below, {2.5f, kStand, 0}},
      {"a block one unit high is not climbed without a jump", [](ControllerWorld& w) { w.Floor(); w.Slab(2, 2, 1, 0, 0); },
       {0, kStand, 0}, {0.16f, -0.2f, 0}, 30, CollisionFlags::Below | CollisionFlags::Sides,
       {1.5f - 0.5f - kSkin, kStand, 0}},
      {"a ledge lower than stepOffset is walked onto",
       [](ControllerWorld& w) {
         w.Floor();
         // The box is centred 0.125 above the floor and is 0.25 high, so its top is at 0.75 and
         // the feet should rest at 0.76. It spans x from 2 to 4, and 20 moves of 0.16 end at 3.2,
         // on top of it.
         w.t.StaticBox({3.0f, kFloorTop + 0.125f, 0}, {2.0f, 0.25f, 4.0f});
       },
       {0, kStand, 0}, {0.16f, -0.2f, 0}, 20, CollisionFlags::Below, {3.2f, kFloorTop + 0.25f + kSkin, 0}},
      {"another player's capsule blocks", [](ControllerWorld& w) { w.Floor(); w.t.Capsule({2.0f, 1.5f, 0}, 0.5f, 2.0f); },
       {0, kStand, 0}, {0.2f, 0, 0}, 10, CollisionFlags::Sides, {2.0f - 1.0f - kSkin, kStand, 0}},
      {"a moving box blocks", [](ControllerWorld& w) { w.Floor(); w.t.MovingBox({2.0f, 1.0f, 0}, glm::vec3(1.0f)); },
       {0, kStand, 0}, {0.2f, 0, 0}, 10, CollisionFlags::Sides, {1.5f - 0.5f - kSkin, kStand, 0}},
      {"a trigger does not block",
       [](ControllerWorld& w) {
         w.Floor();
         // The voxel lies across the straight path from x = 0 to 4, so arriving at 4.0 proves the
         // player went through it.
         w.t.CentredVoxel(2, 1, 0).isTrigger = true;
       },
       {0, kStand, 0}, {0.2f, 0, 0}, 20, CollisionFlags::None, {4.0f, kStand, 0}},
      {"a layer left out of collisionMask does not block",
       [](ControllerWorld& w) {
         w.Floor();
         w.Wall(5);
       },
       {0, kStand, 0}, {0.2f, 0, 0}, 20, CollisionFlags::None, {4.0f, kStand, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ControllerWorld w;
    c.build(w);
    CharacterController& player = w.Player(c.feet);
    // Set for every case, though only the one that builds its wall on layer 5 depends on it; the
    // other walls use Slab's default layer 0 and must still block.
    player.collisionMask = ~LayerBit(5);
    for (int i = 0; i < c.moves; ++i) player.Move(c.motion);
    EXPECT_EQ(player.Flags(), c.flags);
    EXPECT_EQ(player.IsGrounded(), HasFlags(c.flags, CollisionFlags::Below));
    // The tolerance is a hundredth of the skin, so a player resting directly on a face, without
    // the gap, fails.
    ExpectVec(Feet(player), c.expected, 1e-4f);
  }
}

TEST(CharacterController, StartingInsideSolidsPushesOutTheShortestWay) {
  struct Case {
    std::string name;
    std::function<void(ControllerWorld&)> build;
    glm::vec3 feet;
    glm::vec3 expected;
  };
  // The voxel through the body spans x from -0.5 to 0.5 with the player at 0.2: leaving to the
  // right takes 0.81, to the left 1.21 and upwards 1.0. In the buried case the feet at -2 rise
  // 2.51, less than the way out through the bottom or the sides.
  const std::vector<Case> cases = {
      {"feet sunk into the floor rise onto it", [](ControllerWorld& w) { w.Floor(); }, {0.2f, 0.3f, 0}, {0.2f, kStand, 0}},
      {"a voxel placed through the body pushes it aside",
       [](ControllerWorld& w) {
         w.Floor();
         w.t.CentredVoxel(0, 1, 0);
       },
       {0.2f, kStand, 0}, {0.5f + 0.5f + kSkin, kStand, 0}},
      {"buried four voxels deep it comes up on top",
       [](ControllerWorld& w) {
         for (int y = -3; y <= 0; ++y) w.Slab(-4, 4, y, -4, 4);
       },
       {0, -2.0f, 0}, {0, kStand, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ControllerWorld w;
    c.build(w);
    CharacterController& player = w.Player(c.feet);
    // A zero motion isolates the push: any change of position comes from resolving the overlap.
    player.Move(glm::vec3(0.0f));
    ExpectVec(Feet(player), c.expected, 1e-4f);
    // The list has to be empty, so the player's own capsule must not be reported and the skin has
    // to keep it from touching its neighbours.
    EXPECT_TRUE(w.t.World().OverlapCollider(*player.Capsule(), kAllLayers, Triggers::Ignore).empty());
    // And it walks on from there.
    player.Move({0.0f, -0.1f, 0.0f});
    // The step of 0.1 down is longer than the 0.01 gap, so it must reach the floor.
    EXPECT_TRUE(player.IsGrounded());
  }
}

TEST(CharacterController, TellsItsObjectOfEachColliderItTouches) {
  ControllerWorld w;
  w.Floor();
  BoxCollider& block = w.t.CentredVoxel(2, 1, 0);
  CharacterController& player = w.Player({0, 1.0f, 0});
  HitLog& log = player.Object().AddComponent<HitLog>();

  // Sideways the player gets from 0 to 0.99, where the block's face at 1.5 stops it; downwards it
  // drops from 1.0 to 0.51. The two hits carry the direction of their own pass, not the diagonal
  // of the motion.
  player.Move({3.0f, -0.6f, 0});
  // The block in the sideways pass, then the floor, once each.
  ASSERT_EQ(log.hits.size(), 2u);
  const ControllerHit& side = log.hits[0];
  EXPECT_EQ(side.collider, &block);
  ExpectVec(side.normal, {-1, 0, 0});
  EXPECT_FLOAT_EQ(side.point.x, 1.5f);
  EXPECT_GE(side.point.y, 1.0f);  // where the capsule's side meets the block's face
  EXPECT_LE(side.point.y, 1.5f);
  ExpectVec(side.moveDirection, {1, 0, 0});
  EXPECT_NEAR(side.moveLength, 1.5f - 0.5f - kSkin, 1e-5f);
  const ControllerHit& ground = log.hits[1];
  EXPECT_NE(ground.collider, &block);
  EXPECT_TRUE(ground.collider->IsStatic());
  ExpectVec(ground.normal, {0, 1, 0});
  EXPECT_NEAR(ground.point.y, kFloorTop, 1e-5f);
  ExpectVec(ground.moveDirection, {0, -1, 0});

  log.hits.clear();
  player.Move({0.5f, 0, 0});  // against the block again, nothing else
  ASSERT_EQ(log.hits.size(), 1u);
  EXPECT_EQ(log.hits[0].collider, &block);
  // The player already stands skin clear of the block, so the hit is reported although no distance
  // was covered. With no downward part in the motion, the floor stays out of the log.
  EXPECT_FLOAT_EQ(log.hits[0].moveLength, 0.0f);
}

// Moves the controller from the fixed step, the way a movement component does.
class Mover : public Component {
 public:
  glm::vec3 motion{0.0f};
  void FixedUpdate() override { Object().GetComponent<CharacterController>()->Move(motion); }
};

TEST(CharacterController, VelocityIsTheDisplacementOverTheCallersStep) {
  ControllerWorld w;
  w.Floor();
  w.Wall();
  CharacterController& player = w.Player({0, kStand, 0});
  Mover& mover = player.Object().AddComponent<Mover>();
  mover.motion = {0.1f, 0, 0};
  w.t.scene.RunFrame(w.t.scene.clock.fixedDeltaTime);  // one fixed step of 0.02 s
  // 0.1 units in a step of 0.02 s is 5 units/s.
  ExpectVec(player.Velocity(), {5.0f, 0, 0}, 1e-3f);

  // A frame of 0.1 s holds several fixed steps, and an enabled Mover would carry the player
  // further and spoil the start at x = 0.1 used below.
  mover.SetEnabled(false);
  w.t.scene.RunFrame(0.1);
  player.Move({10.0f, 0, 0});  // outside a fixed step: over the frame's 0.1 s, stopped at the wall
  // From 0.1 to 1.99 is 1.89 units, or 18.9 units/s over the frame. The velocity follows the
  // distance covered, not the 10 units asked for.
  float moved = 2.5f - 0.5f - kSkin - 0.1f;
  ExpectVec(player.Velocity(), {moved / 0.1f, 0, 0}, 1e-3f);
}

TEST(CharacterController, RefusesWithoutACapsuleOrWithNonFiniteValues) {
  ControllerWorld w;
  w.Floor();
  GameObject& bare = w.t.scene.CreateObject("bare");
  CharacterController& shapeless = bare.AddComponent<CharacterController>();
  EXPECT_EQ(shapeless.Move({1, 0, 0}), CollisionFlags::None);
  EXPECT_EQ(bare.transform.position, glm::vec3(0.0f));

  CharacterController& player = w.Player({0, kStand, 0});
  // Grounds the player first, so that the refused move is seen to clear the flag rather than find
  // it already unset.
  player.Move({0, -0.1f, 0});
  ASSERT_TRUE(player.IsGrounded());
  const float nan = std::numeric_limits<float>::quiet_NaN();
  for (glm::vec3 motion : {glm::vec3(nan, 0, 0), glm::vec3(0, kInf, 0)}) {
    EXPECT_EQ(player.Move(motion), CollisionFlags::None);
    EXPECT_FALSE(player.IsGrounded());
    EXPECT_EQ(player.Velocity(), glm::vec3(0.0f));
    EXPECT_EQ(Feet(player), glm::vec3(0, kStand, 0));
  }
}

TEST(CharacterController, AMoveCostsTheCellsNearItsPathNotTheWorld) {
  // The same 20-unit walk over a 20 x 20 floor and over a 100 x 100 one.
  auto work = [](int side) {
    ControllerWorld w;
    w.Slab(-side / 2, side / 2, 0, -side / 2, side / 2);
    CharacterController& player = w.Player({-9.0f, kStand, 0.3f});
    // The capsule's edge reaches x = 9.5 and the small floor ends at 10.5, so both floors look the
    // same along the path.
    player.Move({18.0f, -0.1f, 0});
    EXPECT_FLOAT_EQ(Feet(player).x, 9.0f);
    EXPECT_FALSE(player.LastMoveStats().scannedAll);
    // The lambda returns a copy, which outlives the world destroyed here.
    return player.LastMoveStats();
  };
  QueryStats small = work(20);
  QueryStats large = work(100);
  EXPECT_EQ(large.cellsVisited, small.cellsVisited);
  EXPECT_EQ(large.shapesTested, small.shapesTested);
  // The small floor already has 21 x 21 = 441 voxels, so the limit rules out testing them all even
  // there.
  EXPECT_LT(large.shapesTested, 400u);
}

}  // namespace
}  // namespace vox
