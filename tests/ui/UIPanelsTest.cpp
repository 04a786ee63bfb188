// The inventory window, the toolbar and drag and drop with a real loopback server and the client's
// own local player, the gui run headless and driven with synthetic pointer and key events frame by
// frame.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <imgui.h>

#include "game/common/Utils.h"
#include "game/data/ItemTemplate.h"
#include "game/entities/FirstPersonControllerImproved.h"
#include "game/entities/LocalPlayer.h"
#include "game/ui/UIDragAndDropHandling.h"
#include "game/ui/UIDragAndDropable.h"
#include "game/ui/UIInventory.h"
#include "game/ui/UIInventoryWindow.h"
#include "game/ui/UIWindow.h"
#include "game/ui/UIInventoryObjects.h"
#include "game/ui/UIInventorySlots.h"
#include "game/ui/UIShowToolTip.h"
#include "game/ui/UIToolbar.h"
#include "session/SessionFixture.h"
#include "ui/GuiHarness.h"

namespace vox {
namespace {

using Kind = DndCommand::Kind;

// Fixture that runs one player, "Alice", on both sides of a loopback session. A test writes items
// into the server's lists, waits with AwaitReplicated until the client's copies match, then works
// the client's panels with pointer and keys. The effect is read back from the server's player,
// from the client's slots, or from the commands that Record captures in place of sending. Slot
// positions come from what was last drawn, so frames must be pumped after a change before a slot
// is aimed at.
class UIPanelsTest : public SessionFixture {
 protected:
  void SetUp() override {
    SessionFixture::SetUp();
    Peer& peer = Client("Alice");
    client_ = &peer;
    harness_ = std::make_unique<test::GuiHarness>(*peer.scene);
    ASSERT_TRUE(harness_->Ready());
    panels_ = CreatePanels(*peer.scene);
    // The player and its lists arrive some frames after the client connects. The tests index slots
    // directly, so nothing goes on until all 30 inventory, 8 equipment and 4 crafting entries
    // exist.
    ASSERT_TRUE(PumpUntil([&] {
      Player* local = ClientLocalPlayer(*peer.scene);
      return local != nullptr && local->inventory().size() == 30 && local->equipment().size() == 8 &&
             local->craftingItems().size() == 4;
    }));
    server_player_ = PlayerObject("Alice");
    // A fatal failure in SetUp makes gtest skip the test body, so the tests can use both player
    // pointers without checking them.
    ASSERT_NE(server_player_, nullptr);
    local_ = ClientLocalPlayer(*peer.scene);
    panels_.inventory->SetOpen(true);
    // The pointer is parked off the screen so that no slot starts out hovered. The frames after it
    // draw the opened panel, which gives the slots the rectangles that Drag and Click aim at.
    harness_->MoveTo(-100.0f, -100.0f);
    PumpFor(3);
  }

  void TearDown() override {
    // The harness was built on the client's scene, so it has to go before the base class takes the
    // session down.
    harness_.reset();
    SessionFixture::TearDown();
  }

  static Item Stack(const char* name, int32_t amount) { return Item{name, true, amount}; }

  // These three write to the server's lists only. The client sees the change after replication, so
  // a test calls AwaitReplicated before it looks at a slot.
  void ServerInventory(size_t index, Item item) { server_player_->inventory().Set(index, std::move(item)); }
  void ServerEquipment(size_t index, Item item) { server_player_->equipment().Set(index, std::move(item)); }
  void ServerCrafting(size_t index, Item item) { server_player_->craftingItems().Set(index, std::move(item)); }
  // Waits until every slot of the server's lists has reached the client.
  void AwaitReplicated() {
    ASSERT_TRUE(PumpUntil([&] {
      // Sizes are compared first, so the loop never indexes past the shorter list while the client
      // is still catching up.
      auto same = [](const SyncListItem& a, const SyncListItem& b) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i) {
          if (!(a[i] == b[i])) return false;
        }
        return true;
      };
      return same(server_player_->inventory(), local_->inventory()) &&
             same(server_player_->equipment(), local_->equipment()) &&
             same(server_player_->craftingItems(), local_->craftingItems());
    }));
    // The lists now match, but the slots still show what was drawn before. Two more rounds let the
    // panels pick up the new contents.
    PumpFor(2);
  }

