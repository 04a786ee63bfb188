// The Android bridge against a real JVM in this process, with the test's own helper class
// (tests/java): the exact texts the helper's invoke receives for the game's events, calls from
// Java (also from other Java threads) reaching the named object on the next frame, and helpers
// that are missing or fail. A process can create one JVM only: every test here shares it.
#include <jni.h>

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "android/BridgeTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/AndroidSide.h"
#include "engine/platform/IncomingCalls.h"
#include "engine/platform/jni/JavaBridge.h"
#include "game/android/AndroidSceneLink.h"
#include "game/android/SendMsgAndroidUtil.h"
#include "support/LogCapture.h"

#ifndef VOXSAND_TEST_CLASS_PATH
#error "VOXSAND_TEST_CLASS_PATH: the project's and the test's compiled Java classes"
#endif

namespace vox {
namespace {

// Messages are checked in both directions across one shared JavaBridge, which the fixture makes
// the current Android side. Going out, a static call on SendMsgAndroidUtil ends in the helper's
// invoke, and Received fetches the recorded texts and empties the record. Coming in, SendFromJava
// goes through the native entry, and the call waits until RunFrame on a scene joined by
// ConnectSceneToAndroidSide. The Java record and the bridge outlive a single test, so SetUp names
// the helper class again and throws away leftover texts.
constexpr const char* kRecorder = "voxsand.test.RecordingHelper";

// Looks up the JVM that the bridge created and gives the calling thread's environment. The result
// is null without a JVM, or on a thread that is not attached to it, because GetEnv does not
// attach.
JNIEnv* Env() {
  JavaVM* vm = nullptr;
  jsize count = 0;
  if (JNI_GetCreatedJavaVMs(&vm, 1, &count) != JNI_OK || count == 0) return nullptr;
  void* env = nullptr;
  return vm->GetEnv(&env, JNI_VERSION_1_6) == JNI_OK ? static_cast<JNIEnv*>(env) : nullptr;
}

// NewString takes UTF-16 units and a length, so NULs and surrogate pairs survive; NewStringUTF
// would read modified UTF-8 up to the first NUL. The result is a local reference that the caller
// deletes.
jstring Java(JNIEnv* env, const std::u16string& text) {
  return env->NewString(reinterpret_cast<const jchar*>(text.data()), static_cast<jsize>(text.size()));
}

class JniBridge : public test::FreshBridge {
 protected:
  // Runs once before the first test. The suite takes ownership from the unique_ptr as a raw static
  // pointer, which TearDownTestSuite deletes. If the start fails, the pointer stays null and SetUp
  // stops each test at its own assertion.
  static void SetUpTestSuite() {
    std::string error;
    bridge_ = JavaBridge::Start(VOXSAND_TEST_CLASS_PATH, error).release();
    ASSERT_NE(bridge_, nullptr) << error;
    ASSERT_TRUE(bridge_->IncomingConnected());
    AndroidSide::SetCurrent(bridge_);
  }
  static void TearDownTestSuite() {
    // The order matters: the state of SendMsgAndroidUtil goes while the bridge is still alive, and
    // AndroidSide lets go of its pointer before the object behind it is deleted.
    SendMsgAndroidUtil::ReleaseProcessState();
    AndroidSide::SetCurrent(nullptr);
    delete bridge_;  // the JVM itself lives to the end of the process
    bridge_ = nullptr;
  }
  void SetUp() override {
    FreshBridge::SetUp();
    ASSERT_NE(bridge_, nullptr);
    SendMsgAndroidUtil::SetJavaClass(kRecorder);
    // Called for its side effect: it discards texts that an earlier test left in the recorder.
    Received();
  }

  // FindClass wants the name with slashes, while kRecorder has the dotted form. The caller deletes
  // the local reference.
  static jclass Recorder(JNIEnv* env) { return env->FindClass("voxsand/test/RecordingHelper"); }

  // What the test helper's invoke received since the last look, as Java holds it (UTF-16).
  static std::vector<std::u16string> Received() {
    JNIEnv* env = Env();
    jclass recorder = Recorder(env);
    jmethodID take = env->GetStaticMethodID(recorder, "takeReceived", "()[Ljava/lang/String;");
    auto array = static_cast<jobjectArray>(env->CallStaticObjectMethod(recorder, take));
    std::vector<std::u16string> texts;
    for (jsize i = 0; i < env->GetArrayLength(array); ++i) {
      auto text = static_cast<jstring>(env->GetObjectArrayElement(array, i));
      const jchar* units = env->GetStringChars(text, nullptr);
      // The characters from GetStringChars need not end in a NUL, and a text may contain one, so
      // the length comes from GetStringLength.
      texts.emplace_back(reinterpret_cast<const char16_t*>(units), static_cast<size_t>(env->GetStringLength(text)));
      env->ReleaseStringChars(text, units);
      // This thread did not enter from a Java method, so no return to Java frees its local
      // references. Without the deletes they would pile up over the tests.
      env->DeleteLocalRef(text);
    }
    env->DeleteLocalRef(array);
    env->DeleteLocalRef(recorder);
    return texts;
  }

