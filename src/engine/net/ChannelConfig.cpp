/*
 * Checks the first two transport channels, reporting each fault separately so one pass shows both.
 */
#include "engine/net/ChannelConfig.h"

#include <spdlog/spdlog.h>

namespace vox {

bool CheckChannels(const std::vector<ChannelKind>& channels) {
  bool ok = true;
  if (channels.empty() || channels[0] != ChannelKind::ReliableFragmented) {
    spdlog::warn("NetworkManager channel 0 has to be ReliableFragmented");
    ok = false;
  }
  // The size test comes first, so a short list is never indexed past its end.
  if (channels.size() < 2 || channels[1] != ChannelKind::UnreliableFragmented) {
    spdlog::warn("NetworkManager channel 1 has to be UnreliableFragmented");
    ok = false;
  }
  return ok;
}

}  // namespace vox
