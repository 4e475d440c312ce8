#pragma once
#include <cstdint>
#include <memory>

#include "framework/record.h"
#include "game_state/stable_box.h"

// The ten stable boxes, at "Game.Player.Stable"; a box that has not been bought
// is absent. CurrentBox is -1 for a new player (the roster keeps the selected
// box number itself).
struct Stables {
  std::shared_ptr<StableBox> Box1;
  std::shared_ptr<StableBox> Box2;
  std::shared_ptr<StableBox> Box3;
  std::shared_ptr<StableBox> Box4;
  std::shared_ptr<StableBox> Box5;
  std::shared_ptr<StableBox> Box6;
  std::shared_ptr<StableBox> Box7;
  std::shared_ptr<StableBox> Box8;
  std::shared_ptr<StableBox> Box9;
  std::shared_ptr<StableBox> Box10;
  std::int32_t CurrentBox = 0;

  // The number of the highest box present among Box2 to Box10, else 1 (also
  // when Box1 is absent). A derived value, not part of the saved form; the
  // spelling is the one callers and stored keys use.
  int AvaiableBoxes() const;
};
LUMORA_RECORD_NAMED(Stables, "Lumora.Data.InventoryData.Stables",
                    Box1, Box2, Box3, Box4, Box5, Box6, Box7, Box8, Box9, Box10, CurrentBox)
