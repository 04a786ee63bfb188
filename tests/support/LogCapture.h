/*
 * Swaps spdlog's process-wide default logger for one that writes to an in-memory sink, and puts
 * the previous logger back on destruction. Queries first copy the captured lines under a lock and
 * then count in the copy, so other threads may keep logging meanwhile. Nested captures must end in
 * reverse order, or the wrong logger is put back.
 */
#pragma once
// Captures the log lines of a test so it can check exact texts.
#include <algorithm>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <spdlog/sinks/base_sink.h>
#include <spdlog/spdlog.h>

namespace vox::test {

class LogCapture {
 public:
  LogCapture() : sink_(std::make_shared<Sink>()) {
    auto logger = std::make_shared<spdlog::logger>("test", sink_);
    // A new logger starts at info, which would drop debug and trace lines.
    logger->set_level(spdlog::level::trace);
    previous_ = spdlog::default_logger();
    spdlog::set_default_logger(logger);
  }
  ~LogCapture() { spdlog::set_default_logger(previous_); }

  std::vector<std::string> Lines() const {
    std::lock_guard lock(sink_->linesMutex);
    return sink_->lines;
  }
  size_t Count(const std::string& line) const {
    auto lines = Lines();
    return static_cast<size_t>(std::count(lines.begin(), lines.end(), line));
  }
  size_t CountStartingWith(const std::string& prefix) const {
    auto lines = Lines();
    return static_cast<size_t>(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
      return l.rfind(prefix, 0) == 0;
    }));
  }
  bool Has(const std::string& line) const { return Count(line) > 0; }

 private:
  struct Sink : spdlog::sinks::base_sink<std::mutex> {
    // Separate from the mutex base_sink holds around sink_it_, because Lines() reads from outside
    // the sink.
    std::mutex linesMutex;
    std::vector<std::string> lines;
    void sink_it_(const spdlog::details::log_msg& message) override {
      std::lock_guard lock(linesMutex);
      // The payload is the message text without time or level, and only a view, so it is copied
      // here.
      lines.emplace_back(message.payload.data(), message.payload.size());
    }
    void flush_() override {}
  };
  std::shared_ptr<Sink> sink_;
  std::shared_ptr<spdlog::logger> previous_;
};

}  // namespace vox::test
