#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/platform/Input.h"
#include "game/entities/DetectFocus.h"

namespace vox {
namespace {

class DetectFocusTest : public ::testing::Test {
 protected:
  void SetUp() override { DetectFocus::focused = true; }
  void TearDown() override { DetectFocus::focused = true; }
};

TEST_F(DetectFocusTest, FollowsTheFocusReportsOfItsScene) {
  Scene scene;
  scene.CreateObject("focus").AddComponent<DetectFocus>();
  scene.RunFrame(0.02);
  EXPECT_TRUE(DetectFocus::focused) << "true until the first report";

  Input::Of(scene).ReportFocus(false);
  scene.RunFrame(0.02);
  EXPECT_FALSE(DetectFocus::focused);
  Input::Of(scene).ReportFocus(true);
  scene.RunFrame(0.02);
  EXPECT_TRUE(DetectFocus::focused);
}

TEST_F(DetectFocusTest, ASceneWithoutReportsLeavesTheFlagAlone) {
  // Two scenes in one process (a test's server and client): only the one whose platform reports
  // focus decides the class-wide flag.
  Scene reporting;
  Scene quiet;
  reporting.CreateObject("focus").AddComponent<DetectFocus>();
  quiet.CreateObject("focus").AddComponent<DetectFocus>();
  Input::Of(reporting).ReportFocus(false);
  reporting.RunFrame(0.02);
  quiet.RunFrame(0.02);
  EXPECT_FALSE(DetectFocus::focused);
}

TEST_F(DetectFocusTest, AReportOfTheSameStateStillCounts) {
  Scene scene;
  scene.CreateObject("focus").AddComponent<DetectFocus>();
  Input::Of(scene).ReportFocus(true);
  DetectFocus::focused = false;  // set elsewhere in the meantime
  scene.RunFrame(0.02);
  EXPECT_TRUE(DetectFocus::focused);
}

}  // namespace
}  // namespace vox
