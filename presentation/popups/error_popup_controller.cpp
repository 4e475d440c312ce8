/*
 * Runs the notice as two coroutines over one panel and one blocker. The signal callback fills the
 * label and starts ScaleIn; the closing button starts ScaleOut. Each coroutine advances by one
 * step per frame, first the panel's scale and then the blocker's colour. The deactivate signal at
 * the start of ScaleIn has its counterpart at the end of ScaleOut.
 */
#include "presentation/popups/error_popup_controller.h"

#include <optional>

#include "engine/core/console.h"
#include "engine/core/engine.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "framework/callback.h"
#include "framework/cs.h"
#include "framework/i_i_hierarchical_signal_service.h"
#include "framework/simple_string_cache_manager.h"
#include "game_state/global_definitions.h"
#include "presentation/animation/fade_color_in_out.h"
#include "presentation/animation/scale_in_out.h"

namespace {
using GD = GlobalDefinitions;

void Dispatch(std::string_view signal) {
  if (IIHierarchicalSignalService* signals = CS::NSSvc()) signals->Dispatch(signal);
}
}  // namespace

void ErrorPopupController::OnEnabled() {
  if (IIHierarchicalSignalService* signals = CS::NSSvc())
    signals->RegisterCallback(GD::SIG_ERROR_NO_CREATURE, Callback::Bind(this, &ErrorPopupController::OnNoCreature));
}

void ErrorPopupController::OnDisabled() {
  if (IIHierarchicalSignalService* signals = CS::NSSvc())
    signals->UnregisterCallback(GD::SIG_ERROR_NO_CREATURE,
                                Callback::Bind(this, &ErrorPopupController::OnNoCreature));
}

// Both coroutines ask this before anything else, since they use the two handles without a further
// test during their setup.
bool ErrorPopupController::HasTargets() const {
  if (ErrorPopup && WhiteBlocker) return true;
  engine::Console::Error("ErrorPopupController: ErrorPopup or WhiteBlocker not set; the notice is not shown");
  return false;
}

void ErrorPopupController::OnNoCreature() {
  std::optional<std::string> text;
  if (SimpleStringCacheManager* cache = CS::SSCM()) text = cache->Get(std::string(GD::SSCM_ERROR_NO_CREATURE));
  // A missing cache or key empties the label, so the text of an earlier notice does not stay on
  // it.
  if (engine::Label* label = Label.Get()) label->SetText(text.value_or(std::string()));
  StartRoutine(ScaleIn(true));
}

// The empty signal and false mean that only the activate signal goes out and both objects end
// inactive.
void ErrorPopupController::OnClose() { StartRoutine(ScaleOut(std::string(), false)); }

engine::Routine ErrorPopupController::ScaleIn(bool activate) {
  // Leaves before the deactivate signal, so a notice that cannot appear does not send it.
  if (!HasTargets()) co_return;
  Dispatch(GD::SIG_DEACTIVATE_FOR_POPUPS);
  // Zero size and a transparent blocker are set before the animations begin, so nothing is left
  // over from an earlier showing.
  ErrorPopup->GetTransform().SetLocalScale({0.f, 0.f, 0.f});
  ErrorPopup->SetActive(activate);
  WhiteBlocker->SetColor({1.f, 1.f, 1.f, 0.f});
  WhiteBlocker->GetGameObject()->SetActive(activate);

  ScaleInOut scale(ErrorPopup.Get(), FadeTime, {1.f, 1.f, 1.f}, EEasingTypes::SinusoidalInOut);
  std::optional<FadeColorInOut> fade;
  bool scaled = false;
  for (;;) {
    // Once the scale has finished it is not stepped again. The two animations run one after the
    // other, so a FadeTime of 0.5 makes the whole opening last about one second.
    if (!scaled) scaled = scale.UpdateAnimation(engine::Time::DeltaTime());
    if (scaled) {
      // The blocker darkens only behind the fully grown panel.
      if (!fade) fade.emplace(WhiteBlocker.Get(), FadeTime, engine::Color{1.f, 1.f, 1.f, 0.5f},
                              EEasingTypes::SinusoidalInOut);
      if (fade->UpdateAnimation(engine::Time::DeltaTime())) co_return;
    }
    co_await engine::EndOfFrame{};
  }
}

engine::Routine ErrorPopupController::ScaleOut(std::string signal, bool keepActive) {
  if (!HasTargets()) co_return;
  ScaleInOut scale(ErrorPopup.Get(), FadeTime, {0.f, 0.f, 0.f}, EEasingTypes::SinusoidalInOut);
  std::optional<FadeColorInOut> fade;
  bool scaled = false;
  for (;;) {
    if (!scaled) scaled = scale.UpdateAnimation(engine::Time::DeltaTime());
    if (scaled) {
      if (!fade) fade.emplace(WhiteBlocker.Get(), FadeTime, engine::Color{1.f, 1.f, 1.f, 0.f},
                              EEasingTypes::SinusoidalInOut);
      if (fade->UpdateAnimation(engine::Time::DeltaTime())) break;
    }
    co_await engine::EndOfFrame{};
  }
  // Frames have passed since HasTargets, so both handles are looked up again and a missing object
  // is skipped. The activate signal goes out in either case.
  if (engine::GameObject* panel = ErrorPopup.Get()) {
    panel->GetTransform().SetLocalScale({0.f, 0.f, 0.f});
    panel->SetActive(keepActive);
  }
  if (engine::Image* blocker = WhiteBlocker.Get()) blocker->GetGameObject()->SetActive(keepActive);
  Dispatch(GD::SIG_ACTIVATE_AFTER_POPUPS);
  if (!signal.empty()) Dispatch(signal);
}
