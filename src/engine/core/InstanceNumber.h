#pragma once
// A small number for a live instance of a class, unique among the live instances of that class in
// the process, so that tens of thousands of objects can name one of a few instances in a 12-bit
// field rather than a pointer. An instance holds its InstanceNumber as a
// member: the number is taken when the member is made and given back when it goes, and Find turns
// a number back into the instance. Numbers run from 1 (0 names none) and are reused.
//
// Taking and giving back lock; Find does not: an object asks for a number's instance only while
// that instance is alive and after the number was handed to it on the same thread (the scene's),
// so the slot it reads is the one written for that instance.
#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <stdexcept>
#include <vector>

namespace vox {

template <class T>
class InstanceNumber {
 public:
  static constexpr uint32_t kBits = 12;
  // More live instances than this at once (a process runs a few, a bot swarm hundreds) is refused.
  static constexpr uint32_t kMax = (1u << kBits) - 1;

  explicit InstanceNumber(T* instance) : value_(Take(instance)) {}
  ~InstanceNumber() { GiveBack(value_); }
  InstanceNumber(const InstanceNumber&) = delete;
  InstanceNumber& operator=(const InstanceNumber&) = delete;

  uint32_t value() const { return value_; }

  // The live instance of a number, nullptr for 0.
  static T* Find(uint32_t number) { return table_.slots[number].load(std::memory_order_acquire); }

 private:
  struct Table {
    std::mutex mutex;
    std::array<std::atomic<T*>, kMax + 1> slots{};
    std::vector<uint32_t> returned;
    uint32_t next = 1;
  };

  static uint32_t Take(T* instance) {
    std::lock_guard lock(table_.mutex);
    uint32_t number = 0;
    if (!table_.returned.empty()) {
      number = table_.returned.back();
      table_.returned.pop_back();
    } else if (table_.next <= kMax) {
      number = table_.next++;
    } else {
      throw std::length_error("too many live instances to number");
    }
    table_.slots[number].store(instance, std::memory_order_release);
    return number;
  }

  static void GiveBack(uint32_t number) {
    std::lock_guard lock(table_.mutex);
    table_.slots[number].store(nullptr, std::memory_order_release);
    table_.returned.push_back(number);
  }

  static inline Table table_;
  const uint32_t value_;
};

}  // namespace vox
