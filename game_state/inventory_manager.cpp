/*
 * Sells stable boxes for gems and registers the inventory signal names with the signal service.
 * Boxes and gems are read from the pool afresh on each call, so nothing here goes stale when
 * another profile is loaded. UnlockStablesBox repeats both tests of CanBuyStablesBox itself, then
 * stores the box, takes the gems and announces the purchase. Box numbers start at 1 and may have
 * gaps, so the code probes the keys instead of keeping a counter.
 */
#include "game_state/inventory_manager.h"

#include <cstdint>

#include "framework/i_i_hierarchical_signal_service.h"
#include "framework/i_logger.h"
#include "framework/i_named_data_pool.h"
#include "game_state/global_definitions.h"
#include "game_state/stable_box.h"

InventoryManager::InventoryManager(ILogger* logger, INamedDataPool* pool, IIHierarchicalSignalService* nsSvc)
    : _Logger(logger), _Pool(pool), _NSSvc(nsSvc) {
  if (!_NSSvc) return;
  for (std::string_view ns : {SIG_OPEN_INVENTORY, SIG_CLOSE_INVENTORY, SIG_TOGGLE_INVENTORY, SIG_CREATUREBOX_BOUGHT,
                              SIG_INVENTORY_IS_OPEN, SIG_INVENTORY_IS_CLOSED})
    _NSSvc->RegisterNamespace(ns);
}

std::string InventoryManager::BoxKey(int number) { return std::string(NS_STABLE_BOX) + std::to_string(number); }

// Probes the keys in ascending order, so with boxes 1, 2 and 4 present it returns 3. It uses the
// pool unchecked; callers must have tested _Pool first.
int InventoryManager::FirstMissingBox() {
  for (int n = 1; n <= GlobalDefinitions::MAX_STABLE_BOXES; ++n)
    if (!_Pool->Get<StableBox>(BoxKey(n))) return n;
  return 0;
}

bool InventoryManager::CanBuyStablesBox() {
  if (!_Pool) return false;
  return _Pool->Get<std::int32_t>(GlobalDefinitions::NS_GEMS) >= GlobalDefinitions::COST_STABLE_BOX &&
         FirstMissingBox() != 0;
}

bool InventoryManager::UnlockStablesBox() {
  if (!_Pool) return false;
  const int number = FirstMissingBox();
  if (number == 0) return false;
  // The buy popup may have stood open while the gems were spent elsewhere.
  const std::int32_t gems = _Pool->Get<std::int32_t>(GlobalDefinitions::NS_GEMS);
  if (gems < GlobalDefinitions::COST_STABLE_BOX) {
    LW("Not enough gems for stable box " + std::to_string(number) + ": " + std::to_string(gems));
    return false;
  }
  _Pool->Set<StableBox>(std::make_shared<StableBox>(), BoxKey(number));
  _Pool->Set<std::int32_t>(gems - GlobalDefinitions::COST_STABLE_BOX, GlobalDefinitions::NS_GEMS);
  // Sent last, so listeners find the new box and the reduced gem count already in the pool.
  if (_NSSvc) _NSSvc->Dispatch(SIG_CREATUREBOX_BOUGHT);
  return true;
}

int InventoryManager::GetNumberOfStableBoxes() {
  if (!_Pool) return 0;
  int count = 0;
  for (int n = 1; n <= GlobalDefinitions::MAX_STABLE_BOXES; ++n)
    if (_Pool->Get<StableBox>(BoxKey(n))) ++count;
  return count;
}

void InventoryManager::LW(const std::string& msg) {
  if (_Logger) _Logger->LogWarning("InventoryManager - " + msg);
}

void InventoryManager::LE(const std::string& msg) {
  if (_Logger) _Logger->LogError("InventoryManager - " + msg);
}
