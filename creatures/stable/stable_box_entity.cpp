/*
 * Builds a box's pool key: BoxID 3 gives "Game.Player.Stable.Box3".
 */
#include "creatures/stable/stable_box_entity.h"

#include "game_state/inventory_manager.h"

std::string StableBoxEntity::BoxNS() const { return std::string(InventoryManager::NS_STABLE_BOX) + std::to_string(BoxID); }
