#pragma once
#include <string>
#include <utility>

// Marks an enumeration field as a set of flags for editing tools; it changes
// nothing at run time. The parameterless form leaves the name empty and the
// numbers flag off.
struct EnumFlagAttribute {
  EnumFlagAttribute() = default;
  EnumFlagAttribute(std::string name, bool numbers) : enumName(std::move(name)), enumNumbers(numbers) {}

  std::string enumName;
  bool enumNumbers = false;
};
