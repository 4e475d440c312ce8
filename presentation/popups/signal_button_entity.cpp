/*
 * Turns a button press into a signal, timed by the unscaled clock so that slowing or pausing game
 * time does not stretch the wait.
 */
#include "presentation/popups/signal_button_entity.h"

#include "engine/core/console.h"
#include "engine/core/engine.h"
#include "framework/cs.h"
#include "framework/i_i_hierarchical_signal_service.h"

void SignalButtonEntity::OnInteract() {
  const float now = engine::Time::UnscaledTime();
  if (now - LastTime <= DEBOUNCE_SECONDS) return;
  // Set before the signal check, so a press without a configured signal starts the wait too.
  LastTime = now;
  if (SignalNS.empty()) {
    engine::Console::Error("SignalButtonEntity: no signal set on " + GetGameObject()->Name());
    return;
  }
  if (IIHierarchicalSignalService* signals = CS::NSSvc()) signals->Dispatch(SignalNS);
}
