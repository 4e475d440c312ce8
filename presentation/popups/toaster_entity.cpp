/*
 * Passes each text through a small queue into the label and moves the banner with a coroutine. The
 * flag _ToasterOpen ties the two together: ShowToaster sets it for the whole trip and clears it at
 * the end, and HandlePostponedToasts starts no second routine while it is set.
 */
#include "presentation/popups/toaster_entity.h"

#include "engine/core/console.h"
#include "engine/core/engine.h"
#include "engine/ui/label.h"
#include "presentation/animation/anim_point.h"
#include "presentation/animation/slide_in_out.h"

void ToasterEntity::OnCreated() { _PostponedToasts.clear(); }

void ToasterEntity::Toast(const std::string& text) {
  if (!_PostponedToasts.empty() && _PostponedToasts.back() == text) return;
  _PostponedToasts.push_back(text);
  HandlePostponedToasts();
}

void ToasterEntity::HandlePostponedToasts() {
  if (_PostponedToasts.empty()) return;
  const std::string text = std::move(_PostponedToasts.front());
  _PostponedToasts.erase(_PostponedToasts.begin());
  // The text is set before the open check, which is how a toast reaches a banner that is already
  // out.
  if (engine::Label* label = ToastText.Get()) label->SetText(text);
  if (_ToasterOpen) return;
  if (!IsActiveAndEnabled()) {
    engine::Console::Warning("ToasterEntity: inactive; the toast \"" + text + "\" is not shown");
    return;
  }
  StartRoutine(ShowToaster());
}

engine::Routine ToasterEntity::ShowToaster() {
  _ToasterOpen = true;
  co_await Slide(LowerLimit);
  co_await engine::WaitSeconds{HOLD_TIME};
  co_await Slide(UpperLimit);
  // With the header's times the flag has then been set for about 0.5 + 4 + 0.5 = 5 s.
  _ToasterOpen = false;
}

engine::Routine ToasterEntity::Slide(std::int32_t height) {
  SlideInOut slide(GetGameObject(), SLIDE_TIME, AnimPoint(0.f, static_cast<float>(height)),
                   EEasingTypes::SinusoidalInOut, EEasingTypes::none);
  while (!slide.UpdateAnimation(engine::Time::DeltaTime())) co_await engine::EndOfFrame{};
}

void ToasterEntity::OnDisabled() {
  // Disabling stops the banner routine midway; without this the banner
  // would stay out and, still marked open, never show a toast again.
  if (!_ToasterOpen) return;
  _ToasterOpen = false;
  GetTransform().SetLocalPosition({0.f, static_cast<float>(UpperLimit), 1.f});
}
