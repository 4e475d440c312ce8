/*
 * Switches power-up icons on when the ride's collect signals arrive and off when their time is up.
 * A timed pickup sets the shared countdown and shows its icon; OnUpdate runs the countdown, starts
 * the backdrop's blink near the end and hides everything at zero. The head-start icon sets no
 * countdown: it waits for a finish signal, whose callback is attached only when a head start is
 * collected.
 */
#include "courses/course_powerup_indicator_entity.h"

#include "courses/course_entity.h"
#include "courses/course_manager.h"
#include "engine/core/engine.h"
#include "framework/callback.h"
#include "framework/cs.h"
#include "framework/i_i_hierarchical_signal_service.h"
#include "framework/signal_subscriptions.h"
#include "game_state/player_manager.h"
#include "presentation/animation/ui_default_animation.h"

namespace {
using CM = CourseManager;
using I = CoursePowerupIndicatorEntity;

// OnEnabled and OnDisabled both work from this table, so a signal added here is attached and
// detached in step.
constexpr SignalSubscription<I> kSignals[] = {
    {CM::SIG_COLLECT_POWERUP_BOOST, &I::OnCollectBoost},
    {CM::SIG_COLLECT_POWERUP_ARROW, &I::OnCollectArrow},
    {CM::SIG_COLLECT_POWERUP_STAR_MAGNET, &I::OnCollectStarMagnet},
    {CM::SIG_COLLECT_POWERUP_SPRING, &I::OnCollectSpring},
    {CM::SIG_COLLECT_POWERUP_HEAD_START, &I::OnCollectHeadStart},
    {CM::SIG_PAUSE_RIDING, &I::OnPause},
    {CM::SIG_RESUME_RIDING, &I::OnResume},
};
}  // namespace

bool CoursePowerupIndicatorEntity::Shown(const engine::Handle<engine::GameObject>& object) {
  const engine::GameObject* o = object.Get();
  return o && o->ActiveSelf();
}

void CoursePowerupIndicatorEntity::OnEnabled() {
  HideAll();
  // A resume sent while this was disabled would have gone unheard, and an old pause would then
  // freeze the next countdown.
  _Pause = false;
  SetSignalSubscriptions(this, kSignals, true);
}

void CoursePowerupIndicatorEntity::OnDisabled() {
  SetSignalSubscriptions(this, kSignals, false);
  DetachHeadStartEnd();
}

// By its own flag, not by the icon: a timed icon running out hides the
// head-start icon too, and the end must still be detached then.
void CoursePowerupIndicatorEntity::DetachHeadStartEnd() {
  if (!_HeadStartEndAttached) return;
  _HeadStartEndAttached = false;
  if (IIHierarchicalSignalService* signals = CS::NSSvc())
    signals->UnregisterCallback(CM::SIG_POWERUP_HANDLING_FINISHED, Callback::Bind(this, &I::OnHeadStartEnd));
}

void CoursePowerupIndicatorEntity::OnUpdate() {
  // Zero or less means that no timed icon is running, so a head-start icon on its own is not
  // hidden from here.
  if (_Timer <= 0.f || _Pause) return;
  _Timer -= engine::Time::DeltaTime();
  // The empty handle lets the blink start once instead of every frame.
  if (_Timer <= BlinkTime && !_BlinkAnim.Get())
    if (engine::GameObject* bg = BG.Get())
      if (UIDefaultAnimation* animation = bg->GetComponent<UIDefaultAnimation>()) {
        // Every blink begins by fading out, whatever the last one ended on.
        animation->BlinkFadeOutFirst = true;
        animation->StartBlink();
        _BlinkAnim = animation;
      }
  // With 1.2 seconds left and a frame of 1.5, the timer falls to -0.3: the blink starts above and
  // is stopped here in the same call.
  if (_Timer <= 0.f) {
    if (UIDefaultAnimation* animation = _BlinkAnim.Get()) animation->StopBlink();
    _BlinkAnim.Reset();
    HideAll();
  }
}

void CoursePowerupIndicatorEntity::Show(engine::Handle<engine::GameObject>& icon) {
  if (engine::GameObject* bg = BG.Get()) bg->SetActive(true);
  if (engine::GameObject* o = icon.Get()) o->SetActive(true);
}

void CoursePowerupIndicatorEntity::HideAll() {
  for (engine::Handle<engine::GameObject>* o : {&BG, &Headstart, &Boost, &Dash, &Magnet, &Spring})
    if (engine::GameObject* object = o->Get()) object->SetActive(false);
}

void CoursePowerupIndicatorEntity::OnCollectBoost() {
  _Timer = CourseEntity::UpgradeSeconds(&PlayerManager::BoostValue);
  Show(Boost);
}

void CoursePowerupIndicatorEntity::OnCollectArrow() {
  _Timer = CourseEntity::UpgradeSeconds(&PlayerManager::ArrowValue);
  Show(Dash);
}

void CoursePowerupIndicatorEntity::OnCollectStarMagnet() {
  _Timer = CourseEntity::UpgradeSeconds(&PlayerManager::StarMagnetValue);
  Show(Magnet);
}

void CoursePowerupIndicatorEntity::OnCollectSpring() {
  _Timer = CourseEntity::UpgradeSeconds(&PlayerManager::SpringValue);
  Show(Spring);
}

void CoursePowerupIndicatorEntity::OnCollectHeadStart() {
  Show(Headstart);
  // A second head start before the first has ended must not register the callback twice.
  if (_HeadStartEndAttached) return;
  if (IIHierarchicalSignalService* signals = CS::NSSvc()) {
    signals->RegisterCallback(CM::SIG_POWERUP_HANDLING_FINISHED, Callback::Bind(this, &I::OnHeadStartEnd));
    _HeadStartEndAttached = true;
  }
}

void CoursePowerupIndicatorEntity::OnHeadStartEnd() {
  // If the head-start icon is already hidden, an icon still showing belongs to a timed pickup and
  // must stay.
  if (Shown(Headstart)) HideAll();
  DetachHeadStartEnd();
}
