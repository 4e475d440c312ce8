#pragma once
#include <functional>

#include "engine/core/event.h"
#include "engine/ui/selectable.h"

namespace engine {

// A control that reports clicks. A click (press and release over the
// button) reaches the listeners when the button is active, enabled and
// interactable at the release.
//
// Invoke() from code calls the listeners as a click does, whether or not the
// button is interactable: callers that want the check make it (the game's
// "press OK when it is enabled" does). Nothing else notifies listeners:
// SetInteractable and selection changes are silent.
//
// A listener with a bound argument is a lambda capturing it:
//   button->AddListener([this, sig] { OnConfirm(sig); });
class Button : public Selectable, public PointerClickHandler {
 public:
  Event<>& OnClick() { return _onClick; }
  Event<>::Id AddListener(std::function<void()> listener) { return _onClick.Connect(std::move(listener)); }
  void RemoveListener(Event<>::Id id) { _onClick.Disconnect(id); }
  void RemoveAllListeners() { _onClick.DisconnectAll(); }
  void Invoke() { _onClick.Invoke(); }

  void OnPointerClick(PointerEventData& eventData) override;

 private:
  Event<> _onClick;
};

}  // namespace engine
