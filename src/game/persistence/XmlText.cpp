/*
 * Converts floats, 32-bit integers and booleans to and from XML text, and escapes or checks
 * character data. The parsers trim XML white space and give nullopt unless the whole remaining
 * text is a value, so a valid prefix is not enough. AppendEscapedText works on one piece of text,
 * FindXmlTextFault on a whole document; both decode with DecodeUtf8 and then ask IsXmlChar, so
 * they agree on which raw characters are allowed. Nothing here keeps state between calls, and the
 * number conversions do not depend on the locale.
 */
#include "game/persistence/XmlText.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <system_error>

namespace vox {

namespace {

bool IsXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view TrimXmlSpace(std::string_view text) {
  while (!text.empty() && IsXmlSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsXmlSpace(text.back())) text.remove_suffix(1);
  return text;
}

// Decodes the code point at text[i] and moves i past it; nullopt (i unchanged) for a sequence that
// is not UTF-8: a stray continuation byte, a truncated sequence, an overlong form, a surrogate or a
// value past U+10FFFF.
std::optional<uint32_t> DecodeUtf8(std::string_view text, size_t& i) {
  // Unsigned, because a plain char may be negative from 0x80 up and would pass the ASCII test.
  const auto lead = static_cast<uint8_t>(text[i]);
  if (lead < 0x80) {
    ++i;
    return lead;
  }
  size_t length = 0;
  uint32_t codePoint = 0;
  // The lowest value that needs this length. C0 80 decodes to 0, which is below 0x80, so the
  // overlong form is refused.
  uint32_t smallest = 0;
  if ((lead & 0xE0) == 0xC0) {
    length = 2, codePoint = lead & 0x1Fu, smallest = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, codePoint = lead & 0x0Fu, smallest = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, codePoint = lead & 0x07u, smallest = 0x10000;
  } else {
    return std::nullopt;
  }
  if (text.size() - i < length) return std::nullopt;
  // Each continuation byte adds six bits: for C3 A9 the lead gives 3, and (3 << 6) | 0x29 is
  // U+00E9.
  for (size_t k = 1; k < length; ++k) {
    const auto next = static_cast<uint8_t>(text[i + k]);
    if ((next & 0xC0) != 0x80) return std::nullopt;
    codePoint = (codePoint << 6) | (next & 0x3Fu);
  }
  if (codePoint < smallest || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
    return std::nullopt;
  }
  // i moves only after every check has passed, so on failure the caller still has the offset of
  // the bad sequence.
  i += length;
  return codePoint;
}

std::string HexByte(uint8_t byte) {
  std::array<char, 8> buffer{};
  std::snprintf(buffer.data(), buffer.size(), "0x%02X", byte);
  return buffer.data();
}

std::string CodePointName(uint32_t codePoint) {
  std::array<char, 16> buffer{};
  std::snprintf(buffer.data(), buffer.size(), "U+%04X", codePoint);
  return buffer.data();
}

// The reference that starts with '&' at text[i]: its length through ';' and, for a character
// reference, the code point (predefined entities give 0). nullopt when it is not a reference.
struct Reference {
  size_t length = 0;
  uint32_t codePoint = 0;
};
// Works on the text alone and does not judge the code point: "&#x41;" gives length 6 and 0x41,
// while "&#0;" gives length 4 and 0, which the caller must refuse.
std::optional<Reference> ReadReference(std::string_view text, size_t i) {
  size_t j = i + 1;
  if (j < text.size() && text[j] == '#') {
    ++j;
    const bool hex = j < text.size() && text[j] == 'x';
    if (hex) ++j;
    const size_t digitsStart = j;
    // Cannot overflow: the largest step is 0x10FFFF * 16 + 15, after which the value stops
    // growing.
    uint32_t value = 0;
    for (; j < text.size(); ++j) {
      const char c = text[j];
      uint32_t digit = 0;
      if (IsDigit(c)) {
        digit = static_cast<uint32_t>(c - '0');
      } else if (hex && c >= 'a' && c <= 'f') {
        digit = static_cast<uint32_t>(c - 'a' + 10);
      } else if (hex && c >= 'A' && c <= 'F') {
        digit = static_cast<uint32_t>(c - 'A' + 10);
      } else {
        break;
      }
      // Saturates past the Unicode range; IsXmlChar refuses that value.
      value = value > 0x10FFFF ? value : value * (hex ? 16 : 10) + digit;
    }
    // Refuses "&#;" and "&#x;", which have no digits, and a number not closed by ';'.
    if (j == digitsStart || j >= text.size() || text[j] != ';') return std::nullopt;
    return Reference{j + 1 - i, value};
  }
  // The names include their ';', so "&amp" without it is not a reference. The match is
  // case-sensitive.
  for (std::string_view entity : {"amp;", "lt;", "gt;", "quot;", "apos;"}) {
    if (text.substr(j, entity.size()) == entity) return Reference{1 + entity.size(), 0};
  }
  return std::nullopt;
}

}  // namespace

// --- Floats ---------------------------------------------------------------------------------

std::string FormatFloat(float value) {
  // NaN and the infinities have no digits to rearrange, so they leave before the scientific form
  // is taken apart.
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "INF" : "-INF";

  // Shortest round-trip digits in scientific form: [-]d[.ddd]e(+|-)dd.
  std::array<char, 32> buffer{};
  const auto [end, error] =
      std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::scientific);
  (void)error;  // 32 bytes always suffice for a float
  const std::string_view scientific(buffer.data(), static_cast<size_t>(end - buffer.data()));
  const size_t e = scientific.find('e');
  const bool negative = scientific.front() == '-';
  // The digits without sign and point: 12.5 arrives as 1.25e+01 and gives "125" with exponent 1.
  // Zero gives "0" with exponent 0, and negative zero keeps its sign.
  std::string digits;
  for (char c : scientific.substr(0, e)) {
    if (IsDigit(c)) digits += c;
  }
  // atoi takes the '+' that to_chars writes before a positive exponent; from_chars would not.
  const int exponent = std::atoi(std::string(scientific.substr(e + 1)).c_str());

