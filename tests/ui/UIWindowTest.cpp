// A window dragged by its title bar and closed by its button, through synthetic pointer input on
// the headless gui; and the rule that keeps an element on the screen.
#include <string>

#include <gtest/gtest.h>
#include <imgui.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/gui/GuiComponent.h"
#include "game/ui/UIKeepInScreen.h"
#include "game/ui/UIPlacement.h"
#include "game/ui/UIWindow.h"
#include "ui/GuiHarness.h"

namespace vox {
namespace {

// A window's own drawing and its hooks: an ImGui window at the placement, the title bar on top.
class TestWindow : public GuiComponent {
 public:
  // Set by the fixture before the first frame, since OnGui draws the title bar through it without
  // a check.
  UIWindow* bar = nullptr;
  int drags = 0;
  int closes = 0;
  int* closesSeen = nullptr;  // outlives the window, which a close may destroy
  // Sum of the horizontal steps reported to the hook, which must add up to the pointer's whole
  // path.
  float draggedX = 0.0f;

  void OnGui() override {
    auto* placement = Object().GetComponent<UIPlacement>();
    // The placement decides the position on every frame. A title bar drag changes the placement,
    // and the window follows when it is next drawn.
    ImGui::SetNextWindowPos(ImVec2(placement->rect.x, placement->rect.y), ImGuiCond_Always);
    ImGui::SetNextWindowSize(ImVec2(300.0f, 200.0f), ImGuiCond_Always);
    // NoMove turns off ImGui's own window dragging; without it, pulling at the contents could move
    // the window past the title bar.
    ImGui::Begin("##testwindow", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove);
    bar->DrawTitleBar();
    ImGui::TextUnformatted("contents");
    const ImVec2 size = ImGui::GetWindowSize();
    // The drawn size is written back, because the fixture starts the placement with zero width and
    // height.
    placement->rect.width = size.x;
    placement->rect.height = size.y;
    ImGui::End();
  }

  // The title bar reaches its window through handler names. Returning true marks the call as
  // handled, and names not known here go on to the base class.
  bool CallHandler(std::string_view name, const HandlerArgs& args) override {
    if (name == "OnWindowDrag") {
      ++drags;
      // The horizontal step is the third argument; at() and get() throw if the arguments have
      // another count or type, so a changed signature cannot pass unnoticed.
      draggedX += std::get<float>(args.at(2));
      return true;
    }
    if (name == "OnWindowClose") {
      ++closes;
      if (closesSeen != nullptr) ++*closesSeen;
      return true;
    }
    return GuiComponent::CallHandler(name, args);
  }
};

class UIWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(harness.Ready());
    windowObject.AddComponent<UIPlacement>().rect = UIRect{200.0f, 150.0f, 0.0f, 0.0f};
    // The title bar serves the object it hangs under: the first test expects its window to be this
    // parent.
    titleBar.SetParent(&windowObject);
    bar = &titleBar.AddComponent<UIWindow>();
    bar->title = "Backpack";
    drawing = &windowObject.AddComponent<TestWindow>();
    drawing->bar = bar;
    // The bar and its button have no usable rectangles until they have been drawn.
    harness.Frame(2);
  }
  UIRect Place() const { return windowObject.GetComponent<UIPlacement>()->rect; }

  // Members are built in this order, and the harness and both objects need the scene, so it has to
  // stay first. It is also destroyed last.
  Scene scene;
  test::GuiHarness harness{scene};
  GameObject& windowObject = scene.CreateObject("Window");
  GameObject& titleBar = scene.CreateObject("TitleBar");
  UIWindow* bar = nullptr;
  TestWindow* drawing = nullptr;
};

