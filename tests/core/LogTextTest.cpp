/*
 * Checks how LogText makes untrusted text fit for one log line: control characters, backslashes
 * and bytes that are not valid UTF-8 come out as visible escapes, other text is kept, and long
 * text is cut.
 */
#include "engine/core/LogText.h"

#include <gtest/gtest.h>

namespace vox {
namespace {

struct LogTextCase {
  const char* what;
  std::string input;
  std::string logged;
};

TEST(LogTextTest, EscapesWhatCouldForgeALineOrDriveATerminal) {
  const LogTextCase cases[] = {
      {"plain name", "Alice_42", "Alice_42"},
      {"forged line", "bob\n12:00:00.000 [info] login successful: root", "bob\\n12:00:00.000 [info] login successful: root"},
      {"carriage return and tab", "a\rb\tc", "a\\rb\\tc"},
      {"terminal colour", "\x1b[31mred\x1b[0m", "\\x1b[31mred\\x1b[0m"},
      {"NUL and DEL", std::string("a\0b\x7f", 4), "a\\x00b\\x7f"},
      {"backslash stays unambiguous", "a\\nb", "a\\\\nb"},
      {"letters of other languages kept", "J\xc3\xbcrgen \xe6\x97\xa5\xf0\x9f\x99\x82", "J\xc3\xbcrgen \xe6\x97\xa5\xf0\x9f\x99\x82"},
      {"C1 control (CSI) in UTF-8", "a\xc2\x9b" "31m", "a\\u009b31m"},
      {"stray continuation byte", "a\x80z", "a\\x80z"},
      {"overlong slash", "\xc0\xaf", "\\xc0\\xaf"},
      {"surrogate", "\xed\xa0\x80", "\\xed\\xa0\\x80"},
      {"cut-short sequence at the end", "ok\xe6\x97", "ok\\xe6\\x97"},
  };
  for (const auto& c : cases) EXPECT_EQ(LogText(c.input), c.logged) << c.what;
}

TEST(LogTextTest, LongTextIsCutAndSaysHowLongItWas) {
  const std::string long_name(100000, 'x');
  const std::string logged = LogText(long_name);
  // The suffix gives the input's full length, not the number of bytes dropped.
  EXPECT_EQ(logged, std::string(kLogTextMaxBytes, 'x') + "...(100000 bytes)");
  // Exactly at the limit: nothing cut.
  EXPECT_EQ(LogText(std::string(kLogTextMaxBytes, 'y')), std::string(kLogTextMaxBytes, 'y'));
}

}  // namespace
}  // namespace vox
