/*
 * Turns tuning values into terrain settings the world can run with, repairing bad ones instead of
 * rejecting them. TerrainSettingsFrom reads the values and hands them to MakeWorkable, which
 * starts from the complaints of NoiseProblems, then cuts the heights to range and puts them in
 * strict order. Each repair leaves a line of text for the caller to report.
 */
#include "game/world/WorldSettings.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Tuning.h"

namespace vox {

std::vector<std::string> NoiseProblems(const TerrainSettings& s) {
  std::vector<std::string> problems;
  // NaN fails every ordered comparison, so the sign test alone would let it through.
  if (!std::isfinite(s.frequency) || s.frequency <= 0.0f) {
    problems.push_back("frequency " + std::to_string(s.frequency) + " is not a positive number");
  }
  if (s.octaves < 0 || s.octaves > kMaxOctaves) {
    problems.push_back("octaves " + std::to_string(s.octaves) + " is not 0 to " + std::to_string(kMaxOctaves));
  }
  return problems;
}

std::vector<std::string> MakeWorkable(TerrainSettings& s) {
  // Gathered before the repairs below, so the texts quote the values as they came in.
  std::vector<std::string> changes = NoiseProblems(s);
  if (!std::isfinite(s.frequency) || s.frequency <= 0.0f) s.frequency = TerrainSettings{}.frequency;
  s.octaves = std::clamp(s.octaves, 0, kMaxOctaves);
  auto bound = [&](int32_t& value, const char* name, int32_t low) {
    const int32_t kept = std::clamp(value, low, kMaxWorldHeight);
    if (kept != value) changes.push_back(std::string(name) + " " + std::to_string(value) + " is cut to " + std::to_string(kept));
    value = kept;
  };
  // Room below the top for the five thresholds, each one lower than the last.
  bound(s.top, "top", -kMaxWorldHeight + 5);
  bound(s.snowThresh, "snowThresh", -kMaxWorldHeight);
  bound(s.dirtThresh, "dirtThresh", -kMaxWorldHeight);
  bound(s.sandThresh, "sandThresh", -kMaxWorldHeight);
  bound(s.waterThresh, "waterThresh", -kMaxWorldHeight);
  bound(s.bottom, "bottom", -kMaxWorldHeight);
  auto below = [&](int32_t& value, const char* name, int32_t above) {
    if (value < above) return;
    changes.push_back(std::string(name) + " " + std::to_string(value) + " is lowered to " + std::to_string(above - 1));
    value = above - 1;
  };
  // The order of these calls matters: each height is compared with the one above after that one
  // was lowered. With top 5, snowThresh 9 and dirtThresh 7, snowThresh becomes 4 and dirtThresh 3.
  below(s.snowThresh, "snowThresh", s.top);
  below(s.dirtThresh, "dirtThresh", s.snowThresh);
  below(s.sandThresh, "sandThresh", s.dirtThresh);
  below(s.waterThresh, "waterThresh", s.sandThresh);
  // Five steps below the lowest allowed top is exactly -kMaxWorldHeight, so lowering never leaves
  // the range.
  below(s.bottom, "bottom", s.waterThresh);
  return changes;
}

TerrainSettings TerrainSettingsFrom(const Tuning& tuning, std::vector<std::string>* problems) {
  TerrainSettings s;
  s.seed = tuning.GetInt("WorldGenerator.seed");
  s.frequency = tuning.GetFloat("WorldGenerator.frequency");
  s.octaves = tuning.GetInt("WorldGenerator.octaves");
  s.top = tuning.GetInt("WorldGenerator.top");
  s.snowThresh = tuning.GetInt("WorldGenerator.snowThresh");
  s.dirtThresh = tuning.GetInt("WorldGenerator.dirtThresh");
  s.sandThresh = tuning.GetInt("WorldGenerator.sandThresh");
  s.waterThresh = tuning.GetInt("WorldGenerator.waterThresh");
  s.bottom = tuning.GetInt("WorldGenerator.bottom");
  std::vector<std::string> changes = MakeWorkable(s);
  // A null list drops only the texts; the repairs are already in s.
  if (problems != nullptr) problems->insert(problems->end(), changes.begin(), changes.end());
  return s;
}

}  // namespace vox
