#pragma once
#include <string>
#include <string_view>

#include "framework/named_data_pool_int_helper.h"

class IIHierarchicalSignalService;
class ILogger;
class INamedDataPool;

// Names the inventory panel's signals and sells stable boxes for gems. Keeps
// no state: boxes and gems live in the loaded player record, reached through
// the named data pool.
class InventoryManager {
 public:
  static constexpr std::string_view SIG_OPEN_INVENTORY = "IM.openInventory";
  static constexpr std::string_view SIG_CLOSE_INVENTORY = "IM.closeInventory";
  static constexpr std::string_view SIG_TOGGLE_INVENTORY = "IM.toggleInventory";
  static constexpr std::string_view SIG_INVENTORY_IS_OPEN = "IM.inventoryIsOpen";
  static constexpr std::string_view SIG_INVENTORY_IS_CLOSED = "IM.inventoryIsClosed";
  static constexpr std::string_view SIG_CREATUREBOX_BOUGHT = "IM.creatureBoxBought";
  static constexpr std::string_view NS_CURRENT_ITEM = NamedDataPoolIntHelper::NS_CURRENT_ITEM;
  // A box's key is this + its number, 1 to MAX_STABLE_BOXES.
  static constexpr std::string_view NS_STABLE_BOX = "Game.Player.Stable.Box";

  // Registers the signal namespaces, so scene behaviours can attach to them
  // from start-up on.
  InventoryManager(ILogger* logger, INamedDataPool* pool, IIHierarchicalSignalService* nsSvc);

  // Enough gems for a box and a box left to buy.
  bool CanBuyStablesBox();
  // Creates the first missing box (gaps first) and charges for it. False, and
  // nothing charged or created, when all boxes exist or the gems do not reach
  // the price (checked again here: the balance never goes below zero).
  bool UnlockStablesBox();
  // Existing boxes among Box1 to Box10.
  int GetNumberOfStableBoxes();

  void LW(const std::string& msg);
  void LE(const std::string& msg);

 private:
  static std::string BoxKey(int number);
  // The number of the first missing box, or 0 when all exist.
  int FirstMissingBox();

  ILogger* _Logger;
  INamedDataPool* _Pool;
  IIHierarchicalSignalService* _NSSvc;
};
