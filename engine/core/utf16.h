#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// Text lengths as text fields count them: in UTF-16 code units, so a letter
// up to U+FFFF (ä, é, ß) is one unit and one above it (an emoji) is two,
// while the text itself stays UTF-8. A byte that does not begin a valid
// UTF-8 sequence counts as one character of one unit, so broken text still
// has a length and is cut without growing worse.

// Bytes of the character that starts at `utf8[pos]` (1 for a stray byte;
// 0 at or past the end).
std::size_t Utf8CharacterBytes(std::string_view utf8, std::size_t pos);
// UTF-16 units of that character (2 above U+FFFF, else 1; 0 past the end).
int Utf16UnitsAt(std::string_view utf8, std::size_t pos);
// UTF-16 units of the whole text.
int Utf16Length(std::string_view utf8);
// The longest beginning of `utf8` of at most `units` UTF-16 units, cut
// between characters: never inside a UTF-8 sequence or a surrogate pair, so
// a two-unit character that does not fit is left out whole. Below 1: empty.
std::string_view Utf16Prefix(std::string_view utf8, int units);
// `utf8` without its last character (empty stays empty).
std::string_view WithoutLastCharacter(std::string_view utf8);

}  // namespace engine
