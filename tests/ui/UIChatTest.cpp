// The chat window with a real session over the loopback, driven through ImGui frame by frame with
// synthetic input (no window, no renderer): Return focuses the field, typing and Return submits,
// the field keeps its limit, a click on a line starts a reply, and the window keeps its history.
#include <string>

#include <gtest/gtest.h>
#include <imgui.h>

#include "engine/platform/Input.h"
#include "game/ui/UIChat.h"
#include "game/ui/UIChatWindow.h"
#include "session/SessionFixture.h"
#include "ui/GuiHarness.h"

namespace vox {
namespace {

TEST(UIChatText, OnlyTheLeadingBoldRunIsMarkup) {
  struct Row {
    const char* content;
    const char* bold;
    const char* plain;
  };
  const Row rows[] = {
      {"<b>Bob(FROM):</b> hi", "Bob(FROM):", "hi"},
      {"<b>(Info):</b>   Use /w NAME", "(Info):", "  Use /w NAME"},
      {"<b>Bob:</b> <b>fake:</b> text", "Bob:", "<b>fake:</b> text"},
      {"<b>Bob:</b>", "Bob:", ""},
      {"no markup <b>here</b>", "", "no markup <b>here</b>"},
      {"<b>unclosed", "", "<b>unclosed"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.content);
    const auto [bold, plain] = SplitLeadingBold(row.content);
    EXPECT_EQ(bold, row.bold);
    EXPECT_EQ(plain, row.plain);
  }
}

class UIChatOnline : public SessionFixture {
 protected:
  // Ann's client with the chat window and the gui, logged in; the window shows the welcome lines.
  void SetUp() override {
    SessionFixture::SetUp();
    ann_ = &Client("Ann");
    chat_ = &CreateChatWindow(*ann_->scene);
    harness_ = std::make_unique<test::GuiHarness>(*ann_->scene);
    ASSERT_TRUE(harness_->Ready());
    ASSERT_TRUE(PumpUntil([&] { return ann_->Local() != nullptr && chat_->lines.size() >= 5; }));
    PumpFor(3);  // the window settles its size over the first frames
  }
  void TearDown() override {
    harness_.reset();
    SessionFixture::TearDown();
  }

  // Return goes down (or up) on the keyboard: the game's button and the gui's key together.
  void Return(bool down) {
    Input::Of(*ann_->scene).SetButton("Return", down);
    ImGuiIO& io = ImGui::GetIO();
    io.KeysDown[io.KeyMap[ImGuiKey_Enter]] = down;
    Frame();
  }
  void PressReturn() {
    Return(true);
    Return(false);
  }
  void Type(const std::string& text) {
    ImGui::GetIO().AddInputCharactersUTF8(text.c_str());
    Frame();
  }
  void ClickAt(float x, float y) {
    ImGuiIO& io = ImGui::GetIO();
    io.MousePos = ImVec2(x, y);
    Frame();
    io.MouseDown[0] = true;
    Frame();
    io.MouseDown[0] = false;
    Frame();
  }
  bool HasLine(const std::string& content) const {
    for (const UIChatLine& line : chat_->lines) {
      if (line.info.content == content) return true;
    }
    return false;
  }

