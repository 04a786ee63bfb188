#pragma once
// A callback with an identity, as the reward registry needs: copies of one callback are the same
// callback (asking twice for the same reward with it changes nothing), two callbacks made apart
// are different ones even when they do the same (the second replaces the first).
//
// A reward may be reported long after it was asked for, when whatever asked is gone (a scene
// load destroys every object). WhileAlive makes a callback that does nothing once its owner's
// token has expired; an owner keeps an OwnerToken member, so the token goes with the owner.
#include <functional>
#include <memory>
#include <utility>

namespace vox {

// Held by whatever owns callbacks; expires when its holder is destroyed.
class OwnerToken {
 public:
  std::weak_ptr<const void> Weak() const { return alive_; }

 private:
  std::shared_ptr<const char> alive_ = std::make_shared<const char>('\0');
};

template <class... Args>
class SharedCallback {
 public:
  SharedCallback() = default;  // not set
  explicit SharedCallback(std::function<void(Args...)> run)
      : run_(run ? std::make_shared<const std::function<void(Args...)>>(std::move(run)) : nullptr) {}

  // Runs `run` only while `owner` lives.
  static SharedCallback WhileAlive(std::weak_ptr<const void> owner, std::function<void(Args...)> run) {
    return SharedCallback([owner = std::move(owner), run = std::move(run)](Args... args) {
      if (owner.lock() != nullptr) run(args...);
    });
  }

  explicit operator bool() const { return run_ != nullptr; }
  void operator()(Args... args) const {
    if (run_ != nullptr) (*run_)(args...);
  }
  friend bool operator==(const SharedCallback& a, const SharedCallback& b) { return a.run_ == b.run_; }

 private:
  std::shared_ptr<const std::function<void(Args...)>> run_;
};

using AdCallback = SharedCallback<>;
using CustomRewardCallback = SharedCallback<int32_t>;

}  // namespace vox
