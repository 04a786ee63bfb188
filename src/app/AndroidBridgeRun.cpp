/*
 * Ties one windowed run to the Android side. The constructor sets the settings file, tries to get
 * a Java bridge and publishes it through AndroidSide; each new scene is then linked by
 * ConnectScene, and the destructor withdraws what was published. A run without a bridge still
 * works, with the ad objects left inactive. Two free functions check a Java class name and a class
 * path.
 */
#include "AndroidBridgeRun.h"

#include <filesystem>

#include <spdlog/spdlog.h>

#ifdef __ANDROID__
#include <SDL.h>
#endif

#include "engine/core/BuildProfile.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/StoredSettings.h"
#include "engine/platform/jni/JavaBridge.h"
#include "game/ads/AdObjects.h"
#include "game/android/AndroidSceneLink.h"
#include "game/android/SendMsgAndroidUtil.h"

#ifndef VOXSAND_JAVA_DIR
#error "VOXSAND_JAVA_DIR names the build's folder of compiled Java classes"
#endif

namespace vox {

AndroidBridgeRun::AndroidBridgeRun(const AppOptions& options) {
  // Comes before any early return, so a run without a bridge has its stored settings too.
  StoredSettings::Process().UseFile(std::filesystem::path(options.dataDir) / "settings.json");
  std::string error;
#ifdef __ANDROID__
  bridge_ = JavaBridge::Attach(static_cast<JNIEnv_*>(SDL_AndroidGetJNIEnv()), error);
#else
  // A desktop build starts the bridge when asked; the phone build always does, with the build's
  // helper class unless --android-bridge names another.
  if (options.androidHelperClass.empty() && !kPhoneBuild) return;
  if (!options.androidHelperClass.empty()) SendMsgAndroidUtil::SetJavaClass(options.androidHelperClass);
  const std::string classPath = options.classPath.empty() ? std::string(VOXSAND_JAVA_DIR) : options.classPath;
  bridge_ = JavaBridge::Start(classPath, error);
  if (bridge_ != nullptr) spdlog::info("android side: Java VM started with class path {}", classPath);
#endif
  if (bridge_ == nullptr) {
    spdlog::warn("android side: no bridge ({}): the game's messages to it are skipped", error);
    return;
  }
  // Only a raw pointer is published; bridge_ stays the owner, so the destructor has to take it
  // back.
  AndroidSide::SetCurrent(bridge_.get());
}

AndroidBridgeRun::~AndroidBridgeRun() {
  SendMsgAndroidUtil::ReleaseProcessState();
  // Runs before the member bridge_ is destroyed, so Current() is not left dangling. A bridge that
  // someone else published stays.
  if (AndroidSide::Current() == bridge_.get()) AndroidSide::SetCurrent(nullptr);
}

void AndroidBridgeRun::ConnectScene(Scene& scene, GameObject& pauseWindow) {
  ConnectSceneToAndroidSide(scene);
  // The ad objects show with the pause menu, and only in a run with an Android side: without one
  // a video never comes, and a button that can do nothing is not offered.
  GameObject& parent = scene.CreateObject("AdObjectsParent");
  parent.SetParent(&pauseWindow);
  parent.SetActive(bridge_ != nullptr);
  CreateAdObjects(scene, &parent);
}

bool IsJavaClassName(const std::string& name) {
  // True at the start and after each dot, which rejects "", ".a", "a..b", "a." and "a.1b" with one
  // flag.
  bool segmentStart = true;
  for (const char c : name) {
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '$';
    const bool digit = c >= '0' && c <= '9';
    if (c == '.') {
      if (segmentStart) return false;
      segmentStart = true;
    } else if (letter || (digit && !segmentStart)) {
      segmentStart = false;
    } else {
      return false;
    }
  }
  return !segmentStart;
}

std::string MissingClassPathEntry(const std::string& classPath) {
  size_t start = 0;
  while (true) {
    const size_t end = classPath.find(':', start);
    // A trailing colon gives one more, empty entry: for "a.jar:" the second pass starts at the
    // text's end, where substr is still valid.
    const std::string entry = classPath.substr(start, end == std::string::npos ? std::string::npos : end - start);
    std::error_code ignored;
    // With the error code overload, a path that cannot be checked counts as missing instead of
    // throwing.
    if (entry.empty() || !std::filesystem::exists(entry, ignored)) return entry.empty() ? "(an empty entry)" : entry;
    if (end == std::string::npos) return {};
    start = end + 1;
  }
}

}  // namespace vox
