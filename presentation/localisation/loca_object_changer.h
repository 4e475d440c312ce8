#pragma once
#include <vector>

#include "engine/core/object.h"
#include "presentation/localisation/loca_object_changer_entry.h"

// When enabled, shows the objects of the current language's entries and hides
// those of the others. It reacts to nothing else: a language switch reaches
// it when it is enabled again.
class LocaObjectChanger : public engine::Behaviour {
 public:
  // Set in the scene.
  std::vector<LocaObjectChangerEntry> Mapping;

 protected:
  void OnEnabled() override;
};
