/*
 * Reaches Java through JNI in both directions. Start or Attach finds the JVM, wraps it in a bridge
 * and registers the native entry; NewObject then makes a Java object by class name and hands it
 * out as a JavaObject, whose Call invokes its methods. Calls from Java arrive in
 * NativeSendMessage, which only queues them. A JNIEnv is valid on one thread only, so the objects
 * keep the JavaVM and ask EnvOf for the environment at each use. Failures go through
 * TakeException, because most JNI functions must not be called while an exception is pending.
 */
#include "engine/platform/jni/JavaBridge.h"

#include <jni.h>

#include <algorithm>
#include <unordered_map>
#include <vector>

#include <spdlog/spdlog.h>

#include "engine/platform/IncomingCalls.h"
#include "engine/platform/jni/Utf16.h"

namespace vox {

namespace {

// The JNIEnv of the calling thread, attaching the thread when it is not yet known to the JVM.
JNIEnv* EnvOf(JavaVM* vm) {
  void* env = nullptr;
  const jint status = vm->GetEnv(&env, JNI_VERSION_1_6);
  if (status == JNI_OK) return static_cast<JNIEnv*>(env);
  // Attaching helps only a detached thread; any other status, such as an unsupported JNI version,
  // gives nullptr.
  if (status != JNI_EDETACHED) return nullptr;
  JNIEnv* attached = nullptr;
  if (vm->AttachCurrentThread(reinterpret_cast<void**>(&attached), nullptr) != JNI_OK) return nullptr;
  return attached;
}

std::string ToUtf8(JNIEnv* env, jstring text) {
  if (text == nullptr) return {};
  // Counts UTF-16 units, not characters, which is the measure GetStringRegion and the buffer
  // share.
  const jsize length = env->GetStringLength(text);
  std::u16string units(static_cast<size_t>(length), u'\0');
  env->GetStringRegion(text, 0, length, reinterpret_cast<jchar*>(units.data()));
  return Utf16ToUtf8(units);
}

jstring ToJava(JNIEnv* env, std::string_view text) {
  const std::u16string units = Utf8ToUtf16(text);
  // The length is passed explicitly, so the text may contain NUL. On failure the result is null
  // with a Java exception pending.
  return env->NewString(reinterpret_cast<const jchar*>(units.data()), static_cast<jsize>(units.size()));
}

// Clears the pending Java exception, if any, and describes it ("java.lang.Foo: message"); empty
// when none was pending.
std::string TakeException(JNIEnv* env) {
  if (!env->ExceptionCheck()) return {};
  jthrowable thrown = env->ExceptionOccurred();
  // Cleared before the lookups below, which must not run with an exception pending; `thrown` still
  // refers to it.
  env->ExceptionClear();
  std::string description = "a Java exception";
  jclass objectClass = env->FindClass("java/lang/Object");
  jmethodID toString = objectClass != nullptr ? env->GetMethodID(objectClass, "toString", "()Ljava/lang/String;") : nullptr;
  if (toString != nullptr) {
    auto text = static_cast<jstring>(env->CallObjectMethod(thrown, toString));
    if (!env->ExceptionCheck() && text != nullptr) description = ToUtf8(env, text);
    if (text != nullptr) env->DeleteLocalRef(text);
  }
  // The lookups or toString may have thrown in turn. That second exception is dropped and the
  // general description stands.
  env->ExceptionClear();
  if (objectClass != nullptr) env->DeleteLocalRef(objectClass);
  env->DeleteLocalRef(thrown);
  return description;
}

// "a.b.C" as JNI names classes, "a/b/C"; nullopt-like empty result for a name JNI cannot take.
std::string JniClassName(std::string_view className) {
  if (className.empty() || className.find('\0') != std::string_view::npos) return {};
  std::string name(className);
  std::replace(name.begin(), name.end(), '.', '/');
  return name;
}

// The native entry: any Java thread. A text longer than the queue takes is dropped before it is
// copied out of Java.
void JNICALL NativeSendMessage(JNIEnv* env, jclass, jstring objectName, jstring methodName, jstring argument) {
  IncomingCallQueue& queue = IncomingCallQueue::Process();
  for (jstring text : {objectName, methodName, argument}) {
    // Each UTF-16 unit becomes at least one byte of UTF-8, so a text with more units than the
    // limit surely has more bytes too.
    if (text != nullptr && static_cast<size_t>(env->GetStringLength(text)) > IncomingCallQueue::kMaxTextBytes) {
      queue.CountDropped();
      return;
    }
  }
  queue.Push(IncomingCall{ToUtf8(env, objectName), ToUtf8(env, methodName), ToUtf8(env, argument)});
}

class JavaObject final : public AndroidObject {
 public:
  // Takes over a global reference, which the destructor deletes. Copying is disabled because two
  // owners would delete the same reference twice.
  JavaObject(JavaVM* vm, jobject global) : vm_(vm), object_(global) {}
  ~JavaObject() override {
    if (JNIEnv* env = EnvOf(vm_)) env->DeleteGlobalRef(object_);
  }
  JavaObject(const JavaObject&) = delete;
  JavaObject& operator=(const JavaObject&) = delete;