  // Finds a slot by the same kind names the drag table uses. Slots are the children of their
  // content object in index order; the crafting result is a single slot outside these lists, so
  // its index is ignored.
  UIDragAndDropable& SlotOf(const std::string& kind, size_t index) {
    GameObject* content = nullptr;
    if (kind == "InventorySlot") content = panels_.inventory->inventoryContent;
    if (kind == "EquipmentSlot") content = panels_.inventory->equipmentContent;
    if (kind == "CraftingIngredientSlot") content = panels_.inventory->craftingIngredientContent;
    if (kind == "ToolbarSlot") content = panels_.toolbar->content;
    if (kind == "CraftingResultSlot") return *panels_.inventory->craftingResultDragAndDropable;
    EXPECT_NE(content, nullptr) << kind;
    EXPECT_LT(index, content->Children().size()) << kind;
    return *content->Children()[index]->GetComponent<UIDragAndDropable>();
  }

  // Presses over `from`, moves past the drag threshold, over `to` and releases there.
  void DragBetween(float fromX, float fromY, float toX, float toY, int button = ImGuiMouseButton_Left) {
    ImGuiIO& io = ImGui::GetIO();
    harness_->MoveTo(fromX, fromY);
    // The hover frame comes before the press, so the gui already knows which slot lies under the
    // pointer when the button goes down.
    PumpFor(1);
    io.MouseDown[button] = true;
    PumpFor(1);
    // ImGui counts a held button as a drag only after the pointer has travelled a few pixels (6 by
    // default). A step of 12 by 4 is enough, and it is small so that the drag begins close to the
    // point of the press.
    harness_->MoveTo(fromX + 12.0f, fromY + 4.0f);
    PumpFor(2);
    harness_->MoveTo(toX, toY);
    PumpFor(2);
    io.MouseDown[button] = false;
    PumpFor(2);
    // Leaving the pointer on the target would keep that slot hovered and could affect the next
    // drag.
    harness_->MoveTo(-100.0f, -100.0f);
    PumpFor(1);
  }
  void Drag(UIDragAndDropable& from, UIDragAndDropable& to) {
    // An empty rectangle means the slot has not been drawn, and its centre would be a meaningless
    // place to press.
    ASSERT_FALSE(from.area.rect.Empty());
    ASSERT_FALSE(to.area.rect.Empty());
    DragBetween(from.area.rect.CenterX(), from.area.rect.CenterY(), to.area.rect.CenterX(), to.area.rect.CenterY());
  }

  // Commands of the drags from here on are recorded instead of sent.
  std::vector<DndCommand>& Record() {
    PlayerDndHandling* handling = local_->Object().GetComponent<PlayerDndHandling>();
    EXPECT_NE(handling, nullptr);
    // The replaced callback keeps the server out of it: the lists stay as they were however many
    // drags follow. The result refers to the member that the callback appends to, so a caller sees
    // later commands without asking again.
    if (handling != nullptr) handling->send = [this](const DndCommand& command) { recorded_.push_back(command); };
    return recorded_;
  }

  Peer* client_ = nullptr;
  std::unique_ptr<test::GuiHarness> harness_;
  PanelObjects panels_;
  // The same player seen from two sides: this one is the server's authoritative object, local_ is
  // the client's copy that the panels show.
  Player* server_player_ = nullptr;
  Player* local_ = nullptr;
  std::vector<DndCommand> recorded_;
};

// Record is not called here, so the command travels to the server and the result comes back by
// replication. Equipment slot 0 starts empty, which is why inventory slot 3 ends up empty after
// the swap.
TEST_F(UIPanelsTest, DraggingAnInventorySlotOntoAnEquipmentSlotSwapsThemOnTheServer) {
  ServerInventory(3, Stack("Wooden Sword", 1));
  AwaitReplicated();
  Drag(SlotOf("InventorySlot", 3), SlotOf("EquipmentSlot", 0));
  ASSERT_TRUE(PumpUntil([&] { return server_player_->equipment()[0].valid; }));
  EXPECT_EQ(server_player_->equipment()[0].name, "Wooden Sword");
  EXPECT_FALSE(server_player_->inventory()[3].valid);
  AwaitReplicated();
  // The client's view has to follow: the filled slot shows the sword's sprite and can be dragged,
  // while the emptied one is transparent, cannot be dragged and has its tooltip off.
  auto* equipped = panels_.inventory->equipmentContent->Children()[0]->GetComponent<UIEquipmentSlot>();
  EXPECT_NE(equipped->image.sprite.find("wooden_sword.png"), std::string::npos);
  EXPECT_TRUE(equipped->dragAndDropable->dragable);
  auto* emptied = panels_.inventory->inventoryContent->Children()[3]->GetComponent<UIInventorySlot>();
  EXPECT_EQ(emptied->image.color, UIColor::Clear());
  EXPECT_FALSE(emptied->dragAndDropable->dragable);
  EXPECT_FALSE(emptied->tooltip->Enabled());
}

