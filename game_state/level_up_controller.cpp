/*
 * Ties the player manager's level-up test to the signal of one pool value while this behaviour is
 * enabled. The test also runs once on enabling, which catches points earned while nothing was
 * listening.
 */
#include "game_state/level_up_controller.h"

#include <string>

#include "framework/callback.h"
#include "framework/cs.h"
#include "framework/i_i_hierarchical_signal_service.h"
#include "framework/i_named_data_pool.h"
#include "framework/named_data_pool_int_helper.h"
#include "game_state/global_definitions.h"
#include "game_state/player_manager.h"

namespace {
const std::string& PointsSignal() {
  static const std::string signal = "data." + std::string(GlobalDefinitions::NS_POINTS);
  return signal;
}
}  // namespace

void LevelUpController::OnEnabled() {
  OnTestLevelUp();
  if (IIHierarchicalSignalService* signals = CS::NSSvc())
    signals->RegisterCallback(PointsSignal(), Callback::Bind(this, &LevelUpController::OnTestLevelUp));
}

// Binds the same object and method to the same signal string as OnEnabled, so the service can
// match and drop that registration.
void LevelUpController::OnDisabled() {
  if (IIHierarchicalSignalService* signals = CS::NSSvc())
    signals->UnregisterCallback(PointsSignal(), Callback::Bind(this, &LevelUpController::OnTestLevelUp));
}

void LevelUpController::OnTestLevelUp() {
  // The selected item is part of every loaded player record.
  INamedDataPool* pool = CS::NamedDataPoolSvc();
  if (!pool || !pool->Exists(NamedDataPoolIntHelper::NS_CURRENT_ITEM)) return;
  if (PlayerManager* pm = CS::PM()) pm->TestLevelUp();
}
