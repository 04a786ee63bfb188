// The small helper components on objects that carry them: the start velocity of a rigid body, and
// the destroy handlers run when the network destroys an object on a client, over real UDP on
// 127.0.0.1.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/core/TemplateRegistry.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkManager.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "game/session/DefaultVelocity.h"
#include "game/session/NetworkOnDestroyFix.h"
#include "game/world/Voxel.h"
#include "game/world/WorldRegistry.h"
#include "support/LogCapture.h"
#include "support/TrustingNetworkManager.h"
#include "support/Pump.h"

namespace vox {
namespace {

TEST(DefaultVelocity, SetsTheRigidBodysVelocityAtFirstActivation) {
  Scene scene;
  GameObject& object = scene.CreateObject("Thrown");
  object.AddComponent<BoxCollider>().size = glm::vec3(0.25f);
  auto& body = object.AddComponent<RigidBody>();
  body.useGravity = false;
  object.AddComponent<DefaultVelocity>().velocity = glm::vec3(2.0f, 0.0f, -1.0f);
  EXPECT_EQ(body.Velocity(), glm::vec3(0.0f));  // not before its first activation
  for (int i = 0; i < 10; ++i) scene.RunFrame(0.02);
  EXPECT_EQ(body.Velocity(), glm::vec3(2.0f, 0.0f, -1.0f));
  EXPECT_NEAR(object.transform.position.x, 0.4f, 1e-4f);  // ten steps of 0.02 s
  EXPECT_NEAR(object.transform.position.z, -0.2f, 1e-4f);
}

// A voxel that carries the fix (the game's voxels do not), and an object whose components have
// no "OnDestroy" handler. No interest component: every ready connection observes both.
const TemplateRegistry& Templates() {
  static const TemplateRegistry registry = [] {
    TemplateRegistry built;
    built.Register("FixedVoxel", [](GameObject& object, const nlohmann::json&) {
      object.AddComponent<NetworkIdentity>();
      object.AddComponent<BoxCollider>(glm::vec3(1.0f), true);
      object.AddComponent<NetworkOnDestroyFix>();
      object.AddComponent<Voxel>();
    });
    built.Register("Unhandled", [](GameObject& object, const nlohmann::json&) {
      object.AddComponent<NetworkIdentity>();
      object.AddComponent<NetworkOnDestroyFix>();
    });
    return built;
  }();
  return registry;
}

// Runs in the client's frames after the network's messages are in (Update comes after the receive
// hooks) and before the frame's deferred destruction: notes, in the frame the voxel's copy is
// destroyed, whether the client's registry still holds it.
class RegistryWatch : public Component {
 public:
  NetworkManager* client = nullptr;
  uint32_t netId = 0;
  CellKey cell{};
  bool seenGone = false;
  bool stillRegistered = false;

 protected:
  void Update() override {
    if (seenGone || netId == 0 || client->ClientObjects().Find(netId) != nullptr) return;
    seenGone = true;
    stillRegistered = WorldRegistry::Of(GetScene()).VoxelAt(cell) != nullptr;
  }
};

class OnDestroyFixTest : public ::testing::Test {
 protected:
  struct Peer {
    std::unique_ptr<Scene> scene = std::make_unique<Scene>();
    NetworkManager* manager = nullptr;
  };
  Peer MakePeer() {
    Peer peer;
    peer.scene->templates = &Templates();
    peer.manager = &peer.scene->CreateObject("NetworkManager").AddComponent<test::TrustingNetworkManager>();
    return peer;
  }
  void SetUp() override {
    server_ = MakePeer();
    server_.manager->networkPort = 0;
    ASSERT_TRUE(server_.manager->StartServer());
    client_ = MakePeer();
    client_.manager->networkAddress = "127.0.0.1:" + std::to_string(server_.manager->Server().Port());
    ASSERT_TRUE(client_.manager->StartClient());
    ASSERT_TRUE(PumpUntil([&] { return client_.manager->Client().Connected(); }));
    client_.manager->ClientReady(*client_.manager->Client().Connection());
    ASSERT_TRUE(PumpUntil([&] {
      for (NetConnection* connection : server_.manager->Server().Connections()) {
        if (connection->isReady) return true;
      }
      return false;
    }));
  }
  void TearDown() override {
    client_.scene->Clear();
    server_.scene->Clear();
  }
  GameObject& Spawn(const std::string& name, glm::vec3 position) {
    GameObject* object = Templates().Instantiate(*server_.scene, Templates().Find(name)->assetId, position);
    server_.manager->ServerObjects().Spawn(*object);
    return *object;
  }
  bool PumpUntil(const std::function<bool()>& condition) {
    return test::PumpUntil(
        [this] {
          server_.scene->RunFrame(0.02);
          client_.scene->RunFrame(0.02);
        },
        condition);
  }

  test::LogCapture log_;
  Peer server_;
  Peer client_;
};

TEST_F(OnDestroyFixTest, TheClientsVoxelLeavesItsRegistryWhenTheNetworkDestroysIt) {
  const CellKey cell{3, 4, 5};
  GameObject& voxel = Spawn("FixedVoxel", glm::vec3(3.0f, 4.0f, 5.0f));
  GameObject& unhandled = Spawn("Unhandled", glm::vec3(0.0f));
  const uint32_t voxelId = voxel.GetComponent<NetworkIdentity>()->netId;
  const uint32_t unhandledId = unhandled.GetComponent<NetworkIdentity>()->netId;
  ASSERT_TRUE(PumpUntil([&] {
    return client_.manager->ClientObjects().Find(voxelId) != nullptr &&
           client_.manager->ClientObjects().Find(unhandledId) != nullptr;
  }));
  WorldRegistry& clientVoxels = WorldRegistry::Of(*client_.scene);
  ASSERT_NE(clientVoxels.VoxelAt(cell), nullptr);
  auto& watch = client_.scene->CreateObject("Watch").AddComponent<RegistryWatch>();
  watch.client = client_.manager;
  watch.netId = voxelId;
  watch.cell = cell;

  // On the server nothing is dispatched: its voxel stays registered until the end of its frame.
  WorldRegistry& serverVoxels = WorldRegistry::Of(*server_.scene);
  server_.manager->ServerObjects().Destroy(voxel);
  EXPECT_NE(serverVoxels.VoxelAt(cell), nullptr);
  server_.manager->ServerObjects().Destroy(unhandled);
  ASSERT_TRUE(PumpUntil([&] {
    return watch.seenGone && client_.manager->ClientObjects().Find(unhandledId) == nullptr;
  }));
  EXPECT_EQ(serverVoxels.VoxelAt(cell), nullptr);

  // On the client the registry cleanup ran as the destroy message was handled, before the
  // frame's other components ran.
  EXPECT_FALSE(watch.stillRegistered);
  EXPECT_EQ(clientVoxels.VoxelAt(cell), nullptr);
  EXPECT_EQ(log_.CountStartingWith("FixedVoxel: no component handles OnDestroy"), 0u);
  EXPECT_EQ(log_.Count("Unhandled: no component handles OnDestroy"), 1u);
}

}  // namespace
}  // namespace vox
