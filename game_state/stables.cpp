#include "game_state/stables.h"

int Stables::AvaiableBoxes() const {
  // Box1 is not looked at: a stable always counts at least one box.
  const std::shared_ptr<StableBox>* const upper[] = {&Box10, &Box9, &Box8, &Box7, &Box6, &Box5, &Box4, &Box3, &Box2};
  int number = 10;
  for (const std::shared_ptr<StableBox>* box : upper) {
    if (*box) return number;
    --number;
  }
  return 1;
}
