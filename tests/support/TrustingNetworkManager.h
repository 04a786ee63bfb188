#pragma once
// The session layer alone, for tests of the layer without a game's login: every connection counts
// as authenticated as soon as it is up, as if it had logged in. A server only takes the ready
// mark and commands from authenticated connections.
#include "engine/net/NetworkManager.h"

namespace vox::test {

class TrustingNetworkManager : public NetworkManager {
 protected:
  void OnServerConnect(NetConnection& connection) override { connection.isAuthenticated = true; }
};

}  // namespace vox::test
