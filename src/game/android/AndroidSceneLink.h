#pragma once
// Connects a scene to the app's Android side: makes the scene's bridge object "Util" at once (so
// a reward reported before anything else used the bridge still finds its receiver) and delivers
// the Android side's queued calls at the start of every frame (the Receive phase).
namespace vox {

class Scene;

// Returns the scene hook's handle.
int ConnectSceneToAndroidSide(Scene& scene);

}  // namespace vox
