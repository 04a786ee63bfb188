// The chat over the loopback: what typed lines send, who receives a local line and a whisper, the
// lines each receiving handler makes, the welcome lines, the limit on the server and the death
// notice.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "session/ChatFixture.h"

namespace vox {
namespace {

const glm::vec4 kWhite(1, 1, 1, 1);
const glm::vec4 kMagenta(1, 0, 1, 1);
const glm::vec4 kRed(1, 0, 0, 1);

std::vector<std::string> Contents(const std::vector<MessageInfo>& lines, size_t from) {
  std::vector<std::string> contents;
  for (size_t i = from; i < lines.size(); ++i) contents.push_back(lines[i].content);
  return contents;
}

class ChatOnline : public ChatFixture {};

TEST_F(ChatOnline, TheWelcomeLinesComeFirstWithTheirColoursAndReplyPrefixes) {
  Chatter ann = Join("Ann");
  struct Row {
    const char* content;
    const char* replyPrefix;
    glm::vec4 color;
  };
  const Row rows[] = {
      {"<b>(Info):</b> Just type a message here to chat!", "", kRed},
      {"<b>(Info):</b>   Use /w NAME to whisper a player", "", kRed},
      {"<b>(Info):</b>   Or click on a message to reply", "", kRed},
      {"<b>Someone(FROM):</b> Are you there?", "/w Someone ", kMagenta},
      {"<b>Someone:</b> Hello!", "", kWhite},
  };
  ASSERT_GE(ann.view->lines.size(), std::size(rows));
  for (size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE(i);
    const MessageInfo& line = ann.view->lines[i];
    EXPECT_EQ(line.content, rows[i].content);
    EXPECT_EQ(line.replyPrefix, rows[i].replyPrefix);
    EXPECT_EQ(line.color, rows[i].color);
    EXPECT_EQ(line.kind, ChatLineKind::Info);
  }
}

TEST_F(ChatOnline, EachTypedLineSendsWhatItSaysAndLeavesItsTextInTheField) {
  Chatter ann = Join("Ann");
  Chatter bob = Join("Bob");
  ASSERT_TRUE(PumpUntil([&] { return Sees(ann, "Bob") && Sees(bob, "Ann"); }));
  const std::string tooLong(71, 'x');
  struct Row {
    std::string typed;
    std::string left;                 // what OnSubmit leaves in the field
    std::vector<std::string> annGets;  // lines at Ann's, in order
    std::vector<std::string> bobGets;
    std::string logged;               // an info line, or empty
  };
  const std::vector<Row> rows = {
      {"hello all", "", {"<b>Ann:</b> hello all"}, {"<b>Ann:</b> hello all"}, ""},
      {"/w Bob hi there", "/w Bob ", {"<b>Bob(TO):</b> hi there"}, {"<b>Ann(FROM):</b> hi there"}, ""},
      {"/w Bob", "", {}, {}, "invalid whisper format: /"},
      {"/w  Bob hi", "", {}, {}, "invalid whisper format: /Bob hi"},
      {"/wBob hi", "", {}, {}, "invalid whisper format: /"},
      {"/w Ann hi", "", {}, {}, "cant whisper to self"},
      {"/help", "", {}, {}, ""},
      {"   ", "", {}, {}, ""},
      {"", "", {}, {}, ""},
      // Submitting the prefix a whisper left is a whisper without a message.
      {"/w Bob ", "", {}, {}, "invalid whisper format: Bob/"},
      {"/w Bob    ", "", {}, {}, "invalid whisper format: Bob/   "},
      // Names are exact: ann is not Ann, and nobody called ann is online.
      {"/w ann hi", "/w ann ", {}, {}, ""},
      // Too long for the server: not sent, kept to be shortened.
      {tooLong, tooLong, {}, {}, ""},
      {"/w Bob " + tooLong, "/w Bob " + tooLong, {}, {}, ""},
  };
  // Chat travels unreliably, so a loaded machine may lose a line now and then: a row that does not
  // come out right is tried again, and only a row that never does is a failure.
  constexpr int kAttempts = 4;
  int sentinel = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE("typed: \"" + row.typed + "\"");
    std::vector<std::string> annGot;
    std::vector<std::string> bobGot;
    std::vector<std::string> annExpected;
    std::vector<std::string> bobExpected;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
      const size_t annFrom = ann.view->lines.size();
      const size_t bobFrom = bob.view->lines.size();
      const size_t loggedBefore = row.logged.empty() ? 0 : log_.Count(row.logged);
      EXPECT_EQ(ann.chat().OnSubmit(row.typed), row.left);
      if (!row.logged.empty()) {
        EXPECT_EQ(log_.Count(row.logged), loggedBefore + 1);
      }
      // A line sent after the row arrives after whatever the row sent.
      const std::string mark = "<b>Ann:</b> mark " + std::to_string(++sentinel);
      ASSERT_EQ(ann.chat().OnSubmit(mark.substr(std::string("<b>Ann:</b> ").size())), "");
      PumpUntil([&] { return ann.view->Has(mark) && bob.view->Has(mark); });
      annGot = Contents(ann.view->lines, annFrom);
      bobGot = Contents(bob.view->lines, bobFrom);
      annExpected = row.annGets;
      annExpected.push_back(mark);
      bobExpected = row.bobGets;
      bobExpected.push_back(mark);
      if (annGot == annExpected && bobGot == bobExpected) break;
    }
    EXPECT_EQ(annGot, annExpected);
    EXPECT_EQ(bobGot, bobExpected);
  }
}

