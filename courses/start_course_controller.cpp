/*
 * Fills and drives the screen shown before a ride. OnEnabled reads the current course, collects
 * the stable boxes whose creature fits it, and then either shows the no-creature state or starts
 * the change routine for the first box. OnLeft and OnRight move the index and restart that
 * routine, which makes the box's creature current, reads it back from the data pool and fades the
 * preview in. OnStartRiding stores the scene name and then signals the level change. The
 * level-changed callback is registered in OnEnabled and removed in OnDisabled, so the two must
 * stay paired.
 */
#include "courses/start_course_controller.h"

#include <memory>
#include <string>

#include "courses/course.h"
#include "courses/course_manager.h"
#include "creatures/creature.h"
#include "creatures/creature_appearance_entity.h"
#include "creatures/creature_manager.h"
#include "creatures/e_creature_race.h"
#include "engine/core/engine.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "framework/callback.h"
#include "framework/cs.h"
#include "framework/i_i_hierarchical_signal_service.h"
#include "framework/i_named_data_pool.h"
#include "framework/simple_string_cache_manager.h"
#include "game_state/global_definitions.h"
#include "presentation/animation/e_easing_types.h"
#include "presentation/animation/fade_in_out.h"
#include "presentation/animation/fade_set_alpha_in_out.h"
#include "presentation/audio/sound_manager.h"
#include "presentation/localisation/loca.h"

namespace {
using G = GlobalDefinitions;

void Show(const engine::Handle<engine::GameObject>& o, bool shown) {
  if (engine::GameObject* object = o.Get()) object->SetActive(shown);
}

std::string BoxCreatureKey(std::int32_t box) {
  return std::string(CreatureManager::NS_STABLE_BOX) + std::to_string(box) + ".Creature";
}
}  // namespace

// Any value but 1 and 2 gets the land text, including the 0 that OnEnabled uses when there is no
// course.
std::string StartCourseController::NoCreatureKey(std::int32_t gameplay) {
  switch (gameplay) {
    case 1: return "lbl:error:nocreature:riding:air";
    case 2: return "lbl:error:nocreature:riding:water";
    default: return "lbl:error:nocreature:riding:land";
  }
}

void StartCourseController::OnCreated() {
  if (engine::GameObject* creature = Creature.Get())
    _CAE = creature->GetComponentInChildren<CreatureAppearanceEntity>(true);
  _CG = GetGameObject()->GetComponent<engine::CanvasGroup>();
}

void StartCourseController::OnEnabled() {
  CourseManager* courses = CS::CM();
  std::shared_ptr<Course> course = courses ? courses->CurrentCourse() : nullptr;
  const std::int32_t gameplay = course ? course->Gameplay : 0;
  if (engine::Label* name = CourseName.Get()) name->SetText(course ? CS::TR(course->CourseNameTR) : std::string());
  if (engine::Label* record = LastRecord.Get()) {
    const std::int32_t value = courses ? courses->GetCurrentRecord() : CourseManager::NO_RECORD;
    record->SetText(CS::Loca() ? CS::Loca()->TR("lbl:current:record", {{"VAL", std::to_string(value)}})
                               : std::to_string(value));
  }

  _EligibleBoxes.clear();
  INamedDataPool* pool = CS::NamedDataPoolSvc();
  // Without a course no race matches: the screen was opened without the
  // map choosing a course, and no ride can start from it.
  if (pool && course) {
    for (std::int32_t n = 1; n <= G::MAX_STABLE_BOXES; ++n) {
      const std::string box = std::string(CreatureManager::NS_STABLE_BOX) + std::to_string(n);
      const std::string key = BoxCreatureKey(n);
      // A box counts only when both its own entry and its creature's entry exist, so an empty box
      // is skipped before the read.
      if (!pool->Exists(box) || !pool->Exists(key)) continue;
      std::shared_ptr<::Creature> creature = pool->Get<::Creature>(key);
      // Races count from one higher than gameplay: gameplay 0 takes race 1, gameplay 2 takes race
      // 3.
      if (creature && creature->Race == gameplay + 1) _EligibleBoxes.push_back(n);
    }
  }

  Show(BackBtn, true);
  Show(LandBackground, gameplay == 0);
  Show(AirBackground, gameplay == 1);
  Show(WaterBackground, gameplay == 2);
  // Taken before the change routine starts, since that moves the preview to y -1000 and later
  // returns it to this position.
  if (engine::GameObject* creature = Creature.Get()) _OrigCreaturePos = creature->GetTransform().LocalPosition();
  _CurrentIdx = 0;
  if (_EligibleBoxes.empty()) {
    ShowNoCreature(gameplay);
  } else {
    Show(StartCourseBtn, true);
    Show(ShowPowerupsBtn, true);
    if (engine::Label* text = NoCreatureText.Get()) text->GetGameObject()->SetActive(false);
    CurrentCreatureChanged(true);
  }
  if (auto* signals = CS::NSSvc())
    signals->RegisterCallback(G::SIG_LEVEL_CHANGED, Callback::Bind(this, &StartCourseController::OnLevelChanged));
}

