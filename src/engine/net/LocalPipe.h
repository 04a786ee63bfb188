#pragma once
// The in-process link between a host's server and its own client: two inboxes of packets handed
// over in memory, one for each direction, and who closed the link. Each side reaches it through
// its own LocalConnection.
#include <cstdint>
#include <deque>
#include <vector>

namespace vox {

struct LocalPipe {
  struct Packet {
    uint8_t channel;
    std::vector<uint8_t> bytes;
  };
  std::deque<Packet> toServer;
  std::deque<Packet> toClient;
  bool closedByServer = false;
  bool closedByClient = false;
};

}  // namespace vox
