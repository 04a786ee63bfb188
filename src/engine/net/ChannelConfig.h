#pragma once
// The kinds of transport channel and the check of the configuration the game needs: channel 0
// reliable fragmented (the session messages and state), channel 1 unreliable fragmented (calls).
#include <vector>

namespace vox {

enum class ChannelKind { Reliable, ReliableFragmented, Unreliable, UnreliableFragmented };

// Logs "NetworkManager channel 0 has to be ReliableFragmented" and/or
// "NetworkManager channel 1 has to be UnreliableFragmented" as warnings for each wrong channel.
// Changes nothing; true when both are right.
bool CheckChannels(const std::vector<ChannelKind>& channels);

}  // namespace vox
