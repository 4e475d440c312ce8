#pragma once
#include <string>

#include "engine/core/object.h"

namespace engine {
class Label;
}

// Sets a label to a text translated once, when OnInteract is called (bound
// to a button or another scene event).
class ChangeTextEntity : public engine::Behaviour {
 public:
  // ---- set in the scene ----
  engine::Handle<engine::Label> Label;
  std::string TRToSet;

  void OnInteract();

  std::string _txt;

 protected:
  void OnCreated() override;
};
