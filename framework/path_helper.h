#pragma once
#include <string>

class PathHelper {
 public:
  // "a.b.c" with "d" gives "a.b.d"; a path without '.' gives path + "." +
  // component; either argument empty gives "".
  static std::string ReplaceLastPathComponent(const std::string& path, const std::string& component);
};
