#pragma once
// The host's own client as the server's replication sees it. It shares the server's objects: its
// connection is an observer like any other, but nothing is serialized for it; it is told of the
// objects directly, list changes only notify it, and calls addressed to it run in place. Both
// pointers are null on a dedicated server.
#include "engine/net/NetConnection.h"

namespace vox {

class ClientReplication;

struct LocalClientLink {
  ClientReplication* client = nullptr;
  NetConnection* connection = nullptr;

  bool IsLocal(const NetConnection* other) const { return other != nullptr && other == connection; }
};

}  // namespace vox
