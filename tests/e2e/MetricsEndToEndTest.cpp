// voxsand's metrics endpoint: a real dedicated server with --metrics-port, scraped over HTTP on
// 127.0.0.1 while a bot of voxsand-bots logs in and walks; the text is checked with promtool when present.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "support/Process.h"

namespace vox::scrape {
namespace {

using namespace std::chrono_literals;
using test::Process;

const std::string kVoxsand = VOXSAND_BIN_DIR "/voxsand";
const std::string kBots = VOXSAND_BIN_DIR "/voxsand-bots";

// A TCP socket listening on a free port of 127.0.0.1 (closed with the object).
class TcpListener {
 public:
  TcpListener() {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    listen(fd_, 1);
    socklen_t length = sizeof address;
    getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
  }
  ~TcpListener() { close(fd_); }
  uint16_t Port() const { return port_; }

 private:
  int fd_ = -1;
  uint16_t port_ = 0;
};

uint16_t FreeTcpPort() { return TcpListener().Port(); }

// The body of GET /metrics on 127.0.0.1:port; nullopt when nothing answers with 200.
std::optional<std::string> Scrape(uint16_t port) {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    close(fd);
    return std::nullopt;
  }
  const std::string request = "GET /metrics HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n";
  if (send(fd, request.data(), request.size(), 0) != static_cast<ssize_t>(request.size())) {
    close(fd);
    return std::nullopt;
  }
  std::string response;
  char buffer[4096];
  for (ssize_t got; (got = recv(fd, buffer, sizeof buffer, 0)) > 0;) response.append(buffer, static_cast<size_t>(got));
  close(fd);
  const size_t bodyStart = response.find("\r\n\r\n");
  if (response.rfind("HTTP/1.1 200", 0) != 0 && response.rfind("HTTP/1.0 200", 0) != 0) return std::nullopt;
  if (bodyStart == std::string::npos) return std::nullopt;
  return response.substr(bodyStart + 4);
}

// The value of the sample line that starts with `series` (name and labels) and a space, or nullopt.
std::optional<double> Sample(const std::string& text, const std::string& series) {
  const std::string start = series + " ";
  for (size_t at = 0; at < text.size();) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    if (text.compare(at, start.size(), start) == 0) {
      const std::string value = text.substr(at + start.size(), end - at - start.size());
      try {
        return std::stod(value.substr(0, value.find(' ')));
      } catch (const std::exception&) {
        return std::nullopt;
      }
    }
    at = end + 1;
  }
  return std::nullopt;
}

// Scrapes until `done` holds for the text or the deadline passes; the last text scraped.
template <class Done>
std::string ScrapeUntil(uint16_t port, Done done, std::chrono::milliseconds deadline) {
  std::string last;
  const auto end = std::chrono::steady_clock::now() + deadline;
  do {
    if (std::optional<std::string> text = Scrape(port)) {
      last = *text;
      if (done(last)) break;
    }
    std::this_thread::sleep_for(100ms);
  } while (std::chrono::steady_clock::now() < end);
  return last;
}

std::string ScrapeUntil(uint16_t port, const std::string& series, double value, std::chrono::milliseconds deadline) {
  return ScrapeUntil(port, [&](const std::string& text) { return Sample(text, series) == value; }, deadline);
}

class Metrics : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = test::FreshTempDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::filesystem::path dir_;
};