TEST_F(ChatOnline, ALocalLineReachesTheObserversOnlyAndAWhisperExactlyTheNamedPlayer) {
  Chatter ann = Join("Ann");
  Chatter bob = Join("Bob");
  Chatter cid = Join("Cid");
  Place("Ann", {0, 30, 0});
  Place("Bob", {2, 30, 0});
  Place("Cid", {200, 30, 0});
  ASSERT_TRUE(PumpUntil([&] { return Sees(ann, "Bob") && Sees(bob, "Ann") && !Sees(cid, "Ann") && !Sees(ann, "Cid"); }));

  const size_t cidFrom = cid.view->lines.size();
  ann.chat().OnSubmit("anyone near?");
  ASSERT_TRUE(PumpUntil([&] { return bob.view->Has("<b>Ann:</b> anyone near?"); }));
  ASSERT_TRUE(PumpUntil([&] { return ann.view->Has("<b>Ann:</b> anyone near?"); })) << "the sender hears itself";

  // A whisper finds its player wherever it is; one to a name nobody has goes nowhere.
  const size_t annFrom = ann.view->lines.size();
  const size_t bobFrom = bob.view->lines.size();
  EXPECT_EQ(ann.chat().OnSubmit("/w Nobody hello?"), "/w Nobody ");
  EXPECT_EQ(ann.chat().OnSubmit("/w Cid  far away"), "/w Cid ");
  ASSERT_TRUE(PumpUntil([&] { return cid.view->lines.size() > cidFrom; }));
  PumpFor(5);
  EXPECT_EQ(Contents(cid.view->lines, cidFrom), std::vector<std::string>{"<b>Ann(FROM):</b>  far away"})
      << "Cid heard only the whisper, not the local line";
  EXPECT_EQ(cid.view->lines.back().replyPrefix, "/w Ann ");
  EXPECT_EQ(Contents(ann.view->lines, annFrom), std::vector<std::string>{"<b>Cid(TO):</b>  far away"});
  EXPECT_EQ(Contents(bob.view->lines, bobFrom), std::vector<std::string>{});
}

