#pragma once
// Outside text (names, tags, messages from the network or from files) as it may appear in a log
// line: every byte that could forge a line or drive the operator's terminal is escaped, so one
// logged value is always one visible run of text on the line it belongs to.
//
// Escaped: C0 control bytes and DEL (as \n, \r, \t or \xHH), the backslash itself (as \\, so an
// escape in the log is never ambiguous), the C1 controls in their UTF-8 form U+0080..U+009F
// (which some terminals take as escape sequences; written \u0080..\u009f) and any byte that is
// not part of well-formed UTF-8 (\xHH). Everything else, other languages' letters included, is
// kept as it is. Text longer than kLogTextMaxBytes is cut at a character boundary and ends with
// "...(N bytes)", so one oversized value cannot flood the log.
#include <cstddef>
#include <string>
#include <string_view>

namespace vox {

constexpr size_t kLogTextMaxBytes = 256;

std::string LogText(std::string_view text);

}  // namespace vox
