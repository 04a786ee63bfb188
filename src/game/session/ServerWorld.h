#pragma once
// The world of one server run, from its start to its stop: the data folder held for the whole run,
// the world generator made at the start with the saved world loaded into it, the world's saves,
// and at the stop a last save before the generator goes and the folder is let go.
//
// Made when a server is starting and dropped when it has stopped: a ServerWorld that exists holds
// the folder. Start, Save and Stop need the scene and the database it was made with to outlive it.
#include <functional>
#include <memory>
#include <string>

namespace vox {

class DataFolderLock;
class Database;
class Scene;
class ServerReplication;
class WorldGenerator;
class WorldSave;

class ServerWorld {
 public:
  ServerWorld(Scene& scene, Database& storage);
  ServerWorld(const ServerWorld&) = delete;
  ServerWorld& operator=(const ServerWorld&) = delete;
  ~ServerWorld();

  // Takes the data folder's lock, then removes what interrupted saves left there (with the lock
  // held no other server writes there, so every temporary file of a save is a leftover). False,
  // with the reason in `error`, when another server holds the folder or the lock cannot be taken;
  // nothing is removed then.
  bool TakeFolder(std::string& error);
  // Makes the world generator in the scene: set up from the scene's tuning and templates, attached
  // to the server's objects, and the saved world (if any) loaded before any column is sampled.
  void Start(ServerReplication& objects);
  // Writes the world file now, complete; nothing while no generator runs. A save running over
  // frames is dropped first: this one has everything it had, and more. False when the file was not
  // written.
  bool Save();
  // Starts a save spread over the next frames (WorldSave.h), the changes of this moment in it;
  // `done` runs when it is over with the time its steps took and whether the file was written.
  // False, and nothing started, while no generator runs, while such a save still runs (the next
  // one has the changes made meanwhile), or when saving was refused at loading.
  bool SaveOverFrames(std::function<void(double workSeconds, bool saved)> done);
  bool SaveRunning() const { return running_ != nullptr; }
  // The last save, then the generator is detached and destroyed and the folder released: another
  // server may take it from then on. Call it after the last character save.
  void Stop();

  // The running world generator; nullptr before Start and after Stop.
  WorldGenerator* Generator() const { return generator_; }

 private:
  Scene& scene_;
  Database& storage_;
  std::unique_ptr<DataFolderLock> folderLock_;
  WorldGenerator* generator_ = nullptr;
  // The save over frames while it runs. The scene's task holds it weakly, so dropping it here ends
  // the task at its next step.
  std::shared_ptr<WorldSave> running_;
};

}  // namespace vox