TEST_F(UIPanelsTest, ADropOutsideEverySlotSendsNothingAndRemovesTheDragImage) {
  ServerInventory(3, Stack("Stone", 5));
  AwaitReplicated();
  std::vector<DndCommand>& sent = Record();
  UIDragAndDropable& slot = SlotOf("InventorySlot", 3);
  ImGuiIO& io = ImGui::GetIO();
  // The steps of DragBetween are written out here because the drag image exists only between press
  // and release, and the test has to look at it in the middle.
  harness_->MoveTo(slot.area.rect.CenterX(), slot.area.rect.CenterY());
  PumpFor(1);
  io.MouseDown[0] = true;
  PumpFor(1);
  harness_->MoveTo(20.0f, 20.0f);
  PumpFor(2);
  ASSERT_NE(slot.currentlyDragged, nullptr) << "a drag image follows the pointer";
  EXPECT_FLOAT_EQ(slot.currentlyDragged->transform.position.x, 20.0f);
  io.MouseDown[0] = false;
  PumpFor(3);
  EXPECT_EQ(slot.currentlyDragged, nullptr);
  EXPECT_TRUE(sent.empty());
  // The flag would tell that a slot accepted the drop; it must stay false when the release hits
  // none.
  EXPECT_FALSE(slot.draggedToSlot);
  EXPECT_EQ(server_player_->inventory()[3], Stack("Stone", 5));
}

struct DndCase {
  const char* from;
  size_t fromIndex;
  const char* to;
  size_t toIndex;
  bool shift;
  // What the drag must send, or nullopt when it must send nothing. The two numbers are not always
  // source then target: in commands between the inventory and another list the inventory index
  // comes first. Dragging equipment 1 onto inventory 4 therefore gives SwapInventoryEquip with 4,
  // 1.
  std::optional<DndCommand> expected;
};

// PrintToString picks this up, so a failing row is reported as, for example, "InventorySlot 0 ->
// InventorySlot 2 (shift)".
std::ostream& operator<<(std::ostream& out, const DndCase& c) {
  return out << c.from << " " << c.fromIndex << " -> " << c.to << " " << c.toIndex << (c.shift ? " (shift)" : "");
}