  bool Call(std::string_view method, std::string_view text) override {
    JNIEnv* env = EnvOf(vm_);
    if (env == nullptr) return false;
    jmethodID id = MethodId(env, method);
    if (id == nullptr) return false;
    jstring argument = ToJava(env, text);
    if (argument == nullptr) {
      spdlog::warn("android side: no Java string for a call of {}: {}", method, TakeException(env));
      return false;
    }
    env->CallVoidMethod(object_, id, argument);
    // On a thread attached from native code, local references last until it detaches, so they
    // would pile up call by call. DeleteLocalRef is one of the few JNI functions allowed with an
    // exception pending, so it may come before TakeException.
    env->DeleteLocalRef(argument);
    const std::string thrown = TakeException(env);
    if (!thrown.empty()) {
      spdlog::warn("android side: {} threw {}", method, thrown);
      return false;
    }
    return true;
  }

 private:
  // Looks a method up once and then answers from methods_. A failed lookup is not remembered, so
  // each further call of a missing method searches and warns again.
  jmethodID MethodId(JNIEnv* env, std::string_view method) {
    const std::string name(method);
    if (auto it = methods_.find(name); it != methods_.end()) return it->second;
    jmethodID id = nullptr;
    // GetMethodID reads a C string: a name with a NUL inside would be cut there and could match
    // another method.
    if (name.find('\0') == std::string::npos) {
      jclass objectClass = env->GetObjectClass(object_);
      id = env->GetMethodID(objectClass, name.c_str(), "(Ljava/lang/String;)V");
      env->DeleteLocalRef(objectClass);
    }
    const std::string thrown = TakeException(env);
    if (id == nullptr) {
      spdlog::warn("android side: the helper has no method void {}(String){}{}", name, thrown.empty() ? "" : ": ", thrown);
      return nullptr;
    }
    methods_.emplace(name, id);
    return id;
  }

  JavaVM* vm_;
  jobject object_;
  // A method ID stays valid while its class is loaded, which the global reference in object_
  // ensures.
  std::unordered_map<std::string, jmethodID> methods_;
};

}  // namespace

JavaBridge::JavaBridge(JavaVM_* vm) : vm_(vm) {}

std::unique_ptr<JavaBridge> JavaBridge::Start(const std::string& classPath, std::string& error) {
  JavaVM* vm = nullptr;
  jsize existing = 0;
  if (JNI_GetCreatedJavaVMs(&vm, 1, &existing) != JNI_OK || existing == 0) {
    // The options hold raw pointers into this string, so it must live until JNI_CreateJavaVM
    // returns.
    std::string classPathOption = "-Djava.class.path=" + classPath;
    // -Xrs: the JVM leaves SIGINT and SIGTERM to the program, which saves before it stops.
    std::vector<JavaVMOption> options = {{classPathOption.data(), nullptr},
                                         {const_cast<char*>("-Xrs"), nullptr},
                                         {const_cast<char*>("-XX:+UseSerialGC"), nullptr},
                                         {const_cast<char*>("-Xmx64m"), nullptr}};
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_6;
    args.nOptions = static_cast<jint>(options.size());
    args.options = options.data();
    // An option the JVM does not know makes the creation fail instead of being skipped silently.
    args.ignoreUnrecognized = JNI_FALSE;
    JNIEnv* env = nullptr;
    const jint created = JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &args);
    if (created != JNI_OK) {
      error = "cannot create a Java VM (JNI error " + std::to_string(created) + ")";
      return nullptr;
    }
  }
  std::unique_ptr<JavaBridge> bridge(new JavaBridge(vm));
  bridge->RegisterNativeEntry();
  return bridge;
}

