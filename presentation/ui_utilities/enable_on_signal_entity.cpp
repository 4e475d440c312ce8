/*
 * Registers OnSignal under the signal name while enabled and removes it again under the name
 * remembered in _Attached.
 */
#include "presentation/ui_utilities/enable_on_signal_entity.h"

#include "framework/callback.h"
#include "framework/cs.h"
#include "framework/i_i_hierarchical_signal_service.h"

void EnableOnSignalEntity::OnEnabled() {
  if (Signal.empty()) return;
  if (IIHierarchicalSignalService* signals = CS::NSSvc()) {
    signals->RegisterCallback(Signal, Callback::Bind(this, &EnableOnSignalEntity::OnSignal));
    _Attached = Signal;
  }
}

void EnableOnSignalEntity::OnDisabled() {
  // Empty when enabling registered nothing, for lack of a name or of the service; then there is
  // nothing to detach.
  if (_Attached.empty()) return;
  if (IIHierarchicalSignalService* signals = CS::NSSvc())
    signals->UnregisterCallback(_Attached, Callback::Bind(this, &EnableOnSignalEntity::OnSignal));
  _Attached.clear();
}

void EnableOnSignalEntity::OnSignal() {
  if (engine::GameObject* object = GO.Get()) object->SetActive(true);
}
