// The tuning-value recipe: a scratch class section added to the authored file is read by the
// component that owns it, can be overridden as `--set` does, and keeps every authored value.
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/Assets.h"
#include "engine/core/Scene.h"
#include "engine/core/Tuning.h"
#include "recipes/Lantern.h"

namespace vox::test {
namespace {

// assets/tuning.json with the recipe's section added, as the file would read.
nlohmann::json TuningFileWithLantern() {
  nlohmann::json document = LoadJsonFile(AssetsDir() / "tuning.json");
  EXPECT_FALSE(document.contains("Lantern")) << "the scratch section must not be in the real file";
  document["Lantern"] = nlohmann::json::parse(R"({"glowRadius": 4.5})");
  return document;
}

float GlowRadiusOfANewLantern(const Tuning& tuning) {
  Scene scene;
  scene.tuning = &tuning;
  return scene.CreateObject("Lantern").AddComponent<Lantern>().glowRadius;
}

TEST(TuningRecipe, TheNewValueIsReadOverriddenAndTypeChecked) {
  Tuning authored;
  authored.Load(LoadJsonFile(AssetsDir() / "tuning.json"));
  Tuning tuning;
  tuning.Load(TuningFileWithLantern());

  EXPECT_EQ(GlowRadiusOfANewLantern(tuning), 4.5f);
  // Code reads the full key; the bare name is for people typing --set.
  EXPECT_THROW(tuning.GetFloat("glowRadius"), TuningError);
  tuning.Set("glowRadius", "6.25");
  EXPECT_EQ(GlowRadiusOfANewLantern(tuning), 6.25f);
  // The JSON type written in the file is the value's type: 4.5 made it a float.
  EXPECT_THROW(tuning.Set("glowRadius", "wide"), TuningError);
  EXPECT_THROW(tuning.Set("Lantern.glowRadius", "true"), TuningError);

  // The new section adds one key and leaves every authored one as it was.
  std::vector<std::string> keys = tuning.Keys();
  std::erase(keys, "Lantern.glowRadius");
  EXPECT_EQ(keys, authored.Keys());
  EXPECT_EQ(tuning.GetInt("WorldGenerator.seed"), authored.GetInt("WorldGenerator.seed"));
}

}  // namespace
}  // namespace vox::test
