#pragma once
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace artgen {

// Numbers as JSON text: integers plainly, others with up to four decimals, so
// the output is the same on every run and machine.
inline std::string Num(double v) {
  if (std::fabs(v) < 5e-5) return "0";
  char buf[32];
  if (std::fabs(v - std::round(v)) < 5e-5) {
    std::snprintf(buf, sizeof buf, "%.0f", std::round(v));
  } else {
    std::snprintf(buf, sizeof buf, "%.4f", v);
    std::string s = buf;
    while (s.back() == '0') s.pop_back();
    return s;
  }
  return buf;
}

inline std::string Str(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

// Joins members or elements: Obj({"\"a\": 1", ...}) and Arr({...}).
inline std::string Join(const std::vector<std::string>& items, const char* open, const char* close,
                        const std::string& sep = ", ") {
  std::string out = open;
  for (std::size_t i = 0; i < items.size(); ++i) out += (i ? sep : "") + items[i];
  return out + close;
}
inline std::string Obj(const std::vector<std::string>& members) { return Join(members, "{ ", " }"); }
inline std::string Arr(const std::vector<std::string>& items) { return Join(items, "[ ", " ]"); }
inline std::string Member(const std::string& name, const std::string& value) { return Str(name) + ": " + value; }

}  // namespace artgen
