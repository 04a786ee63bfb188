#include "CrackPictures.h"

#include <algorithm>
#include <array>

#include "Palette.h"
#include "ValueNoise.h"

namespace vox {

namespace {

struct Texel {
  int x, y;
  friend bool operator==(const Texel&, const Texel&) = default;
};

// The eight directions of a step, in turning order, so index +-1 is a 45 degree turn.
constexpr std::array<Texel, 8> kSteps = {{{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}}};

// The ray headings, as offsets from the first: opposite pairs first, so a crack grows both ways.
constexpr std::array<int, 5> kRayTurns = {0, 4, 2, 6, 3};

// A crack line that starts cracking in a given round and adds one texel per round after it.
struct CrackPath {
  std::vector<Texel> texels;
  int startRound = 0;
};

// A wandering line from `from`, `length` texels at most: it keeps within 45 degrees of `heading`
// and stops short of the picture's edge.
std::vector<Texel> Walk(Texel from, int heading, int length, ArtRandom& random) {
  std::vector<Texel> texels;
  int turn = 0;
  Texel at = from;
  for (int step = 0; step < length; ++step) {
    if (random.Below(2) == 0) turn = std::clamp(turn + random.Below(3) - 1, -1, 1);
    const Texel delta = kSteps[static_cast<size_t>((heading + turn + 8) % 8)];
    at = {at.x + delta.x, at.y + delta.y};
    if (at.x < 1 || at.y < 1 || at.x >= kTexels - 1 || at.y >= kTexels - 1) break;
    texels.push_back(at);
  }
  return texels;
}

// Rays from the middle that start one after another, each with side branches that start a few
// rounds after the ray has passed their root.
std::vector<CrackPath> CrackPaths(ArtRandom& random) {
  const Texel middle{7 + random.Below(2), 7 + random.Below(2)};
  const int firstHeading = random.Below(8);
  std::vector<CrackPath> paths;
  for (size_t ray = 0; ray < kRayTurns.size(); ++ray) {
    const int heading = (firstHeading + kRayTurns[ray]) % 8;
    CrackPath path{{middle}, static_cast<int>(ray * ray)};
    const std::vector<Texel> walked = Walk(middle, heading, 6 + random.Below(3), random);
    path.texels.insert(path.texels.end(), walked.begin(), walked.end());
    paths.push_back(path);
    for (size_t root = 2; root < path.texels.size(); root += 3 + static_cast<size_t>(random.Below(2))) {
      const int side = random.Below(2) == 0 ? -1 : 1;
      const int branchHeading = (heading + side * (1 + random.Below(2)) + 8) % 8;
      paths.push_back({Walk(path.texels[root], branchHeading, 2 + random.Below(3), random),
                       path.startRound + static_cast<int>(root) + 3 + random.Below(4)});
    }
  }
  return paths;
}

// Every texel of the paths, once, in the order the rounds crack them.
std::vector<Texel> CrackOrder(const std::vector<CrackPath>& paths) {
  std::vector<Texel> order;
  for (int round = 0;; ++round) {
    bool pending = false;
    for (const CrackPath& path : paths) {
      const int index = round - path.startRound;
      if (index < 0 || index >= static_cast<int>(path.texels.size())) {
        pending = pending || index < 0;
        continue;
      }
      pending = true;
      const Texel t = path.texels[static_cast<size_t>(index)];
      if (std::find(order.begin(), order.end(), t) == order.end()) order.push_back(t);
    }
    if (!pending) return order;
  }
}

}  // namespace

std::vector<Canvas> DrawCrackPictures(int count) {
  std::vector<Canvas> pictures(static_cast<size_t>(std::max(count, 0)));
  const auto crackedAt = [](int damage) { return static_cast<size_t>(3 + 2 * damage + damage * damage / 3); };
  ArtRandom random(TexelHash(0, 1, kArtSeed));
  std::vector<Texel> order = CrackOrder(CrackPaths(random));
  // More branches off cracked texels until the most damaged picture has all the texels it needs.
  while (count > 0 && order.size() < crackedAt(count - 1)) {
    const Texel root = order[static_cast<size_t>(random.Below(static_cast<int>(order.size())))];
    for (Texel t : Walk(root, random.Below(8), 3, random)) {
      if (std::find(order.begin(), order.end(), t) == order.end()) order.push_back(t);
    }
  }
  // From the least damaged picture (the last: a few texels) to the most damaged (picture 0): each
  // cracks more texels of the same order than the one before, so the cracks only grow.
  for (int damage = 0; damage < count; ++damage) {
    const size_t cracked = crackedAt(damage);
    Canvas& picture = pictures[static_cast<size_t>(count - 1 - damage)];
    for (size_t i = 0; i < cracked; ++i) picture.Set(order[i].x, order[i].y, palette::kCrack);
  }
  return pictures;
}

}  // namespace vox
