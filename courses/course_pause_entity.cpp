/*
 * Runs the pause popup of a ride: the pause signal opens it, resuming closes it and counts down
 * before the resume signal goes out, and restart or end first ask through a yes/no popup. OnUpdate
 * drives both ways of closing, one flagged by _ContinueRiding and followed by the countdown, the
 * other by _PopupClosing. _Swapped records that the animations are turned to the closing
 * direction, which has to be undone before the popup opens again. Once _Over is set, requests to
 * pause, resume, restart or end are ignored.
 */
#include "courses/course_pause_entity.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "courses/course_manager.h"
#include "engine/core/engine.h"
#include "engine/ui/label.h"
#include "framework/callback.h"
#include "framework/cs.h"
#include "framework/i_i_hierarchical_signal_service.h"
#include "framework/simple_string_cache_manager.h"
#include "game_state/global_definitions.h"
#include "presentation/animation/ui_default_animation.h"

namespace {
using G = GlobalDefinitions;
using CM = CourseManager;

void Put(std::string_view key, const std::string& value) {
  if (auto* strings = CS::SSCM()) strings->AddSet(std::string(key), value);
}
void Send(std::string_view signal) {
  if (auto* signals = CS::NSSvc()) signals->Dispatch(signal);
}
}  // namespace

void CoursePauseEntity::OnEnabled() {
  if (auto* signals = CS::NSSvc()) {
    signals->RegisterCallback(CM::SIG_PAUSE_RIDING, Callback::Bind(this, &CoursePauseEntity::OnPauseRiding));
    signals->RegisterCallback(CM::SIG_RIDING_FINISHED, Callback::Bind(this, &CoursePauseEntity::OnRideOver));
    signals->RegisterCallback(CM::SIG_RIDING_ABORTED, Callback::Bind(this, &CoursePauseEntity::OnRideOver));
  }
}

void CoursePauseEntity::OnDisabled() {
  if (auto* signals = CS::NSSvc()) {
    signals->UnregisterCallback(CM::SIG_PAUSE_RIDING, Callback::Bind(this, &CoursePauseEntity::OnPauseRiding));
    signals->UnregisterCallback(CM::SIG_RIDING_FINISHED, Callback::Bind(this, &CoursePauseEntity::OnRideOver));
    signals->UnregisterCallback(CM::SIG_RIDING_ABORTED, Callback::Bind(this, &CoursePauseEntity::OnRideOver));
  }
  // Either question may still be waiting for its answer, so both pairs of answer callbacks are
  // taken off, not just the ride signals.
  Detach(&CoursePauseEntity::OnRestartDeclined, &CoursePauseEntity::OnRestartConfirmed);
  Detach(&CoursePauseEntity::OnEndDeclined, &CoursePauseEntity::OnEndConfirmed);
}

bool CoursePauseEntity::IsOpen() const {
  const UIDefaultAnimation* container = Container.Get();
  return container && container->GetGameObject()->ActiveSelf();
}

void CoursePauseEntity::SetObjectsActive(bool active) {
  if (UIDefaultAnimation* blocker = Blocker.Get()) blocker->GetGameObject()->SetActive(active);
  if (UIDefaultAnimation* container = Container.Get()) container->GetGameObject()->SetActive(active);
}

// A toggle, not a setter: two calls cancel out, which is why callers check _Swapped or guard
// against a second request.
void CoursePauseEntity::SwapBoth() {
  if (UIDefaultAnimation* blocker = Blocker.Get()) blocker->SwapDirections();
  if (UIDefaultAnimation* container = Container.Get()) container->SwapDirections();
  _Swapped = !_Swapped;
}

void CoursePauseEntity::StartBoth() {
  if (UIDefaultAnimation* blocker = Blocker.Get()) blocker->StartAnimations();
  if (UIDefaultAnimation* container = Container.Get()) container->StartAnimations();
}

bool CoursePauseEntity::AnimationsDone() const {
  const UIDefaultAnimation* blocker = Blocker.Get();
  const UIDefaultAnimation* container = Container.Get();
  // A missing animation counts as done, so an unset handle cannot hold up the closing.
  return (!blocker || blocker->AllDone()) && (!container || container->AllDone());
}

void CoursePauseEntity::ShowCountdown(bool shown) {
  if (engine::Label* label = Countdown.Get()) label->GetGameObject()->SetActive(shown);
}

void CoursePauseEntity::SetCountdownText(int value) {
  // The label is written only when the whole number changes, not on each frame.
  if (value == _ShownCountdown) return;
  _ShownCountdown = value;
  if (engine::Label* label = Countdown.Get()) label->SetText(std::to_string(value));
}

void CoursePauseEntity::OnPauseRiding() {
  if (_Over) return;
  ShowCountdown(false);
  // Pausing again during the countdown cancels it here, before the resume signal is sent.
  _ContinueRiding = false;
  _Countdown = 0.f;
  if (_Swapped) {
    // Paused again while the popup was closing: it opens again from where
    // the closing got to, never stays invisible over a frozen ride.
    SwapBoth();
    if (IsOpen()) StartBoth();
  }
  SetObjectsActive(true);
}

