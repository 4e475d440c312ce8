#pragma once
#include <algorithm>
#include <string_view>

// Case-insensitive comparison of identifiers and keys: ASCII letters only,
// never locale-dependent, so "Sticker001" and "sticker001" match everywhere.
class Ascii {
 public:
  static constexpr char Fold(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
  static constexpr bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Fold(x) == Fold(y); });
  }
};
