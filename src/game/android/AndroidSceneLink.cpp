/*
 * Makes the bridge before hooking delivery, so the first call finds its receiver; the hook holds
 * `scene` by reference.
 */
#include "game/android/AndroidSceneLink.h"

#include "engine/core/Scene.h"
#include "engine/platform/IncomingCalls.h"
#include "game/android/SendMsgAndroidUtil.h"

namespace vox {

int ConnectSceneToAndroidSide(Scene& scene) {
  SendMsgAndroidUtil::Instance(scene);
  return scene.AddHook(FramePhase::Receive, [&scene] { DeliverIncomingCalls(scene); });
}

}  // namespace vox
