#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/object.h"
#include "engine/ui/image.h"

// The ride's hearts: as many shown as the player's starting hearts allow,
// the bright ones always in front. A hit dims the last bright heart and an
// extra-heart power-up brightens the next one, never more than were shown
// at the start; losing the last bright heart ends the ride.
class CourseHeartsEntity : public engine::Behaviour {
 public:
  // One image per heart, in display order (set in the scene).
  std::vector<engine::Handle<engine::Image>> Hearts;
  // Alpha of a lost heart.
  float DeacitvatedAlpha = 0.25f;

  // Shows the first `hearts` images (at most all of them) and hides the
  // rest; colours are left as they are.
  void SetHearts(std::int32_t hearts);
  // Dims the last bright heart; sends "riding.finished" when none is left
  // bright. With no bright heart (the ride has ended) nothing happens.
  void LoseHeart();
  // Brightens the first min(max, bright + 1) shown hearts.
  void GainHeart();
  std::int32_t MaxHearts() const { return _MaxHearts; }
  // Hearts shown and brighter than DeacitvatedAlpha.
  std::int32_t BrightHearts() const;

 protected:
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  bool IsBright(const engine::Image* heart) const;
  std::int32_t _MaxHearts = 0;
};
