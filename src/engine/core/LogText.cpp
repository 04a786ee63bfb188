/*
 * Escapes untrusted text for a log line in one pass, taking one ASCII byte, one whole UTF-8
 * sequence or one bad byte at a time. LogText decides what is escaped and where to stop, and
 * Utf8SequenceLength tells it how far each non-ASCII step may go.
 */
#include "engine/core/LogText.h"

#include <cstdint>
#include <cstdio>

namespace vox {

namespace {

void AppendHex(std::string& out, const char* prefix, unsigned value, int digits) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%s%0*x", prefix, digits, value);
  out += buffer;
}

// Length of the well-formed UTF-8 sequence starting at text[i] (1 to 4), or 0 when it is not one
// (a stray continuation byte, an overlong form, a surrogate, past U+10FFFF, cut short).
size_t Utf8SequenceLength(std::string_view text, size_t i) {
  const auto byte = [&](size_t k) { return static_cast<uint8_t>(text[k]); };
  const uint8_t lead = byte(i);
  size_t length = 0;
  // Only the second byte's range depends on the lead byte. For E0 80 80, low becomes A0, so 80
  // fails and the overlong form is refused.
  uint8_t low = 0x80;
  uint8_t high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;   // overlong
    if (lead == 0xED) high = 0x9F;  // surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;   // overlong
    if (lead == 0xF4) high = 0x8F;  // past U+10FFFF
  } else {
    return 0;
  }
  // This must come before any continuation byte is read, or a sequence cut short at the end would
  // read past the view.
  if (i + length > text.size()) return 0;
  if (byte(i + 1) < low || byte(i + 1) > high) return 0;
  for (size_t k = 2; k < length; ++k) {
    if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
  }
  return length;
}

}  // namespace

std::string LogText(std::string_view text) {
  std::string out;
  out.reserve(text.size() < kLogTextMaxBytes ? text.size() : kLogTextMaxBytes);
  size_t i = 0;
  while (i < text.size()) {
    // Checked only between whole units, so no escape or character is split. The longest unit is
    // six bytes, so the output may reach 261 bytes before the suffix.
    if (out.size() >= kLogTextMaxBytes) break;
    const auto c = static_cast<uint8_t>(text[i]);
    if (c < 0x80) {
      switch (c) {
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case '\\': out += "\\\\"; break;
        default:
          if (c < 0x20 || c == 0x7F) {
            AppendHex(out, "\\x", c, 2);
          } else {
            out += static_cast<char>(c);
          }
      }
      ++i;
      continue;
    }
    const size_t length = Utf8SequenceLength(text, i);
    if (length == 0) {
      AppendHex(out, "\\x", c, 2);
      // Only the lead byte is consumed, so a valid character right after a broken one is still
      // kept.
      ++i;
    } else if (length == 2 && c == 0xC2 && static_cast<uint8_t>(text[i + 1]) <= 0x9F) {
      AppendHex(out, "\\u", static_cast<uint8_t>(text[i + 1]), 4);  // a C1 control
      i += 2;
    } else {
      out.append(text.substr(i, length));
      i += length;
    }
  }
  if (i < text.size()) out += "...(" + std::to_string(text.size()) + " bytes)";
  return out;
}

}  // namespace vox