TEST_F(Metrics, AScrapeShowsTheBotThatLogsInAndPassesPromtool) {
  const uint16_t gamePort = test::FreeUdpPort();
  const uint16_t metricsPort = FreeTcpPort();
  Process server({kVoxsand, "--dedicated", "--port", std::to_string(gamePort), "--metrics-port",
                  std::to_string(metricsPort), "--data-dir", (dir_ / "data").string()},
                 dir_, "server");
  ASSERT_TRUE(server.WaitForStderr("server listening on UDP port", 10s)) << server.Stderr();
  const std::string before = ScrapeUntil(metricsPort, "voxsand_players", 0, 5s);
  ASSERT_EQ(Sample(before, "voxsand_players"), 0) << before;

  Process bot({kBots, "--connect", "127.0.0.1:" + std::to_string(gamePort), "--name", "Counted", "--scenario", "walk",
               "--duration", "3"},
              dir_, "bot");
  // The objects and chunks are counted once a second: the world around the bot shows up in them.
  const std::string during = ScrapeUntil(
      metricsPort,
      [](const std::string& text) {
        return Sample(text, "voxsand_players") == 1 && Sample(text, R"(voxsand_objects{kind="voxel"})") > 0;
      },
      10s);
  EXPECT_EQ(Sample(during, "voxsand_players"), 1) << during;
  EXPECT_GE(Sample(during, "voxsand_connections").value_or(0), 1) << during;
  EXPECT_GT(Sample(during, "voxsand_network_received_bytes_total").value_or(0), 0) << during;
  EXPECT_GT(Sample(during, "voxsand_network_sent_bytes_total").value_or(0), 0) << during;
  EXPECT_GT(Sample(during, "voxsand_tick_seconds_count").value_or(0), 0) << during;
  EXPECT_GT(Sample(during, R"(voxsand_objects{kind="voxel"})").value_or(0), 0) << during;
  EXPECT_GT(Sample(during, R"(voxsand_chunks{state="shown"})").value_or(0) +
                Sample(during, R"(voxsand_chunks{state="showing"})").value_or(0),
            0)
      << during;
  ASSERT_EQ(bot.Wait(20s), 0) << bot.Stderr();
  // Leaving saves the character: one player save with its duration, counted once its file is
  // written, off the main loop.
  const std::string after = ScrapeUntil(
      metricsPort,
      [](const std::string& text) {
        return Sample(text, "voxsand_players") == 0 &&
               Sample(text, R"(voxsand_save_seconds_count{kind="player"})").value_or(0) >= 1;
      },
      10s);
  EXPECT_EQ(Sample(after, "voxsand_players"), 0) << after;
  EXPECT_GE(Sample(after, R"(voxsand_save_seconds_count{kind="player"})").value_or(0), 1) << after;
  // The walk is a stream of move commands, each of the bot's own player: all accepted.
  EXPECT_GT(Sample(after, R"(voxsand_commands_total{command="NetworkPosition.CmdMove",result="accepted"})").value_or(0), 0)
      << after;
  EXPECT_EQ(Sample(after, R"(voxsand_commands_total{command="NetworkPosition.CmdMove",result="refused"})"), 0) << after;

  if (std::system("command -v promtool > /dev/null 2>&1") != 0) {
    GTEST_SKIP() << "promtool is not installed (Debian package prometheus): the text format is not checked";
  }
  const std::filesystem::path textFile = dir_ / "metrics.txt";
  std::ofstream(textFile) << after;
  const std::string check = "promtool check metrics < " + textFile.string() + " > " + (dir_ / "promtool.txt").string() + " 2>&1";
  EXPECT_EQ(std::system(check.c_str()), 0) << std::ifstream(dir_ / "promtool.txt").rdbuf() << "\n" << after;
  server.Signal(SIGTERM);
  EXPECT_EQ(server.Wait(20s), 0) << server.Stderr();
}

TEST_F(Metrics, ABusyMetricsPortEndsTheServerAtStartWithItsReason) {
  const TcpListener busy;
  Process server({kVoxsand, "--dedicated", "--port", std::to_string(test::FreeUdpPort()), "--metrics-port",
                  std::to_string(busy.Port()), "--data-dir", (dir_ / "data").string()},
                 dir_, "server");
  EXPECT_EQ(server.Wait(20s), 2) << server.Stderr();
  EXPECT_NE(server.Stderr().find("cannot serve metrics on 127.0.0.1:" + std::to_string(busy.Port())),
            std::string::npos)
      << server.Stderr();
}

}  // namespace
}  // namespace vox::scrape
