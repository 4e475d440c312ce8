/*
 * Walks UTF-8 text one character at a time and measures or cuts it by UTF-16 units.
 * Utf8CharacterBytes does the decoding, and the other functions advance by its result. Inside the
 * text that result is at least 1, so their loops end even on broken input. Nothing is copied: the
 * returned views point into the caller's text.
 */
#include "engine/core/utf16.h"

namespace engine {
namespace {
bool Continuation(unsigned char c) { return (c & 0xC0) == 0x80; }
}  // namespace

std::size_t Utf8CharacterBytes(std::string_view utf8, std::size_t pos) {
  if (pos >= utf8.size()) return 0;
  const auto at = [&](std::size_t i) { return static_cast<unsigned char>(utf8[pos + i]); };
  const unsigned char lead = at(0);
  std::size_t length = 0;
  // The second byte's range also refuses overlong forms, surrogates and
  // code points above U+10FFFF.
  unsigned char low = 0x80, high = 0xBF;
  if (lead < 0x80) return 1;
  // C0 and C1 are left out because they could only begin overlong forms.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 1;
  }
  // A sequence cut off by the end counts byte by byte: a final E2 82 makes two characters of one
  // unit each.
  if (pos + length > utf8.size()) return 1;
  if (at(1) < low || at(1) > high) return 1;
  for (std::size_t i = 2; i < length; ++i)
    if (!Continuation(at(i))) return 1;
  return length;
}

int Utf16UnitsAt(std::string_view utf8, std::size_t pos) {
  const std::size_t bytes = Utf8CharacterBytes(utf8, pos);
  // Four bytes are needed exactly for code points above U+FFFF, which take a surrogate pair.
  return bytes == 0 ? 0 : bytes == 4 ? 2 : 1;
}

int Utf16Length(std::string_view utf8) {
  int units = 0;
  for (std::size_t pos = 0; pos < utf8.size(); pos += Utf8CharacterBytes(utf8, pos)) units += Utf16UnitsAt(utf8, pos);
  return units;
}

std::string_view Utf16Prefix(std::string_view utf8, int units) {
  std::size_t pos = 0;
  int used = 0;
  while (pos < utf8.size()) {
    const int next = Utf16UnitsAt(utf8, pos);
    // With "a" and an emoji and a limit of 2, the emoji would make 3, so only "a" is returned.
    if (used + next > units) break;
    used += next;
    pos += Utf8CharacterBytes(utf8, pos);
  }
  return utf8.substr(0, pos);
}

std::string_view WithoutLastCharacter(std::string_view utf8) {
  std::size_t last = 0;
  for (std::size_t pos = 0; pos < utf8.size(); pos += Utf8CharacterBytes(utf8, pos)) last = pos;
  return utf8.substr(0, last);
}

}  // namespace engine
