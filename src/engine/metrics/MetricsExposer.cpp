#include "engine/metrics/MetricsExposer.h"

#include <string>
#include <vector>

#include <prometheus/exposer.h>
#include <prometheus/registry.h>

namespace vox {

MetricsExposer::MetricsExposer(uint16_t port) : registry_(std::make_shared<prometheus::Registry>()) {
  const std::string address = "127.0.0.1:" + std::to_string(port);
  try {
    // One serving thread: a scrape now and then is all the endpoint answers.
    exposer_ = std::make_unique<prometheus::Exposer>(address, 1);
  } catch (const std::exception& error) {
    throw MetricsError("cannot serve metrics on " + address + ": " + error.what());
  }
  const std::vector<int> ports = exposer_->GetListeningPorts();
  if (ports.empty()) throw MetricsError("cannot serve metrics on " + address + ": not listening");
  port_ = static_cast<uint16_t>(ports.front());
  exposer_->RegisterCollectable(registry_);
}

// The exposer goes first: its thread may be serializing the registry until it stops.
MetricsExposer::~MetricsExposer() { exposer_.reset(); }

}  // namespace vox
