#pragma once
// A server world without clients: a scene with the game's templates, a network manager whose
// server listens on a free port, and a world generator on it. The terrain is made flat and small
// by writing column heights into the generator's memo, so every test can say exactly which cells
// are solid.
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkManager.h"
#include "game/session/GameTemplates.h"
#include "game/world/WorldGenerator.h"
#include "game/world/WorldRegistry.h"
#include "support/LogCapture.h"

namespace vox::test {

class WorldFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    scene_.templates = &GameTemplates();
    manager_ = &scene_.CreateObject("NetworkManager").AddComponent<NetworkManager>();
    manager_->networkPort = 0;
    ASSERT_TRUE(manager_->StartServer()) << manager_->LastError();
    world_ = &scene_.CreateObject("WorldGenerator").AddComponent<WorldGenerator>();
    std::vector<const TemplateRegistry::Entry*> voxels;
    for (const TemplateRegistry::Entry* entry : scene_.templates->Entries()) {
      if (entry->authored.value("builder", std::string()) == "Voxel") voxels.push_back(entry);
    }
    world_->FillCatalogue(voxels);
    world_->AttachServer(&manager_->ServerObjects());
  }

  // Every column of the square |x|, |z| <= radius gets the height.
  void Flat(int32_t height, int32_t radius = 20) {
    for (int32_t x = -radius; x <= radius; ++x) {
      for (int32_t z = -radius; z <= radius; ++z) world_->terrain.RememberHeight(x, z, height);
    }
  }
  // A live chunk over every cell near the origin, doing nothing (no player covers them).
  void Chunks(int32_t radius = 20) {
    for (int32_t x = -radius; x <= radius; x += 5) {
      for (int32_t z = -radius; z <= radius; z += 5) {
        GameObject& object = scene_.CreateObject("Chunk");
        object.transform.position = glm::vec3(static_cast<float>(x), 0.0f, static_cast<float>(z));
        object.AddComponent<Chunk>();
      }
    }
  }
  WorldRegistry& Registry() { return WorldRegistry::Of(scene_); }
  Voxel* At(int32_t x, int32_t y, int32_t z) { return Registry().VoxelAt(CellKey{x, y, z}); }
  // A "Player"-tagged object with an identity, as the generator looks for them.
  GameObject& AddPlayer(glm::vec3 position) {
    GameObject& object = scene_.CreateObject("Player");
    object.SetTag(Tag("Player"));
    object.transform.position = position;
    object.AddComponent<NetworkIdentity>();
    return object;
  }
  void Frame(double seconds = 0.02) { scene_.RunFrame(seconds); }

  LogCapture log_;
  Scene scene_;
  NetworkManager* manager_ = nullptr;
  WorldGenerator* world_ = nullptr;
};

}  // namespace vox::test
