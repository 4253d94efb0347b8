#pragma once

// Word letters are kept as UTF-16 code units, one per letter position; texts everywhere else
// are UTF-8.

#include <string>
#include <string_view>

namespace engine {

// Ill-formed bytes become U+FFFD; code points beyond the basic plane become U+FFFD too, since
// a letter position holds one code unit.
std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view utf16);
std::string Utf16ToUtf8(char16_t c);
// Upper case of the Latin letters the six game languages use (ASCII, Latin-1, Œ, Ÿ); others
// are kept.
char16_t ToUpperLatin(char16_t c);
std::u16string ToUpperLatin(std::u16string_view text);

}  // namespace engine