  // Java calls the game's native entry: from this thread or from a new Java thread.
  static void SendFromJava(const char* method, const std::u16string& object, const std::u16string& handler,
                           const std::u16string& argument) {
    JNIEnv* env = Env();
    jclass recorder = Recorder(env);
    // Both sending methods of the recorder share this signature, so the method name alone picks
    // the thread.
    jmethodID send =
        env->GetStaticMethodID(recorder, method, "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V");
    jstring o = Java(env, object);
    jstring m = Java(env, handler);
    jstring a = Java(env, argument);
    env->CallStaticVoidMethod(recorder, send, o, m, a);
    EXPECT_FALSE(env->ExceptionCheck());
    // A pending exception makes most further JNI calls illegal; clearing it keeps one failure from
    // spoiling later tests.
    env->ExceptionClear();
    for (jstring s : {o, m, a}) env->DeleteLocalRef(s);
    env->DeleteLocalRef(recorder);
  }

  // Static because gtest builds a new fixture object for each test, while the bridge has to last
  // for the whole suite.
  static JavaBridge* bridge_;
};

JavaBridge* JniBridge::bridge_ = nullptr;

TEST_F(JniBridge, GameEventsReachInvokeAsExactTexts) {
  struct Case {
    std::function<void()> event;
    std::u16string sent;
  };
  // Expected texts are UTF-16 as Java holds them. The smiley becomes a surrogate pair, so that
  // text has 5 + 2 = 7 units. The one with a NUL needs its length of 8 spelled out, or the literal
  // would end after "Clicka". The byte FF is not UTF-8 and arrives as U+FFFD.
  const std::vector<Case> cases = {
      {[] { SendMsgAndroidUtil::ClickSelectBtn("PauseView"); }, u"ClickPauseView"},
      {[] { SendMsgAndroidUtil::ClickOpenSettingBtn(false); }, u"CloseSetting"},
      {[] { SendMsgAndroidUtil::ClickOpenSettingBtn(true); }, u"OpenSetting"},
      {[] { SendMsgAndroidUtil::ClickSelectBtn("MusicOff"); }, u"ClickMusicOff"},
      {[] { SendMsgAndroidUtil::ClickSelectBtn("MusicOn"); }, u"ClickMusicOn"},
      {[] { SendMsgAndroidUtil::ClickSelectBtn("开始"); }, u"Click开始"},
      {[] { SendMsgAndroidUtil::ClickSelectBtn("MianView"); }, u"ClickMianView"},
      {[] { SendMsgAndroidUtil::ClickWatchAdBtn("GetItem", AdCallback([] {})); }, u"RewardGetItem"},
      {[] { SendMsgAndroidUtil::AddCustomAdReward(CustomRewardCallback([](int32_t) {})); },
       u"Please use \"CustomReward\" to add custom rewards."},
      {[] { SendMsgAndroidUtil::NotifyMessage("hi"); }, u"Msghi"},
      {[] { SendMsgAndroidUtil::NotifyGameWin(); }, u"NotifyGameWin"},
      {[] { SendMsgAndroidUtil::NotifyGameOver(); }, u"NotifyGameOver"},
      {[] { SendMsgAndroidUtil::ClickPauseBtn(true); }, u"PauseGame"},
      {[] { SendMsgAndroidUtil::ClickPauseBtn(false); }, u"ContinueGame"},
      {[] { SendMsgAndroidUtil::ClickOpenUIBtn("Bag", true); }, u"OpenBag"},
      {[] { SendMsgAndroidUtil::ClickOpenUIBtn("Bag", false); }, u"CloseBag"},
      {[] { SendMsgAndroidUtil::LoadScene("Main"); }, u"LoadMain"},
      // Beyond what JNI's modified UTF-8 carries: a character outside the BMP, a NUL, a bad byte.
      {[] { SendMsgAndroidUtil::ClickSelectBtn("\xF0\x9F\x98\x80"); }, u"Click\U0001F600"},
      {[] { SendMsgAndroidUtil::ClickSelectBtn(std::string_view("a\0b", 3)); }, std::u16string(u"Clicka\0b", 8)},
      {[] { SendMsgAndroidUtil::ClickSelectBtn("\xFF"); }, u"Click\uFFFD"},
  };
  for (const Case& c : cases) {
    c.event();
    // Received empties the record, so comparing the whole list also shows that the event sent
    // exactly one message.
    EXPECT_EQ(Received(), std::vector<std::u16string>{c.sent});
  }
  EXPECT_TRUE(SendMsgAndroidUtil::HasJavaObject());
}

TEST_F(JniBridge, CallsFromJavaReachTheNamedObjectOnTheNextFrame) {
  Scene scene;
  ConnectSceneToAndroidSide(scene);
  auto& target = scene.CreateObject("Target").AddComponent<test::CallRecorder>();
  int rewarded = 0;
  // Registers the callback under "RewardGetItem", the text that the third call below reports to
  // the "Util" object.
  SendMsgAndroidUtil::ClickWatchAdBtn("GetItem", AdCallback([&] { ++rewarded; }));

  SendFromJava("send", u"Target", u"Record", u"你好\U0001F600");
  SendFromJava("sendFromOtherThread", u"Target", u"Record", u"from another thread");
  SendFromJava("sendFromOtherThread", u"Util", u"GetAndroidMsg", u"RewardGetItem");
  // Even the call made on this very thread has only been queued so far; no handler runs inside the
  // native entry.
  EXPECT_TRUE(target.texts.empty());
  EXPECT_EQ(rewarded, 0);
  scene.RunFrame(0.02);
  EXPECT_EQ(target.texts, (std::vector<std::string>{"你好\xF0\x9F\x98\x80", "from another thread"}));
  EXPECT_EQ(rewarded, 1);
}

TEST_F(JniBridge, HostileCallsFromJavaAreWarningsAndNothingElse) {
  Scene scene;
  ConnectSceneToAndroidSide(scene);
  auto& target = scene.CreateObject("Target").AddComponent<test::CallRecorder>();
  JNIEnv* env = Env();
  jclass recorder = Recorder(env);
  jmethodID send =
      env->GetStaticMethodID(recorder, "send", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V");
  jstring name = Java(env, u"Target");
  jstring record = Java(env, u"Record");
  // One byte over the bound, since each x takes a single byte in UTF-8.
  jstring huge = Java(env, std::u16string(IncomingCallQueue::kMaxTextBytes + 1, u'x'));
  // A null object name arrives as an empty one, which matches no object and gives the warning
  // checked below.
  env->CallStaticVoidMethod(recorder, send, nullptr, record, nullptr);  // Java nulls
  env->CallStaticVoidMethod(recorder, send, name, record, huge);
  // A null argument to a valid object is still delivered, as the single empty text in target.
  env->CallStaticVoidMethod(recorder, send, name, record, nullptr);
  ASSERT_FALSE(env->ExceptionCheck());
  for (jobject local : {static_cast<jobject>(name), static_cast<jobject>(record), static_cast<jobject>(huge),
                        static_cast<jobject>(recorder)}) {
    env->DeleteLocalRef(local);
  }
  // Opened after the sends, so what it catches was logged during the frame's delivery.
  test::LogCapture log;
  scene.RunFrame(0.02);
  EXPECT_EQ(target.texts, std::vector<std::string>{""});
  EXPECT_TRUE(log.Has("android side: no object \"\" for its call of Record"));
  EXPECT_EQ(log.CountStartingWith("android side: calls dropped: 1 "), 1u);
}

TEST_F(JniBridge, WithoutItsHelperClassEveryMessageIsSkipped) {
  // The last name is a real class, but Integer has no constructor without arguments.
  for (const char* helper : {"voxsand.test.NoSuchHelper", "voxsand.test.ThrowingHelper", "java.lang.Integer"}) {
    SCOPED_TRACE(helper);
    // Forgets the helper state of the previous round; otherwise the new class name would not get a
    // fresh attempt.
    SendMsgAndroidUtil::ReleaseProcessState();
    SendMsgAndroidUtil::SetJavaClass(helper);
    test::DiagnosticsCapture capture;
    test::LogCapture log;
    SendMsgAndroidUtil::ClickSelectBtn("PauseView");
    SendMsgAndroidUtil::ClickOpenSettingBtn(true);
    EXPECT_FALSE(SendMsgAndroidUtil::HasJavaObject());
    // Two events but one diagnostic and one log line: the failed attempt is remembered and not
    // repeated for the second message.
    EXPECT_EQ(capture.diagnostics, std::vector<std::string>{test::DiagnosticsCapture::Shown("JavaObject异常")});
    EXPECT_EQ(log.CountStartingWith(std::string("android side: no helper object of ") + helper), 1u);
    EXPECT_TRUE(Received().empty());
    EXPECT_FALSE(Env()->ExceptionCheck());
  }
}

TEST_F(JniBridge, AnExceptionInTheHelperIsClearedAndTheNextCallArrives) {
  std::string error;
  // Made directly from the bridge, so the results of Call can be checked without
  // SendMsgAndroidUtil in between.
  std::unique_ptr<AndroidObject> helper = bridge_->NewObject(kRecorder, error);
  ASSERT_NE(helper, nullptr) << error;
  test::LogCapture log;
  EXPECT_FALSE(helper->Call("invoke", "throw"));
  // In JNI a failed method lookup leaves a NoSuchMethodError pending, so this path has to end
  // without an exception just like the throwing one.
  EXPECT_FALSE(helper->Call("noSuchMethod", "x"));
  EXPECT_FALSE(Env()->ExceptionCheck());
  EXPECT_TRUE(helper->Call("invoke", "after"));
  // The call that threw left no text behind, and the same helper object still works after both
  // failures.
  EXPECT_EQ(Received(), std::vector<std::u16string>{u"after"});
  EXPECT_EQ(log.CountStartingWith("android side: invoke threw java.lang.IllegalStateException: asked to throw"), 1u);
}

}  // namespace
}  // namespace vox