// Since the commands are recorded and not carried out, every row starts from the same items and
// the rows do not depend on each other. The stock is chosen to reach the different branches: equal
// items (Stone on Stone) merge, unequal ones (Stone on Dirt) swap, and Shift turns that swap into
// a split but leaves a merge a merge.
TEST_F(UIPanelsTest, EveryDragAndDropHandlerIsReachedByADrag) {
  ServerInventory(0, Stack("Stone", 5));
  ServerInventory(1, Stack("Stone", 3));
  ServerInventory(2, Stack("Dirt", 2));
  ServerInventory(3, Stack("Wooden Sword", 1));
  // The toolbar shows the last 8 of the 30 inventory slots, so position p is inventory index 22 +
  // p. A drop on toolbar position 1 is thus expected as index 23, and dragging inventory 22 onto
  // toolbar 0 is a drop of a slot on itself, which sends nothing.
  ServerInventory(22, Stack("Stone", 2));  // toolbar position 0
  ServerInventory(23, Stack("Dirt", 1));   // toolbar position 1
  ServerEquipment(1, Stack("Leather Cap", 1));
  // A valid recipe is needed for the rows that drag from the crafting result, because that slot
  // can be dragged only when there is something to craft.
  for (size_t i = 0; i < 4; ++i) ServerCrafting(i, Stack("Wood", 1));  // makes Planks
  AwaitReplicated();
  std::vector<DndCommand>& sent = Record();

  const std::vector<DndCase> cases = {
      {"InventorySlot", 0, "InventorySlot", 1, false, DndCommand{Kind::InventoryMerge, 0, 1}},
      {"InventorySlot", 0, "InventorySlot", 1, true, DndCommand{Kind::InventoryMerge, 0, 1}},
      {"InventorySlot", 0, "InventorySlot", 2, true, DndCommand{Kind::InventorySplit, 0, 2}},
      {"InventorySlot", 0, "InventorySlot", 2, false, DndCommand{Kind::SwapInventoryInventory, 0, 2}},
      {"InventorySlot", 5, "InventorySlot", 0, false, DndCommand{Kind::SwapInventoryInventory, 5, 0}},
      {"InventorySlot", 0, "InventorySlot", 0, false, std::nullopt},
      {"InventorySlot", 3, "EquipmentSlot", 0, false, DndCommand{Kind::SwapInventoryEquip, 3, 0}},
      {"EquipmentSlot", 1, "InventorySlot", 4, false, DndCommand{Kind::SwapInventoryEquip, 4, 1}},
      {"InventorySlot", 0, "ToolbarSlot", 1, false, DndCommand{Kind::SwapInventoryInventory, 0, 23}},
      {"InventorySlot", 1, "ToolbarSlot", 0, false, DndCommand{Kind::InventoryMerge, 1, 22}},
      {"InventorySlot", 22, "ToolbarSlot", 0, false, std::nullopt},
      {"ToolbarSlot", 0, "ToolbarSlot", 1, false, DndCommand{Kind::SwapInventoryInventory, 22, 23}},
      {"EquipmentSlot", 1, "ToolbarSlot", 0, false, std::nullopt},
      {"InventorySlot", 2, "CraftingIngredientSlot", 0, false, DndCommand{Kind::SwapInventoryCraftingItems, 2, 0}},
      {"CraftingIngredientSlot", 0, "InventorySlot", 5, false, DndCommand{Kind::SwapInventoryCraftingItems, 5, 0}},
      {"CraftingIngredientSlot", 0, "CraftingIngredientSlot", 1, false, DndCommand{Kind::CraftingItemsMerge, 0, 1}},
      {"CraftingResultSlot", 0, "InventorySlot", 7, false, DndCommand{Kind::Craft, 7, 0}},
      {"CraftingResultSlot", 0, "ToolbarSlot", 0, false, std::nullopt},
      {"CraftingResultSlot", 0, "EquipmentSlot", 0, false, std::nullopt},
      {"ToolbarSlot", 0, "InventorySlot", 0, false, std::nullopt},
      {"InventorySlot", 0, "CraftingResultSlot", 0, false, std::nullopt},
      {"CraftingIngredientSlot", 0, "EquipmentSlot", 0, false, std::nullopt},
  };
  for (const DndCase& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c));
    // This empties the fixture's own record through the reference, so each row counts only the
    // commands of its own drag.
    sent.clear();
    // Shift is held through the whole drag, release included, and let go afterwards because the
    // input state would otherwise carry over into the next row.
    Input::Of(*client_->scene).SetButton("Shift", c.shift);
    Drag(SlotOf(c.from, c.fromIndex), SlotOf(c.to, c.toIndex));
    Input::Of(*client_->scene).SetButton("Shift", false);
    if (c.expected) {
      // Fatal on purpose: the lines below read sent[0], which exists only if exactly one command
      // came.
      ASSERT_EQ(sent.size(), 1u);
      // The names are compared first so that a wrong kind shows up in the output as readable text.
      EXPECT_EQ(CommandName(sent[0].kind), CommandName(c.expected->kind));
      EXPECT_EQ(sent[0], *c.expected);
    } else {
      EXPECT_TRUE(sent.empty());
    }
  }
}

TEST_F(UIPanelsTest, ADragWithAnotherButtonShowsNoImageAndReportsNothing) {
  ServerInventory(0, Stack("Stone", 5));
  AwaitReplicated();
  std::vector<DndCommand>& sent = Record();
  UIDragAndDropable& from = SlotOf("InventorySlot", 0);
  UIDragAndDropable& to = SlotOf("InventorySlot", 1);
  DragBetween(from.area.rect.CenterX(), from.area.rect.CenterY(), to.area.rect.CenterX(), to.area.rect.CenterY(),
              ImGuiMouseButton_Right);
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(from.currentlyDragged, nullptr);
}

