#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace engine {
class AudioClip;
class Image;
class Label;
}  // namespace engine

// A place on the world map: open (tapping enters its scene), buyable for
// gems (tapping asks to buy it) or locked (tapping does nothing). The state
// is the pool int at ActiveNamespace: 0 locked, 1 buyable (with a price of 1
// or more), 2 open; an empty key means always open.
//
// The gems are compared with the price when the question opens and again
// when it is confirmed, so a "yes" never takes the gems below zero. A spot
// whose scene the game does not have says so and starts nothing.
class MapSpotEntity : public engine::Behaviour {
 public:
  enum class Look { Open, Buyable, Locked };

  static constexpr std::string_view TR_ERROR_PLACE_MISSING = "lbl:error:place:missing";
  // Rise of the hover bobbing, local units.
  static constexpr float HOVER_HEIGHT = 4.f;

  // ---- set on the scene object ----
  std::string SceneName;
  std::string NameTR;
  bool Hover = false;
  std::string ActiveNamespace;
  engine::Handle<engine::GameObject> InactiveIndicator;
  engine::Handle<engine::GameObject> InactivePriceIndicator;
  std::int32_t Price = 0;
  engine::Handle<engine::Label> PriceLabel;
  std::int32_t InternalStickerID = 0;
  std::shared_ptr<engine::AudioClip> UnlockSFX;
  // Taken from the spot's own object when not set.
  engine::Handle<engine::Image> _Image;

  ~MapSpotEntity() override = default;

  // The tap on the spot.
  virtual void OnSwitchToScene();
  void OnPlaceUnlocked();
  void OnBuyGood();
  void OnCancelBuyGood();

  // The look of a state and price; an empty key is always open.
  static Look LookOf(bool hasNamespace, std::int32_t state, std::int32_t price);
  Look CurrentLook() const { return _Look; }
  bool BuyQuestionOpen() const { return _BuyQuestionOpen; }
  bool Hovering() const { return _HoverRoutine.has_value(); }

 protected:
  virtual void ChangeLevel();
  // Raises the information popup with a translated title and text.
  static void InfoPopup(const std::string& titleKey, const std::string& textKey);

  void OnEnabled() override;
  void OnDisabled() override;

 private:
  std::int32_t State() const;
  void BuyQuestion();
  void StopHover();
  engine::Routine HoverAnim();
  Look _Look = Look::Locked;
  bool _BuyQuestionOpen = false;
  bool _Subscribed = false;
  std::optional<engine::RoutineHandle> _HoverRoutine;
  // The resting height while a bobbing runs; put back when it stops.
  std::optional<float> _HoverBase;
};

// A spot whose place is a riding course: it chooses the course, then goes on
// to the pre-ride screen only when the stable holds a creature of the
// course's race. A course id the catalogue lacks says so and starts nothing.
class MapSpotRidingEntity : public MapSpotEntity {
 public:
  static constexpr std::string_view TR_ERROR_COURSE_MISSING = "lbl:error:course:missing";
  std::int32_t CourseID = 0;

 protected:
  void ChangeLevel() override;
};
