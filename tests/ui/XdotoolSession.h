#pragma once
// xdotool run against the X server named by DISPLAY, each run a process of its own whose output
// stays in the test's folder: the hands of a window test.
#include <chrono>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/Process.h"

namespace vox::test {

class XdotoolSession {
 public:
  XdotoolSession(std::filesystem::path xdotool, std::filesystem::path dir)
      : xdotool_(std::move(xdotool)), dir_(std::move(dir)) {}

  // Runs xdotool with the arguments; its output, nullopt (and a test failure) when it failed or hung.
  std::optional<std::string> Run(const std::vector<std::string>& args) {
    std::vector<std::string> argv = {xdotool_.string()};
    argv.insert(argv.end(), args.begin(), args.end());
    Process run(argv, dir_, "xdotool-" + std::to_string(++runs_));
    const std::optional<int> code = run.Wait(std::chrono::seconds(10));
    if (code != std::optional<int>(0)) {
      ADD_FAILURE() << "xdotool " << testing::PrintToString(args) << " failed: " << run.Stderr();
      return std::nullopt;
    }
    return run.Stdout();
  }

  // The game window of a process (the first window xdotool finds for it), or "" with a failure.
  std::string WindowOf(int pid) {
    const std::optional<std::string> windows = Run({"search", "--sync", "--pid", std::to_string(pid)});
    return windows ? FirstWord(*windows) : std::string();
  }

  static std::string FirstWord(const std::string& text) {
    std::istringstream words(text);
    std::string word;
    words >> word;
    return word;
  }

 private:
  std::filesystem::path xdotool_;
  std::filesystem::path dir_;
  int runs_ = 0;
};

}  // namespace vox::test
