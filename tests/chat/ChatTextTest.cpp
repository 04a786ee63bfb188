// The chat's text rules without a network: the whisper syntax, the length the limit counts and
// the content of a line.
#include <string>

#include <gtest/gtest.h>

#include "game/chat/Chat.h"
#include "game/chat/MessageInfo.h"

namespace vox {
namespace {

TEST(ChatText, ParsePMSplitsNameAndMessageAtTheFirstSpaceAfterTheCommand) {
  struct Row {
    const char* text;
    const char* name;
    const char* message;
  };
  const Row rows[] = {
      {"/w Bob hi there", "Bob", "hi there"},
      {"/w Bob  hi", "Bob", " hi"},  // the message may begin with a space
      {"/w Bob ", "Bob", ""},
      {"/w Bob", "", ""},
      {"/w  Bob hi", "", "Bob hi"},
      {"/wBob hi", "", ""},
      {"/w ", "", ""},
      {"/w", "", ""},
      {"hello /w Bob hi", "", ""},
      {"/w Ünal grüß dich", "Ünal", "grüß dich"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    const auto [name, message] = Chat::ParsePM("/w", row.text);
    EXPECT_EQ(name, row.name);
    EXPECT_EQ(message, row.message);
  }
  EXPECT_EQ(Chat::ParseGeneral("/w", "/w Bob hi"), "Bob hi");
  EXPECT_EQ(Chat::ParseGeneral("/tell", "/w Bob hi"), "");
}

TEST(ChatText, TheLimitCountsUtf16CodeUnits) {
  struct Row {
    std::string text;
    size_t units;
  };
  const Row rows[] = {
      {"", 0},
      {"hello", 5},
      {"gr\xC3\xBC\xC3\x9F", 4},          // two-byte characters count one each
      {"\xE2\x82\xAC\xE6\x97\xA5", 2},   // three-byte characters too
      {"\xF0\x9F\x98\x80", 2},            // beyond U+FFFF: a surrogate pair
      {"a\xF0\x9F\x98\x80" "b", 4},
      {"\xFF\xC3", 2},                    // bytes that are not UTF-8 count one each
      {"\xF0\x9F\x98", 3},                // a cut four-byte sequence: three stray bytes
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(Chat::MessageLength(row.text), row.units);
  }

  Chat chat;
  std::string smileys;
  for (int i = 0; i < 35; ++i) smileys += "\xF0\x9F\x98\x80";
  EXPECT_TRUE(chat.FitsLength(smileys)) << "35 characters beyond U+FFFF are 70 units";
  EXPECT_FALSE(chat.FitsLength(smileys + "a"));
  EXPECT_TRUE(chat.FitsLength(std::string(70, 'x')));
  EXPECT_FALSE(chat.FitsLength(std::string(71, 'x')));
  std::string umlauts;
  for (int i = 0; i < 70; ++i) umlauts += "\xC3\xBC";
  EXPECT_TRUE(chat.FitsLength(umlauts)) << "140 bytes, 70 units";
}

TEST(ChatText, ALineIsTheBoldNameAndTagThenTheMessage) {
  const MessageInfo line("Bob", "(FROM)", "hi", "/w Bob ", glm::vec4(1, 0, 1, 1), ChatLineKind::WhisperFrom);
  EXPECT_EQ(line.content, "<b>Bob(FROM):</b> hi");
  EXPECT_EQ(line.NamePart(), "Bob(FROM):");
  const MessageInfo info("", "(Info)", "You Died.", "", glm::vec4(1, 0, 0, 1), ChatLineKind::Info);
  EXPECT_EQ(info.content, "<b>(Info):</b> You Died.");
}

}  // namespace
}  // namespace vox
