#pragma once
// Calls from the app's Android side into the scene: "call method M with text A on the object
// named O". They may come from any thread of the Android runtime; the queue takes them under a
// mutex, and the main loop delivers them between frames (DeliverIncomingCalls), so handlers run
// on the main loop like everything else.
//
// The other side is not trusted to behave: the queue holds at most kMaxCalls calls and each text
// at most kMaxTextBytes bytes. A call beyond either bound is dropped, counted, and reported by
// the next delivery as one warning.
#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace vox {

class Scene;

struct IncomingCall {
  std::string objectName;
  std::string methodName;
  std::string argument;
};

class IncomingCallQueue {
 public:
  static constexpr size_t kMaxCalls = 256;
  static constexpr size_t kMaxTextBytes = 16 * 1024;

  // The process's queue, the one the Android side's native entry fills.
  static IncomingCallQueue& Process();

  // Any thread. False when the call was dropped (queue full, a text too long).
  bool Push(IncomingCall call);
  // Any thread: a call dropped before it was copied (a text over the bound).
  void CountDropped();
  // The calls queued so far, oldest first, and the count of those dropped since the last take.
  std::vector<IncomingCall> TakeAll(size_t& dropped);

 private:
  std::mutex mutex_;
  std::vector<IncomingCall> calls_;
  size_t dropped_ = 0;
};

// Delivers every queued call to `scene`: the first live object of that name gets the call on
// each of its components that has a handler of that name, with the text as its one argument.
// An unknown object or a method none of its components has is a warning and nothing else.
void DeliverIncomingCalls(Scene& scene, IncomingCallQueue& queue = IncomingCallQueue::Process());

}  // namespace vox
