#pragma once
#include "engine/core/object.h"

namespace engine {
class Button;
}

// Makes the button on its object the UI's selected control whenever it is
// enabled (the control a panel starts on).
class AutoSelectButtonEntity : public engine::Behaviour {
 public:
  engine::Button* _BTN() const;

 protected:
  void OnEnabled() override;
};