void CoursePauseEntity::OnRideOver() {
  _Over = true;
  if (engine::GameObject* button = PauseButton.Get()) button->SetActive(false);
}

void CoursePauseEntity::OnResumeRiding() {
  // A second press during the closing would swap the animations back to the opening direction, so
  // it is ignored.
  if (_Over || _ContinueRiding || _PopupClosing || !IsOpen()) return;
  _ContinueRiding = true;
  SwapBoth();
  StartBoth();
}

void CoursePauseEntity::OnUpdate() {
  if (_ContinueRiding) {
    if (!AnimationsDone()) return;
    // While _ContinueRiding is set, zero means the countdown has not begun yet: the step below
    // that reaches zero clears the flag in the same frame, so this start runs once per resume.
    if (_Countdown <= 0.f) {
      // The closing has just ended.
      if (_Swapped) SwapBoth();
      // No countdown value is -1, so the next call is sure to write the label, even if 3 was the
      // last number shown.
      _ShownCountdown = -1;
      SetCountdownText(3);
      ShowCountdown(true);
      _Countdown = COUNTDOWN_SECONDS;
      SetObjectsActive(false);
      return;
    }
    // The clamp makes a long frame end at exactly 0 instead of showing a negative number.
    _Countdown = std::max(0.f, _Countdown - engine::Time::DeltaTime());
    // Halves go to the even neighbour: 0.5 reads 0, 2.5 reads 2.
    SetCountdownText(static_cast<int>(std::nearbyint(_Countdown)));
    if (_Countdown <= 0.f) {
      _ContinueRiding = false;
      ShowCountdown(false);
      Send(CM::SIG_RESUME_RIDING);
    }
    return;
  }
  if (_PopupClosing && AnimationsDone()) {
    if (_Swapped) SwapBoth();
    SetObjectsActive(false);
    _PopupClosing = false;
  }
}

// Texts and callbacks are put in place before the open signal, so both are ready when the popup is
// asked for. Restart and end share the same two answer signals, so each handler first detaches its
// own pair; a pair left bound would also react to the answer to the next question.
void CoursePauseEntity::Ask(const char* titleKey, const char* textKey, void (CoursePauseEntity::*declined)(),
                            void (CoursePauseEntity::*confirmed)()) {
  Put(G::SSCM_POPUP_TITLE, CS::TR(titleKey));
  Put(G::SSCM_POPUP_TEXT, CS::TR(textKey));
  if (auto* signals = CS::NSSvc()) {
    signals->RegisterCallback(G::SIG_CLOSE_POPUP, Callback::Bind(this, declined));
    signals->RegisterCallback(G::SIG_POPUP_CONFIRM_AND_CLOSE, Callback::Bind(this, confirmed));
    signals->Dispatch(G::SIG_OPEN_POPUP_YESNO);
  }
}

void CoursePauseEntity::Detach(void (CoursePauseEntity::*declined)(), void (CoursePauseEntity::*confirmed)()) {
  if (auto* signals = CS::NSSvc()) {
    signals->UnregisterCallback(G::SIG_CLOSE_POPUP, Callback::Bind(this, declined));
    signals->UnregisterCallback(G::SIG_POPUP_CONFIRM_AND_CLOSE, Callback::Bind(this, confirmed));
  }
}

void CoursePauseEntity::OnRestartCourse() {
  if (_Over || _ContinueRiding || _PopupClosing || !IsOpen()) return;
  Ask("btn:restart", "lbl:restart:trail", &CoursePauseEntity::OnRestartDeclined,
      &CoursePauseEntity::OnRestartConfirmed);
}

void CoursePauseEntity::OnRestartDeclined() {
  Detach(&CoursePauseEntity::OnRestartDeclined, &CoursePauseEntity::OnRestartConfirmed);
}

void CoursePauseEntity::OnRestartConfirmed() {
  Detach(&CoursePauseEntity::OnRestartDeclined, &CoursePauseEntity::OnRestartConfirmed);
  // Not scored: the course stays chosen and the ride scene starts afresh.
  Send(CM::SIG_RIDING_ABORTED);
  // The level name goes into the cache before the change signal, which carries no name itself.
  Put(G::SSCM_LEVEL_NAME, "Course");
  Send(G::SIG_CHANGE_LEVEL);
}

void CoursePauseEntity::OnMoveToMap() {
  if (_Over || _ContinueRiding || _PopupClosing || !IsOpen()) return;
  Ask("btn:end", "lbl:end:trail", &CoursePauseEntity::OnEndDeclined, &CoursePauseEntity::OnEndConfirmed);
}

void CoursePauseEntity::OnEndDeclined() {
  Detach(&CoursePauseEntity::OnEndDeclined, &CoursePauseEntity::OnEndConfirmed);
}

void CoursePauseEntity::OnEndConfirmed() {
  Detach(&CoursePauseEntity::OnEndDeclined, &CoursePauseEntity::OnEndConfirmed);
  // Scored as if the last heart were lost; the result screen follows.
  Send(CM::SIG_RIDING_FINISHED);
  // Starts the closing without _ContinueRiding, so OnUpdate hides the popup when the animations
  // end and sends no resume signal.
  SwapBoth();
  StartBoth();
  _PopupClosing = true;
}
