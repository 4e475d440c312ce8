#pragma once
#include "engine/core/object.h"

// Shows the application's version in the label on its object.
class VersionEntity : public engine::Behaviour {
 protected:
  void OnEnabled() override;
};
