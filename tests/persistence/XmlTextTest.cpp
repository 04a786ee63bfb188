/*
 * Checks the conversions between values and XML text, the search for characters and references
 * that XML does not allow, and the quoting of text for messages. Fixed tables cover the
 * boundaries, and a run over random bit patterns compares the float formatter with a digit count
 * worked out by the C library. The parsers return an optional that is empty for refused text, so a
 * test must look for a value before it reads one.
 */
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "support/FloatBits.h"

#include "game/persistence/XmlText.h"

namespace vox {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

using test::SameBits;

// Exponent form starts at 1E-05 below and at 1E+15 above; everything between is positional.
TEST(XmlText, FloatFormsAndWhereTheExponentFormStarts) {
  struct Case {
    float value;
    const char* text;
  };
  // Digits stop as soon as the text identifies the float, and positional form fills up with zeros:
  // 123456789012345 needs eight digits and becomes 123456790000000. The smallest denormal, about
  // 1.4E-45, needs a single digit and so prints as 1E-45.
  const Case cases[] = {
      {12.5f, "12.5"},
      {41.0f, "41"},
      {-3.25f, "-3.25"},
      {0.0f, "0"},
      {-0.0f, "-0"},
      {0.1f, "0.1"},
      {0.3f, "0.3"},
      {99999.99f, "99999.99"},
      {123456.789f, "123456.79"},
      {16777216.0f, "16777216"},
      {1e10f, "10000000000"},
      // lower boundary
      {1e-4f, "0.0001"},
      {1.5e-4f, "0.00015"},
      {0.00012345f, "0.00012345"},
      {9.9999e-5f, "9.9999E-05"},
      {1e-5f, "1E-05"},
      {1.5e-5f, "1.5E-05"},
      {-2.5e-7f, "-2.5E-07"},
      // upper boundary
      {1e14f, "100000000000000"},
      {123456789012345.0f, "123456790000000"},
      {1e15f, "1E+15"},
      {1.5e15f, "1.5E+15"},
      // the ends of the range
      {3.4e38f, "3.4E+38"},
      {std::numeric_limits<float>::max(), "3.4028235E+38"},
      {std::numeric_limits<float>::min(), "1.1754944E-38"},
      {std::numeric_limits<float>::denorm_min(), "1E-45"},
      {kInf, "INF"},
      {-kInf, "-INF"},
      {std::numeric_limits<float>::quiet_NaN(), "NaN"},
      {-std::numeric_limits<float>::quiet_NaN(), "NaN"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatFloat(c.value), c.text) << c.text;
}

// The fewest significant digits that read back, found by trying 1 to 9 digits with printf and
// strtof, independently of the code under test.
int ShortestDigitCount(float value) {
  // One digit stands before the point, hence the precision of digits - 1. For 0.1f the first try,
  // 1e-01, already reads back. Nine digits are enough for any finite float; a NaN would compare
  // unequal each time and end at the fallback.
  for (int digits = 1; digits <= 9; ++digits) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*e", digits - 1, static_cast<double>(value));
    if (std::strtof(text, nullptr) == value) return digits;
  }
  return 9;
}

// Counts the digits of a formatted finite number: 0.00012345 gives 5, 1.5E+15 gives 2 and
// 100000000000000 gives 1. A zero counts as one digit, as it does in ShortestDigitCount.
int SignificantDigitCount(const std::string& text) {
  std::string digits;
  for (char c : text.substr(0, text.find('E'))) {
    if (c >= '0' && c <= '9') digits += c;
  }
  const size_t first = digits.find_first_not_of('0');
  if (first == std::string::npos) return 1;
  digits.erase(0, first);
  // In a positional fraction trailing zeros do count, so a needless one, as in 0.10, makes the
  // comparison with the shortest count fail.
  if (text.find('.') == std::string::npos || text.find('E') != std::string::npos) {
    // trailing zeros of an integer or of an exponent-form mantissa do not count
    digits.erase(digits.find_last_not_of('0') + 1);
  }
  return static_cast<int>(digits.size());
}

TEST(XmlText, EveryFloatReadsBackBitForBitFromItsShortestText) {
  // The fixed seed gives the same sequence on each run, so a failure can be repeated.
  std::mt19937 random(20240611);
  for (int i = 0; i < 200000; ++i) {
    // Random bits rather than random values reach all magnitudes, including denormals and
    // infinities.
    const float value = std::bit_cast<float>(static_cast<uint32_t>(random()));
    // The text NaN carries neither sign nor payload, so its bits cannot be expected back.
    if (std::isnan(value)) continue;
    const std::string text = FormatFloat(value);
    const auto read = ParseFloat(text);
    ASSERT_TRUE(read.has_value()) << text;
    ASSERT_TRUE(SameBits(*read, value)) << text << " read as " << *read;
    if (std::isfinite(value)) {
      ASSERT_EQ(SignificantDigitCount(text), ShortestDigitCount(value)) << text;
    }
  }
}

TEST(XmlText, FloatTextsAccepted) {
  struct Case {
    const char* text;
    float value;
  };
  // Text just beyond the range still rounds to the nearest float: 3.40282356e38 lies under the
  // midpoint above the maximum, and 8e-46 is more than half of the smallest denormal.
  const Case cases[] = {
      {"1", 1.0f},
      {"+1", 1.0f},
      {"-1.5", -1.5f},
      {".5", 0.5f},
      {"5.", 5.0f},
      {"-.25", -0.25f},
      {"000012.5000", 12.5f},
      {"1e5", 100000.0f},
      {"1E+05", 100000.0f},
      {"2.5e-3", 0.0025f},
      {" 2.5 ", 2.5f},
      {"\n\t3\r\n", 3.0f},
      {"-0", -0.0f},
      {"INF", kInf},
      {" -INF\n", -kInf},
      {"0.1000000000000000055511151231257827", 0.1f},
      {"16777217", 16777216.0f},  // halfway: to even
      {"3.4028235E+38", std::numeric_limits<float>::max()},
      {"3.40282356e38", std::numeric_limits<float>::max()},
      {"1.4E-45", std::numeric_limits<float>::denorm_min()},
      {"8e-46", std::numeric_limits<float>::denorm_min()},
  };
  for (const Case& c : cases) {
    const auto read = ParseFloat(c.text);
    ASSERT_TRUE(read.has_value()) << c.text;
    EXPECT_TRUE(SameBits(*read, c.value)) << c.text << " read as " << *read;
  }
  // Checked apart from the table because a comparison of bits would demand one particular NaN.
  const auto nan = ParseFloat("NaN");
  ASSERT_TRUE(nan.has_value());
  EXPECT_TRUE(std::isnan(*nan));
}

TEST(XmlText, FloatTextsRefused) {
  // Several of these, such as inf, nan and 0x10, would be accepted by strtof. Numbers that would
  // round to infinity (3.40282357e38) or to zero (1e-46) are refused instead of being replaced.
  const char* texts[] = {"",     " ",    ".",     "-",   "+",     "abc",   "inf",    "Infinity", "nan",
                         "+INF", "-NaN", "1.5.2", "0x10", "1e",   "1e+",    "e5",       "--1",
                         "- 1",  "1 2",  "1,5",   "1e39", "-1e39", "3.40282357e38",  "1e-46", "\xEF\xBC\x91"};
  for (const char* text : texts) {
    EXPECT_FALSE(ParseFloat(text).has_value()) << '"' << text << '"';
  }
}

TEST(XmlText, IntegerAndBooleanTexts) {
  struct Case {
    const char* text;
    std::optional<int32_t> value;
  };
  // Empty braces mean refused. One past either end of the range is refused rather than wrapped or
  // clamped, and 1.0 and 1e3 are refused although their values are whole.
  const Case integers[] = {
      {"0", 0},           {"-0", 0},          {"+5", 5},           {"  7\n", 7},           {"007", 7},
      {"-2147483648", std::numeric_limits<int32_t>::min()},        {"2147483647", std::numeric_limits<int32_t>::max()},
      {"2147483648", {}}, {"-2147483649", {}}, {"99999999999999999999", {}},               {"", {}},
      {"1.0", {}},        {"1e3", {}},        {"0x1", {}},         {"- 1", {}},            {"+-1", {}},
      {"++1", {}},        {"1 2", {}},        {"\xD9\xA3", {}},
  };
  for (const Case& c : integers) EXPECT_EQ(ParseInt32(c.text), c.value) << '"' << c.text << '"';

  EXPECT_EQ(FormatInt32(std::numeric_limits<int32_t>::min()), "-2147483648");
  EXPECT_EQ(ParseBool("true"), true);
  // Comparing the optional itself matters here: an empty one is not equal to false, so refused
  // text cannot pass as a parsed false.
  EXPECT_EQ(ParseBool(" false\n"), false);
  EXPECT_EQ(ParseBool("1"), true);
  EXPECT_EQ(ParseBool("0"), false);
  for (const char* text : {"True", "FALSE", "yes", "", "01", "t"}) EXPECT_EQ(ParseBool(text), std::nullopt) << text;
}

TEST(XmlText, DocumentFaultsAndWhereTheyAre) {
  struct Case {
    std::string document;
    std::optional<size_t> offset;  // none: clean
  };
  // An offset counts bytes from 0 and names the & of a bad reference or the first byte of a bad
  // character. Where <![CDATA[ stands inside quotes, the 6 is its own <, which comes before the
  // &#6; at 17. In the row ending in two control characters, 0x7F at 9 is allowed and 0x1F at 10
  // is the fault.
  const Case cases[] = {
      {"<a>&amp;&lt;&gt;&quot;&apos;&#65;&#x41;&#x10FFFF;&#9;&#xD;</a>", {}},
      {"<a><!-- & &#0; --><![CDATA[ & ]]></a><?pi & ?>", {}},
      {"<a b=\"&#38;\">\xC3\xBC\xE2\x82\xAC\xF0\x9F\x98\x80\xC2\x85</a>", {}},  // U+0085 is allowed
      {"<a>&#x110000;</a>", 3},
      {"<a>&#xD800;</a>", 3},
      {"<a>&#xFFFE;</a>", 3},
      {"<a>&#;</a>", 3},
      {"<a>&#x;</a>", 3},
      {"<a>&amp</a>", 3},
      {"<a>&AMP;</a>", 3},
      {"<a b='&x;'/>", 6},
      {"<a>\xC3</a>", 3},                  // cut sequence
      {"<a>\xE0\x80\xAF</a>", 3},          // overlong
      {"<a>\xF4\x90\x80\x80</a>", 3},      // past U+10FFFF
      {"<a>\xEF\xBF\xBF</a>", 3},          // U+FFFF
      {"<a><!-- \x01 --></a>", 8},         // control characters are refused inside comments too
      {"<a>ok</a>\x7F\x1F", 10},
      // A section opener in an attribute value opens nothing: what follows is still checked.
      {"<a b=\"<![CDATA[\">&#6;</a>", 6},
      {"<a b='x'>&#6;<![CDATA[ ]]></a>", 9},
      {"<a b='-->' c=\"'\">&#x1;</a>", 17},
  };
  for (const Case& c : cases) {
    const auto fault = FindXmlTextFault(c.document);
    if (!c.offset) {
      // The message is evaluated only when the check fails, which is when there is a fault to read
      // the reason from.
      EXPECT_FALSE(fault.has_value()) << c.document << ": " << fault->reason;
    } else {
      ASSERT_TRUE(fault.has_value()) << c.document;
      EXPECT_EQ(fault->offset, *c.offset) << c.document << ": " << fault->reason;
    }
  }
}

TEST(XmlText, MessagesNeverCarryRawBytes) {
  // Quotes and backslashes are escaped like unprintable bytes, so the outer quotes still show
  // where the text ends.
  EXPECT_EQ(QuoteForMessage("ab\"c\\\n\xFF"), "\"ab\\x22c\\x5C\\x0A\\xFF\"");
  // The limit counts characters of the input, and the dots are added on top of it, inside the
  // quotes.
  EXPECT_EQ(QuoteForMessage("abcdef", 3), "\"abc...\"");
}

}  // namespace
}  // namespace vox
