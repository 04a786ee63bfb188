#pragma once
// The Android side of a windowed run: the bridge to it (a JVM in this process on a desktop, when
// --android-bridge names a helper class; the running Android runtime on the phone), the stored
// settings in the data directory, and each scene's link to both (its "Util" object, the delivery
// of the Android side's calls every frame, the ad objects).
#include <memory>
#include <string>

#include "AppOptions.h"

namespace vox {

class GameObject;
class JavaBridge;
class Scene;

class AndroidBridgeRun {
 public:
  explicit AndroidBridgeRun(const AppOptions& options);
  // Drops the bridge's process-wide state (its helper object) while the Android side still lives.
  ~AndroidBridgeRun();
  AndroidBridgeRun(const AndroidBridgeRun&) = delete;
  AndroidBridgeRun& operator=(const AndroidBridgeRun&) = delete;

  // Links the scene to the Android side and builds its ad objects under the pause menu's object.
  void ConnectScene(Scene& scene, GameObject& pauseWindow);

 private:
  std::unique_ptr<JavaBridge> bridge_;
};

// Whether `name` is a fully qualified Java class name: identifiers (ASCII letters, digits, '_',
// '$'; not starting with a digit) joined by single dots.
bool IsJavaClassName(const std::string& name);
// The first entry of a ':'-separated class path that names no existing file or folder (an empty
// entry counts), or an empty string when every entry exists.
std::string MissingClassPathEntry(const std::string& classPath);

}  // namespace vox
