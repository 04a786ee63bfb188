#pragma once
// UTF-8 <-> UTF-16, for strings that cross into Java. JNI's own "UTF" functions speak modified
// UTF-8 (two three-byte surrogates for a character beyond U+FFFF, NUL as two bytes), which is not
// the UTF-8 the game writes; going through UTF-16 (NewString, GetStringRegion) is exact for every
// character. Malformed input becomes U+FFFD, one per bad byte (or per unpaired surrogate), so a
// broken text arrives damaged but never cut short or refused.
#include <string>
#include <string_view>

namespace vox {

std::u16string Utf8ToUtf16(std::string_view text);
std::string Utf16ToUtf8(std::u16string_view text);

}  // namespace vox