  std::string text = negative ? "-" : "";
  // Very small and very large values keep an exponent of at least two digits: 0.00001 becomes
  // "1E-05" and 1e15 becomes "1E+15".
  if (exponent <= -5 || exponent >= 15) {
    text += digits[0];
    if (digits.size() > 1) text.append(".").append(digits, 1);
    const int magnitude = std::abs(exponent);
    text += exponent < 0 ? "E-" : "E+";
    if (magnitude < 10) text += '0';
    text += std::to_string(magnitude);
  } else if (exponent >= 0) {
    // Digits before the point. 12.5 has 2, so "125" splits into "12.5"; 100 has 3 but only the
    // digit "1", so two zeros are added and no point is written.
    const auto integerDigits = static_cast<size_t>(exponent) + 1;
    if (digits.size() <= integerDigits) {
      text += digits;
      text.append(integerDigits - digits.size(), '0');
    } else {
      text.append(digits, 0, integerDigits).append(".").append(digits, integerDigits);
    }
  } else {
    // The first digit stands at place -exponent after the point: 0.05 has exponent -2, so one zero
    // goes before the "5".
    text += "0.";
    text.append(static_cast<size_t>(-exponent - 1), '0');
    text += digits;
  }
  return text;
}

// A value outside float's range, such as "1e50", gives nullopt rather than infinity; only the
// spelled-out INF forms give that.
std::optional<float> ParseFloat(std::string_view text) {
  text = TrimXmlSpace(text);
  if (text == "INF") return std::numeric_limits<float>::infinity();
  if (text == "-INF") return -std::numeric_limits<float>::infinity();
  if (text == "NaN") return std::numeric_limits<float>::quiet_NaN();

  // The lexical check first: from_chars alone would also take "inf", "nan(...)" and a prefix.
  size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  size_t digitCount = 0;
  while (i < text.size() && IsDigit(text[i])) ++i, ++digitCount;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && IsDigit(text[i])) ++i, ++digitCount;
  }
  // Digits on either side of the point are enough, so ".5" and "5." pass, while an empty text, "+"
  // and "." stop here.
  if (digitCount == 0) return std::nullopt;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    const size_t exponentStart = i;
    while (i < text.size() && IsDigit(text[i])) ++i;
    // An exponent mark needs digits after it: "1e" and "1e+" are refused.
    if (i == exponentStart) return std::nullopt;
  }
  if (i != text.size()) return std::nullopt;

  // front() is valid here, since at least one digit was counted.
  if (text.front() == '+') text.remove_prefix(1);  // from_chars takes '-' only
  float value = 0.0f;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// --- Integers and booleans --------------------------------------------------------------------

std::string FormatInt32(int32_t value) { return std::to_string(value); }

std::optional<int32_t> ParseInt32(std::string_view text) {
  text = TrimXmlSpace(text);
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    // Without this, "+-5" would lose its plus and be read as -5.
    if (!text.empty() && text.front() == '-') return std::nullopt;
  }
  int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Catches an empty text, a number out of range such as "2147483648", and trailing characters as
  // in "12a".
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Case-sensitive: "True" gives nullopt, which is distinct from a parsed false.
std::optional<bool> ParseBool(std::string_view text) {
  text = TrimXmlSpace(text);
  if (text == "true" || text == "1") return true;
  if (text == "false" || text == "0") return false;
  return std::nullopt;
}

// --- Characters and escaping -------------------------------------------------------------------

bool IsXmlChar(uint32_t codePoint) {
  // The gaps are the control characters other than tab, line feed and carriage return, the
  // surrogates, and U+FFFE and U+FFFF.
  return codePoint == 0x9 || codePoint == 0xA || codePoint == 0xD ||
         (codePoint >= 0x20 && codePoint <= 0xD7FF) || (codePoint >= 0xE000 && codePoint <= 0xFFFD) ||
         (codePoint >= 0x10000 && codePoint <= 0x10FFFF);
}

