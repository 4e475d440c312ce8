#pragma once
#include "engine/core/object.h"

// Hides its object when created: the game never runs on that platform.
class HideIfNotIOSEntity : public engine::Behaviour {
 protected:
  void OnCreated() override { GetGameObject()->SetActive(false); }
};
