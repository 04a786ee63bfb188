// Spawning from templates onto the server and destroying off it, through the one generic path
// that world, entities and session share.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/TemplateRegistry.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkManager.h"
#include "engine/net/NetworkSpawner.h"
#include "engine/net/ServerReplication.h"
#include "support/LogCapture.h"

namespace vox {
namespace {

// Removes its object as it is made, as a voxel above the top of the world does.
class RefusesItself : public Component {
 protected:
  // Destroying from inside Awake means the object is already marked destroyed when the code that
  // made it looks at it.
  void Awake() override { GetScene().Destroy(Object()); }
};

// Built on the first call and kept until the program ends, so the pointer that a scene holds to it
// stays valid for every test.
const TemplateRegistry& SpawnerTemplates() {
  static const TemplateRegistry registry = [] {
    TemplateRegistry built;
    built.Register("Crate", [](GameObject& object, const nlohmann::json&) { object.AddComponent<NetworkIdentity>(); });
    // The identity is there as for a Crate, so what sets this template apart is its removal and
    // not a missing identity.
    built.Register("Refuser", [](GameObject& object, const nlohmann::json&) {
      object.AddComponent<NetworkIdentity>();
      object.AddComponent<RefusesItself>();
    });
    return built;
  }();
  return registry;
}

class NetworkSpawnerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scene_.templates = &SpawnerTemplates();
    manager_ = &scene_.CreateObject("NetworkManager").AddComponent<NetworkManager>();
    manager_->networkPort = 0;
    // A fatal failure in SetUp keeps the test body from running, so the tests can rely on a
    // started server.
    ASSERT_TRUE(manager_->StartServer());
  }
  // The name must be registered, as the result of Find is used unchecked. It looks in the shared
  // registry, so it still works when scene_.templates is null.
  uint32_t Id(const std::string& name) const { return SpawnerTemplates().Find(name)->assetId; }
  size_t Spawned() const { return manager_->ServerObjects().Spawned().size(); }

  // Declared before the scene so that it is destroyed after it and still captures what the scene
  // logs while being torn down.
  test::LogCapture log_;
  Scene scene_;
  NetworkManager* manager_ = nullptr;
};

TEST_F(NetworkSpawnerTest, SpawnsUnderItsParentOnTheServerAndDestroysOffIt) {
  const NetworkSpawner spawner(scene_, &manager_->ServerObjects());
  GameObject& parent = scene_.CreateObject("Parent");
  GameObject* crate = spawner.Spawn(Id("Crate"), glm::vec3(1.0f, 2.0f, 3.0f), &parent);
  ASSERT_NE(crate, nullptr);
  EXPECT_EQ(crate->transform.position, glm::vec3(1.0f, 2.0f, 3.0f));
  EXPECT_EQ(crate->Parent(), &parent);
  auto* identity = crate->GetComponent<NetworkIdentity>();
  ASSERT_NE(identity->netId, 0u);
  EXPECT_EQ(manager_->ServerObjects().Find(identity->netId), identity);

  // Copied before the destroy, so that the lookup afterwards does not have to read the identity of
  // a destroyed object.
  const uint32_t netId = identity->netId;
  spawner.Destroy(*crate);
  // The object can still be read here: the destroy marks it at once, and this check relies on its
  // memory not being freed yet.
  EXPECT_TRUE(crate->IsDestroyed());
  EXPECT_EQ(manager_->ServerObjects().Find(netId), nullptr);
}

TEST_F(NetworkSpawnerTest, RefusedSpawnsGiveNothingAndSpawnNothing) {
  ServerReplication* server = &manager_->ServerObjects();
  const TemplateRegistry* noTemplates = nullptr;
  struct Row {
    const char* what;
    bool withServer;
    bool withTemplates;
    uint32_t assetId;
    const char* logged;  // nullptr: nothing to log
  };
  // The log is not cleared between rows and a message must be counted exactly once, so two rows
  // cannot expect the same text.
  const Row rows[] = {
      {"no server", false, true, Id("Crate"), "NetworkSpawner.Spawn is server-only"},
      {"unknown template", true, true, 0xdeadbeefu, "no template with asset id 0xdeadbeef to spawn"},
      {"removed itself at creation", true, true, Id("Refuser"), nullptr},
      {"scene without templates", true, false, Id("Crate"), nullptr},
  };
  for (const Row& row : rows) {
    scene_.templates = row.withTemplates ? &SpawnerTemplates() : noTemplates;
    const size_t before = Spawned();
    const size_t linesBefore = log_.Lines().size();
    const NetworkSpawner spawner(scene_, row.withServer ? server : nullptr);
    EXPECT_EQ(spawner.Spawn(row.assetId, glm::vec3(0.0f)), nullptr) << row.what;
    EXPECT_EQ(Spawned(), before) << row.what;
    if (row.logged != nullptr) {
      EXPECT_EQ(log_.Count(row.logged), 1u) << row.what;
    } else {
      // A silent refusal is checked by the total number of lines, which also catches a message
      // that no row names.
      EXPECT_EQ(log_.Lines().size(), linesBefore) << row.what;
    }
  }
}

TEST_F(NetworkSpawnerTest, WithoutAServerADestroyIsTheScenesAlone) {
  GameObject& object = scene_.CreateObject("Local");
  // With no server given, the spawner still destroys, unlike Spawn, which refuses. The object has
  // no NetworkIdentity, so a destroy must not depend on one.
  NetworkSpawner(scene_).Destroy(object);
  EXPECT_TRUE(object.IsDestroyed());
}

}  // namespace
}  // namespace vox
