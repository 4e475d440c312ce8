/*
 * Shows a given text in a panel that scales in and out beside a fading blocker. Open sets the
 * label and starts ScaleIn; both closing methods end in the same ScaleOut call. Each coroutine
 * steps the two animations in one loop, and the scale alone decides when the loop ends. The final
 * state is then set directly, before the signals go out.
 */
#include "presentation/popups/ok_text_pop_up_controller.h"

#include "engine/core/console.h"
#include "engine/core/engine.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "framework/cs.h"
#include "framework/i_i_hierarchical_signal_service.h"
#include "game_state/global_definitions.h"
#include "presentation/animation/fade_color_in_out.h"
#include "presentation/animation/scale_in_out.h"

namespace {
using GD = GlobalDefinitions;

void Dispatch(std::string_view signal) {
  if (IIHierarchicalSignalService* signals = CS::NSSvc()) signals->Dispatch(signal);
}
}  // namespace

bool OkTextPopUpController::HasTargets() const {
  if (Popup && WhiteBlocker) return true;
  engine::Console::Error("OkTextPopUpController: Popup or WhiteBlocker not set; the notice is not shown");
  return false;
}

void OkTextPopUpController::Open(const std::string& text) {
  // The text is in place before the panel starts to grow; a missing label does not keep the notice
  // from opening.
  if (engine::Label* label = Label.Get()) label->SetText(text);
  StartRoutine(ScaleIn(true));
}

void OkTextPopUpController::Close() { StartRoutine(ScaleOut(std::string(), false)); }
void OkTextPopUpController::OnClose() { Close(); }

engine::Routine OkTextPopUpController::ScaleIn(bool activate) {
  // Nothing has been changed or dispatched yet, so a notice without its targets leaves the rest of
  // the game alone.
  if (!HasTargets()) co_return;
  Dispatch(GD::SIG_DEACTIVATE_FOR_POPUPS);
  Popup->GetTransform().SetLocalScale({0.f, 0.f, 0.f});
  Popup->SetActive(activate);
  WhiteBlocker->SetColor({1.f, 1.f, 1.f, 0.f});
  WhiteBlocker->GetGameObject()->SetActive(activate);

  ScaleInOut scale(Popup.Get(), FadeTime, {1.f, 1.f, 1.f}, EEasingTypes::SinusoidalInOut);
  // Uses the same FadeTime as the scale, so the default of 0.5 gives an opening of about half a
  // second in all.
  FadeColorInOut fade(WhiteBlocker.Get(), FadeTime, {1.f, 1.f, 1.f, 0.5f}, EEasingTypes::SinusoidalInOut);
  while (!scale.UpdateAnimation(engine::Time::DeltaTime())) {
    fade.UpdateAnimation(engine::Time::DeltaTime());
    co_await engine::EndOfFrame{};
  }
}

engine::Routine OkTextPopUpController::ScaleOut(std::string signal, bool keepActive) {
  if (!HasTargets()) co_return;
  ScaleInOut scale(Popup.Get(), FadeTime, {0.f, 0.f, 0.f}, EEasingTypes::SinusoidalInOut);
  FadeColorInOut fade(WhiteBlocker.Get(), FadeTime, {1.f, 1.f, 1.f, 0.f}, EEasingTypes::SinusoidalInOut);
  while (!scale.UpdateAnimation(engine::Time::DeltaTime())) {
    fade.UpdateAnimation(engine::Time::DeltaTime());
    co_await engine::EndOfFrame{};
  }
  // The animation ran over several frames, so the panel and the blocker are looked up again and
  // skipped when gone.
  if (engine::GameObject* panel = Popup.Get()) {
    panel->GetTransform().SetLocalScale({0.f, 0.f, 0.f});
    panel->SetActive(keepActive);
  }
  if (engine::Image* blocker = WhiteBlocker.Get()) blocker->GetGameObject()->SetActive(keepActive);
  // Sent after both objects have their final state, and before the caller's own signal.
  Dispatch(GD::SIG_ACTIVATE_AFTER_POPUPS);
  if (!signal.empty()) Dispatch(signal);
}
