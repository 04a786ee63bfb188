#pragma once
// What every process of the game puts in its scene before anything starts: the game's templates,
// the authored start points (assets/scene.json) and the session component.
#include <string>

namespace vox {

class NetworkManagerSandbox;
class Scene;

// Returns the session component; `dataDir` is where the server keeps its saves.
NetworkManagerSandbox& CreateSessionObjects(Scene& scene, const std::string& dataDir);

}  // namespace vox