  Peer* ann_ = nullptr;
  UIChat* chat_ = nullptr;
  std::unique_ptr<test::GuiHarness> harness_;
};

TEST_F(UIChatOnline, ReturnFocusesTypingAndReturnSubmitsAndTheFieldIsReadyForTheNextLine) {
  ASSERT_TRUE(chat_->panel->ActiveInHierarchy()) << "shown with a local player";
  EXPECT_FALSE(chat_->messageInput.focused);
  PressReturn();
  Frame();
  ASSERT_TRUE(chat_->messageInput.focused) << "Return released focuses the field";
  EXPECT_TRUE(chat_->Typing());

  Type("hello there");
  EXPECT_EQ(chat_->messageInput.text, "hello there");
  Return(true);
  EXPECT_FALSE(chat_->messageInput.focused) << "submitted and let go";
  EXPECT_EQ(chat_->messageInput.text, "");
  EXPECT_TRUE(chat_->Typing()) << "until Return is released";
  Return(false);
  Frame();
  EXPECT_TRUE(chat_->messageInput.focused) << "focused again for the next line";
  ASSERT_TRUE(PumpUntil([&] { return HasLine("<b>Ann:</b> hello there"); }));

  // A whisper leaves its prefix, and the caret after it: what is typed next follows the name.
  Type("/w Someone psst");
  Return(true);
  EXPECT_EQ(chat_->messageInput.text, "/w Someone ");
  Return(false);
  Frame();
  Type("again");
  EXPECT_EQ(chat_->messageInput.text, "/w Someone again");

  // Leaving the field by a click elsewhere sends nothing and keeps the text.
  const size_t before = chat_->lines.size();
  ClickAt(test::GuiHarness::kWidth - 50.0f, 50.0f);
  EXPECT_FALSE(chat_->messageInput.focused);
  EXPECT_EQ(chat_->messageInput.text, "/w Someone again");
  PumpFor(10);
  EXPECT_EQ(chat_->lines.size(), before);
  EXPECT_FALSE(chat_->Typing());
}

TEST_F(UIChatOnline, TheSendButtonSubmitsTheField) {
  PressReturn();
  Frame();
  Type("by button");
  ClickAt(chat_->sendButton.rect.CenterX(), chat_->sendButton.rect.CenterY());
  EXPECT_EQ(chat_->messageInput.text, "");
  ASSERT_TRUE(PumpUntil([&] { return HasLine("<b>Ann:</b> by button"); }));
}

TEST_F(UIChatOnline, TheFieldHoldsNoMoreThanTheChatsLimit) {
  PressReturn();
  Frame();
  std::string typed;
  for (int i = 0; i < 80; ++i) typed += "\xC3\xA9";  // é
  Type(typed);
  std::string expected;
  for (int i = 0; i < 70; ++i) expected += "\xC3\xA9";
  EXPECT_EQ(chat_->messageInput.text, expected);
  Return(true);
  Return(false);
  ASSERT_TRUE(PumpUntil([&] { return HasLine("<b>Ann:</b> " + expected); })) << "70 units are delivered";
}

TEST_F(UIChatOnline, AClickOnALineStartsAReplyAndALineWithoutAPrefixDoesNothing) {
  const UIChatLine* whisper = nullptr;
  const UIChatLine* info = nullptr;
  for (const UIChatLine& line : chat_->lines) {
    if (line.info.content == "<b>Someone(FROM):</b> Are you there?") whisper = &line;
    if (line.info.replyPrefix.empty() && info == nullptr) info = &line;
  }
  ASSERT_NE(whisper, nullptr);
  ASSERT_NE(info, nullptr);
  ASSERT_FALSE(whisper->rect.Empty());
  ClickAt(info->rect.CenterX(), info->rect.CenterY());
  EXPECT_EQ(chat_->messageInput.text, "");
  EXPECT_FALSE(chat_->messageInput.focused);

  ClickAt(whisper->rect.CenterX(), whisper->rect.CenterY());
  Frame();
  EXPECT_EQ(chat_->messageInput.text, "/w Someone ");
  EXPECT_TRUE(chat_->messageInput.focused);
  Type("yes");
  EXPECT_EQ(chat_->messageInput.text, "/w Someone yes");

  // While typing, another click on a line replaces what was typed.
  ClickAt(whisper->rect.CenterX(), whisper->rect.CenterY());
  Frame();
  EXPECT_EQ(chat_->messageInput.text, "/w Someone ");
}

TEST_F(UIChatOnline, TheHistoryKeepsTheNewestLinesAndHidesWithoutAPlayer) {
  for (int i = 0; i < 101; ++i) {
    chat_->AddMessage(MessageInfo("Bob", "", "line " + std::to_string(i), "/w Bob ", glm::vec4(1), ChatLineKind::Local));
  }
  ASSERT_EQ(chat_->lines.size(), 100u);
  EXPECT_EQ(chat_->lines.front().info.message, "line 1");
  EXPECT_EQ(chat_->lines.back().info.message, "line 100");
  Frame();
  EXPECT_FALSE(chat_->lines.back().rect.Empty()) << "scrolled to the newest line";

  ann_->session->StopClient();
  ASSERT_TRUE(PumpUntil([&] { return !chat_->panel->ActiveInHierarchy(); }));
  EXPECT_EQ(chat_->lines.size(), 100u) << "the lines stay while hidden";
}

}  // namespace
}  // namespace vox
