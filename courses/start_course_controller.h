#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

class CreatureAppearanceEntity;
namespace engine {
class CanvasGroup;
class Image;
class Label;
}  // namespace engine

// The screen before a ride: the chosen course's name and record, its name
// spoken once the scene change has finished, the stable's creatures of the
// course's race to step through, and the start of the ride. The creature
// shown is made current at once, so the ride (and a way back) keeps it.
//
// Each change of the shown creature fades the screen and the preview out,
// swaps the creature while its object is switched off (its renderer dresses
// itself a few frames after being switched on, out of sight), and fades both
// in again.
//
// Without a creature of the course's race the screen says so and offers
// only the way back: no ride starts with no creature.
class StartCourseController : public engine::Behaviour {
 public:
  // ---- Scene references ----
  // The preview; its CreatureAppearanceEntity sits among its children.
  engine::Handle<engine::GameObject> Creature;
  engine::Handle<engine::GameObject> LandIndicator;
  engine::Handle<engine::GameObject> AirIndicator;
  engine::Handle<engine::GameObject> WaterIndicator;
  engine::Handle<engine::GameObject> IndicatorLayoutContainer;
  engine::Handle<engine::GameObject> LandBackground;
  engine::Handle<engine::GameObject> AirBackground;
  engine::Handle<engine::GameObject> WaterBackground;
  engine::Handle<engine::Label> CourseName;
  engine::Handle<engine::Label> LastRecord;
  engine::Handle<engine::Label> CreatureName;
  engine::Handle<engine::GameObject> LeftBtn;
  engine::Handle<engine::GameObject> RightBtn;
  engine::Handle<engine::GameObject> StartCourseBtn;
  engine::Handle<engine::GameObject> BackBtn;
  engine::Handle<engine::GameObject> ShowPowerupsBtn;
  engine::Handle<engine::Image> Inputblocker;
  // Shown instead of the creature when the stable holds none of the race.
  engine::Handle<engine::Label> NoCreatureText;
  // Seconds of each fade.
  float AnimationTime = 0.25f;
  // The ride scene.
  std::string SceneName = "Course";

  // The text NoCreatureText shows, per course race (Gameplay 0, 1, 2).
  static std::string NoCreatureKey(std::int32_t gameplay);

  // ---- Scene-bound operations ----
  void OnLeft();
  void OnRight();
  void OnStartRiding();
  // Restarts the change routine.
  void CurrentCreatureChanged(bool initial);

  // ---- Read by tests ----
  const std::vector<std::int32_t>& EligibleBoxes() const { return _EligibleBoxes; }
  std::int32_t CurrentBox() const { return _CurrentBox; }
  std::int32_t CurrentIdx() const { return _CurrentIdx; }
  // The change routine is running.
  bool Changing() const { return _Changing; }

  // Speaks the course name ("Global.LevelChanged").
  void OnLevelChanged();

 protected:
  void OnCreated() override;
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  engine::Routine ChangeRoutine(bool initial);
  void ShowNoCreature(std::int32_t gameplay);

  std::int32_t _CurrentBox = 0;
  std::int32_t _CurrentIdx = 0;
  engine::Vector3 _OrigCreaturePos;
  engine::Handle<CreatureAppearanceEntity> _CAE;
  engine::Handle<engine::CanvasGroup> _CG;
  std::vector<std::int32_t> _EligibleBoxes;
  engine::RoutineHandle _Routine;
  bool _Changing = false;
};
