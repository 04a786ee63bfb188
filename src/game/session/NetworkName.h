#pragma once
// The object's name on the network: written once in the initial state (never marked changed), on
// the unreliable channel.
#include "engine/net/NetworkBehaviour.h"

namespace vox {

class NetworkName : public NetworkBehaviour {
 public:
  NetworkName() { channel = kChannelUnreliable; }
  bool OnSerialize(NetWriter& writer, bool initialState) override;
  void OnDeserialize(NetReader& reader, bool initialState) override;
};

}  // namespace vox
