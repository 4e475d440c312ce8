#pragma once
#include <string>

#include "engine/core/object.h"

// A key and a scene object, for values a scene builder assigns.
struct StringSceneObjectPair {
  std::string Key;
  engine::Handle<engine::GameObject> GO;
};
