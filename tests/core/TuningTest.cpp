#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/Assets.h"
#include "engine/core/Tuning.h"

namespace vox {
namespace {

Tuning Sample() {
  Tuning tuning;
  tuning.Load(nlohmann::json::parse(R"({
    "Session": {"charNameMaxLength": 16, "playerSaveInterval": 30.0, "headless": false, "motd": "hi"},
    "Voxel": {"healthMax": 3},
    "Entity": {"healthMax": 100}
  })"));
  return tuning;
}

TEST(Tuning, KeysResolveByUniqueFieldOrClassDotField) {
  Tuning tuning = Sample();
  tuning.Set("charNameMaxLength", "12");
  tuning.Set("Session.playerSaveInterval", "2.5");
  tuning.Set("Voxel.healthMax", "5");
  tuning.Set("headless", "true");
  tuning.Set("motd", "hello world");
  EXPECT_EQ(tuning.GetInt("Session.charNameMaxLength"), 12);
  EXPECT_FLOAT_EQ(tuning.GetFloat("Session.playerSaveInterval"), 2.5f);
  EXPECT_EQ(tuning.GetInt("Voxel.healthMax"), 5);
  EXPECT_EQ(tuning.GetInt("Entity.healthMax"), 100);
  EXPECT_TRUE(tuning.GetBool("Session.headless"));
  EXPECT_EQ(tuning.GetString("Session.motd"), "hello world");
}

TEST(Tuning, RefusesUnknownAmbiguousAndMistypedValues) {
  struct Case {
    const char* key;
    const char* value;
    const char* messagePart;
  };
  const Case cases[] = {
      {"nope", "1", "unknown tuning key: nope"},
      {"Session.nope", "1", "unknown tuning key: Session.nope"},
      {"healthMax", "1", "ambiguous tuning key: healthMax (use one of: Entity.healthMax, Voxel.healthMax)"},
      {"charNameMaxLength", "12.5", "expected an integer"},
      {"charNameMaxLength", "", "expected an integer"},
      {"charNameMaxLength", "99999999999999999999", "expected an integer"},
      {"charNameMaxLength", "99999999999", "expected an integer from -2147483648 to 2147483647"},
      {"charNameMaxLength", "-2147483649", "expected an integer from -2147483648 to 2147483647"},
      {"playerSaveInterval", "nan", "expected a finite number"},
      {"playerSaveInterval", "inf", "expected a finite number"},
      {"playerSaveInterval", "3s", "expected a finite number"},
      {"headless", "yes", "expected true, false, 1 or 0"},
  };
  for (const auto& c : cases) {
    Tuning tuning = Sample();
    try {
      tuning.Set(c.key, c.value);
      ADD_FAILURE() << c.key << "=" << c.value << " was accepted";
    } catch (const TuningError& e) {
      EXPECT_NE(std::string(e.what()).find(c.messagePart), std::string::npos) << e.what();
    }
  }
  EXPECT_THROW(Sample().GetInt("Session.missing"), TuningError);
}

TEST(Tuning, AuthoredFileLoads) {
  Tuning tuning;
  tuning.Load(LoadJsonFile(AssetsDir() / "tuning.json"));
  EXPECT_EQ(tuning.GetInt("NetworkManagerSandbox.charNameMaxLength"), 16);
  EXPECT_DOUBLE_EQ(tuning.GetDouble("Time.fixedDeltaTime"), 0.02);
}

}  // namespace
}  // namespace vox