void StartCourseController::OnDisabled() {
  if (auto* signals = CS::NSSvc())
    signals->UnregisterCallback(G::SIG_LEVEL_CHANGED, Callback::Bind(this, &StartCourseController::OnLevelChanged));
  // The routine clears this flag only in its last statement, so a change cut short would leave it
  // set.
  _Changing = false;
}

void StartCourseController::ShowNoCreature(std::int32_t gameplay) {
  // Nothing to ride: the way back is the only way on.
  Show(StartCourseBtn, false);
  Show(ShowPowerupsBtn, false);
  Show(LeftBtn, false);
  Show(RightBtn, false);
  Show(Creature, false);
  Show(IndicatorLayoutContainer, false);
  if (engine::Label* name = CreatureName.Get()) name->SetText("");
  if (engine::Label* text = NoCreatureText.Get()) {
    text->SetText(CS::TR(NoCreatureKey(gameplay)));
    text->GetGameObject()->SetActive(true);
  }
  // No change routine is started on this path, so the blocker and the screen's alpha, which it
  // would otherwise settle, are set here.
  if (engine::Image* blocker = Inputblocker.Get()) blocker->GetGameObject()->SetActive(false);
  if (engine::CanvasGroup* group = _CG.Get()) group->SetAlpha(1.f);
}

void StartCourseController::OnLevelChanged() {
  CourseManager* courses = CS::CM();
  SoundManager* sound = CS::SM();
  std::shared_ptr<Course> course = courses ? courses->CurrentCourse() : nullptr;
  if (!course || !sound) return;
  // A course without a recorded name is simply not spoken.
  std::shared_ptr<engine::AudioClip> clip = sound->GetLocalizedSound(course->CourseNameToTR);
  if (!clip) return;
  // Reached only with a clip in hand, so a dialog already playing is left alone when the course
  // has no sound.
  sound->StopDialog();
  sound->PlayDialog(clip, false);
}

void StartCourseController::OnLeft() {
  if (_CurrentIdx <= 0) return;
  --_CurrentIdx;
  CurrentCreatureChanged(false);
}

void StartCourseController::OnRight() {
  // The size is made signed before the subtraction: with an empty list the limit is -1 and index 0
  // returns, where an unsigned size would wrap to a huge limit. With three boxes, index 2 is the
  // last.
  if (_CurrentIdx >= static_cast<std::int32_t>(_EligibleBoxes.size()) - 1) return;
  ++_CurrentIdx;
  CurrentCreatureChanged(false);
}

void StartCourseController::OnStartRiding() {
  // The ride needs the creature this screen made current.
  if (_EligibleBoxes.empty()) return;
  // Stored before the dispatch, so that a listener reading the name during the signal finds it.
  if (auto* strings = CS::SSCM()) strings->AddSet(std::string(G::SSCM_LEVEL_NAME), SceneName);
  if (auto* signals = CS::NSSvc()) signals->Dispatch(G::SIG_CHANGE_LEVEL);
}

void StartCourseController::CurrentCreatureChanged(bool initial) {
  if (_EligibleBoxes.empty()) return;
  // Two routines at once would both drive the alphas and the position; the new one picks up the
  // index as it now stands.
  StopRoutine(_Routine);
  _Routine = StartRoutine(ChangeRoutine(initial));
}