TEST_F(UIPanelsTest, TheToolbarFollowsKeysTheWheelAndClicks) {
  Input& input = Input::Of(*client_->scene);
  // One round down and one round up make a single key press, and the release lets the same key
  // count as new next time.
  auto press = [&](const std::string& button) {
    input.SetButton(button, true);
    PumpFor(1);
    input.SetButton(button, false);
    PumpFor(1);
  };
  // The axis goes back to zero after one round; left at its value it would read as further
  // scrolling and move the selection again.
  auto scroll = [&](float amount) {
    input.SetAxis("Mouse ScrollWheel", amount);
    PumpFor(1);
    input.SetAxis("Mouse ScrollWheel", 0.0f);
    PumpFor(1);
  };
  // Waits for the selection instead of checking it at once, as the change may need several rounds
  // to show on the client.
  auto selectionBecomes = [&](int32_t expected) {
    return PumpUntil([&] { return local_->toolbarSelection() == expected; });
  };
  ASSERT_EQ(local_->toolbarSelection(), 0);
  // There are 8 positions, 0 to 7, and scrolling forward lowers the number: one step from 0 lands
  // on 7, and one step back returns to 0.
  scroll(0.1f);
  EXPECT_TRUE(selectionBecomes(7)) << "forward from 0 wraps to the last";
  scroll(-0.1f);
  EXPECT_TRUE(selectionBecomes(0)) << "back from 7 wraps to the first";
  // Keys count from 1 and positions from 0, so "3" selects position 2. The label check at the end
  // shows the same offset: position 3 carries "4".
  press("3");
  EXPECT_TRUE(selectionBecomes(2));
  input.SetTextInputActive(true);
  press("5");
  // Something that must not happen cannot be waited for. Ten rounds give a wrongly sent selection
  // time to reach the server before its value is checked there.
  PumpFor(10);
  EXPECT_EQ(server_player_->toolbarSelection(), 2) << "a digit typed into a text field selects nothing";
  input.SetTextInputActive(false);
  harness_->Click(SlotOf("ToolbarSlot", 6).area.rect);
  EXPECT_TRUE(selectionBecomes(6));
  EXPECT_TRUE(panels_.toolbar->content->Children()[6]->GetComponent<UIToolbarSlot>()->selectionOutline->ActiveSelf());
  EXPECT_EQ(panels_.toolbar->content->Children()[3]->GetComponent<UIToolbarSlot>()->hotkeyText.text, "4");
}

TEST_F(UIPanelsTest, TheHotKeyTogglesThePanelFreesTheLookAndWaitsForTextFields) {
  Input& input = Input::Of(*client_->scene);
  auto* controller = local_->Object().GetComponent<FirstPersonControllerImproved>();
  ASSERT_NE(controller, nullptr);
  // A full press and release, so that each call toggles the panel once and does not depend on the
  // key's earlier state.
  auto press = [&] {
    input.SetButton("I", true);
    PumpFor(1);
    input.SetButton("I", false);
    PumpFor(1);
  };
  ASSERT_TRUE(panels_.inventory->IsOpen());
  // SetUp opened the panel, so the test begins with the cursor free; closing it must lock the
  // cursor again for looking around.
  EXPECT_FALSE(controller->mouseLook.lockCursor) << "an open panel stops the view turning";
  press();
  EXPECT_FALSE(panels_.inventory->IsOpen());
  EXPECT_TRUE(controller->mouseLook.lockCursor);
  // The panel is closed at this point, so a key press that got through would be seen as the panel
  // opening.
  input.SetTextInputActive(true);
  press();
  EXPECT_FALSE(panels_.inventory->IsOpen()) << "typing I into a text field";
  input.SetTextInputActive(false);
  press();
  EXPECT_TRUE(panels_.inventory->IsOpen());
}

// The inventory is a window: its title bar drags it (the slots go with it) and its button closes
// the panel, as the hot key does.
TEST_F(UIPanelsTest, TheTitleBarMovesTheInventoryAndItsButtonClosesIt) {
  UIInventoryWindow* window = panels_.inventory->panel->GetComponent<UIInventoryWindow>();
  ASSERT_NE(window, nullptr);
  ASSERT_NE(window->titleBar, nullptr);
  // A copy, because the bar's own rectangle moves along with the window while the drag is still
  // using the starting position.
  const UIRect bar = window->titleBar->barRect;
  ASSERT_FALSE(bar.Empty());
  const float slotX = SlotOf("InventorySlot", 0).area.rect.x;
  // The pointer ends 100 to the left and 30 down from where it pressed. Only this net path counts;
  // the small step to the right that DragBetween makes first cancels out, so the slots move by
  // 100.
  DragBetween(bar.x + 40.0f, bar.CenterY(), bar.x + 40.0f - 100.0f, bar.CenterY() + 30.0f);
  EXPECT_NEAR(SlotOf("InventorySlot", 0).area.rect.x, slotX - 100.0f, 1.0f) << "the slots moved with it";
  ASSERT_TRUE(panels_.inventory->IsOpen());
  // The button's rectangle is read anew here, since the drag has moved it together with the bar.
  harness_->Click(window->titleBar->closeButton.rect);
  PumpFor(1);
  EXPECT_FALSE(panels_.inventory->IsOpen());
}

