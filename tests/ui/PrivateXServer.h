#pragma once
// An Xvfb X server of the test's own, for programs that talk to the display directly (the game
// and xdotool both need the same one, which xvfb-run cannot share). Xvfb picks a free display
// number itself (-displayfd) and writes it to a pipe once it accepts clients; the server is told
// to stop, and waited for, when the object goes, so no server and no lock file outlive the test.
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include "support/Process.h"

namespace vox::test {

// The full path of `name` on PATH, nullopt when it is not installed.
inline std::optional<std::filesystem::path> FindProgram(std::string_view name) {
  const char* path = std::getenv("PATH");
  std::string_view rest = path != nullptr ? path : "/usr/bin:/bin";
  while (!rest.empty()) {
    const size_t colon = rest.find(':');
    const std::filesystem::path candidate = std::filesystem::path(rest.substr(0, colon)) / name;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
    if (colon == std::string_view::npos) break;
    rest.remove_prefix(colon + 1);
  }
  return std::nullopt;
}

class PrivateXServer {
 public:
  // Starts `xvfb` with one screen of the given size and waits until it is ready; Display() is
  // empty when it did not come up within the deadline (Stderr() then says why).
  PrivateXServer(const std::filesystem::path& xvfb, const std::string& screen, const std::filesystem::path& outputDir,
                 std::chrono::milliseconds deadline = std::chrono::seconds(10)) {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) return;
    // Only the write end reaches the server; it is closed here right after the start, so the
    // other programs the test starts never hold it.
    fcntl(ends[1], F_SETFD, 0);
    process_ = std::make_unique<Process>(
        std::vector<std::string>{xvfb.string(), "-displayfd", std::to_string(ends[1]), "-screen", "0", screen,
                                 "-nolisten", "tcp"},
        outputDir, "xvfb");
    close(ends[1]);
    display_ = ReadDisplayNumber(ends[0], deadline);
    close(ends[0]);
  }
  ~PrivateXServer() {
    if (process_ == nullptr) return;
    // Asked to stop, Xvfb removes its lock file and socket; the Process kills it if it hangs.
    process_->Signal(SIGTERM);
    process_->Wait(std::chrono::seconds(5));
  }
  PrivateXServer(const PrivateXServer&) = delete;
  PrivateXServer& operator=(const PrivateXServer&) = delete;

  // ":N", or empty when the server did not start.
  const std::string& Display() const { return display_; }
  std::string Stderr() const { return process_ != nullptr ? process_->Stderr() : "cannot make a pipe"; }

 private:
  // The digits Xvfb writes, up to its newline; empty at the deadline or when it exits first.
  static std::string ReadDisplayNumber(int fd, std::chrono::milliseconds deadline) {
    const auto end = std::chrono::steady_clock::now() + deadline;
    std::string digits;
    while (std::chrono::steady_clock::now() < end) {
      pollfd waiting{fd, POLLIN, 0};
      if (poll(&waiting, 1, 50) <= 0) continue;
      char c = 0;
      if (read(fd, &c, 1) != 1) return "";
      if (c == '\n') return digits.empty() ? "" : ":" + digits;
      if (c < '0' || c > '9') return "";
      digits += c;
    }
    return "";
  }

  std::unique_ptr<Process> process_;
  std::string display_;
};

}  // namespace vox::test
