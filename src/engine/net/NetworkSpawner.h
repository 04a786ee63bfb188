#pragma once
// Makes replicated objects from templates and ends them: the one path by which server code puts an
// object on the network (voxels, structures, drops) and takes it off again. Holds the scene whose
// templates it instantiates and the server it spawns on; without a server nothing is spawned and
// a destroy is the scene's alone. A plain value: whoever spawns holds one (or shares its owner's).
#include <cstdint>

#include <glm/vec3.hpp>

namespace vox {

class GameObject;
class Scene;
class ServerReplication;

class NetworkSpawner {
 public:
  explicit NetworkSpawner(Scene& scene, ServerReplication* server = nullptr) : scene_(&scene), server_(server) {}

  // The server spawns go to; nullptr makes Spawn refuse.
  void SetServer(ServerReplication* server) { server_ = server; }
  ServerReplication* Server() const { return server_; }

  // Creates an object from a template at the position (under `parent` when given) and spawns it
  // on the server. nullptr, and nothing spawned, when there is no server (warned), the scene has
  // no templates, the template is unknown (logged), or the object removed itself at creation (a
  // voxel above the top of the world).
  GameObject* Spawn(uint32_t assetId, glm::vec3 position, GameObject* parent = nullptr) const;
  // Destroys the object on the network (on the server and every client that observes it); without
  // a server, in the scene only.
  void Destroy(GameObject& object) const;

 private:
  Scene* scene_;
  ServerReplication* server_;
};

}  // namespace vox