TEST_F(UIWindowTest, DraggingTheTitleBarMovesTheWindowByThePointersPath) {
  EXPECT_EQ(bar->window, &windowObject);
  const UIRect start = Place();
  // Copied before the drag, so the steps below are measured from a fixed point and not from the
  // moving bar.
  const UIRect grip = bar->barRect;
  ASSERT_FALSE(grip.Empty());
  ImGuiIO& io = ImGui::GetIO();
  harness.MoveTo(grip.CenterX(), grip.CenterY());
  harness.Frame();
  io.MouseDown[0] = true;
  harness.Frame();
  for (int step = 1; step <= 4; ++step) {
    // Four steps of 30 by 10 give 120 by 40 in total. The window must cover all of it, including
    // the distance used up before ImGui counts the movement as a drag.
    harness.MoveTo(grip.CenterX() + 30.0f * step, grip.CenterY() + 10.0f * step);
    harness.Frame();
  }
  io.MouseDown[0] = false;
  harness.Frame();
  EXPECT_FLOAT_EQ(Place().x, start.x + 120.0f);
  EXPECT_FLOAT_EQ(Place().y, start.y + 40.0f);
  EXPECT_GE(drawing->drags, 5) << "the window hears each step, the start and the end";
  EXPECT_FLOAT_EQ(drawing->draggedX, 120.0f);

  // A drag that starts in the contents moves nothing.
  harness.MoveTo(Place().x + 20.0f, Place().y + 120.0f);
  harness.Frame();
  io.MouseDown[0] = true;
  harness.Frame();
  // Pressed 120 below the window's top, well under the title bar, and pulled 200 to the right; the
  // window must stay where the first drag left it.
  harness.MoveTo(Place().x + 220.0f, Place().y + 120.0f);
  harness.Frame();
  io.MouseDown[0] = false;
  harness.Frame();
  EXPECT_FLOAT_EQ(Place().x, start.x + 120.0f);
}

TEST_F(UIWindowTest, TheCloseButtonClosesAsTheWindowAsks) {
  struct Case {
    UIWindow::CloseOption option;
    bool activeAfter;
    bool destroyedAfter;
  };
  // DestroyWindow has to come last, as no window is left to test afterwards.
  const Case cases[] = {
      {UIWindow::CloseOption::DoNothing, true, false},
      {UIWindow::CloseOption::DeactivateWindow, false, false},
      {UIWindow::CloseOption::DestroyWindow, false, true},
  };
  int closes = 0;
  drawing->closesSeen = &closes;
  for (const Case& c : cases) {
    // Brings back the window that the previous case may have deactivated, and the frame draws it
    // so that its button can be clicked.
    windowObject.SetActive(true);
    harness.Frame();
    bar->onClose = c.option;
    const int closesBefore = closes;
    harness.Click(bar->closeButton.rect);
    // The close hook runs exactly once whichever option is set, also when the window stays open.
    EXPECT_EQ(closes, closesBefore + 1) << static_cast<int>(c.option);
    // The window is looked up by name because windowObject, bar and drawing no longer refer to
    // living objects here.
    if (c.destroyedAfter) {
      // The click's frames have ended: the window went at the end of its frame, memory and all.
      EXPECT_EQ(scene.Find("Window"), nullptr);
      break;  // gone for good: the last case
    }
    EXPECT_EQ(windowObject.ActiveInHierarchy(), c.activeAfter) << static_cast<int>(c.option);
  }
}

TEST(ClampIntoScreenTest, PutsTheWholeElementOnTheScreen) {
  struct Case {
    const char* label;
    UIRect rect;
    float x, y;
  };
  // On a 1280 by 720 screen a 300 by 200 element can go no further than x = 980 and y = 520. When
  // it is wider than the screen (1500), the right edge cannot fit, and the left edge is kept at 0.
  const Case cases[] = {
      {"inside", {100, 100, 300, 200}, 100, 100},
      {"half off the left edge", {-150, 100, 300, 200}, 0, 100},
      {"off the right edge", {1200, 100, 300, 200}, 980, 100},
      {"above the top", {100, -40, 300, 200}, 100, 0},
      {"below the bottom, off the right", {1100, 650, 300, 200}, 980, 520},
      {"wider than the screen", {-50, 100, 1500, 200}, 0, 100},
  };
  for (const Case& c : cases) {
    const UIRect clamped = ClampIntoScreen(c.rect, 1280, 720);
    EXPECT_FLOAT_EQ(clamped.x, c.x) << c.label;
    EXPECT_FLOAT_EQ(clamped.y, c.y) << c.label;
    // Only the position may change; an element that is too big is not shrunk.
    EXPECT_FLOAT_EQ(clamped.width, c.rect.width) << c.label;
    EXPECT_FLOAT_EQ(clamped.height, c.rect.height) << c.label;
  }
}

TEST_F(UIWindowTest, KeepInScreenBringsADraggedWindowBack) {
  windowObject.AddComponent<UIKeepInScreen>();
  // Half of the 300 wide window is now beyond the left edge. Its y of 150 from SetUp is on the
  // screen already and must stay.
  windowObject.GetComponent<UIPlacement>()->rect.x = -150.0f;
  harness.Frame(2);
  EXPECT_FLOAT_EQ(Place().x, 0.0f);
  EXPECT_FLOAT_EQ(Place().y, 150.0f);
}

}  // namespace
}  // namespace vox