TEST_F(ChatOnline, EachReceivingHandlerMakesItsLine) {
  Chatter ann = Join("Ann");
  Chat& chat = ann.chat();
  struct Row {
    void (*receive)(Chat&);
    const char* content;
    const char* replyPrefix;
    glm::vec4 color;
    ChatLineKind kind;
  };
  const Row rows[] = {
      {[](Chat& c) { c.OnMsgLocal("Bob", "hi"); }, "<b>Bob:</b> hi", "/w Bob ", kWhite, ChatLineKind::Local},
      {[](Chat& c) { c.OnMsgLocal("Ann", "me"); }, "<b>Ann:</b> me", "/w Ann ", kWhite, ChatLineKind::Local},
      {[](Chat& c) { c.OnMsgWhisperFrom("Bob", "psst"); }, "<b>Bob(FROM):</b> psst", "/w Bob ", kMagenta,
       ChatLineKind::WhisperFrom},
      {[](Chat& c) { c.OnMsgWhisperTo("Cid", "yo"); }, "<b>Cid(TO):</b> yo", "/w Cid ", kMagenta, ChatLineKind::WhisperTo},
      {[](Chat& c) { c.OnMsgInfo("You Died."); }, "<b>(Info):</b> You Died.", "", kRed, ChatLineKind::Info},
      // Tags typed by a player stay text of the message part.
      {[](Chat& c) { c.OnMsgLocal("Bob", "<b>x</b>"); }, "<b>Bob:</b> <b>x</b>", "/w Bob ", kWhite, ChatLineKind::Local},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.content);
    row.receive(chat);
    const MessageInfo& line = ann.view->lines.back();
    EXPECT_EQ(line.content, row.content);
    EXPECT_EQ(line.replyPrefix, row.replyPrefix);
    EXPECT_EQ(line.color, row.color);
    EXPECT_EQ(line.kind, row.kind);
  }
  // The channel's authored look is what the lines take.
  chat.whisper.identifierIn = "<<";
  chat.OnMsgWhisperFrom("Bob", "hey");
  EXPECT_EQ(ann.view->lines.back().content, "<b>Bob<<:</b> hey");
}

TEST_F(ChatOnline, TheServerDropsAMessageOverTheLimitInUtf16Units) {
  Chatter ann = Join("Ann");
  Chatter bob = Join("Bob");
  ASSERT_TRUE(PumpUntil([&] { return Sees(bob, "Ann"); }));
  std::string atLimit;
  for (int i = 0; i < 35; ++i) atLimit += "\xF0\x9F\x98\x80";  // 35 characters, 70 units
  const std::string overLimit = atLimit + "!";
  // Sent past the client's own check, as a modified client would.
  const size_t annFrom = ann.view->lines.size();
  ann.chat().CmdMsgLocal(overLimit);
  ann.chat().CmdMsgWhisper("Bob", overLimit);
  ann.chat().CmdMsgLocal(atLimit);
  ann.chat().CmdMsgWhisper("Bob", atLimit);
  ASSERT_TRUE(PumpUntil([&] { return bob.view->Has("<b>Ann(FROM):</b> " + atLimit); }));
  PumpFor(5);
  EXPECT_EQ(Contents(ann.view->lines, annFrom),
            (std::vector<std::string>{"<b>Ann:</b> " + atLimit, "<b>Bob(TO):</b> " + atLimit}));
  EXPECT_FALSE(bob.view->Has("<b>Ann:</b> " + overLimit));
  EXPECT_FALSE(bob.view->Has("<b>Ann(FROM):</b> " + overLimit));
}

TEST_F(ChatOnline, TheDeathNoticeIsAnInfoLineForTheOwnerOnly) {
  Chatter ann = Join("Ann");
  Chatter bob = Join("Bob");
  ASSERT_TRUE(PumpUntil([&] { return Sees(bob, "Ann"); }));
  PlayerObject("Ann")->SetHealth(0);
  ASSERT_TRUE(PumpUntil([&] { return ann.view->Has("<b>(Info):</b> You Died."); }));
  ann.chat().OnSubmit("after");
  ASSERT_TRUE(PumpUntil([&] { return bob.view->Has("<b>Ann:</b> after"); }));
  EXPECT_FALSE(bob.view->Has("<b>(Info):</b> You Died."));
}

TEST_F(ChatOnline, TypedLinesNeedAClient) {
  Join("Ann");
  Chat& onServer = *PlayerObject("Ann")->Object().GetComponent<Chat>();
  EXPECT_EQ(onServer.OnSubmit("hello"), "");
  EXPECT_TRUE(log_.Has("Chat.OnSubmit called without an active client"));
}

}  // namespace
}  // namespace vox
