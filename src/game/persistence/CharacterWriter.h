#pragma once
// Character files written on a thread of their own, so that the wait for the disk (the flush of
// the file and of its folder, Database::WriteCharacterFile) never stalls the thread that queues
// them. The caller encodes the record (CharacterFile::Write) and hands over the bytes.
// The server makes one per data folder for the run and keeps every character save going through it.
//
// Contract:
// - One writer thread: the files of one name are written in the order their bytes were queued.
// - Coalescing: bytes queued for a name whose earlier bytes are still waiting replace them, so
//   only the newest bytes of a name are written and the queue holds at most one job per name
//   (plus the one being written).
// - Pending(name) gives the newest bytes of a name that are not yet known to be on disk, so a
//   reader who looks there first and at the file second always sees the newest state.
// - Every write ends in one Outcome (taken by TakeOutcomes), a failure with the reason; a job
//   replaced before it started has none of its own: the outcome of its replacement covers it.
// - Flush and the destructor return only once every queued job is written or has failed.
// All members but the thread's own work are called from one thread, the owner's.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

namespace vox {

class CharacterWriter {
 public:
  struct Outcome {
    std::string name;
    // The ticket of the bytes written: the outcome covers every earlier Write of that name whose
    // ticket is not above it and that no earlier outcome covered.
    uint64_t ticket = 0;
    bool written = false;
    std::string error;     // when not written: why, naming the path
    double seconds = 0.0;  // the write's time on the writer thread
  };

  // Writes one file, on the writer thread; throws (std::exception) when it cannot, the message
  // naming the path and the reason. The server's is Database::WriteCharacterFile.
  using WriteFn = std::function<void(const std::string& name, std::string_view bytes)>;

  explicit CharacterWriter(WriteFn write);
  CharacterWriter(const CharacterWriter&) = delete;
  CharacterWriter& operator=(const CharacterWriter&) = delete;
  // Finishes every queued job, then ends the thread. Outcomes not taken by then are dropped.
  ~CharacterWriter();

  // Queues `bytes` as the file of `name` (a name the database accepts: the caller checks it) and
  // returns its ticket; tickets rise with every call.
  uint64_t Write(const std::string& name, std::string bytes);
  // The newest bytes queued or being written for the name; nullopt when none are.
  std::optional<std::string> Pending(std::string_view name) const;
  bool IsPending(std::string_view name) const;
  // Jobs queued or being written whose outcome is not yet taken.
  size_t Outstanding() const;
  // Blocks until every job queued so far is written or has failed.
  void Flush();
  // The outcomes of the jobs finished since the last call, in the order they finished.
  std::vector<Outcome> TakeOutcomes();

 private:
  struct Job {
    std::string bytes;
    uint64_t ticket = 0;
  };

  void Run();

  const WriteFn write_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;  // a job was queued, or the writer is to stop
  std::condition_variable idle_;  // a job finished
  std::deque<std::string> order_;                // names with a waiting job, oldest first
  std::unordered_map<std::string, Job> waiting_;  // name -> its newest bytes not yet started
  std::optional<std::pair<std::string, Job>> writing_;
  std::vector<Outcome> outcomes_;
  uint64_t nextTicket_ = 1;
  bool stopping_ = false;
  std::thread thread_;  // last: starts once everything it uses is made
};

}  // namespace vox
