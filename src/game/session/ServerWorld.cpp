#include "game/session/ServerWorld.h"

#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/TemplateRegistry.h"
#include "engine/core/Tuning.h"
#include "game/persistence/DataFolderLock.h"
#include "game/persistence/Database.h"
#include "game/session/WorldAssets.h"
#include "game/world/WorldGenerator.h"
#include "game/world/WorldSave.h"

namespace vox {

namespace {
// Time a frame spends on a save spread over frames: a small part of a server tick.
constexpr std::chrono::milliseconds kSaveStepBudget{4};

// The registered templates that make voxels, in registration order: the world's catalogue and the
// world file's tags come from them.
std::vector<const TemplateRegistry::Entry*> SpawnableVoxels(const Scene& scene) {
  std::vector<const TemplateRegistry::Entry*> voxels;
  if (const TemplateRegistry* templates = scene.templates) {
    for (const TemplateRegistry::Entry* entry : templates->Entries()) {
      if (entry->authored.value("builder", std::string()) == "Voxel") voxels.push_back(entry);
    }
  }
  return voxels;
}
}  // namespace

ServerWorld::ServerWorld(Scene& scene, Database& storage) : scene_(scene), storage_(storage) {}

ServerWorld::~ServerWorld() = default;

bool ServerWorld::TakeFolder(std::string& error) {
  try {
    folderLock_ = std::make_unique<DataFolderLock>(storage_.Path().parent_path());
  } catch (const std::exception& refusal) {
    error = refusal.what();
    return false;
  }
  storage_.RemoveStaleTemporaryFiles();
  return true;
}

void ServerWorld::Start(ServerReplication& objects) {
  GameObject& object = scene_.CreateObject("WorldGenerator");
  generator_ = &object.AddComponent<WorldGenerator>();
  if (const Tuning* tuning = scene_.tuning) generator_->Configure(*tuning);
  generator_->FillCatalogue(SpawnableVoxels(scene_));
  if (const TemplateRegistry* templates = scene_.templates) generator_->Structures().spawn = AuthoredStructures(*templates).spawn;
  generator_->AttachServer(&objects);
  // The saved world replaces the authored noise settings before any column is sampled.
  generator_->Changes().LoadWorld(storage_, SpawnableVoxels(scene_));
}

bool ServerWorld::Save() {
  running_.reset();
  return generator_ == nullptr || generator_->Changes().SaveWorld(storage_);
}

bool ServerWorld::SaveOverFrames(std::function<void(double workSeconds, bool saved)> done) {
  if (generator_ == nullptr || running_ != nullptr) return false;
  std::unique_ptr<WorldSave> started = generator_->Changes().StartSave(storage_, kSaveStepBudget);
  if (started == nullptr) return false;
  running_ = std::move(started);
  std::weak_ptr<WorldSave> task = running_;
  scene_.StartTask(*generator_, std::make_unique<LambdaTask>([this, task, done = std::move(done)] {
    const std::shared_ptr<WorldSave> save = task.lock();
    if (save == nullptr) return true;  // dropped: a complete save replaced it, or the world went
    if (!save->Step()) return false;
    running_.reset();
    if (done) done(save->WorkSeconds(), save->Saved());
    return true;
  }));
  return true;
}

void ServerWorld::Stop() {
  Save();
  if (generator_ != nullptr) {
    generator_->AttachServer(nullptr);
    scene_.Destroy(generator_->Object());
    generator_ = nullptr;
  }
  folderLock_.reset();
}

}  // namespace vox