#ifdef __ANDROID__
std::unique_ptr<JavaBridge> JavaBridge::Attach(JNIEnv_* env, std::string& error) {
  JavaVM* vm = nullptr;
  if (env == nullptr || env->GetJavaVM(&vm) != JNI_OK) {
    error = "no Java VM behind the given JNIEnv";
    return nullptr;
  }
  std::unique_ptr<JavaBridge> bridge(new JavaBridge(vm));
  bridge->RegisterNativeEntry();
  return bridge;
}
#endif

// A failure here only leaves incomingConnected_ false; Start and Attach return the bridge all the
// same.
void JavaBridge::RegisterNativeEntry() {
  JNIEnv* env = EnvOf(vm_);
  if (env == nullptr) return;
  jclass entry = env->FindClass(JniClassName(kNativeEntryClass).c_str());
  if (entry == nullptr) {
    spdlog::warn("android side: no class {} on the class path ({}): Java cannot call the game", kNativeEntryClass,
                 TakeException(env));
    return;
  }
  // Name and signature must match the Java declaration exactly: three Strings in, void out. As the
  // method is static, NativeSendMessage receives a jclass where an instance method would get the
  // object.
  JNINativeMethod method{const_cast<char*>("sendMessage"),
                         const_cast<char*>("(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V"),
                         reinterpret_cast<void*>(&NativeSendMessage)};
  incomingConnected_ = env->RegisterNatives(entry, &method, 1) == JNI_OK;
  if (!incomingConnected_) {
    spdlog::warn("android side: cannot register {}.sendMessage: {}", kNativeEntryClass, TakeException(env));
  }
  env->DeleteLocalRef(entry);
}

std::unique_ptr<AndroidObject> JavaBridge::NewObject(std::string_view className, std::string& error) {
  JNIEnv* env = EnvOf(vm_);
  if (env == nullptr) {
    error = "this thread cannot reach the Java VM";
    return nullptr;
  }
  // For example, "voxsand.platform.NativeBridge" becomes "voxsand/platform/NativeBridge", the form
  // FindClass expects.
  const std::string jniName = JniClassName(className);
  if (jniName.empty()) {
    error = "no class name";
    return nullptr;
  }
  jclass found = env->FindClass(jniName.c_str());
  if (found == nullptr) {
    error = "no class " + std::string(className) + " (" + TakeException(env) + ")";
    return nullptr;
  }
  // JNI names every constructor "<init>", and "()V" selects the one without arguments.
  jmethodID constructor = env->GetMethodID(found, "<init>", "()V");
  if (constructor == nullptr) {
    error = "class " + std::string(className) + " has no constructor without arguments (" + TakeException(env) + ")";
    env->DeleteLocalRef(found);
    return nullptr;
  }
  jobject made = env->NewObject(found, constructor);
  env->DeleteLocalRef(found);
  const std::string thrown = TakeException(env);
  if (made == nullptr || !thrown.empty()) {
    error = "the constructor of " + std::string(className) + " failed (" + (thrown.empty() ? "no object" : thrown) + ")";
    if (made != nullptr) env->DeleteLocalRef(made);
    return nullptr;
  }
  // A local reference is bound to this thread and may end with the current native call; the global
  // one lasts until JavaObject deletes it.
  jobject global = env->NewGlobalRef(made);
  env->DeleteLocalRef(made);
  if (global == nullptr) {
    error = "no global reference for the " + std::string(className);
    return nullptr;
  }
  return std::make_unique<JavaObject>(vm_, global);
}

}  // namespace vox
