#pragma once
// A registry of metrics and the HTTP endpoint that serves it: GET /metrics on 127.0.0.1 answers
// the Prometheus text format. The endpoint's own thread only serializes the registry; whoever
// owns the measured state updates the metric values (thread-safe in the registry) from its own
// thread, so nothing else is ever read from the endpoint's thread.
#include <cstdint>
#include <memory>
#include <stdexcept>

namespace prometheus {
class Exposer;
class Registry;
}  // namespace prometheus

namespace vox {

// The endpoint could not start (its port is in use, no permission).
class MetricsError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class MetricsExposer {
 public:
  // Listens on 127.0.0.1:port (0: any free port); throws MetricsError when it cannot.
  explicit MetricsExposer(uint16_t port);
  ~MetricsExposer();
  MetricsExposer(const MetricsExposer&) = delete;
  MetricsExposer& operator=(const MetricsExposer&) = delete;

  prometheus::Registry& Registry() { return *registry_; }
  // The bound port (useful after listening on port 0).
  uint16_t Port() const { return port_; }

 private:
  std::shared_ptr<prometheus::Registry> registry_;
  std::unique_ptr<prometheus::Exposer> exposer_;
  uint16_t port_ = 0;
};

}  // namespace vox
