#pragma once
// A scene with helpers to place voxels and moving shapes, for the physics tests.
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include <glm/vec3.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"

namespace vox {

inline constexpr float kInf = std::numeric_limits<float>::infinity();

// Vectors equal within a tolerance, component by component.
inline void ExpectVec(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-5f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class PhysicsTestScene {
 public:
  Scene scene;

  PhysicsWorld& World() { return PhysicsWorld::Of(scene); }

  // A static unit box filling the cell [x, x+1) x [y, y+1) x [z, z+1), the object at its centre.
  BoxCollider& Voxel(int x, int y, int z, int layer = 0) {
    GameObject& object = scene.CreateObject("voxel");
    object.layer = layer;
    object.transform.position = glm::vec3(x, y, z) + glm::vec3(0.5f);
    return object.AddComponent<BoxCollider>(glm::vec3(1.0f), true);
  }

  // A static box of any size, e.g. one spanning several cells.
  BoxCollider& StaticBox(glm::vec3 centre, glm::vec3 size, int layer = 0) {
    GameObject& object = scene.CreateObject("static box");
    object.layer = layer;
    object.transform.position = centre;
    return object.AddComponent<BoxCollider>(size, true);
  }

  BoxCollider& MovingBox(glm::vec3 centre, glm::vec3 size, int layer = 0) {
    GameObject& object = scene.CreateObject("box");
    object.layer = layer;
    object.transform.position = centre;
    auto& box = object.AddComponent<BoxCollider>();
    box.size = size;
    return box;
  }

  SphereCollider& Sphere(glm::vec3 centre, float radius, int layer = 0) {
    GameObject& object = scene.CreateObject("sphere");
    object.layer = layer;
    object.transform.position = centre;
    auto& sphere = object.AddComponent<SphereCollider>();
    sphere.radius = radius;
    return sphere;
  }

  // A unit voxel the way the game places them: the object at the integer centre, the box
  // [centre - 0.5, centre + 0.5].
  BoxCollider& CentredVoxel(int x, int y, int z, int layer = 0) {
    return StaticBox(glm::vec3(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)), glm::vec3(1.0f),
                     layer);
  }

  // A rigid body with a cube of edge `size` (or a sphere of that diameter) centred on `position`.
  RigidBody& Body(glm::vec3 position, float size, bool sphere = false, const std::string& name = "body") {
    GameObject& object = scene.CreateObject(name);
    object.transform.position = position;
    if (sphere) {
      object.AddComponent<SphereCollider>().radius = size * 0.5f;
    } else {
      object.AddComponent<BoxCollider>().size = glm::vec3(size);
    }
    return object.AddComponent<RigidBody>();
  }

  // Runs `count` frames of exactly one fixed step each.
  void Steps(int count) {
    for (int i = 0; i < count; ++i) scene.RunFrame(scene.clock.fixedDeltaTime);
  }

  CapsuleCollider& Capsule(glm::vec3 centre, float radius, float height, int layer = 0) {
    GameObject& object = scene.CreateObject("capsule");
    object.layer = layer;
    object.transform.position = centre;
    auto& capsule = object.AddComponent<CapsuleCollider>();
    capsule.radius = radius;
    capsule.height = height;
    return capsule;
  }
};

}  // namespace vox