// Quotes are left as they are, so the result suits element content, not a quoted attribute value.
// On false, out keeps what was appended before the bad character, and the caller has to discard
// it.
bool AppendEscapedText(std::string& out, std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    const char c = text[i];
    switch (c) {
      case '&': out += "&amp;"; ++i; continue;
      case '<': out += "&lt;"; ++i; continue;
      case '>': out += "&gt;"; ++i; continue;
      // A parser turns a raw carriage return into a line feed; written as a reference, it survives
      // the round trip.
      case '\r': out += "&#xD;"; ++i; continue;
      default: break;
    }
    const size_t start = i;
    const auto codePoint = DecodeUtf8(text, i);
    if (!codePoint || !IsXmlChar(*codePoint)) return false;
    out.append(text, start, i - start);
  }
  return true;
}

std::optional<XmlTextFault> FindXmlTextFault(std::string_view document) {
  // Where the comment, CDATA section or processing instruction we are in ends: '&' is plain text
  // there. Characters are checked everywhere.
  size_t sectionEnd = 0;
  // A section that is never closed runs to the end of the document.
  auto endOf = [&](size_t from, std::string_view terminator) {
    const size_t found = document.find(terminator, from);
    return found == std::string_view::npos ? document.size() : found + terminator.size();
  };
  // Inside a tag (from its '<' to its '>'), and there inside a quoted attribute value: a '<' there
  // opens nothing, and XML forbids it, though a lenient parser takes it as text.
  bool inTag = false;
  char quote = 0;
  for (size_t i = 0; i < document.size();) {
    const char c = document[i];
    if (inTag) {
      // Quotes are tracked so that the '>' in <a b="x>y"> does not end the tag, and a quote of the
      // other kind inside a value does not end the value.
      if (quote == 0 && (c == '"' || c == '\'')) {
        quote = c;
      } else if (c == quote) {
        quote = 0;
      } else if (quote == 0 && c == '>') {
        inTag = false;
      } else if (quote != 0 && c == '<') {
        return XmlTextFault{i, "'<' stands in an attribute value"};
      }
    }
    // Most bytes are plain ASCII text or markup.
    if ((c >= 0x20 && c < 0x7F && c != '<' && c != '&') || c == '\n' || c == '\t' || c == '\r') {
      ++i;
      continue;
    }
    if (!inTag && i >= sectionEnd && c == '<') {
      const std::string_view rest = document.substr(i);
      if (rest.starts_with("<!--")) {
        // The search starts after the opening mark, so the dashes of "<!--" cannot also serve as
        // the closing "-->". Only sectionEnd is set: i still steps through the section, which
        // keeps its characters checked.
        sectionEnd = endOf(i + 4, "-->");
      } else if (rest.starts_with("<![CDATA[")) {
        sectionEnd = endOf(i + 9, "]]>");
      } else if (rest.starts_with("<?")) {
        sectionEnd = endOf(i + 2, "?>");
      } else {
        inTag = true;
      }
    } else if (i >= sectionEnd && c == '&') {
      const auto reference = ReadReference(document, i);
      if (!reference) {
        const size_t semicolon = document.find(';', i);
        // Without a semicolon anywhere after it, the message shows at most 12 bytes from the '&'.
        const size_t shown = semicolon == std::string_view::npos ? 12 : semicolon + 1 - i;
        return XmlTextFault{i, QuoteForMessage(document.substr(i, shown), 16) +
                                   " is not an entity or character reference XML defines"};
      }
      // The '#' test matters because predefined entities report code point 0, which IsXmlChar
      // would refuse.
      if (reference->length > 0 && document[i + 1] == '#' && !IsXmlChar(reference->codePoint)) {
        return XmlTextFault{i, "character reference " + QuoteForMessage(document.substr(i, reference->length)) +
                                   " names a character XML does not allow"};
      }
      i += reference->length;
      continue;
    }
    // Kept because DecodeUtf8 moves i past a well-formed but forbidden character, and the fault
    // must give the offset where it begins.
    const size_t start = i;
    const auto codePoint = DecodeUtf8(document, i);
    if (!codePoint) {
      return XmlTextFault{start, "byte " + HexByte(static_cast<uint8_t>(document[start])) + " is not valid UTF-8"};
    }
    if (!IsXmlChar(*codePoint)) {
      return XmlTextFault{start, "character " + CodePointName(*codePoint) + " is not allowed in XML"};
    }
  }
  return std::nullopt;
}

// Bytes outside printable ASCII, backslashes and quotes become \xNN, so a line feed shows as \x0A
// and the message stays on one line. maxBytes counts bytes of the input, not of the longer escaped
// result.
std::string QuoteForMessage(std::string_view text, size_t maxBytes) {
  std::string quoted = "\"";
  for (size_t i = 0; i < text.size() && i < maxBytes; ++i) {
    const auto byte = static_cast<uint8_t>(text[i]);
    if (byte >= 0x20 && byte < 0x7F && byte != '\\' && byte != '"') {
      quoted += static_cast<char>(byte);
    } else {
      std::array<char, 8> buffer{};
      std::snprintf(buffer.data(), buffer.size(), "\\x%02X", byte);
      quoted += buffer.data();
    }
  }
  if (text.size() > maxBytes) quoted += "...";
  return quoted + "\"";
}

}  // namespace vox
