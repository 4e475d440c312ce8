/*
 * Compares a pool int with the value read on enabling and writes the direction of the difference
 * to the int cache. OnEnabled takes the starting value before it registers for the key's change
 * signal; OnDisabled unregisters, and enabling again takes a new starting value.
 */
#include "game_state/variable_change_tracker_entity.h"

#include "engine/core/console.h"
#include "framework/callback.h"
#include "framework/cs.h"
#include "framework/i_i_hierarchical_signal_service.h"
#include "framework/i_named_data_pool.h"
#include "framework/named_data_pool_int_helper.h"
#include "framework/simple_int_cache_manager.h"

void VariableChangeTrackerEntity::OnEnabled() {
  INamedDataPool* pool = CS::NamedDataPoolSvc();
  IIHierarchicalSignalService* signals = CS::NSSvc();
  if (!pool || !signals || VariableNS.empty() || SICMKey.empty() || !pool->Exists(VariableNS) ||
      pool->GetType(VariableNS) != INamedDataPool::TypeOf<std::int32_t>()) {
    engine::Console::Warning("VariableChangeTrackerEntity: no int at '" + VariableNS + "' or no cache key on " +
                             GetGameObject()->Name() + ", nothing is tracked");
    return;
  }
  _valueOnStart = NamedDataPoolIntHelper::Get(VariableNS);
  signals->RegisterCallback(Signal(), Callback::Bind(this, &VariableChangeTrackerEntity::OnValueChanged));
  _Watching = true;
}

void VariableChangeTrackerEntity::OnDisabled() {
  // An idle tracker has registered nothing, so there is nothing to undo.
  if (!_Watching) return;
  _Watching = false;
  // The signal name is rebuilt from VariableNS, so that key must not change while the tracker is
  // watching.
  if (IIHierarchicalSignalService* signals = CS::NSSvc())
    signals->UnregisterCallback(Signal(), Callback::Bind(this, &VariableChangeTrackerEntity::OnValueChanged));
}

void VariableChangeTrackerEntity::OnValueChanged() {
  INamedDataPool* pool = CS::NamedDataPoolSvc();
  // The profile may have gone since (its keys with it).
  if (!pool || !pool->Exists(VariableNS)) return;
  const std::int32_t now = NamedDataPoolIntHelper::Get(VariableNS);
  // From a start of 10, 12 gives 1, 7 gives 2, and a return to 10 gives 0.
  const std::int32_t result = now > _valueOnStart ? 1 : now < _valueOnStart ? 2 : 0;
  if (SimpleIntCacheManager* ints = CS::SICM()) ints->AddSet(SICMKey, result);
}
