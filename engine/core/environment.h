#pragma once
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>

namespace engine {

// Reads one environment variable; nullopt when it is not set. Classes that
// depend on the environment take one of these so tests can inject values
// instead of changing the process environment.
using EnvironmentLookup = std::function<std::optional<std::string>(const std::string& name)>;

// The process environment (getenv).
inline std::optional<std::string> ProcessEnvironment(const std::string& name) {
  const char* value = std::getenv(name.c_str());
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

}  // namespace engine
