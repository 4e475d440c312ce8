/*
 * Builds a sibling path by cutting at the last dot; "a." with "b" gives "a.b".
 */
#include "framework/path_helper.h"

std::string PathHelper::ReplaceLastPathComponent(const std::string& path, const std::string& component) {
  if (path.empty() || component.empty()) return "";
  const auto lastDot = path.rfind('.');
  const std::string head = lastDot == std::string::npos ? path : path.substr(0, lastDot);
  return head + "." + component;
}
