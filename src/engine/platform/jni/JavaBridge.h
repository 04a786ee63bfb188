#pragma once
// The Android side through JNI: a JVM, objects of its classes made by name, and the native entry
// through which Java code calls into the scene.
//
// On a desktop the bridge creates a JVM in this process (JNI_CreateJavaVM) with the class path it
// is given; a process can create only one, so a second Start uses the one that exists (with its
// class path). On the phone the Android runtime exists and SDL's glue hands over the JNIEnv.
// Either way the JVM lives to the end of the process.
//
// Incoming: the bridge registers the static native method
//   kNativeEntryClass.sendMessage(String objectName, String methodName, String argument)
// which any Java thread may call; it puts the call in IncomingCallQueue::Process() for the main
// loop to deliver. Outgoing calls (AndroidObject::Call) happen on the main loop.
#include <memory>
#include <string>
#include <string_view>

#include "engine/platform/AndroidSide.h"

struct JavaVM_;
struct JNIEnv_;

namespace vox {

class JavaBridge final : public AndroidSide {
 public:
  static constexpr std::string_view kNativeEntryClass = "voxsand.platform.NativeBridge";

  // Desktop: this process's JVM, created with `classPath` (entries separated by ':') when none
  // exists yet, with the native entry registered. nullptr, with the reason, when no JVM can be
  // had. A class path without the entry class is not a failure: the bridge still reaches
  // Android-side objects, and IncomingConnected() says that Java cannot call back.
  static std::unique_ptr<JavaBridge> Start(const std::string& classPath, std::string& error);
#ifdef __ANDROID__
  // Phone: the running Android runtime, from the JNIEnv of the calling thread
  // (SDL_AndroidGetJNIEnv()); that thread's class loader finds the app's classes.
  static std::unique_ptr<JavaBridge> Attach(JNIEnv_* env, std::string& error);
#endif

  JavaBridge(const JavaBridge&) = delete;
  JavaBridge& operator=(const JavaBridge&) = delete;
  ~JavaBridge() override = default;

  std::unique_ptr<AndroidObject> NewObject(std::string_view className, std::string& error) override;

  // Whether the native entry class was found and its method registered.
  bool IncomingConnected() const { return incomingConnected_; }

 private:
  explicit JavaBridge(JavaVM_* vm);
  void RegisterNativeEntry();

  JavaVM_* vm_;
  bool incomingConnected_ = false;
};

}  // namespace vox
