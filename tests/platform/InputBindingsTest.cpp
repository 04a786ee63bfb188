#include <algorithm>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/Assets.h"
#include "engine/platform/InputBindings.h"

namespace vox {
namespace {

TEST(InputBindings, ReadsButtonsKeyAxesAndMotionAxes) {
  const InputBindings bindings = InputBindings::FromJson(nlohmann::json::parse(R"({
    "buttons": {"Jump": ["key:Space", "mouse:middle"]},
    "axes": {"Horizontal": {"positive": ["key:D"], "negative": ["key:A", "key:Left"]},
             "Look": {"motion": "mouse:y", "scale": 0.25},
             "Wheel": {"motion": "mouse:wheel"}}})"));
  ASSERT_EQ(bindings.Buttons().size(), 1u);
  EXPECT_EQ(bindings.Buttons()[0].button, "Jump");
  EXPECT_EQ(bindings.Buttons()[0].controls, (std::vector<std::string>{"key:Space", "mouse:middle"}));
  ASSERT_EQ(bindings.KeyAxes().size(), 1u);
  EXPECT_EQ(bindings.KeyAxes()[0].axis, "Horizontal");
  EXPECT_EQ(bindings.KeyAxes()[0].positive, (std::vector<std::string>{"key:D"}));
  EXPECT_EQ(bindings.KeyAxes()[0].negative, (std::vector<std::string>{"key:A", "key:Left"}));
  ASSERT_EQ(bindings.MotionAxes().size(), 2u);
  EXPECT_EQ(bindings.MotionAxes()[0].axis, "Look");
  EXPECT_EQ(bindings.MotionAxes()[0].motion, "mouse:y");
  EXPECT_FLOAT_EQ(bindings.MotionAxes()[0].scale, 0.25f);
  EXPECT_FLOAT_EQ(bindings.MotionAxes()[1].scale, 1.0f);
}

TEST(InputBindings, TheShippedFileBindsTheMovementNames) {
  const InputBindings bindings = InputBindings::FromJson(LoadJsonFile(AssetsDir() / "bindings.json"));
  std::vector<std::string> names;
  for (const auto& b : bindings.Buttons()) names.push_back(b.button);
  for (const auto& a : bindings.KeyAxes()) names.push_back(a.axis);
  for (const auto& a : bindings.MotionAxes()) names.push_back(a.axis);
  for (const char* wanted : {"MouseL", "MouseR", "Jump", "Horizontal", "Vertical", "Mouse X", "Mouse Y"}) {
    EXPECT_NE(std::find(names.begin(), names.end(), wanted), names.end()) << wanted;
  }
}

struct Malformed {
  const char* json;
  const char* message;  // part of the error text
};

TEST(InputBindings, RefusesMalformedEntriesNamingThem) {
  const Malformed cases[] = {
      {R"({"buttons": {"Jump": "key:Space"}})", "binding of Jump must be a list of controls"},
      {R"({"buttons": {"Jump": [32]}})", "binding of Jump has a control that is not text"},
      {R"({"buttons": {"Jump": ["keyboard:Space"]}})", "binding of Jump has an unknown control \"keyboard:Space\""},
      {R"({"buttons": {"Jump": ["key:"]}})", "binding of Jump has an unknown control"},
      {R"({"buttons": ["Jump"]})", "\"buttons\" must be an object"},
      {R"({"axes": {"Vertical": ["key:W"]}})", "binding of Vertical must be an object"},
      {R"({"axes": {"Vertical": {}}})", "binding of Vertical must have either"},
      {R"({"axes": {"Vertical": {"postive": ["key:W"]}}})", "binding of Vertical must have either"},
      {R"({"axes": {"Vertical": {"positive": ["key:W"], "negtive": ["key:S"]}}})",
       "binding of Vertical has an unknown field \"negtive\""},
      {R"({"axes": {"Vertical": {"positive": ["key:W"], "motion": "mouse:y"}}})", "binding of Vertical must have either"},
      {R"({"axes": {"Vertical": {"positive": "key:W"}}})", "binding of Vertical must be a list of controls"},
      {R"({"axes": {"Mouse X": {"motion": "mouse:z"}}})", "binding of Mouse X must name its motion"},
      {R"({"axes": {"Mouse X": {"motion": "mouse:x", "scale": "fast"}}})", "binding of Mouse X has a scale that is not"},
      {R"({"axes": {"Mouse X": {"motion": "mouse:x", "speed": 2}}})", "binding of Mouse X has an unknown field \"speed\""},
      {R"({"button": {}})", "unknown section \"button\""},
      {R"([])", "bindings must be an object"},
  };
  for (const Malformed& c : cases) {
    SCOPED_TRACE(c.json);
    try {
      InputBindings::FromJson(nlohmann::json::parse(c.json));
      ADD_FAILURE() << "accepted";
    } catch (const std::runtime_error& error) {
      EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
    }
  }
}

TEST(InputBindings, RefusesAScaleThatIsNotFinite) {
  // JSON text cannot spell one; a document built in code can.
  nlohmann::json document;
  document["axes"]["Mouse X"] = {{"motion", "mouse:x"}, {"scale", std::numeric_limits<double>::infinity()}};
  EXPECT_THROW(InputBindings::FromJson(document), std::runtime_error);
}

}  // namespace
}  // namespace vox
