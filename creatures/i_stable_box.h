#pragma once
#include <string>

// A box of the stable strip as the creature renderer sees it: the pool key
// of its StableBox record ("Game.Player.Stable.Box3"). The renderer tests for
// it on its object or above (GetComponentInParent<IStableBox>()) and then
// draws that box's creature; the stable's box behaviour implements it.
class IStableBox {
 public:
  virtual ~IStableBox() = default;
  virtual std::string BoxNS() const = 0;
};
