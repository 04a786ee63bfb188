#pragma once
// The text forms of values in the game's XML files, each written and read side by side, and the
// character rules of XML 1.0 that a writer must keep and a reader must check.
//
// Reading is strict about the value and lenient about XML white space around it (space, tab, CR,
// LF), as XML Schema's numeric and boolean forms are: every Parse* function returns nullopt for a
// text it does not accept and never throws.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vox {

// --- Floats ---------------------------------------------------------------------------------
// Invariant form ('.' as the decimal point) with the fewest significant digits that read back as
// the same single-precision value. With d.ddd x 10^e the value in scientific form:
//   -5 < e < 15   positional:  0.0001  0.1  12.5  41  -3.25  100000000000000
//   otherwise     exponent:    1E-05  1.5E-05  1E+15  3.4028235E+38  1E-45 (sign and at least two
//                              exponent digits always written)
// Infinities are "INF" and "-INF", every NaN is "NaN", negative zero is "-0".
std::string FormatFloat(float value);
// Accepts XML Schema's float form: [+-] digits [. digits] [(e|E) [+-] digits] (digits on at least
// one side of the point), "INF", "-INF", "NaN". The value is rounded once, straight to single
// precision. nullopt for any other text and for values beyond the float range either way (larger
// than the largest finite float, or so small that they round to zero), since no writer of the
// format produces them.
std::optional<float> ParseFloat(std::string_view text);

// --- Integers and booleans --------------------------------------------------------------------
std::string FormatInt32(int32_t value);
// [+-] decimal digits, within int32_t; nullopt otherwise (out of range included).
std::optional<int32_t> ParseInt32(std::string_view text);

inline std::string_view FormatBool(bool value) { return value ? "true" : "false"; }
// "true", "false", "1" or "0".
std::optional<bool> ParseBool(std::string_view text);

// --- Characters and escaping -------------------------------------------------------------------
// True for a code point XML 1.0 lets a document hold: tab, LF, CR, U+0020-U+D7FF, U+E000-U+FFFD,
// U+10000-U+10FFFF.
bool IsXmlChar(uint32_t codePoint);

// Appends UTF-8 text as element content: '&', '<' and '>' become entity references, and CR becomes
// "&#xD;" because a reader turns a literal CR into LF. Returns false, leaving `out` unspecified,
// when the text is not valid UTF-8 or holds a character XML 1.0 cannot carry in any form (a control
// character such as U+0001); such text has no XML form that reads back the same.
bool AppendEscapedText(std::string& out, std::string_view text);

// Checks what a non-validating parser lets through but XML 1.0 forbids, over a whole document:
// bytes that are not UTF-8, characters XML does not allow (raw or as "&#...;"), and '&' that does
// not start one of the five predefined entities or a character reference (outside comments, CDATA
// sections and processing instructions), and '<' inside an attribute value. Returns the offset of the first fault and a description,
// or nullopt for a clean document.
struct XmlTextFault {
  size_t offset = 0;
  std::string reason;
};
std::optional<XmlTextFault> FindXmlTextFault(std::string_view document);

// A piece of outside text made safe to put into a message: quoted, at most `maxBytes` of it,
// control characters and non-ASCII bytes shown as \xNN.
std::string QuoteForMessage(std::string_view text, size_t maxBytes = 40);

}  // namespace vox
