#pragma once
#include <string>

#include "engine/core/object.h"

// The general button behaviour: a press dispatches the configured signal.
// Every popup answer is given through one. Presses that come 0.75 seconds or
// less of unscaled time after the last dispatch are ignored, so a double tap
// (or a tap on two answer buttons) answers once; LastTime starts at 0, so
// presses in the first 0.75 seconds after the application started are
// ignored too.
//
// The scene binds OnInteract to the press of the button on the same object.
class SignalButtonEntity : public engine::Behaviour {
 public:
  static constexpr float DEBOUNCE_SECONDS = 0.75f;

  // Set in the scene: the signal to dispatch (for popup answers
  // "Global.Popup.Confirm.And.Close" or "Global.Popup.Close").
  std::string SignalNS;
  // Unscaled seconds since the application started, at the last dispatch.
  float LastTime = 0.f;

  void OnInteract();
};
