#pragma once
#include <cstdint>
#include <string>

#include "creatures/i_stable_box.h"
#include "engine/core/object.h"

// One box of the stable strip: its number and the scene object that shows
// its creature. The creature's pool keys are read from BoxNS.
class StableBoxEntity : public engine::Behaviour, public IStableBox {
 public:
  // ---- set in the scene ----
  // 1 to 10.
  std::int32_t BoxID = 1;
  engine::Handle<engine::GameObject> Creature;

  // "Game.Player.Stable.Box" + BoxID: the key of the box's StableBox record;
  // its creature is at BoxNS() + ".Creature".
  std::string BoxNS() const override;
};
