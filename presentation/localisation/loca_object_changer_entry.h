#pragma once
#include <string>
#include <vector>

#include "engine/core/object.h"

// The scene objects shown only in one language. Set in the scene.
struct LocaObjectChangerEntry {
  std::string LocaKey;  // a language code, e.g. "de_DE"
  std::vector<engine::Handle<engine::GameObject>> Objects;
};
