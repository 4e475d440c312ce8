#pragma once
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "presentation/localisation/loca_entry.h"

namespace engine {
class Label;
}

// Fills the text label on its object from a localisation key. With
// ReplacementEntries the placeholders come from the named data pool and the
// label follows those values while enabled; without, it is set once per
// enable. A language switch reaches it when it is enabled again.
class LabelLocalizer : public engine::Behaviour {
 public:
  // Set in the scene.
  std::string LocaKey;
  std::vector<LocaEntry> ReplacementEntries;

  // The label on the same object, looked up when the behaviour is created
  // (unless the scene set one).
  engine::Handle<engine::Label> label;

  // Translates with the entries and sets the label.
  void UpdateText();
  // Attaches UpdateText to the pool's change signal of every entry's key.
  void registerCallbacks();

 protected:
  void OnCreated() override;
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  void unregisterCallbacks();
  void SetLabel(const std::string& text);
};
