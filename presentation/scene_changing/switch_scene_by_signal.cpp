/*
 * Keeps a signal callback registered between enabling and disabling, and forwards it as a scene
 * request. SignalName must not change while enabled, since disabling unregisters under the name it
 * holds then.
 */
#include "presentation/scene_changing/switch_scene_by_signal.h"

#include "framework/callback.h"
#include "framework/cs.h"
#include "framework/i_i_hierarchical_signal_service.h"
#include "presentation/scene_changing/scene_request.h"

void SwitchSceneBySignal::OnEnabled() {
  if (auto* signals = CS::NSSvc())
    signals->RegisterCallback(SignalName, Callback::Bind(this, &SwitchSceneBySignal::OnSwitchScene));
}

void SwitchSceneBySignal::OnDisabled() {
  // No callback object is kept, so the same object and method are bound again to name the
  // registration to remove.
  if (auto* signals = CS::NSSvc())
    signals->UnregisterCallback(SignalName, Callback::Bind(this, &SwitchSceneBySignal::OnSwitchScene));
}

void SwitchSceneBySignal::OnSwitchScene() { RequestScene(SceneName); }
