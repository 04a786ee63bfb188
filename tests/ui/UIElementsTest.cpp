// The gui's element model driven through real ImGui frames with synthetic input.
#include <functional>
#include <ostream>
#include <string>

#include <gtest/gtest.h>
#include <imgui.h>

#include "engine/core/Scene.h"
#include "engine/gui/GuiComponent.h"
#include "engine/gui/UIButton.h"
#include "engine/gui/UIInputField.h"
#include "ui/GuiHarness.h"

namespace vox {
namespace {

// Draws whatever the test puts in `draw`, inside one plain window.
class Canvas : public GuiComponent {
 public:
  // Called inside the window on each OnGui. The tests store lambdas that capture their locals by
  // reference, so frames may run only while those locals are alive. While it is empty, the window
  // is drawn with no content.
  std::function<void()> draw;
  void OnGui() override {
    ImGui::SetNextWindowPos(ImVec2(100, 100));
    // With the position above, the window spans (100, 100) to (700, 500) on every frame, so fixed
    // click coordinates in the tests keep their meaning.
    ImGui::SetNextWindowSize(ImVec2(600, 400));
    ImGui::Begin("canvas", nullptr, ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings);
    if (draw) draw();
    ImGui::End();
  }
};

class UIElementsTest : public ::testing::Test {
 protected:
  // Declared first because the harness and the canvas are both built from it. Members are
  // destroyed in reverse order, so the scene also outlives the harness.
  Scene scene;
  test::GuiHarness harness{scene};
  Canvas& canvas = scene.CreateObject("canvas").AddComponent<Canvas>();
};

struct LimitCase {
  const char* name;
  std::string initial;
  int limit;
  bool cursorHome;  // move the cursor to the start before typing
  std::string typed;
  std::string expected;
  // GoogleTest finds this by argument-dependent lookup and prints the case's name in place of the
  // raw bytes of the struct.
  friend void PrintTo(const LimitCase& c, std::ostream* out) { *out << c.name; }
};

class InputLimitTest : public UIElementsTest, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(InputLimitTest, TypingStopsAtTheCharacterLimit) {
  const LimitCase& c = GetParam();
  UIInputField field;
  field.text = c.initial;
  field.characterLimit = c.limit;
  canvas.draw = [&] { field.Draw(300); };
  // The field gets its rect by being drawn, so one frame has to run before there is anything to
  // click.
  harness.Frame();
  harness.Click(field.rect);
  ASSERT_TRUE(field.focused);
  if (c.cursorHome) harness.Press(ImGuiKey_Home);
  harness.Type(c.typed);
  EXPECT_EQ(field.text, c.expected);
}

// A limit of 0 lets everything through. In CountsCharactersNotBytes, five two-byte characters are
// typed against a limit of 3, and three of them stay: 6 bytes, not 3.
INSTANTIATE_TEST_SUITE_P(
    Cases, InputLimitTest,
    ::testing::Values(LimitCase{"NoLimit", "", 0, false, "any length at all", "any length at all"},
                      LimitCase{"AsciiCut", "", 4, false, "abcdefgh", "abcd"},
                      LimitCase{"CountsCharactersNotBytes", "", 3, false, "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9",
                                "\xC3\xA9\xC3\xA9\xC3\xA9"},
                      LimitCase{"AppendToFull", "abcd", 4, false, "x", "abcd"},
                      // Typed in front of existing text: the new characters go, the old text stays.
                      LimitCase{"InsertAtStart", "abcd", 5, true, "XYZ", "Xabcd"}),
    [](const ::testing::TestParamInfo<LimitCase>& param) { return param.param.name; });

TEST_F(UIElementsTest, FieldReportsFocusUntilAClickElsewhere) {
  UIInputField field;
  canvas.draw = [&] { field.Draw(300); };
  harness.Frame();
  EXPECT_FALSE(field.focused);
  harness.Click(field.rect);
  EXPECT_TRUE(field.focused);
  EXPECT_TRUE(harness.GetGui().TextInputFocused());
  harness.ClickAt(600, 450);  // empty part of the canvas
  EXPECT_FALSE(field.focused);
  EXPECT_FALSE(harness.GetGui().TextInputFocused());
}

TEST_F(UIElementsTest, ButtonRunsItsListenerOnlyWhenShownAndInteractable) {
  UIButton button;
  button.label = "Press";
  int clicks = 0;
  canvas.draw = [&] {
    button.onClick = [&] { ++clicks; };  // assigned every frame, as the game does
    button.Draw(120);
  };
  harness.Frame();
  // A copy, so that every later click lands on the same spot whatever state the button is in.
  const UIRect where = button.rect;

  harness.Click(where);
  EXPECT_EQ(clicks, 1);

  button.interactable = false;
  harness.Click(where);
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(button.DrawnLastFrame());

  // Made interactable again so that being hidden is the one thing left that can stop the click.
  button.interactable = true;
  button.shown = false;
  harness.Click(where);
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(button.DrawnLastFrame());
  // A direct call is refused as well, without the mouse being involved.
  EXPECT_FALSE(button.Click());
}

TEST(Gui, MissingFontIsAClearErrorNotACrash) {
  Gui gui;
  GuiFontConfig fonts;
  fonts.boldPath = "/nonexistent/Bold.ttf";
  std::string error;
  EXPECT_FALSE(gui.InitHeadless(640, 480, error, fonts));
  // The message has to name the path that failed, not just report a failure.
  EXPECT_NE(error.find("/nonexistent/Bold.ttf"), std::string::npos) << error;
  EXPECT_FALSE(gui.IsInitialised());
  // Nothing was left behind: a correct start still works.
  EXPECT_TRUE(gui.InitHeadless(640, 480, error)) << error;
}

}  // namespace
}  // namespace vox
