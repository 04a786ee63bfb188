/*
 * Produces the world file in slices that a caller can spread over time. The constructor opens the
 * file writer and puts the header in buffer_; each Advance then has entries_ encode ranges into
 * buffer_, which WriteBuffer hands to the writer. When next_ reaches entryCount_, the writer moves
 * to a thread that commits it, and commit_ tells later calls how that went. Failures in these
 * steps leave as DatabaseError, with done_ set so that no later call writes again.
 */
#include "game/persistence/WorldFileSave.h"

#include <algorithm>
#include <system_error>
#include <utility>

#include "engine/platform/AtomicFile.h"
#include "engine/platform/BackgroundPriority.h"
#include "game/persistence/Database.h"

namespace vox {

namespace {
// Entries encoded between two looks at the clock, and the bytes gathered before they go to the file.
constexpr size_t kEntriesPerSlice = 4096;
constexpr size_t kBufferBytes = size_t{1} << 20;
}  // namespace

WorldFileSave::WorldFileSave(const Database& database, const WorldHeader& header, size_t entryCount,
                             WorldEntrySliceFn entries)
    : path_(database.WorldPath().string()), entryCount_(entryCount), entries_(std::move(entries)) {
  // Must come before the cast to int32_t below, which would otherwise change a larger count.
  if (entryCount_ > static_cast<size_t>(WorldFile::kMaxEntries)) {
    throw DatabaseError("cannot write " + path_ + ": cannot write more than " + std::to_string(WorldFile::kMaxEntries) +
                        " world entries");
  }
  database.CreateFolder();
  try {
    file_ = std::make_unique<AtomicFileWriter>(database.WorldPath());
  } catch (const std::system_error& failure) {
    throw DatabaseError(std::string(failure.what()));
  }
  // The header states the count before any entry exists and is not patched later, so Advance
  // compares handedOver_ with it before the commit.
  buffer_ = WorldFile::HeaderBytes(header, static_cast<int32_t>(entryCount_));
  buffer_.reserve(kBufferBytes + 4096);
}

// Defined here because unique_ptr needs the complete AtomicFileWriter, which the header only
// declares.
WorldFileSave::~WorldFileSave() = default;

void WorldFileSave::WriteBuffer() {
  try {
    file_->Append(buffer_);
    file_->WriteAhead();
  } catch (const std::system_error& failure) {
    done_ = true;
    throw DatabaseError(std::string(failure.what()));
  }
  buffer_.clear();
}

bool WorldFileSave::Continue(std::chrono::steady_clock::duration budget) { return Advance(budget, false); }

bool WorldFileSave::Advance(std::chrono::steady_clock::duration budget, bool waitForDisk) {
  if (done_) return true;
  if (commit_.valid()) {
    if (!waitForDisk && commit_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return false;
    done_ = true;
    try {
      // get() rethrows what Commit threw on the other thread and leaves commit_ invalid, so done_
      // is set first.
      commit_.get();
    } catch (const std::system_error& failure) {
      throw DatabaseError(std::string(failure.what()));
    }
    return true;
  }
  if (next_ == entryCount_) {
    if (!buffer_.empty()) WriteBuffer();
    if (handedOver_ != entryCount_) {
      done_ = true;
      throw DatabaseError("cannot write " + path_ + ": " + std::to_string(handedOver_) + " entries of " +
                          std::to_string(entryCount_) + " were handed over");
    }
    commit_ = std::async(std::launch::async, [file = std::move(file_)] {
      LowerThisThreadToBackground();
      file->Commit();
    });
    // Now commit_ is valid, so this goes one level deep: it polls for Continue and waits for
    // Finish.
    return Advance(budget, waitForDisk);
  }
  const auto until = std::chrono::steady_clock::now() + budget;
  const auto append = [this](std::string_view tag, int32_t x, int32_t y, int32_t z) {
    WorldFile::AppendEntry(buffer_, tag, x, y, z);
    ++handedOver_;
  };
  // The clock is read after a slice, so even a zero budget makes progress.
  do {
    const size_t to = std::min(entryCount_, next_ + kEntriesPerSlice);
    try {
      entries_(next_, to, append);
    } catch (const WorldFileError& failure) {
      done_ = true;
      throw DatabaseError("cannot write " + path_ + ": " + failure.what());
    }
    next_ = to;
    if (buffer_.size() >= kBufferBytes) WriteBuffer();
  } while (next_ < entryCount_ && std::chrono::steady_clock::now() < until);
  if (!buffer_.empty()) WriteBuffer();
  return false;
}

void WorldFileSave::Finish() {
  // Half of max() leaves room to add the current time without overflow.
  while (!Advance(std::chrono::steady_clock::duration::max() / 2, true)) {
  }
}

}  // namespace vox