// Works in three phases across frames: fade out (skipped when initial), swap out of sight, fade
// in. Handles are resolved again after the waits, because an object may be destroyed in between.
engine::Routine StartCourseController::ChangeRoutine(bool initial) {
  _Changing = true;
  engine::GameObject* creature = Creature.Get();
  if (!initial) {
    if (engine::Image* blocker = Inputblocker.Get()) blocker->GetGameObject()->SetActive(true);
    FadeInOut canvasFade(_CG.Get(), AnimationTime, false, EEasingTypes::SinusoidalInOut);
    FadeSetAlphaInOut creatureFade(_CAE.Get(), AnimationTime, false, EEasingTypes::SinusoidalInOut);
    for (;;) {
      const float dt = engine::Time::DeltaTime();
      const bool canvasDone = canvasFade.UpdateAnimation(dt);
      // The creature's fade advances only while the canvas fade is unfinished; without an
      // appearance entity it copies the canvas result, so the canvas alone ends the loop.
      const bool creatureDone = !canvasDone && _CAE.Get() ? creatureFade.UpdateAnimation(dt) : canvasDone;
      co_await engine::EndOfFrame{};
      if (canvasDone || creatureDone) break;
    }
    // The loop stops at whichever fade ends first, so both alphas are forced to their end value.
    if (engine::CanvasGroup* group = _CG.Get()) group->SetAlpha(0.f);
    if (CreatureAppearanceEntity* cae = _CAE.Get()) cae->SetAlpha(0.f);
    creature = Creature.Get();
    if (creature) creature->SetActive(false);
  }

  if (creature) creature->GetTransform().SetLocalPosition({0.f, -1000.f, 0.f});
  // The index is valid: the caller returned on an empty list, and OnLeft and OnRight keep it in
  // range.
  _CurrentBox = _EligibleBoxes[static_cast<std::size_t>(_CurrentIdx)];
  Show(LeftBtn, _CurrentIdx > 0);
  Show(RightBtn, _CurrentIdx < static_cast<std::int32_t>(_EligibleBoxes.size()) - 1);
  // This must precede the pool read below, which fetches the creature through the current-creature
  // key.
  if (CreatureManager* creatures = CS::CRM()) creatures->SetCurrentCreature(BoxCreatureKey(_CurrentBox));
  std::shared_ptr<::Creature> current;
  if (INamedDataPool* pool = CS::NamedDataPoolSvc())
    current = pool->Get<::Creature>(CreatureManager::NS_CURRENT_CREATURE);
  const std::int32_t race = current ? current->Race : 0;
  Show(LandIndicator, race == static_cast<std::int32_t>(ECreatureRace::Land));
  Show(AirIndicator, race == static_cast<std::int32_t>(ECreatureRace::Luft));
  Show(WaterIndicator, race == static_cast<std::int32_t>(ECreatureRace::Wasser));
  if (engine::Label* name = CreatureName.Get()) name->SetText(current && current->Name ? *current->Name : "");
  co_await engine::EndOfFrame{};

  // Switched on out of sight: the renderer dresses the new creature over the
  // next frames before it is moved back.
  Show(IndicatorLayoutContainer, false);
  if ((creature = Creature.Get())) creature->SetActive(true);
  co_await engine::EndOfFrame{};
  co_await engine::EndOfFrame{};
  co_await engine::EndOfFrame{};

  Show(IndicatorLayoutContainer, true);
  if ((creature = Creature.Get())) creature->GetTransform().SetLocalPosition(_OrigCreaturePos);
  // On the initial run nothing in this routine has cleared this alpha yet, and the preview is back
  // in place from the line above.
  if (CreatureAppearanceEntity* cae = _CAE.Get()) cae->SetAlpha(0.f);
  {
    FadeInOut canvasFade(_CG.Get(), AnimationTime, true, EEasingTypes::SinusoidalInOut);
    FadeSetAlphaInOut creatureFade(_CAE.Get(), AnimationTime, true, EEasingTypes::SinusoidalInOut);
    for (;;) {
      const float dt = engine::Time::DeltaTime();
      const bool canvasDone = canvasFade.UpdateAnimation(dt);
      const bool creatureDone = !canvasDone && _CAE.Get() ? creatureFade.UpdateAnimation(dt) : canvasDone;
      co_await engine::EndOfFrame{};
      if (canvasDone || creatureDone) break;
    }
  }
  if (engine::CanvasGroup* group = _CG.Get()) group->SetAlpha(1.f);
  if (CreatureAppearanceEntity* cae = _CAE.Get()) cae->SetAlpha(1.f);
  if (engine::Image* blocker = Inputblocker.Get()) blocker->GetGameObject()->SetActive(false);
  _Changing = false;
}
