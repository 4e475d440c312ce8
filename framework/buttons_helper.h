#pragma once
#include <vector>

#include "engine/core/object.h"
#include "engine/ui/button.h"

// Switching the UI buttons of a panel on and off. TButton is the UI button
// behaviour (engine::Button unless another is named): an engine::Behaviour
// with `bool Interactable() const` and `void SetInteractable(bool)`.
class ButtonsHelper {
 public:
  // Every button on `root` and its descendants in hierarchy order, with those
  // on inactive objects when `alsoInactive`, without those not interactable
  // when `onlyInteractable`. Empty for no root.
  template <class TButton = engine::Button>
  static std::vector<engine::Handle<TButton>> GetButtons(engine::GameObject* root, bool alsoInactive,
                                                         bool onlyInteractable);

  // The interactable buttons below `root` (inactive objects included), each
  // made not interactable; answers exactly these, for switching them back on.
  template <class TButton = engine::Button>
  static std::vector<engine::Handle<TButton>> GetInteractableButtonsAndDeactivateThem(engine::GameObject* root);

  // Buttons destroyed since they were listed are skipped.
  template <class TButton>
  static void MakeButtonsNotInteractable(const std::vector<engine::Handle<TButton>>& btns) {
    SetInteractable(btns, false);
  }
  template <class TButton>
  static void MakeButtonsInteractable(const std::vector<engine::Handle<TButton>>& btns) {
    SetInteractable(btns, true);
  }

 private:
  template <class TButton>
  static void SetInteractable(const std::vector<engine::Handle<TButton>>& btns, bool interactable) {
    for (const auto& button : btns)
      if (TButton* b = button.Get()) b->SetInteractable(interactable);
  }
};

template <class TButton>
std::vector<engine::Handle<TButton>> ButtonsHelper::GetButtons(engine::GameObject* root, bool alsoInactive,
                                                               bool onlyInteractable) {
  std::vector<engine::Handle<TButton>> buttons;
  if (root == nullptr) return buttons;
  for (TButton* button : root->GetComponentsInChildren<TButton>(alsoInactive))
    if (!onlyInteractable || button->Interactable()) buttons.emplace_back(button);
  return buttons;
}

template <class TButton>
std::vector<engine::Handle<TButton>> ButtonsHelper::GetInteractableButtonsAndDeactivateThem(
    engine::GameObject* root) {
  auto buttons = GetButtons<TButton>(root, true, true);
  MakeButtonsNotInteractable(buttons);
  return buttons;
}