TEST_F(UIPanelsTest, SlotsShowAmountsCategoriesAndTheFirstCraftableRecipe) {
  ServerInventory(0, Stack("Stone", 1));
  ServerInventory(1, Stack("Stone", 2));
  // Each ingredient slot holds 3 Wood, more than one round of crafting needs, yet the result still
  // has to be offered as a single Planks item.
  for (size_t i = 0; i < 4; ++i) ServerCrafting(i, Stack("Wood", 3));
  AwaitReplicated();
  auto* single = panels_.inventory->inventoryContent->Children()[0]->GetComponent<UIInventorySlot>();
  auto* pair = panels_.inventory->inventoryContent->Children()[1]->GetComponent<UIInventorySlot>();
  // An amount is shown only from 2 upwards, so the single Stone has neither number nor overlay.
  EXPECT_FALSE(single->amountText.shown);
  EXPECT_FALSE(single->amountOverlay->ActiveSelf());
  EXPECT_TRUE(pair->amountText.shown);
  EXPECT_EQ(pair->amountText.text, "2");
  // Slots are named by their index, so the last of the 30 is "29".
  EXPECT_EQ(panels_.inventory->inventoryContent->Children()[29]->name, "29");

  EXPECT_NE(panels_.inventory->craftingResultImage.sprite.find("planks.png"), std::string::npos);
  EXPECT_EQ(panels_.inventory->craftingResultToolTip->text, Tooltip(Item{"Planks", true, 1}));
  EXPECT_TRUE(panels_.inventory->craftingResultDragAndDropable->dragable);

  struct CategoryCase {
    const char* type;
    const char* text;
    bool shown;
  };
  // In these rows the label is the part of the type from its last capital letter on:
  // "EquipmentHead" gives "Head" and "EquipmentX" gives "X". Without a capital ("ring") it falls
  // back to "?", and an empty type also hides the overlay.
  const std::vector<CategoryCase> categories = {
      {"EquipmentHead", "Head", true}, {"EquipmentShoulders", "Shoulders", true}, {"ring", "?", true},
      {"", "?", false},                {"ItemHelmet", "Helmet", true},          {"EquipmentX", "X", true},
  };
  for (const CategoryCase& c : categories) {
    SCOPED_TRACE(c.type);
    // Changed on the client's player only, as the label is worked out there; one round is enough
    // for the slot to show it.
    local_->equipmentTypes[0] = c.type;
    PumpFor(1);
    auto* slot = panels_.inventory->equipmentContent->Children()[0]->GetComponent<UIEquipmentSlot>();
    EXPECT_EQ(slot->categoryText.text, c.text);
    EXPECT_EQ(slot->categoryOverlay->ActiveSelf(), c.shown);
  }
}

TEST_F(UIPanelsTest, ATooltipShowsAfterHalfASecondAndGoesWhenTheSlotEmpties) {
  ServerInventory(4, Stack("Health Potion", 2));
  AwaitReplicated();
  UIDragAndDropable& slot = SlotOf("InventorySlot", 4);
  UIShowToolTip& tooltip = *slot.Object().GetComponent<UIShowToolTip>();
  harness_->MoveTo(slot.area.rect.CenterX(), slot.area.rect.CenterY());
  PumpFor(30);  // 0.3 s
  EXPECT_EQ(tooltip.current, nullptr);
  // With 10 ms a round the pointer has now rested for 0.6 s, past the half second that the first
  // 30 rounds stayed below.
  PumpFor(30);
  ASSERT_NE(tooltip.current, nullptr);
  EXPECT_EQ(tooltip.current->GetComponent<UIToolTipBox>()->text, Tooltip(Stack("Health Potion", 2)));
  EXPECT_NE(tooltip.text.find("<b>"), std::string::npos) << "the name is marked bold";
  // The pointer stays on the slot while its item is taken away, so the tooltip must close because
  // the slot is empty and not because the pointer left.
  ServerInventory(4, Item{});
  AwaitReplicated();
  EXPECT_EQ(tooltip.current, nullptr);
}

}  // namespace
}  // namespace vox
