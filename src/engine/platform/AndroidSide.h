#pragma once
// The app's Android side as the game sees it, without any JNI type: objects of Android-side
// classes made by name, whose one-string methods the game calls. The JVM behind it is
// engine/platform/jni's JavaBridge; the program that starts one makes it the process's current
// side, and everything that talks to the Android side asks Current(): nullptr means there is
// none (a desktop run without the bridge, a test, a bot), and callers then skip their messages.
//
// Used on the main loop only: outgoing calls are synchronous calls into the Android runtime.
#include <memory>
#include <string>
#include <string_view>

namespace vox {

// An object of the Android side, kept alive for as long as this handle lives.
class AndroidObject {
 public:
  virtual ~AndroidObject() = default;
  // Calls the object's method `method` that takes one String and returns nothing, with `text`
  // (UTF-8) as the argument. A Java exception it throws is cleared and logged; false then, or
  // when there is no such method.
  virtual bool Call(std::string_view method, std::string_view text) = 0;
};

class AndroidSide {
 public:
  virtual ~AndroidSide() = default;

  // An instance of the class of this fully qualified name ("org.example.Helper"), made with its
  // constructor without arguments; nullptr, with the reason in `error`, when that fails for any
  // reason (no such class, no such constructor, the constructor threw).
  virtual std::unique_ptr<AndroidObject> NewObject(std::string_view className, std::string& error) = 0;

  // The process's side, nullptr when there is none. Whoever sets it keeps it alive until it sets
  // nullptr again.
  static AndroidSide* Current();
  static void SetCurrent(AndroidSide* side);
};

}  // namespace vox
