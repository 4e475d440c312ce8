#pragma once
#include <string>

// One placeholder of a text filled from the named data pool: "%" +
// Replacement + "%" takes the value at the pool key NDPNamespace. Set in the
// scene.
struct LocaEntry {
  std::string Replacement;
  std::string NDPNamespace;
};
