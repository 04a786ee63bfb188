/*
 * Passes encoded files from the owner's thread to one writer thread. Write stores the bytes in
 * waiting_ and the name in order_; Run moves the oldest job into writing_, calls write_ with the
 * mutex released, and leaves an Outcome for TakeOutcomes. mutex_ guards all of this state, and
 * while it is free a name stands in order_ exactly once if it has an entry in waiting_, and not at
 * all otherwise.
 */
#include "game/persistence/CharacterWriter.h"

#include <chrono>
#include <exception>
#include <utility>

#include "engine/platform/BackgroundPriority.h"

namespace vox {

CharacterWriter::CharacterWriter(WriteFn write) : write_(std::move(write)), thread_([this] { Run(); }) {}

CharacterWriter::~CharacterWriter() {
  {
    std::lock_guard lock(mutex_);
    // Set under the mutex, so the thread cannot miss it between testing its wait condition and
    // falling asleep.
    stopping_ = true;
  }
  wake_.notify_one();
  thread_.join();  // the thread empties the queue before it ends
}

uint64_t CharacterWriter::Write(const std::string& name, std::string bytes) {
  uint64_t ticket = 0;
  {
    std::lock_guard lock(mutex_);
    ticket = nextTicket_++;
    auto [it, added] = waiting_.try_emplace(name);
    it->second = Job{std::move(bytes), ticket};
    // A name already waiting keeps its place: queueing A, B, A as tickets 1, 2, 3 writes A with
    // ticket 3 first, then B with ticket 2.
    if (added) order_.push_back(name);
  }
  wake_.notify_one();
  return ticket;
}

std::optional<std::string> CharacterWriter::Pending(std::string_view name) const {
  std::lock_guard lock(mutex_);
  // A waiting job is newer than the one being written.
  if (auto it = waiting_.find(std::string(name)); it != waiting_.end()) return it->second.bytes;
  if (writing_ && writing_->first == name) return writing_->second.bytes;
  return std::nullopt;
}

bool CharacterWriter::IsPending(std::string_view name) const {
  std::lock_guard lock(mutex_);
  return waiting_.count(std::string(name)) != 0 || (writing_ && writing_->first == name);
}

size_t CharacterWriter::Outstanding() const {
  std::lock_guard lock(mutex_);
  return waiting_.size() + (writing_ ? 1 : 0) + outcomes_.size();
}

void CharacterWriter::Flush() {
  std::unique_lock lock(mutex_);
  // Both tests are needed: waiting_ is empty as soon as the last job starts, while its write is
  // still running.
  idle_.wait(lock, [this] { return waiting_.empty() && !writing_; });
}

std::vector<CharacterWriter::Outcome> CharacterWriter::TakeOutcomes() {
  std::lock_guard lock(mutex_);
  return std::exchange(outcomes_, {});
}

void CharacterWriter::Run() {
  LowerThisThreadToBackground();
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || !order_.empty(); });
    if (order_.empty()) return;  // stopping, and nothing is left to write
    std::string name = std::move(order_.front());
    order_.pop_front();
    // With the entry gone from the map, a Write of the same name during the disk write starts a
    // new job instead of changing the bytes in use.
    auto job = waiting_.extract(name);
    writing_.emplace(std::move(name), std::move(job.mapped()));
    // These references hold without the lock because only this thread changes writing_.
    const std::string& fileName = writing_->first;
    const Job& current = writing_->second;
    lock.unlock();

    Outcome outcome{fileName, current.ticket, false, {}, 0.0};
    const auto start = std::chrono::steady_clock::now();
    // An exception leaving the thread's function would end the process, so a failure is turned
    // into the outcome's error text.
    try {
      write_(fileName, current.bytes);
      outcome.written = true;
    } catch (const std::exception& failure) {
      outcome.error = failure.what();
    } catch (...) {
      outcome.error = "cannot write the file of " + fileName + ": unknown error";
    }
    outcome.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    lock.lock();
    // Done under the same lock as adding the outcome, so Outstanding never misses the job in
    // between.
    writing_.reset();
    outcomes_.push_back(std::move(outcome));
    idle_.notify_all();
  }
}

}  // namespace vox
