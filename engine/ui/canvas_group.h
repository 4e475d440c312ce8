#pragma once
#include "engine/core/object.h"

namespace engine {

// Alpha and pointer behaviour for a whole UI subtree: the object it is on and
// everything below. Groups nest: going up from an object, the alphas of the
// enabled groups on active objects multiply and their Interactable and
// BlocksRaycasts flags combine with AND, up to the first group that ignores
// its parents. A disabled group counts as absent.
//
// Interactable off: the buttons below stay visible and still stop the
// pointer, but do not react. BlocksRaycasts off: the pointer passes through
// every graphic below to what lies beneath.
class CanvasGroup : public Behaviour {
 public:
  float Alpha() const { return _alpha; }
  void SetAlpha(float alpha);  // clamped to 0..1
  bool Interactable() const { return _interactable; }
  void SetInteractable(bool interactable) { _interactable = interactable; }
  bool BlocksRaycasts() const { return _blocksRaycasts; }
  void SetBlocksRaycasts(bool blocks) { _blocksRaycasts = blocks; }
  bool IgnoreParentGroups() const { return _ignoreParentGroups; }
  void SetIgnoreParentGroups(bool ignore) { _ignoreParentGroups = ignore; }

  // The combined values for `object` (1 and true without any group).
  static float EffectiveAlpha(const GameObject& object);
  static bool AllowsInteraction(const GameObject& object);
  static bool AllowsRaycasts(const GameObject& object);

 private:
  float _alpha = 1.f;
  bool _interactable = true;
  bool _blocksRaycasts = true;
  bool _ignoreParentGroups = false;
};

}  // namespace engine
