// What the remote method snippets share: the layer's send entry point, declared here so that a
// snippet compiles (and is refused) without the network library.
#pragma once
#include "engine/net/RemoteCall.h"
#include "engine/net/SyncFields.h"

namespace vox {
class NetworkBehaviour {
 public:
  virtual ~NetworkBehaviour() = default;
  virtual const RemoteMethodTable* RemoteMethods() const { return nullptr; }
};
}  // namespace vox
